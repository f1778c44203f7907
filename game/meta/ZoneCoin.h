#pragma once
// The coin display: shows the stored balance when enabled and on every "ZoneCoinUpdate".
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"

namespace game {

class ZoneCoin : public engine::Behaviour {
public:
    engine::Ref<engine::Component> coinTxt;  // a text

    static constexpr float kRevealSeconds = 0.1f;

    // Reloads the balance and reveals it (digits scrambled while the reveal runs).
    void fillValue();
    void ZoneCoinUpdate(engine::GameObject*, const EventText&, const EventText&) { fillValue(); }

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<ZoneCoin>& t) {
        t.field("coinTxt", &ZoneCoin::coinTxt);
        t.method("fillValue", &ZoneCoin::fillValue);
    }
};

}  // namespace game
