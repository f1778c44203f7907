// Drawing costs: a headless frame of the art gallery (software renderer), the same frame with drawing
// switched off, and rasterizing one vector-art sprite.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/object/ContentLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/VectorArt.h"
#include "engine/testing/Harness.h"

static void galleryFrame(benchmark::State& state, bool draw) {
    engine::testing::Harness h;
    h.loadScene("ArtGallery");
    engine::RenderSubsystem::instance()->setDrawingEnabled(draw);
    h.runFrames(2);
    for (auto _ : state) h.runFrames(1);
}
static void BM_GalleryFrameDrawn(benchmark::State& s) { galleryFrame(s, true); }
static void BM_GalleryFrameNotDrawn(benchmark::State& s) { galleryFrame(s, false); }
BENCHMARK(BM_GalleryFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFrameNotDrawn)->Unit(benchmark::kMicrosecond);

static void BM_RasterizeSheep(benchmark::State& state) {
    std::ifstream f(engine::ContentLoader::contentDir() / "art" / "sheep.json");
    std::stringstream ss;
    ss << f.rdbuf();
    auto doc = engine::Json::parse(ss.str());
    for (auto _ : state) {
        engine::RasterizedArt art;
        std::string error;
        benchmark::DoNotOptimize(engine::VectorArt::rasterize(doc, "", art, error));
    }
}
BENCHMARK(BM_RasterizeSheep)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
