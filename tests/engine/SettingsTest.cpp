// The settings store: typed values in memory, one atomic file in the data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "StorageDataFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "engine/testing/Harness.h"

using engine::Log;
using engine::Settings;
using engine::testing::Harness;
namespace fs = std::filesystem;

namespace {

// The settings file of a data folder.
struct SettingsFolder : storagetest::DataFolder {
    SettingsFolder() : DataFolder("emberloft-settings") {}
    // Hides the base class's `file`, which takes a name, so that call needs the qualified form.
    fs::path file() const { return DataFolder::file(Settings::kFileName); }
};
using DataFolder = SettingsFolder;

// The temporary stream closes at the end of the statement, so the text is in the file when this
// returns. Binary mode keeps the bytes unchanged.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(Settings, TypedValuesDefaultsAndKeys) {
    Harness h;
    EXPECT_EQ(Settings::getString("sceneNext", "MainMenu"), "MainMenu");
    // Without a default argument a missing int reads as 0.
    EXPECT_EQ(Settings::getInt("Weapon"), 0);
    EXPECT_EQ(Settings::getFloat("buttonTran"), 0.0f);
    EXPECT_FALSE(Settings::hasKey("Weapon"));

    Settings::setInt("Weapon", 3);
    Settings::setFloat("buttonTran", 0.2f);
    Settings::setString("sceneNext", "E4");
    EXPECT_EQ(Settings::getInt("Weapon"), 3);
    EXPECT_EQ(Settings::getFloat("buttonTran"), 0.2f);
    EXPECT_EQ(Settings::getString("sceneNext", "MainMenu"), "E4");
    // Another type than the one stored reads as the default; a set replaces the type.
    EXPECT_EQ(Settings::getFloat("Weapon", -1.0f), -1.0f);
    EXPECT_EQ(Settings::getString("Weapon", "x"), "x");
    EXPECT_EQ(Settings::getInt("sceneNext", 9), 9);
    Settings::setString("Weapon", "bow");
    // The int 3 from before is gone, not hidden behind the text, so the default 7 comes back.
    EXPECT_EQ(Settings::getInt("Weapon", 7), 7);
    // `hasKey` does not look at the type: it is true although the int read just above fell back to
    // its default.
    EXPECT_TRUE(Settings::hasKey("Weapon"));
    Settings::deleteKey("Weapon");
    EXPECT_FALSE(Settings::hasKey("Weapon"));
    EXPECT_EQ(Settings::getString("Weapon", "none"), "none");
}

TEST(Settings, WritesReachTheFileOnPauseAndQuitOnly) {
    DataFolder folder;
    {
        auto h = folder.engine();
        Settings::setInt("ComicScreen", 1);
        Settings::setFloat("buttonTran", 0.5f);
        // An empty string is a stored value, so `hasKey` must still find it after the restart.
        Settings::setString("BackLevel", "");
        EXPECT_FALSE(fs::exists(folder.file()));  // in memory until a flush
        h->engine().setApplicationPaused(true);
        ASSERT_TRUE(fs::exists(folder.file()));
        // The temporary file must not outlive a finished write.
        EXPECT_FALSE(fs::exists(folder.file().string() + ".tmp"));
        Settings::setInt("Weapon", 2);  // after the pause: written at quit
    }
    {
        auto h = folder.engine();
        EXPECT_EQ(Settings::getInt("ComicScreen"), 1);
        EXPECT_EQ(Settings::getFloat("buttonTran"), 0.5f);
        EXPECT_TRUE(Settings::hasKey("BackLevel"));
        EXPECT_EQ(Settings::getInt("Weapon"), 2);
        Settings::setInt("Weapon", 4);
        Settings::flush();
    }
    // A stale temporary file from an interrupted write is ignored.
    writeText(folder.file().string() + ".tmp", "{ half a fi");
    auto h = folder.engine();
    // The 4 comes from the flushed settings file; the broken text beside it neither replaces it
    // nor counts as an error.
    EXPECT_EQ(Settings::getInt("Weapon"), 4);
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST(Settings, ADamagedFileIsMovedAsideAndReadAsEmpty) {
    // Each text fails at a different stage: no JSON, JSON that ends too early, a top level that is
    // no object, an object without "values", and no bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"cut short", R"({"version": 1, "values": {"Weapon": {"type": "int", "val)"},
        {"not an object", "[1, 2, 3]"},
        {"no values", R"({"version": 1})"},
        {"empty", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        DataFolder folder;
        writeText(folder.file(), text);
        {
            auto h = folder.engine();
            EXPECT_EQ(Settings::getInt("Weapon", -1), -1);
            EXPECT_TRUE(Log::contains("settings: settings.json is damaged", engine::LogLevel::Warning));
            ASSERT_TRUE(fs::exists(folder.dir / "settings.json.corrupt-1"));
            // The move frees the original name, so the next write can create a new file there.
            EXPECT_FALSE(fs::exists(folder.file()));
            // Written when this engine ends with the block. The next engine reading 1 shows that
            // the store recovered for good.
            Settings::setInt("Weapon", 1);
        }
        auto h = folder.engine();
        EXPECT_EQ(Settings::getInt("Weapon", -1), 1);
    }
}

TEST(Settings, AMalformedEntryIsSkippedAndTheRestKept) {
    DataFolder folder;
    // Three entries are wrong, each in its own way: "Rated" has text under the type int, "big" is
    // beyond the largest 32-bit int, 2147483647, and "odd" is no object.
    writeText(folder.file(), R"({"version": 1, "values": {
        "Weapon": {"type": "int", "value": 2},
        "Rated": {"type": "int", "value": "yes"},
        "big": {"type": "int", "value": 99999999999},
        "buttonTran": {"type": "float", "value": 0.5},
        "odd": 12}})");
    auto h = folder.engine();
    EXPECT_EQ(Settings::getInt("Weapon"), 2);
    EXPECT_EQ(Settings::getFloat("buttonTran"), 0.5f);
    EXPECT_FALSE(Settings::hasKey("Rated"));
    EXPECT_FALSE(Settings::hasKey("big"));
    EXPECT_EQ(Log::count("is malformed; ignored", engine::LogLevel::Warning), 3);
    // Unlike a damaged file, one with a few bad entries stays where it is.
    EXPECT_TRUE(fs::exists(folder.file()));
}

// Before any engine exists (a tool, a static initialiser) the stores answer with defaults and never crash.
TEST(Settings, WithoutAnEngineValuesLiveInMemoryOnly) {
    // With an engine alive, the flush below would have a data folder to write to.
    ASSERT_FALSE(engine::Engine::exists());
    Settings::setInt("Weapon", 5);
    EXPECT_EQ(Settings::getInt("Weapon"), 5);
    Settings::flush();
    // Closing drops the values held in memory, which also keeps "Weapon" from leaking into a later
    // test.
    Settings::close();
    EXPECT_FALSE(Settings::hasKey("Weapon"));
}
