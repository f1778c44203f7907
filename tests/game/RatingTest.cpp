// The rating dialog on its real template, and the store links: the star choice, the feedback form and its
// thanks, "Rated", the flag that holds the exit prompt back, and the links by platform.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>

#include "ServicesTestUtil.h"
#include "engine/input/Input.h"
#include "engine/platform/Config.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Image.h"
#include "game/core/Sevice.h"
#include "game/core/StoreKeys.h"
#include "game/services/DialogRate.h"

using engine::GameObject;
using game::DialogRate;
using game::Sevice;

namespace {

// Plays the rating dialog by calling its press methods and checks what is left behind: opened
// links, the stored RATED value, toasts, the flag that blocks the exit prompt, and the answer
// given to the listener. The fixture shares ownership of the listener, so its counts can be read
// after the dialog is destroyed. Links go to a recorder instead of the system. The flows and the
// link rules are tables of cases, while the remaining tests cover the look of the dialog, the back
// key and the service buttons.
struct CountingListener : game::DialogConfirmListener {
    int ok = 0, no = 0;
    void onOk() override { ++ok; }
    void OnNo() override { ++no; }
};

class RatingTest : public ::testing::Test {
protected:
    gametest::GameHarness h;
    engine::FakeUrlOpener* links = nullptr;
    std::shared_ptr<CountingListener> listener = std::make_shared<CountingListener>();

