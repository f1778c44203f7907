// The app's identity, data folder and notifications; the config; string tables; the Android bridge.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/object/Component.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/App.h"
#include "engine/platform/Config.h"
#include "engine/platform/Localization.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {
// Writes both kinds of notice into one list, so a test can check their order relative to each
// other and not just how often each came.
class Listener : public Behaviour {
public:
    std::vector<std::string> heard;
    void onApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
    void onApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
};
}  // namespace

TEST(App, IdentityFromTheShippedConfigAndDataFolder) {
    engine::testing::Harness h;
    EXPECT_EQ(App::packageId(), "com.example.emberloft");
    EXPECT_EQ(App::platform(), Platform::Android);
    EXPECT_EQ(App::dataPath(), h.dataDir());
    EXPECT_TRUE(std::filesystem::is_directory(App::dataPath()));
    // Every build setting the game reads is present.
    for (const char* key : {"clock.server", "promotedApps.host", "ads.appId", "ads.bannerId",
                            "ads.rewardedId", "gameServices.leaderboardId", "links.developerPage"})
        EXPECT_TRUE(Config::has(key)) << key;
    // `set` changes only the loaded values. `reload` reads the configuration again and drops the
    // change, which is why the platform is Android once more.
    Config::set("app.platform", "iphone");
    EXPECT_EQ(App::platform(), Platform::IPhone);
    Config::reload();
    EXPECT_EQ(App::platform(), Platform::Android);
    // The key exists but holds a text, so the caller's default 7 comes back together with a
    // warning; the text is not converted.
    EXPECT_EQ(Config::getInt("app.packageId", 7), 7);  // wrong type: the default
    EXPECT_TRUE(Log::contains("config: \"app.packageId\" is not a whole number", LogLevel::Warning));
}

