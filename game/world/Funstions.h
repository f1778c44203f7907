#pragma once
// The scene's fire-and-smoke facility, on the hub's object: sets objects alight and lets their flames and
// smoke fall free when the carrier goes. A flame or smoke on an object is known by its name, which
// contains its template's name.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class Funstions : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fireBig;       // flame put on burning objects
    engine::Ref<engine::GameObject> fireBigEnemy;  // flame put on burning balloons
    engine::Ref<engine::GameObject> smoke;         // smoke put on what burning stones hit

    // The facility on the hub's object, or null without a hub (or without the facility).
    static Funstions* find();

    // Sets `parent` alight (one flame at most); with isSmoke also gives it smoke.
    void SpawnFire(engine::GameObject* parent, bool isSmoke);
    void SpawnFireEnemy(engine::GameObject* parent, bool isSmoke);
    void SpawnSmoke(engine::GameObject* parent);
    // Lets the flames and smoke on `parent` fall free into the scene root, keeping their place.
    void DetachFireAndSmoke(engine::GameObject* parent);
    // The same after `delay` seconds; the routine runs on (and ends with) whoever starts it.
    static engine::Routine DetachFireAndSmoke(engine::Ref<engine::GameObject> parent, float delay);

    static void describe(engine::TypeInfo<Funstions>& t) {
        t.field("fireBig", &Funstions::fireBig)
            .field("fireBigEnemy", &Funstions::fireBigEnemy)
            .field("smoke", &Funstions::smoke);
    }

private:
    void spawnFlame(const engine::Ref<engine::GameObject>& flame, engine::GameObject* parent, bool isSmoke);
};

}  // namespace game
