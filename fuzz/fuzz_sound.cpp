// Sound definitions (content/sounds/*.json), and the synthesis of the short ones.
#include "engine/audio/SoundDefinition.h"
#include "engine/audio/Synthesizer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = fuzz::json(data, size);
    if (!doc) return 0;
    std::string error;
    engine::audio::SoundDefinition def;
    if (!engine::audio::parseSoundDefinition(*doc, def, error)) return 0;
    // Synthesis runs at a quarter of the real rate and only for sounds of up to two seconds, so a run
    // tries many definitions instead of a few long songs.
    if (def.duration() <= 2.0) engine::audio::render(def, 7, engine::audio::kSampleRate / 4);
    return 0;
}
