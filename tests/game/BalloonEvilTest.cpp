// Evil balloons: what kills them by contact, the side limit, experience and level-up, the pop effect
// and the experience text.
#include <gtest/gtest.h>

#include "engine/object/Instantiate.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/Bomb.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "tests/game/ActorsTestUtil.h"
#include "tests/game/GameHarness.h"
#include "tests/game/WorldTestUtil.h"

using engine::GameObject;
using engine::Ref;
using game::BalloonEvil;

namespace {

// The fixture loads an empty scene, puts the event bus in it with a counter on "ZoneLevelUpdate",
// and builds balloons by hand. The tests kill them by a direct contact call, a real collision,
// forceDestroy or a drift past the side limit. A kill acts in two steps: experience, sound, death
// face and pop effect come at once, while the level event and the experience text follow a second
// later if the balloon still exists. Results are read from the stored "PLV" (level) and "PXP"
// (experience), the sound history and the copies found in the scene.
class BalloonScene : public ::testing::Test {
protected:
    void SetUp() override {
        h.loadScene("Balloons", [](engine::Scene&) {});
        // The bus component is added before the counter listens, because StartListening is static
        // and is told only the event name, the listener and its method.
        GameObject& bus = h.createObject("EventManager");
        bus.addComponent<game::EventManager>();
        levelUps = &bus.addComponent<gametest::EventCounter>();
        levelUps->listen("ZoneLevelUpdate");
        // Sound counts in a test then cover only what the test itself plays.
        engine::AudioManager::clearHistory();
    }
    // A floating balloon of strength `streng` with its death face.
    BalloonEvil& balloon(engine::Vec3 at, int streng = 2) {
        GameObject& root = h.createObject("Balloon");
        root.setTag("enemy");
        root.transform().setPosition(at);
        auto& body = root.addComponent<engine::Rigidbody2D>();
        body.setGravityScale(0);
        root.addComponent<engine::CircleCollider2D>().setRadius(0.4f);
        GameObject& face = GameObject::create("DieFace", &root.transform());
        // This is a world position, 0.2 above the balloon. The pop effect appears here, so a
        // balloon at y 2 pops at 2.2.
        face.transform().setPosition({at.x, at.y + 0.2f, 0});
        face.setActive(false);
        auto& b = root.addComponent<BalloonEvil>();
        // The strength has two uses: it is the impact that kills through a plain collider, and the
        // experience the kill gives.
        b.streng = streng;
        b.DieFace = &face;
        b.body = &body;
        return b;
    }
    gametest::GameHarness h;
    // Borrowed: the component belongs to the bus object in the scene, so it is valid only while
    // that scene is loaded.
    gametest::EventCounter* levelUps = nullptr;
};

// One row of the contact rule, always tried on a balloon of strength 2.
struct ContactCase {
    const char* name;
    const char* otherTag;     // on the other body's object
    const char* colliderTag;  // on the collider that touched
    int bomb;                 // 0 none, 1 a bomb that may kill on drop, 2 one that may not
    // Handed to hitBy as it stands; a value equal to the threshold already kills.
    float impact;
    bool kills;
};

class BalloonContact : public BalloonScene, public ::testing::WithParamInterface<ContactCase> {};

// hitBy is called directly instead of letting bodies collide, so the impact can be set exactly on
// either side of a threshold, such as 1.9 against 2.0.
TEST_P(BalloonContact, KillsWhenTheImpactReachesTheThresholdOfTheTouchingCollider) {
    const ContactCase& c = GetParam();
    BalloonEvil& b = balloon({0, 0, 0});
    // Inactive stand-ins: only their tags and components matter to the rule.
    auto other = GameObject::createDetached("Other");
    other->setTag(c.otherTag);
    if (c.bomb) other->addComponent<game::Bomb>().canKillOnDrop = c.bomb == 1;
    auto part = GameObject::createDetached("Part");
    part->setTag(c.colliderTag);
    auto& shape = part->addComponent<engine::CircleCollider2D>();
    // The body's object and the touching collider go in separately because their tags differ in
    // effect: "arrow" on the collider lowers the threshold from 2 to 1, while "arrow" on the body
    // alone leaves it at 2.
    b.hitBy(*other, shape, c.impact);
    EXPECT_EQ(b.IsKilled(), c.kills);
}

// The impact of 1.9 fails through a ball but kills through an arrow collider. A "bomb" object
// kills only with a Bomb component whose canKillOnDrop is set, so 50 does nothing without it.
// "water" does not kill even at 50 through an arrow collider.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, BalloonContact,
    ::testing::Values(ContactCase{"BallJustUnderStrength", "Ball", "Ball", 0, 1.9f, false},
                      ContactCase{"BallAtStrength", "Ball", "Ball", 0, 2.0f, true},
                      ContactCase{"ArrowColliderSameForce", "Untagged", "arrow", 0, 1.9f, true},
                      ContactCase{"ArrowColliderAtOne", "Player", "arrow", 0, 1.0f, true},
                      ContactCase{"ArrowColliderUnderOne", "Player", "arrow", 0, 0.9f, false},
                      ContactCase{"ArrowBodyButPlainCollider", "arrow", "Untagged", 0, 1.9f, false},
                      ContactCase{"HarmlessBombHardHit", "bomb", "bomb", 2, 50, false},
                      ContactCase{"DroppingBomb", "bomb", "bomb", 1, 2, true},
                      ContactCase{"BombTagWithoutBomb", "bomb", "bomb", 0, 50, false},
                      ContactCase{"Water", "water", "arrow", 0, 50, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalloonScene, ARealArrowTouchKillsWhereTheSamePushFromAPlainBodyDoesNot) {
    // Equal masses meeting at 3 u/s exchange about 1.5 N·s: over an arrow's 1, under the strength 2.
    BalloonEvil& target = balloon({0, 0, 0});
    BalloonEvil& control = balloon({10, 0, 0});
    // The tag sits on the child that holds the collider, not on the body's object, so this
    // exercises the collider rule. Starting 1.5 away with radii 0.4 and 0.2, the gap of 0.9 closes
    // at 3 u/s in 0.3 s, well inside the one-second run.
    auto shooter = [&](float x, const char* tag) {
        GameObject& go = h.createObject("Shooter");
        go.transform().setPosition({x - 1.5f, 0, 0});
        auto& body = go.addComponent<engine::Rigidbody2D>();
        body.setGravityScale(0);
        body.setVelocity({3, 0});
        GameObject& tip = GameObject::create("Tip", &go.transform());
        tip.setTag(tag);
        tip.addComponent<engine::CircleCollider2D>().setRadius(0.2f);
    };
    // The two pairs are 10 units apart, so they share one run without touching each other.
    shooter(0, "arrow");
    shooter(10, "Untagged");
    h.runFor(1);
    EXPECT_TRUE(target.IsKilled());
    EXPECT_FALSE(control.IsKilled());
}

// Stored level and experience before the kill, the balloon's strength, and both stored values
// afterwards.
struct LevelCase {
    int level, experience, streng, levelAfter, experienceAfter;
};

// The limit is a whole number: 9 * 1 / 2 gives 4 at level 1, then 9, 13 and 18. Reaching it raises
// the level by one and sets experience to 0, with no surplus carried over: at level 1 a balloon of
// strength 9 still gives level 2 and 0.
TEST_F(BalloonScene, AKillAddsItsStrengthAndLeavesTheLevelAtNineTimesLevelOverTwo) {
    const LevelCase cases[] = {{1, 3, 2, 2, 0},   {1, 0, 2, 1, 2},  {2, 8, 2, 3, 0},
                               {3, 10, 2, 3, 12}, {4, 17, 1, 5, 0}, {1, 0, 9, 2, 0}};
    for (const auto& c : cases) {
        // Both values are stored again for each row, since the kill before has changed them.
        game::Progress::saveInt("PLV", c.level);
        game::Progress::saveInt("PXP", c.experience);
        // No frame runs before the values are read, so the experience has to be stored inside
        // forceDestroy itself.
        balloon({0, 0, 0}, c.streng).forceDestroy(nullptr);
        EXPECT_EQ(game::Progress::loadInt("PLV", 1), c.levelAfter) << c.level << "/" << c.experience;
        EXPECT_EQ(game::Progress::loadInt("PXP", 0), c.experienceAfter) << c.level << "/" << c.experience;
    }
}

// Strength 3 stays under the limit of 4 at level 1, so the experience can still be read as 3 after
// the kill.
TEST_F(BalloonScene, DeathPopsTheEffectShowsTheFaceAndRaisesTheTextASecondLater) {
    auto effect =
        gametest::prefab(R"({ "name": "Pop", "children": [ { "name": "Question" }, { "name": "Star" } ] })");
    auto text = gametest::prefab(
        R"({ "name": "Exp", "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] })");
    // The balloon gets a parent because the text is expected beside it, under that same parent,
    // and not under the balloon.
    GameObject& holder = h.createObject("Holder");
    BalloonEvil& b = balloon({1, 2, 0}, 3);
    b.transform().setParent(&holder.transform());
    b.effectPop = effect.get();
    b.actionText = text.get();
    b.forceDestroy(nullptr);
    b.forceDestroy(nullptr);  // a second kill gives nothing
    EXPECT_EQ(game::Progress::loadInt("PXP", 0), 3);
    EXPECT_EQ(gametest::played("human die"), 1);
    EXPECT_TRUE(b.DieFace->activeSelf());
    auto pops = gametest::copiesOf("Pop");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_NEAR(pops[0]->transform().position().y, 2.2f, 1e-4);
    EXPECT_EQ(pops[0]->transform().childCount(), 1);  // "Question" fell free
    GameObject* question = GameObject::find("Question");
    ASSERT_NE(question, nullptr);
    // 0.9 s and then 0.2 s more bracket the one-second delay.
    h.runFor(0.9);
    EXPECT_EQ(levelUps->count, 0);
    EXPECT_TRUE(gametest::copiesOf("Exp").empty());
    h.runFor(0.2);
    EXPECT_EQ(levelUps->count, 1);
    EXPECT_EQ(levelUps->lastSender.get(), &b.gameObject());
    auto texts = gametest::copiesOf("Exp");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->transform().parent(), &holder.transform());
    EXPECT_EQ(texts[0]->transform().find("Text")->gameObject().getComponent<engine::ui::Text>()->text(), "3");
    EXPECT_TRUE(gametest::copiesOf("Pop").empty());  // gone once it rose
    EXPECT_NE(GameObject::find("Question"), nullptr);
    // Two further seconds show that the event is raised once and does not repeat.
    h.runFor(2);
    EXPECT_EQ(levelUps->count, 1);
}

