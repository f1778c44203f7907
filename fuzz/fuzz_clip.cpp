// Animation clips (content/clips/*.json): read, then played as a clip player would, wrapping times and
// collecting the events due over a few seconds of playback.
#include "engine/anim/AnimationClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = fuzz::json(data, size);
    if (!doc) return 0;
    std::vector<std::string> errors;
    auto clip = engine::AnimationClip::fromJson(*doc, errors);
    if (!clip) return 0;
    std::vector<const engine::ClipEvent*> due;
    for (double t = 0; t < 3; t += 0.25) {
        clip->wrapTime(t);
        clip->isOver(t);
        due.clear();
        clip->dueEvents(t, t + 0.25, due);
    }
    return 0;
}
