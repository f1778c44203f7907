// The player's texts come from the string tables: both tables name the same texts, and in Spanish no
// screen of the way in (first scene, menu and shop, loading scene, level) still shows an English text.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameHarness.h"
#include "engine/ui/Text.h"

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

}  // namespace
