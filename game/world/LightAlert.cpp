/*
 * Toggles the display between two colours by comparing its current colour with each, so whatever
 * else sets the colour takes control without telling this component.
 */
#include "game/world/LightAlert.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "game/core/LevelClock.h"

namespace game {

void LightAlert::start() {
    display_ = getComponent<engine::SpriteRenderer>();
    if (!display_) {
        isActive = false;
        return;
    }
    colorDefault = display_->color();
    if (colorDefault == engine::Color::black()) isActive = false;
}

void LightAlert::update() {
    if (!isActive || !display_) return;
    engine::Color now = display_->color();
    if (now == engine::Color::black()) {
        isActive = false;
        return;
    }
    if (!LevelClock::reached(time)) return;
    // Allows one toggle per whole second: a change at 7.3 s sets the next one to second 8.
    time = LevelClock::wholeSeconds() + 1;
    if (!blinked_) engine::Log::info("light: \"" + gameObject().name() + "\" blinks");
    blinked_ = true;
    if (now == colorDefault) display_->setColor(colorHide);
    else if (now == colorHide) display_->setColor(colorDefault);
}

}  // namespace game
