// The player's weapon: creation from the stored choice, finger following, the blade and the flying saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ActorsTestUtil.h"
#include "GameHarness.h"
#include "engine/audio/AudioManager.h"
#include "engine/input/Input.h"
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/kits/slicing/Slicer2D.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/BladeControl.h"
#include "game/actors/Bomb.h"
#include "game/actors/SawBullet.h"
#include "game/actors/SawBulletControl.h"
#include "game/actors/SawMachine.h"
#include "game/actors/Sheep.h"
#include "game/actors/Weapon.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/StoreKeys.h"
#include "game/level/MainScript.h"
#include "game/world/ChestManager.h"
#include "game/world/GlassItem.h"
#include "game/world/TreasureManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {

// Counts the history entries that equal "play:" plus the name exactly, so the result covers the
// sounds since the last clearHistory(). A test that wants the sounds of one phase clears the
// history first.
int played(const std::string& sound) {
    const auto& h = engine::AudioManager::history();
    return int(std::count(h.begin(), h.end(), "play:" + sound));
}

class WeaponScene : public ::testing::Test {
protected:
    gametest::GameHarness h;
    gametest::EventCounter* stops = nullptr;
    engine::Camera* camera = nullptr;

    // The event manager, the counter and the camera are made inside the load callback, so `stops`
    // and `camera` are null until loadScene() has run. One frame then passes and the audio history
    // is cleared, which keeps sounds from loading out of the counts.
    void SetUp() override {
        h.loadScene("E1", [this](engine::Scene&) {
            GameObject::create("EventManager").addComponent<game::EventManager>();
            stops = &GameObject::create("Counters").addComponent<gametest::EventCounter>();
            stops->listen("StopGame");
            auto& cam = GameObject::create("Camera");
            cam.setTag("MainCamera");
            cam.transform().setPosition({0, 0, -10});
            camera = &cam.addComponent<engine::Camera>();
        });
        h.runFrames(1);
        engine::AudioManager::clearHistory();
    }

    // With the default size and no gravity, two bodies 0.4 apart overlap from the start: the half
    // sizes add up to 0.25 + 0.25 = 0.5, which leaves 0.1 of overlap. The tests place a target at
    // y 0.4 over a blade or saw at y 0 for this reason, and nothing has to fall or move to make
    // contact.
    GameObject& body(const std::string& name, const std::string& tag, Vec3 at, float size = 0.5f,
                     float gravity = 0, bool isStatic = false) {
        return gametest::body(name, tag, at, size, gravity, isStatic);
    }
    game::SawBullet& saw(Vec3 at, float gravity = 0) {
        return body("Saw", "saw", at, 0.5f, gravity).addComponent<game::SawBullet>();
    }
};

// ---- creating the weapon ----------------------------------------------------------------------------

class WeaponChoice : public WeaponScene {
protected:
    // The fixture owns both prefabs and weapon() passes on plain pointers to them, so they must
    // outlive every frame in which a weapon may be made.
    std::unique_ptr<GameObject> first = gametest::prefab(R"({ "name": "Saw0", "tag": "Player" })");
    std::unique_ptr<GameObject> second = gametest::prefab(R"({ "name": "Saw1", "tag": "Player" })");

    // The stored choice is an index into this list: 0 makes Saw0 and 1 makes Saw1. The list is
    // filled before the component's first frame, after which the tests look for the result.
    game::Weapon& weapon() {
        auto& w = h.createObject("Weapon").addComponent<game::Weapon>();
        w.listWeapon = {first.get(), second.get()};
        return w;
    }
    // Lists names, not pointers, so that a failure prints what was found. The "(Clone)" ending
    // tells a made weapon from its prefab, which carries the same Player tag.
    static std::vector<std::string> players() {
        std::vector<std::string> out;
        for (GameObject* go : GameObject::findGameObjectsWithTag("Player")) out.push_back(go->name());
        return out;
    }
};

TEST_F(WeaponChoice, WithNoStoredChoiceWeapon0IsMadeAtItsPlace) {
    weapon();
    h.runFrames(1);
    ASSERT_EQ(players(), std::vector<std::string>{"Saw0(Clone)"});
    EXPECT_EQ(GameObject::findWithTag("Player")->transform().position(), (Vec3{0, -2.2f, 0}));
}

