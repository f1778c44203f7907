#pragma once
// The tweening library. A tween drives one value from where it is when the tween starts (after its delay)
// to an end value over a duration, with an easing curve, loops and a completion callback:
//
//   tween::localMoveY(t, 2.0f, 1.0f).ease(Ease::Linear).onComplete([=] { done(); });
//   TweenHandle flight = tween::move(t, end, 3.0f);   ...   flight.kill();
//
// Tweens advance in the frame's animation phase (after update and routines), with scaled frame time, or
// real frame time when independent of the time scale. A tween dies silently (no callback) once its target
// is destroyed. The engine owns every tween; a `Tween&` is valid only during the current call, keep a
// TweenHandle across frames.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
struct TweenAccess;
}

class Transform;
class GameObject;
class TextHolder;

// How a tween with several loops repeats: from the start each time, or back and forth.
enum class LoopType { Restart, Yoyo };
template <>
struct EnumNames<LoopType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<LoopType, const char*>, 2> names{
        {{LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}}};
};

// Rotation tweens: the shortest way to the end angles, or the literal difference (turns beyond 360°).
enum class RotateMode { Fast, FastBeyond360 };
template <>
struct EnumNames<RotateMode> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<RotateMode, const char*>, 2> names{
        {{RotateMode::Fast, "Fast"}, {RotateMode::FastBeyond360, "FastBeyond360"}}};
};

// Path tweens: straight lines between waypoints, or a smooth curve through them.
enum class PathType { Linear, CatmullRom };
template <>
struct EnumNames<PathType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<PathType, const char*>, 2> names{
        {{PathType::Linear, "Linear"}, {PathType::CatmullRom, "CatmullRom"}}};
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Called once when the tween starts (after its delay) to read the start value.
    using Begin = std::function<void()>;
    // Applies the eased progress (0 = start value, 1 = end value; overshooting curves go beyond).
    using Apply = std::function<void(float)>;
    Tween(Object* target, float duration, Begin begin, Apply apply);

    // Settings; chain them right after creating the tween.
    Tween& ease(Ease e) {
        ease_ = e;
        return *this;
    }
    // Number of cycles (1 by default); -1 repeats forever and never completes.
    Tween& loops(int n, LoopType type = LoopType::Restart) {
        loops_ = n == 0 ? 1 : n;
        loopType_ = type;
        return *this;
    }
    // Seconds to wait before starting (in the tween's own time: scaled unless independent).
    Tween& delay(float seconds) {
        delay_ = std::max(0.0f, seconds);
        return *this;
    }
    // Called once when the last cycle ends or on kill(true); never when killed plainly or when the target dies.
    Tween& onComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    // Advance with the real frame time, so pauses of the time scale do not slow the tween.
    Tween& independentOfTimeScale(bool on = true) {
        independent_ = on;
        return *this;
    }

    // Stops the tween. With `complete`, the value jumps to its end and onComplete runs; otherwise the
    // value stays where it is and nothing is called. Safe to call on a finished tween.
    void kill(bool complete = false);
    // Still running (waiting for its delay, playing, or looping).
    bool isActive() const { return !dead_; }
    // True once the tween ended by completing (not by kill(false) or its target dying).
    bool isComplete() const { return completed_; }
    float duration() const { return duration_; }
    Ease easeType() const { return ease_; }
    int loopCount() const { return loops_; }
    // Seconds of the tween's own time since it was created, delay included.
    float elapsed() const { return time_; }
    // The object the tween drives, or null for a free value tween or once the target is gone.
    Object* target() const { return target_.get(); }

    // Awaitable in a routine: resumes once the tween has ended (`co_await tween::move(...).finished()`).
    WaitUntil finished();

