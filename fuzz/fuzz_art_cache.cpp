// The art cache's ".rgba" files: whatever bytes sit under an entry's name are read as that picture or as
// no entry, never as a picture of another size.
#include <fstream>

#include "engine/render/ArtCache.h"
#include "engine/render/Texture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = fuzz::headlessEngine();
    fuzz::quietLog();
    const auto dir = engine.dataDir() / "art";
    static engine::ArtCache cache(dir);
    // The entry's own name, found by storing a picture once and writing the input over it.
    engine::Texture probe(8, 8);
    cache.store(42, "", probe);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        std::ofstream(e.path(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    auto picture = cache.load(42, "", 8, 8);
    if (picture && (picture->width() != 8 || picture->height() != 8 || picture->rgba().size() != 256))
        __builtin_trap();
    return 0;
}
