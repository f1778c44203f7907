#include "tools/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/level/MainScript.h"

namespace tools {

namespace {
// The weapon's finger-following piece keeps its target in this area (the finger's y is raised by 0.4).
constexpr float kReachMinX = -1.1f, kReachMaxX = 1.1f, kReachMinY = -2.2f, kReachMaxY = 0.4f;
constexpr float kFingerLift = 0.4f;

bool isClutter(const engine::GameObject& go) {
    const std::string& tag = go.tag();
    if (tag == "sheep" || tag == "Player" || tag == "saw" || tag == "launcher") return false;
    auto* rb = go.getComponent<engine::Rigidbody2D>();
    return rb && rb->bodyType() == engine::RigidbodyType2D::Dynamic;
}
}  // namespace

void Bot::update(float frameSeconds) {
    if (tapPending_) {
        engine::Input::pointerUp(tapAt_);
        tapPending_ = false;
        return;
    }
    if (game::MainScript::isWin) {
        release();
        engine::GameObject* panel = engine::GameObject::find("UICanvas/WinPanel");
        panelSeconds_ = panel ? panelSeconds_ + frameSeconds : 0;
        if (options_.tapStart && tapObject("UICanvas/TapToStart", starts_)) return;
        if (options_.retry && panel && panelSeconds_ >= options_.retryDelay &&
            tapObject("UICanvas/WinPanel/Face/BtnRetry", retries_))
            panelSeconds_ = 0;
        return;
    }
    panelSeconds_ = 0;
    steer();
}

bool Bot::tapObject(const std::string& path, int& counter) {
    engine::GameObject* go = engine::GameObject::find(path);
    if (!go) return false;
    auto* rt = go->getComponent<engine::ui::RectTransform>();
    if (!rt) return false;
    engine::Rect r = rt->screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    tapAt_ = {r.x + r.width / 2, r.y + r.height / 2};
    engine::Input::pointerDown(tapAt_);
    tapPending_ = true;
    ++counter;
    return true;
}

void Bot::steer() {
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* weapon = engine::GameObject::findWithTag("Player");
    if (!cam || !weapon) return release();

    // The clutter nearest the drain, among what the weapon can reach or push.
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    engine::GameObject::forEachObject([&](engine::GameObject& go) {
        if (!go.activeInHierarchy() || !isClutter(go)) return;
        engine::Vec3 p = go.transform().position();
        if (p.y < options_.drain.y - 1.5f || std::fabs(p.x) > 2.8f) return;
        float d = std::hypot(p.x - options_.drain.x, p.y - options_.drain.y);
        if (d < bestDistance) bestDistance = d, best = &go;
    });
    engine::Vec2 goal{0, -1};
    if (best) {
        engine::Vec3 p = best->transform().position();
        goal = {p.x, p.y};
    }
    goal.x = std::clamp(goal.x, kReachMinX, kReachMaxX);
    goal.y = std::clamp(goal.y, kReachMinY, kReachMaxY);
    target_ = goal;

    engine::Vec2 fingerWorld{goal.x, goal.y - kFingerLift};
    engine::Vec2 screen = cam->worldToScreen({fingerWorld.x, fingerWorld.y, 0});
    if (!pressed_) {
        // The drag starts on the weapon, as a player's finger would.
        engine::Vec3 w = weapon->transform().position();
        finger_ = cam->worldToScreen({w.x, w.y - kFingerLift, 0});
        engine::Input::pointerDown(finger_);
        pressed_ = true;
        ++drags_;
        return;
    }
    finger_ = screen;
    engine::Input::pointerMove(finger_);
}

void Bot::release() {
    if (!pressed_) return;
    engine::Input::pointerUp(finger_);
    pressed_ = false;
}

}  // namespace tools
