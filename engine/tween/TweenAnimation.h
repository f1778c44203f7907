#pragma once
// TweenAnimation: a tween set up by a designer on an object (move, rotate, scale, fade, ...), started on
// the object's first frame when `autoPlay` is on, with an optional completion call bound in data.
//
//   { "type": "TweenAnimation", "animationType": "LocalMoveY", "endValueFloat": 2, "duration": 1,
//     "easeType": "Linear", "loops": -1, "loopType": "Yoyo",
//     "onComplete": {"call": "SawBullet.moveComplete"} }
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/tween/DesignerTween.h"

namespace engine {

enum class TweenAnimationType {
    Move,
    LocalMove,
    MoveX,
    MoveY,
    LocalMoveX,
    LocalMoveY,
    Rotate,
    LocalRotate,
    Scale,
    ShakeScale,
    Color,
    Fade,
    Text
};
template <>
struct EnumNames<TweenAnimationType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<TweenAnimationType, const char*>, 13> names{{
        {TweenAnimationType::Move, "Move"},
        {TweenAnimationType::LocalMove, "LocalMove"},
        {TweenAnimationType::MoveX, "MoveX"},
        {TweenAnimationType::MoveY, "MoveY"},
        {TweenAnimationType::LocalMoveX, "LocalMoveX"},
        {TweenAnimationType::LocalMoveY, "LocalMoveY"},
        {TweenAnimationType::Rotate, "Rotate"},
        {TweenAnimationType::LocalRotate, "LocalRotate"},
        {TweenAnimationType::Scale, "Scale"},
        {TweenAnimationType::ShakeScale, "ShakeScale"},
        {TweenAnimationType::Color, "Color"},
        {TweenAnimationType::Fade, "Fade"},
        {TweenAnimationType::Text, "Text"},
    }};
};

class TweenAnimation : public DesignerTween {
public:
    TweenAnimationType animationType = TweenAnimationType::Move;
    // The end value: positions, angles and scales use endValueV3 (single axes and fades use
    // endValueFloat, colours endValueColor, texts endValueString). ShakeScale reads its strength from
    // endValueFloat.
    Vec3 endValueV3{};
    float endValueFloat = 0;
    Color endValueColor{};
    std::string endValueString;
    // With isRelative the end value is added to the value at the start.
    bool isRelative = false;
    RotateMode rotateMode = RotateMode::Fast;

    // Starts the tween from the current values (a running one is killed first, without completing).
    void play() override;
    static void describe(TypeInfo<TweenAnimation>& t);
};

}  // namespace engine
