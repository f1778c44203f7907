/*
 * Moves the camera toward the weighted centre of its targets and lays shake on top. Each
 * lateUpdate takes off the last shake offset, advances the target fades, closes part of the gap to
 * the centre, then adds the new offset and keeps it in appliedShake_. Code that needs the camera's
 * true place between frames must subtract that offset. Zooms run apart from this, as tweens that
 * change the Camera's size step by step.
 */
#include "engine/kits/camera/CameraKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace engine::kits {

void ShakePreset::describe(StructInfo<ShakePreset>& s) {
    s.field("name", &ShakePreset::name)
        .field("strength", &ShakePreset::strength)
        .field("duration", &ShakePreset::duration)
        .field("vibrato", &ShakePreset::vibrato);
}

// The order matters, as shake() picks by index: 0 is light, 1 medium, 2 strong.
std::vector<ShakePreset> CameraKit::defaultShakePresets() {
    return {
        {"light", 0.15f, 0.3f, 25.0f},
        {"medium", 0.3f, 0.45f, 20.0f},
        {"strong", 0.6f, 0.7f, 18.0f},
    };
}

void CameraKit::describe(TypeInfo<CameraKit>& t) {
    t.field("smoothness", &CameraKit::smoothness)
        .field("followHorizontal", &CameraKit::followHorizontal)
        .field("followVertical", &CameraKit::followVertical)
        .field("minOrthographicSize", &CameraKit::minOrthographicSize)
        .field("dollyStrength", &CameraKit::dollyStrength)
        .field("shakePresets", &CameraKit::shakePresets);
    t.method("centerOnTargets", &CameraKit::centerOnTargets)
        .method("shake", &CameraKit::shake)
        .method("removeAllCameraTargets", &CameraKit::removeAllCameraTargets);
}

CameraKit* CameraKit::instance() {
    Camera* cam = Camera::main();
    return cam ? cam->getComponent<CameraKit>() : nullptr;
}

Camera* CameraKit::camera() const { return getComponent<Camera>(); }

// ---- targets ----

void CameraKit::addCameraTarget(Transform* target, float influenceH, float influenceV, float duration,
                                Vec2 offset) {
    if (!target) return;
    auto it = std::find_if(targets_.begin(), targets_.end(),
                           [&](const Target& t) { return t.transform == target; });
    Target* t;
    if (it == targets_.end()) {
        targets_.push_back({});
        t = &targets_.back();
        t->transform = target;
        t->weight = 0;
    } else {
        t = &*it;  // re-adding keeps its place and revives a target that was fading out
    }
    t->influenceH = influenceH;
    t->influenceV = influenceV;
    t->offset = offset;
    t->removing = false;
    if (duration <= 0) {
        t->weight = 1;
        t->fadeSpeed = 0;
    } else {
        // Fading starts from the present weight. A duration of 0.5 gives 2 per second, so a target
        // revived at weight 0.4 is back at 1 after 0.3 seconds.
        t->fadeSpeed = 1.0f / duration;
    }
}

void CameraKit::removeCameraTarget(Transform* target, float duration) {
    auto it = std::find_if(targets_.begin(), targets_.end(),
                           [&](const Target& t) { return t.transform == target; });
    if (it == targets_.end() || !target) return;
    if (duration <= 0) {
        targets_.erase(it);
        return;
    }
    it->removing = true;
    // The speed is that of a full fade, so a target only half faded in is gone after half of
    // `duration`.
    it->fadeSpeed = -1.0f / duration;
}

void CameraKit::removeAllCameraTargets(float duration) {
    if (duration <= 0) {
        targets_.clear();
        return;
    }
    for (auto& t : targets_) {
        t.removing = true;
        t.fadeSpeed = -1.0f / duration;
    }
}

std::vector<Transform*> CameraKit::cameraTargets() const {
    std::vector<Transform*> out;
    for (auto& t : targets_)
        if (!t.removing && t.transform) out.push_back(t.transform.get());
    return out;
}

