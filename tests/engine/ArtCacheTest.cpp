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
