// What was played and the level map: the store's record per level, families opening in order, the next
// level to play, and the map the menu shows (the real dialog on the real content).
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelList.h"
#include "game/core/LevelProgress.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/meta/LevelMap.h"

using game::LevelProgress;

namespace {

// Runs the play history of a small made-up level list from a fresh store to its end. The steps
// share one store, so their order matters: each expectation rests on the runs recorded above it.
// Family M is named in the list but has no levels, which lets the test watch a last family open
// without playing anything in it.
TEST(LevelProgressTest, FamiliesOpenInOrderOnceEveryLevelBeforeWasPlayed) {
    // The process id in the name gives each test process its own directory, so parallel processes
    // do not overwrite one another's list.
    const auto dir =
        std::filesystem::temp_directory_path() / ("emberloft-progress-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is closed at the end of this statement and the list is
    // complete on disk before the harness is made.
    std::ofstream(dir / "levels.json") << R"({"families": ["Start", "E", "M"], "levels": [
        {"scene": "Start1", "code": "Start", "number": 1, "family": "Start"},
        {"scene": "Start2", "code": "Start", "number": 2, "family": "Start"},
        {"scene": "E1", "code": "E", "number": 1, "family": "E"}]})";
    {
        // The harness lives in an inner block so that it is gone before the directory it was
        // pointed at is removed.
        engine::testing::HarnessOptions o;
        o.contentDir = dir;
        gametest::GameHarness h(o);
        // The value for "no record" is -1 because 0 is a real result: a finished run may have
        // counted no sheep.
        EXPECT_EQ(LevelProgress::best("Start1"), -1) << "absent: never played";
        EXPECT_TRUE(LevelProgress::isFamilyOpen("Start"));
        EXPECT_FALSE(LevelProgress::isFamilyOpen("E"));
        EXPECT_FALSE(LevelProgress::isFamilyOpen("M"));
        ASSERT_NE(LevelProgress::nextToPlay(), nullptr);
        EXPECT_EQ(LevelProgress::nextToPlay()->scene, "Start1");

        // The lower count comes second on purpose. If the latest run simply replaced the record,
        // the best would read 1.
        LevelProgress::recordRun("Start1", 3);
        LevelProgress::recordRun("Start1", 1);
        EXPECT_EQ(LevelProgress::best("Start1"), 3) << "the best count stays";
        EXPECT_FALSE(LevelProgress::isFamilyOpen("E"));
        LevelProgress::recordRun("Start2", 0);
        EXPECT_TRUE(LevelProgress::isPlayed("Start2")) << "a run of 0 sheep is a level played";
        EXPECT_TRUE(LevelProgress::isFamilyOpen("E"));
        EXPECT_FALSE(LevelProgress::isFamilyOpen("M")) << "E1 is not played yet";
        EXPECT_EQ(LevelProgress::nextToPlay()->scene, "E1");
        // E1 is the one level of family E, so this single run completes everything before M and
        // opens it.
        LevelProgress::recordRun("E1", 5);
        EXPECT_TRUE(LevelProgress::isFamilyOpen("M"));
        // With a record for all three levels there is nothing left to offer and the result is
        // null, so a caller has to check it before reading the scene.
        EXPECT_EQ(LevelProgress::nextToPlay(), nullptr);

        // Damaged values read as never played and are mended by the next run.
        game::Progress::saveInt(game::StoreKeys::levelBest("E1"), -7);
        // The stored -7 comes back as -1 and not as itself, so callers can compare with one value.
        EXPECT_EQ(LevelProgress::best("E1"), -1);
        game::Progress::saveText(game::StoreKeys::levelBest("Start1"), "lots");
        EXPECT_EQ(LevelProgress::best("Start1"), -1);
        // The unreadable text counts as no record, so 2 is accepted although this level once had a
        // best of 3.
        LevelProgress::recordRun("Start1", 2);
        EXPECT_EQ(LevelProgress::best("Start1"), 2);
    }
    std::filesystem::remove_all(dir);
}

// The menu's map on the real content: the first level (open on a fresh install) shows its best count once
// played, the next level to play is highlighted, and a tap on it hands it to the loading scene.
TEST(LevelMapTest, ShowsPlayedLevelsWithTheirCountAndPlaysATappedOne) {
    gametest::GameHarness h;
    h.loadScene("MapTest", [](engine::Scene&) {
        auto& canvas = engine::GameObject::create("UICanvas");
        canvas.addComponent<engine::ui::Canvas>();
        engine::GameObject* tpl = engine::Resources::loadPrefab("Quillmoor/DialogLevelMap");
        ASSERT_NE(tpl, nullptr);
        // The copy gets a fixed name because the lookup below finds the dialog by its path under
        // the canvas.
        engine::instantiate(*tpl, &canvas.transform()).setName("DialogLevelMap");
    });
    h.runFrames(1);
    // Content errors are checked before the dialog is used, so a broken prefab is reported with
    // its own message instead of failing later on a null pointer.
    ASSERT_TRUE(engine::ContentLoader::allErrors().empty())
        << engine::ContentLoader::allErrors().front().text();
    auto* map = engine::GameObject::find("UICanvas/DialogLevelMap")->getComponent<game::LevelMap>();
    // Takes the first level of the first family that has one. Once it is set, the test on first
    // keeps later families from replacing it, and an empty family is passed over.
    const game::LevelEntry* first = nullptr;
    for (const auto& f : game::LevelList::families())
        if (auto levels = game::LevelList::ofFamily(f); !first && !levels.empty()) first = levels.front();
    ASSERT_NE(first, nullptr);
    const std::string scene = first->scene;
    // Looks the button up again on each call. The rows are made anew for a later showing, so a
    // pointer kept from the first one must not be used after it.
    auto button = [&] {
        return map->transform().find("Panel/Families/Family" + first->family + "/Levels/" + scene);
    };
    auto text = [&](const char* child) {
        return button()->find(child)->gameObject().getComponent<engine::ui::Text>()->text();
    };
    map->Show();
    h.runFrames(2);
    ASSERT_NE(button(), nullptr);
    EXPECT_EQ(text("Label"), scene);
    EXPECT_EQ(text("Best"), "") << "not played yet";
    // The colour is copied while the level is still the next one to play, to be compared with the
    // colour after the run.
    const engine::Color fresh = button()->gameObject().getComponent<engine::ui::Image>()->color();

    // The run is recorded while the map is open, and the map is then hidden and shown again, so
    // the new count is expected from the next showing.
    LevelProgress::recordRun(scene, 7);
    map->Hide();
    h.runFrames(30);
    map->Show();
    h.runFrames(2);
    EXPECT_EQ(text("Best"), "7");
    EXPECT_NE(button()->gameObject().getComponent<engine::ui::Image>()->color(), fresh)
        << "a played level looks other than the next one to play";
    // The expected number is worked out from the level list itself: a family with levels adds 1
    // and an empty one adds 0, so three families with one empty give 2 rows. Rows left over from
    // the first showing would make the count too high.
    EXPECT_EQ(map->transform().find("Panel/Families")->childCount(), int([] {
                  int n = 0;
                  for (auto& f : game::LevelList::families()) n += !game::LevelList::ofFamily(f).empty();
                  return n;
              }()))
        << "one row per family that has levels, the rows of earlier showings gone";

    // The press is checked through the setting that names the next scene; no frame is run after
    // it, so no scene change has to happen here.
    button()->gameObject().getComponent<engine::ui::Button>()->press();
    EXPECT_EQ(engine::Settings::getString(game::StoreKeys::SCENE_NEXT), scene);
}

}  // namespace
