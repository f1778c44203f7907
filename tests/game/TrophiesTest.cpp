// The trophy screen on the real dialog template and a real store file: the count of treasures found, the
// trophies lit by name and the new-trophy badge, which the dialog clears for the next load of the scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/meta/DialogTropile.h"
#include "game/meta/ItemTropy.h"
#include "game/meta/TropieZoneNotifition.h"
#include "tests/engine/StorageDataFolder.h"
#include "tests/game/GameHarness.h"

using engine::GameObject;

namespace {

// A hub as the menu holds it: the badge on the trophy button and the closed trophy dialog.
struct TrophyRoom {
    gametest::GameHarness h;
    game::DialogTropile* dialog = nullptr;
    GameObject* badge = nullptr;

    explicit TrophyRoom(const storagetest::DataFolder& folder) : h(options(folder)) {
        h.loadScene("Hub", [](engine::Scene&) {
            GameObject& canvas = GameObject::create("UICanvas");
            canvas.addComponent<engine::ui::Canvas>();
            GameObject::create("Badge", &canvas.transform()).addComponent<game::TropieZoneNotifition>();
        });
        GameObject* prefab = engine::Resources::loadPrefab("Quillmoor/DialogTropile");
        EXPECT_NE(prefab, nullptr);
        if (!prefab) return;
        GameObject& copy = engine::instantiate(*prefab, &GameObject::find("UICanvas")->transform());
        copy.setActive(false);
        dialog = copy.getComponent<game::DialogTropile>();
        badge = GameObject::find("Badge");
        h.runFrames(1);
    }

    static engine::testing::HarnessOptions options(const storagetest::DataFolder& folder) {
        engine::testing::HarnessOptions o;
        o.dataDir = folder.dir;
        return o;
    }

    void show() {
        dialog->Show();
        h.runFrames(2);
    }
    std::string count() const { return game::getText(dialog->tvwTotal); }
    std::vector<std::string> lit() const {
        std::vector<std::string> names;
        for (auto* item : dialog->gameObject().getComponentsInChildren<game::ItemTropy>())
            if (item->isLit()) names.push_back(item->gameObject().name());
        return names;
    }
};

TEST(Trophies, AFreshStoreShowsNoneAFoundTreasureLightsItsTrophyAndTheBadgeClearsForTheNextLoad) {
    storagetest::DataFolder folder("emberloft-trophies");
    {
        TrophyRoom room(folder);
        ASSERT_NE(room.dialog, nullptr);
        EXPECT_FALSE(room.badge->activeSelf());
        room.show();
        EXPECT_EQ(room.count(), "0/38");
        EXPECT_TRUE(room.lit().empty());
        EXPECT_EQ(room.dialog->gameObject().getComponentsInChildren<game::ItemTropy>().size(), 38u);
    }
    {
        // Treasure 7 was opened in a level; a 39th does not exist and is not counted.
        gametest::GameHarness h(TrophyRoom::options(folder));
        game::Progress::saveBool(game::StoreKeys::treasure(7), true);
        game::Progress::saveBool(game::StoreKeys::treasure(39), true);
        game::Progress::saveBool(game::StoreKeys::TREASURE_NOFI, true);
    }
    {
        TrophyRoom room(folder);
        ASSERT_NE(room.dialog, nullptr);
        EXPECT_TRUE(room.badge->activeSelf());
        room.show();
        EXPECT_EQ(room.count(), "1/38");
        EXPECT_EQ(room.lit(), std::vector<std::string>{"Treasure7"});
        EXPECT_FALSE(game::Progress::loadBool(game::StoreKeys::TREASURE_NOFI, true));
        // The badge read the store on its first frame: it stays for the rest of this visit.
        EXPECT_TRUE(room.badge->activeSelf());
        room.dialog->Hide();
        room.h.runFor(0.5);
        EXPECT_FALSE(room.dialog->gameObject().activeSelf());
        room.show();
        EXPECT_EQ(room.count(), "1/38");
    }
    {
        TrophyRoom room(folder);
        ASSERT_NE(room.dialog, nullptr);
        EXPECT_FALSE(room.badge->activeSelf());
        room.show();
        EXPECT_EQ(room.lit(), std::vector<std::string>{"Treasure7"});
    }
}

}  // namespace
