#pragma once
// The engine log: every diagnostic line of the engine and the game goes here. Tests read the lines back.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// One line of the log; `frame` is the engine frame number when it was written (0 before the first frame).
struct LogLine {
    LogLevel level;
    std::string text;
    long frame;
};

class Log {
public:
    // Write a line. Callable from the main thread only; lines from other threads must be posted first.
    static void write(LogLevel level, std::string_view text);
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    // Every line kept since the last clear (the newest 100,000).
    static const std::vector<LogLine>& lines();
    // Lines at `level` or above that contain `needle`.
    static int count(std::string_view needle, LogLevel atLeast = LogLevel::Debug);
    static bool contains(std::string_view needle, LogLevel atLeast = LogLevel::Debug) {
        return count(needle, atLeast) > 0;
    }
    // Lines at Error level since the last clear.
    static int errorCount();
    static void clear();

    // Echo lines at `level` and above to stderr (default: Info).
    static void setEchoLevel(LogLevel level);
    // Also write every line to this file, emptied first ("" turns the file off). False (logged) when it
    // cannot be opened for writing.
    static bool setFile(const std::filesystem::path& path);
    // The frame number stamped on new lines; the engine sets it each frame.
    static void setFrame(long frame);

    static const char* levelName(LogLevel level);
};

}  // namespace engine
