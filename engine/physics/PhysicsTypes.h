#pragma once
// Small value types of the 2D physics layer: body types, force modes, contact points, joint motor and
// limits. Units: world units (metres), seconds, kilograms, degrees for angles.
#include <array>
#include <limits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

namespace detail {
struct PhysicsAccess;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: applied over the next step (Δv = F·0.02/m). Impulse: applied at once (Δv = J/m).
enum class ForceMode2D { Force, Impulse };

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<RigidbodyType2D, const char*>, 3> names{
        {{RigidbodyType2D::Dynamic, "Dynamic"},
         {RigidbodyType2D::Kinematic, "Kinematic"},
         {RigidbodyType2D::Static, "Static"}}};
};

// One point of a contact, in world space. `normal` points from the other collider towards this side's.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
    float normalImpulse = 0;   // N·s, summed over the step's solves
    float tangentImpulse = 0;  // N·s
};

// A hinge motor. Positive speeds turn the joint's body clockwise relative to its connected body.
struct JointMotor2D {
    float motorSpeed = 0;          // degrees per second
    float maxMotorTorque = 10000;  // N·m
    static void describe(StructInfo<JointMotor2D>& s) {
        s.field("motorSpeed", &JointMotor2D::motorSpeed)
            .field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
    }
    bool operator==(const JointMotor2D&) const = default;
};

// Hinge limits in degrees, measured as the joint angle (clockwise positive, like the motor).
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
    static void describe(StructInfo<JointAngleLimits2D>& s) {
        s.field("min", &JointAngleLimits2D::min).field("max", &JointAngleLimits2D::max);
    }
    bool operator==(const JointAngleLimits2D&) const = default;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace engine
