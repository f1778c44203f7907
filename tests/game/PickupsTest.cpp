// Level pickups: chests that pay once and are remembered across plays, treasures recorded by name,
// apple bags, stars and the in-level coin panel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/object/Instantiate.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/core/Progress.h"
#include "game/meta/DialogTropile.h"
#include "game/world/AppleBag.h"
#include "game/world/ChestManager.h"
#include "game/world/CoinGamePanel.h"
#include "game/world/StarItem.h"
#include "game/world/TreasureManager.h"
#include "tests/game/ActorsTestUtil.h"
#include "tests/game/GameHarness.h"
#include "tests/game/WorldTestUtil.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Chests standing in for an opened one: copies of the template, their names carrying the number.
std::vector<game::ChestManager*> replacements(const std::string& templateName) {
    std::vector<game::ChestManager*> out;
    // Only the beginning is compared because the opened chest's number follows the "(Clone)", as
    // in "ChestSilver(Clone)(4)". The object must also carry a ChestManager to count.
    GameObject::forEachObject([&](GameObject& go) {
        if (go.name().rfind(templateName + "(Clone)", 0) == 0)
            if (auto* c = go.getComponent<game::ChestManager>()) out.push_back(c);
    });
    return out;
}

// A data folder that outlives one engine, as the app's folder outlives a restart.
struct Folder {
    std::filesystem::path dir;
    Folder() {
        // The process id keeps parallel test runs apart and the counter keeps folders within one
        // run apart, ending for instance in "-0" and then "-1".
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("emberloft-pickups-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // A process id can come round again, so a folder left by an earlier run is emptied out
        // before use.
        std::filesystem::remove_all(dir);
    }
    // The folder must outlive the engines that write to it. The tests declare it first and put
    // each harness in an inner block, so it is removed last.
    ~Folder() { std::filesystem::remove_all(dir); }
    // The same folder with another seed gives a later play the stored data but different random
    // draws.
    engine::testing::HarnessOptions options(uint64_t seed = 1) const {
        engine::testing::HarnessOptions o;
        o.dataDir = dir;
        o.seed = seed;
        return o;
    }
};

// The designer's chest: a coin chest remembered under its scene and name, replaced on later plays by a
// plain chest that is not remembered.
struct Chests {
    // These templates are owned here and the placed chests only receive pointers to them, so this
    // object has to stay alive as long as a chest may still make copies.
    std::unique_ptr<GameObject> plain = GameObject::createDetached("ChestSilver");
    std::unique_ptr<GameObject> burst = GameObject::createDetached("Burst");
    Chests() {
        plain->setTag("Chest");
        plain->addComponent<engine::SpriteRenderer>();
        plain->addComponent<game::ChestManager>().amount = 50;
    }
    // Builds the chest switched off and activates it last, so that its start-up code finds the
    // replacement, the effect and the picture already set.
    game::ChestManager& place(const char* name) {
        GameObject& go = GameObject::create(name);
        go.setTag("Chest");
        go.setActive(false);
        go.addComponent<engine::SpriteRenderer>();
        auto& c = go.addComponent<game::ChestManager>();
        // The plain template leaves this unset and has no replacement of its own, which is why its
        // copies pay without being remembered.
        c.isRoot = true;
        c.goldSecond = plain.get();
        c.effectCoinPrelab = burst.get();
        c.img_null = engine::Sprite::find("chest_1");
        go.setActive(true);
        return c;
    }
};

TEST(ChestManager, PaysOnceAPlayIsRememberedAndStandsAsItsReplacementOnTheNextPlay) {
    Folder folder;
    {
        // The block ends this engine before the next one starts, so what the second play knows of
        // the first comes from the folder.
        gametest::GameHarness h(folder.options());
        h.loadScene("level5", [](engine::Scene&) {});
        Chests chests;
        game::ChestManager& chest = chests.place("Chest (4)");
        h.runFrames(1);
        EXPECT_EQ(chest.chestId(), "level5Chest (4)");
        chest.CollectChest();
        // The pay stays within 200 to 209 only if this call adds nothing; paying twice would give
        // at least 400.
        chest.CollectChest();  // a second hard hit in the same play
        double paid = game::Progress::coin();
        EXPECT_GE(paid, 200);
        EXPECT_LE(paid, 209);
        // The mark is stored under the chest's id, which is the scene's name followed directly by
        // the object's name.
        EXPECT_EQ(game::Progress::loadInt("level5Chest (4)", 0), 1);
        EXPECT_EQ(gametest::copiesOf("Burst").size(), 1u);
        // The coins, the mark and the burst come at once, but the chest counts as done, and shows
        // its empty picture, only about two seconds later.
        EXPECT_FALSE(chest.isCollectDone());
        h.runFor(2.05);
        EXPECT_TRUE(chest.isCollectDone());
        EXPECT_EQ(chest.getComponent<engine::SpriteRenderer>()->sprite.get(),
                  engine::Sprite::find("chest_1"));
    }
    {
        gametest::GameHarness h(folder.options(2));
        h.loadScene("level5", [](engine::Scene&) {});
        Chests chests;
        // The remembered chest removes itself within the next frames. A Ref turns false when that
        // happens, where a plain reference would dangle.
        Ref<game::ChestManager> chest = &chests.place("Chest (4)");
        h.runFrames(2);
        EXPECT_FALSE(chest);
        auto copies = replacements("ChestSilver");
        ASSERT_EQ(copies.size(), 1u);
        auto* replacement = copies[0];
        // The number moves from the old name to the copy's: "Chest (4)" gives "(4)", appended to
        // "ChestSilver(Clone)" without the space.
        EXPECT_EQ(replacement->chestId(), "level5ChestSilver(Clone)(4)");
        // The pay is measured as a difference because this play uses the first one's folder and
        // need not start at zero coins.
        double before = game::Progress::coin();
        replacement->CollectChest();
        EXPECT_GE(game::Progress::coin() - before, 50);
        EXPECT_LE(game::Progress::coin() - before, 59);
        // Without a chest of its own to stand for it, the replacement is not remembered.
        EXPECT_EQ(game::Progress::loadInt(replacement->chestId(), 0), 0);
    }
}

TEST(ChestManager, NumbersComeFromTheParenthesisedSuffixUpTo29AndWaterNeverOpensIt) {
    // The suffix keeps its parentheses but not the space before it. 29 is the last number
    // accepted; 30, like a name without a number, gives an empty string.
    EXPECT_EQ(game::ChestManager::numberSuffix("Chest (12)"), "(12)");
    EXPECT_EQ(game::ChestManager::numberSuffix("Chest (29)"), "(29)");
    EXPECT_EQ(game::ChestManager::numberSuffix("Chest (30)"), "");
    EXPECT_EQ(game::ChestManager::numberSuffix("Chest"), "");

    gametest::GameHarness h;
    h.loadScene("level1", [](engine::Scene&) {});
    Chests chests;
    game::ChestManager& chest = chests.place("Chest");
    h.runFrames(1);
    EXPECT_EQ(chest.chestId(), "level1Chest");
    auto water = GameObject::createDetached("Pond");
    water->setTag("water");
    // The water tag alone must stop the opening, even with 50 passed along, so the chest stays
    // shut and no coins are paid.
    chest.hitBy(*water, 50);
    EXPECT_FALSE(chest.isOpened());
    EXPECT_EQ(game::Progress::coin(), 0);
}

class TreasureScene : public ::testing::Test {
protected:
    // As with the chests, the object is activated only once its shape and replacement are in
    // place. A harness must be running, because the object goes into the current scene.
    game::TreasureManager& treasure(const char* name) {
        GameObject& go = GameObject::create(name);
        go.setTag("Chest");
        go.setActive(false);
        auto& body = go.addComponent<engine::Rigidbody2D>();
        // Without gravity the treasure stays where it is until it opens, so the height checked
        // later comes from its own floating.
        body.setGravityScale(0);
        go.addComponent<engine::PolygonCollider2D>().setPoints({{-0.4f, -0.3f}, {0.4f, -0.3f}, {0, 0.3f}});
        auto& t = go.addComponent<game::TreasureManager>();
        t.Chest = chest.get();
        go.setActive(true);
        return t;
    }
    // A lambda called on the spot, since the template needs a component added after it is created.
    // As a member of the fixture it lasts through both engines of the test.
    std::unique_ptr<GameObject> chest = [] {
        auto go = GameObject::createDetached("ChestSilver");
        go->addComponent<game::ChestManager>();
        return go;
    }();
};

TEST_F(TreasureScene, PaysRaisesThePanelEventAndFloatsAwayAndTheSameTreasureInAnotherLevelCountsOnce) {
    Folder folder;
    {
        gametest::GameHarness h(folder.options());
        // The event manager is made while the scene loads, so it exists before the counter starts
        // to listen.
        h.loadScene("E1", [](engine::Scene&) {
            GameObject::create("EventManager").addComponent<game::EventManager>();
        });
        auto& counter = h.createObject("Counter").addComponent<gametest::EventCounter>();
        counter.listen("CoinGamePanelTrigger");
        game::TreasureManager& t = treasure("Treasure7");
        h.runFrames(1);
        t.CollectChest();
        // The second call must add no event, no sound and no coins: the counts stay at one and the
        // pay between 150 and 159.
        t.CollectChest();
        EXPECT_EQ(counter.count, 1);
        EXPECT_EQ(gametest::played("levelup2"), 1);
        EXPECT_GE(game::Progress::coin(), 150);
        EXPECT_LE(game::Progress::coin(), 159);
        // The key is the bare object name without the scene, unlike a chest's id. That is what
        // lets level M3 below recognise a treasure found in E1.
        EXPECT_TRUE(game::Progress::loadBool("Treasure7", false));
        EXPECT_TRUE(game::Progress::loadBool("TreasureNofi", false));
        // It starts to float 3 s after opening and is up at height 5, static, 13 s after.
        h.runFor(3.1);
        EXPECT_FALSE(t.getComponent<engine::PolygonCollider2D>()->enabled());
        // This brings the time since opening to 13.2 s, just past the end of the rise.
        h.runFor(10.1);
        EXPECT_NEAR(t.transform().position().y, 5, 0.01f);
        EXPECT_FALSE(t.getComponent<engine::Rigidbody2D>()->isDynamic());
    }
    {
        // Another level hides a treasure under the same name: already found, it stands as its chest.
        gametest::GameHarness h(folder.options());
        h.loadScene("M3", [](engine::Scene&) {});
        Ref<game::TreasureManager> again = &treasure("Treasure7");
        h.runFrames(2);
        EXPECT_FALSE(again);
        auto copies = replacements("ChestSilver");
        ASSERT_EQ(copies.size(), 1u);
        // The treasure hands its whole name to the copy, where a chest hands on only its number.
        EXPECT_EQ(copies[0]->chestId(), "M3ChestSilver(Clone)Treasure7");
        // The same name in two levels is one entry, so the count stays at one.
        EXPECT_EQ(game::DialogTropile::foundCount(), 1);
    }
}

TEST(AppleBag, SpillsFiveApplesOverASecondThenLooksEmptyAndItsPiecesSpillNothing) {
    gametest::GameHarness h;
    h.loadScene("Orchard", [](engine::Scene&) {});
    auto apple = GameObject::createDetached("Apple");
    apple->addComponent<engine::Rigidbody2D>();
    apple->addComponent<engine::CircleCollider2D>().setRadius(0.1f);
    // Both bags share one apple template and differ only in tag and place. The piece stands 20
    // units away, so the two cannot touch each other.
    auto make = [&](const char* tag, engine::Vec3 at) -> game::AppleBag& {
        GameObject& go = h.createObject("Bag");
        go.setTag(tag);
        go.transform().setPosition(at);
        go.addComponent<engine::SpriteRenderer>();
        auto& b = go.addComponent<game::AppleBag>();
        b.apple = apple.get();
        b.img_no = engine::Sprite::find("apple_bag_empty");
        return b;
    };
    game::AppleBag& bag = make("Untagged", {0, 0, 0});
    game::AppleBag& piece = make("PieceSlice", {20, 0, 0});
    h.runFrames(1);
    bag.Collect();
    // The piece is tried by both ways in, a direct collect and a hit, and its tag must block each
    // of them.
    piece.Collect();
    piece.hitBy(50);
    EXPECT_FALSE(piece.isOpened());
    h.runFor(0.5);
    // Three apples at 0.5 s and five at 1.1 s show that they come one after another. The count
    // takes in all copies, so five in the end also proves that the piece gave none. The picture
    // changes only once the bag is empty.
    EXPECT_EQ(gametest::copiesOf("Apple").size(), 3u);
    EXPECT_NE(bag.getComponent<engine::SpriteRenderer>()->sprite.get(),
              engine::Sprite::find("apple_bag_empty"));
    h.runFor(0.6);
    EXPECT_EQ(gametest::copiesOf("Apple").size(), 5u);
    EXPECT_EQ(bag.getComponent<engine::SpriteRenderer>()->sprite.get(),
              engine::Sprite::find("apple_bag_empty"));
}

TEST(StarItem, ABodyTakesItOnceAndAnotherTriggerAreaPassesThrough) {
    gametest::GameHarness h;
    h.loadScene("Stars", [](engine::Scene&) {});
    auto sparkle = GameObject::createDetached("Sparkle");
    GameObject& go = h.createObject("Star");
    auto& shape = go.addComponent<engine::CircleCollider2D>();
    shape.setRadius(0.3f);
    shape.setTrigger(true);
    auto& star = go.addComponent<game::StarItem>();
    star.effect = sparkle.get();
    // The star removes itself after being taken, so its end is watched through a Ref.
    Ref<GameObject> ref = &go;

    // The zone lies right on the star for 0.2 s and has a body, so only its being a trigger can
    // keep it from taking the star.
    GameObject& zone = gametest::body("Zone", "Untagged", {0, 0, 0});
    zone.getComponent<engine::BoxCollider2D>()->setTrigger(true);
    h.runFor(0.2);
    EXPECT_FALSE(star.isTaken());

    GameObject& ball = gametest::body("Ball", "Ball", {0.8f, 0, 0});
    // From 0.8 to the right at 4 units a second the ball reaches the star in under 0.2 s, well
    // within the one second allowed below.
    ball.getComponent<engine::Rigidbody2D>()->setVelocity({-4, 0});
    // The Ref is tested first: once the object is gone, reading star would touch a destroyed
    // component.
    ASSERT_TRUE(h.runUntil([&] { return !ref || star.isTaken(); }, 1));
    EXPECT_EQ(gametest::copiesOf("Sparkle").size(), 1u);
    // Taking and removing are separate steps; the object may linger for a moment after the sparkle
    // and is gone 0.15 s later.
    h.runFor(0.15);
    EXPECT_FALSE(ref);
}

TEST(CoinGamePanel, SlidesDownShowsTheStoredTotalHoldsAndSlidesBack) {
    gametest::GameHarness h;
    h.loadScene(
        "E2", [](engine::Scene&) { GameObject::create("EventManager").addComponent<game::EventManager>(); });
    // The total is added before the panel is triggered; the label is expected to read it from the
    // store, as the event carries no amount.
    game::Progress::addCoin(1234);
    GameObject& go = h.createObject("CoinGamePanel");
    go.transform().setPosition({1, 5.5f, 0});
    GameObject& label = h.createObject("Coins", &go.transform());
    auto& text = label.addComponent<engine::ui::Text>();
    go.addComponent<game::CoinGamePanel>().tet = &text;
    // One frame passes before the event, so the panel has started and can hear it.
    h.runFrames(1);
    game::EventManager::TriggerEvent("CoinGamePanelTrigger");
    // The checks fall at 1.05, 2.95 and 4.15 s after the event: down from 5.5 to 4.8, still held
    // there, then back at 5.5.
    h.runFor(1.05);
    EXPECT_NEAR(go.transform().position().y, 4.8f, 0.001f);
    EXPECT_EQ(text.text(), "1234");
    h.runFor(1.9);
    EXPECT_NEAR(go.transform().position().y, 4.8f, 0.001f);
    h.runFor(1.2);
    EXPECT_NEAR(go.transform().position().y, 5.5f, 0.001f);
}

}  // namespace