TEST_F(WeaponChoice, CreateWeaponReplacesEveryPlayerObjectWithTheNewChoice) {
    // Without this the choice of 1 would count as not bought and give Saw0, as the case {1, false}
    // of the next test shows.
    game::Progress::saveBool(game::StoreKeys::weaponLocked(1), false);  // bought
    engine::Settings::setInt("Weapon", 1);
    weapon();
    h.runFrames(1);
    EXPECT_EQ(players(), std::vector<std::string>{"Saw1(Clone)"});
    // The weapon did not make this object, it merely shares the tag. Its absence from the final
    // list shows that the old weapon is cleared by tag and not through a remembered instance.
    h.createObject("Stray").setTag("Player");
    engine::Settings::setInt("Weapon", 0);
    game::EventManager::TriggerEvent("CreateWeapon");
    h.runFrames(1);
    EXPECT_EQ(players(), std::vector<std::string>{"Saw0(Clone)"});
}

// A choice edited in the settings file, of a weapon that does not exist or was never bought, gets the
// free first weapon; the old one is cleared either way.
TEST_F(WeaponChoice, OnlyAnOwnedChoiceIsMadeAnyOtherGivesWeapon0) {
    weapon();
    h.runFrames(1);
    struct Case {
        int choice;
        bool bought;
        const char* made;
    };
    // 7 lies past the end of the two-entry list and -1 before its start; `bought` is true there so
    // that the range alone decides. The last two cases keep the index valid and change just the
    // ownership, and the final one shows that the fallback to Saw0 does not swallow a good choice.
    for (Case c : {Case{7, true, "Saw0(Clone)"},
                   {-1, true, "Saw0(Clone)"},
                   {1, false, "Saw0(Clone)"},
                   {1, true, "Saw1(Clone)"}}) {
        // The store keeps "locked", the opposite of the table's `bought`, hence the negation. The
        // flag is always that of entry 1, whatever the choice.
        game::Progress::saveBool(game::StoreKeys::weaponLocked(1), !c.bought);
        engine::Settings::setInt("Weapon", c.choice);
        game::EventManager::TriggerEvent("CreateWeapon");
        h.runFrames(1);
        EXPECT_EQ(players(), std::vector<std::string>{c.made})
            << c.choice << (c.bought ? " bought" : " locked");
    }
}

// ---- following the finger ---------------------------------------------------------------------------

TEST_F(WeaponScene, ATouchThatBeginsAndEndsInOneFrameMovesNothing) {
    GameObject& machine = h.createObject("Machine");
    machine.addComponent<game::SawMachine>();
    machine.transform().setPosition({0, -2.2f, 0});
    // Both calls come before the first frame, so press and release arrive together. The point lies
    // up and to the right of the machine, so following it even for one frame would show in the
    // position.
    engine::Input::pointerDown({600, 200});
    engine::Input::pointerUp({600, 200});
    h.runFrames(3);
    EXPECT_EQ(machine.transform().position(), (Vec3{0, -2.2f, 0}));
}

// Screen points are in pixels with y growing downwards: {0, 0} is the top left and {720, 1280} the
// bottom right. The expected x and y are world units with y growing upwards, after the lift above
// the finger and the limits of the reach have been applied.
struct ReachCase {
    const char* name;
    Vec2 screen;
    float x, y;  // the nearest point of the reach
};

class FingerReach : public WeaponScene, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(FingerReach, AFingerOutsideTheReachDrivesTheWeaponToItsNearestPoint) {
    GameObject& machine = h.createObject("Machine");
    machine.addComponent<game::SawMachine>();
    machine.transform().setPosition({0, -2.2f, 0});
    engine::Input::pointerDown(GetParam().screen);
    h.runFrames(1);  // the touch begins: nothing yet
    EXPECT_EQ(machine.transform().position(), (Vec3{0, -2.2f, 0}));
    h.runFrames(1);
    // Taken after exactly one frame of following, to measure the step itself; the position after
    // the longer run shows where the motion ends.
    Vec3 once = machine.transform().position();
    // Each frame leaves 70 % of the remaining way, so after 61 frames about 0.7^61, far below a
    // millionth, is left. That is well inside the 1e-3 tolerance.
    h.runFrames(60);
    Vec3 at = machine.transform().position();
    EXPECT_NEAR(at.x, GetParam().x, 1e-3f);
    EXPECT_NEAR(at.y, GetParam().y, 1e-3f);
    // 30 % of the way in one frame.
    EXPECT_NEAR(once.x, 0.3f * GetParam().x, 1e-3f);
    // The y step is measured from the start at -2.2. For TopLeft the way is 2.6 long, so one frame
    // reaches -2.2 + 0.78 = -1.42; for BottomRight the target is the start height and y stays put.
    EXPECT_NEAR(once.y, -2.2f + 0.3f * (GetParam().y + 2.2f), 1e-3f);
    // The touch was held all along. Lifting it and running two more frames lets the release be
    // taken up before the test ends.
    engine::Input::pointerUp(GetParam().screen);
    h.runFrames(2);
}

