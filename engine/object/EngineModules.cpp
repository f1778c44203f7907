// The one list of the engine's component types and default subsystems. Each subsystem keeps its lines in
// its own section below.
#include "engine/object/Engine.h"
#include "engine/object/TypeRegistry.h"

// -- includes: physics --
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
// -- includes: render, ui, input --
// -- includes: audio, storage --
// -- includes: net, platform --
// -- includes: tween, anim --
// -- includes: kits --

namespace engine {

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // -- types: physics --
    TypeRegistry::ensure<Rigidbody2D>();
    TypeRegistry::ensure<Collider2D>();
    TypeRegistry::ensure<BoxCollider2D>();
    TypeRegistry::ensure<CircleCollider2D>();
    TypeRegistry::ensure<PolygonCollider2D>();
    TypeRegistry::ensure<EdgeCollider2D>();
    TypeRegistry::ensure<Joint2D>();
    TypeRegistry::ensure<HingeJoint2D>();
    TypeRegistry::ensure<FixedJoint2D>();
    TypeRegistry::ensure<DistanceJoint2D>();
    // -- types: render, ui, input --
    // -- types: audio, storage --
    // -- types: net, platform --
    // -- types: tween, anim --
    // -- types: kits --
}

void addDefaultSubsystems(Engine& engine) {
    (void)engine;
    // Order matters: it is the order of the calls inside each frame phase.
    // -- subsystems: platform (app events) --
    // -- subsystems: input --
    // -- subsystems: physics --
    engine.addSubsystem(std::make_unique<PhysicsSubsystem>());
    // -- subsystems: tween, anim --
    // -- subsystems: audio, storage --
    // -- subsystems: net --
    // -- subsystems: render, ui --
    // -- subsystems: kits --
}

}  // namespace engine
