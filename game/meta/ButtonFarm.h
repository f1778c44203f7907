#pragma once
// The main menu's farm button: opens the farm, made from its template the first time and shown again on
// later taps (the same farm a run's results panel opens).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class ButtonFarm : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> dialogFarmPrelab;  // the farm dialog's template

    // Bound to the button.
    void onClick();
    // The farm made by this button (null before the first tap).
    engine::GameObject* farm() const { return dialogFarm.get(); }

    static void describe(engine::TypeInfo<ButtonFarm>& t) {
        t.field("dialogFarmPrelab", &ButtonFarm::dialogFarmPrelab);
        t.method("onClick", &ButtonFarm::onClick);
    }

private:
    engine::Ref<engine::GameObject> dialogFarm;
};

}  // namespace game
