// The slicing kit: cutting outlines into convex pieces, and explosions that replace an object by
// "PieceSlice" objects carrying its behaviours, its material, its body settings and its motion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/kits/slicing/Slicer2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/PieceRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"
#include "engine/time/Random.h"

using namespace engine;
using engine::kits::Sliceable2D;
using engine::kits::Slicer2D;

namespace {

// A stand-in for a game behaviour such as a block: its fields must be on the piece before awake runs.
class DamageProbe : public Behaviour {
public:
    int health = 3;
    std::string material = "none";
    // Refers to the object that owns the probe, which shows whether a copy still points at the
    // source or has moved on to the piece.
    Ref<GameObject> self;
    // Starts at a value no block uses, so a piece whose awake never ran cannot pass for one that
    // saw health 9.
    int healthSeenAtAwake = -1;
    static void describe(TypeInfo<DamageProbe>& t) {
        t.field("health", &DamageProbe::health)
            .field("material", &DamageProbe::material)
            .field("self", &DamageProbe::self);
    }
    void awake() override { healthSeenAtAwake = health; }
};

// The collider's points are in local space, so their area is multiplied by the object's x and y
// scale; position and rotation do not change it. The absolute value removes the sign left by
// clockwise winding or a mirrored scale. With scale (2, 1.5), a local area of 1 counts as 3. The
// object must have a PolygonCollider2D, since the pointer is used unchecked.
float worldArea(GameObject& go) {
    auto* pc = go.getComponent<PolygonCollider2D>();
    Vec3 s = go.transform().lossyScale();
    return std::fabs(Slicer2D::signedArea(pc->points()) * s.x * s.y);
}

TEST(Slicer2DGeometry, CutsConvexAndConcaveOutlinesIntoConvexPiecesThatKeepTheArea) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        int count;
    };
    std::vector<Vec2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The same square wound the other way: its signed area is -4 instead of 4, yet its pieces must
    // still come out counter-clockwise.
    std::vector<Vec2> clockwise{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    // Area 5, with an inward corner at (1, 1). No single convex piece can cover it, so the cases
    // for this shape start at two.
    std::vector<Vec2> ell{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    const Case cases[] = {{"square 1", square, 1},       {"square 2", square, 2}, {"square 7", square, 7},
                          {"clockwise 3", clockwise, 3}, {"L 2", ell, 2},         {"L 6", ell, 6}};
    // A fixed seed keeps any random choice of cuts the same from run to run, so a failure can be
    // repeated.
    Random::seed(7);
    for (const auto& c : cases) {
        auto pieces = Slicer2D::cutIntoPieces(c.outline, c.count);
        ASSERT_EQ(int(pieces.size()), c.count) << c.name;
        float sum = 0;
        for (auto& p : pieces) {
            EXPECT_TRUE(Slicer2D::isConvex(p)) << c.name;
            EXPECT_GT(Slicer2D::signedArea(p), 0.0f) << c.name << ": pieces are counter-clockwise";
            sum += Slicer2D::signedArea(p);
        }
        // Each piece was required to have positive area, so pieces of opposite winding cannot
        // cancel out in the sum. Both squares must add up to 4 and the L to 5.
        EXPECT_NEAR(sum, std::fabs(Slicer2D::signedArea(c.outline)), 1e-4) << c.name;
    }
    // The three points lie on the line y = x and enclose no area, so the requested count of 3 is
    // ignored and an empty list comes back.
    EXPECT_TRUE(Slicer2D::cutIntoPieces({{0, 0}, {1, 1}, {2, 2}}, 3).empty());  // degenerate: nothing
}

// A piece count from content as large as a whole number goes makes at most a few thousand pieces.
TEST(SlicingPieces, AHugeCountIsHeldToAFewThousand) {
    Random::seed(3);
    auto pieces = Slicer2D::cutIntoPieces({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, std::numeric_limits<int>::max());
    // The lower bound matters as well: a count that overflowed or was clamped too hard could give
    // an empty or uncut result, which would pass the upper bound alone.
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_LE(pieces.size(), 4096u);
}

class SlicingTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture. A failed assertion here keeps the test body from
    // running with a null sprite.
    void SetUp() override {
        h.loadScene("Slicing", [](Scene&) {});
        sprite = Sprite::find("block_wood");
        ASSERT_NE(sprite, nullptr);
        parent = &h.createObject("Level");
        // Offsets the parent so that local and world positions differ: a block at local (2, 3)
        // sits at world (3, 3). A piece placed in the wrong space would then be noticed.
        parent->transform().setPosition({1, 0, 0});
    }
    // A block as levels have them: sprite, box collider, body, an animator and a game behaviour.
    GameObject& makeBlock(const std::string& name) {
        auto& go = h.createObject(name, &parent->transform());
        go.setTag("block");
        go.transform().setLocalPosition({2, 3, 0});
        go.transform().setLocalEulerAngles({0, 0, 30});
        // Unequal scale factors, so swapping or dropping one shows up. Together they multiply
        // areas by 3.
        go.transform().setLocalScale({2, 1.5f, 1});
        auto& sr = go.addComponent<SpriteRenderer>();
        sr.sprite = sprite;
        sr.sortingOrder = 4;
        auto& box = go.addComponent<BoxCollider2D>();
        box.setFriction(0.7f);
        box.setBounciness(0.25f);
        auto& body = go.addComponent<Rigidbody2D>();
        // The tests compare piece masses with this 6, either as the sum over the pieces or as the
        // mass of each one.
        body.setMass(6);
        body.setGravityScale(0.5f);
        body.setDrag(0.3f);
        go.addComponent<Animator>();
        auto& probe = go.addComponent<DamageProbe>();
        probe.health = 9;
        probe.material = "wood";
        // Points back at the block itself; after an explosion each piece's copy must refer to that
        // piece.
        probe.self = &go;
        go.addComponent<Sliceable2D>();
        return go;
    }
    engine::testing::Harness h;
    Sprite* sprite = nullptr;
    GameObject* parent = nullptr;
};

TEST_F(SlicingTest, ExplosionIntoNPiecesReplacesTheObject) {
    // One piece is included because an explosion without a cut must still replace the object, here
    // by "Crate_1".
    for (int n : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(n);
        GameObject& block = makeBlock("Crate");
        auto* body = block.getComponent<Rigidbody2D>();
        // The frame runs before the velocity is set, so no physics step with gravity can change
        // the velocity between this point and the explosion. The pose is also read after it,
        // because the frame may have moved the block.
        h.runFrames(1);
        body->setVelocity({1, 2});
        Vec2 velocity = body->velocity();
        // Outline area in sprite units times the scale from makeBlock, 2 * 1.5 = 3. The parent is
        // unscaled, so this is the world area the pieces must add up to.
        float sourceArea = std::fabs(Slicer2D::signedArea(sprite->outline())) * 2 * 1.5f;
        // A Ref can be tested after the object is gone, while the plain reference to the block
        // must not be used once it has been removed.
        Ref<GameObject> source(block);
        Vec3 pos = block.transform().localPosition(), euler = block.transform().localEulerAngles();

        // This setting is static and outlives each test, so every test sets it before an explosion
        // that is expected to succeed.
        Slicer2D::explosionPieces = n;
        auto pieces = block.getComponent<Sliceable2D>()->explode();
        ASSERT_EQ(int(pieces.size()), n);
        float areaSum = 0, massSum = 0;
        for (int i = 0; i < n; ++i) {
            GameObject& p = *pieces[size_t(i)];
            EXPECT_EQ(p.tag(), "PieceSlice");
            EXPECT_EQ(p.name(), "Crate_" + std::to_string(i + 1));
            EXPECT_EQ(p.transform().parent(), &parent->transform());
            // Every piece keeps the source's own position instead of being centred on its part, so
            // its points stay in the block's local frame.
            EXPECT_EQ(p.transform().localPosition(), pos);
            EXPECT_FLOAT_EQ(p.transform().localEulerAngles().z, euler.z);
            EXPECT_EQ(p.transform().localScale(), Vec3(2, 1.5f, 1));
            EXPECT_TRUE(p.activeSelf());

            // Behaviours copied with their fields (references to the object follow to the piece), and
            // their awake saw the copied values.
            auto* probe = p.getComponent<DamageProbe>();
            ASSERT_NE(probe, nullptr);
            EXPECT_EQ(probe->health, 9);
            EXPECT_EQ(probe->material, "wood");
            EXPECT_EQ(probe->healthSeenAtAwake, 9);
            EXPECT_EQ(probe->self.get(), &p);
            ASSERT_NE(p.getComponent<Sliceable2D>(), nullptr);
            // The piece already counts the explosion that made it; the slicing limit depends on
            // this.
            EXPECT_EQ(p.getComponent<Sliceable2D>()->sliceCount, 1);
            // Not copied: the box collider, the sprite display, the animator.
            EXPECT_EQ(p.getComponent<BoxCollider2D>(), nullptr);
            EXPECT_EQ(p.getComponent<SpriteRenderer>(), nullptr);
            EXPECT_EQ(p.getComponent<Animator>(), nullptr);
            // Asking by the base class counts colliders of every kind, so a leftover one beside
            // the polygon would be found.
            EXPECT_EQ(p.getComponents<Collider2D>().size(), 1u);

            auto* pc = p.getComponent<PolygonCollider2D>();
            ASSERT_NE(pc, nullptr);
            EXPECT_FLOAT_EQ(pc->friction(), 0.7f);
            EXPECT_FLOAT_EQ(pc->bounciness(), 0.25f);
            EXPECT_FALSE(pc->isTrigger());
            auto* pr = p.getComponent<PieceRenderer>();
            ASSERT_NE(pr, nullptr);
            EXPECT_EQ(pr->sprite.get(), sprite);
            // Display and collider must share the same outline, or a piece would collide where
            // nothing is drawn.
            EXPECT_EQ(pr->points, pc->points());
            EXPECT_EQ(pr->sortingOrder, 4);
            auto* pb = p.getComponent<Rigidbody2D>();
            ASSERT_NE(pb, nullptr);
            EXPECT_FLOAT_EQ(pb->gravityScale(), 0.5f);
            EXPECT_FLOAT_EQ(pb->drag(), 0.3f);
            // Velocity is handed on whole to each piece, unlike mass, which is divided among them.
            EXPECT_NEAR(pb->velocity().x, velocity.x, 1e-3);
            EXPECT_NEAR(pb->velocity().y, velocity.y, 1e-3);
            areaSum += worldArea(p);
            massSum += pb->mass();
        }
        EXPECT_NEAR(areaSum, sourceArea, sourceArea * 1e-4);
        EXPECT_NEAR(massSum, 6.0f, 1e-3);
        // Removal is checked after a frame, not straight after the explosion.
        h.runFrames(1);
        EXPECT_FALSE(source) << "the exploded object is removed";
        // Clears the pieces away before the next round, which builds another "Crate" in the same
        // place.
        for (auto* p : pieces) destroy(p);
        h.runFrames(1);
    }
}

TEST_F(SlicingTest, TriggerFlagAndMassWithoutRecalculation) {
    GameObject& block = makeBlock("Glass");
    block.getComponent<BoxCollider2D>()->setTrigger(true);
    auto* s = block.getComponent<Sliceable2D>();
    // With recalculation off, each piece keeps the full 6, so three pieces weigh 18 together
    // instead of sharing 6.
    s->recalculateMass = false;
    Slicer2D::explosionPieces = 3;
    auto pieces = s->explode();
    ASSERT_EQ(pieces.size(), 3u);
    for (auto* p : pieces) {
        EXPECT_TRUE(p->getComponent<PolygonCollider2D>()->isTrigger());
        EXPECT_FLOAT_EQ(p->getComponent<Rigidbody2D>()->mass(), 6.0f);
    }
}

TEST_F(SlicingTest, ObjectsThatCannotExplodeStay) {
    GameObject& block = makeBlock("Stone");
    auto* s = block.getComponent<Sliceable2D>();
    // A disabled component refuses to explode and returns an empty list. The block survives that
    // call, and the same component is used again below.
    s->setEnabled(false);
    EXPECT_TRUE(s->explode().empty());
    s->setEnabled(true);
    s->slicingLimit = true;
    // The block has not been sliced yet and may explode once; its pieces start with a count of 1,
    // which already meets this limit.
    s->maxSlices = 1;
    Slicer2D::explosionPieces = 2;
    auto pieces = s->explode();
    ASSERT_EQ(pieces.size(), 2u);
    // The pieces have used up the one slice they were allowed.
    auto* ps = pieces[0]->getComponent<Sliceable2D>();
    EXPECT_TRUE(ps->slicingLimit);
    EXPECT_TRUE(ps->explode().empty());
    // A refused explosion must leave the object in place, not remove it without any replacement.
    EXPECT_FALSE(pieces[0]->isDestroyRequested());
    // Without the limit a piece explodes again, cutting its own polygon.
    auto* other = pieces[1]->getComponent<Sliceable2D>();
    other->slicingLimit = false;
    // Measured before the explosion, which replaces this piece.
    float area = worldArea(*pieces[1]);
    auto again = other->explode();
    ASSERT_EQ(again.size(), 2u);
    // The suffix is added to the piece's own name, so names record the path of cuts: "Stone", then
    // "Stone_2", then "Stone_2_1".
    EXPECT_EQ(again[0]->name(), "Stone_2_1");
    EXPECT_NEAR(worldArea(*again[0]) + worldArea(*again[1]), area, area * 1e-4);
}

TEST_F(SlicingTest, RereadSpriteTakesTheCurrentLook) {
    GameObject& block = makeBlock("Crate");
    auto* s = block.getComponent<Sliceable2D>();
    EXPECT_EQ(s->slicedSprite(), sprite);
    Sprite* cracked = Sprite::find("block_stone");
    ASSERT_NE(cracked, nullptr);
    // Changes only the renderer; the slicing component goes on using the look it took earlier.
    block.getComponent<SpriteRenderer>()->sprite = cracked;
    EXPECT_EQ(s->slicedSprite(), sprite) << "the look is kept until it is re-read";
    s->rereadSprite();
    EXPECT_EQ(s->slicedSprite(), cracked);
    Slicer2D::explosionPieces = 2;
    auto pieces = s->explode();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getComponent<PieceRenderer>()->sprite.get(), cracked);
}