// Takes a weighted mean for each axis on its own. Targets at x 0 and x 10 with settled horizontal
// influences 1 and 3 give 30 / 4 = 7.5. An axis nobody pulls keeps the camera's place without
// shake.
bool CameraKit::targetsCenter(Vec2& out) const {
    float sx = 0, wx = 0, sy = 0, wy = 0;
    for (auto& t : targets_) {
        Transform* tr = t.transform.get();
        if (!tr) continue;
        Vec2 p = tr->position().xy() + t.offset;
        // Negative influence counts as 0; otherwise weights could cancel out and the division
        // below would throw the centre far off.
        float h = std::max(0.0f, t.influenceH) * t.weight, v = std::max(0.0f, t.influenceV) * t.weight;
        sx += p.x * h;
        wx += h;
        sy += p.y * v;
        wy += v;
    }
    if (wx <= 1e-6f && wy <= 1e-6f) return false;
    Vec2 here = transform().position().xy() - appliedShake_;
    out = {wx > 1e-6f ? sx / wx : here.x, wy > 1e-6f ? sy / wy : here.y};
    return true;
}

void CameraKit::advanceTargets(float dt) {
    for (auto& t : targets_) {
        if (t.fadeSpeed == 0) continue;
        t.weight += t.fadeSpeed * dt;
        if (t.weight >= 1) {
            t.weight = 1;
            t.fadeSpeed = 0;
        }
    }
    // Runs after the weights have moved, so a target whose fade ends here, perhaps below 0, is
    // gone before the centre is computed.
    std::erase_if(targets_, [](const Target& t) { return !t.transform || (t.removing && t.weight <= 0); });
}

// Does not advance the fades: a target just added with a duration still has weight 0 and does not
// pull yet.
void CameraKit::centerOnTargets() {
    Vec2 c;
    if (!targetsCenter(c)) return;
    Vec3 p = transform().position();
    Vec2 base = p.xy() - appliedShake_;
    if (followHorizontal) base.x = c.x;
    if (followVertical) base.y = c.y;
    // The shake offset goes back on because appliedShake_ still holds it and the next
    // removeShakeOffset() will subtract it.
    transform().setPosition({base + appliedShake_, p.z});
}

// ---- zoom ----

void CameraKit::zoom(float amount, float duration, Ease ease) {
    Camera* cam = camera();
    if (!cam) {
        Log::warning("camera kit: zoom on \"" + gameObject().name() + "\" without a Camera");
        return;
    }
    Ref<Camera> ref(cam);
    float minSize = minOrthographicSize;
    // Shared, so that every copy of the step function counts from the same value.
    auto applied = std::make_shared<float>(0.0f);
    // Each zoom adds only its own change, so zooms that overlap (and code that sets the size) compose.
    auto step = [ref, minSize, applied, amount](float v) {
        Camera* c = ref.get();
        if (!c) return;
        float target = amount * v;
        // Only the difference to the last step is added: with amount 2, going from v 0.25 to 0.5
        // adds 0.5. What the minimum cuts off is not made up later: size 1 zoomed by -1 stops at
        // 0.5, and a following zoom by 1 ends at 1.5.
        c->orthographicSize = std::max(minSize, c->orthographicSize + (target - *applied));
        *applied = target;
    };
    if (duration <= 0) {
        step(1.0f);
        return;
    }
    tween::value(0, 1, duration, step, cam).ease(ease);
}

void CameraKit::dollyZoom(float fieldOfView, float duration, Ease ease) {
    Camera* cam = camera();
    if (!cam) {
        Log::warning("camera kit: dolly zoom on \"" + gameObject().name() + "\" without a Camera");
        return;
    }
    // Keeps the tangents below finite and above zero, as one of them is a divisor.
    fieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);
    Ref<Camera> ref(cam);
    float from = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
    float strength = dollyStrength, minSize = minOrthographicSize;
    auto last = std::make_shared<float>(from);
    auto step = [ref, from, fieldOfView, strength, minSize, last](float v) {
        Camera* c = ref.get();
        if (!c) return;
        float fov = std::clamp(from + (fieldOfView - from) * v, 1.0f, 179.0f);
        // The ratio is taken to the previous step, so the steps multiply up to the whole change
        // and size changes made by others in between survive. From 60 to 90 degrees it totals
        // 1.732; with strength 0.5 a size of 5 becomes about 6.58.
        float ratio = std::tan(fov * 0.5f * kDeg2Rad) / std::tan(*last * 0.5f * kDeg2Rad);
        c->fieldOfView = fov;
        c->orthographicSize = std::max(minSize, c->orthographicSize * std::pow(ratio, strength));
        *last = fov;
    };
    if (duration <= 0) {
        step(1.0f);
        return;
    }
    tween::value(0, 1, duration, step, cam).ease(ease);
}

