#pragma once
// The sheep display: shows the stored sheep count on its first frame and on every "ZoneSheepUIReload"
// (enabling alone does not reload).
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"

namespace game {

class ZoneSheepUI : public engine::Behaviour {
public:
    engine::Ref<engine::Component> SheepTotal;  // a text

    static constexpr float kRevealSeconds = 0.5f;

    void loadValue();
    void ZoneSheepUIReload(engine::GameObject*, const EventText&, const EventText&) { loadValue(); }

    void start() override { loadValue(); }
    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<ZoneSheepUI>& t) {
        t.field("SheepTotal", &ZoneSheepUI::SheepTotal);
        t.method("loadValue", &ZoneSheepUI::loadValue);
    }
};

}  // namespace game
