// The economy's loop on the real content, with a web server on 127.0.0.1 as the internet clock and a
// fresh data folder: the menu's daily reward is claimed once, a bot plays runs until sheep pass, the
// menu's farm takes one, the clock server's date moves 31 minutes on and the slot pays 500 coins; the
// daily reward is refused until the clock moves a day. Every tap goes through the input like a player's.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "MenuPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/platform/Config.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/meta/DialogDailyRewand.h"
#include "game/meta/DialogFarm.h"
#include "game/meta/ItemSheepFarm.h"
#include "game/meta/MapManager.h"
#include "tools/MenuBot.h"

using engine::GameObject;
using game::Progress;
using game::StoreKeys;

namespace {

class EconomyLoop : public gametest::MenuPlayer {
protected:
    void SetUp() override {
        MenuPlayer::SetUp();
        engine::Log::clear();
    }
    static GameObject* under(GameObject* root, const std::string& path) {
        engine::Transform* t = root ? root->transform().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    static GameObject* daily() {
        auto* d = GameObject::findObjectOfType<game::DialogDailyRewand>();
        return d ? &d->gameObject() : nullptr;
    }
    static GameObject* farm() {
        auto* f = GameObject::findObjectOfType<game::DialogFarm>();
        return f ? &f->gameObject() : nullptr;
    }
    // The first object named `name` under `root`, at any depth.
    static GameObject* named(GameObject* root, const std::string& name) {
        if (!root) return nullptr;
        for (int i = 0; i < root->transform().childCount(); ++i) {
            GameObject& c = root->transform().child(i)->gameObject();
            if (c.name() == name) return &c;
            if (GameObject* g = named(&c, name)) return g;
        }
        return nullptr;
    }
    static bool shown(GameObject* go) { return go && go->activeInHierarchy(); }
    static int day() { return Progress::loadInt(StoreKeys::REWAND_DAY, 1); }
};

TEST_F(EconomyLoop, SheepFromARunPayOnTheFarmAndTheDailyRewardWaitsADay) {
    // A fresh player: the menu opens the daily reward by itself, and day 1 is claimed.
    toMenu();
    ASSERT_TRUE(h->runUntil([] { return shown(daily()); }, 3)) << "the daily reward did not open by itself";
    tap(under(daily(), "Panel/BtnClaim"));
    EXPECT_EQ(day(), 2);
    EXPECT_DOUBLE_EQ(Progress::coin(), 100);
    ASSERT_TRUE(h->runUntil([] { return !daily(); }, 3));

    // The bot plays from the menu until a run has passed sheep and it is back in the menu.
    tools::MenuBot bot;
    const bool played = h->runUntil(
        [&] {
            bot.update(float(h->frameTime()));
            return bot.menuReturns() > 0 && Progress::sheep() > 0 &&
                   engine::SceneManager::activeScene().name() == "MainMenu";
        },
        600);
    ASSERT_TRUE(played) << "no run passed sheep (plays " << bot.plays() << ", returns " << bot.menuReturns()
                        << ")";
    toMenu();
    const int sheep = Progress::sheep();
    const double coins = Progress::coin();
    EXPECT_FALSE(shown(daily())) << "the daily reward opens by itself once per launch";

    // The menu's farm takes a sheep into its first slot: half an hour on the clock.
    tap(GameObject::find("UICanvas/btnFarm"));
    ASSERT_TRUE(shown(farm()));
    tap(under(farm(), "Panel/Slots/Slot1/BtnAdd"));
    EXPECT_EQ(Progress::sheep(), sheep - 1);
    auto& slot1 = *under(farm(), "Panel/Slots/Slot1")->getComponent<game::ItemSheepFarm>();
    EXPECT_NEAR(slot1.secondsLeft(), 1800, 1);
    EXPECT_TRUE(shown(under(farm(), "Panel/Slots/Slot1/BtnTime")));

    // The farm closes; the daily reward is refused: the next day is a day away on the clock.
    tap(named(farm(), "BtnClose"));
    EXPECT_FALSE(shown(farm()));
    tap(GameObject::find("UICanvas/btnDaily"));
    ASSERT_TRUE(shown(daily()));
    EXPECT_FALSE(shown(under(daily(), "Panel/BtnClaim")));
    EXPECT_GT(game::DialogDailyRewand::secondsUntilClaim(), 23 * 3600);

    // 31 minutes later, back in the menu: the slot is ready and pays exactly 500 coins.
    clock.move(31 * 60);
    toMenu();
    tap(GameObject::find("UICanvas/btnFarm"));
    ASSERT_TRUE(shown(farm()));
    h->runFrames(1);
    GameObject* collect = under(farm(), "Panel/Slots/Slot1/BtnCollect");
    ASSERT_TRUE(shown(collect));
    tap(collect);
    EXPECT_DOUBLE_EQ(Progress::coin(), coins + 500);
    EXPECT_EQ(Progress::loadText(StoreKeys::sheepTimeTarget(1), ""), "null");

    // Still refused a moment before the day is up; claimed once it is.
    clock.move(24 * 3600 - 31 * 60 - 60);
    toMenu();
    tap(GameObject::find("UICanvas/btnDaily"));
    ASSERT_TRUE(shown(daily()));
    EXPECT_FALSE(shown(under(daily(), "Panel/BtnClaim")));
    EXPECT_EQ(day(), 2);

    clock.move(120);
    toMenu();
    tap(GameObject::find("UICanvas/btnDaily"));
    ASSERT_TRUE(shown(daily()));
    h->runFrames(1);
    tap(under(daily(), "Panel/BtnClaim"));
    EXPECT_EQ(day(), 3);
    EXPECT_DOUBLE_EQ(Progress::coin(), coins + 500 + 150);
    EXPECT_EQ(engine::Log::errorCount(), 0) << "an error reached the log";
}

}  // namespace