// ---- shake ----

void CameraKit::shake(int presetIndex) {
    if (presetIndex < 0 || presetIndex >= int(shakePresets.size())) return;
    const ShakePreset& p = shakePresets[size_t(presetIndex)];
    // advanceShakes divides by the duration, so a preset without one must not get in.
    if (p.duration <= 0 || p.strength <= 0) return;
    ActiveShake s;
    // A copy, so replacing the preset list does not disturb a running shake.
    s.preset = p;
    shakes_.push_back(s);
}

Vec2 CameraKit::advanceShakes(float dt) {
    Vec2 total;
    for (auto& s : shakes_) {
        s.elapsed += dt;
        float t = s.elapsed / s.preset.duration;
        if (t >= 1) continue;
        float stepLength = 1.0f / std::max(1.0f, s.preset.vibrato);
        // With vibrato 20 a step lasts 0.05 seconds; at 0.12 seconds this is step 2, and `local`
        // below is 0.4 of the way through it.
        int step = int(s.elapsed / stepLength);
        // A new shake starts at step -1, so its first pass picks a random direction and leaves
        // `from` at zero: the camera swings out from rest. After a long frame the loop catches up
        // on each step it missed.
        while (s.step < step) {
            // Each vibration heads roughly opposite to the last one, like a struck camera.
            s.from = s.to;
            float last = std::atan2(s.from.y, s.from.x);
            float angle =
                s.step < 0 ? Random::value(0.0f, 6.2831853f) : last + 3.1415927f + Random::value(-1.2f, 1.2f);
            s.to = {std::cos(angle), std::sin(angle)};
            ++s.step;
        }
        float local = (s.elapsed - float(step) * stepLength) / stepLength;
        Vec2 dir = Vec2::lerp(s.from, s.to, local);
        // Fades linearly: strength 0.6 reaches at most 0.3 at half time. Shakes running together
        // add up.
        total += dir * (s.preset.strength * (1.0f - t));
    }
    std::erase_if(shakes_, [](const ActiveShake& s) { return s.elapsed >= s.preset.duration; });
    return total;
}

void CameraKit::removeShakeOffset() {
    if (appliedShake_ == Vec2{}) return;
    Vec3 p = transform().position();
    transform().setPosition({p.xy() - appliedShake_, p.z});
    appliedShake_ = {};
}

// ---- frame ----

void CameraKit::lateUpdate() {
    float dt = Time::deltaTime();
    // The shake offset of last frame comes off first, so following works on the camera's true place.
    removeShakeOffset();
    advanceTargets(dt);
    Vec2 c;
    if (targetsCenter(c)) {
        Vec3 p = transform().position();
        // Exponential smoothing keeps the pace independent of the frame rate. With smoothness 0.15
        // a 1/60 second frame closes about 10.5% of the gap, and 0.15 seconds close about 63%.
        float k = smoothness <= 0 ? 1.0f : 1.0f - std::exp(-dt / smoothness);
        Vec2 next = p.xy();
        if (followHorizontal) next.x += (c.x - next.x) * k;
        if (followVertical) next.y += (c.y - next.y) * k;
        transform().setPosition({next, p.z});
    }
    // Unscaled time lets a shake play out even while scaled time stands still.
    Vec2 offset = advanceShakes(Time::unscaledDeltaTime());
    if (offset != Vec2{}) {
        Vec3 p = transform().position();
        transform().setPosition({p.xy() + offset, p.z});
        appliedShake_ = offset;
    }
}

// Leaves the camera at its true place. Running shakes stay in the list and go on when lateUpdate
// runs again.
void CameraKit::onDisable() { removeShakeOffset(); }

}  // namespace engine::kits
