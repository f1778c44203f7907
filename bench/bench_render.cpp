// Drawing costs: a headless frame of the art gallery (software renderer), and rasterizing vector art.
// (The gallery has nothing but pictures, so the same frame with drawing off would time an empty loop.)
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/object/ContentLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/render/SvgArt.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

static void BM_GalleryFrameDrawn(benchmark::State& state) {
    engine::testing::Harness h;
    h.loadScene("ArtGallery");
    h.runFrames(2);
    for (auto _ : state) h.runFrames(1);
}
BENCHMARK(BM_GalleryFrameDrawn)->Unit(benchmark::kMillisecond);

// Drawing one picture with librsvg at the size the default camera shows it (1.28 texture pixels per art
// pixel), and the background at the size it is stretched to on screen (1.625).
static void rasterize(benchmark::State& state, const char* name, float scale) {
    std::ifstream f(engine::ContentLoader::contentDir() / "art" / (std::string(name) + ".svg"));
    std::stringstream ss;
    ss << f.rdbuf();
    std::string error;
    auto art = engine::SvgArt::read(ss.str(), name, error);
    if (!art) return state.SkipWithError(error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(art->rasterize("", scale, error));
}
static void BM_RasterizeSheep(benchmark::State& state) { rasterize(state, "sheep", 1.28f); }
static void BM_RasterizeBackground(benchmark::State& state) { rasterize(state, "background", 1.625f); }
BENCHMARK(BM_RasterizeSheep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterizeBackground)->Unit(benchmark::kMillisecond);

// The before-and-after pictures in docs/ (the old rasterizer's frame on the left, librsvg's on the right,
// each 720 wide with a 12-pixel bar between): how far apart the two halves are.
static void BM_BeforeAfterPixelDifference(benchmark::State& state) {
    auto docs = engine::ContentLoader::contentDir().parent_path() / "docs";
    for (auto _ : state)
        for (const char* name : {"e1", "art", "slicing"}) {
            std::ifstream f(docs / (std::string(name) + "_before_after.png"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()), error;
            auto t =
                engine::Texture::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
            if (!t || t->width() < 2 * 720)
                return state.SkipWithError(("cannot read " + std::string(name)).c_str());
            const int half = 720, right = t->width() - half;
            double sum = 0;
            long differ = 0, pixels = 0;
            for (int y = 0; y < t->height(); ++y)
                for (int x = 0; x < half; ++x, ++pixels) {
                    const uint8_t* a = &t->rgba()[(size_t(y) * size_t(t->width()) + size_t(x)) * 4];
                    const uint8_t* b = &t->rgba()[(size_t(y) * size_t(t->width()) + size_t(x + right)) * 4];
                    int most = 0;
                    for (int c = 0; c < 3; ++c) {
                        int d = std::abs(int(a[c]) - int(b[c]));
                        sum += d;
                        most = std::max(most, d);
                    }
                    differ += most > 16;
                }
            std::printf(
                "before/after %s: mean difference %.2f of 255 a channel; %.1f%% of the pixels differ by more "
                "than 16\n",
                name, sum / (3.0 * double(pixels)), 100.0 * double(differ) / double(pixels));
        }
}
BENCHMARK(BM_BeforeAfterPixelDifference)->Iterations(1);

BENCHMARK_MAIN();
