// The trophy screen, opened from the main menu's trophy button, on a real store file: the count of
// treasures found, the trophies lit by name and the new-trophy badge, which the dialog clears for the next
// visit to the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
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

// The real main menu: the trophy button with its badge, and the trophy dialog it opens.
struct TrophyRoom {
    gametest::GameHarness h;
    game::DialogTropile* dialog = nullptr;
    GameObject* badge = nullptr;
    engine::ui::Button* button = nullptr;

    explicit TrophyRoom(const storagetest::DataFolder& folder) : h(options(folder)) {
        EXPECT_TRUE(h.loadScene("MainMenu"));
        h.runFrames(1);
        dialog = GameObject::findObjectOfType<game::DialogTropile>(true);
        if (GameObject* canvas = GameObject::find("UICanvas"))
            if (engine::Transform* b = canvas->transform().find("btnTrophy")) {
                button = b->gameObject().getComponent<engine::ui::Button>();
                if (engine::Transform* mark = b->find("Badge")) badge = &mark->gameObject();
            }
        EXPECT_NE(dialog, nullptr);
        EXPECT_NE(button, nullptr);
        EXPECT_NE(badge, nullptr);
        EXPECT_NE(badge ? badge->getComponent<game::TropieZoneNotifition>() : nullptr, nullptr);
    }

    static engine::testing::HarnessOptions options(const storagetest::DataFolder& folder) {
        engine::testing::HarnessOptions o;
        o.dataDir = folder.dir;
        return o;
    }

    // The player taps the trophy button.
    void show() {
        button->press();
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
        ASSERT_TRUE(room.dialog && room.button && room.badge);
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
        ASSERT_TRUE(room.dialog && room.button && room.badge);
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
        ASSERT_TRUE(room.dialog && room.button && room.badge);
        EXPECT_FALSE(room.badge->activeSelf());
        room.show();
        EXPECT_EQ(room.lit(), std::vector<std::string>{"Treasure7"});
    }
}

}  // namespace
