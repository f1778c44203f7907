// The player's texts come from the string tables: both tables name the same texts, every text of the
// dialogs and the scenes around the level is put there by a LanguageChanger, and in Spanish no screen of
// the way in (first scene, menu and shop, loading scene, level) or dialog still shows an English text.
#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameHarness.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageChanger.h"
#include "game/core/StringTables.h"
#include "tools/LevelCatalog.h"

using engine::GameObject;

namespace {

std::map<std::string, std::string> table(const std::string& language) {
    std::ifstream in(std::string(EMBERLOFT_CONTENT_DIR) + "/strings/" + language + ".json");
    return nlohmann::json::parse(in).get<std::map<std::string, std::string>>();
}

TEST(StringTables, SpanishNamesEveryEnglishText) {
    auto en = table("en"), es = table("es");
    std::set<std::string> missing, extra;
    for (auto& [id, text] : en)
        if (!es.count(id)) missing.insert(id);
    for (auto& [id, text] : es)
        if (!en.count(id)) extra.insert(id);
    EXPECT_TRUE(missing.empty()) << "first missing in es.json: " << *missing.begin();
    EXPECT_TRUE(extra.empty()) << "first unknown to en.json: " << *extra.begin();
}

// Whether `shown` reads as the English `text`, any text standing for its "{0}".
bool readsAs(const std::string& shown, const std::string& text) {
    const auto at = text.find("{0}");
    if (at == std::string::npos) return shown == text;
    const std::string head = text.substr(0, at), tail = text.substr(at + 3);
    return shown.size() >= head.size() + tail.size() && shown.compare(0, head.size(), head) == 0 &&
           shown.compare(shown.size() - tail.size(), tail.size(), tail) == 0;
}

// Texts that read the same in every language: the game's name, and marks and numbers with no word in
// them ("X", "?", "+", "x2", "0/38", "29m 59s"). Empty texts are filled by the code.
bool sameInEveryLanguage(const std::string& text) {
    if (text == "EMBERLOFT") return true;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])) &&
            std::isalpha(static_cast<unsigned char>(text[i + 1])))
            return false;
    return true;
}

// Whether the code wrote `shown` from a table's text with an argument ("Level 1" from "Level {0}"), as the
// menu's counters do when the scene loads.
bool formattedFromTable(const std::string& shown) {
    for (auto& [id, text] : table("en"))
        if (text.find("{0}") != std::string::npos && readsAs(shown, text)) return true;
    return false;
}

// Each text of the tree that neither a LanguageChanger with an id of every table fills, nor the code wrote
// from a table, nor reads the same in every language.
std::vector<std::string> untranslated(const GameObject& root, const game::StringTables& tables) {
    std::vector<std::string> out;
    for (const engine::ui::Text* t : root.getComponentsInChildren<engine::ui::Text>(true)) {
        const auto* changer = t->gameObject().getComponent<game::LanguageChanger>();
        if (changer ? !tables.hasEverywhere(changer->id)
                    : !sameInEveryLanguage(t->text()) && !formattedFromTable(t->text()))
            out.push_back(t->gameObject().name() + ": \"" + (changer ? changer->id : t->text()) + "\"");
    }
    return out;
}

// The files whose texts a player reads in the dialogs and the scenes around the level (the level scenes of
// the level list and the things they throw are not covered here).
std::vector<std::filesystem::path> dialogFiles() {
    namespace fs = std::filesystem;
    const fs::path content = EMBERLOFT_CONTENT_DIR;
    const std::vector<std::string> levels = tools::levelScenes(content);
    auto isLevel = [&](const std::string& stem) {
        return std::find(levels.begin(), levels.end(), stem) != levels.end();
    };
    std::vector<fs::path> files = {content / "resources/Level/SharePopup.json"};
    for (const char* folder : {"resources/Quillmoor", "resources/Intro", "resources/Menu", "scenes"})
        for (auto& e : fs::directory_iterator(content / folder))
            if (e.path().extension() == ".json" && e.path().stem() != "E1" &&
                !isLevel(e.path().stem().string()) && e.path().stem() != "build")
                files.push_back(e.path());
    return files;
}

