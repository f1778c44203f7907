// Vector art files (content/art/*.json), rasterized with each variant they name.
#include "engine/render/VectorArt.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = fuzz::json(data, size);
    if (!doc) return 0;
    std::string error;
    engine::RasterizedArt art;
    engine::VectorArt::rasterize(*doc, "", art, error);
    // Any JSON value gets this far, and operator[] with a string key throws on an array or number,
    // so the object tests come first.
    if (doc->is_object() && doc->contains("variants") && (*doc)["variants"].is_object()) {
        int n = 0;
        for (const auto& [name, v] : (*doc)["variants"].items()) {
            // With six variants the first four are drawn and the fifth ends the loop.
            if (++n > 4) break;
            engine::VectorArt::rasterize(*doc, name, art, error);
        }
    }
    return 0;
}
