// Skeleton figures (content/skeletons/*.json): read, then posed in each animation and skin they name.
#include "engine/anim/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = fuzz::json(data, size);
    if (!doc) return 0;
    std::vector<std::string> errors;
    auto skeleton = engine::SkeletonData::fromJson(*doc, errors);
    if (!skeleton) return 0;
    // "default" is tried even when the figure names no skins; a figure that lists its own
    // "default" is posed in it twice.
    std::vector<std::string> skins{"default"};
    for (const auto& [name, parts] : skeleton->skins) skins.push_back(name);
    skeleton->pose("", 0, "default");
    // Work is animations times skins times three: 2 animations and 1 named skin give 12 poses.
    for (const auto& [name, animation] : skeleton->animations)
        for (const auto& skin : skins)
            for (float t : {0.0f, 0.4f, 1.7f}) skeleton->pose(name, t, skin);
    return 0;
}
