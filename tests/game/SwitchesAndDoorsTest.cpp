// Repeated hits on the machine switches and the lock door: a switch struck again while it is locked does
// not toggle back, a hammer switched off mid-stroke ends it, a spent saw switch stays spent, and a key
// that touches twice opens its door once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "game/world/HammerTrap.h"
#include "game/world/LockDoor.h"
#include "game/world/SwitchHammer.h"
#include "game/world/SwitchHinge.h"
#include "game/world/SwitchSaw.h"
#include "tests/game/GameHarness.h"

using engine::GameObject;
using Kind = game::SwitchStrike::Kind;

namespace {

// The harness is a member, so each test starts with a scene of its own, and no switch or door
// carries over from one test to the next.
class Repeats : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Workshop", [](engine::Scene&) {});
        // The tests count log lines, and the log is shared by the whole program: lines left by an
        // earlier test or by loading the scene would spoil the counts.
        engine::Log::clear();
    }
    gametest::GameHarness h;
};

// A switch that toggles and then ignores contacts for 10 s.
struct Toggle {
    // The functions hold references to components of the loaded scene, so a Toggle must not be
    // used after that scene is gone.
    std::function<void(Kind)> strike;
    std::function<bool()> isOn;
    std::function<bool()> machineRuns;  // what the switch drives
};

struct ToggleCase {
    const char* name;
    // The table is filled before any test has loaded a scene, so it keeps a function, and the test
    // body calls it once the scene is there.
    std::function<Toggle()> build;
};

const ToggleCase kToggles[] = {
    {"HammerSwitch",
     [] {
         auto& s = GameObject::create("Switch").addComponent<game::SwitchHammer>();
         auto& hammer = GameObject::create("Hammer").addComponent<game::HammerTrap>();
         // The hammer must not start by itself, or machineRuns could be true without the switch
         // having done anything.
         hammer.playOnStart = false;
         s.hammerTrap = &hammer;
         return Toggle{[&s](Kind k) { s.struck(k); }, [&s] { return s.isOn; },
                       [&hammer] { return hammer.play && hammer.strokes() > 0; }};
     }},
    {"HingeSwitch",
     [] {
         auto& s = GameObject::create("Switch").addComponent<game::SwitchHinge>();
         s.isOn = false;
         // This switch has no machine attached here, so machineRuns is a constant and proves
         // nothing for it.
         return Toggle{[&s](Kind k) { s.struck(k); }, [&s] { return s.isOn; }, [] { return true; }};
     }},
};

class Toggles : public Repeats, public ::testing::WithParamInterface<ToggleCase> {};

