#include "tools/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/input/Input.h"
#include "engine/kits/spawn/Spawner.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Sheep.h"
#include "game/level/MainScript.h"

namespace tools {

namespace {
// The weapon's finger-following piece keeps its target in this area (the finger's y is raised by 0.4).
constexpr float kReachMinX = -1.1f, kReachMaxX = 1.1f, kReachMinY = -2.2f, kReachMaxY = 0.4f;
constexpr float kFingerLift = 0.4f;
constexpr float kRestingSpeed = 0.5f;     // units per second: slower clutter counts as stuck
constexpr float kThroatDepth = 0.6f;      // clutter this far below the drain's mouth is falling through
constexpr float kStrikeAbove = 0.3f;      // the weapon's blade and guns hang below its centre
constexpr engine::Vec2 kParking{0, -1};   // clear of the drain's mouth
constexpr float kStrikeSeconds = 0.6f, kLiftSeconds = 0.5f;
// A weapon that fires sideways (its guns are spawners) sends its shots across the whole screen a little
// below its centre: the bot keeps that line away from living sheep, where they are and where they fall to.
constexpr float kShotBelow = 0.2f, kShotClearance = 0.55f, kSheepLookAhead = 0.3f;

bool firesSideways(const engine::GameObject& weapon) {
    return !weapon.getComponentsInChildren<engine::kits::Spawner>().empty();
}

// The height nearest `wanted` whose line of fire passes no living sheep; `wanted` when none is clear.
float clearOfSheep(float wanted) {
    std::vector<float> sheepY;
    for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag("sheep")) {
        auto* sheep = go->getComponent<game::Sheep>();
        if (!sheep || sheep->ISDie()) continue;
        float y = go->transform().position().y;
        sheepY.push_back(y);
        if (auto* rb = go->getComponent<engine::Rigidbody2D>()) sheepY.push_back(y + rb->velocity().y * kSheepLookAhead);
    }
    auto clear = [&](float y) {
        for (float s : sheepY)
            if (std::fabs(s - (y - kShotBelow)) < kShotClearance) return false;
        return true;
    };
    for (float step = 0; step <= kReachMaxY - kReachMinY; step += 0.1f)
        for (float y : {wanted + step, wanted - step})
            if (y >= kReachMinY && y <= kReachMaxY && clear(y)) return y;
    return wanted;
}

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
    steer(frameSeconds);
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

void Bot::steer(float frameSeconds) {
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* weapon = engine::GameObject::findWithTag("Player");
    if (!cam || !weapon) return release();

    // The resting clutter nearest the drain: what has come to a stop there is a jam, while what still moves
    // is on its way down. Parking the weapon over the drain would plug it, so without a jam it waits above.
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    engine::GameObject::forEachObject([&](engine::GameObject& go) {
        if (!go.activeInHierarchy() || !isClutter(go)) return;
        engine::Vec3 p = go.transform().position();
        if (p.y < options_.drain.y - kThroatDepth || std::fabs(p.x) > 2.8f) return;
        engine::Vec2 v = go.getComponent<engine::Rigidbody2D>()->velocity();
        if (std::hypot(v.x, v.y) > kRestingSpeed) return;
        float d = std::hypot(p.x - options_.drain.x, p.y - options_.drain.y);
        if (d < bestDistance) bestDistance = d, best = &go;
    });
    // Strike and lift in turns: a weapon held down on a jam props it up, lifted it lets it fall through.
    strikeClock_ = std::fmod(strikeClock_ + frameSeconds, kStrikeSeconds + kLiftSeconds);
    engine::Vec2 goal = kParking;
    if (best && strikeClock_ < kStrikeSeconds) {
        engine::Vec3 p = best->transform().position();
        goal = {p.x, p.y + kStrikeAbove};
    }
    goal.x = std::clamp(goal.x, kReachMinX, kReachMaxX);
    goal.y = std::clamp(goal.y, kReachMinY, kReachMaxY);
    if (firesSideways(*weapon)) goal.y = clearOfSheep(goal.y);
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
