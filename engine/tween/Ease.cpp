/*
 * Turns linear progress into eased progress and maps easings to and from their names. evaluateEase
 * clamps its input, returns both ends exactly and otherwise picks a curve. The Sine to Elastic
 * families are each written once as an in curve, from which out and inOut derive the other two;
 * Bounce is written as an out curve and mirrored to get its in form.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1 / d, 2 / d and 2.5 / d. The first reaches 7.5625 / 7.5625 = 1 at t
// = 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375, so each bounce is smaller.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
// Builds an in-out curve from an in curve: the first half eases in, the second eases out.
template <class F>
float inOut(float t, F in) {
    // The halves meet at 0.5. With inQuad, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 -
    // 0.125 = 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inQuart(float t) { return t * t * t * t; }
// The power alone would give 2^-10, about 0.001, at t = 0, so zero is handled apart.
float inExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
float inCirc(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
// Dips below 0 before rising: at t = 0.5 it is about 0.338 - 0.425 = -0.088.
float inBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float inElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float inBounce(float t) { return 1 - outBounce(1 - t); }
// Mirrors an in curve in both directions: with inQuad, t = 0.25 gives 1 - 0.5625 = 0.4375.
template <class F>
float out(float t, F in) {
    return 1 - in(1 - t);
}
}  // namespace

float evaluateEase(Ease ease, float t) {
    t = clamp01(t);
    // Exact ends, so a finished tween lands on its end value whatever the curve's rounding.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return inSine(t);
        case Ease::OutSine: return out(t, inSine);
        case Ease::InOutSine: return inOut(t, inSine);
        case Ease::InQuad: return inQuad(t);
        case Ease::OutQuad: return out(t, inQuad);
        case Ease::InOutQuad: return inOut(t, inQuad);
        case Ease::InCubic: return inCubic(t);
        case Ease::OutCubic: return out(t, inCubic);
        case Ease::InOutCubic: return inOut(t, inCubic);
        case Ease::InQuart: return inQuart(t);
        case Ease::OutQuart: return out(t, inQuart);
        case Ease::InOutQuart: return inOut(t, inQuart);
        case Ease::InExpo: return inExpo(t);
        case Ease::OutExpo: return out(t, inExpo);
        case Ease::InOutExpo: return inOut(t, inExpo);
        case Ease::InCirc: return inCirc(t);
        case Ease::OutCirc: return out(t, inCirc);
        case Ease::InOutCirc: return inOut(t, inCirc);
        case Ease::InBack: return inBack(t);
        case Ease::OutBack: return out(t, inBack);
        case Ease::InOutBack: return inOut(t, inBack);
        case Ease::InElastic: return inElastic(t);
        case Ease::OutElastic: return out(t, inElastic);
        case Ease::InOutElastic: return inOut(t, inElastic);
        case Ease::InBounce: return inBounce(t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return inOut(t, inBounce);
    }
    return t;
}

const char* easeName(Ease ease) {
    for (auto& [value, name] : EnumNames<Ease>::names)
        if (value == ease) return name;
    // A value outside the table is named Linear, matching evaluateEase, which returns t for it.
    return "Linear";
}

// The match is exact, including case; for an unknown name `out` keeps its old value.
bool easeFromName(const std::string& name, Ease& out) {
    for (auto& [value, n] : EnumNames<Ease>::names)
        if (name == n) {
            out = value;
            return true;
        }
    return false;
}

}  // namespace engine
