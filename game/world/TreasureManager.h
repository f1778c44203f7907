#pragma once
// The treasure inside a chest. Only the collect entry the blade calls lives here so far; the treasure's
// reward and its record come with the pickups' work.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class TreasureManager : public engine::Behaviour {
public:
    void CollectChest() { ++collects_; }
    int collects() const { return collects_; }

    static void describe(engine::TypeInfo<TreasureManager>& t) { t.method("CollectChest", &TreasureManager::CollectChest); }

private:
    int collects_ = 0;
};

}  // namespace game
