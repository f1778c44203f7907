/*
 * Pairs keys with small actions in one constant table, which beginFrame walks every frame, passing
 * the stored window to the action of each pressed key. The mute and overlay actions look their
 * subsystem up at the press and do nothing when there is none.
 */
#include "app/DebugKeys.h"

#include "engine/audio/AudioSubsystem.h"
#include "engine/object/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSubsystem.h"

namespace app {
namespace {

void toggleMute(engine::Window*) {
    if (auto* audio = engine::AudioSubsystem::current()) audio->toggleMute();
}

void toggleOverlay(engine::Window*) {
    if (auto* render = engine::RenderSubsystem::instance()) render->overlay().toggle();
}

void toggleFullscreen(engine::Window* window) {
    if (window) window->toggleFullscreen();
}

constexpr DebugKey kKeys[] = {
    {engine::Key::M, "mute / unmute", toggleMute},
    {engine::Key::F1, "debug overlay", toggleOverlay},
    {engine::Key::F11, "fullscreen", toggleFullscreen},
};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const DebugKey> debugKeys() { return kKeys; }

void DebugKeysSubsystem::beginFrame() {
    for (const DebugKey& k : kKeys)
        if (engine::Input::keyDown(k.key)) k.run(window_);
}

DebugKeysSubsystem& installDebugKeys(engine::Engine& engine, engine::Window* window) {
    return engine.addSubsystem(std::make_unique<DebugKeysSubsystem>(window));
}

}  // namespace app
