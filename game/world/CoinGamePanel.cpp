/*
 * Slides a panel down and back when its event arrives and reveals the stored coin total on it. The
 * listener is held only while the component is enabled.
 */
#include "game/world/CoinGamePanel.h"
#include "game/core/Events.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/world/CoinPrize.h"

namespace game {

namespace {
constexpr float kSlideSeconds = 1;
constexpr float kHoldSeconds = 2;
}  // namespace

void CoinGamePanel::start() {
    // Both ends of the slide are fixed here, so a trigger that arrives mid-slide cannot lower the
    // panel further than kDrop.
    currentPos = transform().position();
    targetPos = currentPos - engine::Vec3{0, kDrop, 0};
}

void CoinGamePanel::onEnable() {
    EventManager::StartListening(Events::CoinGamePanelTrigger, this, &CoinGamePanel::CoinGamePanelTrigger);
}

void CoinGamePanel::onDisable() {
    EventManager::StopListening(Events::CoinGamePanelTrigger, this, &CoinGamePanel::CoinGamePanelTrigger);
}

void CoinGamePanel::CoinGamePanelTrigger(engine::GameObject*, const EventText&, const EventText&) {
    engine::Transform& tr = transform();
    engine::Vec3 back = currentPos;
    engine::tween::move(tr, targetPos, kSlideSeconds).onComplete([&tr, back] {
        // Starts once the downward slide has finished, so the whole show takes 1 + 2 + 1 = 4
        // seconds.
        engine::tween::move(tr, back, kSlideSeconds).delay(kHoldSeconds);
    });
    std::string total = std::to_string(std::llround(Progress::coin()));
    if (tet) CoinPrize::revealText(tet->gameObject(), total);
    engine::Log::info("pickup: coin panel shows " + total);
}

}  // namespace game
