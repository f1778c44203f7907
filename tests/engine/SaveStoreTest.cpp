// The progress store against real SQLite files in a temporary data folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

#include "StorageDataFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/testing/Harness.h"

using engine::Log;
using engine::SaveStore;
using engine::testing::Harness;
using storagetest::kStoreFile;
namespace fs = std::filesystem;

namespace {

using storagetest::DataFolder;

// With truncate, the file ends up holding just these bytes. Without it, they overwrite what is at
// the offset and the rest stays, which is how the cases below damage a few bytes of a store.
// Opening for reading as well is what keeps the old content, since opening for output alone would
// empty the file.
void writeBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0, bool truncate = true) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out |
                             (truncate ? std::ios::trunc : std::ios::openmode{}));
    f.seekp(at);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

TEST(SaveStore, TypedValuesRoundTripAndSurviveARestart) {
    DataFolder folder;
    // Serves as key and value alike. Its quotes and SQL text would break a statement pasted
    // together from strings.
    const std::string text = "h\u00e9llo 'quoted' \"x\"); DROP TABLE kv;--\n";
    // The length is given because a string built from the literal alone would end at the zero
    // byte.
    const std::string withNul("a\0b", 3);
    {
        auto h = folder.engine();
        // Defaults while the file does not exist, and reading does not create it.
        EXPECT_EQ(SaveStore::load("CCC", kStoreFile, 0.0), 0.0);
        // The type of the default decides which type is asked for: int here, double above, then
        // bool and text.
        EXPECT_EQ(SaveStore::load("PLV", kStoreFile, 1), 1);
        EXPECT_EQ(SaveStore::load("3W", kStoreFile, true), true);
        EXPECT_EQ(SaveStore::load("SheepTimeTarget1", kStoreFile, "null"), "null");
        EXPECT_FALSE(fs::exists(folder.dir / kStoreFile));

        SaveStore::save("CCC", 1500.25, kStoreFile);
        SaveStore::save("PLV", 7, kStoreFile);
        SaveStore::save("3W", false, kStoreFile);
        SaveStore::save("SheepTimeTarget1", "2026-12-22 20:00:05", kStoreFile);
        SaveStore::save("min", std::numeric_limits<int32_t>::min(), kStoreFile);
        SaveStore::save("max", std::numeric_limits<int32_t>::max(), kStoreFile);
        // Has no exact binary form, so the exact comparison after the restart fails if the value
        // is rounded through short decimal text.
        SaveStore::save("tiny", 0.1, kStoreFile);
        SaveStore::save("huge", 1e308, kStoreFile);
        // SQLite turns a NaN bound as a number into NULL, so this value could easily come back as
        // missing.
        SaveStore::save("nan", std::nan(""), kStoreFile);
        SaveStore::save(text, text, kStoreFile);
        SaveStore::save("nul", withNul, kStoreFile);
        SaveStore::save("", "empty key", kStoreFile);
        // Overwrite keeps only the newest value.
        SaveStore::save("PLV", 8, kStoreFile);
        EXPECT_EQ(SaveStore::load("PLV", kStoreFile, 1), 8);
        EXPECT_EQ(SaveStore::load("missing", kStoreFile, 42), 42);
    }
    // A second engine on the same folder, so the values below have to come from the file. Each
    // default differs from what was saved, so falling back to it cannot pass for a successful
    // read.
    auto h = folder.engine();
    EXPECT_EQ(SaveStore::load("CCC", kStoreFile, 0.0), 1500.25);
    EXPECT_EQ(SaveStore::load("PLV", kStoreFile, 1), 8);
    EXPECT_EQ(SaveStore::load("3W", kStoreFile, true), false);
    EXPECT_EQ(SaveStore::load("SheepTimeTarget1", kStoreFile, "null"), "2026-12-22 20:00:05");
    EXPECT_EQ(SaveStore::load("min", kStoreFile, 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SaveStore::load("max", kStoreFile, 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaveStore::load("tiny", kStoreFile, 0.0), 0.1);
    EXPECT_EQ(SaveStore::load("huge", kStoreFile, 0.0), 1e308);
    // NaN is not equal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(SaveStore::load("nan", kStoreFile, 0.0)));
    EXPECT_EQ(SaveStore::load(text, kStoreFile, ""), text);
    EXPECT_EQ(SaveStore::load("nul", kStoreFile, ""), withNul);
    EXPECT_EQ(SaveStore::load("", kStoreFile, ""), "empty key");
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST(SaveStore, AValueReadWithAnotherTypeIsAbsentAndLoggedOnce) {
    Harness h;
    SaveStore::save("SHEEP", 3, kStoreFile);
    SaveStore::save("CCC", 2.5, kStoreFile);
    SaveStore::save("3W", true, kStoreFile);
    SaveStore::save("name", "7", kStoreFile);

    // Types must match exactly: the int 3 is not widened to a double, and further down 2.5 is not
    // rounded, true does not become 1 and the text "7" is not parsed.
    EXPECT_EQ(SaveStore::load("SHEEP", kStoreFile, 9.0), 9.0);
    EXPECT_EQ(SaveStore::load("SHEEP", kStoreFile, false), false);
    EXPECT_EQ(SaveStore::load("SHEEP", kStoreFile, "d"), "d");
    EXPECT_EQ(SaveStore::load("CCC", kStoreFile, 5), 5);
    EXPECT_EQ(SaveStore::load("3W", kStoreFile, 4), 4);
    EXPECT_EQ(SaveStore::load("name", kStoreFile, 1), 1);
    // Repeated on purpose: the second read gives the default again but must not add a second
    // warning to the count below.
    EXPECT_EQ(SaveStore::load("name", kStoreFile, 1), 1);
    EXPECT_EQ(Log::count("\"name\" holds a text value, read as int", engine::LogLevel::Warning), 1);
    // Saving with a new type replaces the value and its type.
    SaveStore::save("SHEEP", "many", kStoreFile);
    EXPECT_EQ(SaveStore::load("SHEEP", kStoreFile, ""), "many");
    // The old int is gone along with its type, so reading an int now gives the default.
    EXPECT_EQ(SaveStore::load("SHEEP", kStoreFile, 0), 0);
}

TEST(SaveStore, FilesAreSeparateAndNamesMustStayInsideTheDataFolder) {
    Harness h;
    SaveStore::save("k", 1, "a.kvf");
    SaveStore::save("k", 2, "b.kvf");
    EXPECT_EQ(SaveStore::load("k", "a.kvf", 0), 1);
    EXPECT_EQ(SaveStore::load("k", "b.kvf", 0), 2);

    const fs::path outside = h.dataDir().parent_path() / "escaped.kvf";
    // A file left by an earlier run would make the check after the loop fail.
    fs::remove(outside);
    // Covers paths that lead out of the folder or into a subfolder, both kinds of slash, an empty
    // name and a zero byte, at which a C file call would cut the name to "a".
    const std::string badNames[] = {"../escaped.kvf", "sub/x.kvf", "..", ".", "", "a\\b",
                                    std::string("a\0b", 3),
                                    // the data folder's own files
                                    "settings.json", "settings.json.tmp", "gameservices.db", "temp3.kvf-wal",
                                    "temp3.kvf-shm", "temp3.kvf-journal", "temp3.kvf.corrupt-1"};
    // A real file that is not a database: a store opened on it would treat it as damaged and move
    // it, which the existence and size checks at the end would show.
    std::ofstream(h.dataDir() / "settings.json") << R"({"values": {}})";
    const auto settingsSize = fs::file_size(h.dataDir() / "settings.json");
    for (const std::string& bad : badNames) {
        SCOPED_TRACE(bad);
        // Cleared for each name, so the message found below belongs to this name and not to an
        // earlier one.
        Log::clear();
        SaveStore::save("k", 5, bad);
        // The default 9 differs from the 5 just offered, so the refused save was not kept in
        // memory either.
        EXPECT_EQ(SaveStore::load("k", bad, 9), 9);
        EXPECT_TRUE(Log::contains("refused store file name", engine::LogLevel::Error));
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(h.dataDir() / "sub"));
    ASSERT_TRUE(fs::exists(h.dataDir() / "settings.json")) << "taken for a damaged store and moved aside";
    EXPECT_EQ(fs::file_size(h.dataDir() / "settings.json"), settingsSize);
}

TEST(SaveStore, EachEngineUsesItsOwnDataFolder) {
    {
        // Ends with its block, so nothing the first engine held open or remembered may serve the
        // second, which uses the same file name.
        Harness a;
        SaveStore::save("best", 12, kStoreFile);
        EXPECT_EQ(SaveStore::load("best", kStoreFile, 0), 12);
    }
    Harness b;
    EXPECT_EQ(SaveStore::load("best", kStoreFile, 0), 0);
    SaveStore::save("best", 3, kStoreFile);
    EXPECT_TRUE(fs::exists(b.dataDir() / kStoreFile));
}

// A damaged or foreign file is set aside (never deleted), logged, and the store starts empty.
TEST(SaveStore, ADamagedOrForeignFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"text", [](const fs::path& f) { writeBytes(f, "this is not a database, just some text\n"); }},
        {"random bytes", [](const fs::path& f) { writeBytes(f, std::string(8192, '\x5a')); }},
        {"header kept, pages overwritten",
         [](const fs::path& f) { writeBytes(f, std::string(3000, '\xff'), 100, false); }},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, 1500); }},
        // SQLite answers "unsupported file format", a plain error, for a header byte it cannot read.
        {"format byte of the header", [](const fs::path& f) { writeBytes(f, "\x05", 47, false); }},
        // Our file, but its table laid out otherwise: every lookup and save would fail for good.
        {"a column renamed",
         [](const fs::path& f) {
             // SQLite keeps the CREATE TABLE statement as text inside the file, so the column can
             // be renamed by swapping letters in place. The new name has the same length, so
             // nothing else in the file moves.
             std::ifstream in(f, std::ios::binary);
             const std::string bytes(std::istreambuf_iterator<char>(in), {});
             writeBytes(f, "tpye", std::streamoff(bytes.find("type TEXT")), false);
         }},
        // A write version SQLite does not know opens read-only: every save would fail for good.
        {"write version of the header", [](const fs::path& f) { writeBytes(f, "\x03", 18, false); }},
        // Passes SQLite's quick check, but a key looked up or saved is no longer found where it belongs.
        {"rows out of key order",
         [](const fs::path& f) {
             std::ifstream in(f, std::ios::binary);
             const std::string bytes(std::istreambuf_iterator<char>(in), {});
             // Turns key0 into zzz0. It now sorts after the other keys but still sits where the
             // smallest one belongs.
             writeBytes(f, "zzz", std::streamoff(bytes.find("key0")), false);
         }},
        {"another program's database",
         [](const fs::path& f) {
             // Builds a sound SQLite file without the kv table, so only its contents show that it
             // is not a store.
             fs::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE users(id INTEGER, name TEXT); INSERT INTO users VALUES(1,'x');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        const fs::path file = folder.dir / kStoreFile;
        {
            // The engine ends before the damage is done, so the bytes change in a closed file and
            // not under an open connection.
            auto h = folder.engine();
            for (int i = 0; i < 200; ++i) SaveStore::save("key" + std::to_string(i), i, kStoreFile);
        }
        c.damage(file);
        // Taken after the damage, because the file set aside must be the damaged one, unchanged in
        // size.
        const auto original = fs::file_size(file);
        auto h = folder.engine();
        // The value 5 was saved under this key, so -1 shows that nothing was carried over, even in
        // the cases where most rows are still readable.
        EXPECT_EQ(SaveStore::load("key5", kStoreFile, -1), -1);
        EXPECT_TRUE(Log::contains("storage: temp3.kvf is damaged", engine::LogLevel::Warning));
        ASSERT_TRUE(fs::exists(folder.dir / "temp3.kvf.corrupt-1"));
        EXPECT_EQ(fs::file_size(folder.dir / "temp3.kvf.corrupt-1"), original);
        // The store works again from empty.
        SaveStore::save("key5", 55, kStoreFile);
        EXPECT_EQ(SaveStore::load("key5", kStoreFile, -1), 55);
        // Saving key5 must not bring back the other old rows.
        EXPECT_EQ(SaveStore::load("key6", kStoreFile, -1), -1);
    }
}

