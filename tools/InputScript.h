#pragma once
// Hand-written timed input for headless runs, one JSON object per line:
//   {"t": 1.5, "tap": [360, 1100]}
//   {"t": 2.0, "drag": [[360, 900], [200, 850]], "dur": 0.5}
//   {"frame": 120, "key": "back"}
//   {"t": 9.0, "quit": true}
// Times are seconds of unscaled time since start (or a frame number); positions are logical pixels of
// the 720×1280 view, origin top left. Blank lines and lines starting with '#' or '//' are skipped.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace tools {

// The last frame a script or a recording may name: a year of frames at 60 fps. Keeps the frames a run
// counts, and the times they stand for, far from the limits of the numbers that hold them.
constexpr long kLastRunFrame = 2'000'000'000;
// The latest time a script may name, in seconds (the last frame at 60 fps).
constexpr double kLastRunSecond = kLastRunFrame / 60.0;

struct ScriptEvent {
    enum class Kind { Down, Move, Up, KeyPress, KeyRelease, Quit };
    Kind kind = Kind::Down;
    long frame = -1;  // run before this frame (1-based), or -1 when `time` decides
    double time = 0;  // seconds of unscaled time
    engine::Vec2 position;
    engine::Key key = engine::Key::Back;
    bool injected = false;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

class InputScript {
public:
    // Parses a whole script; on the first bad line returns nullopt and fills `error`.
    static std::optional<InputScript> parse(const std::string& text, ScriptError& error);
    static std::optional<InputScript> load(const std::string& file, ScriptError& error);

    // Injects every event due before frame `frame` (1-based) whose unscaled time will be `time`.
    // Returns false once a quit event is due.
    bool injectBefore(long frame, double time);
    const std::vector<ScriptEvent>& events() const { return events_; }
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;  // in file order; each goes in when its frame or time is due
    size_t next_ = 0;
};

// Key names in scripts and recordings: "back", "space", "enter", "f1", "f11", "m", "p", "r", arrows.
std::optional<engine::Key> keyFromName(const std::string& name);
const char* keyName(engine::Key key);

}  // namespace tools
