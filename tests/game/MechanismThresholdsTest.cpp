// How hard each level mechanism must be hit: at its threshold it acts, just below it does not. The rule
// of each is driven with the exact impact force a contact would report.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Cannon.h"
#include "game/actors/CannonAutoShot.h"
#include "game/actors/SwitchRocket.h"
#include "game/world/AppleBag.h"
#include "game/world/ChestManager.h"
#include "game/world/HammerTrap.h"
#include "game/world/SwitchHammer.h"
#include "game/world/SwitchHinge.h"
#include "game/world/SwitchSaw.h"
#include "game/world/TreasureManager.h"
#include "tests/game/GameHarness.h"

using engine::GameObject;

namespace {

// A thing that was hit, told apart by whether it acted.
struct Hit {
    // Both functions refer to an object in the loaded scene and, for some mechanisms, to the other
    // body, so they may be called only while those exist.
    std::function<void(float impact)> hit;
    std::function<bool()> acted;
};

// The other side of a contact: a plain body whose collider carries no tag.
struct Other {
    // Declared before shape, which is made from it: members are initialised in order, and the
    // collider lives on this object.
    std::unique_ptr<GameObject> go = GameObject::createDetached("Crate");
    engine::BoxCollider2D* shape = &go->addComponent<engine::BoxCollider2D>();
};

using Builder = std::function<Hit(Other&)>;

// The mechanism comes as a function and not as an object because the table is filled before any
// engine or scene exists. Each test calls it once its scene is loaded.
struct ThresholdCase {
    const char* name;
    float threshold;
    Builder build;
};

// Makes a body with a collider and no gravity, so it does not fall during the frame run before the
// hit.
GameObject& thing(const char* name) {
    GameObject& go = GameObject::create(name);
    go.addComponent<engine::Rigidbody2D>().setGravityScale(0);
    go.addComponent<engine::BoxCollider2D>();
    return go;
}

// Sends the strike through the classification of contacts, then hands the result to the switch.
// This way the threshold, the tags and the switch's reaction are tested together. The switch and
// the other body are held by reference and must outlive the returned functions.
template <class Switch>
Hit strikeSwitch(Switch& s, Other& o, float threshold, std::function<bool()> acted) {
    return {[&s, &o, threshold](float impact) {
                s.struck(game::SwitchStrike::classify(*o.go, *o.shape, impact, threshold));
            },
            std::move(acted)};
}

// Thresholds are written as numbers although the switches have constants for them. The numbers are
// what the test expects: if the constant for the rocket switch rose to 3, a hit of 2.5 would no
// longer act and its row would fail.
const ThresholdCase kCases[] = {
    {"Chest", 1,
     [](Other& o) {
         auto& c = thing("Chest (1)").addComponent<game::ChestManager>();
         return Hit{[&c, &o](float i) { c.hitBy(*o.go, i); }, [&c] { return c.isOpened(); }};
     }},
    {"AppleBag", 1,
     [](Other&) {
         auto& b = thing("Bag").addComponent<game::AppleBag>();
         return Hit{[&b](float i) { b.hitBy(i); }, [&b] { return b.isOpened(); }};
     }},
    {"AutomaticCannon", 1,
     [](Other&) {
         auto& c = thing("Auto").addComponent<game::CannonAutoShot>();
         return Hit{[&c](float i) { c.hitBy(i); }, [&c] { return c.isBroken(); }};
     }},
    {"Treasure", 2,
     [](Other&) {
         auto& t = thing("Treasure1").addComponent<game::TreasureManager>();
         return Hit{[&t](float i) { t.hitBy(i); }, [&t] { return t.isOpened(); }};
     }},
    {"Cannon", 2,
     [](Other& o) {
         auto& c = thing("Cannon").addComponent<game::Cannon>();
         return Hit{[&c, &o](float i) { c.hitBy(*o.go, i); }, [&c] { return c.hasFired(); }};
     }},
    {"RocketSwitch", 2.5f,
     [](Other& o) {
         auto& s = thing("Switch").addComponent<game::SwitchRocket>();
         // A switch begins on and goes off when it is struck, so "acted" is read as not being on.
         return strikeSwitch(s, o, game::SwitchRocket::kThreshold, [&s] { return !s.isOn; });
     }},
    {"HammerSwitch", 3,
     [](Other& o) {
         auto& s = thing("Switch").addComponent<game::SwitchHammer>();
         s.hammerTrap = &thing("Hammer").addComponent<game::HammerTrap>();
         // Keeps the trap from starting by itself, so that the switch alone decides whether it
         // moves.
         s.hammerTrap->playOnStart = false;
         return strikeSwitch(s, o, game::SwitchStrike::kThreshold, [&s] { return !s.isOn; });
     }},
    {"HingeSwitch", 3,
     [](Other& o) {
         auto& s = thing("Switch").addComponent<game::SwitchHinge>();
         return strikeSwitch(s, o, game::SwitchStrike::kThreshold, [&s] { return !s.isOn; });
     }},
    {"SawSwitch", 3,
     [](Other& o) {
         auto& s = thing("Switch").addComponent<game::SwitchSaw>();
         return strikeSwitch(s, o, game::SwitchStrike::kThreshold, [&s] { return !s.isOn; });
     }},
};

class Thresholds : public ::testing::TestWithParam<ThresholdCase> {
protected:
    void SetUp() override {
        // The builders create their objects in the active scene, so an empty one is loaded first.
        h.loadScene("Workshop", [](engine::Scene&) {});
    }
    gametest::GameHarness h;
};

// Two separate copies of the mechanism are hit, one just below the threshold and one exactly at
// it, for example with 2.49 and 2.5. With a single copy the first hit could influence the second.
TEST_P(Thresholds, ActsAtTheThresholdAndNotJustBelowIt) {
    const ThresholdCase& c = GetParam();
    // Declared before the two hits that refer to them, so they are destroyed after them.
    Other below, at;
    Hit soft = c.build(below);
    Hit hard = c.build(at);
    // Gives the new objects a frame to start up before they are struck.
    h.runFrames(1);
    soft.hit(c.threshold - 0.01f);
    hard.hit(c.threshold);
    EXPECT_FALSE(soft.acted()) << "acted on " << c.threshold - 0.01f;
    EXPECT_TRUE(hard.acted()) << "stayed put on " << c.threshold;
}

INSTANTIATE_TEST_SUITE_P(Mechanisms, Thresholds, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Records how hard each contact that began on its object was.
struct ImpactProbe : engine::Behaviour {
    // Negative until a contact begins, which is what the wait for a value of 0 or more relies on.
    float impact = -1;
    void onCollisionEnter(const engine::Collision2D& c) override { impact = c.impactForce(); }
};

// The rocket switch's own threshold (2.5, below the other switches' 3) through a real contact: a crate
// thrown at it at several speeds, each switch acting exactly when its contact reported 2.5 or more.
TEST(RocketSwitch, ARealHitLaunchesItFromTwoAndAHalfOn) {
    // These make sure the chosen speeds really cover the interesting ranges. Without them the test
    // could pass with all contacts above 3 or all below 2.5, and say nothing about the limit
    // between the two kinds of switch.
    bool sawBetween = false, sawBelow = false;
    for (float speed : {1.5f, 2.2f, 2.7f, 2.9f, 4.0f}) {
        SCOPED_TRACE(speed);
        // A new engine for each speed, so a switch launched by one crate does not affect the next
        // try.
        gametest::GameHarness h;
        game::SwitchRocket* sw = nullptr;
        ImpactProbe* probe = nullptr;
        engine::Rigidbody2D* crate = nullptr;
        h.loadScene("Workshop", [&](engine::Scene&) {
            GameObject& s = GameObject::create("Switch");
            s.addComponent<engine::Rigidbody2D>().setBodyType(engine::RigidbodyType2D::Static);
            s.addComponent<engine::BoxCollider2D>().setSize({1, 1});
            sw = &s.addComponent<game::SwitchRocket>();
            probe = &s.addComponent<ImpactProbe>();
            GameObject& c = GameObject::create("Crate");
            // The faces are 2 - 0.5 - 0.25 = 1.25 units apart. Even the slowest crate, at 1.5
            // units per second, covers that in under a second, well within the 3 seconds allowed.
            c.transform().setPosition({-2, 0, 0});
            crate = &c.addComponent<engine::Rigidbody2D>();
            crate->setGravityScale(0);
            crate->setMass(1);
            c.addComponent<engine::BoxCollider2D>().setSize({0.5f, 0.5f});
        });
        h.runFrames(1);
        crate->setVelocity({speed, 0});
        ASSERT_TRUE(h.runUntil([&] { return probe->impact >= 0; }, 3)) << "the crate never hit";
        // The switch is compared with the force the contact reported and not with the speed,
        // because the force of a real contact is worked out by the physics. Both sides must agree,
        // so acting too early fails as well as not acting.
        EXPECT_EQ(!sw->isOn, probe->impact >= game::SwitchRocket::kThreshold) << "impact " << probe->impact;
        sawBetween |= probe->impact >= 2.5f && probe->impact < game::SwitchStrike::kThreshold;
        sawBelow |= probe->impact < 2.5f;
    }
    EXPECT_TRUE(sawBetween) << "no hit landed between the rocket switch's threshold and the others'";
    EXPECT_TRUE(sawBelow);
    EXPECT_FLOAT_EQ(game::SwitchRocket::kThreshold, 2.5f);
}

TEST(SwitchStrike, GroundIsIgnoredWeaponsAlwaysStrikeAndTheArrowTagIsReadFromTheTouchingCollider) {
    gametest::GameHarness h;
    // Body and touching part are separate objects, each with its own tag, so a case shows which of
    // the two the classification looked at. The threshold is 3 throughout.
    auto kind = [](const char* bodyTag, const char* colliderTag, float impact) {
        auto body = GameObject::createDetached("Body");
        body->setTag(bodyTag);
        auto part = GameObject::createDetached("Part");
        part->setTag(colliderTag);
        auto& shape = part->addComponent<engine::BoxCollider2D>();
        return game::SwitchStrike::classify(*body, shape, impact, 3);
    };
    using K = game::SwitchStrike::Kind;
    // A force of 50 is far above the threshold, so the ground tag must count before the force
    // does.
    EXPECT_EQ(kind("Untagged", "ground", 50), K::Ignored);
    // A force of 0.1 is far below the threshold, so the tag alone makes this a weapon.
    EXPECT_EQ(kind("Player", "arrow", 0.1f), K::Weapon);
    EXPECT_EQ(kind("heavyhammer", "Untagged", 0.1f), K::Weapon);
    EXPECT_EQ(kind("arrow", "Untagged", 0.1f), K::Soft);        // an arrow body whose touching part is plain
    EXPECT_EQ(kind("Untagged", "heavyhammer", 0.1f), K::Soft);  // the hammer's tag sits on its body
    // Exactly the threshold already counts as hard, since the limit belongs to the acting side.
    EXPECT_EQ(kind("Untagged", "Untagged", 3), K::Hard);
}

}  // namespace
