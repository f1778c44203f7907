/*
 * Builds a default for each platform service, swaps in another when one is installed, and passes
 * the frame's time on to them. PlatformServices owns the services, and its setters take null to
 * mean "make the default". PlatformSubsystem loads the config, creates PlatformServices from it,
 * then calls update() from beginFrame(). The facades' current() and install() reach the same
 * objects through services(), which turns to a process-wide headless set while no engine has the
 * subsystem.
 */
#include "engine/platform/PlatformSubsystem.h"

#include <nlohmann/json.hpp>

#include "engine/object/Engine.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/App.h"
#include "engine/platform/Config.h"
#include "engine/platform/DesktopAdNetwork.h"
#include "engine/platform/DesktopGameServices.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/platform/Localization.h"
#include "engine/time/Time.h"

namespace engine {

PlatformServices::PlatformServices(bool headless, uint64_t seed, const std::filesystem::path& dataDir)
    : headless_(headless), seed_(seed), dataDir_(dataDir) {
    // Each null makes its setter build the default. The setters read headless_, seed_ and
    // dataDir_, so they can run only after the initializer list has set those.
    setAdNetwork(nullptr);
    setGameServices(nullptr);
    setUrlOpener(nullptr);
    setAndroidBridge(nullptr);
}
PlatformServices::~PlatformServices() = default;

void PlatformServices::setAdNetwork(std::unique_ptr<AdNetwork> n) {
    if (!n) {
        DesktopAdSettings s;
        s.fillRate = Config::getDouble("ads.fillRate", 1.0);
        s.loadSeconds = Config::getDouble("ads.loadSeconds", 0.5);
        s.videoSeconds = Config::getDouble("ads.videoSeconds", 5.0);
        s.autoCloseSeconds = Config::getDouble("ads.autoCloseSeconds", 0.0);
        s.bannerFill = Config::getBool("ads.fakeBanners", false);
        // Nobody taps the close button of a headless run's video: its end card closes itself.
        if (headless_ && s.autoCloseSeconds <= 0) s.autoCloseSeconds = 1.0;
        s.seed = seed_;
        n = std::make_unique<DesktopAdNetwork>(s);
    }
    // The previous network is destroyed here, so a reference taken earlier from adNetwork() no
    // longer holds.
    ads_ = std::move(n);
}

void PlatformServices::setGameServices(std::unique_ptr<GameServices> g) {
    if (!g) g = std::make_unique<DesktopGameServices>(dataDir_ / "gameservices.db");
    games_ = std::move(g);
}

void PlatformServices::setUrlOpener(std::unique_ptr<UrlOpener> u) {
    // Headless runs (tests, bots, CI) never start programs: they record the links.
    if (!u)
        u = headless_ ? std::unique_ptr<UrlOpener>(std::make_unique<FakeUrlOpener>())
                      : std::unique_ptr<UrlOpener>(std::make_unique<DesktopUrlOpener>());
    urls_ = std::move(u);
}

void PlatformServices::setAndroidBridge(std::unique_ptr<AndroidBridge> b) {
    if (!b) b = std::make_unique<DesktopAndroidBridge>();
    android_ = std::move(b);
}

void PlatformServices::update(double dt) {
    ads_->update(dt);
    games_->update(dt);
    // Polls without waiting, so a child program that is still running doesn't hold up the frame.
    // The recording opener starts no programs, and the cast passes it by.
    if (auto* d = dynamic_cast<DesktopUrlOpener*>(urls_.get())) d->reap(false);
}

PlatformSubsystem::PlatformSubsystem(const EngineOptions& options) {
    // Must come before the services are built: setAdNetwork(nullptr) copies the ad settings out of
    // the config once, and a later change to those keys doesn't reach a network already made.
    Config::reload();
    for (const std::string& a : options.args)
        if (a == "--fake-ads") Config::set("ads.fakeBanners", true);
    services_ = std::make_unique<PlatformServices>(
        options.headless, options.seed, Engine::exists() ? Engine::current().dataDir() : options.dataDir);
}

PlatformSubsystem::~PlatformSubsystem() = default;

void PlatformSubsystem::beginFrame() { services_->update(double(Time::unscaledDeltaTime())); }

PlatformServices& PlatformSubsystem::services() {
    if (auto* p = Engine::exists() ? Engine::current().subsystem<PlatformSubsystem>() : nullptr)
        return *p->services_;
    // Made on first use and kept for the rest of the process. What install() puts here without an
    // engine isn't carried over to an engine created later.
    static PlatformServices fallback(true, 1, std::filesystem::temp_directory_path());
    return fallback;
}

// The facades' current() and install() go through the services of the running engine.
AdNetwork& AdNetwork::current() { return PlatformSubsystem::services().adNetwork(); }
void AdNetwork::install(std::unique_ptr<AdNetwork> n) {
    PlatformSubsystem::services().setAdNetwork(std::move(n));
}
GameServices& GameServices::current() { return PlatformSubsystem::services().gameServices(); }
void GameServices::install(std::unique_ptr<GameServices> g) {
    PlatformSubsystem::services().setGameServices(std::move(g));
}

}  // namespace engine
