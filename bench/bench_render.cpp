// Drawing costs: a headless frame of the art gallery (software renderer), and rasterizing one vector-art
// sprite. (The gallery has nothing but pictures, so the same frame with drawing off would time an empty loop.)
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/object/ContentLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/render/VectorArt.h"
#include "engine/testing/Harness.h"

static void BM_GalleryFrameDrawn(benchmark::State& state) {
    engine::testing::Harness h;
    h.loadScene("ArtGallery");
    h.runFrames(2);
    for (auto _ : state) h.runFrames(1);
}
BENCHMARK(BM_GalleryFrameDrawn)->Unit(benchmark::kMillisecond);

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
