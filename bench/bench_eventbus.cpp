// The event bus: a raise to many subscribers (its snapshot copy included), and subscribe/unsubscribe
// churn as components are enabled and disabled.
#include <benchmark/benchmark.h>

#include "engine/object/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/Game.h"
#include "game/core/EventManager.h"

namespace {

// Times the event bus through behaviours that subscribe when enabled and unsubscribe when
// disabled, with a handler that only bumps a counter. Subscribers reach the bus through static
// calls; each bench resets the process state first, then builds the harness, the bus object and
// the subscribers in that order, and resets again at the end.
class Hearer : public engine::Behaviour {
public:
    int heard = 0;
    void onEnable() override { game::EventManager::StartListening("Tick", this, &Hearer::onTick); }
    void onDisable() override { game::EventManager::StopListening("Tick", this, &Hearer::onTick); }
    void onTick(engine::GameObject*, const game::EventText&, const game::EventText&) { ++heard; }
};

void BM_RaiseToSubscribers(benchmark::State& state) {
    game::registerGame();
    game::resetProcessState();
    engine::testing::Harness h;
    engine::GameObject::create("Bus").addComponent<game::EventManager>();
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::create("H").addComponent<Hearer>();
    for (auto _ : state) game::EventManager::TriggerEvent("Tick", nullptr, "1");
    // A raise counts as one item per subscriber: with 1000 hearers, 5 raises give 5000 items, so
    // the rate is per delivery.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    game::resetProcessState();
}
BENCHMARK(BM_RaiseToSubscribers)->Arg(10)->Arg(100)->Arg(1000);

void BM_EnableDisableSubscriber(benchmark::State& state) {
    game::registerGame();
    game::resetProcessState();
    engine::testing::Harness h;
    engine::GameObject::create("Bus").addComponent<game::EventManager>();
    // These stay subscribed throughout, so the toggled one leaves and rejoins among 100 others.
    for (int i = 0; i < 100; ++i) engine::GameObject::create("H").addComponent<Hearer>();
    auto& h1 = engine::GameObject::create("Toggled").addComponent<Hearer>();
    for (auto _ : state) {
        h1.setEnabled(false);
        h1.setEnabled(true);
    }
    game::resetProcessState();
}
BENCHMARK(BM_EnableDisableSubscriber);

}  // namespace

BENCHMARK_MAIN();