    void SetUp() override {
        gametest::servicesScene(h);
        links = &gametest::recordLinks();
    }
    // Null means the dialog was not offered, as happens once the game is rated. Otherwise one
    // frame runs so that the dialog has started before a test presses anything.
    DialogRate* open() {
        GameObject* go = DialogRate::ShowDialogRating(listener);
        if (!go) return nullptr;
        h.runFrames(1);
        return go->getComponent<DialogRate>();
    }
    // False for a path that does not exist as well as for a hidden object, and a hidden parent
    // hides its children too. The scene must already have a UICanvas.
    static bool active(const char* path) {
        auto* t = GameObject::find("UICanvas")->transform().find(path);
        return t && t->gameObject().activeInHierarchy();
    }
};

struct Flow {
    const char* name;
    const char* steps;  // stars pressed (1..5), R = the action button, X = a close button
    bool storeOpened;
    int rated;
    const char* toast;  // "" for none
};

class RatingFlows : public RatingTest, public ::testing::WithParamInterface<Flow> {};

TEST_P(RatingFlows, EndAsThePlayerChose) {
    const Flow& f = GetParam();
    DialogRate* d = open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(Sevice::isDialogRateShow);
    std::istringstream steps(f.steps);
    // Steps are split at spaces, so "2 5 R" becomes two star presses and the action button.
    // Anything other than R or X must be a number, or std::stoi throws.
    for (std::string s; steps >> s;) {
        if (s == "R") d->RateIt();
        else if (s == "X") d->NoRateIt();
        else d->onRatePress(std::stoi(s));
        // One frame per step keeps even the longest flow, four steps, far shorter than the closing
        // time, so d still points to a live dialog when a late tap arrives.
        h.runFrames(1);
    }
    h.runFor(0.6);
    // The exact count matters for "5 R R X": the second R comes while the dialog is hiding and
    // must not open the store again.
    EXPECT_EQ(links->opened.size(), f.storeOpened ? 1u : 0u);
    if (f.storeOpened) {
        EXPECT_EQ(links->opened[0], "market://details?id=com.example.emberloft");
    }
    EXPECT_EQ(engine::Settings::getInt(game::StoreKeys::RATED, 0), f.rated);
    EXPECT_FALSE(Sevice::isDialogRateShow) << "the exit prompt would stay blocked";
    EXPECT_TRUE(gametest::onCanvas("DialogRate").empty()) << "the dialog is gone half a second after closing";
    // The listener hears OnNo once however the dialog ends, even after a rating, and extra taps
    // must not repeat it.
    EXPECT_EQ(listener->no, 1);
    std::string toast = f.toast;
    EXPECT_EQ(gametest::toasts(),
              toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{toast});
}

// Four or five stars, or none, lead to the store and store 1. With three or fewer the first R
// opens the feedback form and a second R sends it, giving the thanks toast and leaving the value
// at 0.
INSTANTIATE_TEST_SUITE_P(Rating, RatingFlows,
                         ::testing::Values(Flow{"NoStarChosenCountsAsFive", "R", true, 1, ""},
                                           Flow{"ThreeStarsFormThenThanks", "3 R R", false, 0,
                                                "Thank you for your feedback!"},
                                           Flow{"TwoThenFiveRates", "2 5 R", true, 1, ""},
                                           Flow{"FourStarsRate", "4 R", true, 1, ""},
                                           Flow{"CloseAfterAStarDoesNotRate", "1 X", false, 0, ""},
                                           Flow{"FormClosedUnsent", "2 R X", false, 0, ""},
                                           Flow{"TapsDuringTheHideClipDoNothing", "5 R R X", true, 1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatingTest, StarsLabelFormAndTheLaterButtonFollowThePresses) {
    DialogRate* d = open();
    ASSERT_TRUE(d);
    // A wrong path would pass here too; the check on the same path after a star press, which
    // expects true, rules that out.
    EXPECT_FALSE(active("DialogRate 2(Clone)/Panel/BtnLater")) << "the second close button waits for a star";
    engine::ui::Image* stars[] = {d->star1.get(), d->star2.get(), d->star3.get(), d->star4.get(),
                                  d->star5.get()};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stars[i]->sprite.get(), d->star_Unselect.get()) << "star " << i + 1 << " lit before a tap";
    d->onRatePress(3);
    // After a press on 3, indexes 0 to 2 are lit and 3 and 4 are not.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stars[i]->sprite.get(), i < 3 ? d->star_Selected.get() : d->star_Unselect.get())
            << "star " << i + 1;
    EXPECT_EQ(d->tvwRate->text(), "Send Feedback");
    EXPECT_TRUE(active("DialogRate 2(Clone)/Panel/BtnLater"));
    d->onRatePress(9);  // more than five selects all five
    for (auto* s : stars) EXPECT_EQ(s->sprite.get(), d->star_Selected.get());
    EXPECT_EQ(d->tvwRate->text(), "Rate us :)");
    // Zero is accepted and clears the whole row.
    d->onRatePress(0);
    for (auto* s : stars) EXPECT_EQ(s->sprite.get(), d->star_Unselect.get());

    // Two stars are too few for the store, so the action button swaps the star panel for the
    // feedback form.
    d->onRatePress(2);
    d->RateIt();
    EXPECT_FALSE(active("DialogRate 2(Clone)/Panel/PanelRate"));
    EXPECT_TRUE(active("DialogRate 2(Clone)/Panel/PanelFeedback"));
    EXPECT_EQ(d->tvwRate->text(), "Send to Developer");
    // The added text is put behind a " - " separator, even when the field was empty before.
    d->addTextToFeedback("Too hard");
    EXPECT_EQ(d->editText.get() ? dynamic_cast<engine::TextHolder*>(d->editText.get())->text() : "",
              " - Too hard");
}

TEST_F(RatingTest, OnceRatedTheDialogIsNeverOfferedAgain) {
    DialogRate* d = open();
    ASSERT_TRUE(d);
    d->RateIt();
    // Waits until the first dialog is gone, so the empty canvas below proves that no second one
    // was made.
    h.runFor(0.6);
    EXPECT_EQ(DialogRate::ShowDialogRating(listener), nullptr);
    h.runFrames(1);
    EXPECT_TRUE(gametest::onCanvas("DialogRate").empty());
    // A refused offer must leave the flag down, or the exit prompt would be blocked with no dialog
    // to close.
    EXPECT_FALSE(Sevice::isDialogRateShow);
}

// Reads the back key each frame as a scene's exit prompt does: created after the dialog, it runs after it.
struct BackProbe : engine::Behaviour {
    int seen = 0;
    void update() override {
        // Looks at the flag in the same frame as the key, so it notices if the dialog lets go of
        // the flag too early.
        if (engine::Input::keyDown(engine::Key::Back) && !Sevice::isDialogRateShow) ++seen;
    }
};

TEST_F(RatingTest, TheBackKeyClosesTheDialogWithoutReachingTheExitPrompt) {
    DialogRate* d = open();
    ASSERT_TRUE(d);
    auto& probe = h.createObject("ExitPrompt").addComponent<BackProbe>();
    gametest::pressBack();
    h.runFrames(2);
    EXPECT_FALSE(Sevice::isDialogRateShow);
    EXPECT_EQ(probe.seen, 0) << "the key that closed the dialog also opened the exit prompt";
    EXPECT_EQ(listener->no, 1);
    EXPECT_EQ(engine::Settings::getInt(game::StoreKeys::RATED, 0), 0);
    // The second press also proves that the probe works, so the earlier 0 was due to the flag.
    gametest::pressBack();
    h.runFrames(2);
    EXPECT_EQ(probe.seen, 1) << "with the dialog closed, the back key is the scene's again";
}

struct LinkCase {
    const char* name;
    engine::Platform platform;
    const char* package;
    bool native;
    const char* link;
};

class StoreLinks : public RatingTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(StoreLinks, PointAtTheRightStorePage) {
    const LinkCase& c = GetParam();
    // Fixes the iOS id for the test, so the iPhone link does not depend on the configured one.
    engine::Config::set("links.iosAppId", "");
    EXPECT_EQ(Sevice::GetAppLink(c.platform, c.package, c.native), c.link);
}

// An empty package means the game's own. On Android the native flag chooses between a market: link
// and the web page, and reserved characters are percent-encoded: & becomes %26, = becomes %3D. The
// desktop case gets the developer page and ignores the package.
INSTANTIATE_TEST_SUITE_P(
    Links, StoreLinks,
    ::testing::Values(
        LinkCase{"AndroidOwnPackage", engine::Platform::Android, "", true,
                 "market://details?id=com.example.emberloft"},
        LinkCase{"AndroidOtherApp", engine::Platform::Android, "com.maker.other", true,
                 "market://details?id=com.maker.other"},
        LinkCase{"AndroidWeb", engine::Platform::Android, "com.maker.other", false,
                 "https://store.example.com/store/apps/details?id=com.maker.other"},
        // A package from the promoted-apps list cannot add query keys, a fragment or a second link.
        LinkCase{"AndroidHostilePackage", engine::Platform::Android, "a&id=evil#x y", true,
                 "market://details?id=a%26id%3Devil%23x%20y"},
        LinkCase{"IPhoneStoreApp", engine::Platform::IPhone, "", true, "itms-apps://apps.example.com/app/id"},
        LinkCase{"DesktopDeveloperPage", engine::Platform::Desktop, "com.maker.other", true,
                 "https://example.com/emberloft"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatingTest, TheServiceButtonsOpenTheStoreAndTheDeveloperPage) {
    auto& service = h.createObject("Links").addComponent<Sevice>();
    service.RateIt();
    service.MoreGameClick();
    EXPECT_EQ(links->opened,
              (std::vector<std::string>{
                  "market://details?id=com.example.emberloft",
                  "https://store.example.com/store/apps/developer?id=Marrowby%20Game%20Developer"}));
    // A desktop has no store app to take a market: link: Rate opens the store's web page.
    links->storeApps = false;
    service.RateIt();
    EXPECT_EQ(links->opened.back(), "https://store.example.com/store/apps/details?id=com.example.emberloft");
    // Store apps are switched back on so that only the empty link can explain why nothing opens
    // next.
    links->storeApps = true;
    engine::Config::set("links.developerPage", "");
    // On desktop the link is the developer page, just blanked, so the count stays at the three
    // links opened above.
    engine::Config::set("app.platform", "desktop");
    service.RateIt();  // an empty link is not opened
    EXPECT_EQ(links->opened.size(), 3u);
}

}  // namespace
