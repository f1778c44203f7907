// The disk cache of drawn pictures: bounded in size with the least recently used pictures going first,
// and the temporary files of killed writers cleared when it starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "StorageDataFolder.h"
#include "engine/render/ArtCache.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;
using engine::ArtCache;
using engine::Texture;

TEST(ArtCache, StaleTemporaryFilesGoAtStartAndALiveWritersStay) {
    storagetest::DataFolder folder("emberloft-art");
    const fs::path dead = folder.file("00aa-8x8.rgba.999999999.0.tmp");  // no such process
    const fs::path ours = folder.file("00aa-8x8.rgba." + std::to_string(::getpid()) + ".3.tmp");
    const fs::path live = folder.file("00aa-8x8.rgba.1.0.tmp");  // init is always running
    for (const fs::path& p : {dead, ours, live}) std::ofstream(p) << "half a picture";
    ArtCache cache(folder.dir);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(ours));
    EXPECT_TRUE(fs::exists(live));
}

TEST(ArtCache, PastItsSizeTheLeastRecentlyUsedPicturesGoFirst) {
    storagetest::DataFolder folder("emberloft-art");
    Texture picture(16, 16);  // 1 KiB and a header each
    const uint64_t entry = 16 * 16 * 4 + 12;
    ArtCache cache(folder.dir, entry * 3);
    auto mtimeStep = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    for (uint64_t hash : {1, 2, 3}) {
        cache.store(hash, "", picture);
        mtimeStep();
    }
    ASSERT_TRUE(cache.load(1, "", 16, 16)) << "used again: now the most recent";
    mtimeStep();
    cache.store(4, "", picture);  // a fourth is more than the cache holds
    EXPECT_TRUE(cache.load(1, "", 16, 16));
    EXPECT_FALSE(cache.load(2, "", 16, 16)) << "the least recently used goes";
    EXPECT_TRUE(cache.load(4, "", 16, 16));
    uint64_t total = 0;
    for (const auto& e : fs::directory_iterator(folder.dir)) total += e.file_size();
    EXPECT_LE(total, entry * 3);
}

// The browser page's shipped pictures: read only, and a size it lacks is made from the nearest size it has
// of the same picture and variant (the next larger one, else the largest), edges without dark fringes.
TEST(ArtCache, AShippedCacheResizesTheNearestSizeOfTheSamePictureAndIsNeverWritten) {
    storagetest::DataFolder folder("emberloft-art");
    // A square of `size` with `left` on its left half (up to one pixel short), transparent black after.
    auto store = [](const ArtCache& cache, uint64_t hash, const std::string& variant, int size,
                    engine::Color left) {
        Texture t(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size / 2 - 1; ++x) t.setPixel(x, y, left);
        cache.store(hash, variant, t);
    };
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    {
        ArtCache drawn(folder.dir);
        store(drawn, 7, "", 32, red);
        store(drawn, 7, "", 8, red);
        store(drawn, 7, "cracked", 8, blue);
    }
    const auto files = [&] {
        return std::distance(fs::directory_iterator(folder.dir), fs::directory_iterator());
    };
    ArtCache shipped(folder.dir, ArtCache::Shipped{});

    auto half = shipped.load(7, "", 16, 16);  // from the 32: pixels 14 (red) and 15 (clear) make pixel 7
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 16);
    EXPECT_EQ(half->pixel(2, 5).a, 1.0f);
    const engine::Color edge = half->pixel(7, 5);
    EXPECT_NEAR(edge.r, 1.0, 0.01) << "the clear pixel lends no black to the edge";
    EXPECT_NEAR(edge.a, 0.5, 0.01);
    EXPECT_EQ(half->pixel(12, 5).a, 0.0f);

    auto grown = shipped.load(7, "cracked", 16, 16);  // the variant's own largest, not the plain picture's
    ASSERT_TRUE(grown);
    EXPECT_NEAR(grown->pixel(1, 1).b, 1.0, 0.01);
    EXPECT_NEAR(grown->pixel(1, 1).r, 0.0, 0.01);
    EXPECT_TRUE(shipped.load(7, "", 64, 64)) << "larger than any: the largest, grown";
    EXPECT_FALSE(shipped.load(8, "", 16, 16)) << "a picture not shipped at all";

    const auto before = files();
    store(shipped, 9, "", 16, red);
    shipped.tidy();
    EXPECT_EQ(files(), before);
}
