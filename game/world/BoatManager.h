#pragma once
// A boat: creeps back towards its home x when pushed more than 0.1 away, and every 5 s of level time has
// a one-in-ten chance of dropping one of its children (its hinge let go) into the scene.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class BoatManager : public engine::Behaviour {
public:
    float speed = 0.005f;  // drift per physics step towards home (world units)

    float home() const { return x; }
    // Rolls for a drop now (the 5 s clock calls it).
    void rollForDrop();

    void start() override;
    void fixedUpdate() override;
    void update() override;

    static void describe(engine::TypeInfo<BoatManager>& t) { t.field("speed", &BoatManager::speed); }

    static constexpr float kHomeSlack = 0.1f;
    static constexpr int kRollEvery = 5;  // seconds of level time
    static constexpr int kDropOdds = 10;  // one roll in this many drops a child

private:
    float x = 0;
    int time = 0;
    bool drifted_ = false;  // logged once
};

}  // namespace game
