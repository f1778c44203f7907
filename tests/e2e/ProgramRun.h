#pragma once
// Helpers for end-to-end tests that run the real emberloft program (scripted input, recordings,
// replays) and read what it left: its output, its log, the values in its SQLite store files and the
// hash of its final frame.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace e2e {

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Every stored value of a progress-store file, "type:value" by key (empty when the file is missing).
inline std::map<std::string, std::string> storedValues(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv ORDER BY key", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [&](int i) {
                auto* p = sqlite3_column_text(st, i);
                return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
            };
            out[text(0)] = text(1) + ":" + text(2);
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The hash a scripted, recorded or replayed run logs of its final frame (16 hex digits), or "".
inline std::string finalFrameHash(const std::string& log) {
    const std::string mark = "app: final frame hash ";
    auto at = log.rfind(mark);
    return at == std::string::npos ? "" : log.substr(at + mark.size(), 16);
}

// A temporary folder per test (kept when the test fails, for a look) with a copy of the real content
// that a test may add scenes to, and a way to run the program in it.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("emberloft-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        content = dir / "content";
        std::filesystem::copy(EMBERLOFT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    // Runs the program on the copied content with `args` (and `env`, "NAME=value ..."); its output goes
    // to dir/<name>.out and its log to dir/<name>.log. Returns its exit status (-1: it did not exit).
    int run(const std::string& name, const std::string& args, const std::string& env = "") {
        std::string cmd = (env.empty() ? "" : "env " + env + " ") + std::string(EMBERLOFT_BINARY) +
                          " --content " + content.string() + " --log " + (dir / (name + ".log")).string() +
                          " " + args + " >" + (dir / (name + ".out")).string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Starts the program as `run` does but in the background (to be killed or waited for); its process id.
    pid_t launch(const std::string& name, const std::string& args) {
        std::string cmd = "exec " + std::string(EMBERLOFT_BINARY) + " --content " + content.string() +
                          " --log " + (dir / (name + ".log")).string() + " " + args + " >" +
                          (dir / (name + ".out")).string() + " 2>&1";
        pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }
    std::string log(const std::string& name) { return slurp(dir / (name + ".log")); }
    std::string out(const std::string& name) { return slurp(dir / (name + ".out")); }
    std::filesystem::path dir, content;
};

}  // namespace e2e
