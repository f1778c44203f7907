// The level list: what each level is, the order of play, and the faults a list file can have.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game/core/EventManager.h"
#include "game/core/LevelList.h"
#include "game/core/RunState.h"
#include "game/level/MainScript.h"

using game::LevelList;

namespace {

// Checks the level list at two depths: through the game, where a harness is pointed at a temporary
// content folder, and through readFile alone, which returns the usable levels and adds a message
// for each fault. A test writes levels.json first and only then starts the harness or reads the
// file. The lookups and the run controller then work from that list, with the scene's name as the
// fallback for a level it does not hold.
class LevelListTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("emberloft-levels-" + std::to_string(::getpid()));
    void SetUp() override {
        // A run that was killed never reached TearDown, and a later process can get the same id,
        // so leftovers are cleared before the folder is made.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the whole text is in the
    // file before anything reads it.
    void writeList(const std::string& text) { std::ofstream(dir / "levels.json") << text; }
    engine::testing::HarnessOptions options() {
        engine::testing::HarnessOptions o;
        o.contentDir = dir;
        return o;
    }
};

TEST_F(LevelListTest, OrderOfPlayRunsThroughTheFamiliesInTheirOrder) {
    // The entries are deliberately mixed, E1 before Start1, so that the order of play can come
    // only from the families array and not from the order in the file.
    writeList(R"({"families": ["Start", "E", "M"], "levels": [
        {"scene": "E1", "code": "E", "number": 1, "family": "E"},
        {"scene": "Start1", "code": "Start", "number": 1, "family": "Start"},
        {"scene": "E2", "code": "E", "number": 2, "family": "E"},
        {"scene": "Start2", "code": "Start", "number": 2, "family": "Start"}]})");
    gametest::GameHarness h(options());
    struct Case {
        const char* scene;
        // Start2 leads on to E1 across the family border. E2 has no successor because family M,
        // though named, has no levels, and a scene that is not listed has none either.
        const char* next;  // "" for none
    } cases[] = {{"Start1", "Start2"}, {"Start2", "E1"}, {"E1", "E2"}, {"E2", ""}, {"Elsewhere", ""}};
    for (auto& c : cases) {
        const game::LevelEntry* next = LevelList::next(c.scene);
        EXPECT_EQ(next ? next->scene : "", c.next) << c.scene;
    }
    ASSERT_EQ(LevelList::ofFamily("M").size(), 0u);
    ASSERT_NE(LevelList::find("E2"), nullptr);
    EXPECT_EQ(LevelList::find("E2")->label(), "E2");
}

// A listed level's code and number are the list's, whatever its scene is called.
TEST_F(LevelListTest, TheRunControllerTakesItsLevelFromTheList) {
    writeList(
        R"({"families": ["M"], "levels": [{"scene": "Meadow", "code": "M", "number": 4, "family": "M"}]})");
    gametest::GameHarness h(options());
    // The listed level is played first, so H7 also has to replace what that level left in the run
    // state.
    for (const char* scene : {"Meadow", "H7"}) {
        h.loadScene(scene, [](engine::Scene&) {
            engine::GameObject::create("EventManager").addComponent<game::EventManager>();
            engine::GameObject::create("GameManager").addComponent<game::MainScript>();
        });
        h.runFrames(1);
    }
    // H is not among the list's families; letter and number both come from splitting the name
    // "H7".
    EXPECT_EQ(game::runState().Level_Type, "H") << "a scene the list does not hold is read from its name";
    EXPECT_EQ(game::runState().Level_Number, 7);
    h.loadScene("Meadow", [](engine::Scene&) {
        engine::GameObject::create("EventManager").addComponent<game::EventManager>();
        engine::GameObject::create("GameManager").addComponent<game::MainScript>();
    });
    h.runFrames(1);
    // "Meadow" contains no number, so M and 4 can come only from the list entry.
    EXPECT_EQ(game::runState().Level_Type, "M");
    EXPECT_EQ(game::runState().Level_Number, 4);
}

TEST_F(LevelListTest, EveryFaultIsNamedAndTheGoodLevelsStay) {
    struct Case {
        const char* level;
        const char* expected;
    } cases[] = {
        {R"({"scene": "E9", "code": "X", "number": 9, "family": "E"})", "level code \"X\" is none of"},
        {R"({"scene": "E0", "code": "E", "number": 0, "family": "E"})", "level number 0 is not 1 or more"},
        {R"({"scene": "M1", "code": "M", "number": 1, "family": "M"})", "family \"M\" is not in the list"},
        {R"({"scene": "E1", "code": "E", "number": 5, "family": "E"})", "scene \"E1\" is listed twice"},
        {R"({"scene": "Other", "code": "E", "number": 1, "family": "E"})", "level E1 is listed twice"},
        {R"({"scene": "../MainMenu", "code": "E", "number": 2, "family": "E"})", "may not lead outside"},
        {R"({"scene": "E2", "code": "E", "number": "2", "family": "E"})", "a level is {"},
    };
    for (auto& c : cases) {
        // The good level E1 comes first, so the faulty one is entry 1, which the message must
        // name; the rows about duplicates clash with that E1.
        writeList(
            std::string(
                R"({"families": ["E"], "levels": [{"scene": "E1", "code": "E", "number": 1, "family": "E"}, )") +
            c.level + "]}");
        std::vector<std::string> problems;
        auto read = LevelList::readFile(dir / "levels.json", problems);
        ASSERT_EQ(problems.size(), 1u) << c.level;
        EXPECT_NE(problems[0].find("levels[1]: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        // A faulty entry is left out by itself and does not take the rest of the list with it.
        ASSERT_EQ(read.levels.size(), 1u);
        EXPECT_EQ(read.levels[0].scene, "E1");
    }
    // Faults of the whole file: JSON that breaks off, an array where an object belongs, and an
    // object without levels. Each gives one problem and an empty list.
    for (const char* broken : {"{\"levels\": [", "[]", "{\"families\": [\"E\"]}"}) {
        writeList(broken);
        std::vector<std::string> problems;
        EXPECT_TRUE(LevelList::readFile(dir / "levels.json", problems).levels.empty()) << broken;
        EXPECT_EQ(problems.size(), 1u) << broken;
    }
}

}  // namespace
