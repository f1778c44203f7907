// Blocks: damage levels and looks, breaking into pieces, the arrow gate, groups, children on breaking,
// pieces that ignore damage, stone-bullet mass, and the carrier that lets go of what it holds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/PieceRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Progress.h"
#include "game/world/GroupBox.h"
#include "game/world/ReleaseChild.h"
#include "tests/game/GameHarness.h"
#include "tests/game/WorldTestUtil.h"

using engine::GameObject;
using engine::Ref;
using game::GlassItem;

namespace {

// The tests build blocks in an empty scene, hurt them through takeDamage, hitByCollider or
// onCrash, and check level, look, sounds and the pieces tagged "PieceSlice". A block takes its
// level from its sprite in its first frame, 4 for intact down to 1, so the tests set its fields,
// run a frame and only then do damage. Level, killed flag and sound change inside the damage call,
// whereas the block's removal and its pieces are checked a frame later. The last tests cover the
// carrier that releases its children and the sound component on its own.
class BlockScene : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Blocks", [](engine::Scene&) {});
        engine::AudioManager::clearHistory();
    }
    gametest::GameHarness h;
};

// One hit on a block that starts at a given look, and what it must leave behind.
struct DamageCase {
    const char* name;
    int look;  // starting look (4 intact .. 1)
    int damage;
    // Not clamped at zero: a hit of 2 at level 1 leaves -1.
    int levelAfter;
    bool breaks;
};

class BlockDamage : public BlockScene, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(BlockDamage, LowersTheLevelShowsTheCrackedLookOrBreaksIntoItsPieces) {
    const DamageCase& c = GetParam();
    GameObject& go = gametest::makeBlock("Plank", "Wooden", {0, 0, 0}, c.look);
    auto& block = *go.getComponent<GlassItem>();
    // The Ref turns false once the block is destroyed. The plain references `go` and `block` must
    // not be used after that.
    Ref<GameObject> ref = &go;
    h.runFrames(1);
    ASSERT_EQ(block.level(), c.look);
    block.takeDamage(c.damage, nullptr);
    EXPECT_EQ(block.level(), c.levelAfter);
    EXPECT_EQ(block.IsKilled(), c.breaks);
    // One sound for the hit, whether the block cracks or breaks.
    EXPECT_EQ(gametest::played("woodhit"), 1);
    EXPECT_FALSE(block.canActtack());
    if (!c.breaks) {
        // Level n shows the sprite lvn, hence the index levelAfter - 1. The array needs no lv4,
        // because a block that took damage and survived is at 3 or lower.
        const engine::Ref<engine::Sprite>* looks[] = {&block.lv1, &block.lv2, &block.lv3};
        EXPECT_EQ(go.getComponent<engine::SpriteRenderer>()->sprite.get(), looks[c.levelAfter - 1]->get());
    }
    h.runFrames(1);
    // Breaking swaps the block for its pieces, three of them here; a surviving block leaves none.
    EXPECT_EQ(bool(ref), !c.breaks);
    EXPECT_EQ(gametest::countTagged("PieceSlice"), c.breaks ? 3 : 0);
}

