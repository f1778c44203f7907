#pragma once
// CameraKit: the 2D camera kit, a component on the main camera. It follows a list of targets (each
// pulling the camera with its own horizontal and vertical influence), zooms the orthographic size, plays
// dolly zooms and shake presets. Everything runs in lateUpdate, after the targets have moved.
//
//   auto* kit = engine::kits::CameraKit::instance();
//   if (kit) { kit->addCameraTarget(&enemy, 1, 1); kit->centerOnTargets(); kit->shake(0); }
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/tween/Ease.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace engine::kits {

// One shake the kit can play by index: offsets up to `strength` world units that change direction
// `vibrato` times per second and fade out over `duration` seconds of real time.
struct ShakePreset {
    std::string name;
    float strength = 0.3f;
    float duration = 0.4f;
    float vibrato = 20.0f;
    static void describe(StructInfo<ShakePreset>& s);
};

class CameraKit : public Behaviour {
public:
    // Seconds the camera takes to close most of the gap to its targets' centre (a time constant);
    // 0 snaps to it every frame.
    float smoothness = 0.15f;
    // Which axes the targets move.
    bool followHorizontal = true;
    bool followVertical = true;
    // The orthographic size never goes below this while zooming (world units).
    float minOrthographicSize = 0.5f;
    // How strongly a dolly zoom changes the orthographic size: the size scales by
    // (tan(newFov/2) / tan(oldFov/2)) ^ dollyStrength. 1 keeps the framing a perspective camera at a
    // fixed distance would have; the default is gentler.
    float dollyStrength = 0.5f;
    // Shake presets by index (content may replace the list).
    std::vector<ShakePreset> shakePresets = defaultShakePresets();

    // The kit on the main camera, or null (no main camera, or it has no kit).
    static CameraKit* instance();
    static std::vector<ShakePreset> defaultShakePresets();

    // Adds a target (or updates one already in the list). Its influence grows from 0 to the given values
    // over `duration` seconds (0: at once). `offset` shifts the point the camera aims at (world units).
    void addCameraTarget(Transform* target, float influenceH = 1, float influenceV = 1, float duration = 0,
                         Vec2 offset = {});
    // Lets go of a target: its influence fades to 0 over `duration` seconds, then it leaves the list.
    // It is no longer reported by cameraTargets() from this call on. Unknown targets are ignored.
    void removeCameraTarget(Transform* target, float duration = 0);
    void removeAllCameraTargets(float duration = 0);
    // The targets that are followed (not being removed, not destroyed), in the order they were added.
    std::vector<Transform*> cameraTargets() const;
    // Moves the camera onto its targets' weighted centre now (shake offsets stay on top).
    void centerOnTargets();
    // The point the targets pull the camera to; false when no target has any influence.
    bool targetsCenter(Vec2& out) const;

    // Changes the orthographic size by `amount` over `duration` seconds (scaled time). Zooms add up.
    void zoom(float amount, float duration, Ease ease = Ease::InOutQuad);
    // Animates the camera's fieldOfView to `fieldOfView` degrees; as drawing is orthographic, the view
    // widens or narrows with it through the orthographic size (see dollyStrength).
    void dollyZoom(float fieldOfView, float duration, Ease ease = Ease::InOutQuad);
    // Plays the shake preset `presetIndex`; an index outside the list does nothing.
    void shake(int presetIndex);
    // The shake offset applied to the camera this frame (world units).
    Vec2 shakeOffset() const { return appliedShake_; }
    bool isShaking() const { return !shakes_.empty(); }

    static void describe(TypeInfo<CameraKit>& t);
    void lateUpdate() override;
    void onDisable() override;

private:
    struct Target {
        Ref<Transform> transform;
        float influenceH = 1, influenceV = 1;
        Vec2 offset;
        float weight = 1;     // 0..1, eased in or out
        float fadeSpeed = 0;  // weight per second (+ in, - out), 0 when settled
        bool removing = false;
    };
    struct ActiveShake {
        ShakePreset preset;
        float elapsed = 0;
        Vec2 from, to;  // the offsets of the current vibration step, as unit-circle points
        int step = -1;
    };
    Camera* camera() const;
    void advanceTargets(float dt);
    Vec2 advanceShakes(float dt);
    void removeShakeOffset();

    std::vector<Target> targets_;
    std::vector<ActiveShake> shakes_;
    Vec2 appliedShake_;
};

}  // namespace engine::kits
