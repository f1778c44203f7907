#include "engine/physics/PhysicsSubsystem.h"

#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsSubsystem::fixedStep() {
    Scene& active = SceneManager::activeScene();
    Scene& persistent = SceneManager::persistentScene();
    if (auto* w = PhysicsWorld::find(active)) w->step();
    if (&persistent != &active)
        if (auto* w = PhysicsWorld::find(persistent)) w->step();
}

void PhysicsSubsystem::sceneDestroyed(Scene& scene) {
    if (auto* w = PhysicsWorld::find(scene)) {
        w->evacuate();
        w->clear();
    }
}

}  // namespace engine
