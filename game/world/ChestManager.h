#pragma once
// A chest of coins. Only the collect entry the blade calls lives here so far; opening, the coin prizes
// and their record come with the pickups' work.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class ChestManager : public engine::Behaviour {
public:
    void CollectChest() { ++collects_; }
    int collects() const { return collects_; }

    static void describe(engine::TypeInfo<ChestManager>& t) { t.method("CollectChest", &ChestManager::CollectChest); }

private:
    int collects_ = 0;
};

}  // namespace game
