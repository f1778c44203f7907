// The rope kit in a real physics world: the chain it builds, segments of one rope that never touch each
// other, cutting at a node, and segment blocks that announce their death.
#include <gtest/gtest.h>

#include <set>

#include "engine/kits/rope/Node2D.h"
#include "engine/kits/rope/Rope2D.h"
#include "engine/kits/rope/RopeSegmentBlock.h"
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/kits/slicing/Slicer2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::kits::Node2D;
using engine::kits::Rope2D;
using engine::kits::RopeSegmentBlock;

namespace {

// Counts the contacts a segment makes with segments of its own rope, and with anything else.
class ContactProbe : public Behaviour {
public:
    int sameRope = 0;
    int others = 0;
    void onCollisionEnter(const Collision2D& c) override {
        auto* mine = getComponent<Node2D>();
        auto* node = c.gameObject().getComponent<Node2D>();
        if (node && mine && node->rope() == mine->rope()) ++sameRope;
        else ++others;
    }
};

class RopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Rope", [](Scene&) {});
    }
    // A rope from `a` to `b` (world), built at once.
    Rope2D& makeRope(const std::string& name, Vec2 a, Vec2 b, bool attachEnd, Transform* end = nullptr) {
        auto& go = h.createObject(name);
        go.setActive(false);
        auto& rope = go.addComponent<Rope2D>();
        rope.startPoint = a;
        rope.endPoint = b;
        rope.endTransform = end;
        rope.attachEnd = attachEnd;
        rope.segmentLength = 0.25f;
        rope.thickness = 0.15f;
        go.setActive(true);
        return rope;
    }
    engine::testing::Harness h;
};

TEST_F(RopeTest, BuildsAJoinedChainOfSegments) {
    Rope2D& rope = makeRope("Rope", {0, 0}, {0, -2}, false);
    Rope2D& other = makeRope("Other", {3, 0}, {3, -1}, false);
    auto segs = rope.segments();
    ASSERT_EQ(segs.size(), 8u);
    EXPECT_EQ(other.segments().size(), 4u);
    EXPECT_LT(rope.collisionGroup(), 0);
    EXPECT_NE(rope.collisionGroup(), other.collisionGroup());
    for (size_t i = 0; i < segs.size(); ++i) {
        GameObject& s = *segs[i];
        EXPECT_EQ(s.name(), "Segment " + std::to_string(i));
        EXPECT_EQ(s.transform().parent(), &rope.transform());
        ASSERT_NE(s.getComponent<Rigidbody2D>(), nullptr);
        auto* node = s.getComponent<Node2D>();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->rope(), &rope);
        EXPECT_NE(node->segmentBlock(), nullptr);
        for (auto* c : s.getComponents<Collider2D>()) EXPECT_EQ(c->collisionGroup(), rope.collisionGroup());
        ASSERT_NE(node->hingeJoint(), nullptr);
        // The first hangs on the world, each other one on the segment before it.
        EXPECT_EQ(node->hingeJoint()->connectedBody(),
                  i == 0 ? nullptr : segs[i - 1]->getComponent<Rigidbody2D>());
    }
    // Hanging straight down, the chain holds its length.
    h.runFor(1.0);
    EXPECT_NEAR(segs.back()->transform().position().y, -1.875f, 0.1f);
}

TEST_F(RopeTest, SegmentsOfOneRopeNeverTouchEachOther) {
    // Two ropes whose far ends are pulled back to their start, so each crumples onto itself. The control
    // rope's collision group is cleared: its segments do pile into each other, which shows the probe sees it.
    auto& endA = h.createObject("EndA");
    endA.transform().setPosition({0, 0, 0});
    endA.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    auto& endB = h.createObject("EndB");
    endB.transform().setPosition({10, 0, 0});
    endB.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    Rope2D& rope = makeRope("Rope", {-3, 0}, {0, 0}, true, &endA.transform());
    Rope2D& control = makeRope("Control", {7, 0}, {10, 0}, true, &endB.transform());
    for (auto* s : control.segments())
        for (auto* c : s->getComponents<Collider2D>()) c->setCollisionGroup(0);
    for (auto* s : rope.segments()) s->addComponent<ContactProbe>();
    for (auto* s : control.segments()) s->addComponent<ContactProbe>();
    endA.getComponent<Rigidbody2D>()->setVelocity({-2.8f, 0});
    endB.getComponent<Rigidbody2D>()->setVelocity({-2.8f, 0});
    h.runFor(1.0);
    endA.getComponent<Rigidbody2D>()->setVelocity({});
    endB.getComponent<Rigidbody2D>()->setVelocity({});
    h.runFor(2.0);

    int ropeSelf = 0, controlSelf = 0;
    for (auto* s : rope.segments()) ropeSelf += s->getComponent<ContactProbe>()->sameRope;
    for (auto* s : control.segments()) controlSelf += s->getComponent<ContactProbe>()->sameRope;
    EXPECT_EQ(ropeSelf, 0);
    EXPECT_GT(controlSelf, 0);

    // Things that are not its own segments still hit the rope.
    Vec2 middle;
    for (auto* s : rope.segments()) middle += s->transform().position().xy() / float(rope.segments().size());
    auto& ball = h.createObject("Ball");
    ball.transform().setPosition({middle.x, middle.y + 2, 0});
    ball.addComponent<Rigidbody2D>();
    ball.addComponent<CircleCollider2D>();
    h.runFor(1.5);
    int others = 0;
    for (auto* s : rope.segments()) others += s->getComponent<ContactProbe>()->others;
    EXPECT_GT(others, 0);
}

