/*
 * Runs tweens and builds the ready-made kinds. Each factory packs its work into two closures and
 * hands them to make(), which gives the tween to the running subsystem: begin captures the start
 * value, and apply writes the value for an eased progress. advance() adds frame time, calls begin
 * once when the delay is over, then apply on each step until the last cycle ends. Closures share
 * captured state through shared pointers, because begin fills in what apply reads later. An ended
 * tween stays dead, and kill and advance then do nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Transform.h"
#include "engine/time/Random.h"
#include "engine/tween/TweenSubsystem.h"

namespace engine {

// Target and owner are both kept so that killing by GameObject also reaches tweens on its
// components. hasTarget_ remembers that a target was given, since a null target_ alone could mean
// either a free value tween or a destroyed target.
Tween::Tween(Object* target, float duration, Begin begin, Apply apply)
    : target_(target),
      hasTarget_(target != nullptr),
      duration_(std::max(0.0f, duration)),
      begin_(std::move(begin)),
      apply_(std::move(apply)) {
    if (auto* c = dynamic_cast<Component*>(target)) owner_ = &c->gameObject();
    else if (auto* go = dynamic_cast<GameObject*>(target)) owner_ = go;
}

bool Tween::targetOwnedBy(const Object& o) const {
    return (target_ && target_.get() == &o) || (owner_ && owner_.get() == &o);
}

// Runs once per tween, not once per cycle, so every loop replays from the same captured start
// value. The flag stops advance() and finish() from reading the start a second time.
void Tween::start() {
    started_ = true;
    if (begin_) begin_();
}

void Tween::applyCycle(int cycle, float linear) {
    // Odd cycles run backwards under Yoyo. The flip comes before easing, so the way back retraces
    // the same curve in reverse.
    if (loopType_ == LoopType::Yoyo && cycle % 2 == 1) linear = 1 - linear;
    if (apply_) apply_(evaluateEase(ease_, linear));
}

void Tween::finish() {
    // A tween killed with completion during its delay has not read its start value yet, and apply
    // needs it.
    if (!started_) start();
    // Lands on the end of the last cycle, which under Yoyo may be the start value: with 2 loops
    // the cycle is 1, so linear 1 becomes 0. An endless tween has no last cycle and ends as cycle
    // 0, at its end value.
    applyCycle(loops_ > 0 ? loops_ - 1 : 0, 1.0f);
    dead_ = true;
    completed_ = true;
    // The callback is moved out and the tween marked dead before the call, so a callback that
    // kills this same tween finds it ended and cannot run the completion twice.
    auto fn = std::move(onComplete_);
    onComplete_ = nullptr;
    if (fn) fn();
}

void Tween::kill(bool complete) {
    if (dead_) return;
    // Completion needs a live target to write to. If the target has been destroyed, this falls
    // through to a plain kill without a callback.
    if (complete && !(hasTarget_ && !target_)) {
        finish();
        return;
    }
    dead_ = true;
    onComplete_ = nullptr;
}

void Tween::advance(float scaledDelta, float unscaledDelta) {
    if (dead_) return;
    if (hasTarget_ && !target_) {
        // The target was destroyed: stop without touching anything or calling back.
        dead_ = true;
        onComplete_ = nullptr;
        return;
    }
    // Delay and play time share one counter, so time left over from the delay goes into the first
    // cycle instead of being lost.
    time_ += independent_ ? unscaledDelta : scaledDelta;
    if (time_ < delay_) return;
    if (!started_) start();
    const float local = time_ - delay_;
    // The total over all cycles is tested, so a long frame that passes several cycles still ends
    // exactly on the final value. A zero duration finishes on the first step after the delay, even
    // with endless loops.
    if (duration_ <= 0 || (loops_ > 0 && local >= duration_ * float(loops_))) {
        finish();
        return;
    }
    // With duration 2, delay 0.5, 3 loops and time 5.5, local is 5 and cycles is 2.5: cycle 2 is
    // under way at linear (5 - 4) / 2 = 0.5. The negated test below also catches NaN, and its
    // bound keeps the conversion to int in range.
    const float cycles = local / duration_;
    // A duration too short to count its cycles in (1e-30 s) is over at once.
    if (!(cycles < 1e9f)) {
        finish();
        return;
    }
    const int cycle = int(cycles);
    applyCycle(cycle, (local - float(cycle) * duration_) / duration_);
}

namespace tween {
namespace {

// Tweens made with no tween system running: each stays alive (killed, never run) until the engine ends,
// so the reference handed back stays valid however many follow.
struct DroppedTweens {
    // Holds pointers, so growth of the vector moves these and not the tweens that callers refer
    // to.
    std::vector<std::shared_ptr<Tween>> list;
};

// Every factory ends here. The caller gets a reference only, while ownership goes to the subsystem
// or, without one, to the dropped list.
Tween& make(Object* target, float duration, Tween::Begin begin, Tween::Apply apply) {
    auto t = std::make_shared<Tween>(target, duration, std::move(begin), std::move(apply));
    if (auto* sys = TweenSubsystem::current()) return sys->add(std::move(t));
    EMBERLOFT_CHECK(
        false, "a tween was made with no tween subsystem running; it is dropped",
        "make tweens inside a running engine that has the default subsystems (installEngineModules)");
    t->kill();
    auto& dropped = Engine::currentModuleState<DroppedTweens>().list;
    dropped.push_back(std::move(t));
    return *dropped.back();
}

float blend(float a, float b, float k) { return a + (b - a) * k; }
Vec3 blend(Vec3 a, Vec3 b, float k) { return a + (b - a) * k; }
Color blend(Color a, Color b, float k) { return Color::lerp(a, b, k); }

// A tween between two values read and written through a getter/setter pair.
template <class V, class Get, class Set>
Tween& between(Object* target, float duration, V end, Get get, Set set) {
    // The start value is shared by both closures and is filled when the tween starts, not when it
    // is made, so changes during the delay are respected.
    auto from = std::make_shared<V>();
    return make(
        target, duration, [from, get] { *from = get(); },
        [from, end, set](float k) { set(blend(*from, end, k)); });
}

// Splits UTF-8 text into characters (whole code points) and, with rich text, whole tags.
struct Piece {
    std::string text;
    bool isTag;
};
// Cuts "<b>Hi</b>" into the tag "<b>", the characters "H" and "i", and the tag "</b>". Joining the
// pieces gives back the input unchanged.
std::vector<Piece> splitText(const std::string& s, bool richText) {
    std::vector<Piece> out;
    for (size_t i = 0; i < s.size();) {
        // A '<' opens a tag only if a '>' follows before another '<'. Otherwise it falls through
        // and counts as an ordinary character.
        if (richText && s[i] == '<') {
            size_t close = s.find('>', i);
            size_t nextOpen = s.find('<', i + 1);
            if (close != std::string::npos && (nextOpen == std::string::npos || close < nextOpen)) {
                out.push_back({s.substr(i, close - i + 1), true});
                i = close + 1;
                continue;
            }
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence. A byte that cannot lead one counts as a
        // single character, so the loop moves on even through malformed text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the string takes only the bytes that are left.
        len = std::min(len, s.size() - i);
        out.push_back({s.substr(i, len), false});
        i += len;
    }
    return out;
}

}  // namespace

Tween& move(Transform& t, Vec3 end, float duration) {
    // The closures hold a plain pointer. advance() and kill() check the target before they run
    // either one, so a destroyed transform is not touched.
    Transform* p = &t;
    return between(
        p, duration, end, [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); });
}

Tween& localMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return between(
        p, duration, end, [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); });
}

Tween& moveX(Transform& t, float end, float duration) {
    Transform* p = &t;
    return between(
        p, duration, end, [p] { return p->position().x; },
        [p](float x) {
            // The position is read again on each step and only x replaced, so another tween or
            // script can move the other axes meanwhile.
            Vec3 v = p->position();
            v.x = x;
            p->setPosition(v);
        });
}

Tween& moveY(Transform& t, float end, float duration) {
    Transform* p = &t;
    return between(
        p, duration, end, [p] { return p->position().y; },
        [p](float y) {
            Vec3 v = p->position();
            v.y = y;
            p->setPosition(v);
        });
}

Tween& localMoveX(Transform& t, float end, float duration) {
    Transform* p = &t;
    return between(
        p, duration, end, [p] { return p->localPosition().x; },
        [p](float x) {
            Vec3 v = p->localPosition();
            v.x = x;
            p->setLocalPosition(v);
        });
}

Tween& localMoveY(Transform& t, float end, float duration) {
    Transform* p = &t;
    return between(
        p, duration, end, [p] { return p->localPosition().y; },
        [p](float y) {
            Vec3 v = p->localPosition();
            v.y = y;
            p->setLocalPosition(v);
        });
}

Tween& scale(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return between(
        p, duration, end, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); });
}

Tween& scale(Transform& t, float end, float duration) { return scale(t, Vec3{end, end, end}, duration); }

namespace {
// Angles are read once at the start and blended from that copy, so the result does not depend on
// how the transform reports its angles later.
Tween& rotateImpl(Transform& t, Vec3 endEuler, float duration, RotateMode mode, bool local) {
    Transform* p = &t;
    struct Span {
        Vec3 from, to;
    };
    auto span = std::make_shared<Span>();
    return make(
        p, duration,
        [p, span, endEuler, mode, local] {
            span->from = local ? p->localEulerAngles() : p->eulerAngles();
            span->to = endEuler;
            // Fast replaces the end by the start plus the shortest difference on each axis: from
            // 350 to 10 the end becomes 370, a turn of 20 degrees instead of 340 backwards. The
            // other mode keeps the end as given, so 0 to 720 makes two full turns.
            if (mode == RotateMode::Fast)
                span->to = {span->from.x + deltaAngle(span->from.x, endEuler.x),
                            span->from.y + deltaAngle(span->from.y, endEuler.y),
                            span->from.z + deltaAngle(span->from.z, endEuler.z)};
        },
        [p, span, local](float k) {
            Vec3 e = span->from + (span->to - span->from) * k;
            if (local) p->setLocalEulerAngles(e);
            else p->setEulerAngles(e);
        });
}
}  // namespace

Tween& rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return rotateImpl(t, endEuler, duration, mode, false);
}

Tween& localRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    return rotateImpl(t, endEuler, duration, mode, true);
}

Tween& shakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    Transform* p = &t;
    // The shake's points are drawn now, so a seeded run shakes the same way every time.
    int count = std::max(2, int(std::round(float(std::max(1, vibrato)) * std::max(0.0f, duration))));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    auto offsets = std::make_shared<std::vector<Vec2>>();
    // The list starts and ends at zero offset with count - 1 shakes between. Duration 0.5 and
    // vibrato 10 give count 5: six points and five segments.
    offsets->push_back({0, 0});
    float angle = Random::value(0.0f, 360.0f);
    for (int i = 0; i < count - 1; ++i) {
        // Fading scales by the shakes still to come: with count 5 the strengths are 4/5, 3/5, 2/5
        // and 1/5 of the full one.
        float s = fadeOut ? strength * float(count - 1 - i) / float(count) : strength;
        // Each shake after the first points opposite to the last one, give or take the randomness,
        // so 0 shakes along a single line.
        if (i > 0) angle = angle - 180.0f + Random::value(-randomness, randomness);
        offsets->push_back({std::cos(angle * kDeg2Rad) * s, std::sin(angle * kDeg2Rad) * s});
    }
    offsets->push_back({0, 0});
    auto base = std::make_shared<Vec3>();
    Tween& tw = make(
        p, duration, [p, base] { *base = p->localScale(); },
        [p, base, offsets](float k) {
            const int segments = int(offsets->size()) - 1;
            // Progress becomes a place along the segments. The clamp matters when a caller chains
            // an overshooting ease, which would index outside the list.
            float x = std::clamp(k, 0.0f, 1.0f) * float(segments);
            // At progress 1, x equals the segment count, so the index is held at the last segment
            // to keep i + 1 valid.
            int i = std::min(segments - 1, int(x));
            Vec2 o = Vec2::lerp((*offsets)[i], (*offsets)[i + 1], x - float(i));
            if (k >= 1) o = {0, 0};
            p->setLocalScale({base->x + o.x, base->y + o.y, base->z});
        });
    // Replaces the default OutQuad, which would crowd the shakes into the early part. A caller can
    // still chain another ease.
    tw.ease(Ease::Linear);
    return tw;
}

Tween& text(TextHolder& holder, std::string newText, float duration, bool richText, bool scrambleDigits) {
    TextHolder* h = &holder;
    auto pieces = std::make_shared<std::vector<Piece>>(splitText(newText, richText));
    auto oldVisible = std::make_shared<std::vector<std::string>>();
    int visible = 0;
    // Only visible characters count towards progress, so tags take up no time.
    for (auto& pc : *pieces) visible += !pc.isTag;
    auto finalText = std::make_shared<std::string>(std::move(newText));
    return make(
        dynamic_cast<Object*>(h), duration,
        [h, oldVisible, richText] {
            for (auto& pc : splitText(h->text(), richText))
                if (!pc.isTag) oldVisible->push_back(pc.text);
        },
        [h, pieces, oldVisible, visible, finalText, scrambleDigits](float k) {
            // Sets the stored text itself instead of a rebuilt one. An ease that overshoots 1
            // shows the full text before the duration is over.
            if (k >= 1) {
                h->setText(*finalText);
                return;
            }
            // Rounds down, so a character appears only once its whole share has passed: 10
            // characters at 0.35 show 3. The clamp covers eases that dip below 0.
            const int revealed = std::clamp(int(std::floor(k * float(visible))), 0, visible);
            std::string out;
            int index = 0;
            for (auto& pc : *pieces) {
                if (pc.isTag) {
                    // Tags are kept whole and in place so the markup stays balanced while revealing.
                    out += pc.text;
                    continue;
                }
                // Characters not yet revealed show a digit or the old character at the same index.
                // Places beyond the old text's length add nothing, so the text grows as it is
                // revealed.
                if (index < revealed) out += pc.text;
                else if (scrambleDigits) out += char('0' + Random::range(0, 9));
                else if (size_t(index) < oldVisible->size()) out += (*oldVisible)[index];
                ++index;
            }
            h->setText(std::move(out));
        });
}

Tween& path(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type, bool local) {
    Transform* p = &t;
    struct Track {
        std::vector<Vec3> points;
        std::vector<float> lengths;  // cumulative, same size as points
    };
    auto track = std::make_shared<Track>();
    auto wps = std::make_shared<std::vector<Vec3>>(std::move(waypoints));
    // Begin builds the points and their running distances from where the object then stands, and
    // apply turns progress into a distance along them. That keeps the speed even however unevenly
    // the waypoints are spaced.
    return make(
        p, duration,
        [p, track, wps, type, local] {
            std::vector<Vec3> ctrl;
            ctrl.push_back(local ? p->localPosition() : p->position());
            for (auto& w : *wps) ctrl.push_back(w);
            // A curve needs at least two waypoints besides the start. With fewer, the path is the
            // straight line.
            if (type == PathType::CatmullRom && ctrl.size() > 2) {
                constexpr int kSteps = 16;
                track->points.push_back(ctrl.front());
                for (size_t i = 0; i + 1 < ctrl.size(); ++i) {
                    // The first and last spans lack an outer neighbour, so the end point itself is
                    // repeated in its place.
                    Vec3 p0 = ctrl[i == 0 ? 0 : i - 1], p1 = ctrl[i], p2 = ctrl[i + 1];
                    Vec3 p3 = ctrl[std::min(i + 2, ctrl.size() - 1)];
                    // Step 0 is skipped because it equals the last point of the span before. Three
                    // control points give 2 spans and 1 + 2 * 16 = 33 points.
                    for (int s = 1; s <= kSteps; ++s) {
                        float u = float(s) / kSteps, u2 = u * u, u3 = u2 * u;
                        track->points.push_back((p1 * 2.0f + (p2 - p0) * u +
                                                 (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                                                 (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
                                                0.5f);
                    }
                }
            } else {
                track->points = ctrl;
            }
            float sum = 0;
            track->lengths.push_back(0);
            for (size_t i = 1; i < track->points.size(); ++i) {
                sum += Vec3::distance(track->points[i - 1], track->points[i]);
                track->lengths.push_back(sum);
            }
        },
        [p, track, local](float k) {
            auto& pts = track->points;
            if (pts.empty()) return;
            // The last point is the default, which covers progress of 1 or more and a path of zero
            // length. Overshooting eases therefore rest at the ends instead of leaving the path.
            Vec3 at = pts.back();
            const float total = track->lengths.back();
            if (k <= 0) at = pts.front();
            else if (k < 1 && total > 0) {
                float d = k * total;
                // Finds the first point farther along than d. With distances 0, 3, 5 and progress
                // 0.8, d is 4, the index is 2, and the result lies (4 - 3) / 2 = 0.5 of the way
                // from point 1 to point 2.
                auto it = std::upper_bound(track->lengths.begin(), track->lengths.end(), d);
                size_t i = std::clamp<size_t>(size_t(it - track->lengths.begin()), 1, pts.size() - 1);
                float seg = track->lengths[i] - track->lengths[i - 1];
                at = Vec3::lerp(pts[i - 1], pts[i], seg > 0 ? (d - track->lengths[i - 1]) / seg : 1.0f);
            }
            if (local) p->setLocalPosition(at);
            else p->setPosition(at);
        });
}

namespace {
// A tween that has already ended: chained settings are harmless and its callback never runs.
Tween& finishedTween() {
    // Empty closures are accepted because start() and applyCycle() test them before calling.
    Tween& t = make(nullptr, 0, nullptr, nullptr);
    t.kill();
    return t;
}

// Returns the component to serve as the tween's target, so the tween ends with it, and passes its
// tint interface through out. The first match in component order wins; without one, out is left
// unchanged.
Component* findTintable(GameObject& object, Tintable*& out) {
    for (auto& c : object.components())
        if (auto* t = dynamic_cast<Tintable*>(c.get())) {
            out = t;
            return c.get();
        }
    return nullptr;
}
}  // namespace

Tween& color(GameObject& object, Color end, float duration) {
    Tintable* tint = nullptr;
    Component* c = findTintable(object, tint);
    if (!c) {
        Log::warning("tween: \"" + object.name() + "\" has nothing to colour");
        return finishedTween();
    }
    return between(
        c, duration, end, [tint] { return tint->color(); }, [tint](Color v) { tint->setColor(v); });
}

Tween& fade(GameObject& object, float endAlpha, float duration) {
    Tintable* tint = nullptr;
    Component* c = findTintable(object, tint);
    if (!c) {
        Log::warning("tween: \"" + object.name() + "\" has nothing to fade");
        return finishedTween();
    }
    return between(
        c, duration, endAlpha, [tint] { return tint->color().a; },
        [tint](float a) {
            // Only alpha is replaced in the current colour, so a colour change made by other code
            // during the fade keeps its red, green and blue.
            Color col = tint->color();
            col.a = a;
            tint->setColor(col);
        });
}

Tween& value(float from, float to, float duration, std::function<void(float)> setter, Object* target) {
    // No begin is needed, since the start value is given by the caller. Without a target, the
    // tween runs until it completes or is killed.
    return make(target, duration, nullptr, [from, to, setter = std::move(setter)](float k) {
        if (setter) setter(from + (to - from) * k);
    });
}

int killAll(Object& target, bool complete) {
    auto* sys = TweenSubsystem::current();
    return sys ? sys->killAll(target, complete) : 0;
}

int activeCount() {
    auto* sys = TweenSubsystem::current();
    return sys ? sys->activeCount() : 0;
}

}  // namespace tween
}  // namespace engine