// The reach these cases span is x from -1.1 to 1.1 and y from -2.2 to 0.4. FarRightMiddle has the
// finger at half height, world y 0, where the lift alone gives 0.4, so just its x is cut back. The
// names become part of the test names, which GoogleTest wants unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Corners, FingerReach,
                         ::testing::Values(ReachCase{"TopLeft", {0, 0}, -1.1f, 0.4f},
                                           ReachCase{"BottomRight", {720, 1280}, 1.1f, -2.2f},
                                           ReachCase{"FarRightMiddle", {719, 640}, 1.1f, 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponScene, AFingerInsideTheReachIsFollowedWithTheLift) {
    GameObject& machine = h.createObject("Machine");
    machine.addComponent<game::SawMachine>();
    // The finger is placed through the camera, so the test needs no pixel numbers. It stands at y
    // -1 and the machine is expected at -0.6, a lift of 0.4 with none in x.
    Vec2 screen = camera->worldToScreen({0.5f, -1, 0});
    engine::Input::pointerDown(screen);
    h.runFrames(80);
    EXPECT_NEAR(machine.transform().position().x, 0.5f, 0.02f);
    EXPECT_NEAR(machine.transform().position().y, -0.6f, 0.02f);
}

// ---- the blade --------------------------------------------------------------------------------------

TEST_F(WeaponScene, TheBladePopsBalloonsOpensChestsChipsWoodAndIgnoresGroundAndSaws) {
    // The groups stand 10 units apart, so each blade can touch just its own target and one short
    // run serves them all. The counts are totals over the scene: three blades with one hit each
    // give three sounds and three sparks.
    auto spark = gametest::prefab(R"({ "name": "Spark" })");
    auto blade = [&](float x) -> GameObject& {
        GameObject& go = body("Blade", "Player", {x, 0, 0});
        go.addComponent<game::BladeControl>().effect = spark.get();
        return go;
    };
    // The balloon's component sits on the root, while the tag and the collider are on a child. The
    // blade touches the child and the kill has to reach the component above it.
    GameObject& root = h.createObject("Balloon");
    auto& balloon = root.addComponent<game::BalloonEvil>();
    GameObject& part = h.createObject("Body", &root.transform());
    part.setTag("enemy body");
    part.addComponent<engine::Rigidbody2D>().setGravityScale(0);
    part.addComponent<engine::BoxCollider2D>().setSize({0.5f, 0.5f});
    part.transform().setPosition({0, 0.4f, 0});
    blade(0);

    GameObject& chest = body("Chest", "Chest", {10, 0.4f, 0});
    // One chest carries two components that open on their own; a single hit has to open both.
    auto& treasure = chest.addComponent<game::TreasureManager>();
    auto& coins = chest.addComponent<game::ChestManager>();
    blade(10);

    GameObject& wood = body("Wood", "Wooden", {20, 0.4f, 0});
    auto& block = wood.addComponent<game::GlassItem>();
    blade(20);

    h.runFrames(3);
    EXPECT_TRUE(balloon.IsKilled());
    EXPECT_TRUE(treasure.isOpened());
    EXPECT_TRUE(coins.isOpened());
    EXPECT_EQ(block.damageTaken(), 1);
    EXPECT_EQ(played("blade"), 3);
    EXPECT_EQ(gametest::copiesOf("Spark").size(), 3u);

    // The ground and flying saws get nothing from the blade (the saw has no effect of its own, so every
    // spark is the blade's).
    engine::AudioManager::clearHistory();
    body("Ground", "ground", {30, 0.4f, 0}, 0.5f, 0, true);
    blade(30);
    h.runFrames(3);
    EXPECT_EQ(played("blade"), 0);
    // A flying saw can play "blade" itself, as the long contact test shows, so the sound proves
    // nothing here. The total of sparks, still 3, covers the ground case as well.
    saw({40, 0.4f, 0});
    blade(40);
    h.runFrames(3);
    EXPECT_EQ(gametest::copiesOf("Spark").size(), 3u);
}

// ---- the flying saw ---------------------------------------------------------------------------------

TEST_F(WeaponScene, ASawKillsALivingSheepEndingTheRunAndLeavesADeadOneAlone) {
    // StartGame() leaves `isWin` false, which is checked first so that the true seen after the
    // kill is known to come from the saw.
    auto& run = h.createObject("GameManager").addComponent<game::MainScript>();
    h.runFrames(1);
    run.StartGame();
    ASSERT_FALSE(game::runState().isWin);
    GameObject& living = body("Sheep", "sheep", {0, 0.4f, 0});
    auto& sheep = living.addComponent<game::Sheep>();
    saw({0, 0, 0});
    h.runFrames(3);
    EXPECT_TRUE(sheep.ISDie());
    EXPECT_TRUE(game::runState().isWin);  // the run is over
    EXPECT_EQ(stops->count, 1);
    EXPECT_EQ(played("sheep die"), 1);

    GameObject& dead = body("DeadSheep", "sheep", {10, 0.4f, 0}, 0.5f, 1);
    // forceDie() itself raises StopGame and plays "sheep die", taking both totals from 1 to 2
    // before the saw exists. Nothing is reset in between, so a saw that killed the dead sheep
    // again would show as 3.
    dead.addComponent<game::Sheep>().forceDie();
    saw({10, 0, 0});
    h.runFrames(30);
    EXPECT_EQ(stops->count, 2);  // only the forceDie above
    EXPECT_EQ(played("sheep die"), 2);
}

TEST_F(WeaponScene, TwoSawsIgnoreEachOther) {
    saw({0, 0, 0});
    saw({0, 0.4f, 0});
    // The saws overlap from the first step, so ten frames give a contact that counted many chances
    // to make a sound.
    h.runFrames(10);
    EXPECT_EQ(played("blade"), 0);
}

TEST_F(WeaponScene, ALongContactPlaysBladeEveryStepButMakesAtMostOneEffectPerTenthOfASecond) {
    auto spark = gametest::prefab(R"({ "name": "Spark" })");
    // The saw slides along a frictionless floor, so the contact stays awake as a moving saw's does.
    GameObject& floor = body("Floor", "Untagged", {0, -1, 0}, 1, 0, true);
    floor.getComponent<engine::BoxCollider2D>()->setSize({40, 1});
    floor.getComponent<engine::BoxCollider2D>()->setFriction(0);
    // The floor's top is at -1 + 0.5 = -0.5 and the saw's lower edge at -0.26 - 0.25 = -0.51, so
    // they touch at once and gravity keeps them together. At speed 2 the saw covers about 2 units,
    // far from the floor's end at x 20.
    game::SawBullet& s = saw({0, -0.26f, 0}, 1);
    s.getComponent<engine::BoxCollider2D>()->setFriction(0);
    s.getComponent<engine::Rigidbody2D>()->setVelocity({2, 0});
    s.effect = spark.get();
    h.runFrames(2);
    engine::AudioManager::clearHistory();
    // The first contact has already made effects by now; they are subtracted so that just the
    // measured second counts.
    size_t before = gametest::copiesOf("Spark").size();
    h.runFor(1);
    // One second holds 50 steps of 0.02 s; two are allowed for where the frames begin and end.
    EXPECT_GE(played("blade"), 48);  // one per 0.02 s step
    size_t effects = gametest::copiesOf("Spark").size() - before;
    // One effect per 0.1 s makes 10 in a second, and one more or less depends on where the window
    // falls.
    EXPECT_GE(effects, 9u);
    EXPECT_LE(effects, 11u);
}

TEST_F(WeaponScene, ASawCutsRopesSetsOffBombsAndLetsSomePiecesFallThrough) {
    GameObject& rope = body("Rope", "rope", {0, 0.4f, 0});
    rope.addComponent<engine::HingeJoint2D>();
    saw({0, 0, 0});
    GameObject& bombGo = body("Bomb", "bomb", {10, 0.4f, 0});
    auto& bomb = bombGo.addComponent<game::Bomb>();
    saw({10, 0, 0});
    h.runFrames(3);
    // A cut rope loses its hinge while its object stays.
    EXPECT_EQ(rope.getComponent<engine::HingeJoint2D>(), nullptr);
    EXPECT_GE(bomb.detonations(), 1);

    // Every step a saw grinds a piece it draws again, one chance in three, until the piece falls
    // through; each grind plays "blade" once, so the falls per grind are the rate.
    engine::AudioManager::clearHistory();
    int fellThrough = 0;
    for (int i = 0; i < 150; ++i) {
        // With 3 units between them, no saw reaches a neighbour's piece: the widths are just 0.5
        // and 0.4. The row starts at x 20, clear of the bomb at 10.
        float x = 20 + 3 * float(i);
        GameObject& piece = h.createObject("Piece");
        piece.setTag("PieceSlice");
        piece.transform().setPosition({x, 0.4f, 0});
        piece.addComponent<engine::Rigidbody2D>().setGravityScale(0);
        // The triangle's base lies at 0.4 - 0.2 = 0.2 and the saw's top at 0.25, so each pair is
        // in contact from the first step.
        piece.addComponent<engine::PolygonCollider2D>().setPoints({{-0.2f, -0.2f}, {0.2f, -0.2f}, {0, 0.2f}});
        saw({x, 0, 0});
    }
    h.runFrames(4);  // three or four steps of contact
    // A piece that falls through keeps its object and has its collider switched off, which is what
    // is counted.
    for (GameObject* p : GameObject::findGameObjectsWithTag("PieceSlice"))
        if (!p->getComponent<engine::PolygonCollider2D>()->enabled()) ++fellThrough;
    int grinds = played("blade");
    // More grinds than pieces shows that a piece which stayed is drawn again on later steps.
    ASSERT_GT(grinds, 150);
    // With three steps, 150 pieces give about 150 x (1 + 2/3 + 4/9) = 317 grinds and 106 falls,
    // again one in three. Dividing by the pieces instead would give about 0.7 and change with the
    // number of steps.
    EXPECT_NEAR(double(fellThrough) / grinds, 1.0 / 3, 0.07) << fellThrough << " of " << grinds << " grinds";
}

TEST_F(WeaponScene, TheSpawnerThrowsItsSawOnceWithItsScaleAndGoes) {
    auto left = gametest::prefab(
        R"({ "name": "SawLeft", "components": [ { "type": "Rigidbody2D", "gravityScale": 0 } ] })");
    auto right = gametest::prefab(
        R"({ "name": "SawRight", "components": [ { "type": "Rigidbody2D", "gravityScale": 0 } ] })");
    for (bool isLeft : {true, false}) {
        GameObject& go = h.createObject("Spawner");
        go.transform().setPosition({1, 0, 0});
        go.transform().setLocalScale({0.5f, 0.5f, 1});
        auto& spawner = go.addComponent<game::SawBulletControl>();
        spawner.sawLeft = left.get();
        spawner.sawRight = right.get();
        spawner.setLeft(isLeft);
        // The spawner destroys its own object, so it is watched through a Ref, which then tests
        // false; the plain reference `go` must not be used after the frames.
        Ref<GameObject> ref = &go;
        h.runFrames(3);
        EXPECT_FALSE(ref);
    }
    auto lefts = gametest::copiesOf("SawLeft");
    auto rights = gametest::copiesOf("SawRight");
    ASSERT_EQ(lefts.size(), 1u);
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(lefts[0]->transform().localScale(), (Vec3{0.5f, 0.5f, 1}));
    // x: the spawner's x ± 50.5 for one step of 0.02 s on a body of mass 1.
    EXPECT_NEAR(lefts[0]->getComponent<engine::Rigidbody2D>()->velocity().x, 51.5f * 0.02f, 1e-3f);
    // The spawner's x is part of the sum, so the two sides are no mirror images: 1 - 50.5 = -49.5
    // gives -0.99 here, and 1 + 50.5 = 51.5 gives 1.03 for the left prefab.
    EXPECT_NEAR(rights[0]->getComponent<engine::Rigidbody2D>()->velocity().x, -49.5f * 0.02f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(WeaponScene, AFinishedSawBreaksIntoThreePieces) {
    GameObject& go = saw({0, 0, 0}).gameObject();
    go.getComponent<engine::BoxCollider2D>()->setSize({1, 1});
    go.addComponent<engine::kits::Sliceable2D>().textureType = engine::kits::SliceTextureType::None;
    Ref<GameObject> ref = &go;
    // A static value shared by all slicing. It starts at 2 so that the 3 found afterwards must
    // have been set by moveComplete().
    engine::kits::Slicer2D::explosionPieces = 2;
    go.getComponent<game::SawBullet>()->moveComplete();
    h.runFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine::kits::Slicer2D::explosionPieces, 3);
    // The saw itself is gone by now and was tagged "saw", so the three objects found are its
    // pieces.
    EXPECT_EQ(GameObject::findGameObjectsWithTag("PieceSlice").size(), 3u);
}

}  // namespace
