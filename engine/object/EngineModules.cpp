// The one list of the engine's component types and default subsystems. Each subsystem keeps its lines in
// its own section below.
#include "engine/object/Engine.h"
#include "engine/object/TypeRegistry.h"

// -- includes: physics --
// -- includes: render, ui, input --
// -- includes: audio, storage --
#include "engine/audio/AudioSubsystem.h"
#include "engine/storage/StorageSubsystem.h"
// -- includes: net, platform --
#include "engine/net/NetSubsystem.h"
#include "engine/platform/PlatformSubsystem.h"
// -- includes: tween, anim --
// -- includes: kits --

namespace engine {

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // -- types: physics --
    // -- types: render, ui, input --
    // -- types: audio, storage --
    // -- types: net, platform --
    // -- types: tween, anim --
    // -- types: kits --
}

void addDefaultSubsystems(Engine& engine) {
    // Order matters: it is the order of the calls inside each frame phase.
    // -- subsystems: platform (app events) --
    engine.addSubsystem(std::make_unique<PlatformSubsystem>(engine.options()));
    // -- subsystems: input --
    // -- subsystems: physics --
    // -- subsystems: tween, anim --
    // -- subsystems: audio, storage --
    // Storage first: it is torn down last, after the sound system wrote its mute toggle.
    engine.addSubsystem(std::make_unique<StorageSubsystem>());
    engine.addSubsystem(std::make_unique<AudioSubsystem>(engine.options().headless));
    // -- subsystems: net --
    engine.addSubsystem(std::make_unique<NetSubsystem>());
    // -- subsystems: render, ui --
    // -- subsystems: kits --
}

}  // namespace engine