TEST(App, PauseAndFocusReachBehavioursOncePerChange) {
    engine::testing::Harness h;
    auto& l = h.createObject("l").addComponent<Listener>();
    h.runFrames(1);
    App::notifyPause(true);
    App::notifyPause(true);
    App::notifyFocus(false);
    App::notifyFocus(true);
    App::notifyPause(false);
    // Five notices give four entries, because the second pause changes nothing and is dropped.
    // Pause and focus are tracked apart: losing and regaining focus while paused does not resume
    // the app.
    EXPECT_EQ(l.heard, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
    EXPECT_FALSE(App::isPaused());
    // Quitting only raises a request that the engine reports. The call returns, so the test can go
    // on and look at it.
    App::quit();
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST(App, ConfigFileOverrideAndBrokenFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("emberloft-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before an engine reads it.
        std::ofstream(dir / "good.json")
            << R"({"app": {"packageId": "com.example.other"}, "net": {"offline": true}})";
        std::ofstream(dir / "bad.json") << "{ not json";
    }
    {
        EngineOptions o;
        o.dataDir = dir / "data";
        o.configFile = dir / "good.json";
        // Each engine lives in its own block and is gone before the next one starts, because App
        // and Config are reached through static calls and not through the engine object.
        Engine e(o);
        installEngineModules(e);
        EXPECT_EQ(App::packageId(), "com.example.other");
        EXPECT_TRUE(Config::getBool("net.offline"));
    }
    {
        // Empties the log so that the error found below must come from the broken file.
        Log::clear();
        EngineOptions o;
        o.dataDir = dir / "data";
        o.configFile = dir / "bad.json";
        Engine e(o);
        installEngineModules(e);
        EXPECT_TRUE(Log::contains("config: ", LogLevel::Error));
        EXPECT_EQ(App::packageId(), "com.example.emberloft");  // the built-in default
    }
    // Done after both engines are destroyed, since their data folder lies inside this one.
    std::filesystem::remove_all(dir);
}

TEST(Localization, StringsFromTheTablesWithFallbacks) {
    engine::testing::Harness h;
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(Localization::get("open_leaderboard"), "Open Leaderboard");
    // The count below is of the whole log, so earlier lines are cleared first. Both lookups return
    // the id itself, but the missing string is reported only once.
    Log::clear();
    EXPECT_EQ(Localization::get("no_such_id"), "no_such_id");
    EXPECT_EQ(Localization::get("no_such_id"), "no_such_id");
    EXPECT_EQ(Log::count("localization: no string \"no_such_id\""), 1);
    // An unknown language keeps English; a name that is not a plain word is refused.
    Localization::setLanguage("xx");
    EXPECT_EQ(Localization::get("play"), "Play");
    // A table is a file named after its language, such as es.json, so a name with slashes would
    // point outside the strings folder. The current strings stay in use.
    Localization::setLanguage("../../etc/passwd");
    EXPECT_TRUE(Log::contains("is not a language name", LogLevel::Error));
    EXPECT_EQ(Localization::get("play"), "Play");
}

// A broken table is named in the log with where it breaks (or which key is not a text), and its strings
// fall back to English; nothing else is lost.
TEST(Localization, ABrokenTableIsNamedAndFallsBackToEnglish) {
    struct Case {
        const char* what;
        const char* spanish;
        const char* logged;
        const char* play;
    };
    for (const Case& c : {Case{"cut short", "{\"play\": \"Jugar\",\n \"menu\": ", "line 2", "Play"},
                          Case{"a key that is no text", R"({"play": "Jugar", "menu": 3})",
                               "\"menu\" is not a text", "Jugar"}}) {
        SCOPED_TRACE(c.what);
        auto content =
            std::filesystem::temp_directory_path() / ("emberloft-strings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(content / "strings");
        // The English table has to be there as well, since it is what the fallback reads.
        std::ofstream(content / "strings" / "en.json") << R"({"play": "Play", "menu": "Menu"})";
        std::ofstream(content / "strings" / "es.json") << c.spanish;
        {
            engine::testing::HarnessOptions o;
            o.contentDir = content;
            o.language = "es";
            engine::testing::Harness h(o);  // loads the table as the game would at start
            EXPECT_EQ(Localization::get("play"), c.play);
            EXPECT_EQ(Localization::get("menu"), "Menu");
            EXPECT_TRUE(Log::contains("es.json", LogLevel::Error));
            EXPECT_TRUE(Log::contains(c.logged, LogLevel::Error))
                << (Log::lines().empty() ? "" : Log::lines().back().text);
        }
        // Placed after the inner block, so the harness that uses this folder has already shut
        // down.
        std::filesystem::remove_all(content);
    }
}

TEST(AndroidBridge, ShareChooserIsRecordedWithItsFile) {
    engine::testing::Harness h;
    // Only the path is used: the test never creates the picture, because the desktop bridge
    // records the request and does not need to open the file.
    auto path = (App::dataPath() / "screenshot.png").string();
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    intent.putExtra(Intent::EXTRA_STREAM, Uri::parse("file://" + path));
    intent.setType("image/png");
    intent.putExtra(Intent::EXTRA_SUBJECT, "subject");
    intent.putExtra(Intent::EXTRA_TEXT, "message");
    // The chooser is a second intent wrapped around the first. The title belongs to the outer one,
    // while the action, type and texts stay on the inner one, reached below through `target()`.
    Intent chooser = Intent::createChooser(intent, "Share your high score");
    EXPECT_TRUE(AndroidBridge::current().startActivity(chooser));

    // The list of started intents belongs to the desktop bridge and not to the general interface,
    // hence the cast. A different bridge would give null and stop the test here.
    auto* desktop = dynamic_cast<DesktopAndroidBridge*>(&AndroidBridge::current());
    ASSERT_NE(desktop, nullptr);
    ASSERT_EQ(desktop->started().size(), 1u);
    const Intent& started = desktop->started()[0];
    EXPECT_EQ(started.action(), "android.intent.action.CHOOSER");
    EXPECT_EQ(started.extra(Intent::EXTRA_TITLE)->text, "Share your high score");
    ASSERT_NE(started.target(), nullptr);
    EXPECT_EQ(started.target()->action(), "android.intent.action.SEND");
    EXPECT_EQ(started.target()->type(), "image/png");
    EXPECT_EQ(started.target()->extra(Intent::EXTRA_TEXT)->text, "message");
    EXPECT_EQ(desktop->lastSharedFile(), path);
    EXPECT_TRUE(Log::contains("android: startActivity action=android.intent.action.CHOOSER"));
}
