#pragma once
// Spawner: creates copies of a template from where it stands on a steady rhythm of scaled time: the first
// after `delay` seconds, then one every `interval` seconds. Each copy is made at the spawner's world
// position plus `offset`, unrotated, with no parent, and then hears the `onSpawn` calls (their own target
// is replaced by the new copy), so one template serves several set-ups (a saw fired left or right).
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace engine::kits {

class Spawner : public Behaviour {
public:
    Ref<GameObject> prefab;          // what is spawned; none: nothing happens
    float delay = 0;                 // seconds before the first copy, counted from the first frame
    float interval = 1;              // seconds between two copies; 0 or less spawns once
    Vec2 offset{0, 0};               // world units from the spawner's position
    std::vector<BoundCall> onSpawn;  // calls made on each new copy, in order

    // Makes one copy now (also what the rhythm does); null without a template.
    GameObject* spawn();
    int spawnedCount() const { return spawned_; }
    // Seconds of scaled time until the rhythm makes its next copy (0 when due; a large value once a
    // one-shot spawner is done). Valid from the first frame on.
    double secondsToNextSpawn() const;

    void start() override;
    void update() override;

    static void describe(TypeInfo<Spawner>& t);

private:
    double next_ = 0;
    int spawned_ = 0;
    bool done_ = false;
};

}  // namespace engine::kits
