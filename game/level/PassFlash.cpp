#include "game/level/PassFlash.h"
#include "game/core/Events.h"
#include "game/core/RunState.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventManager.h"

namespace game {

void PassFlash::awake() {
    restScale_ = transform().localScale();
    if (auto* graphic = getComponent<engine::ui::Graphic>()) restColor_ = graphic->colour;
}

void PassFlash::onEnable() { EventManager::StartListening(Events::PassSheep, this, &PassFlash::PassSheep); }

void PassFlash::onDisable() {
    EventManager::StopListening(Events::PassSheep, this, &PassFlash::PassSheep);
    // A pop cut short by hiding the count must not leave it swollen for the next run.
    engine::tween::killAll(gameObject());
    transform().setLocalScale(restScale_);
    if (auto* graphic = getComponent<engine::ui::Graphic>()) graphic->colour = restColor_;
}

void PassFlash::PassSheep(engine::GameObject*, const EventText&, const EventText&) {
    if (!runState().isWin) flash();
}

void PassFlash::flash() {
    ++flashes_;
    // A second sheep during a pop starts it again from the resting look.
    engine::tween::killAll(gameObject());
    transform().setLocalScale(restScale_);
    auto* graphic = getComponent<engine::ui::Graphic>();
    if (graphic) graphic->colour = restColor_;
    const float half = seconds / 2;
    engine::tween::scale(transform(), restScale_ * swell, half)
        .ease(engine::Ease::OutQuad)
        .loops(2, engine::LoopType::Yoyo);
    if (graphic) engine::tween::color(gameObject(), flashColor, half).loops(2, engine::LoopType::Yoyo);
}

}  // namespace game
