#pragma once
// ParticleSystem: a data-driven emitter of short-lived sprites (sparks, smoke, confetti). Particles live in
// world space; they are advanced once a frame with the scaled frame time and drawn in one batch.
//
// Content: {"type": "ParticleSystem", "rateOverTime": 20, "bursts": [{"time": 0, "count": 30}],
//   "startLifetime": [0.5, 1], "startSpeed": [2, 4], "startSize": [0.1, 0.2], "sizeOverLife": [1, 0],
//   "startColor": "#ffcc33", "colorOverLife": ["#ffffffff", "#ffffff00"], "gravityModifier": 1,
//   "shape": "Cone", "angle": 25, "radius": 0.1, "loop": false, "duration": 1}
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void describe(StructInfo<ParticleBurst>& s) {
        s.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
    }
};

// Where new particles start and which way they fly: Point and Circle throw in every direction, Cone along
// the object's up axis within ±angle, Box from a rectangle (boxSize) upwards.
enum class ParticleShape { Point, Circle, Cone, Box };
template <>
struct EnumNames<ParticleShape> {
    static constexpr bool defined = true;
    static constexpr std::pair<ParticleShape, const char*> names[] = {{ParticleShape::Point, "Point"},
                                                                      {ParticleShape::Circle, "Circle"},
                                                                      {ParticleShape::Cone, "Cone"},
                                                                      {ParticleShape::Box, "Box"}};
};

class ParticleSystem : public Behaviour, public Drawable {
public:
    // ---- settings ----
    float duration = 1;  // seconds of one emission cycle
    bool loop = true;    // repeat the cycle
    bool playOnAwake = true;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    Vec2 startLifetime{1, 1};    // [min, max] seconds
    Vec2 startSpeed{1, 2};       // [min, max] units per second
    Vec2 startSize{0.2f, 0.2f};  // [min, max] world units
    Vec2 startRotation{0, 0};    // [min, max] degrees
    Vec2 angularVelocity{0, 0};  // [min, max] degrees per second
    // Size and colour multipliers over a particle's life, evenly spaced (empty: constant).
    std::vector<float> sizeOverLife;
    Color startColor = Color::white();
    std::vector<Color> colorOverLife;
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    float drag = 0;             // fraction of speed lost per second
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25;  // cone half-angle, degrees
    float radius = 0;  // spawn radius (Circle, Cone)
    Vec2 boxSize{1, 1};
    int maxParticles = 1000;
    Ref<Sprite> sprite;  // null: a soft round dot
    std::string sortingLayer = "Effects";
    int sortingOrder = 0;

    // ---- control ----
    // Starts (or restarts) emitting from the beginning of a cycle; live particles stay.
    void play();
    // Stops emitting; live particles finish their lives and fade.
    void stop();
    // Removes every live particle at once.
    void clear();
    // Emits `count` particles now.
    void emit(int count);
    // Emitting: between play() and stop() (a non-looping system also until its cycle ended and its last
    // particle died).
    bool isPlaying() const;
    // Emitting or with particles alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // Advances the system by `dt` seconds (the render subsystem calls it each frame with the scaled time).
    void simulate(float dt);

    int drawLayer() const override { return sortingLayerValue(sortingLayer); }
    int drawOrder() const override { return sortingOrder; }
    void draw(Renderer& renderer, const Camera* camera) override;

    static void describe(TypeInfo<ParticleSystem>& t);
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    // Every enabled system (the render subsystem advances them).
    static const std::vector<ParticleSystem*>& active();

private:
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size, rotation, spin;
    };
    void spawn();
    float range(Vec2 r);

    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::minstd_rand rng_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
};

}  // namespace engine
