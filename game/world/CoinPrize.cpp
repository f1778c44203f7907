/*
 * Stateless helpers for a payout, called step by step by the object that pays. The caller draws
 * the coins once and hands the same number to payment, text and log, so that all three agree.
 */
#include "game/world/CoinPrize.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Instantiate.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/Progress.h"

namespace game {

namespace {
constexpr float kRevealSeconds = 0.5f;

// Text is found through its interface, so any component type that implements TextHolder will do.
// The first match is used, and null means the object has no text.
engine::TextHolder* textOf(engine::GameObject& go) {
    for (auto& c : go.components())
        if (auto* t = dynamic_cast<engine::TextHolder*>(c.get())) return t;
    return nullptr;
}
}  // namespace

int CoinPrize::draw(int amount, int randomAddon) {
    // An amount of 200 with an addon of 10 gives 200 to 209. The test keeps an addon of 0 or less
    // from producing an empty range such as 0 to -1.
    return amount + (randomAddon >= 1 ? engine::Random::range(0, randomAddon - 1) : 0);
}

void CoinPrize::pay(int coins) { Progress::addCoin(coins); }

void CoinPrize::revealText(engine::GameObject& holder, const std::string& text) {
    if (auto* t = textOf(holder)) engine::tween::text(*t, text, kRevealSeconds, true, true);
}

engine::GameObject* CoinPrize::showText(const engine::Ref<engine::GameObject>& actionText, engine::Vec3 at,
                                        engine::Transform* parent, int coins) {
    if (!actionText) return nullptr;
    engine::GameObject& copy = engine::instantiate(*actionText, at, engine::Vec3{}, parent);
    engine::Transform& tr = copy.transform();
    // Only direct children are visited and they are matched by exact name, so renaming one in the
    // template leaves its text untouched.
    for (int i = 0; i < tr.childCount(); ++i) {
        engine::GameObject& child = tr.child(i)->gameObject();
        if (child.name() == "Text") revealText(child, std::to_string(coins));
        else if (child.name() == "Info")
            if (auto* t = textOf(child)) t->setText("+");
    }
    return &copy;
}

void CoinPrize::logPaid(const char* what, const engine::GameObject& object, int coins) {
    engine::Log::info(std::string("pickup: ") + what + " \"" + object.name() + "\" paid " +
                      std::to_string(coins));
}

}  // namespace game
