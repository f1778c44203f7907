#pragma once
// The new-trophy badge: its own object shows, on its first frame, only while a treasure has been found
// since the trophy screen last started.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class TropieZoneNotifition : public engine::Behaviour {
public:
    void start() override;

    static void describe(engine::TypeInfo<TropieZoneNotifition>&) {}
};

}  // namespace game