// A batch is one transaction: its saves are seen inside it, by nobody else until the outermost batch
// ends, and then all at once.
TEST(SaveStore, ABatchKeepsItsSavesTogetherUntilTheOutermostOneEnds) {
    DataFolder folder;
    auto h = folder.engine();
    SaveStore::save("CCC", 100.0, kStoreFile);
    // Reads through a connection of its own, straight from the file, so it sees committed data
    // only. quote() turns the value into SQL text that shows its kind: a double gives 60.0, a
    // false flag 0.
    auto seenOutside = [&](const char* key) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(folder.file(kStoreFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT quote(value) FROM kv WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        // The text belongs to the statement, so it is copied into a string before sqlite3_finalize
        // frees it.
        std::string v = sqlite3_step(st) == SQLITE_ROW
                            ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                            : "absent";
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    {
        SaveStore::Batch outer(kStoreFile);
        // The load inside the batch gives 100, so 60 is saved.
        SaveStore::save("CCC", SaveStore::load("CCC", kStoreFile, 0.0) - 40, kStoreFile);
        {
            SaveStore::Batch inner(kStoreFile);
            // The end of the inner batch must not commit; the outside reads below still find the
            // old state after it.
            SaveStore::save("2W", false, kStoreFile);
        }
        // The saving side already sees 60 and the false flag, while the file still shows 100.0 and
        // no 2W row.
        EXPECT_EQ(SaveStore::load("CCC", kStoreFile, 0.0), 60.0);
        EXPECT_FALSE(SaveStore::load("2W", kStoreFile, true));
        EXPECT_EQ(seenOutside("CCC"), "100.0");
        EXPECT_EQ(seenOutside("2W"), "absent");
    }
    EXPECT_EQ(seenOutside("CCC"), "60.0");
    EXPECT_EQ(seenOutside("2W"), "0");
}

// A batch opened before anything else touched the store (the first action of a launch) is a batch too.
TEST(SaveStore, ABatchThatOpensTheStoreStillKeepsItsSavesTogether) {
    DataFolder folder;
    {
        // Stores the 100 and ends, so the engine below has not opened the store when its batch
        // begins.
        auto h = folder.engine();
        SaveStore::save("CCC", 100.0, kStoreFile);
    }
    auto h = folder.engine();
    {
        SaveStore::Batch batch(kStoreFile);
        SaveStore::save("CCC", 60.0, kStoreFile);
        EXPECT_EQ(SaveStore::add("sheep", 1, kStoreFile, 0, 100, 0), 1);
        sqlite3* db = nullptr;
        sqlite3_open_v2(folder.file(kStoreFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        // Counts a row for either save of the batch. The committed CCC is still 100, so the count
        // is 0 until the batch ends.
        sqlite3_prepare_v2(db, "SELECT count(*) FROM kv WHERE key = 'sheep' OR value = 60.0", -1, &st,
                           nullptr);
        // Also fails if the statement could not be prepared, so a broken query cannot pass for a
        // count of 0.
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 0) << "a save of the batch was kept before the batch ended";
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    EXPECT_EQ(SaveStore::load("CCC", kStoreFile, 0.0), 60.0);
    EXPECT_EQ(SaveStore::load("sheep", kStoreFile, 0), 1);
}

// Adding in place: one statement that reads nothing first, yet treats what is stored as a load would.
TEST(SaveStore, AddKeepsTheSumInRangeAndCountsAnUnusableValueAsTheFallback) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        std::function<void()> before;
        // The sum is the stored value, or the fallback if that is missing, of another type or out
        // of range, plus the amount, held between lowest and highest. So 5 - 9 gives 0, and a
        // stored -4 counts as 0 and gives 1. The highest int plus 1 stays at the highest, which
        // takes a sum wider than 32 bits.
        int32_t amount, lowest, highest, fallback, sum;
    };
    const Case cases[] = {
        {"missing", [] {}, 3, 0, kMax, 0, 3},
        {"missing, fallback 1", [] {}, 3, 1, 100, 1, 4},
        {"stored", [] { SaveStore::save("k", 40, kStoreFile); }, 2, 0, kMax, 0, 42},
        {"taken below the lowest", [] { SaveStore::save("k", 5, kStoreFile); }, -9, 0, kMax, 0, 0},
        {"held at the highest", [] { SaveStore::save("k", kMax, kStoreFile); }, 1, 0, kMax, 0, kMax},
        {"stored out of range", [] { SaveStore::save("k", -4, kStoreFile); }, 1, 0, kMax, 0, 1},
        {"stored as text", [] { SaveStore::save("k", "12", kStoreFile); }, 1, 0, kMax, 0, 1},
        {"stored as a double", [] { SaveStore::save("k", 7.0, kStoreFile); }, 1, 0, kMax, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder folder;
        {
            auto h = folder.engine();
            // Runs inside the engine, because the preparing step saves through the store.
            c.before();
            EXPECT_EQ(SaveStore::add("k", c.amount, kStoreFile, c.lowest, c.highest, c.fallback), c.sum);
        }
        auto h = folder.engine();
        // The default -1 lies outside every range in the table, so it can only mean that no int
        // was stored.
        EXPECT_EQ(SaveStore::load("k", kStoreFile, -1), c.sum) << "the sum did not survive a restart";
    }
}

TEST(SaveStore, AddsInABatchSeeEachOtherAndAreKeptWhenItEnds) {
    DataFolder folder;
    auto h = folder.engine();
    SaveStore::save("sheep", 10, kStoreFile);
    {
        SaveStore::Batch batch(kStoreFile);
        // Returns the new sum, and the next add builds on it although nothing is committed yet.
        EXPECT_EQ(SaveStore::add("sheep", 1, kStoreFile, 0, 100, 0), 11);
        EXPECT_EQ(SaveStore::add("sheep", 1, kStoreFile, 0, 100, 0), 12);
    }
    EXPECT_EQ(SaveStore::load("sheep", kStoreFile, -1), 12);
    // A refused file name gives no number at all, so a caller can tell it from a sum of 0.
    EXPECT_EQ(SaveStore::add("sheep", 1, "bad/name", 0, 100, 0), std::nullopt);
}

// A store written by a newer version of the game is left alone: never set aside, never overwritten.
TEST(SaveStore, AFileFromANewerVersionIsLeftUntouched) {
    DataFolder folder;
    const fs::path file = folder.dir / kStoreFile;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Written with SQLite directly, as the store itself would not produce this version. The table
    // has the key, type and value columns and a readable 5.0, so the 0.0 loaded below comes from
    // refusing the file, not from failing to find the row.
    sqlite3_exec(db,
                 "PRAGMA application_id=1164796499; PRAGMA user_version=9;"
                 "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO kv VALUES('CCC', 'double', 5.0);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    auto h = folder.engine();
    // Ten loads, yet one error line below: a game that reads each frame must not fill the log.
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(SaveStore::load("CCC", kStoreFile, 0.0), 0.0);
    EXPECT_EQ(Log::count("made by a newer version", engine::LogLevel::Error), 1);
    SaveStore::save("CCC", 1.0, kStoreFile);
    EXPECT_FALSE(fs::exists(folder.dir / "temp3.kvf.corrupt-1"));
    // Compares the whole content, so even a changed header byte would be noticed.
    EXPECT_EQ(bytes(), before);
}

// A data folder this user cannot write (a read-only mount, another user's folder): stored progress is
// still read, and saves are refused with a log line instead of losing anything.
TEST(SaveStore, AReadOnlyDataFolderStillReadsTheStoredValues) {
    DataFolder folder;
    {
        auto h = folder.engine();
        SaveStore::save("best", 2, kStoreFile);
        SaveStore::save("name", std::string("Ada"), kStoreFile);
    }
    // The child's refused save of 9 must leave this size as it is.
    const auto before = fs::file_size(folder.file(kStoreFile));
    // Root may write anywhere: the check runs in a child that becomes an unprivileged user.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0) {
                // The group goes first, because after giving up root the process may no longer
                // change it. Exit code 3 marks a setup that failed, as opposed to a failed check,
                // which gives 1. All this happens in the forked child of a death test, so the
                // parent keeps its rights, and _Exit leaves without running destructors.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            } else {
                fs::permissions(folder.file(kStoreFile), fs::perms::owner_read);
                // The execute bit stays, since without it the files inside could not be reached.
                // Without the write bit no new file can be made beside the store.
                fs::permissions(folder.dir, fs::perms::owner_read | fs::perms::owner_exec);
            }
            auto h = folder.engine();
            bool ok = SaveStore::load("best", kStoreFile, 0) == 2 &&
                      SaveStore::load("name", kStoreFile, "") == "Ada";
            SaveStore::save("best", 9, kStoreFile);
            ok = ok && SaveStore::load("best", kStoreFile, 0) == 2 &&
                 Log::contains("not saved", engine::LogLevel::Error);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Permissions live on disk and outlast the child, so the parent gives itself write access
    // again.
    fs::permissions(folder.dir, fs::perms::owner_all);
    EXPECT_EQ(fs::file_size(folder.file(kStoreFile)), before);
    EXPECT_FALSE(fs::exists(folder.file(kStoreFile + ".corrupt-1")));
}

// A log left without its index (the -shm file) in a folder that cannot be written cannot be read there:
// the older values are read, and the log line says so instead of claiming the store's values.
TEST(SaveStore, AReadOnlyFolderWithALeftoverLogSaysItsLatestSavesAreNotRead) {
    // The first folder produces the files, the second receives the copies and becomes the
    // read-only one.
    DataFolder written, copy;
    {
        auto h = written.engine();
        SaveStore::save("best", 2, kStoreFile);
        SaveStore::closeAll();                   // "best" 2 now sits in the main file
        SaveStore::save("best", 5, kStoreFile);  // and 5 in the log, while the store is open
        // Copied while the store is still open, because closing it would move the log's content
        // into the main file. The index file is left out on purpose.
        for (const char* suffix : {"", "-wal"})
            fs::copy_file(written.file(kStoreFile + suffix), copy.file(kStoreFile + suffix));
    }
    // If the log were empty there would be no later save to miss, and the test would show nothing.
    ASSERT_GT(fs::file_size(copy.file(kStoreFile + "-wal")), 0u);
    // The exit code tells what went wrong: 15 means the 5 from the log was read, 10 that nothing
    // was, and 12 that the right value came without its warning.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0) {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            } else {
                fs::permissions(copy.dir, fs::perms::owner_read | fs::perms::owner_exec);
            }
            auto h = copy.engine();
            const int best = SaveStore::load("best", kStoreFile, 0);
            const bool said =
                Log::contains("latest saves are still in temp3.kvf-wal", engine::LogLevel::Warning);
            std::_Exit(best == 2 && said ? 0 : 10 + best);
        },
        ::testing::ExitedWithCode(0), "");
    fs::permissions(copy.dir, fs::perms::owner_all);
}

