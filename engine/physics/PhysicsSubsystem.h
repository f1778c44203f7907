#pragma once
// The physics part of the frame: each fixed step it steps the world of the active scene and of the
// persistent scene; a scene's world goes with the scene.
#include "engine/object/Subsystem.h"

namespace engine {

class PhysicsSubsystem final : public Subsystem {
public:
    // Installs the physics outlines as the debug overlay's line source; removed again on destruction.
    PhysicsSubsystem();
    ~PhysicsSubsystem() override;
    const char* name() const override { return "physics"; }
    void fixedStep() override;
    void sceneDestroyed(Scene& scene) override;
};

}  // namespace engine
