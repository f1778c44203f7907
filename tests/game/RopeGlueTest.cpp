// The game on top of the rope and slicing kits: segments that snap on hard hits, burning stones that
// burn through NodeRopeManager segments, pieces that never act as rope nodes, debris thinning, and
// slicing settings spread to children.
#include <gtest/gtest.h>

#include "engine/kits/rope/Rope2D.h"
#include "engine/kits/rope/RopeSegmentBlock.h"
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/FireStone.h"
#include "game/world/Node2D.h"
#include "game/world/NodeRopeManager.h"
#include "game/world/PiceceSidler2dRandomDestoyr.h"
#include "game/world/Slicer2DManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/WorldTestUtil.h"

using engine::GameObject;
using engine::Ref;
using engine::kits::Sliceable2D;

namespace {

// segment() assembles a piece of rope by hand, and its two flags choose whether it can burn and
// whether it can be sliced. Tests then break it through forceCrash(), a burning stone or a real
// collision, and look at the joints, the pieces tagged "PieceSlice" and the sounds played. The
// sound history is cleared after the hub is built, so that counts begin with the test.
class RopeScene : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Ropes", [](engine::Scene&) {});
        hub.build();
        engine::AudioManager::clearHistory();
    }
    // One hanging segment (hinged to the world) with the kit's block, a rope node and optionally the
    // burnable manager and slicing.
    GameObject& segment(engine::Vec3 at, bool manager, bool sliceable = true) {
        GameObject& go = h.createObject("Segment");
        go.setTag("rope");
        go.transform().setPosition(at);
        // Assembled while inactive and switched on at the end, so that no component becomes active
        // before the others it works with are there.
        go.setActive(false);
        go.addComponent<engine::Rigidbody2D>().setGravityScale(0);
        go.addComponent<engine::BoxCollider2D>().setSize({0.25f, 0.1f});
        go.addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::find("block_wood");
        go.addComponent<engine::HingeJoint2D>();
        go.addComponent<engine::kits::RopeSegmentBlock>();
        go.addComponent<game::Node2D>();
        if (manager) go.addComponent<game::NodeRopeManager>();
        // Decides what a break leaves behind: two pieces with slicing, none without it.
        if (sliceable) go.addComponent<Sliceable2D>();
        go.setActive(true);
        return go;
    }
    gametest::GameHarness h;
    // Declared after the harness, so it is destroyed first, while the harness it was built in
    // still exists.
    gametest::Hub hub;
};