TEST_F(BalloonScene, ABalloonRemovedWithinASecondKeepsItsExperienceButRaisesNothing) {
    BalloonEvil& b = balloon({0, 0, 0});
    b.forceDestroy(nullptr);
    // Destroying the balloon also drops its pending second step, while the experience was already
    // stored at the kill.
    engine::destroy(&b.gameObject());
    h.runFor(1.5);
    EXPECT_EQ(game::Progress::loadInt("PXP", 0), 2);
    EXPECT_EQ(levelUps->count, 0);
}

TEST_F(BalloonScene, ABalloonPastThirteenSidewaysDies) {
    BalloonEvil& left = balloon({-12.95f, 0, 0});
    BalloonEvil& right = balloon({12.95f, 0, 0});
    // Three units higher, it cannot touch the right balloon, which is only 0.45 away sideways. It
    // has no speed and so stays inside the limit.
    BalloonEvil& stays = balloon({12.5f, 3, 0});
    left.getComponent<engine::Rigidbody2D>()->setVelocity({-1, 0});
    right.getComponent<engine::Rigidbody2D>()->setVelocity({1, 0});
    // At 1 u/s the remaining 0.05 takes longer than two frames, so neither balloon has crossed
    // yet; the next 0.2 s carries both over.
    h.runFrames(2);
    EXPECT_FALSE(left.IsKilled());
    h.runFor(0.2);
    EXPECT_TRUE(left.IsKilled());
    EXPECT_TRUE(right.IsKilled());
    EXPECT_FALSE(stays.IsKilled());
    EXPECT_EQ(game::Progress::loadInt("PXP", 0), 0);  // 2 + 2 reached 4 at level 1
    EXPECT_EQ(game::Progress::loadInt("PLV", 1), 2);
}

}  // namespace
