/*
 * Draws the physics outlines and the body count in the debug overlay, and passes fixed steps and
 * scene teardown on to the physics world of the scene concerned. Worlds are looked up without
 * being created here.
 */
#include "engine/physics/PhysicsSubsystem.h"

#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DebugOverlay.h"

namespace engine {

PhysicsSubsystem::PhysicsSubsystem() {
    DebugOverlay::setPhysicsLineSource([](std::vector<DebugLine>& out) {
        for (const PhysicsDebugShape& s : Physics2D::debugShapes()) {
            size_t n = s.points.size();
            for (size_t i = 0; i + 1 < n; ++i) out.push_back({s.points[i], s.points[i + 1], s.color});
            if (s.closed && n > 2) out.push_back({s.points[n - 1], s.points[0], s.color});
        }
    });
    DebugOverlay::setBodyCountSource([] {
        int n = 0;
        for (Scene* s : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
            if (auto* w = s->findExtension<PhysicsWorld>()) n += w->bodyCount();
        return n;
    });
}

PhysicsSubsystem::~PhysicsSubsystem() {
    DebugOverlay::setPhysicsLineSource(nullptr);
    DebugOverlay::setBodyCountSource(nullptr);
}

void PhysicsSubsystem::fixedStep() {
    Scene& active = SceneManager::activeScene();
    Scene& persistent = SceneManager::persistentScene();
    if (auto* w = PhysicsWorld::find(active)) w->step();
    // The two may be one scene, whose world would otherwise step twice in a fixed step.
    if (&persistent != &active)
        if (auto* w = PhysicsWorld::find(persistent)) w->step();
}

void PhysicsSubsystem::sceneDestroyed(Scene& scene) {
    if (auto* w = PhysicsWorld::find(scene)) {
        // Must come before clear(): objects that have moved to another scene need to leave for its
        // world first, while the lists still name them.
        w->evacuate();
        w->clear();
    }
}

}  // namespace engine
