// Engine core costs: object churn, a frame over many idle behaviours, many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/testing/Harness.h"
#include "engine/time/Routine.h"

using namespace engine;

namespace {

// These benches measure the object, behaviour and routine loops; drawing (an empty 720x1280 software frame,
// most of a frame's cost here) is measured by bench_render.
void withoutDrawing(engine::testing::Harness& h) {
    if (auto* render = h.engine().subsystem<RenderSubsystem>()) render->setDrawingEnabled(false);
}

class Idle : public Behaviour {
public:
    int n = 0;
    void update() override { ++n; }
};

class Sleeper : public Behaviour {
public:
    Routine sleep() { co_await waitSeconds(1e9); }
};

void BM_CreateDestroy10k(benchmark::State& state) {
    engine::testing::Harness h;
    withoutDrawing(h);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            auto& go = GameObject::create("o");
            go.addComponent<Idle>();
            destroy(go);
        }
        h.runFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CreateDestroy10k)->Unit(benchmark::kMillisecond);

void BM_FrameOver10kIdleBehaviours(benchmark::State& state) {
    engine::testing::Harness h;
    withoutDrawing(h);
    for (int i = 0; i < 10000; ++i) GameObject::create("o").addComponent<Idle>();
    h.runFrames(2);
    for (auto _ : state) h.runFrames(1);
}
BENCHMARK(BM_FrameOver10kIdleBehaviours)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kWaitingRoutines(benchmark::State& state) {
    engine::testing::Harness h;
    withoutDrawing(h);
    auto& s = GameObject::create("s").addComponent<Sleeper>();
    for (int i = 0; i < 10000; ++i) s.startCoroutine(s.sleep());
    h.runFrames(2);
    for (auto _ : state) h.runFrames(1);
}
BENCHMARK(BM_FrameWith10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
