// The one list of the engine's component types and default subsystems. Each subsystem adds its line here.
#include "engine/object/Engine.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

void addDefaultSubsystems(Engine& /*engine*/) {}

}  // namespace engine
