// Every text of every string table, in every language, laid out in the widget that shows it (with its
// font, size, best fit and box): no line wider than its box, no line cut off below it, no word broken
// across two lines. The widgets are the real ones: every LanguageChanger of every scene and prefab, and
// for the texts the game writes itself, the label it writes them into; the desktop's stand-in screens (the
// ad strip and video, the leaderboard and achievements) each line in the room its screen gives it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/platform/DesktopAdNetwork.h"
#include "engine/platform/DesktopGameServices.h"
#include "engine/platform/Localization.h"
#include "engine/platform/ScreenText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageChanger.h"
#include "game/core/Texts.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// Splits at any run of white space, so two texts compare equal wherever their lines wrap.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// What is wrong with `shown` laid out in `text`'s box, or "" when it fits.
std::string misfit(engine::ui::Text& text, const std::string& shown) {
    auto* rt = text.getComponent<engine::ui::RectTransform>();
    // Without a RectTransform there is no box to overflow, so the text counts as fitting.
    if (!rt) return "";
    const engine::Vec2 box = rt->size();
    // The widget keeps the new text afterwards, so callers pass labels of freshly made copies or
    // of a loaded scene, not of the prefab itself.
    text.setText(shown);
    const engine::ui::TextLayout& lay = text.layout(box);
    if (!lay.ok) return "the font is missing";
    std::string laid;
    float height = 0;
    for (const auto& line : lay.lines) {
        // Half a pixel is allowed for rounding: in a 200 px box a line of 200.4 px passes and one
        // of 200.6 px is reported.
        if (line.width > box.x + 0.5f)
            return "the line \"" + line.text + "\" is " + std::to_string(int(line.width)) + " px wide in a " +
                   std::to_string(int(box.x)) + " px box";
        height += line.height;
        // The space between lines is what reveals a broken word: "reward" split as "rew" and "ard"
        // comes back as two words.
        laid += line.text + " ";
    }
    // Height is measured here just for texts that may run out of their box. In the other mode a
    // text that is too tall loses lines, which the word comparison below finds.
    if (text.verticalOverflow == engine::ui::VerticalWrap::Overflow && height > box.y + 0.5f)
        return "its lines are " + std::to_string(int(height)) + " px tall in a " +
               std::to_string(int(box.y)) + " px box";
    const std::vector<std::string> want = words(text.plainText()), got = words(laid);
    if (got == want) return "";
    // Cut off means that the laid words are a shorter, unchanged beginning of the wanted ones: "a
    // b" out of "a b c". The size test must come first, because std::equal reads as many words
    // from want as got holds.
    const bool cutOff = got.size() < want.size() && std::equal(got.begin(), got.end(), want.begin());
    if (cutOff) return "lines are cut off below the box: only \"" + laid + "\" shows";
    return "a word is broken or cut: \"" + laid + "\" shows";
}

