// The small look-and-housekeeping behaviours: timed effect removal (in game time and in real time), the
// random background at each run, the moon that shows now and then, and the title sign a UFO knocks down.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameHarness.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/core/DestroyTimer.h"
#include "game/core/EventManager.h"
#include "game/core/MoonManager.h"
#include "game/core/MoutainManager.h"
#include "game/core/StopEffect.h"
#include "game/core/TitleGameManager.h"

using engine::GameObject;

namespace {

TEST(StopEffectTest, DefaultsStopTheParticlesAfterASecondAndRemoveTheObjectTenSecondsLater) {
    gametest::GameHarness h;
    engine::ParticleSystem* particles = nullptr;
    h.loadScene("Fx", [&](engine::Scene&) {
        GameObject& fx = GameObject::create("Sparks");
        particles = &fx.addComponent<engine::ParticleSystem>();
        fx.addComponent<game::StopEffect>().effect = particles;
    });
    h.runFor(0.9);
    EXPECT_TRUE(particles->isPlaying());
    h.runFor(0.2);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_TRUE(GameObject::find("Sparks"));
    h.runFor(9.8);
    EXPECT_TRUE(GameObject::find("Sparks"));
    h.runFor(0.2);
    EXPECT_FALSE(GameObject::find("Sparks"));
}

// The game runs at a tenth of its speed while paused; this removal counts real seconds all the same.
TEST(DestroyTimerTest, RemovesItsObjectAfterTwoRealSecondsEvenWhilePaused) {
    gametest::GameHarness h;
    h.loadScene("Fx", [](engine::Scene&) { GameObject::create("Flash").addComponent<game::DestroyTimer>(); });
    engine::Time::setTimeScale(0.1f);
    h.runFor(1.9);
    EXPECT_TRUE(GameObject::find("Flash"));
    h.runFor(0.2);
    EXPECT_FALSE(GameObject::find("Flash"));
}

TEST(MoutainManagerTest, ShowsExactlyOneBackgroundAndDrawsAgainAtEachRun) {
    gametest::GameHarness h;
    GameObject* hills = nullptr;
    h.loadScene("Level", [&](engine::Scene&) {
        GameObject::create("EventManager").addComponent<game::EventManager>();
        hills = &GameObject::create("Hills");
        for (int i = 0; i < 4; ++i) GameObject::create("Hill" + std::to_string(i), &hills->transform());
        hills->addComponent<game::MoutainManager>();
    });
    h.runFrames(1);
    std::set<std::string> seen;
    for (int run = 0; run < 12; ++run) {
        int shown = 0;
        for (int i = 0; i < hills->transform().childCount(); ++i) {
            GameObject& hill = hills->transform().child(i)->gameObject();
            if (hill.activeSelf()) ++shown, seen.insert(hill.name());
        }
        EXPECT_EQ(shown, 1);
        game::EventManager::TriggerEvent("StartGame");
    }
    EXPECT_GT(seen.size(), 1u) << "a new variant is drawn at each run";
}

// The moon of the menu sky shows on about one scene start in three, somewhere along the top of the sky.
TEST(MoonManagerTest, ShowsNowAndThenAlongTheTopOfTheSky) {
    int shown = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        engine::testing::HarnessOptions o;
        o.seed = seed;
        gametest::GameHarness h(o);
        h.loadScene("Sky",
                    [](engine::Scene&) { GameObject::create("Moon").addComponent<game::MoonManager>(); });
        h.runFrames(1);
        GameObject* moon = GameObject::find("Moon");
        if (!moon) continue;
        ++shown;
        engine::Vec3 p = moon->transform().position();
        EXPECT_EQ(p.y, 2);
        EXPECT_GE(p.x, -2);
        EXPECT_LE(p.x, 2);
    }
    EXPECT_GE(shown, 4);
    EXPECT_LE(shown, 18);
}

// The title sign hangs still until a UFO (or a part of one) flies into it; anything else leaves it.
TEST(TitleGameManagerTest, AUfoKnocksTheSignDown) {
    struct Case {
        const char* intruder;
        bool falls;
    };
    for (const Case& c : {Case{"UfoSaw(Clone)", true}, Case{"Ball", false}}) {
        SCOPED_TRACE(c.intruder);
        gametest::GameHarness h;
        engine::Rigidbody2D* sign = nullptr;
        engine::BoxCollider2D* box = nullptr;
        GameObject* intruder = nullptr;
        h.loadScene("Title", [&](engine::Scene&) {
            GameObject& s = GameObject::create("TitleSign");
            sign = &s.addComponent<engine::Rigidbody2D>();
            sign->setBodyType(engine::RigidbodyType2D::Kinematic);
            box = &s.addComponent<engine::BoxCollider2D>();
            box->setTrigger(true);
            s.addComponent<game::TitleGameManager>().rigidbody2D = sign;
            intruder = &GameObject::create(c.intruder);
            intruder->transform().setPosition({0, 1.5f, 0});  // falls into the sign
            intruder->addComponent<engine::Rigidbody2D>();
            intruder->addComponent<engine::CircleCollider2D>();
        });
        h.runFrames(2);
        EXPECT_FALSE(sign->isDynamic());
        h.runFor(1);
        EXPECT_EQ(sign->isDynamic(), c.falls);
        EXPECT_EQ(box->isTrigger(), !c.falls);
    }
}

}  // namespace