TEST(SaveStore, WithoutAnEngineLoadsGiveDefaultsAndSavesAreRefused) {
    // An engine left alive by an earlier test would make the checks below meaningless.
    ASSERT_FALSE(engine::Engine::exists());
    Log::clear();
    SaveStore::save("CCC", 3.0, kStoreFile);
    // The default and not the 3.0 offered before: a refused save is not remembered for later.
    EXPECT_EQ(SaveStore::load("CCC", kStoreFile, 1.5), 1.5);
    EXPECT_TRUE(Log::contains("storage: no engine", engine::LogLevel::Error));
}

namespace {

// A pass-through SQLite file system that counts the syncs of every file it opens. Kill tests prove a
// save is atomic; only a sync before the save returns makes it survive a power cut, and a kill cannot
// tell the two apart because the page cache outlives the process.
struct SyncCounter {
    // The descriptor that SQLite is given. It stays registered by address, so this object must not
    // move or die while files are open through it.
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    int syncs = 0;

    struct File {
        sqlite3_file base;  // first, so SQLite's pointer is ours
        // Points to the wrapped file, which lies directly behind this struct in the same block of
        // memory.
        sqlite3_file* real;
    };
    // SQLite's callbacks are plain function pointers and cannot capture, so they reach the counter
    // through this. One counter can exist at a time.
    static SyncCounter* self;
    static sqlite3_io_methods methods;

