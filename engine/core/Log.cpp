/*
 * Keeps log lines in memory and copies them to stderr and an optional file, all from one shared
 * state. Each line passes through write(), which uses the frame, echo level and file set before
 * it; clearing drops the lines but keeps those settings.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    LogLevel echo = LogLevel::Info;
    std::unique_ptr<std::ofstream> file;
    long frame = 0;
};
// Built on first use, so logging also works while other globals are still being constructed.
LogState& state() {
    static LogState s;
    return s;
}
constexpr size_t kMaxLines = 100000;
}  // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    // Dropping the oldest 10,000 at once means the costly shift of the vector is rare.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 10);
    s.lines.push_back({level, std::string(text), s.frame});
    // A string_view need not end in a zero byte, so the length is passed along.
    if (level >= s.echo) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    if (s.file) {
        *s.file << s.frame << ' ' << levelName(level) << ' ' << text << '\n';
        // Flushed per line so that the last message survives an abort.
        s.file->flush();
    }
}

const std::vector<LogLine>& Log::lines() { return state().lines; }

int Log::count(std::string_view needle, LogLevel atLeast) {
    int n = 0;
    for (auto& l : state().lines)
        if (l.level >= atLeast && l.text.find(needle) != std::string::npos) ++n;
    return n;
}

int Log::errorCount() {
    int n = 0;
    for (auto& l : state().lines) n += l.level == LogLevel::Error;
    return n;
}

void Log::clear() { state().lines.clear(); }
void Log::setEchoLevel(LogLevel level) { state().echo = level; }
void Log::setFrame(long frame) { state().frame = frame; }

bool Log::setFile(const std::filesystem::path& path) {
    auto& s = state();
    s.file.reset();
    if (path.empty()) return true;
    s.file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*s.file) {
        // Dropped before write() runs, so the error does not go to the failed stream.
        s.file.reset();
        write(LogLevel::Error, "log: cannot open " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine
