/*
 * Charges a timer while the screen is touched and drops a copy of the bomb once it is full.
 */
#include "game/actors/BombDropper.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/Instantiate.h"
#include "engine/time/Time.h"

namespace game {

void BombDropper::update() {
    if (!bomb) return;
    if (engine::Input::touchCount() == 0) return;  // the bombs fall only while the player steers
    charge_ += engine::Time::deltaTime();
    if (charge_ < interval) return;
    std::erase_if(live_, [](const engine::Ref<engine::GameObject>& b) { return !b; });
    // charge_ stays full when the limit blocks a drop, so the next bomb falls on the first touched
    // frame with room.
    if (int(live_.size()) >= maxLive) return;
    charge_ = 0;
    engine::Vec3 p = transform().position();
    engine::GameObject& made =
        engine::instantiate(*bomb, {p.x + offset.x, p.y + offset.y, p.z}, engine::Vec3{}, nullptr);
    live_.emplace_back(&made);
    ++dropped_;
}

}  // namespace game