private:
    friend struct detail::TweenAccess;
    // Advances by the frame's time (the tween system, each frame).
    void advance(float scaledDelta, float unscaledDelta);
    // Whether the tween drives `o` or a part of it (the tween system, when `o` dies).
    bool targetOwnedBy(const Object& o) const;
    void start();
    void applyCycle(int cycle, float linear);
    void finish();

    Ref<Object> target_;
    Ref<GameObject> owner_;
    bool hasTarget_ = false;
    float duration_;
    Begin begin_;
    Apply apply_;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0;
    bool independent_ = false;
    std::function<void()> onComplete_;
    float time_ = 0;
    bool started_ = false;
    bool dead_ = false;
    bool completed_ = false;
};

// A weak handle to a tween that may be kept across frames; it reads as inactive once the tween ended.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween& t) : tween_(t.weak_from_this()) {}
    // The tween while it runs, else null. Valid only during the current call.
    Tween* get() const {
        auto s = tween_.lock();
        return s && s->isActive() ? s.get() : nullptr;
    }
    bool isActive() const { return get() != nullptr; }
    explicit operator bool() const { return isActive(); }
    // Kills the tween if it still runs (see Tween::kill).
    void kill(bool complete = false) const {
        if (auto* t = get()) t->kill(complete);
    }
    // Awaitable in a routine: resumes once the tween has ended (completed or killed).
    WaitUntil finished() const {
        auto weak = tween_;
        return waitUntil([weak] {
            auto s = weak.lock();
            return !s || !s->isActive();
        });
    }
    void reset() { tween_.reset(); }

private:
    std::weak_ptr<Tween> tween_;
};

inline WaitUntil Tween::finished() { return TweenHandle(*this).finished(); }

namespace tween {

// World and local position (world units).
Tween& move(Transform& t, Vec3 end, float duration);
Tween& localMove(Transform& t, Vec3 end, float duration);
// One axis of the world or local position; the other axes stay free for other code.
Tween& moveX(Transform& t, float end, float duration);
Tween& moveY(Transform& t, float end, float duration);
Tween& localMoveX(Transform& t, float end, float duration);
Tween& localMoveY(Transform& t, float end, float duration);
// Local scale; the float form scales every axis to the same value.
Tween& scale(Transform& t, Vec3 end, float duration);
Tween& scale(Transform& t, float end, float duration);
// World or local Euler angles in degrees.
Tween& rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween& localRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Shakes the local scale around its value at the start and returns to it exactly. `strength` is the
// largest scale offset; `vibrato` the shakes per second; `randomness` (0..180 degrees) how far each
// shake's direction may stray from the opposite of the last one; `fadeOut` shrinks the shakes to 0.
// Linear easing unless set otherwise. Random draws come from engine::Random when the tween is made.
Tween& shakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                  float randomness = 90.0f, bool fadeOut = true);
// Reveals `text` left to right over the duration on a text holder. With `richText`, tags such as
// <color=#ff0000> count as no characters and are never cut. With `scrambleDigits`, places not yet
// revealed show random digits (new ones each frame); otherwise they show the old text. The holder
// ends on `text` exactly.
Tween& text(TextHolder& holder, std::string text, float duration, bool richText = true,
            bool scrambleDigits = true);
// Moves along waypoints (world, or local with `local`) at a steady speed, starting from where the
// object is when the tween starts.
Tween& path(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
            bool local = false);
// Colour or alpha of the first Tintable component of `object` (sprite renderers, images, texts).
// Logs and returns a finished tween when the object has none.
Tween& color(GameObject& object, Color end, float duration);
Tween& fade(GameObject& object, float endAlpha, float duration);
// A free value from `from` to `to`, handed to `setter` each frame. With a target it dies with it.
Tween& value(float from, float to, float duration, std::function<void(float)> setter,
             Object* target = nullptr);

// Kills every tween on `target` (a GameObject: the tweens of its components too). Returns how many.
int killAll(Object& target, bool complete = false);
// Number of running tweens (tests, diagnostics).
int activeCount();

}  // namespace tween
}  // namespace engine
