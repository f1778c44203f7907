// The engine's continuous collision: fast bodies stop at thin static and kinematic shapes (bullets also at
// dynamic ones), and bodies pressed deep into a static shape come back out. Each case also runs with the
// sweep off, where the same throw goes through: the case is one the sweep has to catch. And a pile the
// sweep has settled falls asleep about when raw Box2D's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ReferencePit.h"

using namespace engine;
using engine::testing::Harness;

namespace {

PhysicsWorld& world() { return SceneManager::activeScene().extension<PhysicsWorld>(); }

void runSteps(Harness& h, long steps) {
    long target = world().stepCount() + steps;
    while (world().stepCount() < target) h.runFrames(1);
}

enum class Shot { SmallBall, SpinningPlank, Bullet };
enum class Wall { Static, Kinematic, HeavyDynamic };

struct Case {
    const char* name;
    Shot shot;
    Wall wall;
};

// A 10 cm thick wall at x = 0 and something thrown at it from x = -3 at 90 m/s (1.8 m a step).
GameObject& setUp(Harness& h, const Case& c) {
    world().setGravity({0, 0});
    auto& wall = h.createObject("Wall");
    wall.addComponent<BoxCollider2D>().setSize({0.1f, 3});
    if (c.wall != Wall::Static) {
        auto& rb = wall.addComponent<Rigidbody2D>();
        rb.setBodyType(c.wall == Wall::Kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
        rb.setMass(1000);
    }
    auto& shot = h.createObject("Shot");
    shot.transform().setPosition({-3, 0, 0});
    auto& rb = shot.addComponent<Rigidbody2D>();
    rb.setMass(0.3f);
    if (c.shot == Shot::SpinningPlank) {
        shot.addComponent<BoxCollider2D>().setSize({0.6f, 0.05f});
        rb.setAngularVelocity(720);
    } else {
        shot.addComponent<CircleCollider2D>().setRadius(0.1f);
    }
    rb.setBullet(c.shot == Shot::Bullet);
    rb.setVelocity({90, 0});
    return shot;
}

TEST(ContinuousCollision, FastThingsStopAtAThinWallThatTheyCrossWithoutIt) {
    const Case cases[] = {
        {"small ball, static wall", Shot::SmallBall, Wall::Static},
        {"spinning thin plank, static wall", Shot::SpinningPlank, Wall::Static},
        {"small ball, kinematic wall", Shot::SmallBall, Wall::Kinematic},
        {"bullet, heavy dynamic wall", Shot::Bullet, Wall::HeavyDynamic},
    };
    for (const Case& c : cases)
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", sweep on" : ", sweep off"));
            Harness h;
            GameObject& shot = setUp(h, c);
            world().setContinuous(on);
            float farthest = -3;
            for (int i = 0; i < 10; ++i) {
                runSteps(h, 1);
                farthest = std::max(farthest, shot.transform().position().x);
            }
            if (on) EXPECT_LT(farthest, 0.0f);
            else EXPECT_GT(farthest, 0.5f);
        }
}

TEST(ContinuousCollision, ANonBulletPassesAThinDynamicWallAsBox2DLetsIt) {
    // Only bullets are swept against other dynamic bodies: everything else meets them in the step itself.
    Harness h;
    GameObject& shot = setUp(h, {"ball", Shot::SmallBall, Wall::HeavyDynamic});
    runSteps(h, 10);
    EXPECT_GT(shot.transform().position().x, 0.5f);
}

TEST(ContinuousCollision, ABodyPressedDeepIntoTheGroundIsLiftedOutInOneStep) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "sweep on" : "sweep off");
        Harness h;
        world().setGravity({0, 0});
        auto& ground = h.createObject("Ground");
        ground.addComponent<BoxCollider2D>().setSize({20, 1});  // top at 0.5
        auto& box = h.createObject("Box");
        box.transform().setPosition({0, 0.5f + 0.25f - 0.2f, 0});  // 20 cm into the ground
        box.addComponent<Rigidbody2D>();
        box.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
        world().setContinuous(on);
        runSteps(h, 2);  // the first step finds the contact, the second one has it
        const float bottom = box.transform().position().y - 0.25f;
        // Lifted: back to where a sweep stops a body, the shapes' 1 cm skins overlapping by 1.5 cm.
        if (on) EXPECT_GT(bottom, 0.5f + 0.005f - 0.002f);
        else EXPECT_LT(bottom, 0.5f - 0.05f);
    }
}

// The reference pit, as raw Box2D with its own continuous pass steps it and as the engine steps it with its
// sweep, at each of these sizes. A pile settles chaotically, so the two fall asleep at different steps; "far
// longer" is more than a quarter longer. (A sweep that jostled the pile kept it awake 4 to 5 times as long.)
class SettledPile : public ::testing::TestWithParam<int> {};

TEST_P(SettledPile, FallsAsleepAboutWhenRawBox2dsDoes) {
    const int bodies = GetParam();
    engine::testing::RawPit raw(bodies);
    const int rawSteps = engine::testing::stepsUntilAsleep(
        raw.world(), [&] { raw.step(); }, 20000);
    ASSERT_GT(rawSteps, 0);
    Harness h;
    engine::testing::buildEnginePit(bodies);
    PhysicsWorld& w = world();
    ASSERT_TRUE(w.continuous());
    w.flush();
    const int limit = rawSteps + rawSteps / 4;
    const int steps = engine::testing::stepsUntilAsleep(
        w.box2d(), [&] { w.step(); }, limit);
    EXPECT_GT(steps, 0) << "still " << engine::testing::awakeDynamicBodies(w.box2d())
                        << " bodies awake after " << limit << " steps; raw Box2D's pile sleeps after "
                        << rawSteps;
}

INSTANTIATE_TEST_SUITE_P(Bodies, SettledPile, ::testing::Values(250, 500, 1000, 2000));

}  // namespace
