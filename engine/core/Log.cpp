/*
 * Keeps diagnostic lines in memory and copies them to stderr and an optional file. Everything goes
 * through write(), which escapes the text, stamps it with the current frame and stores it before
 * any output. The queries scan the stored lines, so they see the escaped text. All calls share one
 * state object, built on first use.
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
LogState& state() {
    static LogState s;
    return s;
}
constexpr size_t kMaxLines = 100000;

// Text from outside (a web header, a file name) may hold terminal escape codes or line breaks that would
// forge lines: control characters are written as \xNN, the backslash itself doubled only before an x.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    static const char* hex = "0123456789abcdef";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so UTF-8 bytes from 0x80 up pass through instead of comparing as negative
        // where char is signed. Byte 0x1b becomes \x1b.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'x') out += '\\';
        }
    }
    return out;
}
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
    // At 100,000 lines the oldest 10,000 go in one erase, so the costly shift of the rest happens
    // once per 10,000 writes.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 10);
    s.lines.push_back({level, escaped(text), s.frame});
    const std::string& line = s.lines.back().text;
    if (level >= s.echo) std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
    if (s.file) {
        *s.file << s.frame << ' ' << levelName(level) << ' ' << line << '\n';
        // Flushed per line, so a crash does not lose lines still buffered in the stream.
        s.file->flush();
    }
}

// The live vector: a later write() or clear() can invalidate references into it.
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
        // Dropped before write(), which would otherwise use the stream that failed to open.
        s.file.reset();
        write(LogLevel::Error, "log: cannot open " + path.string());
        return false;
    }
    return true;
}

}  // namespace engine
