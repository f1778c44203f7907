#pragma once
// The switch of a hammer trap: struck off, the hammer ends its stroke and stays up; struck on again, it
// pounds at once. The indicator light is green while the hammer runs.
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/world/SwitchToggle.h"

namespace game {

class HammerTrap;

class SwitchHammer : public SwitchToggle {
public:
    engine::Ref<HammerTrap> hammerTrap;

    static void describe(engine::TypeInfo<SwitchHammer>& t) {
        t.base<SwitchToggle>().field("hammerTrap", &SwitchHammer::hammerTrap);
    }

protected:
    void toggled() override;
    const char* logName() const override { return "hammer switch"; }
};

}  // namespace game