TEST_F(RopeTest, ACutRopeFallsApartAtTheNode) {
    Rope2D& rope = makeRope("Rope", {0, 0}, {0, -3}, false);
    auto segs = rope.segments();
    ASSERT_EQ(segs.size(), 12u);
    h.runFor(1.0);
    float aboveY = segs[5]->transform().position().y, belowY = segs[6]->transform().position().y;
    auto* node = segs[6]->getComponent<Node2D>();
    node->cut();
    EXPECT_TRUE(node->isCut());
    node->cut();  // twice is harmless
    h.runFrames(1);
    EXPECT_EQ(node->hingeJoint(), nullptr);
    EXPECT_TRUE(segs[6]->getComponents<Joint2D>().empty());
    h.runFor(1.0);
    // The part below the cut falls freely (about 4.9 units in a second); the part above keeps hanging.
    EXPECT_LT(segs[6]->transform().position().y, belowY - 3.0f);
    EXPECT_LT(segs[11]->transform().position().y, belowY - 3.0f);
    EXPECT_NEAR(segs[5]->transform().position().y, aboveY, 0.2f);
}

TEST_F(RopeTest, SegmentBlockAnnouncesItsDeathAndRemovesTheSegment) {
    Rope2D& rope = makeRope("Rope", {0, 0}, {0, -2}, false);
    auto segs = rope.segments();
    auto* block = segs[3]->getComponent<RopeSegmentBlock>();
    int deaths = 0;
    block->addDeathListener([&](RopeSegmentBlock& b) {
        EXPECT_EQ(&b, block);
        EXPECT_FALSE(b.gameObject().isDestroyRequested()) << "listeners hear of it before the removal";
        ++deaths;
    });
    Ref<GameObject> seg(segs[3]);
    block->destroy();
    block->destroy();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(rope.segments().size(), 7u);
    float belowY = segs[4]->transform().position().y;
    h.runFrames(1);
    EXPECT_FALSE(seg);
    // The segment that hung on it is free now.
    h.runFor(1.0);
    EXPECT_LT(segs[4]->transform().position().y, belowY - 3.0f);
}

TEST_F(RopeTest, PiecesOfABrokenSegmentAreNoRopeNodes) {
    Rope2D& rope = makeRope("Rope", {0, 0}, {0, -1}, false);
    GameObject& seg = *rope.segments()[2];
    seg.addComponent<kits::Sliceable2D>();
    kits::Slicer2D::explosionPieces = 2;
    auto pieces = seg.getComponent<kits::Sliceable2D>()->explode();
    ASSERT_EQ(pieces.size(), 2u);
    h.runFrames(1);
    for (auto* p : pieces) {
        EXPECT_EQ(p->getComponent<Node2D>(), nullptr);
        for (auto* c : p->getComponents<Collider2D>()) EXPECT_EQ(c->collisionGroup(), 0);
    }
}

// A game-side node: the factory puts it on segments in place of the kit's plain node.
class GameNode : public Node2D {};

TEST_F(RopeTest, NodeFactoryChoosesTheSegmentNode) {
    Rope2D::nodeFactory = [](GameObject& go) -> Node2D& { return go.addComponent<GameNode>(); };
    Rope2D& rope = makeRope("Rope", {0, 0}, {0, -0.5f}, false);
    Rope2D::nodeFactory = nullptr;
    for (auto* s : rope.segments()) {
        EXPECT_NE(dynamic_cast<GameNode*>(s->getComponent<Node2D>()), nullptr);
        EXPECT_EQ(s->getComponents<Node2D>().size(), 1u);
    }
}

}  // namespace
