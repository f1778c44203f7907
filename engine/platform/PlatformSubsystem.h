#pragma once
// Owns the platform stand-ins of the running engine (ads, game services, the URL opener, the Android
// bridge) and drives them each frame: timers advance on real time and their notifications are delivered
// at the start of the frame. At start-up it rereads the config and the string tables.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/object/Subsystem.h"

namespace engine {

class AdNetwork;
class GameServices;
class UrlOpener;
class AndroidBridge;
struct EngineOptions;

class PlatformServices {
public:
    PlatformServices(bool headless, uint64_t seed, const std::filesystem::path& dataDir);
    ~PlatformServices();
    AdNetwork& adNetwork() { return *ads_; }
    GameServices& gameServices() { return *games_; }
    UrlOpener& urlOpener() { return *urls_; }
    AndroidBridge& androidBridge() { return *android_; }
    void setAdNetwork(std::unique_ptr<AdNetwork> n);
    void setGameServices(std::unique_ptr<GameServices> g);
    void setUrlOpener(std::unique_ptr<UrlOpener> u);
    void setAndroidBridge(std::unique_ptr<AndroidBridge> b);
    void update(double realSeconds);

private:
    bool headless_;
    uint64_t seed_;
    std::filesystem::path dataDir_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<GameServices> games_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<AndroidBridge> android_;
};

class PlatformSubsystem : public Subsystem {
public:
    explicit PlatformSubsystem(const EngineOptions& options);
    ~PlatformSubsystem() override;
    const char* name() const override { return "platform"; }
    void beginFrame() override;

    // The stand-ins of the running engine; without an engine, a process-wide set of the defaults.
    static PlatformServices& services();

private:
    std::unique_ptr<PlatformServices> services_;
};

}  // namespace engine
