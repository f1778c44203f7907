// The real main menu's service buttons open the real dialogs (no "coming soon" toast is left for them).
#include <gtest/gtest.h>

#include "ServicesTestUtil.h"
#include "engine/object/Instantiate.h"
#include "engine/ui/Button.h"

namespace {

TEST(MenuServiceButtons, OpenTheirDialogs) {
    gametest::GameHarness h;
    gametest::recordLinks();
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.runFrames(2);
    const struct {
        const char* button;
        const char* dialog;
    } cases[] = {{"UICanvas/btnRate", "DialogRate"}, {"UICanvas/btnRank", "DialogRanking"}, {"UICanvas/buttonMore", "DialogApps"}};
    // The menu is loaded once for all three buttons, unlike in the hub test, so each round has to
    // clear away what it opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        engine::GameObject* button = engine::GameObject::find(c.button);
        ASSERT_TRUE(button);
        button->getComponent<engine::ui::Button>()->press();
        h.runFor(0.5);
        auto open = gametest::onCanvas(c.dialog);
        // Exactly one: zero means the press did nothing, two that it opened the dialog twice.
        EXPECT_EQ(open.size(), 1u);
        EXPECT_TRUE(gametest::toasts().empty());
        // Without this, dialogs would pile up on the canvas; the two frames after it let the
        // removal finish before the next press.
        for (auto* go : open) engine::destroy(go);
        h.runFrames(2);
    }
}

}  // namespace
