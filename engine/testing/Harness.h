#pragma once
// A headless engine for tests: fixed frame time, seeded random, a temporary data folder that is removed
// afterwards, and helpers to build scenes and step frames.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace engine::testing {

struct HarnessOptions {
    uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;
    // Empty: a fresh temporary folder.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    // The string-table language the test runs in, whatever the machine's locale; empty: as the config says.
    std::string language = "en";
    // Tests and benchmarks reach only 127.0.0.1 (what they serve themselves), so a machine with internet
    // runs them as one without: a shipped public address (the clock server) ends as a network error.
    bool internet = false;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return engine_->dataDir(); }

    // An object at the root of the active scene (or under `parent`).
    GameObject& createObject(const std::string& name, Transform* parent = nullptr);
    // Loads a scene at once (content file or registered builder), as the start of a frame would.
    bool loadScene(const std::string& name);
    // Loads a scene built by `build`, registered under `name`.
    void loadScene(const std::string& name, std::function<void(Scene&)> build);

    void runFrames(int n);
    // Runs frames until `seconds` of real (unscaled) time have passed.
    void runFor(double seconds);
    // Runs frames until `predicate` holds or `maxSeconds` of real time pass; true if it held.
    bool runUntil(const std::function<bool()>& predicate, double maxSeconds);
    double frameTime() const { return options_.frameTime; }

private:
    HarnessOptions options_;
    std::filesystem::path tempDir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
