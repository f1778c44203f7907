#pragma once
// AnimationClip: keyframed curves on an object and its children, plus events that call described methods
// at given times. Clips are resources read from content/clips/<name>.json; content names them
// "@clips/<name>" (resource path "clips/<name>"), and a clip's name is its file name.
//
//   { "length": 0.35, "wrapMode": "Once",
//     "curves": [ { "path": "Panel", "property": "localScale",
//                   "keys": [ {"time": 0, "value": [0, 0, 1]},
//                             {"time": 0.2, "value": [1.1, 1.1, 1], "ease": "OutQuad"} ] } ],
//     "events": [ { "time": 0.35, "call": "WinPanel.onShown", "arg": 1 } ] }
//
// Properties: "localPosition", "localScale" (2 or 3 values; ".x"/".y"/".z" for one axis),
// "localEulerAngles.z" (degrees), "color" (4 values) and "alpha" of the object's first Tintable component,
// "active" (true/false, holds until the next key). A key's "ease" shapes the segment that arrives at it
// (Linear by default); "inTangent"/"outTangent" (units per second, per value) make it a Hermite segment.
// Event calls are "Type.method" (that component) or "method" (every component of the object that
// describes it).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/TypeRegistry.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

// What a clip does at its end: stop on the last frame, repeat, go back and forth, or hold the last
// frame while still counting as playing.
enum class WrapMode { Once, Loop, PingPong, ClampForever };
template <>
struct EnumNames<WrapMode> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<WrapMode, const char*>, 4> names{
        {{WrapMode::Once, "Once"},
         {WrapMode::Loop, "Loop"},
         {WrapMode::PingPong, "PingPong"},
         {WrapMode::ClampForever, "ClampForever"}}};
};

struct ClipKey {
    float time = 0;
    std::array<float, 4> value{};
    std::array<float, 4> inTangent{}, outTangent{};
    bool hasIn = false, hasOut = false;
    Ease ease = Ease::Linear;
};

enum class ClipProperty { LocalPosition, LocalScale, LocalEulerAngles, Color, Alpha, Active };

struct ClipCurve {
    std::string path;  // child path from the animated object ("" = the object itself)
    ClipProperty property = ClipProperty::LocalPosition;
    int firstComponent = 0;     // which vector component the first value drives
    int dims = 3;               // how many values each key holds
    std::vector<ClipKey> keys;  // sorted by time
    // The curve's values at `time` (clamped to the first and last keys).
    std::array<float, 4> evaluate(float time) const;
};

struct ClipEvent {
    float time = 0;
    std::string typeName;  // empty: every component that describes `method`
    std::string method;
    std::shared_ptr<const Json> arg;  // none: the method is called without one
};

class AnimationClip : public Object {
public:
    // Seconds; the last key or event time unless the file gives one.
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // sorted by time

    // Reads a clip from JSON. Bad parts are reported in `errors` ("curves[1].keys[0]: ...") and skipped.
    static std::unique_ptr<AnimationClip> fromJson(const Json& j, std::vector<std::string>& errors);
    // Registers the "clips/<name>" resource loader (called once at start-up).
    static void registerLoader();

    // The clip time shown at `playTime` seconds of playback, after the wrap mode.
    float wrapTime(double playTime) const;
    // True once a Once clip has reached its end.
    bool isOver(double playTime) const { return wrapMode == WrapMode::Once && playTime >= length; }
    // Poses `root` and its children as at clip time `time`. Missing child paths are skipped.
    void sample(GameObject& root, float time) const;
    // Events whose playback time lies in (from, to], in time order (loops and ping-pong repeat them).
    void dueEvents(double from, double to, std::vector<const ClipEvent*>& out) const;
    // Calls one event's method on `root`'s components; logs when nothing receives it.
    void fire(GameObject& root, const ClipEvent& e) const;
};

}  // namespace engine
