#pragma once
// A rocket on its pad (tagged "bomb"): its aim cycles every 3 s through three designer-made flight paths,
// each shown by an aim marker. Its switch launches it along the path aimed at that moment; it explodes
// at the end of the path, or at once when it touches something tagged with one of its `tags`. The blast
// pops balloons, pushes bodies, cracks blocks and breaks joints; the spent rocket falls.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"
#include "engine/tween/PathTween.h"

namespace engine {
class Collision2D;
}

namespace game {

class Rocket : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> BomExpolor;          // explosion effect
    engine::Ref<engine::ParticleSystem> fire;            // exhaust flame
    engine::Ref<engine::PathTween> path1, path2, path3;  // the flight paths; each ends with moveComplete
    engine::Ref<engine::Transform> pos1, pos2, pos3;     // aim markers, each with a designed tween animation
    std::vector<std::string> tags;                       // tags that set it off on contact

    // Launches along the aimed path (its switch calls it).
    void Shot();
    // The end of a flight path.
    void moveComplete();
    // The aimed path, 1 to 3.
    int aim() const { return type; }
    bool isLaunched() const { return isACtiveMove; }
    bool isExploding() const { return isACtiveBoom; }
    // The contact rule for the other body's object.
    void touched(const engine::GameObject& other);

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<Rocket>& t);

    static constexpr float kBlastRadius = 1.7f;  // the circle searched for things in the blast
    static constexpr float kPushRadius = 9;      // falloff radius of the push
    static constexpr int kBlockDamage = 4;
    static constexpr int kAimSeconds = 3;

private:
    engine::Routine explode();
    void hideMarkers();
    engine::PathTween* path(int which) const;
    engine::Transform* marker(int which) const;

    bool isACtiveBoom = false;
    bool isACtiveMove = false;
    int type = 1;
    int time = 0;
};

}  // namespace game
