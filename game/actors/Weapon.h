#pragma once
// Creates the weapon chosen in the main menu (settings key "Weapon", an index into listWeapon) at
// (0, -2.2) and replaces it whenever "CreateWeapon" is raised.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"

namespace game {

class Weapon : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> listWeapon;  // weapon templates; the id is the index

    void start() override;
    void onEnable() override;
    void onDisable() override;
    // "CreateWeapon": every "Player" object goes, then the chosen weapon is made afresh.
    void CreateWeapon(engine::GameObject* obj, const EventText& param, const EventText& param2);

    static void describe(engine::TypeInfo<Weapon>& t) { t.field("listWeapon", &Weapon::listWeapon); }

private:
    void createChosen();
};

}  // namespace game
