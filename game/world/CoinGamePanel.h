#pragma once
// The in-level coin panel: when a treasure pays ("CoinGamePanelTrigger") it slides 0.7 units down into
// view over 1 s, reveals the stored coin total, stays 2 s and slides back over 1 s.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"

namespace game {

class CoinGamePanel : public engine::Behaviour {
public:
    engine::Ref<engine::Component> tet;  // the text showing the coin total

    void CoinGamePanelTrigger(engine::GameObject* obj, const EventText& param, const EventText& param2);

    void start() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<CoinGamePanel>& t) { t.field("tet", &CoinGamePanel::tet); }

    static constexpr float kDrop = 0.7f;  // world units it slides down

private:
    engine::Vec3 currentPos{};
    engine::Vec3 targetPos{};
};

}  // namespace game
