/*
 * Emits, moves and draws particles kept by value in one vector. awake() seeds the random generator
 * and may call play(); simulate() then ages and moves the living before it adds new ones from
 * bursts and the steady rate, all through emit() and spawn(). draw() turns the survivors into
 * camera-scaled quads and sends them as one batch. Start values are fixed in spawn(), except
 * startColor, which like the over-life curves, gravity and drag is read anew and so also changes
 * particles already alive.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <memory>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
struct ActiveSystems {
    std::vector<ParticleSystem*> list;
    // Deterministic per engine: each system takes the next seed of a fixed sequence, started anew with
    // every engine, so the same scene run twice shows the same particles without touching the game's
    // random stream.
    uint32_t seedCounter = 0;
};
std::vector<ParticleSystem*>& activeSystems() { return Engine::currentModuleState<ActiveSystems>().list; }

// The default particle: a 32×32 dot with a soft edge.
const Texture& softDot() {
    // Built on first use and then shared by all systems without a sprite.
    static const std::unique_ptr<Texture> dot = [] {
        const int n = 32;
        std::vector<uint8_t> px(size_t(n) * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Only alpha varies; the colour stays white so that the vertex colour tints it.
                // Alpha is full up to 0.6 of the radius, about half at 0.8 and zero from 1
                // outwards.
                px[(size_t(y) * n + size_t(x)) * 4 + 3] = uint8_t(std::lround(clamp01((1 - d) * 2.5f) * 255));
            }
        return std::make_unique<Texture>(n, n, std::move(px));
    }();
    return *dot;
}

template <class T, class Lerp>
T sampleOverLife(const std::vector<T>& keys, float t, T fallback, Lerp lerpFn) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys[0];
    // With keys 1, 0.5, 0 and t = 0.75, f is 1.5, so the result lies halfway between keys 1 and 2:
    // 0.25. At t = 1, f is 2; holding i at 1 keeps keys[i + 1] in range and still yields the last
    // key.
    float f = clamp01(t) * float(keys.size() - 1);
    size_t i = std::min(keys.size() - 2, size_t(f));
    return lerpFn(keys[i], keys[i + 1], f - float(i));
}

uint32_t nextSeed() { return 0x9E3779B9u * ++Engine::currentModuleState<ActiveSystems>().seedCounter + 7; }
}  // namespace

void ParticleSystem::describe(TypeInfo<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("angularVelocity", &ParticleSystem::angularVelocity)
        .field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .field("startColor", &ParticleSystem::startColor)
        .field("colorOverLife", &ParticleSystem::colorOverLife)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("drag", &ParticleSystem::drag)
        .field("shape", &ParticleSystem::shape)
        .field("angle", &ParticleSystem::angle)
        .field("radius", &ParticleSystem::radius)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("sprite", &ParticleSystem::sprite)
        .field("sortingLayer", &ParticleSystem::sortingLayer)
        .field("sortingOrder", &ParticleSystem::sortingOrder);
    t.method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop)
        .method("clear", &ParticleSystem::clear);
}

const std::vector<ParticleSystem*>& ParticleSystem::active() { return activeSystems(); }

void ParticleSystem::awake() {
    // Must come before play(), because a burst at time 0 draws random numbers at once.
    rng_.seed(nextSeed());
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
    Drawable::add(this);
    auto& v = activeSystems();
    // A system listed twice would be advanced twice a frame.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void ParticleSystem::onDisable() {
    Drawable::remove(this);
    std::erase(activeSystems(), this);
}

void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    // Bursts at time 0 go out at once, so a one-shot effect shows on the frame it is played.
    for (auto& b : bursts)
        if (b.time <= 0) emit(b.count);
}

void ParticleSystem::stop() { playing_ = false; }
void ParticleSystem::clear() { particles_.clear(); }

bool ParticleSystem::isPlaying() const { return playing_; }

float ParticleSystem::range(Vec2 r) {
    // The bounds may come in either order. Equal bounds still use up a random number, so giving a
    // setting a fixed value does not shift the sequence for the others.
    float lo = std::min(r.x, r.y), hi = std::max(r.x, r.y);
    return lo + (hi - lo) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

void ParticleSystem::emit(int count) {
    // Particles beyond maxParticles are dropped, not postponed; a zero or negative count adds
    // none.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) spawn();
}

void ParticleSystem::spawn() {
    Particle p{};
    Vec2 origin = transform().position().xy();
    Vec2 up = transform().up();
    float spread = 0;
    Vec2 dir = up;
    auto rotate = [](Vec2 v, float deg) {
        float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
        return Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
    };
    switch (shape) {
        case ParticleShape::Point:
        case ParticleShape::Circle: {
            dir = rotate(Vec2{1, 0}, range({0, 360}));
            // The square root spreads particles evenly over the disc's area: a random 0.25 gives
            // half the radius, and the inner half holds a quarter of the area. Without it they
            // would crowd the centre. The offset follows dir, so particles fly outwards.
            if (shape == ParticleShape::Circle) origin += dir * (radius * std::sqrt(range({0, 1})));
            break;
        }
        case ParticleShape::Cone:
            spread = range({-angle, angle});
            dir = rotate(up, spread);
            // The start point slides along a line across the up axis, independently of the angle
            // just chosen.
            origin += rotate(up, 90) * range({-radius, radius});
            break;
        case ParticleShape::Box: {
            Vec2 right = transform().right();
            origin +=
                right * range({-boxSize.x / 2, boxSize.x / 2}) + up * range({-boxSize.y / 2, boxSize.y / 2});
            break;
        }
    }
    p.position = origin;
    p.velocity = dir * range(startSpeed);
    // The lower bound keeps the division by lifetime in draw() away from zero.
    p.lifetime = std::max(0.01f, range(startLifetime));
    p.size = range(startSize);
    p.rotation = range(startRotation);
    p.spin = range(angularVelocity);
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the living, dropping the dead in place (no reallocation).
    Vec2 gravity{0, -9.81f * gravityModifier};
    // With drag 2 and dt 0.1, 0.8 of the velocity remains. The clamp stops a long step from
    // turning the velocity round.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t j = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // The velocity is updated first, and the position then moves by the new value; swapping
        // the two would change the paths.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        particles_[j++] = p;
    }
    particles_.resize(j);

    // A stopped system leaves here, after its living particles have moved on.
    if (!playing_) return;
    float before = elapsed_;
    elapsed_ += dt;
    float cycle = std::max(0.001f, duration);
    // Bursts due in (before, elapsed], across cycle ends when looping.
    for (auto& b : bursts) {
        if (b.time <= 0) {
            // Time-0 bursts fire on play() and at each new cycle.
            if (loop && std::floor(elapsed_ / cycle) > std::floor(before / cycle)) emit(b.count);
            continue;
        }
        float t0 = loop ? std::fmod(before, cycle) : before;
        float t1 = t0 + dt;
        // The second test catches bursts just past a cycle's end. With a cycle of 1, a burst at
        // 0.1, before = 0.95 and dt = 0.2, the window is 0.95 to 1.15: 0.1 lies outside, but 1.1
        // falls inside.
        if ((b.time > t0 && b.time <= t1) || (loop && b.time + cycle > t0 && b.time + cycle <= t1))
            emit(b.count);
    }
    float emitTime = dt;
    // The last step of a one-shot counts only up to the cycle's end: with a duration of 1, before
    // = 0.95 and dt = 0.2, it emits for 0.05 seconds. Later steps come out negative and are
    // clamped to 0.
    if (!loop && elapsed_ > cycle) emitTime = std::max(0.0f, cycle - before);
    // The fraction of a particle is carried over, so low rates work at short steps. At 10 per
    // second and dt 0.016 each step adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    // The whole part is taken off even if emit() hits the cap, so no backlog builds up.
    emitDebt_ += rateOverTime * emitTime;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    emit(n);
    // A one-shot counts as playing until its last particle is gone, so this test must follow the
    // emission above.
    if (!loop && elapsed_ >= cycle && particles_.empty()) playing_ = false;
}

void ParticleSystem::draw(Renderer& renderer, const Camera* camera) {
    if (!camera || particles_.empty()) return;
    const Sprite* s = sprite.get();
    const Texture& tex = s ? s->texture() : softDot();
    Rect r = s ? s->rect() : Rect{0, 0, float(std::max(1, tex.width())), float(std::max(1, tex.height()))};
    Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    float pxPerUnit = 1.0f / camera->worldUnitsPerPixel();
    // Size sets the height, and the width follows the picture: a 32×16 sprite at size 1 is 2 units
    // wide and 1 high.
    float aspect = r.height > 0 ? r.width / r.height : 1.0f;
    vertices_.clear();
    indices_.clear();
    for (auto& p : particles_) {
        // simulate() drops particles that reach their lifetime, so t stays below 1.
        float t = p.age / p.lifetime;
        float size = p.size * sampleOverLife(sizeOverLife, t, 1.0f,
                                             [](float a, float b, float f) { return lerp(a, b, f); });
        Color m = sampleOverLife(colorOverLife, t, Color::white(), Color::lerp);
        Color c{startColor.r * m.r, startColor.g * m.g, startColor.b * m.b, startColor.a * m.a};
        if (c.a <= 0.002f || size <= 0) continue;
        Vec2 center = camera->worldToScreen(Vec3(p.position, 0));
        float hw = size * pxPerUnit * 0.5f * aspect, hh = size * pxPerUnit * 0.5f;
        float cs = std::cos(p.rotation * kDeg2Rad), sn = std::sin(p.rotation * kDeg2Rad);
        // Screen y is down: a counter-clockwise turn on screen negates the sine term.
        auto corner = [&](float x, float y) {
            // At 90 degrees cs is 0 and sn is 1, so the point (hw, 0) right of the centre moves to
            // hw above it.
            return Vec2{center.x + x * cs + y * sn, center.y - x * sn + y * cs};
        };
        int base = int(vertices_.size());
        vertices_.push_back({corner(-hw, -hh), c, {u0, v0}});
        vertices_.push_back({corner(hw, -hh), c, {u1, v0}});
        vertices_.push_back({corner(hw, hh), c, {u1, v1}});
        vertices_.push_back({corner(-hw, hh), c, {u0, v1}});
        // Two triangles share the diagonal from the first corner to the third. base offsets them
        // to this particle's four vertices, since skipped particles add none.
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!indices_.empty()) renderer.drawGeometry(&tex, vertices_, indices_);
}

}  // namespace engine
