/*
 * Runs one headless engine per test on a fixed time step. The constructor clears process-wide
 * state (scene registrations, log, content errors) before it builds the engine, so messages logged
 * during start-up stay readable by the test. From there a test loads scenes and steps whole
 * frames, each advancing by options_.frameTime.
 */
#include "engine/testing/Harness.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/net/NetSubsystem.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/EngineAccess.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Localization.h"

namespace engine::testing {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    SceneManager::forgetRegistrations();
    EngineOptions eo;
    eo.headless = true;
    eo.frameTime = options_.frameTime;
    eo.seed = options_.seed;
    eo.contentDir = options_.contentDir;
    if (options_.dataDir.empty()) {
        // The process id separates test programs running side by side, the counter separates
        // harnesses within one of them.
        static std::atomic<int> counter{0};
        tempDir_ = std::filesystem::temp_directory_path() /
                   ("emberloft-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(tempDir_);
        std::filesystem::create_directories(tempDir_);
        eo.dataDir = tempDir_;
    } else {
        eo.dataDir = options_.dataDir;
    }
    Log::clear();
    Log::setEchoLevel(LogLevel::Warning);
    ContentLoader::clearErrors();
    engine_ = std::make_unique<Engine>(std::move(eo));
    installEngineModules(*engine_);
    if (auto* net = NetSubsystem::current(); net && !options_.internet) net->setLoopbackOnly(true);
    if (!options_.language.empty()) Localization::setLanguage(options_.language);
}

Harness::~Harness() {
    // Must come before the folder is removed: StorageSubsystem still flushes settings to disk
    // while the engine is destroyed.
    engine_.reset();
    // What a test registered is process-wide: the next test starts as the first did.
    SceneManager::forgetRegistrations();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

GameObject& Harness::createObject(const std::string& name, Transform* parent) {
    return GameObject::create(name, parent);
}

bool Harness::loadScene(const std::string& name) {
    if (!SceneManager::loadScene(name)) return false;
    detail::EngineAccess::completePendingLoad(*engine_);
    return true;
}

void Harness::loadScene(const std::string& name, std::function<void(Scene&)> build) {
    SceneManager::registerBuilder(name, std::move(build));
    loadScene(name);
}

void Harness::runFrames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame(options_.frameTime);
}

void Harness::runFor(double seconds) {
    // The 1e-9 absorbs rounding: a quotient of 6.0000000001 gives 6 frames, not 7, while 0.06 s at
    // 1/60 s is 3.6 and gives 4.
    int frames = int(std::ceil(seconds / options_.frameTime - 1e-9));
    runFrames(frames);
}

bool Harness::runUntil(const std::function<bool()>& predicate, double maxSeconds) {
    int frames = int(std::ceil(maxSeconds / options_.frameTime));
    for (int i = 0; i < frames; ++i) {
        // Tested before each frame, so a condition that already holds runs none; the return below
        // covers the last frame.
        if (predicate()) return true;
        engine_->runFrame(options_.frameTime);
    }
    return predicate();
}

}  // namespace engine::testing
