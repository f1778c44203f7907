#pragma once
// The debug and convenience keys, in one table: what each key does lives here, in the app, and not in
// the subsystems it acts on. A key acts on the frame its press is sampled, before update.
#include <memory>
#include <span>

#include "engine/input/Input.h"
#include "engine/object/Subsystem.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

// One entry of the table: the key, what it does in words (for the help text), and the action. The window
// is null in headless runs; actions that need it do nothing then.
struct DebugKey {
    engine::Key key;
    const char* action;
    void (*run)(engine::Window* window);
};

// The table: M mutes and unmutes, F1 shows or hides the debug overlay, F11 switches fullscreen.
std::span<const DebugKey> debugKeys();

// Runs the table's actions for the keys pressed this frame; the app adds it after the default subsystems.
class DebugKeysSubsystem final : public engine::Subsystem {
public:
    explicit DebugKeysSubsystem(engine::Window* window = nullptr) : window_(window) {}
    const char* name() const override { return "debug keys"; }
    void beginFrame() override;
    // The window arrives after the engine's subsystems (the app opens it once the renderer exists).
    void setWindow(engine::Window* window) { window_ = window; }

private:
    engine::Window* window_;
};

// Adds the debug keys to `engine`.
DebugKeysSubsystem& installDebugKeys(engine::Engine& engine, engine::Window* window = nullptr);

}  // namespace app
