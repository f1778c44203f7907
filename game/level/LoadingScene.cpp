/*
 * Runs a timed hand-over to the next scene while random pictures flip. start reads the target and
 * launches the load coroutine, which waits, may break the block, waits again and requests the
 * scene. update swaps pictures independently of that coroutine.
 */
#include "game/level/LoadingScene.h"

#include "engine/core/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/Settings.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/core/Const.h"
#include "game/core/StoreKeys.h"
#include "game/world/GlassItem.h"

namespace game {

void LoadingScene::start() {
    // Pausing a level sets the scale to 0.1; this undoes it if still in force.
    engine::Time::setTimeScale(1);
    // Not cleared: a later visit without a new value opens the same scene again.
    sceneNext_ = engine::Settings::getString(StoreKeys::SCENE_NEXT, StoreKeys::SCENE_NEXT_DEFAULT);
    startCoroutine(load());
}

void LoadingScene::update() {
    if (engine::Time::timeSinceLevelLoad() < time_) return;
    // time_ starts at 0, so the first update picks at once; a pick at 0.05 s makes the next due at
    // 0.25.
    time_ = engine::Time::timeSinceLevelLoad() + kPictureSeconds;
    if (!img || imgs.empty()) return;
    const auto& pick = imgs[size_t(engine::Random::range(0, int(imgs.size()) - 1))];
    if (pick) img->sprite = pick;
}

engine::Routine LoadingScene::load() {
    co_await engine::waitSeconds(kBeforeBreak);
    if (!Const::Loading_Crash) {
        // Set before the block is checked, so a screen without one also uses up the break.
        Const::Loading_Crash = true;
        if (ITEMhELMAL) {
            ITEMhELMAL->onCrash(nullptr);
            if (auto* body = ITEMhELMAL->getComponent<engine::Rigidbody2D>())
                body->setBodyType(engine::RigidbodyType2D::Dynamic);
        }
    }
    co_await engine::waitSeconds(kBeforeLoad);
    std::string target = sceneNext_;
    if (!engine::SceneManager::exists(target)) {
        // A stale or mistyped hand-over must not leave the player on this screen for good.
        engine::Log::error("scenes: \"sceneNext\" names \"" + target +
                           "\", which is no scene; opening \"MainMenu\"");
        target = StoreKeys::SCENE_NEXT_DEFAULT;
    }
    loadOp_ = engine::SceneManager::loadSceneAsync(target);
    engine::Settings::setString(StoreKeys::BACK_LEVEL, "");
    // Without an operation there is nothing to wait for, and isDone below would dereference null.
    if (!loadOp_) co_return;
    co_await engine::waitUntil([this] { return loadOp_->isDone(); });
}

}  // namespace game
