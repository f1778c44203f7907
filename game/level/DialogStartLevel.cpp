/*
 * Fills the start dialog's labels and flies its star to the gauge. start() takes the gauge from
 * the start manager and hides it; Onclick() later reads that reference and shows the gauge on
 * landing. flying_ is never cleared, so a dialog flies its star once.
 */
#include "game/level/DialogStartLevel.h"

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"
#include "game/level/StartManager.h"

namespace game {

void DialogStartLevel::findManager() {
    if (levelManager) return;
    if (engine::GameObject* go = engine::GameObject::find("StartManager"))
        levelManager = go->getComponent<StartManager>();
}

void DialogStartLevel::setNumberShot(int value) {
    setText(numberShot, tr(value < 2 ? "start.shot" : "start.shots", std::to_string(value)));
}

void DialogStartLevel::setBonus(int value) {
    findManager();
    setText(bonus, std::to_string(value));
}

void DialogStartLevel::start() {
    findManager();
    if (levelManager && levelManager->star) BestOfStar = &levelManager->star->gameObject();
    if (BestOfStar) BestOfStar->setActive(false);
}

void DialogStartLevel::Onclick() {
    if (!Star || flying_) return;
    // A second tap while the star flies would start a second flight of the same star.
    flying_ = true;
    engine::Log::info("level start: the star flies to the gauge");
    engine::Transform& star = Star->transform();
    // Moved up to the dialog's parent, so the star is no longer the dialog's child during the
    // flight.
    star.setParent(transform().parent(), true);
    // Without a gauge the target is the star's own position: it shrinks in place and is then
    // removed.
    engine::Vec3 to = BestOfStar ? BestOfStar->transform().position() : star.position();
    engine::Ref<engine::GameObject> gauge = BestOfStar;
    engine::Ref<engine::GameObject> flying = Star;
    engine::tween::scale(star, kLandingScale, kFlightSeconds).independentOfTimeScale();
    // Both objects are held as Refs and tested on landing, since either may be gone by then.
    engine::tween::move(star, to, kFlightSeconds).independentOfTimeScale().onComplete([gauge, flying] {
        if (gauge) gauge->setActive(true);
        if (flying) engine::destroy(flying.get());
    });
}

}  // namespace game
