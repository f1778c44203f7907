#include "game/actors/SawMachine.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
constexpr float kLift = 0.4f;      // the weapon rides above the finger
constexpr float kFollow = 0.3f;    // share of the way covered each frame
constexpr float kTouchDepth = 10;  // screen point → world at this depth
}  // namespace

void SawMachine::awake() {
    // Only raised: a weapon placed above its reach (a test, a showcase) stays where it was put.
    engine::Vec3 at = transform().position();
    if (at.y < miny + kLift) transform().setPosition({at.x, miny + kLift, at.z});
}

void SawMachine::update() {
    if (engine::Input::touchCount() == 0) return;
    engine::Touch touch = engine::Input::touch(0);
    // The frames on which a touch begins or ends move nothing.
    if (touch.phase != engine::TouchPhase::Moved && touch.phase != engine::TouchPhase::Stationary) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Vec3 point = camera->screenToWorld(touch.position, kTouchDepth);
    engine::Vec3 target{std::clamp(point.x, minx, maxx), std::clamp(point.y, miny, maxy) + kLift, point.z};
    engine::Vec3 at = transform().position();
    transform().setPosition(at + (target - at) * kFollow);
}

}  // namespace game
