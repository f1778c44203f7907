/*
 * Turns skeleton JSON into parts, skins and animations, and computes the figure for a given
 * moment. fromJson reads parts first, because skins and animation tracks find parts by name and
 * tracks keep the resulting index into the parts list. Bad entries add a message to the caller's
 * error list and are skipped or left at their defaults, so loading returns an object even from
 * broken input. pose then layers skin and animation over each part's setup values, applies parent
 * transforms, and sorts last, since parent and track indices are valid only in the original part
 * order.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/JsonResource.h"
#include "engine/object/Resources.h"

namespace engine {
namespace {

// A single number fills both axes, so 2 reads as (2, 2). On failure the output is untouched, which
// lets callers keep the field's default after reporting the error.
bool readVec2(const Json& j, Vec2& out) {
    if (j.is_number()) {
        out = {j.get<float>(), j.get<float>()};
        return true;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Reads keys like a clip curve: {"time", "value", "ease"?}.
bool readKeys(const Json& j, int dims, ClipCurve& curve, const std::string& where,
              std::vector<std::string>& errors) {
    // An empty list is an error too, so a curve is never marked as present without a key to
    // evaluate.
    if (!j.is_array() || j.empty()) {
        errors.push_back(where + ": expected a list of keys");
        return false;
    }
    curve.dims = dims;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& k = j[i];
        ClipKey key;
        std::string kw = where + "[" + std::to_string(i) + "]";
        if (!k.is_object() || !k.contains("time") || !k["time"].is_number() || !k.contains("value")) {
            errors.push_back(kw + ": a key needs a \"time\" and a \"value\"");
            // Only this key is dropped; the remaining keys of the curve still load.
            continue;
        }
        // Negative times are clamped to the start, so a key at -0.5 acts at 0.
        key.time = std::max(0.0f, k["time"].get<float>());
        const Json& v = k["value"];
        if (dims == 1 && v.is_number()) key.value[0] = v.get<float>();
        else if (Vec2 p; dims == 2 && readVec2(v, p)) key.value = {p.x, p.y, 0, 0};
        else {
            errors.push_back(kw + ".value: expected " + (dims == 1 ? std::string("a number") : "[x, y]"));
            continue;
        }
        // An unknown easing is reported, but the key is still added, because its time and value
        // are usable.
        if (k.contains("ease") &&
            (!k["ease"].is_string() || !easeFromName(k["ease"].get<std::string>(), key.ease)))
            errors.push_back(kw + ".ease: unknown easing");
        curve.keys.push_back(key);
    }
    // Files may list keys in any order. Sorting makes back() the latest key, which fromJson uses
    // for the animation length, and the stable sort keeps keys with equal times in file order.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    // False when each key was rejected, so the track's has-flag stays off and pose skips this
    // curve.
    return !curve.keys.empty();
}

}  // namespace

// During loading this sees only the parts accepted so far, and both the duplicate check and the
// parent lookup in fromJson depend on that.
int SkeletonData::partIndex(const std::string& name) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return int(i);
    return -1;
}

std::unique_ptr<SkeletonData> SkeletonData::fromJson(const Json& j, std::vector<std::string>& errors) {
    auto d = std::make_unique<SkeletonData>();
    // The result is an empty skeleton rather than null; the error list is what tells the caller
    // about the failure.
    if (!j.is_object()) {
        errors.push_back("the skeleton is not a JSON object");
        return d;
    }
    // A missing or non-array "parts" gives an empty list without an error. The reference keeps the
    // resulting temporary alive for the rest of the function.
    const Json& parts = j.contains("parts") && j["parts"].is_array() ? j["parts"] : Json::array();
    for (size_t i = 0; i < parts.size(); ++i) {
        const Json& pj = parts[i];
        std::string where = "parts[" + std::to_string(i) + "]";
        if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string()) {
            errors.push_back(where + ": a part needs a \"name\"");
            continue;
        }
        SkeletonPart p;
        p.name = pj["name"].get<std::string>();
        // Names must be unique because skins, tracks and parents refer to parts by name. The first
        // part keeps the name and the later one is dropped.
        if (d->partIndex(p.name) >= 0) {
            errors.push_back(where + ": the part \"" + p.name + "\" is named twice");
            continue;
        }
        if (pj.contains("parent")) {
            // The part itself is not in the list yet, so a parent always has a smaller index than
            // its child. That rules out cycles and allows the single composing pass in pose. With
            // an unknown parent the part stays, as a root.
            p.parent = pj["parent"].is_string() ? d->partIndex(pj["parent"].get<std::string>()) : -1;
            if (p.parent < 0) errors.push_back(where + ".parent: no earlier part of that name");
        }
        if (pj.contains("sprite") && pj["sprite"].is_string()) p.sprite = pj["sprite"].get<std::string>();
        if (pj.contains("position") && !readVec2(pj["position"], p.position))
            errors.push_back(where + ".position: expected [x, y]");
        if (pj.contains("rotation")) {
            if (pj["rotation"].is_number()) p.rotation = pj["rotation"].get<float>();
            else errors.push_back(where + ".rotation: expected degrees");
        }
        if (pj.contains("scale") && !readVec2(pj["scale"], p.scale))
            errors.push_back(where + ".scale: expected [x, y]");
        if (pj.contains("order") && pj["order"].is_number_integer()) p.order = pj["order"].get<int>();
        d->parts.push_back(std::move(p));
    }
    if (j.contains("skins") && j["skins"].is_object())
        for (auto& [skin, map] : j["skins"].items()) {
            // The entry is created before the check, so a malformed skin still exists by name and
            // simply swaps no sprites.
            auto& out = d->skins[skin];
            if (!map.is_object()) {
                errors.push_back("skins." + skin + ": expected {part: sprite}");
                continue;
            }
            for (auto& [part, sprite] : map.items()) {
                if (d->partIndex(part) < 0 || !sprite.is_string()) {
                    errors.push_back("skins." + skin + "." + part + ": unknown part or not a sprite path");
                    continue;
                }
                out[part] = sprite.get<std::string>();
            }
        }
    if (j.contains("animations") && j["animations"].is_object())
        for (auto& [name, aj] : j["animations"].items()) {
            std::string where = "animations." + name;
            SkeletonAnimationData anim;
            float last = 0;
            if (aj.contains("parts") && aj["parts"].is_object())
                for (auto& [part, tj] : aj["parts"].items()) {
                    SkeletonTrack t;
                    t.part = d->partIndex(part);
                    // Skipping the track here means a stored track always has a valid part index,
                    // which pose uses without checking.
                    if (t.part < 0) {
                        errors.push_back(where + ".parts." + part + ": unknown part");
                        continue;
                    }
                    std::string tw = where + ".parts." + part;
                    if (tj.contains("position"))
                        t.hasPosition = readKeys(tj["position"], 2, t.position, tw + ".position", errors);
                    if (tj.contains("rotation"))
                        t.hasRotation = readKeys(tj["rotation"], 1, t.rotation, tw + ".rotation", errors);
                    if (tj.contains("scale"))
                        t.hasScale = readKeys(tj["scale"], 2, t.scale, tw + ".scale", errors);
                    // The latest key time over the three curves and all tracks becomes the
                    // shortest length the animation can have.
                    for (const ClipCurve* c : {&t.position, &t.rotation, &t.scale})
                        if (!c->keys.empty()) last = std::max(last, c->keys.back().time);
                    anim.tracks.push_back(std::move(t));
                }
            anim.length = last;
            // A given length can extend the animation but not cut keys off. With the last key at
            // 0.6, a length of 1.2 gives 1.2, while 0.3 gives 0.6.
            if (aj.contains("length") && aj["length"].is_number())
                anim.length = std::max(last, aj["length"].get<float>());
            d->animations[name] = std::move(anim);
        }
    return d;
}

void SkeletonData::registerLoader() {
    registerJsonResourceLoader(
        typeid(SkeletonData), "skeletons", "skeleton", "anim",
        [](const Json& j, std::vector<std::string>& errors) -> std::unique_ptr<Object> {
            return fromJson(j, errors);
        });
}

// Works in three steps: setup values with skin sprites, then animation offsets in each part's
// local space, then parent transforms. An unknown animation or skin name is ignored and leaves the
// setup pose or the parts' own sprites.
std::vector<PartPose> SkeletonData::pose(const std::string& animation, float time,
                                         const std::string& skin) const {
    std::vector<PartPose> local(parts.size());
    const std::map<std::string, std::string>* swaps = nullptr;
    if (auto it = skins.find(skin); it != skins.end()) swaps = &it->second;
    for (size_t i = 0; i < parts.size(); ++i) {
        const SkeletonPart& p = parts[i];
        PartPose& out = local[i];
        out.name = p.name;
        out.sprite = p.sprite;
        // Parts the skin does not mention keep their own sprite, so a skin needs to list only what
        // differs.
        if (swaps)
            if (auto s = swaps->find(p.name); s != swaps->end()) out.sprite = s->second;
        out.position = p.position;
        out.rotation = p.rotation;
        out.scale = p.scale;
        out.order = p.order;
    }
    if (auto it = animations.find(animation); it != animations.end())
        for (const SkeletonTrack& t : it->second.tracks) {
            PartPose& out = local[t.part];
            if (t.hasPosition) {
                auto v = t.position.evaluate(time);
                out.position += Vec2{v[0], v[1]};
            }
            if (t.hasRotation) out.rotation += t.rotation.evaluate(time)[0];
            if (t.hasScale) {
                auto v = t.scale.evaluate(time);
                // Scale keys are factors: a setup scale of 2 with a key value of 0.5 shows the
                // part at 1.
                out.scale = {out.scale.x * v[0], out.scale.y * v[1]};
            }
        }
    // Parents come first, so one pass composes every chain.
    std::vector<PartPose> posed = local;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Roots are already final in the copy. For a child, the parent's entry has been composed
        // by now because its index is smaller.
        int parent = parts[i].parent;
        if (parent < 0) continue;
        const PartPose& pp = posed[parent];
        const float r = pp.rotation * kDeg2Rad;
        // The offset is scaled by the parent, then rotated, then moved. With a parent at (1, 0),
        // turned 90 degrees and scaled by 2, a child at (0.5, 0) becomes (1, 0), then (0, 1), and
        // lands at (1, 1).
        const Vec2 lp{local[i].position.x * pp.scale.x, local[i].position.y * pp.scale.y};
        posed[i].position = pp.position + Vec2{lp.x * std::cos(r) - lp.y * std::sin(r),
                                               lp.x * std::sin(r) + lp.y * std::cos(r)};
        posed[i].rotation = pp.rotation + local[i].rotation;
        posed[i].scale = {pp.scale.x * local[i].scale.x, pp.scale.y * local[i].scale.y};
    }
    // Parts with equal order keep their order in the list. Sorting any earlier would break the
    // parent indices used above.
    std::stable_sort(posed.begin(), posed.end(),
                     [](const PartPose& a, const PartPose& b) { return a.order < b.order; });
    return posed;
}

}  // namespace engine
