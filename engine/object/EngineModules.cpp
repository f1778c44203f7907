// The one list of the engine's component types and default subsystems. Each subsystem keeps its lines in
// its own section below.
#include "engine/object/Engine.h"
#include "engine/object/TypeRegistry.h"

// -- includes: physics --
// -- includes: render, ui, input --
// -- includes: audio, storage --
// -- includes: net, platform --
// -- includes: tween, anim --
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenSystem.h"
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
    TypeRegistry::ensure<TweenAnimation>();
    TypeRegistry::ensure<PathTween>();
    // -- types: kits --
}

void addDefaultSubsystems(Engine& engine) {
    (void)engine;
    // Order matters: it is the order of the calls inside each frame phase.
    // -- subsystems: platform (app events) --
    // -- subsystems: input --
    // -- subsystems: physics --
    // -- subsystems: tween, anim --
    engine.addSubsystem(std::make_unique<TweenSystem>());
    // -- subsystems: audio, storage --
    // -- subsystems: net --
    // -- subsystems: render, ui --
    // -- subsystems: kits --
}

}  // namespace engine