TEST_F(RopeScene, ASegmentSnapsFromAnImpactOfOneAndNotFromABurningStone) {
    auto ball = GameObject::createDetached("Ball");
    auto stone = GameObject::createDetached("FireStone");
    stone->addComponent<game::FireStone>();
    // 1.0 snaps and 0.9 does not, so the limit itself counts as a hit. The burning stone is
    // refused even at 5.0, because it works by setting the segment alight.
    struct Case {
        const GameObject* other;
        float impact;
        bool snaps;
    } cases[] = {{ball.get(), 1.0f, true}, {ball.get(), 0.9f, false}, {stone.get(), 5.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(game::NodeRopeManager::snapsOn(*c.other, c.impact), c.snaps) << c.impact;
}

TEST_F(RopeScene, ASnappedSegmentBreaksIntoTwoPiecesThatAreNoRopeNodes) {
    // A segment can be broken through its manager or through its node, and both ways must give the
    // same sound, announcement and pieces.
    for (bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "with manager" : "node only");
        GameObject& go = segment({0, 0, 0}, manager);
        bool announced = false;
        // The listener writes to a local of this pass. The flag is read before the next frame, so
        // the announcement has to come from within forceCrash().
        go.getComponent<engine::kits::RopeSegmentBlock>()->addDeathListener([&](auto&) { announced = true; });
        // Watches the segment from outside. After the frames below, go refers to a destroyed
        // object and must not be used again.
        Ref<GameObject> ref = &go;
        h.runFrames(1);
        // Drops the sounds of the pass before, so exactly one "woodhit" belongs to this break.
        engine::AudioManager::clearHistory();
        if (manager) go.getComponent<game::NodeRopeManager>()->forceCrash();
        else go.getComponent<game::Node2D>()->forceCrash();
        EXPECT_EQ(gametest::played("woodhit"), 1);
        EXPECT_TRUE(announced);
        h.runFrames(2);
        EXPECT_FALSE(ref);
        auto pieces = GameObject::findGameObjectsWithTag("PieceSlice");
        ASSERT_EQ(pieces.size(), 2u);
        for (GameObject* p : pieces) {
            // The pieces come from an object that had rope components. A piece that kept one could
            // still be treated as part of a rope.
            EXPECT_EQ(p->getComponent<engine::kits::Node2D>(), nullptr);
            EXPECT_EQ(p->getComponent<game::NodeRopeManager>(), nullptr);
            EXPECT_EQ(p->getComponent<engine::kits::RopeSegmentBlock>(), nullptr);
            // The pieces must be gone before the next pass, which would otherwise find four with
            // the tag instead of two.
            engine::destroy(p);
        }
        h.runFrames(1);
    }
}

TEST_F(RopeScene, ASegmentWithoutSlicingLosesItsJointsAndGoesWithoutPieces) {
    GameObject& go = segment({0, 0, 0}, false, false);
    Ref<GameObject> ref = &go;
    h.runFrames(1);
    go.getComponent<game::Node2D>()->forceCrash();
    // Checked before a frame runs: the joint is let go at once, while the object itself is removed
    // in the frame that follows. Afterwards go is no longer valid, so the rest goes through ref.
    EXPECT_FALSE(go.getComponent<engine::HingeJoint2D>()->enabled());
    h.runFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(gametest::countTagged("PieceSlice"), 0);
}

TEST_F(RopeScene, ABurningStoneSetsABurnableSegmentAlightAndItSnapsTwoSecondsLater) {
    GameObject& burnable = segment({0, 0, 0}, true);
    // Differs from the burnable segment just by lacking the manager, so surviving the same stone
    // shows that the manager is what makes a segment burn.
    GameObject& plain = segment({3, 0, 0}, false);
    Ref<GameObject> burnableRef = &burnable, plainRef = &plain;
    GameObject& stoneGo = h.createObject("Stone");
    stoneGo.setTag("stone");
    auto& stone = stoneGo.addComponent<game::FireStone>();
    h.runFrames(1);
    stone.hitBy(burnable);
    stone.hitBy(plain);
    // The fire and the smoke are attached within hitBy(), before another frame has run.
    EXPECT_EQ(gametest::childrenNamedLike(burnable, "FireBig"), 1);
    EXPECT_EQ(gametest::childrenNamedLike(burnable, "Smoke"), 1);
    h.runFor(1.9);
    EXPECT_TRUE(burnableRef);
    h.runFor(0.2);
    EXPECT_FALSE(burnableRef);
    // Both pieces belong to the burnable segment, as the plain one is still whole with its joint
    // enabled.
    EXPECT_EQ(gametest::countTagged("PieceSlice"), 2);
    EXPECT_TRUE(plainRef);
    EXPECT_TRUE(plain.getComponent<engine::HingeJoint2D>()->enabled());
}

TEST_F(RopeScene, RopesTheKitBuildsCarryTheGamesNodeAndSnapUnderAHeavyHit) {
    GameObject& ropeGo = h.createObject("Rope");
    // The rope builds its segments inside setActive(true), since they are read right after it. Its
    // ends and mass therefore have to be set while it is inactive.
    ropeGo.setActive(false);
    auto& rope = ropeGo.addComponent<engine::kits::Rope2D>();
    rope.startPoint = {-1, 0};
    rope.endPoint = {1, 0};
    rope.attachEnd = true;
    rope.segmentMass = 1;
    ropeGo.setActive(true);
    auto segments = rope.segments();
    ASSERT_FALSE(segments.empty());
    // The test adds no node itself, so finding the game's type here shows that the kit was told to
    // use it.
    for (GameObject* s : segments) EXPECT_NE(s->getComponent<game::Node2D>(), nullptr);
    // A heavy ball dropped onto the middle snaps what it hits.
    GameObject& ball = h.createObject("Ball");
    ball.transform().setPosition({0.05f, 2, 0});
    ball.addComponent<engine::Rigidbody2D>().setMass(5);
    ball.addComponent<engine::CircleCollider2D>().setRadius(0.2f);
    // Just the number is kept, since the pointers in segments may refer to destroyed objects once
    // something has snapped.
    size_t before = segments.size();
    h.runFor(1.5);
    // The list is asked for again, and segments that snapped are no longer in it.
    EXPECT_LT(rope.segments().size(), before);
    EXPECT_GE(gametest::played("woodhit"), 1);
}

TEST_F(RopeScene, DebrisThinningDropsAThirdAtTwoThreeOrFourSeconds) {
    // 300 pieces on a seeded run: a third is 100, a half would be 150; each dropper waits 2, 3 or 4 s,
    // so the drops come in three even waves.
    std::vector<GameObject*> debris;
    for (int i = 0; i < 300; ++i) {
        GameObject& go = h.createObject("Piece");
        // Two units apart and without gravity, so the pieces do not touch and push each other
        // during the run.
        go.transform().setPosition({float(i) * 2, 0, 0});
        go.addComponent<engine::Rigidbody2D>().setGravityScale(0);
        go.addComponent<engine::BoxCollider2D>();
        go.addComponent<engine::CircleCollider2D>();
        go.addComponent<game::PiceceSidler2dRandomDestoyr>();
        debris.push_back(&go);
    }
    // Counts pieces whose colliders are switched off. It reads through the stored pointers, so it
    // relies on a dropped piece still existing at 4.1 s. The inner check catches a piece that lost
    // one collider and kept the other.
    auto dropped = [&] {
        int n = 0;
        for (GameObject* d : debris)
            if (!d->getComponent<engine::BoxCollider2D>()->enabled()) {
                EXPECT_FALSE(d->getComponent<engine::CircleCollider2D>()->enabled());
                ++n;
            }
        return n;
    };
    h.runFor(1.9);
    EXPECT_EQ(dropped(), 0);
    // 1.9 + 0.6 = 2.5 s lies between the first wave at 2 s and the second at 3 s, so this count
    // holds the first wave alone.
    h.runFor(0.6);  // 2.5 s
    int afterFirstWave = dropped();
    h.runFor(1.6);  // 4.1 s
    int total = dropped();
    // With a chance of one third, the spread for 300 pieces is about 8, so 20 leaves room for
    // chance while a half, 150, would still fail.
    EXPECT_NEAR(total, 100, 20) << "of 300";
    // The first wave must be about a third of all drops. The margin accepts roughly 0.21 to 0.45.
    EXPECT_NEAR(double(afterFirstWave) / total, 1.0 / 3, 0.12) << afterFirstWave << " of " << total;
}

TEST_F(RopeScene, AParentSpreadsItsSlicingSettingsToChildrenWithoutTheirOwn) {
    GameObject& parent = h.createObject("Crate");
    // The settings and the children must be in place before the manager becomes active and spreads
    // them.
    parent.setActive(false);
    auto& own = parent.addComponent<Sliceable2D>();
    own.textureType = engine::kits::SliceTextureType::None;
    own.slicingLimit = true;
    own.maxSlices = 7;
    own.recalculateMass = false;
    parent.addComponent<game::Slicer2DManager>();
    GameObject& a = GameObject::create("A", &parent.transform());
    GameObject& b = GameObject::create("B", &parent.transform());
    GameObject& c = GameObject::create("C", &parent.transform());
    // C brings its own component and must keep it. A and B get none here, so the one found on them
    // later was added by the manager.
    c.addComponent<Sliceable2D>().maxSlices = 2;
    parent.setActive(true);
    h.runFrames(1);
    for (GameObject* child : {&a, &b}) {
        auto* s = child->getComponent<Sliceable2D>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->enabled());
        EXPECT_EQ(s->textureType, engine::kits::SliceTextureType::None);
        EXPECT_TRUE(s->slicingLimit);
        EXPECT_EQ(s->maxSlices, 7);
        EXPECT_FALSE(s->recalculateMass);
    }
    // An overwritten C would show 7 and true here, the values of the parent.
    EXPECT_EQ(c.getComponent<Sliceable2D>()->maxSlices, 2);
    EXPECT_FALSE(c.getComponent<Sliceable2D>()->slicingLimit);
}

}  // namespace