// The strikes come at 0, 5 and 10.1 s. The ignored ones at 5 s must not renew the lock: if they
// did, it would last until 15 s and the strike at 10.1 s would be lost.
TEST_P(Toggles, AStrikeWithinTenSecondsOfTheLastIsIgnoredAndOneAfterThemTogglesBack) {
    Toggle t = GetParam().build();
    h.runFrames(1);
    // The two switches start in different states, so the test compares with the starting state
    // rather than with true or false.
    const bool before = t.isOn();
    t.strike(Kind::Hard);
    EXPECT_NE(t.isOn(), before);
    h.runFor(5);
    t.strike(Kind::Weapon);
    t.strike(Kind::Hard);
    EXPECT_NE(t.isOn(), before) << "toggled back while locked";
    // Each toggle that counts logs one line, so the two strikes at 5 s must leave the count at 1.
    EXPECT_EQ(engine::Log::count("switch: "), 1);
    h.runFor(5.1);
    t.strike(Kind::Hard);
    EXPECT_EQ(t.isOn(), before);
    EXPECT_EQ(engine::Log::count("switch: "), 2);
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Switches, Toggles, ::testing::ValuesIn(kToggles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Repeats, HammerSwitchedOffAndOnAgainPoundsAnew) {
    // This relies on the hammer switch being the first row. With the hinge switch there, the
    // machineRuns check would pass whatever happened.
    Toggle t = kToggles[0].build();
    h.runFrames(1);
    t.strike(Kind::Hard);  // off
    h.runFor(10.1);
    t.strike(Kind::Hard);  // on: a stroke at once
    EXPECT_TRUE(t.isOn());
    // No frame runs after the strike, so the stroke must already be counted when struck returns.
    EXPECT_TRUE(t.machineRuns());
}

TEST_F(Repeats, AHammerSwitchedOffMidStrokeEndsTheStrokeAndTheRiseAndStaysUp) {
    GameObject& mark = h.createObject("MoveHere");
    mark.transform().setPosition({0, -2, 0});
    GameObject& head = h.createObject("Hammer");
    head.transform().setPosition({0, 1, 0});
    auto& hammer = head.addComponent<game::HammerTrap>();
    // With this off, the call to startHammer below accounts for the single stroke expected at the
    // end.
    hammer.playOnStart = false;
    hammer.moveHere = &mark;
    auto& s = h.createObject("Switch").addComponent<game::SwitchHammer>();
    s.hammerTrap = &hammer;
    h.runFrames(1);
    hammer.startHammer();
    h.runFor(1);
    s.struck(Kind::Hard);  // off, half-way down
    // The head is back at the top when the loop ends, so its lowest point has to be recorded frame
    // by frame. 120 frames are two seconds at 60 a second.
    float lowest = head.transform().position().y;
    for (int frame = 0; frame < 60 * 2; ++frame) {
        h.runFrames(1);
        lowest = std::min(lowest, head.transform().position().y);
    }
    // A hammer that froze or turned back when switched off would never get near -2.
    EXPECT_NEAR(lowest, -2, 0.02f);                        // the stroke ends
    EXPECT_NEAR(head.transform().position().y, 1, 0.01f);  // and so does the rise
    h.runFor(4);
    EXPECT_NEAR(head.transform().position().y, 1, 0.01f);
    // The four extra seconds give a hammer that was still playing time to strike again, which
    // would raise the count to 2.
    EXPECT_EQ(hammer.strokes(), 1);
}

TEST_F(Repeats, ASawSwitchDropsItsSawOnceAndAfterwardsArrowsDoNothingWhileKnocksShowTheHint) {
    auto& s = h.createObject("SawSwitch").addComponent<game::SwitchSaw>();
    GameObject& hint = h.createObject("Hint");
    // The hint starts hidden, so finding it active later shows that a strike turned it on.
    hint.setActive(false);
    s.mess = &hint;
    h.runFrames(1);
    s.struck(Kind::Weapon);
    s.struck(Kind::Weapon);
    EXPECT_FALSE(s.isOn);
    EXPECT_EQ(engine::Log::count("drops the saw"), 1);
    // Even the second arrow, which hits a spent switch, must not bring up the hint; the Hard
    // strike below does.
    EXPECT_FALSE(hint.activeSelf());
    s.struck(Kind::Hard);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(engine::Log::count("drops the saw"), 1);
}

// A locked door whose leaves swing open by 90 degrees over a second, each with a light, and its key.
struct Door {
    game::LockDoor* lock;
    GameObject* key;
    GameObject* leaves[2];

    // Needs a scene already loaded in the harness. The scene owns the objects made here, and Door
    // keeps plain pointers to them.
    explicit Door(gametest::GameHarness& h) {
        GameObject& go = h.createObject("LockDoor");
        go.addComponent<engine::BoxCollider2D>();
        lock = &go.addComponent<game::LockDoor>();
        for (int i = 0; i < 2; ++i) {
            GameObject& leaf = h.createObject(i ? "Door2" : "Door1");
            auto& swing = leaf.addComponent<engine::TweenAnimation>();
            swing.animationType = engine::TweenAnimationType::LocalRotate;
            swing.endValueV3 = {0, 0, 90};
            // The 90 degrees are added to the angle at which the swing starts. The leaves start at
            // 0, so one swing ends at 90.
            swing.isRelative = true;
            swing.autoPlay = false;
            // The light has to stay the leaf's first child, because light() reads child(0); the
            // key's light is found the same way.
            h.createObject("Light", &leaf.transform()).addComponent<engine::SpriteRenderer>();
            leaves[i] = &leaf;
        }
        lock->door1 = leaves[0];
        lock->door2 = leaves[1];
        key = &h.createObject("Key");
        h.createObject("Light", &key->transform()).addComponent<engine::SpriteRenderer>();
        lock->Key = key;
    }
    float angle(int i) const { return leaves[i]->transform().localEulerAngles().z; }
    engine::Color light(int i) const {
        return leaves[i]->transform().child(0)->gameObject().getComponent<engine::SpriteRenderer>()->color();
    }
    engine::Color keyLight() const {
        return key->transform().child(0)->gameObject().getComponent<engine::SpriteRenderer>()->color();
    }
};

TEST_F(Repeats, AKeyArrivingTwiceOpensTheDoorOnceAndAnythingElseLeavesItShut) {
    Door door(h);
    GameObject& crate = h.createObject("Crate");
    h.runFrames(1);
    door.lock->touchedBy(crate);
    EXPECT_FALSE(door.lock->isOpen());
    // The key's light must be lit before the opening, or the check for black at the end would show
    // nothing.
    EXPECT_NE(door.keyLight(), engine::Color::black());
    door.lock->touchedBy(*door.key);
    EXPECT_TRUE(door.lock->isOpen());
    // Checked before any frame runs: the way is clear at once, not when the leaves have finished
    // swinging.
    EXPECT_FALSE(door.lock->getComponent<engine::BoxCollider2D>()->enabled());
    // The key bounces and touches again half-way through the swing: the leaves do not start over.
    h.runFor(0.5);
    // The angles checked below would expose a restart: a relative swing begun again at, say, 45
    // degrees would end at 135 instead of 90.
    door.lock->touchedBy(*door.key);
    // Another object with the same name as the key. By now the door is open, so it must not set
    // off a second opening either.
    GameObject& secondKey = h.createObject("Key");
    door.lock->touchedBy(secondKey);
    h.runFor(1.5);
    EXPECT_NEAR(door.angle(0), 90, 0.5f);
    EXPECT_NEAR(door.angle(1), 90, 0.5f);
    EXPECT_EQ(door.light(0), engine::Color::black());
    EXPECT_EQ(door.light(1), engine::Color::black());
    EXPECT_EQ(door.keyLight(), engine::Color::black()) << "the key's own light stays lit";
    EXPECT_EQ(engine::Log::count("opens"), 1);
}

}  // namespace
