// UI costs per frame: drawing a busy screen with cached texts, a text whose number changes every frame
// (a counting coin label), and routing a tap through many raycast targets.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Measures UI work on the CPU with no pixels produced: the canvas draws into a renderer whose
// calls do nothing except add up vertices. Two benchmarks call Canvas::draw directly, one on an
// unchanging grid and one on a label that changes before every draw, while the tap benchmark feeds
// Input and lets whole harness frames handle it. The Harness is created first in each of them,
// before any game object. The grid builder is shared by the drawing and the tap case.
class NullRenderer final : public Renderer {
public:
    long vertices = 0;
    void drawTexture(const Texture&, const Rect&, const Rect&, float, Vec2, Color, bool, bool) override {}
    void drawGeometry(const Texture*, std::span<const Vertex> v, std::span<const int>) override {
        // Counts geometry from every draw on this renderer, including the one before the timed
        // loop; textures drawn through drawTexture add nothing.
        vertices += long(v.size());
    }
    void fillRect(const Rect&, Color) override {}
    void drawLine(Vec2, Vec2, Color) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

// A grid of 10 × 10 buttons, each with a background image and a label.
Canvas& buildGrid() {
    auto& canvasGo = GameObject::create("UICanvas");
    auto& canvas = canvasGo.addComponent<Canvas>();
    for (int i = 0; i < 100; ++i) {
        auto& b = GameObject::create("Button" + std::to_string(i), &canvasGo.transform());
        auto& rt = b.addComponent<RectTransform>();
        // Both anchors and the pivot sit at the parent's top left corner, so the position below is
        // the offset of the button's own top left corner, with y going down as it turns negative.
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.sizeDelta = {70, 120};
        // Column is i % 10 and row is i / 10 in whole numbers: button 57 lands at x 504, y -640.
        // Steps of 72 and 128 leave gaps of 2 and 8 around buttons of 70 by 120.
        rt.setAnchoredPosition({float(i % 10) * 72, -float(i / 10) * 128});
        b.addComponent<Image>();
        b.addComponent<Button>();
        auto& label = GameObject::create("Text", &b.transform());
        auto& lrt = label.addComponent<RectTransform>();
        lrt.anchorMin = {0, 0};
        lrt.anchorMax = {1, 1};
        // With the anchors at opposite corners, a zero sizeDelta makes the label exactly as large
        // as its button.
        lrt.sizeDelta = {0, 0};
        auto& t = label.addComponent<Text>();
        t.setText("<b>" + std::to_string(i) + "</b>");
        t.alignment = TextAnchor::MiddleCenter;
        t.fontSize = 20;
    }
    return canvas;
}

void BM_DrawGridOf100ButtonsCached(benchmark::State& state) {
    engine::testing::Harness h;
    Canvas& canvas = buildGrid();
    NullRenderer r;
    canvas.draw(r, nullptr);  // first draw rasterizes the labels
    for (auto _ : state) canvas.draw(r, nullptr);
    benchmark::DoNotOptimize(r.vertices);
    // Two items per button, its image and its label, make 200 for each draw.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_DrawGridOf100ButtonsCached)->Unit(benchmark::kMicrosecond);

void BM_CountingCoinLabel(benchmark::State& state) {
    engine::testing::Harness h;
    auto& canvasGo = GameObject::create("UICanvas");
    auto& canvas = canvasGo.addComponent<Canvas>();
    auto& go = GameObject::create("Coins", &canvasGo.transform());
    go.addComponent<RectTransform>().sizeDelta = {300, 60};
    auto& t = go.addComponent<Text>();
    t.fontSize = 36;
    NullRenderer r;
    long n = 1000;
    for (auto _ : state) {
        // The string is different on every pass, so a text prepared for the previous number cannot
        // serve this draw.
        t.setText(std::to_string(n++));
        canvas.draw(r, nullptr);
    }
}
BENCHMARK(BM_CountingCoinLabel)->Unit(benchmark::kMicrosecond);

void BM_TapThrough100Targets(benchmark::State& state) {
    engine::testing::Harness h;
    buildGrid();
    for (auto _ : state) {
        // Press and release are each followed by a frame, so they are handled in separate frames;
        // one iteration therefore costs two frames and counts as one item.
        Input::pointerDown({700, 1200});
        h.runFrames(1);
        Input::pointerUp({700, 1200});
        h.runFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TapThrough100Targets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
