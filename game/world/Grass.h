#pragma once
// A patch of grass: catches fire once from a fire or a burning stone staying on it, and is gone 0.8 s
// later.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace engine {
class Collider2D;
}

namespace game {

class Grass : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fireBig;  // the flame
    engine::Ref<engine::GameObject> smoke;    // optional smoke

    bool IsKilled() const { return isKilled; }
    void onTriggerStay(engine::Collider2D& other) override;

    static void describe(engine::TypeInfo<Grass>& t) {
        t.field("fireBig", &Grass::fireBig).field("smoke", &Grass::smoke);
    }

private:
    bool isKilled = false;
};

}  // namespace game
