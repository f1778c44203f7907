#pragma once
// Background variants (its children): exactly one shows, drawn at random on the first frame and again at
// every "StartGame" (each retry). The draws come from a stream of its own, seeded from the run's seed: a
// look leaves the level's draws (throws, sheep) as they are, so a level plays the same whatever its
// variants.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/RandomStream.h"
#include "game/core/MyEvent.h"

namespace game {

class MoutainManager : public engine::Behaviour {
public:
    void awake() override;
    void start() override { pick(); }
    void onEnable() override;
    void onDisable() override;
    void StartGame(engine::GameObject*, const EventText&, const EventText&) { pick(); }

    static void describe(engine::TypeInfo<MoutainManager>&) {}

private:
    void pick();
    engine::RandomStream looks_;
};

}  // namespace game
