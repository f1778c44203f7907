/*
 * Turns clip JSON into sorted curves and events, then poses objects and calls methods from them.
 * fromJson checks and normalises once, and the playback methods rely on the result: keys and
 * events in time order, and component ranges that fit a vector. A caller maps its running time
 * through wrapTime before sample, but gives dueEvents the unwrapped times, because that method
 * counts the cycles itself. The events it returns point into the clip's own list and go to fire
 * one by one.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/JsonResource.h"
#include "engine/object/Resources.h"

namespace engine {
namespace {

// Accepts a number, a boolean (as 1 or 0) or a list of one to four numbers. On failure `count` is
// untouched but `out` may be partly filled, so callers must go by the returned result.
bool readValues(const Json& j, std::array<float, 4>& out, int& count) {
    if (j.is_number()) {
        out[0] = j.get<float>();
        count = 1;
        return true;
    }
    if (j.is_boolean()) {
        out[0] = j.get<bool>() ? 1.0f : 0.0f;
        count = 1;
        return true;
    }
    if (!j.is_array() || j.empty() || j.size() > 4) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    count = int(j.size());
    return true;
}

// Only the vector properties may carry an axis suffix. Colour, alpha and active are compared by
// the full name, so "alpha.x" is rejected.
bool parseProperty(const std::string& name, ClipCurve& c) {
    std::string base = name, axis;
    if (auto dot = name.rfind('.'); dot != std::string::npos) {
        base = name.substr(0, dot);
        axis = name.substr(dot + 1);
    }
    if (base == "localPosition") c.property = ClipProperty::LocalPosition;
    else if (base == "localScale") c.property = ClipProperty::LocalScale;
    else if (base == "localEulerAngles") c.property = ClipProperty::LocalEulerAngles;
    else if (name == "color") c.property = ClipProperty::Color;
    else if (name == "alpha") c.property = ClipProperty::Alpha;
    else if (name == "active") c.property = ClipProperty::Active;
    else return false;
    if (c.property == ClipProperty::Color || c.property == ClipProperty::Alpha ||
        c.property == ClipProperty::Active) {
        c.dims = c.property == ClipProperty::Color ? 4 : 1;
        return true;
    }
    if (axis.empty()) {
        c.firstComponent = -1;  // settled once the number of values is known
        return true;
    }
    if (axis.size() != 1 || axis[0] < 'x' || axis[0] > 'z') return false;
    c.firstComponent = axis[0] - 'x';
    c.dims = 1;
    return true;
}

// Cubic Hermite from p0 to p1, with u running from 0 to 1. Tangents are per second, so each is
// scaled by dt to match u. With p0 = 0, p1 = 1, m0 = 0, m1 = 4, dt = 0.5 and u = 0.5 the result is
// 0.5 - 0.125 * 0.5 * 4 = 0.25.
float hermite(float p0, float m0, float p1, float m1, float dt, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * dt * m0 + (-2 * u3 + 3 * u2) * p1 +
           (u3 - u2) * dt * m1;
}

// The first match in component order wins. When there is none, the result is null and `out` is
// left as it was.
Component* tintableOf(GameObject& go, Tintable*& out) {
    for (auto& c : go.components())
        if (auto* t = dynamic_cast<Tintable*>(c.get())) {
            out = t;
            return c.get();
        }
    return nullptr;
}

}  // namespace

std::array<float, 4> ClipCurve::evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two checks above leave a time strictly inside the curve, so `it` is neither the first
    // key nor the end, and `it - 1` is valid. With keys at 0, 1, 1 and 2, time 1 takes the second
    // key at 1 as `a`, so two keys at one time make an instant jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *it;
    const ClipKey& a = *(it - 1);
    if (property == ClipProperty::Active) return a.value;
    const float dt = b.time - a.time;
    const float u = dt > 0 ? (time - a.time) / dt : 1.0f;
    std::array<float, 4> out{};
    for (int i = 0; i < dims; ++i) {
        // A tangent on either side makes the segment Hermite, and the ease is then ignored. A side
        // without one uses the straight slope: going from 0 to 2 in 0.5 s, that is 4 per second.
        if (a.hasOut || b.hasIn) {
            float slope = dt > 0 ? (b.value[i] - a.value[i]) / dt : 0.0f;
            out[i] = hermite(a.value[i], a.hasOut ? a.outTangent[i] : slope, b.value[i],
                             b.hasIn ? b.inTangent[i] : slope, dt, u);
        } else {
            out[i] = lerp(a.value[i], b.value[i], evaluateEase(b.ease, u));
        }
    }
    return out;
}

// The result is never null: even input that is not an object gives an empty clip plus an error, so
// callers learn of problems from `errors` alone.
std::unique_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, std::vector<std::string>& errors) {
    auto clip = std::make_unique<AnimationClip>();
    if (!j.is_object()) {
        errors.push_back("the clip is not a JSON object");
        return clip;
    }
    float last = 0;
    if (j.contains("wrapMode")) {
        bool ok = false;
        if (j["wrapMode"].is_string())
            for (auto& [v, n] : EnumNames<WrapMode>::names)
                if (j["wrapMode"].get<std::string>() == n) {
                    clip->wrapMode = v;
                    ok = true;
                }
        if (!ok) errors.push_back("wrapMode: expected Once, Loop, PingPong or ClampForever");
    }
    // A "curves" or "events" that is not a list (a number, a text) is reported and read as none.
    auto list = [&](const char* name) {
        if (!j.contains(name)) return Json::array();
        if (!j[name].is_array()) {
            errors.push_back(std::string(name) + ": expected a list");
            return Json::array();
        }
        return j[name];
    };
    const Json curves = list("curves");
    for (size_t ci = 0; ci < curves.size(); ++ci) {
        const Json& cj = curves[ci];
        std::string where = "curves[" + std::to_string(ci) + "]";
        ClipCurve curve;
        if (!cj.is_object() || !cj.contains("property") || !cj["property"].is_string() ||
            !parseProperty(cj["property"].get<std::string>(), curve)) {
            errors.push_back(where + ".property: unknown or missing property");
            continue;
        }
        if (cj.contains("path")) {
            if (cj["path"].is_string()) curve.path = cj["path"].get<std::string>();
            else errors.push_back(where + ".path: expected a text");
        }
        const Json& keys = cj.contains("keys") && cj["keys"].is_array() ? cj["keys"] : Json::array();
        int dims = 0;
        for (size_t ki = 0; ki < keys.size(); ++ki) {
            const Json& kj = keys[ki];
            std::string kw = where + ".keys[" + std::to_string(ki) + "]";
            ClipKey key;
            int n = 0;
            if (!kj.is_object() || !kj.contains("time") || !kj["time"].is_number() || !kj.contains("value") ||
                !readValues(kj["value"], key.value, n)) {
                errors.push_back(kw + ": a key needs a \"time\" and a \"value\"");
                continue;
            }
            // Negative times are moved to 0, which keeps every key inside the range wrapTime can
            // return.
            key.time = std::max(0.0f, kj["time"].get<float>());
            if (kj.contains("ease")) {
                if (!kj["ease"].is_string() || !easeFromName(kj["ease"].get<std::string>(), key.ease))
                    errors.push_back(kw + ".ease: unknown easing");
            }
            int tn = 0;
            if (kj.contains("inTangent")) key.hasIn = readValues(kj["inTangent"], key.inTangent, tn);
            if (kj.contains("outTangent")) key.hasOut = readValues(kj["outTangent"], key.outTangent, tn);
            if (curve.property == ClipProperty::Color && n == 3) {
                key.value[3] = 1;  // an opaque colour
                n = 4;
            }
            // The first readable key settles the count for the curve. Colours of three values were
            // widened to four just above, so they can be mixed with colours of four.
            if (dims == 0) dims = n;
            if (n != dims) {
                errors.push_back(kw + ".value: every key of a curve holds the same number of values");
                continue;
            }
            last = std::max(last, key.time);
            curve.keys.push_back(key);
        }
        if (curve.keys.empty()) {
            errors.push_back(where + ".keys: a curve needs at least one key");
            continue;
        }
        if (curve.property == ClipProperty::Color && dims < 4) {
            errors.push_back(where + ".keys: colours have 3 or 4 values");
            continue;
        }
        // A single angle without an axis turns about z, the third component. Other properties
        // without an axis start at x.
        if (curve.firstComponent < 0)
            curve.firstComponent = curve.property == ClipProperty::LocalEulerAngles && dims == 1 ? 2 : 0;
        // Keeps firstComponent + dims within 3, which sample needs when it writes into x, y and z.
        // Four values without an axis are cut to three, and a ".z" curve drives one.
        if (curve.property != ClipProperty::Color) curve.dims = std::min(dims, 3 - curve.firstComponent);
        if (curve.property == ClipProperty::Color) curve.dims = 4;
        if (curve.property == ClipProperty::Alpha || curve.property == ClipProperty::Active) curve.dims = 1;
        // The sort is stable, so keys with equal times keep their file order and evaluate jumps
        // from the earlier one to the later one.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
        clip->curves.push_back(std::move(curve));
    }
    const Json events = list("events");
    for (size_t ei = 0; ei < events.size(); ++ei) {
        const Json& ej = events[ei];
        std::string where = "events[" + std::to_string(ei) + "]";
        if (!ej.is_object() || !ej.contains("time") || !ej["time"].is_number() || !ej.contains("call") ||
            !ej["call"].is_string() || ej["call"].get<std::string>().empty()) {
            errors.push_back(where + ": an event needs a \"time\" and a \"call\"");
            continue;
        }
        ClipEvent e;
        e.time = std::max(0.0f, ej["time"].get<float>());
        std::string call = ej["call"].get<std::string>();
        // Splits at the first dot: "WinPanel.onShown" gives the type "WinPanel" and the method
        // "onShown".
        if (auto dot = call.find('.'); dot != std::string::npos) {
            e.typeName = call.substr(0, dot);
            e.method = call.substr(dot + 1);
        } else {
            e.method = call;
        }
        if (ej.contains("arg")) e.arg = std::make_shared<const Json>(ej["arg"]);
        last = std::max(last, e.time);
        clip->events.push_back(std::move(e));
    }
    // dueEvents walks this list without sorting it, so its time order depends on this step. Events
    // at the same time keep their file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    clip->length = last;
    // A given length can extend the clip but not cut off keys or events: when the last one is at
    // 0.35, a length of 0.2 still gives 0.35, while 1 gives 1.
    if (j.contains("length")) {
        if (j["length"].is_number() && j["length"].get<float>() >= 0)
            clip->length = std::max(last, j["length"].get<float>());
        else errors.push_back("length: expected seconds");
    }
    return clip;
}

void AnimationClip::registerLoader() {
    registerJsonResourceLoader(
        typeid(AnimationClip), "clips", "clip", "anim",
        [](const Json& j, std::vector<std::string>& errors) -> std::unique_ptr<Object> {
            return fromJson(j, errors);
        });
}

// Negative playback times show the start. A clip without length shows time 0, which also keeps a
// zero divisor out of the fmod calls.
float AnimationClip::wrapTime(double t) const {
    if (length <= 0) return 0;
    const double L = length;
    switch (wrapMode) {
        case WrapMode::Once:
        case WrapMode::ClampForever: return float(std::clamp(t, 0.0, L));
        case WrapMode::Loop: {
            // With length 2, playback time 5 shows 1 and playback time 4 shows 2.
            double r = std::fmod(std::max(0.0, t), L);
            // The very end of a cycle shows the last frame, not the first of the next.
            if (r == 0 && t > 0) return float(L);
            return float(r);
        }
        case WrapMode::PingPong: {
            // There and back takes twice the length, and the second half counts down: with length
            // 2, playback time 3 shows 1 and 4 shows 0.
            double r = std::fmod(std::max(0.0, t), 2 * L);
            return float(r <= L ? r : 2 * L - r);
        }
    }
    return 0;
}

// Leaving out `from` and including `to` lets one frame's end be the next frame's start without
// testing the same moment twice. Standing still or moving backwards yields nothing.
void AnimationClip::dueEvents(double from, double to, std::vector<const ClipEvent*>& out) const {
    if (events.empty() || to <= from) return;
    const double L = length;
    // A looping clip without length is handled as a single pass, because the cycle numbers below
    // divide by L.
    const bool repeats = (wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong) && L > 0;
    if (!repeats) {
        for (auto& e : events)
            if (e.time > from && e.time <= to) out.push_back(&e);
        return;
    }
    // One long step can touch several cycles, and each is searched: with length 2, going from 1.5
    // to 6.5 covers cycles 0 to 3.
    long first = long(std::floor(std::max(0.0, from) / L)), last = long(std::floor(to / L));
    for (long k = first; k <= last; ++k) {
        const bool backwards = wrapMode == WrapMode::PingPong && (k % 2 == 1);
        std::vector<const ClipEvent*> cycle;
        for (auto& e : events) {
            // The playback time at which the event comes up in cycle k. In a ping-pong clip of
            // length 2, an event at 0.5 comes at 0.5, then at 2 + 1.5 = 3.5, then at 4 + 0.5 =
            // 4.5.
            double at = double(k) * L + (backwards ? L - e.time : e.time);
            // An event on a cycle boundary belongs to the cycle that ends there, once.
            if (!backwards && k > 0 && e.time == 0 && wrapMode == WrapMode::Loop) continue;
            if (at > from && at <= to) cycle.push_back(&e);
        }
        // A backward cycle meets the later events first, so the matches are turned round to stay
        // in playback order.
        if (backwards) std::reverse(cycle.begin(), cycle.end());
        out.insert(out.end(), cycle.begin(), cycle.end());
    }
}

void AnimationClip::fire(GameObject& root, const ClipEvent& e) const {
    bool received = false;
    // Copied first: a called method may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : root.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        // An earlier call in this loop may have left the reference empty.
        if (!c) continue;
        const TypeDesc* d = TypeRegistry::find(std::type_index(typeid(*c)));
        if (!d) continue;
        // With a type name, components that are not instances of it are passed over. A name the
        // registry does not know matches nothing and ends in the warning below.
        if (!e.typeName.empty()) {
            const TypeDesc* wanted = TypeRegistry::find(e.typeName);
            if (!wanted || !wanted->isInstance(c)) continue;
        }
        const MethodDesc* m = d->method(e.method);
        if (!m) continue;
        m->call(*c, e.arg ? *e.arg : Json(), nullptr);
        received = true;
        // A named type is served once, by the first matching component that has the method;
        // without a type name the loop goes on to the rest.
        if (!e.typeName.empty()) break;
    }
    if (!received)
        Log::warning("anim: clip \"" + name() + "\" event at " + std::to_string(e.time) +
                     " s: nothing on \"" + root.name() + "\" receives " +
                     (e.typeName.empty() ? "" : e.typeName + ".") + e.method);
}

void AnimationClip::sample(GameObject& root, float time) const {
    // Curves apply in list order, so when two drive the same value the later one wins.
    for (auto& c : curves) {
        GameObject* go = &root;
        if (!c.path.empty()) {
            // The path is looked up on every call, so a child missing in this frame can still be
            // found in a later one.
            Transform* t = root.transform().find(c.path);
            if (!t) continue;
            go = &t->gameObject();
        }
        auto v = c.evaluate(time);
        Transform& tr = go->transform();
        // Starts from the current vector, so components the curve does not drive keep their
        // values: "localPosition.y" leaves x and z alone.
        auto setVec = [&](Vec3 cur) {
            float* f[3] = {&cur.x, &cur.y, &cur.z};
            for (int i = 0; i < c.dims; ++i) *f[c.firstComponent + i] = v[i];
            return cur;
        };
        switch (c.property) {
            case ClipProperty::LocalPosition: tr.setLocalPosition(setVec(tr.localPosition())); break;
            case ClipProperty::LocalScale: tr.setLocalScale(setVec(tr.localScale())); break;
            case ClipProperty::LocalEulerAngles: tr.setLocalEulerAngles(setVec(tr.localEulerAngles())); break;
            case ClipProperty::Color:
            case ClipProperty::Alpha: {
                Tintable* tint = nullptr;
                if (!tintableOf(*go, tint)) break;
                Color col = tint->color();
                if (c.property == ClipProperty::Alpha) col.a = v[0];
                else col = {v[0], v[1], v[2], v[3]};
                tint->setColor(col);
                break;
            }
            case ClipProperty::Active: {
                bool on = v[0] >= 0.5f;
                // The animated object itself is never switched, since turning it off would also
                // stop the component that plays the clip. Children are touched only when their
                // state differs.
                if (go != &root && go->activeSelf() != on) go->setActive(on);
                break;
            }
        }
    }
}

}  // namespace engine
