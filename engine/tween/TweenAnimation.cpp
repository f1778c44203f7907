/*
 * Turns the designer's choice of animation into one tween: play() kills the previous run, reads
 * the object's present values, picks the factory that fits animationType and hands the result to
 * begin(), along with whether an ease applies. Values are read at play time, so a second relative
 * play counts from wherever the object is by then. describe() binds the fields that content data
 * can set.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/GraphicInterfaces.h"

namespace engine {

void TweenAnimation::describe(TypeInfo<TweenAnimation>& t) {
    t.field("animationType", &TweenAnimation::animationType)
        .field("endValueV3", &TweenAnimation::endValueV3)
        .field("endValueFloat", &TweenAnimation::endValueFloat)
        .field("endValueColor", &TweenAnimation::endValueColor)
        .field("endValueString", &TweenAnimation::endValueString)
        .field("isRelative", &TweenAnimation::isRelative)
        .field("rotateMode", &TweenAnimation::rotateMode)
        .base<DesignerTween>();
}

void TweenAnimation::play() {
    kill();
    Transform& tr = transform();
    // Multiplying the current value by 1 or 0 covers the relative and the absolute case in one
    // expression. With local y at 3 and endValueFloat at 2, LocalMoveY ends at 3 * 1 + 2 = 5 when
    // relative and at 2 otherwise. ShakeScale, Color, Fade and Text do not use it.
    const float rel = isRelative ? 1.0f : 0.0f;
    const Vec3 v3 = endValueV3;
    const float f = endValueFloat;
    Tween* made = nullptr;
    switch (animationType) {
        case TweenAnimationType::Move: made = &tween::move(tr, tr.position() * rel + v3, duration); break;
        case TweenAnimationType::LocalMove:
            made = &tween::localMove(tr, tr.localPosition() * rel + v3, duration);
            break;
        case TweenAnimationType::MoveX: made = &tween::moveX(tr, tr.position().x * rel + f, duration); break;
        case TweenAnimationType::MoveY: made = &tween::moveY(tr, tr.position().y * rel + f, duration); break;
        case TweenAnimationType::LocalMoveX:
            made = &tween::localMoveX(tr, tr.localPosition().x * rel + f, duration);
            break;
        case TweenAnimationType::LocalMoveY:
            made = &tween::localMoveY(tr, tr.localPosition().y * rel + f, duration);
            break;
        case TweenAnimationType::Rotate:
            made = &tween::rotate(tr, tr.eulerAngles() * rel + v3, duration, rotateMode);
            break;
        case TweenAnimationType::LocalRotate:
            made = &tween::localRotate(tr, tr.localEulerAngles() * rel + v3, duration, rotateMode);
            break;
        case TweenAnimationType::Scale: made = &tween::scale(tr, tr.localScale() * rel + v3, duration); break;
        case TweenAnimationType::ShakeScale: made = &tween::shakeScale(tr, duration, f); break;
        case TweenAnimationType::Color: made = &tween::color(gameObject(), endValueColor, duration); break;
        case TweenAnimationType::Fade: made = &tween::fade(gameObject(), f, duration); break;
        case TweenAnimationType::Text: {
            TextHolder* holder = nullptr;
            // The first component that holds text wins. The assignment in the condition leaves
            // holder null when the loop runs out, which the check below relies on.
            for (auto& c : gameObject().components())
                if ((holder = dynamic_cast<TextHolder*>(c.get()))) break;
            if (!holder) {
                Log::warning("tween: TweenAnimation on \"" + gameObject().name() + "\" has no text to tween");
                return;
            }
            made = &tween::text(*holder, endValueString, duration);
            break;
        }
    }
    // Still null when animationType holds a value outside the enumerators.
    if (!made) return;
    // A shake has its own falloff; an ease would bend it.
    begin(*made, animationType != TweenAnimationType::ShakeScale);
}

}  // namespace engine
