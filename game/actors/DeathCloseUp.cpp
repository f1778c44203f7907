#include "game/actors/DeathCloseUp.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/actors/Sheep.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/RunState.h"

namespace game {

namespace {
constexpr float kZoomInSeconds = 0.25f;   // real seconds
constexpr float kZoomOutSeconds = 0.35f;  // real seconds
// The camera looks at a point between the sheep and its killer, nearer the sheep, so both are in view.
constexpr float kTowardsKiller = 0.35f;
constexpr float kAspect = 9.0f / 16.0f;  // the logical view is 9:16 portrait
}  // namespace

void DeathCloseUp::onEnable() {
    EventManager::StartListening(Events::StopGame, this, &DeathCloseUp::StopGame);
    EventManager::StartListening(Events::CreateWeapon, this, &DeathCloseUp::CreateWeapon);
}

void DeathCloseUp::onDisable() {
    EventManager::StopListening(Events::StopGame, this, &DeathCloseUp::StopGame);
    EventManager::StopListening(Events::CreateWeapon, this, &DeathCloseUp::CreateWeapon);
}

void DeathCloseUp::CreateWeapon(engine::GameObject*, const EventText&, const EventText&) { armed_ = true; }

void DeathCloseUp::StopGame(engine::GameObject* obj, const EventText&, const EventText&) {
    // Only the death that ends a run: none before the first run begins, one per run.
    if (!armed_ || showing_ || !obj) return;
    auto* sheep = obj->getComponent<Sheep>();
    if (!sheep) return;
    armed_ = false;
    const engine::Vec3 at = obj->transform().position();
    engine::Vec2 focus{at.x, at.y};
    std::string by = "something unnamed";
    if (engine::GameObject* killer = sheep->killer()) {
        const engine::Vec3 k = killer->transform().position();
        focus = {at.x + (k.x - at.x) * kTowardsKiller, at.y + (k.y - at.y) * kTowardsKiller};
        by = "\"" + killer->name() + "\"";
        if (marker) engine::instantiate(*marker, {k.x, k.y, 0}, engine::Vec3{}, nullptr);
    }
    engine::Log::info("level: sheep \"" + obj->name() + "\" killed by " + by + ", close-up");
    startCoroutine(closeUp(focus));
}

engine::Routine DeathCloseUp::closeUp(engine::Vec2 focus) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) co_return;
    showing_ = true;
    engine::Transform& t = cam->transform();
    const engine::Vec3 home = t.position();
    const float homeSize = cam->orthographicSize;
    // Keep the close view inside the level's own view, so nothing outside the playfield shows.
    const float spanY = std::max(0.0f, homeSize - closeSize), spanX = spanY * kAspect;
    const engine::Vec3 close{std::clamp(focus.x, home.x - spanX, home.x + spanX),
                             std::clamp(focus.y, home.y - spanY, home.y + spanY), home.z};
    engine::Time::setTimeScale(slowTimeScale);
    engine::tween::move(t, close, kZoomInSeconds).independentOfTimeScale();
    engine::tween::value(
        homeSize, closeSize, kZoomInSeconds, [cam](float v) { cam->orthographicSize = v; }, cam)
        .independentOfTimeScale();
    co_await engine::waitRealtime(holdSeconds);
    engine::tween::move(t, home, kZoomOutSeconds).independentOfTimeScale();
    engine::tween::value(
        closeSize, homeSize, kZoomOutSeconds, [cam](float v) { cam->orthographicSize = v; }, cam)
        .independentOfTimeScale();
    // A pause taken during the close-up keeps its own slow speed.
    if (!runState().isPaused) engine::Time::setTimeScale(1);
    co_await engine::waitRealtime(kZoomOutSeconds);
    showing_ = false;
}

}  // namespace game
