// Drawing costs: a headless frame of the art gallery (software renderer), and rasterizing vector art.
// (The gallery has nothing but pictures, so the same frame with drawing off would time an empty loop.)
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/object/ContentLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/render/SvgArt.h"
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

BENCHMARK_MAIN();