TEST(StringTables, EveryDialogTextComesFromBothTables) {
    gametest::GameHarness h;
    std::vector<std::string> problems;
    const auto tables = game::StringTables::read(problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(tables.ids().size(), 2u);
    const auto resources = std::filesystem::path(EMBERLOFT_CONTENT_DIR) / "resources";
    for (const auto& file : dialogFiles()) {
        SCOPED_TRACE(file.string());
        std::vector<GameObject*> roots;
        engine::Scene scratch(file.stem().string(), -1);
        if (file.parent_path().filename() == "scenes") {
            engine::ContentLoader::loadSceneFile(file, scratch);
            roots = scratch.roots();
        } else {
            auto prefab = std::filesystem::relative(file, resources).replace_extension("").generic_string();
            GameObject* root = engine::Resources::loadPrefab(prefab);
            ASSERT_NE(root, nullptr);
            roots = {root};
        }
        for (GameObject* root : roots)
            for (const auto& text : untranslated(*root, tables)) ADD_FAILURE() << text;
        for (GameObject* root : scratch.roots()) engine::destroyImmediate(root);
    }
}

// The check itself: a dialog added in English only, or a changer naming a text one table lacks, is caught.
TEST(StringTables, AnEnglishOnlyTextOrAnUnknownIdIsCaught) {
    gametest::GameHarness h;
    std::vector<std::string> problems;
    const auto tables = game::StringTables::read(problems);
    GameObject& dialog = h.createObject("Dialog");
    h.createObject("Title", &dialog.transform()).addComponent<engine::ui::Text>().setText("Sheep Farm");
    GameObject& keyed = h.createObject("Keyed", &dialog.transform());
    keyed.addComponent<engine::ui::Text>().setText("Close");
    keyed.addComponent<game::LanguageChanger>().id = "dialog.close";
    GameObject& unknown = h.createObject("Unknown", &dialog.transform());
    unknown.addComponent<engine::ui::Text>();
    unknown.addComponent<game::LanguageChanger>().id = "dialog.nowhere";
    h.createObject("Close", &dialog.transform()).addComponent<engine::ui::Text>().setText("X");
    EXPECT_EQ(untranslated(dialog, tables),
              (std::vector<std::string>{"Title: \"Sheep Farm\"", "Unknown: \"dialog.nowhere\""}));
    tables.checkChangers(dialog, "test", problems);
    EXPECT_EQ(problems.size(), 2u);  // one per table
    for (auto& p : problems)
        EXPECT_NE(p.find("Dialog/Unknown: LanguageChanger names \"dialog.nowhere\""), std::string::npos) << p;
}

TEST(StringTables, NoScreenOfTheWayInShowsEnglishInSpanish) {
    auto en = table("en"), es = table("es");
    std::set<std::string> english;  // texts that read differently in Spanish
    for (auto& [id, text] : en)
        if (es.count(id) && es[id] != text) english.insert(text);
    for (const char* scene : {"Intro", "MainMenu", "LoadingScene", "E1"}) {
        SCOPED_TRACE(scene);
        engine::testing::HarnessOptions o;
        o.language = "es";
        gametest::GameHarness h(o);
        ASSERT_TRUE(h.loadScene(scene));
        h.runFrames(2);
        // Every panel the screen can open (pause, results, shop) as if opened now.
        std::vector<GameObject*> hidden;
        GameObject::forEachObject([&](GameObject& go) {
            if (!go.activeSelf()) hidden.push_back(&go);
        });
        for (GameObject* go : hidden) go->setActive(true);
        h.runFrames(2);
        for (auto* t : GameObject::findObjectsOfType<engine::ui::Text>())
            EXPECT_FALSE(english.count(t->text()))
                << t->gameObject().name() << " shows \"" << t->text() << "\"";
    }
}

// Every object of the tree made active: each panel a dialog can switch to.
void showAll(GameObject& go) {
    go.setActive(true);
    for (int i = 0; i < go.transform().childCount(); ++i) showAll(go.transform().child(i)->gameObject());
}

// Every dialog opened on the menu in Spanish, all its panels shown, after the code has filled it in.
TEST(StringTables, NoDialogShowsEnglishInSpanish) {
    auto en = table("en"), es = table("es");
    std::vector<std::string> english;  // texts that read differently in Spanish
    for (auto& [id, text] : en)
        if (es.count(id) && es[id] != text) english.push_back(text);
    engine::testing::HarnessOptions o;
    o.language = "es";
    gametest::GameHarness h(o);
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.runFrames(2);
    GameObject* canvas = GameObject::find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    for (const char* dialog :
         {"Quillmoor/DialogApps", "Quillmoor/DialogConfirm", "Quillmoor/DialogDailyRewand",
          "Quillmoor/DialogFarm", "Quillmoor/DialogRanking", "Quillmoor/DialogRate 2",
          "Quillmoor/DialogStartLevel", "Quillmoor/DialogTime", "Quillmoor/DialogTropile",
          "Quillmoor/DialogX2", "Level/SharePopup"}) {
        SCOPED_TRACE(dialog);
        GameObject* prefab = engine::Resources::loadPrefab(dialog);
        ASSERT_NE(prefab, nullptr);
        GameObject& shown = engine::instantiate(*prefab, &canvas->transform());
        h.runFrames(2);
        showAll(shown);
        h.runFrames(2);
        for (auto* t : shown.getComponentsInChildren<engine::ui::Text>())
            for (const auto& text : english)
                EXPECT_FALSE(readsAs(t->text(), text))
                    << t->gameObject().name() << " shows \"" << t->text() << "\"";
        engine::destroyImmediate(&shown);
    }
}

}  // namespace
