#pragma once
// The hub of a scene: one per scene, reached through `instance`. So far it only marks the object that
// carries the scene's shared facilities (fire and smoke); the farm, rewards and clock join it later.
#include "engine/net/DateTime.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class MapManager : public engine::Behaviour {
public:
    // The hub of the current scene, or null when the scene has none.
    static engine::Ref<MapManager> instance;

    // The internet clock: the smallest date until a fetch sets it, then advanced with scene time.
    engine::DateTime currentdate;
    // A fetch has set the clock since this hub was created.
    bool currentdateLoaded = false;

    void awake() override {
        if (!instance) instance = this;
    }
    void onDestroy() override {
        if (instance.get() == this) instance.reset();
    }

    static void describe(engine::TypeInfo<MapManager>&) {}
};

}  // namespace game