// The texts the game writes itself, and the label each one goes to: (prefab, or scene, ":" path under it).
struct Written {
    const char* id;
    const char* where;  // "@prefab" or a scene name
    const char* path;   // the label under the prefab's root or the scene's roots
    const char* arg;    // what "{0}" stands for, as long as it gets ("" for none)
};
// A text the game starts to write itself needs a row here, or the last check of the test lists its
// id as shown nowhere. Where a text takes a number or a name, the row gives a wide one, such as
// "23:59:59" for a countdown.
const Written kWritten[] = {
    {"exit.title", "@Quillmoor/DialogConfirm", "Panel/TitleBand/Title", ""},
    {"exit.text", "@Quillmoor/DialogConfirm", "Panel/Message", ""},
    {"ranking.sign_in_title", "@Quillmoor/DialogConfirm", "Panel/TitleBand/Title", ""},
    {"ranking.sign_in_needed", "@Quillmoor/DialogConfirm", "Panel/Message", ""},
    {"toast.coming_soon", "@Quillmoor/Toast", "BG/Text", "The daily reward"},
    {"toast.not_enough_coin", "@Quillmoor/Toast", "BG/Text", ""},
    {"toast.no_sheep", "@Quillmoor/Toast", "BG/Text", ""},
    {"toast.connect_ok", "@Quillmoor/Toast", "BG/Text", ""},
    {"toast.connect_failed", "@Quillmoor/Toast", "BG/Text", ""},
    {"toast.report_score_failed", "@Quillmoor/Toast", "BG/Text", ""},
    {"toast.leaderboard_signed_out", "@Quillmoor/Toast", "BG/Text", ""},
    {"toast.thanks_feedback", "@Quillmoor/Toast", "BG/Text", ""},
    {"toast.thanks_rating", "@Quillmoor/Toast", "BG/Text", ""},
    {"toast.empty", "@Quillmoor/Toast", "BG/Text", ""},
    {"ads.fail_to_load", "@Quillmoor/Toast", "BG/Text", ""},
    {"farm.no_clock", "@Quillmoor/Toast", "BG/Text", ""},
    {"daily.day", "@Quillmoor/DialogDailyRewand", "Panel/Days/Day14/DayText", "14"},
    {"daily.connecting", "@Quillmoor/DialogDailyRewand", "Panel/Wait", ""},
    {"daily.next_in", "@Quillmoor/DialogDailyRewand", "Panel/Wait", "23:59:59"},
    {"daily.all_claimed", "@Quillmoor/DialogDailyRewand", "Panel/Wait", ""},
    {"time.message", "@Quillmoor/DialogTime", "Panel/Message", "10"},
    {"loading", "@Quillmoor/DialogTime", "Panel/BtnWatch/Label", ""},
    {"start.shot", "@Quillmoor/DialogStartLevel", "Panel/Shots", "1"},
    {"start.shots", "@Quillmoor/DialogStartLevel", "Panel/Shots", "88"},
    {"results.best", "@Level/LevelUI", "WinPanel/Face/Best", "888"},
    {"results.new_best", "@Level/LevelUI", "WinPanel/Face/Best", "888"},
    {"results.cause.saw", "@Level/LevelUI", "WinPanel/Face/Cause", ""},
    {"results.cause.own_saw", "@Level/LevelUI", "WinPanel/Face/Cause", ""},
    {"rate_us", "@Quillmoor/DialogRate 2", "Panel/BtnRate/Label", ""},
    {"send_feedback", "@Quillmoor/DialogRate 2", "Panel/BtnRate/Label", ""},
    {"rate.send_to_developer", "@Quillmoor/DialogRate 2", "Panel/BtnRate/Label", ""},
    {"shop.tutorial", "@Menu/TutorialHint", "Text", ""},
    {"hud.level", "MainMenu", "UICanvas/TopBar/LevelZone/Value", "88"},
    {"results.level_map", "@Level/LevelUI", "WinPanel/Face/BtnNext/Name", ""},
    {"levelmap.closed", "@Menu/LevelFamily", "Title", "Medium"},
    {"levelmap.finish_first", "@Quillmoor/Toast", "BG/Text", "Medium"},
    {"farm.waiting_clock", "@Quillmoor/DialogFarm", "Panel/Slots/Slot1/BtnTime/Time", ""},
};
// Ids a label shows inside another text ("feature.*" in "toast.coming_soon", a launcher's and a bonus's
// name), laid out in the label that shows them, and ids that no label shows, with where they go instead.
const std::pair<const char*, const char*> kInside[] = {
    {"feature.", "@Quillmoor/Toast:BG/Text"},
    {"launcher.", "@Level/LauncherLeft:Label/Text"},
    {"bonus.", "@Menu/WallEntry:Text"},
    {"levelmap.family.", "@Menu/LevelFamily:Title"},
};
// The test looks up the keys alone; the values tell the reader why an id is excused. An entry
// excuses its id from the last check, but not from fitting if some label does show it.
const std::map<std::string, std::string> kNoLabel = {
    {"share.subject", "the system's share sheet"},
    {"share.message", "the system's share sheet"},
    {"share.chooser", "the system's share sheet"},
    // Kept in the tables for screens to come; no screen of this build shows them.
    {"play", "no screen yet"},
    {"more_games", "no screen yet"},
    {"open_leaderboard", "no screen yet"},
    {"share", "no screen yet"},
    {"settings", "no screen yet"},
    {"menu.sound", "no screen yet"},
    {"level.back", "no screen yet"},
    {"shop.select", "no screen yet (the slot shop's Select label)"},
};

// Misfits are collected rather than reported one by one, so a single run can list them all,
// grouped by language.
class TextFit : public ::testing::Test {
protected:
    gametest::GameHarness h;
    // Belongs to the scene that SetUp loads. Loading another scene leaves this pointer stale until
    // SetUp runs again.
    GameObject* canvas = nullptr;
    std::map<std::string, std::vector<std::string>> problems;  // by language
    // Ids laid out at least once, in whichever language; the end of the test compares them with
    // the ids in the tables.
    std::set<std::string> checked;