TEST_F(SlicingTest, AddedSlicingComponentTakesAnotherOnesSettings) {
    GameObject& block = makeBlock("Parent");
    auto* from = block.getComponent<Sliceable2D>();
    from->textureType = kits::SliceTextureType::None;
    from->slicingLimit = true;
    from->maxSlices = 7;
    from->recalculateMass = false;
    auto& child = h.createObject("Child", &block.transform());
    auto& to = child.addComponent<Sliceable2D>();
    // Nothing is set on the child by hand, so the values checked below can only have come from the
    // copy or from defaults.
    to.copySettingsFrom(*from);
    EXPECT_EQ(to.textureType, kits::SliceTextureType::None);
    EXPECT_TRUE(to.slicingLimit);
    EXPECT_EQ(to.maxSlices, 7);
    EXPECT_FALSE(to.recalculateMass);
    // With texture type None the pieces carry no display.
    Slicer2D::explosionPieces = 2;
    auto pieces = from->explode();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getComponent<PieceRenderer>(), nullptr);
}

}  // namespace

namespace {

// Pieces drawn through the camera still show their own part of the picture: a four-coloured block keeps
// its four colours in place after it is cut (turned, so texture coordinates must follow the pose).
TEST(SlicingDraw, PiecesShowTheirPartOfTheSprite) {
    engine::testing::Harness h;
    h.loadScene("SlicingDraw", [](Scene&) {});
    auto& cam = h.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().backgroundColor = {0, 0, 0, 1};
    // At 100 pixels per unit, 200 pixels span 2 units, which matches the box collider's size. With
    // the pivot in the middle, the block reaches from -1 to 1 on both axes.
    auto tex = std::make_shared<Texture>(200, 200);
    const Color quadrant[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};  // BL, BR, TL, TR
    // Rows count downwards from the top, so y >= 100 is the lower half. Pixel (150, 50) gives
    // index 2 + 1 = 3, the top right colour.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) tex->setPixel(x, y, quadrant[(y >= 100 ? 0 : 2) + (x >= 100 ? 1 : 0)]);
    Sprite sprite(tex, {}, {0.5f, 0.5f}, 100.0f);

    auto& block = h.createObject("Block");
    block.transform().setLocalEulerAngles({0, 0, 30});
    block.addComponent<SpriteRenderer>().sprite = &sprite;
    block.addComponent<BoxCollider2D>().setSize({2, 2});
    // A static body keeps block and pieces from falling between the two captures, which are
    // compared at fixed places.
    block.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Static);
    auto& s = block.addComponent<Sliceable2D>();
    // Maps a world point to the 720 by 1280 screen: the centre is pixel (360, 640), one unit is
    // 128 pixels, and y is flipped because rows run downwards. World (1.5, 0) becomes pixel (552,
    // 640). Rounding each channel to 0 or 1 hides slight shading differences, so colours can be
    // compared exactly.
    auto rgbAt = [](const Texture& f, Vec2 world) {
        Color c = f.pixel(360 + int(world.x * 128), 640 - int(world.y * 128));
        return Color{std::round(c.r), std::round(c.g), std::round(c.b)};
    };
    // The whole block first, then its pieces: the same colours at the same places.
    std::vector<Vec2> probes;
    // The middles of the four quadrants, plus a point near the inner border and the lower edge.
    // transformPoint applies the 30 degree turn: local (0.5, 0.5) lands at about (0.18, 0.68).
    for (Vec2 local :
         {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{-0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{0.1f, -0.8f}})
        probes.push_back(block.transform().transformPoint(Vec3(local, 0)).xy());
    h.runFrames(1);
    auto before = Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(before);
    std::set<std::tuple<float, float, float>> colours;
    for (Vec2 p : probes) {
        Color c = rgbAt(*before, p);
        colours.insert({c.r, c.g, c.b});
    }
    // Guards the comparison below: if the block were not drawn at all, both captures would be
    // black and would match.
    ASSERT_EQ(colours.size(), 4u) << "the probes see all four quadrants";

    Slicer2D::explosionPieces = 6;
    auto ps = s.explode();
    ASSERT_EQ(ps.size(), 6u);
    // Lets the block be removed and the pieces be drawn before the second capture.
    h.runFrames(1);
    auto after = Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(after);
    for (Vec2 p : probes) EXPECT_EQ(rgbAt(*after, p), rgbAt(*before, p)) << p.x << "," << p.y;
    auto rgb = [&](Vec2 w) { return rgbAt(*after, w); };
    // The block's corners are about 1.41 units from its centre, so a point 1.5 away is outside it
    // at any rotation and must show the black background.
    EXPECT_EQ(rgb({1.5f, 0}), (Color{0, 0, 0})) << "nothing drawn outside the block";
}

}  // namespace