    // Valid for files opened through this file system, as the cast relies on the layout of File.
    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    SyncCounter() {
        self = this;
        real = sqlite3_vfs_find(nullptr);
        // Copies the whole default file system, so whatever is not replaced below, such as
        // deleting files or finding full paths, works as before.
        vfs = *real;
        vfs.zName = "emberloft-sync-counter";
        // SQLite allocates this many bytes for each file it opens, so there must be room for our
        // struct and the real one behind it.
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
            auto* file = reinterpret_cast<File*>(f);
            file->real = reinterpret_cast<sqlite3_file*>(file + 1);
            int rc = self->real->xOpen(self->real, name, file->real, flags, outFlags);
            // SQLite calls these methods, closing included, only where the pointer is set, so null
            // after a failed open means there is nothing to close.
            file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &methods : nullptr;
            return rc;
        };
        // Cleared first, so members that are not filled in below are null.
        methods = sqlite3_io_methods{};
        methods.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
        methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            return inner(f)->pMethods->xRead(inner(f), p, n, at);
        };
        methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            return inner(f)->pMethods->xWrite(inner(f), p, n, at);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return inner(f)->pMethods->xTruncate(inner(f), n);
        };
        methods.xSync = [](sqlite3_file* f, int flags) {
            // Counted before the call is passed on, for the log, the main file and any other file
            // alike.
            ++self->syncs;
            return inner(f)->pMethods->xSync(inner(f), flags);
        };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return inner(f)->pMethods->xFileSize(inner(f), n);
        };
        methods.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return inner(f)->pMethods->xFileControl(inner(f), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
        };
        // Version 2: the write-ahead log needs the shared-memory index.
        methods.iVersion = 2;
        methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
        };
        methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int del) {
            return inner(f)->pMethods->xShmUnmap(inner(f), del);
        };
        // The 1 makes this the default file system, so connections opened from now on use it
        // without naming it.
        sqlite3_vfs_register(&vfs, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&vfs);
        self = nullptr;
    }
};
SyncCounter* SyncCounter::self = nullptr;
sqlite3_io_methods SyncCounter::methods{};

}  // namespace