    // Besides gtest, the test body calls this too, to get a fresh canvas after it has loaded other
    // scenes.
    void SetUp() override {
        h.loadScene("TextFit", [this](engine::Scene&) {
            canvas = &GameObject::create("UICanvas");
            canvas->addComponent<engine::ui::Canvas>();
            auto& rt = canvas->addComponent<engine::ui::RectTransform>();
            // Labels that stretch with their parent take their size from this rectangle, so
            // changing it changes which texts fit.
            rt.sizeDelta = {720, 1280};
        });
    }
    // The language is a program-wide setting; without this, later tests would run in whichever one
    // came last.
    void TearDown() override { engine::Localization::setLanguage("en"); }

    // Makes a new copy under the canvas on each call, so `canvas` must be current. Gives null when
    // nothing loads as a prefab from that path.
    GameObject* prefab(const std::string& path) {
        GameObject* p = engine::Resources::loadPrefab(path);
        return p ? &engine::instantiate(*p, &canvas->transform()) : nullptr;
    }
    void check(const std::string& lang, engine::ui::Text& text, const std::string& id,
               const std::string& shown, const std::string& where) {
        // Noted before the layout, so a text that does not fit is reported as a misfit and not
        // also as shown nowhere.
        checked.insert(id);
        if (std::string why = misfit(text, shown); !why.empty())
            problems[lang].push_back(id + " in " + where + ": " + why);
    }
};

