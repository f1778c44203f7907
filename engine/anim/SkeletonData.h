#pragma once
// SkeletonData: a figure made of sprite parts (each may hang from a parent part), named animations that
// key the parts' offsets, turns and scales, and skins that swap part sprites. Read from
// content/skeletons/<name>.json; content names it "@skeletons/<name>".
//
//   { "parts": [ {"name": "body", "sprite": "art/sheep_body", "position": [0, 0], "order": 0},
//                {"name": "head", "parent": "body", "sprite": "art/sheep_head", "position": [0.4, 0.3]} ],
//     "skins": { "sad2": {"head": "art/sheep_head_sad"} },
//     "animations": { "stand": { "length": 1.2, "parts": { "head": {
//         "position": [{"time": 0, "value": [0, 0]}, {"time": 0.6, "value": [0, 0.05], "ease": "InOutSine"}],
//         "rotation": [...], "scale": [...] } } } } }
//
// Animation keys are offsets from the part's setup pose: positions and rotations add, scales multiply.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/object/Object.h"

namespace engine {

struct SkeletonPart {
    std::string name;
    int parent = -1;     // index of the parent part, or -1
    std::string sprite;  // sprite resource path ("" = nothing drawn)
    Vec2 position{};     // in the parent's space, world units
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
    int order = 0;  // drawing order within the figure
};

struct SkeletonTrack {
    int part = -1;
    ClipCurve position, rotation, scale;
    bool hasPosition = false, hasRotation = false, hasScale = false;
};

struct SkeletonAnimationData {
    float length = 0;
    std::vector<SkeletonTrack> tracks;
};

// One part as posed at a moment: figure space (before the owner's transform) or world space.
struct PartPose {
    std::string name;
    std::string sprite;
    Vec2 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
    int order = 0;
};

class SkeletonData : public Object {
public:
    std::vector<SkeletonPart> parts;                                  // parents before children
    std::map<std::string, std::map<std::string, std::string>> skins;  // skin → part → sprite
    std::map<std::string, SkeletonAnimationData> animations;

    static std::unique_ptr<SkeletonData> fromJson(const Json& j, std::vector<std::string>& errors);
    // Registers the "skeletons/<name>" resource loader (called once at start-up).
    static void registerLoader();

    bool hasAnimation(const std::string& name) const { return animations.count(name) > 0; }
    // "default" always exists: the parts' own sprites.
    bool hasSkin(const std::string& name) const { return name == "default" || skins.count(name) > 0; }
    int partIndex(const std::string& name) const;
    // The figure posed by `animation` ("" = setup pose) at `time`, with `skin`; sorted by drawing order.
    std::vector<PartPose> pose(const std::string& animation, float time, const std::string& skin) const;
};

}  // namespace engine