TEST(SaveStore, EverySaveReachesTheDiskBeforeItReturns) {
    DataFolder folder;
    // Declared before the engine on purpose. It is registered when the engine opens the store, and
    // as locals are destroyed in reverse order, the engine ends before the file system is taken
    // away.
    SyncCounter counter;
    auto h = folder.engine();
    // Kept out of the loop, because creating the file brings syncs of its own that would hide a
    // missing one.
    SaveStore::save("CCC", 1.0, kStoreFile);  // opens and creates the file
    for (int i = 0; i < 5; ++i) {
        int before = counter.syncs;
        SaveStore::save("PLV", i, kStoreFile);
        // At least one, not exactly one: SQLite may add syncs when it moves the log into the main
        // file.
        EXPECT_GE(counter.syncs, before + 1) << "save " << i << " returned before its log was synced";
        // Taken anew, so that the sync of the save cannot be counted for the add.
        before = counter.syncs;
        SaveStore::add("sheep", 1, kStoreFile, 0, 100, 0);
        EXPECT_GE(counter.syncs, before + 1) << "add " << i << " returned before its log was synced";
    }
    // Five adds of 1 give 5, and the last value saved by the loop is 4, so counting the syncs did
    // not disturb the data.
    EXPECT_EQ(SaveStore::load("sheep", kStoreFile, -1), 5);
    EXPECT_EQ(SaveStore::load("PLV", kStoreFile, -1), 4);
}
