// A process killed at any moment while it saves loses no save that returned and leaves a file that opens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "StorageDataFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Settings.h"
#include "engine/testing/Harness.h"

using engine::SaveStore;
using storagetest::kStoreFile;
namespace fs = std::filesystem;

namespace {

// The child: continues the counter where the store left it and reports each value once its save returned.
[[noreturn]] void saveForever(const fs::path& dir, int reportFd) {
    auto h = storagetest::engineOn(dir);
    for (int32_t n = SaveStore::load("counter", kStoreFile, 0) + 1;; ++n) {
        SaveStore::save("counter", n, kStoreFile);
        SaveStore::save("label", "value " + std::to_string(n), kStoreFile);
        SaveStore::save("coins", n * 0.5, kStoreFile);
        std::string line = std::to_string(n) + "\n";
        if (::write(reportFd, line.data(), line.size()) < 0) ::_exit(3);
    }
}

// The child for the settings file: sets a value, flushes it, reports it.
[[noreturn]] void flushForever(const fs::path& dir, int reportFd) {
    auto h = storagetest::engineOn(dir);
    for (int n = engine::Settings::getInt("counter", 0) + 1;; ++n) {
        engine::Settings::setInt("counter", n);
        engine::Settings::setString("padding", std::string(size_t(n % 5000), 'p'));  // files of changing size
        engine::Settings::flush();
        std::string line = std::to_string(n) + "\n";
        if (::write(reportFd, line.data(), line.size()) < 0) ::_exit(3);
    }
}

// The last whole number the child reported, or -1.
int lastReported(int fd) {
    std::string all;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        all.append(buf, size_t(n));
    }
    size_t end = all.rfind('\n');
    if (end == std::string::npos) return -1;
    size_t start = all.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return std::stoi(all.substr(start, end - start));
}

std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Read-write as the game opens it: a WAL left by the kill is rolled back first, which a read-only
    // connection refuses ("attempt to write a readonly database") when no -shm file was left either.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else result = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

// Starts `writer` in a child, kills it after `micros`, and returns the last value it reported (or -1).
int runAndKill(void (*writer)(const fs::path&, int), const fs::path& dir, int micros) {
    int fds[2];
    if (::pipe(fds) != 0) return -2;
    pid_t child = ::fork();
    if (child < 0) return -2;
    if (child == 0) {
        ::close(fds[0]);
        writer(dir, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int reported = lastReported(fds[0]);
    ::close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    return reported;
}

TEST(SaveStoreKill, SigkillAtRandomMomentsLosesNoReturnedSave) {
    const storagetest::DataFolder folder("emberloft-kill");
    const fs::path& dir = folder.dir;
    std::mt19937 random(20261222);
    // Early kills land while the file is being created, later ones in the middle of saves.
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    int confirmed = 0;  // the highest value whose saves were reported as returned
    int stored = 0;     // what the store held after the previous round
    int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every tenth round runs longer, so a slow machine still gets saves through.
        int reported = runAndKill(saveForever, dir, round % 10 == 9 ? 100000 : delayMicros(random));
        ASSERT_GE(reported, -1);
        confirmed = std::max(confirmed, reported);
        const int before = std::max(stored, confirmed);

        if (fs::exists(dir / kStoreFile)) {
            EXPECT_EQ(integrityCheck(dir / kStoreFile), "ok");
        }
        auto h = folder.engine();
        stored = SaveStore::load("counter", kStoreFile, 0);
        // At most the one save in flight when the kill came may be there beyond what was reported.
        EXPECT_GE(stored, confirmed);
        EXPECT_LE(stored, before + 1);
        if (reported > 0 && stored == reported) {
            EXPECT_EQ(SaveStore::load("label", kStoreFile, ""), "value " + std::to_string(reported));
            EXPECT_EQ(SaveStore::load("coins", kStoreFile, 0.0), reported * 0.5);
        }
        EXPECT_FALSE(engine::Log::contains("damaged"));
        EXPECT_EQ(engine::Log::errorCount(), 0);
    }
    EXPECT_GT(confirmed, 0) << "no save ever returned; the kills came too early to test anything";
}

TEST(SettingsKill, SigkillDuringFlushesLeavesTheLastFlushedFile) {
    const storagetest::DataFolder folder("emberloft-kill-settings");
    const fs::path& dir = folder.dir;
    std::mt19937 random(1222);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    int confirmed = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        confirmed = std::max(confirmed,
                             runAndKill(flushForever, dir, round % 10 == 9 ? 100000 : delayMicros(random)));
        auto h = folder.engine();
        int stored = engine::Settings::getInt("counter", 0);
        EXPECT_GE(stored, confirmed);
        EXPECT_FALSE(engine::Log::contains("damaged"));
        EXPECT_FALSE(fs::exists(dir / "settings.json.corrupt-1"));
        confirmed = std::max(confirmed, stored);
    }
    EXPECT_GT(confirmed, 0);
}
