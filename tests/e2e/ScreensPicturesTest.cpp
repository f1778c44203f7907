// The results panel and the UFO hangar after a purchase, drawn headless in each language for the README
// (results_panel_<language>.png, shop_bought_<language>.png in the pictures folder), with what a player
// would look for: the cause of the run's end named, every results button inside the panel and the row of
// two centred on it, the level dimmed behind the panel, and the hangar offering "Choose" on the weapon owned before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../PicturesDir.h"
#include "../game/GameHarness.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/Localization.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/DialogUpgrade.h"
#include "game/actors/WeaponItem.h"
#include "game/core/Const.h"
#include "game/core/Progress.h"
#include "game/core/RunState.h"
#include "game/core/Texts.h"
#include "game/level/MainScript.h"

using engine::GameObject;

namespace {

engine::Rect rectOf(const std::string& path) {
    GameObject* go = GameObject::find(path);
    EXPECT_NE(go, nullptr) << path;
    auto* rt = go ? go->getComponent<engine::ui::RectTransform>() : nullptr;
    return rt ? rt->screenRect() : engine::Rect{};
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

void save(const std::string& name) {
    auto shot = engine::Screen::readPixels({0, 0, 720, 1280});
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->savePNG(testpictures::picture(name + ".png")));
}

class ScreensPictures : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { engine::Localization::setLanguage("en"); }
};

TEST_P(ScreensPictures, TheResultsPanelHoldsItsButtonsOverADimmedLevel) {
    gametest::GameHarness h;
    engine::Localization::setLanguage(GetParam());  // after the engine has read its settings
    ASSERT_TRUE(h.loadScene("E1"));
    h.runFor(1);
    auto* run = GameObject::findObjectOfType<game::MainScript>();
    ASSERT_NE(run, nullptr);
    run->StartGame();
    h.runFor(1);
    game::runState().endCause = "results.cause.saw";  // what a sheep killed by a level saw leaves behind
    run->gameWinUI();
    // The panel waits for the run's last moments, then pops in.
    ASSERT_TRUE(h.runUntil([] { return GameObject::find("UICanvas/WinPanel") != nullptr; }, 6));
    h.runFor(1);
    const engine::Rect panel = rectOf("UICanvas/WinPanel");
    auto* cause = GameObject::find("UICanvas/WinPanel/Face/Cause");
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->getComponent<engine::ui::Text>()->text(), game::tr("results.cause.saw"))
        << "the panel names what ended the run";
    for (const char* button : {"Cause", "BtnRetry", "BtnFarm", "BtnRank", "btnBackMenu", "btnShare"})
        EXPECT_TRUE(inside(rectOf(std::string("UICanvas/WinPanel/Face/") + button), panel)) << button;
    const engine::Rect menu = rectOf("UICanvas/WinPanel/Face/btnBackMenu"),
                       share = rectOf("UICanvas/WinPanel/Face/btnShare");
    EXPECT_NEAR((menu.x + share.x + share.width) / 2, panel.x + panel.width / 2, 1)
        << "Menu and Share centred";
    GameObject* dim = GameObject::find("UICanvas/ResultsDim");
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->activeInHierarchy()) << "nothing dims the level behind the results";
    save(std::string("results_panel_") + GetParam());
}

TEST_P(ScreensPictures, TheHangarAfterAPurchaseOffersChooseOnTheWeaponOwnedBefore) {
    gametest::GameHarness h;
    engine::Localization::setLanguage(GetParam());
    game::Progress::saveDouble(game::Const::KEY_COIN, 1500);
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.runFrames(1);
    auto* shop = GameObject::findObjectOfType<game::DialogUpgrade>(true);
    ASSERT_NE(shop, nullptr);
    shop->Show();
    h.runFrames(1);
    GameObject::find("UICanvas/WeaponShop/Panel/Weapon1")->getComponent<game::WeaponItem>()->OnClick();
    h.runFor(1.5);
    auto* choose = GameObject::find("UICanvas/WeaponShop/Panel/Weapon0/Choose/Text");
    ASSERT_NE(choose, nullptr) << "the Saw UFO shows no way to choose it again";
    EXPECT_EQ(choose->getComponent<engine::ui::Text>()->text(), game::tr("shop.choose"));
    save(std::string("shop_bought_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensPictures, ::testing::Values("en", "es"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
