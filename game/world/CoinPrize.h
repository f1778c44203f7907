#pragma once
// What chests and treasures share when they pay: the coins drawn, the payment into the stored total, the
// coin burst's turn and the floating "+coins" text.
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CoinPrize {
public:
    // The turn of the coin burst made when a chest opens (Euler degrees).
    static constexpr engine::Vec3 kBurstTurn{270, 270, -90};
    // Seconds from opening to the end of the opening show.
    static constexpr float kShowSeconds = 2;

    // `amount` plus a whole number from 0 to randomAddon - 1 (amount alone when randomAddon < 1).
    static int draw(int amount, int randomAddon);
    // Adds `coins` to the stored coin total at once.
    static void pay(int coins);
    // A copy of the floating text `actionText` at `at` under `parent`: its direct child "Text" reveals the
    // coins over 0.5 s with scrambled digits, its child "Info" shows "+". Unset template: nothing.
    static engine::GameObject* showText(const engine::Ref<engine::GameObject>& actionText, engine::Vec3 at,
                                        engine::Transform* parent, int coins);
    // Reveals `text` on the text of `holder` over 0.5 s, digits scrambled in the places not yet shown.
    static void revealText(engine::GameObject& holder, const std::string& text);
    // One log line naming what paid how much (the log of a run shows each pickup).
    static void logPaid(const char* what, const engine::GameObject& object, int coins);
};

}  // namespace game