// The rows subtract damage from level and break at 0 or below: 4 - 4 = 0 breaks, 2 - 1 = 1 does
// not.
INSTANTIATE_TEST_SUITE_P(Levels, BlockDamage,
                         ::testing::Values(DamageCase{"IntactTakesFour", 4, 4, 0, true},
                                           DamageCase{"IntactTakesOne", 4, 1, 3, false},
                                           DamageCase{"CrackedTakesOne", 2, 1, 1, false},
                                           DamageCase{"LastLevelTakesOne", 1, 1, 0, true},
                                           DamageCase{"LastLevelTakesTwo", 1, 2, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockScene, BelowMinusFiveOnlyTheSoundAndTheGateRemain) {
    // Without slicing a killed block stays whole, so it can be hit again and again.
    GameObject& go = gametest::makeBlock("Plank", "Wooden", {0, 0, 0}, 4, false);
    auto& block = *go.getComponent<GlassItem>();
    h.runFrames(1);
    block.takeDamage(4, nullptr);
    EXPECT_TRUE(block.IsKilled());
    // Longer than the half second for which damage shuts the gate, so the next hit's closing of it
    // can be seen.
    h.runFor(0.6);
    ASSERT_TRUE(block.canActtack());
    // Taken after the kill, so the comparison below shows only what the second hit does.
    engine::Sprite* look = go.getComponent<engine::SpriteRenderer>()->sprite.get();
    // The first hit left level 0, so this one goes to -6. The sound plays and the gate shuts, but
    // the look does not change and the block does not crash.
    block.takeDamage(6, nullptr);  // level -6
    EXPECT_EQ(gametest::played("woodhit"), 2);
    EXPECT_FALSE(block.canActtack());
    EXPECT_EQ(go.getComponent<engine::SpriteRenderer>()->sprite.get(), look);
    EXPECT_FALSE(block.isCrash());
}

TEST_F(BlockScene, TwoArrowsWithinHalfASecondDoOneDamageButOtherDamageIsNotGated) {
    GameObject& go = gametest::makeBlock("Plank", "Wooden", {0, 0, 0});
    auto& block = *go.getComponent<GlassItem>();
    // Detached objects are enough, since the call is made by hand and the tag decides what the hit
    // does.
    auto arrow = GameObject::createDetached("Arrow");
    arrow->setTag("arrow");
    auto ball = GameObject::createDetached("Ball");
    ball->setTag("Ball");
    h.runFrames(1);
    // A ball's touch does no damage and leaves the gate open: the arrow right after it still takes
    // the level from 4 to 3.
    block.hitByCollider(*ball);
    EXPECT_EQ(block.level(), 4);
    block.hitByCollider(*arrow);
    h.runFor(0.3);
    // At 0.3 s the gate is still shut, so this arrow is ignored.
    block.hitByCollider(*arrow);
    EXPECT_EQ(block.level(), 3);
    block.takeDamage(1, nullptr);  // the blade, say: not gated
    EXPECT_EQ(block.level(), 2);
    EXPECT_FALSE(block.canActtack());
    // The gate reopens 0.5 s after the first arrow: the blade's damage closed it again but does not
    // push that back.
    h.runFor(0.18);  // 0.48 s after the first arrow: still shut
    block.hitByCollider(*arrow);
    EXPECT_EQ(block.level(), 2);
    EXPECT_FALSE(block.canActtack());
    h.runFor(0.04);  // 0.52 s: open
    EXPECT_TRUE(block.canActtack());
    block.hitByCollider(*arrow);
    EXPECT_EQ(block.level(), 1);
}

TEST_F(BlockScene, DelayedDamageLandsAfterItsDelay) {
    GameObject& go = gametest::makeBlock("Plank", "Wooden", {0, 0, 0});
    auto& block = *go.getComponent<GlassItem>();
    h.runFrames(1);
    // The type of the second argument picks the overload: a float is a delay in seconds, while the
    // nullptr used elsewhere means damage at once.
    block.takeDamage(1, 0.5f);
    // The second call does not replace the first. Both wait their own half second, and 4 - 1 - 2
    // leaves 1.
    block.takeDamage(2, 0.5f);
    h.runFor(0.45);
    EXPECT_EQ(block.level(), 4);
    h.runFor(0.1);
    EXPECT_EQ(block.level(), 1);  // both land
}

TEST_F(BlockScene, AKilledGroupBlockBreaksItsListedBlocksAndStaysWholeItself) {
    GameObject& a = gametest::makeBlock("A", "Wooden", {0, 0, 0});
    GameObject& b = gametest::makeBlock("B", "Wooden", {2, 0, 0});
    GameObject& c = gametest::makeBlock("C", "Glass", {4, 0, 0});
    auto& group = a.addComponent<game::GroupBox>();
    group.mainItems = {&b, Ref<GameObject>(), &c};  // an unset entry is skipped
    // B and C are destroyed below, so they are watched through Refs rather than by their plain
    // references.
    Ref<GameObject> ra = &a, rb = &b, rc = &c;
    h.runFrames(1);
    auto& block = *a.getComponent<GlassItem>();
    engine::Sprite* look = a.getComponent<engine::SpriteRenderer>()->sprite.get();
    // Only A is hit; B and C break because A's group lists them.
    block.takeDamage(4, nullptr);
    h.runFrames(1);
    EXPECT_TRUE(ra);
    EXPECT_TRUE(block.IsKilled());
    EXPECT_EQ(a.getComponent<engine::SpriteRenderer>()->sprite.get(), look);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    // Three pieces each from B and C, none from A.
    EXPECT_EQ(gametest::countTagged("PieceSlice"), 6);
}

TEST_F(BlockScene, ChildrenFallFreeOrGoWithTheBlockAsItSays) {
    for (bool release : {true, false}) {
        SCOPED_TRACE(release ? "released" : "destroyed");
        GameObject& go = gametest::makeBlock("Crate", "Wooden", {0, 0, 0});
        go.getComponent<GlassItem>()->ReleaseChildOnCrash = release;
        Ref<GameObject> c1 = &GameObject::create("Coin", &go.transform());
        Ref<GameObject> c2 = &GameObject::create("Gem", &go.transform());
        // Placed off the block's centre, so the check below can tell that a released child keeps
        // its world position.
        c2->transform().setPosition({0.3f, 0.1f, 0});
        h.runFrames(1);
        // onCrash breaks the block directly, without any damage first.
        go.getComponent<GlassItem>()->onCrash(nullptr);
        h.runFrames(1);
        EXPECT_EQ(bool(c1), release);
        EXPECT_EQ(bool(c2), release);
        if (release) {
            EXPECT_EQ(c1->transform().parent(), nullptr);
            EXPECT_NEAR(c2->transform().position().x, 0.3f, 1e-4);
            // Released children outlive the block, so they are removed by hand to keep them out of
            // the next round.
            engine::destroy(c1.get());
            engine::destroy(c2.get());
        }
        for (GameObject* p : GameObject::findGameObjectsWithTag("PieceSlice")) engine::destroy(p);
        h.runFrames(1);
    }
}

TEST_F(BlockScene, PiecesCarryTheBlockButTakeNoDamageAndMakeNoSound) {
    GameObject& go = gametest::makeBlock("Plank", "Wooden", {0, 0, 0});
    // Sets the number of pieces, which is three for the other blocks here.
    go.getComponent<GlassItem>()->MaxCrashPicece = 4;
    h.runFrames(1);
    go.getComponent<GlassItem>()->takeDamage(4, nullptr);
    h.runFrames(2);
    auto pieces = GameObject::findGameObjectsWithTag("PieceSlice");
    ASSERT_EQ(pieces.size(), 4u);
    // The block's own hit has just sounded; clearing it lets the count of 0 below speak for the
    // pieces alone.
    engine::AudioManager::clearHistory();
    for (GameObject* p : pieces) {
        auto* block = p->getComponent<GlassItem>();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(p->getComponent<game::AudioShot>(), nullptr);
        // Four would break an intact block, yet a piece is not killed and, as the final count
        // shows, does not split further.
        block->takeDamage(4, nullptr);
        EXPECT_FALSE(block->IsKilled());
    }
    h.runFrames(1);
    EXPECT_EQ(gametest::played("woodhit"), 0);
    EXPECT_EQ(gametest::countTagged("PieceSlice"), 4);
}

// Pieces of a block with a fade time stay solid and fully shown until then, fade out over half a second and
// go; without one they stay. Time since the break, not rest: a piece still tumbling fades all the same.
TEST_F(BlockScene, PiecesFadeOutAndGoAtTheirFadeTimeOrStayWithoutOne) {
    GameObject& fading = gametest::makeBlock("Plank", "Wooden", {-2, 0, 0});
    // Set on the block before it breaks, because the pieces take their fade time from it. The
    // stone block leaves it unset, so its pieces stay.
    fading.getComponent<GlassItem>()->pieceFadeAfter = 3;
    GameObject& lasting = gametest::makeBlock("Stone", "stone", {2, 0, 0});
    h.runFrames(1);
    fading.getComponent<GlassItem>()->takeDamage(4, nullptr);
    lasting.getComponent<GlassItem>()->takeDamage(4, nullptr);
    h.runFrames(1);
    // Pieces of both blocks share one tag, so they are told apart by name. rfind with position 0
    // tests only the start, so "Plank_" matches the plank's pieces and not the stone's.
    auto piecesOf = [](const std::string& block) {
        std::vector<GameObject*> out;
        for (GameObject* p : GameObject::findGameObjectsWithTag("PieceSlice"))
            if (p->name().rfind(block + "_", 0) == 0) out.push_back(p);
        return out;
    };
    ASSERT_EQ(piecesOf("Plank").size(), 3u);
    ASSERT_EQ(piecesOf("Stone").size(), 3u);
    auto alphaOf = [](GameObject* p) { return p->getComponent<engine::PieceRenderer>()->color().a; };

    // Just short of the fade time of 3 s. The next step reaches about 3.25 s, inside the
    // half-second fade, and the last about 3.6 s, past its end at 3.5 s.
    h.runFor(2.9);
    for (GameObject* p : piecesOf("Plank")) EXPECT_FLOAT_EQ(alphaOf(p), 1.0f);
    h.runFor(0.35);  // into the fade
    ASSERT_EQ(piecesOf("Plank").size(), 3u);
    for (GameObject* p : piecesOf("Plank")) {
        EXPECT_LT(alphaOf(p), 0.9f);
        EXPECT_GT(alphaOf(p), 0.0f);
    }
    h.runFor(0.35);
    EXPECT_TRUE(piecesOf("Plank").empty());
    h.runFor(10);
    EXPECT_EQ(piecesOf("Stone").size(), 3u);
    for (GameObject* p : piecesOf("Stone")) EXPECT_FLOAT_EQ(alphaOf(p), 1.0f);
}

TEST_F(BlockScene, ASpriteOutsideItsLooksIsLoggedAndCountsAsIntact) {
    GameObject& go = gametest::makeBlock("Odd", "stone", {0, 0, 0});
    // Swapped in before the first frame, which is when the sprite is matched against the block's
    // looks.
    go.getComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::find("ball");
    engine::Log::clear();
    h.runFrames(1);
    EXPECT_TRUE(engine::Log::contains("Wrong Config : Odd"));
    EXPECT_EQ(go.getComponent<GlassItem>()->level(), 4);
}

// The rows fit 5 plus a tenth of the stored value, capped at 15: 30 gives 5 + 3 = 8, 100 gives 15,
// and 500 stays at 15.
TEST_F(BlockScene, AStoneBulletWeighsByTheStoredStoneLevel) {
    const std::pair<int, float> cases[] = {{0, 5}, {30, 8}, {100, 15}, {500, 15}};
    for (auto [stored, mass] : cases) {
        // Both the stored value and isBullet must be set before the frame runs, as the mass is
        // worked out then.
        game::Progress::saveInt("UFOStone", stored);
        GameObject& go = gametest::makeBlock("Stone", "stone", {0, 0, 0}, 4, true, "block_stone");
        go.getComponent<GlassItem>()->isBullet = true;
        h.runFrames(1);
        EXPECT_FLOAT_EQ(go.getComponent<engine::Rigidbody2D>()->mass(), mass) << stored;
    }
}

TEST_F(BlockScene, ABlockFallingBelowMinusFiveIsRemoved) {
    // Starts 0.1 above the limit, close enough to fall past it within the 0.3 s run.
    Ref<GameObject> go = &gametest::makeBlock("Plank", "Wooden", {0, -4.9f, 0});
    go->getComponent<engine::Rigidbody2D>()->setGravityScale(1);
    h.runFor(0.3);
    EXPECT_FALSE(go);
}

TEST_F(BlockScene, ACarrierDropsWhatItHoldsAndVanishesAfterASecond) {
    GameObject& carrier = h.createObject("Carrier");
    carrier.transform().setPosition({1, 1, 0});
    Ref<GameObject> held = &GameObject::create("Bag", &carrier.transform());
    carrier.addComponent<game::ReleaseChild>();
    Ref<GameObject> ref = &carrier;
    h.runFrames(1);
    EXPECT_EQ(held->transform().parent(), nullptr);
    EXPECT_NEAR(held->transform().position().x, 1, 1e-4);
    // A child added after the first release is let go as well, so the carrier keeps releasing and
    // does not do it just once.
    GameObject::create("Late", &carrier.transform());
    h.runFrames(1);
    EXPECT_EQ(carrier.transform().childCount(), 0);
    // Two frames and 0.8 s fall short of the carrier's one second; the further 0.3 s passes it.
    // The bag outlives the carrier because it is no longer its child.
    h.runFor(0.8);
    EXPECT_TRUE(ref);
    h.runFor(0.3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(held);
}

TEST_F(BlockScene, PiecesShowTheCrackedLookOnlyWhenTheBlockHasDamageLooks) {
    for (bool looks : {true, false}) {
        SCOPED_TRACE(looks ? "with lv2" : "without lv2");
        GameObject& go = gametest::makeBlock("Plank", "Wooden", {0, 0, 0});
        auto& block = *go.getComponent<GlassItem>();
        // lv2 alone marks a block as having damage looks: without it the pieces show the intact
        // lv4, even though the block itself shows lv3.
        if (!looks) block.lv2 = nullptr;
        h.runFrames(1);
        block.takeDamage(1, nullptr);  // now showing lv3
        // Read before the crash, since the block and its sprite fields are gone a frame later.
        engine::Sprite* expected = looks ? block.lv3.get() : block.lv4.get();
        block.onCrash(nullptr);
        h.runFrames(1);
        auto pieces = GameObject::findGameObjectsWithTag("PieceSlice");
        ASSERT_EQ(pieces.size(), 3u);
        for (GameObject* p : pieces) {
            EXPECT_EQ(p->getComponent<engine::PieceRenderer>()->sprite.get(), expected);
            // Removed so that the next round counts only its own three pieces.
            engine::destroy(p);
        }
        h.runFrames(1);
    }
}

TEST_F(BlockScene, AForcedKnockPlaysTheDamageSoundElseOneByMaterial) {
    const std::pair<const char*, const char*> cases[] = {
        {"Wooden", "woodhit"}, {"Metal", "metalhit"}, {"stone", "stonehit"}, {"Glass", "glasshit"}};
    // Each material has a different clip, so a count of 1 per name holds without clearing the
    // history between rounds.
    for (auto [tag, sound] : cases) {
        GameObject& go = h.createObject("Block");
        go.setTag(tag);
        go.addComponent<game::AudioShot>().ForcePlayShot();
        EXPECT_EQ(gametest::played(sound), 1) << tag;
    }
    GameObject& other = h.createObject("Block");
    other.setTag("Untagged");
    auto& shot = other.addComponent<game::AudioShot>();
    // With neither a material tag nor a set sound there is no clip name to count, so the size of
    // the whole history is compared.
    size_t before = engine::AudioManager::history().size();
    shot.ForcePlayShot();
    EXPECT_EQ(engine::AudioManager::history().size(), before);
    // A sound named here plays even though the tag gives none.
    shot.soundGround = "glass break";
    shot.ForcePlayShot();
    EXPECT_EQ(gametest::played("glass break"), 1);
}

}  // namespace
