// Particle systems: bursts, rates, lifetimes, stop letting particles fade, non-looping cycles, limits.
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Particles", [](Scene&) {});
    }
    // A system configured before it wakes (as content would), so playOnAwake sees the settings.
    ParticleSystem& make(const std::function<void(ParticleSystem&)>& setup) {
        auto& go = h.createObject("fx");
        go.setActive(false);
        auto& ps = go.addComponent<ParticleSystem>();
        setup(ps);
        go.setActive(true);
        return ps;
    }
    engine::testing::Harness h;  // 60 frames a second
};

TEST_F(Particles, BurstOnPlayThenParticlesDieAfterTheirLifetime) {
    auto& ps = make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.loop = false;
        p.bursts = {{0, 25}};
        p.startLifetime = {0.5f, 0.5f};
    });
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 25);
    h.runFor(0.4);
    EXPECT_EQ(ps.particleCount(), 25);
    h.runFor(0.2);
    EXPECT_EQ(ps.particleCount(), 0);
    h.runFrames(45);  // past the 1 s cycle: a finished one-shot stops by itself
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(Particles, RateEmitsSteadilyAndStopLetsLiveParticlesFade) {
    auto& ps = make([](ParticleSystem& p) {
        p.rateOverTime = 30;
        p.startLifetime = {10, 10};
    });
    h.runFor(1.0);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isAlive());
    int before = ps.particleCount();
    h.runFor(1.0);
    EXPECT_EQ(ps.particleCount(), before);  // no new ones, the old ones live on
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isAlive());
    ps.play();
    h.runFor(0.5);
    EXPECT_NEAR(ps.particleCount(), 15, 1);
}

TEST_F(Particles, LoopingBurstsRepeatEachCycleAndTheCapHolds) {
    auto& ps = make([](ParticleSystem& p) {
        p.rateOverTime = 0;
        p.duration = 0.5f;
        p.bursts = {{0, 3}, {0.25f, 2}};
        p.startLifetime = {100, 100};
        p.maxParticles = 12;
    });
    EXPECT_EQ(ps.particleCount(), 3);
    h.runFor(0.3);
    EXPECT_EQ(ps.particleCount(), 5);
    h.runFor(0.5);  // second cycle: +3 at 0.5 s, +2 at 0.75 s
    EXPECT_EQ(ps.particleCount(), 10);
    h.runFor(2.0);
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(Particles, PlayOnAwakeOffWaitsAndGravityPullsDown) {
    auto& ps = make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 0;
        p.bursts = {{0, 1}};
        p.startSpeed = {0, 0};
        p.gravityModifier = 1;
        p.startLifetime = {5, 5};
        p.startSize = {0.5f, 0.5f};
        p.startColor = {1, 0, 0, 1};
    });
    h.runFrames(5);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    // A camera to see it: the particle falls from the centre of the view.
    auto& cam = h.createObject("cam");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    ps.play();
    h.runFor(1.0);  // about 4.9 units down
    auto f = Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(f);
    EXPECT_LT(f->pixel(360, 640).r, 0.1f);
    float y = 640 + 4.9f * 128;
    EXPECT_GT(f->pixel(360, int(y)).r, 0.5f);
}

}  // namespace
