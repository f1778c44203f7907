/*
 * Runs the close-up in two halves: onTriggerEnter slows time, swaps the camera target and zooms
 * in, then restore() waits as a coroutine and undoes the slowdown and the zoom. The halves share
 * bg, the remembered target, and restoring_, the id of the pending restore.
 */
#include "game/actors/HoleZoom.h"

#include "engine/kits/camera/CameraKit.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/time/Time.h"

namespace game {

using engine::kits::CameraKit;

namespace {
constexpr float kSlowTimeScale = 0.1f;
constexpr double kCloseUpSeconds = 0.02;  // game time; 0.2 s real at the slow time scale
constexpr float kCloseFov = 30;
constexpr float kWideFov = 100;
constexpr float kZoomIn = -2;
constexpr float kZoomInSeconds = 0.02f;
constexpr float kZoomOutSeconds = 0.5f;
}  // namespace

void HoleZoom::onTriggerEnter(engine::Collider2D& other) {
    if (!other.gameObject().compareTag("enemy")) return;
    CameraKit* kit = CameraKit::instance();
    // Without a current camera target there is nothing to come back to: no close-up at all.
    if (!kit || kit->cameraTargets().empty()) return;
    engine::Time::setTimeScale(kSlowTimeScale);
    // Read before the targets are cleared; the empty check above makes front() valid.
    bg = kit->cameraTargets().front();
    kit->removeAllCameraTargets(0);
    kit->addCameraTarget(&other.transform(), 1, 1, 0, {});
    kit->centerOnTargets();
    kit->dollyZoom(kCloseFov, kZoomInSeconds, engine::Ease::InOutQuad);
    kit->zoom(kZoomIn, kZoomInSeconds, engine::Ease::InOutQuad);
    // Another enemy during the wait cancels the pending restore, so normal speed returns 0.02 s of
    // game time after the latest entry, not the first.
    if (restoring_) stopCoroutine(restoring_);
    restoring_ = startCoroutine(restore());
}

engine::Routine HoleZoom::restore() {
    co_await engine::waitSeconds(kCloseUpSeconds);
    engine::Time::setTimeScale(1);
    CameraKit* kit = CameraKit::instance();
    // The target may have been destroyed during the wait, hence the test of bg.
    if (kit && bg) kit->addCameraTarget(bg.get(), 1, 1, 0, {});
    if (engine::GameObject* camera = engine::GameObject::find("Camera"))
        camera->transform().setPosition({0, 0, 0});
    if (kit) {
        kit->dollyZoom(kWideFov, kZoomOutSeconds, engine::Ease::InOutQuad);
        kit->zoom(-kZoomIn, kZoomOutSeconds, engine::Ease::InOutQuad);
    }
    restoring_ = 0;
}

}  // namespace game
