// Durable state as the game keeps it: what survives a restart of the app, and what starts again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "GameHarness.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/storage/SaveStore.h"
#include "game/core/Const.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/level/MainScript.h"

namespace {

// Runs the saved progress through a simulated app restart and through damaged stored values. The
// restart is two harnesses built one after the other on one data directory, so whatever the second
// one reads must have come from disk. The damaged values are written straight into the SQLite file
// behind the store's back, then read through Progress, which must return the default and log a
// warning. Both tests rely on the store's files being closed before anything else opens or deletes
// them.
engine::testing::HarnessOptions options(const std::filesystem::path& dir) {
    engine::testing::HarnessOptions o;
    o.dataDir = dir;
    return o;
}

TEST(ProgressStore, PassedSheepSurviveARestartButTheLaunchFlagsDoNot) {
    // The process id keeps test runs going on at the same time out of each other's directory; a
    // leftover one is removed so that the counts start from 0.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("emberloft-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        gametest::GameHarness h(options(dir));
        EXPECT_EQ(game::Progress::sheep(), 0);
        EXPECT_EQ(game::Progress::loadInt(game::Const::KEY_PlayerLEVEL, 1), 1);
        h.loadScene("E1", [](engine::Scene&) {
            engine::GameObject::create("EventManager").addComponent<game::EventManager>();
            engine::GameObject::create("GameManager").addComponent<game::MainScript>();
        });
        h.runFrames(1);
        engine::GameObject::find("GameManager")->getComponent<game::MainScript>()->StartGame();
        game::EventManager::TriggerEvent("PassSheep");
        game::EventManager::TriggerEvent("PassSheep");
        // These are static values that outlive the harness within this process, so finding them at
        // false and 0 below takes a reset, not just a new harness.
        game::Const::Loading_Crash = true;
        game::Const::TIME_SHEEP_FASTER_COUNT = 2;
    }
    {
        gametest::GameHarness h(options(dir));
        // Reads by literal key and file name, so renaming either one, which would lose players'
        // saves, fails here.
        EXPECT_EQ(engine::SaveStore::load("SHEEP", "temp3.kvf", 0), 2);
        EXPECT_FALSE(game::Const::Loading_Crash);
        EXPECT_EQ(game::Const::TIME_SHEEP_FASTER_COUNT, 0);
    }
    std::filesystem::remove_all(dir);
}

// Stored numbers are read through the values their key can hold: an edited or damaged value is logged and
// read as the default, and sums are held within range instead of overflowing.
TEST(ProgressStore, NumbersOutsideTheirKeysRangeReadAsTheDefault) {
    gametest::GameHarness h;
    using game::Progress;
    auto storeRaw = [&](const std::string& key, const char* type, const char* valueSql) {
        // Saving through the store first makes the file and its kv table exist; closing it then
        // makes the next load open the file again and see the raw row.
        engine::SaveStore::save("open", 1, game::Const::FILECOMMON);
        engine::SaveStore::closeAll();
        sqlite3* db = nullptr;
        sqlite3_open((h.dataDir() / game::Const::FILECOMMON).c_str(), &db);
        // The value goes in unquoted, so SQLite evaluates it: NULL stays a null and 9e999
        // overflows to infinity.
        const std::string sql =
            "INSERT OR REPLACE INTO kv VALUES('" + key + "', '" + type + "', " + valueSql + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    };
    struct Case {
        std::string key;
        const char* type;
        const char* stored;
        double read;
    };
    // 99999999999 does not fit 32 bits, while 300000000 does and is refused only by the range of
    // its key.
    const Case cases[] = {
        {game::Const::KEY_COIN, "double", "NULL", 0},  // NaN as SQLite keeps it
        {game::Const::KEY_COIN, "double", "-1e6", 0},
        {game::Const::KEY_COIN, "double", "9e999", 0},  // infinity
        {game::Const::KEY_COIN, "double", "250.5", 250.5},
        {game::Const::KEY_SHEEP, "int", "99999999999", 0},
        {game::Const::KEY_SHEEP, "int", "-4", 0},
        {game::StoreKeys::REWAND_DAY, "int", "0", 1},
        {game::StoreKeys::REWAND_DAY, "int", "-3", 1},
        {game::StoreKeys::REWAND_DAY, "int", "15", 15},  // every day claimed
        {game::Const::KEY_PlayerLEVEL, "int", "300000000", 1},
        {game::Const::KEY_PlayerXP, "int", "-1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.stored);
        storeRaw(c.key, c.type, c.stored);
        engine::Log::clear();
        const double fallback =
            c.key == game::StoreKeys::REWAND_DAY || c.key == game::Const::KEY_PlayerLEVEL ? 1 : 0;
        const double read = std::string(c.type) == "double" ? Progress::loadDouble(c.key, fallback)
                                                            : Progress::loadInt(c.key, int32_t(fallback));
        EXPECT_EQ(read, c.read);
        // A warning is expected whenever the expected value equals the default, so a valid row
        // that stores its own default (0 coins, say) would wrongly demand one.
        EXPECT_EQ(engine::Log::count(c.key, engine::LogLevel::Warning),
                  read == fallback && c.read == fallback ? 1 : 0);
    }
    Progress::saveInt(game::Const::KEY_SHEEP, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Progress::addSheep(1), std::numeric_limits<int32_t>::max());
    Progress::saveDouble(game::Const::KEY_COIN, 100);
    EXPECT_EQ(Progress::addCoin(1e300), Progress::kMaxCoins);
    EXPECT_EQ(Progress::addCoin(std::numeric_limits<double>::infinity()), Progress::kMaxCoins);
}

}  // namespace