// Three stages: collect the languages, ids, prefabs and scenes from the content folder; lay out
// the texts language by language; then report the misfits and the ids that were never laid out.
TEST_F(TextFit, EveryStringOfEveryTableFitsTheLabelThatShowsIt) {
    const fs::path strings = engine::ContentLoader::contentDir() / "strings";
    std::vector<std::string> languages;
    std::set<std::string> ids;
    for (const auto& f : fs::directory_iterator(strings)) {
        if (f.path().extension() != ".json") continue;
        languages.push_back(f.path().stem().string());
        std::ifstream in(f.path());
        const nlohmann::json table = nlohmann::json::parse(in);
        // The ids of all tables are put together, so an id that stands in just one language's
        // table still has to be shown somewhere.
        for (auto it = table.begin(); it != table.end(); ++it) ids.insert(it.key());
    }
    // A wrong or nearly empty folder would otherwise let the test pass with hardly anything
    // checked.
    ASSERT_GE(languages.size(), 2u);

    // The prefabs' labels, each laid out once per language, in a fresh copy.
    std::vector<std::string> prefabs;
    // Prefabs are named by their path below this folder without the extension:
    // resources/Quillmoor/Toast.json becomes "Quillmoor/Toast", the form the written rows use
    // after "@".
    const fs::path resources = engine::ContentLoader::contentDir() / "resources";
    for (const auto& f : fs::recursive_directory_iterator(resources))
        if (f.path().extension() == ".json")
            prefabs.push_back(fs::relative(f.path(), resources).replace_extension().string());
    std::vector<std::string> scenes;
    for (const auto& f : fs::directory_iterator(engine::ContentLoader::contentDir() / "scenes"))
        if (f.path().extension() == ".json" && f.path().stem() != "build")
            scenes.push_back(f.path().stem().string());

    for (const std::string& lang : languages) {
        // Set before the prefabs are copied and the scenes loaded, so whatever reads the language
        // as it starts gets the right one.
        engine::Localization::setLanguage(lang);
        for (const std::string& p : prefabs) {
            GameObject* root = prefab(p);
            // The folder is searched for every .json file, and one that does not load as a prefab
            // is passed over.
            if (!root) continue;
            // The argument true takes in inactive objects as well, so labels on panels that start
            // hidden are checked too.
            for (auto* changer : root->getComponentsInChildren<game::LanguageChanger>(true))
                if (auto* text = changer->getComponent<engine::ui::Text>())
                    check(lang, *text, changer->id, game::tr(changer->id), "@" + p);
        }
        for (const std::string& s : scenes) {
            h.loadScene(s);
            for (auto* changer : GameObject::findObjectsOfType<game::LanguageChanger>(true))
                if (auto* text = changer->getComponent<engine::ui::Text>())
                    check(lang, *text, changer->id, game::tr(changer->id), s);
        }
        // The scenes loaded above have replaced the one with the canvas, and prefab() needs a
        // living canvas to put its copies under.
        SetUp();
        for (const Written& w : kWritten) {
            engine::ui::Text* text = nullptr;
            if (w.where[0] == '@') {
                // Skips the "@", which marks a prefab and is not part of its path.
                GameObject* root = prefab(w.where + 1);
                engine::Transform* t = root ? root->transform().find(w.path) : nullptr;
                text = t ? t->gameObject().getComponent<engine::ui::Text>() : nullptr;
            } else {
                h.loadScene(w.where);
                GameObject* go = GameObject::find(w.path);
                text = go ? go->getComponent<engine::ui::Text>() : nullptr;
            }
            // A renamed or moved label ends the whole test here, before the misfits found so far
            // are reported; the row's path has to be mended first.
            ASSERT_NE(text, nullptr) << "no label " << w.where << ":" << w.path << " for " << w.id;
            // An empty arg means that the text has no "{0}" to fill, so it is looked up without
            // one.
            check(lang, *text, w.id, *w.arg ? game::tr(w.id, w.arg) : game::tr(w.id),
                  std::string(w.where) + ":" + w.path);
            // A row that names a scene has just replaced the canvas's scene, and the next row may
            // be a prefab again: after "hud.level" in MainMenu comes one for LevelUI.
            if (w.where[0] != '@') SetUp();
        }
        for (const auto& [prefix, where] : kInside) {
            const std::string at = where;
            // Cuts the entry at its colon: "@Menu/WallEntry:Text" gives the prefab
            // "Menu/WallEntry" and the path "Text". One copy serves all ids of the prefix, each
            // text replacing the last.
            GameObject* root = prefab(at.substr(1, at.find(':') - 1));
            engine::Transform* t = root ? root->transform().find(at.substr(at.find(':') + 1)) : nullptr;
            auto* text = t ? t->gameObject().getComponent<engine::ui::Text>() : nullptr;
            ASSERT_NE(text, nullptr) << at;
            for (const std::string& id : ids) {
                // True for ids that do not begin with the prefix: "levelmap.closed" is skipped
                // under "levelmap.family.".
                if (id.rfind(prefix, 0) != 0) continue;
                std::string shown = game::tr(id);
                // The label shows the feature's name within a sentence, so the whole sentence has
                // to fit, not the name alone.
                if (std::string(prefix) == "feature.") shown = game::tr("toast.coming_soon", shown);
                // A bonus name is laid out behind a count, which takes room on the same label.
                if (std::string(prefix) == "bonus.") shown = "X100 " + shown;
                check(lang, *text, id, shown, at);
            }
        }
    }

    // The stand-in screens draw their lines straight, one line each at its size.
    std::vector<engine::ScreenLine> screenLines = engine::DesktopAdNetwork::screenLines();
    // Both sources go into one list, so the leaderboard and achievement lines get the same check
    // as those of the ads.
    for (const engine::ScreenLine& l : engine::DesktopGameServices::screenLines()) screenLines.push_back(l);
    engine::ScreenText screenText;
    for (const std::string& lang : languages) {
        engine::Localization::setLanguage(lang);
        for (const engine::ScreenLine& l : screenLines) {
            checked.insert(l.id);
            // The sample fills the line's variable part, and the text is fetched anew for each
            // language set above.
            const std::string shown = l.text(l.sample);
            const float width = screenText.width(shown, l.size, l.bold);
            // A missing font measures as nothing, which would otherwise pass as a perfect fit.
            if (width <= 0)
                problems[lang].push_back(std::string(l.id) + " on a stand-in screen: the font is missing");
            else if (width > l.maxWidth + 0.5f)
                problems[lang].push_back(std::string(l.id) + " on a stand-in screen: \"" + shown + "\" is " +
                                         std::to_string(int(width)) + " px wide in " +
                                         std::to_string(int(l.maxWidth)) + " px");
        }
    }

    // A language has an entry here only if something misfitted in it. ADD_FAILURE does not stop
    // the test, so the other languages and the unshown ids are still reported.
    for (const auto& [lang, list] : problems) {
        std::string all;
        for (const std::string& p : list) all += "\n  " + p;
        ADD_FAILURE() << list.size() << " texts do not fit in \"" << lang << "\":" << all;
    }
    // Catches an id added to a table without a label: it was not laid out above and is not excused
    // in kNoLabel.
    std::string unshown;
    for (const std::string& id : ids)
        if (!checked.count(id) && !kNoLabel.count(id)) unshown += "\n  " + id;
    EXPECT_TRUE(unshown.empty()) << "no label known to show these ids (a LanguageChanger, or a row of the "
                                    "written texts above):"
                                 << unshown;
}

}  // namespace
