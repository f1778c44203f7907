// Frame cost of the animation phase: many tweens, clip players and skeletons advancing at once. Drawing is
// off: the objects have nothing to draw, and an empty software frame would cost more than what is measured.
#include <benchmark/benchmark.h>

#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"

using namespace engine;

static void withoutDrawing(engine::testing::Harness& h) {
    if (auto* render = h.engine().subsystem<RenderSubsystem>()) render->setDrawingEnabled(false);
}

static void BM_TweensPerFrame(benchmark::State& state) {
    engine::testing::Harness h;
    withoutDrawing(h);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& go = h.createObject(std::to_string(i));
        tween::localMove(go.transform(), {1, 2, 0}, 1.0f).loops(-1, LoopType::Yoyo);
        tween::localRotate(go.transform(), {0, 0, 720}, 2.0f, RotateMode::FastBeyond360).loops(-1);
    }
    for (auto _ : state) h.runFrames(1);
    state.SetItemsProcessed(state.iterations() * n * 2);
}
// Each object runs two tweens (a move and a turn): Arg(1000) is 2,000 running tweens.
BENCHMARK(BM_TweensPerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_ClipsAndSkeletonsPerFrame(benchmark::State& state) {
    engine::testing::Harness h;
    withoutDrawing(h);
    Log::setEchoLevel(LogLevel::Error);
    const int n = int(state.range(0));
    auto* zoom = Resources::load<AnimationClip>("clips/DialogShow");
    auto* sheep = Resources::load<SkeletonData>("skeletons/sheep");
    std::vector<Animation*> anims;
    for (int i = 0; i < n; ++i) {
        auto& go = h.createObject(std::to_string(i));
        auto& a = go.addComponent<Animation>();
        a.clips = {Ref<AnimationClip>(zoom)};
        anims.push_back(&a);
        auto& s = go.addComponent<SkeletonAnimation>();
        s.skeletonData = sheep;
        s.setAnimation("stand", true);
    }
    long frame = 0;
    for (auto _ : state) {
        // Restart the clips every 20 frames so they keep playing.
        if (frame++ % 20 == 0)
            for (auto* a : anims) a->play("DialogShow");
        h.runFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ClipsAndSkeletonsPerFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
