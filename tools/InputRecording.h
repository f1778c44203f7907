#pragma once
// Recordings of runs, as JSON lines. The first line is the header:
//   {"recording": "emberloft", "version": 1, "seed": 7, "scene": "E1", "contentHash": "…16 hex…",
//    "frameTime": 0.016666666666666666, "realTime": false, "clock": 1798000000}
// then, in the order they happened, one line per input event with the frame whose input sample applied it,
//   {"frame": 12, "down": [360, 1100], "finger": 0}   "move" / "up" likewise
//   {"frame": 40, "keyPress": "back"}  {"frame": 41, "keyRelease": "back"}  {"frame": 9, "text": "é"}
//   {"frame": 50, "reset": true}       (held touches canceled, keys dropped: the window lost focus)
//   {"frame": 50, "pause": true}       {"frame": 50, "focus": false}   (the app went to the background …)
//   {"frame": 80, "webDone": 2}        (the second web request sent was handed back on frame 80)
// window runs add each frame's real frame time, {"frame": 3, "dt": 0.0171}, so a replay runs the same
// frames; the last line closes the run:
//   {"frame": 3600, "end": true, "frameHash": "…16 hex…"}
// A replay runs headless with the same seed and scene and feeds each frame's events in before the frame.
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace tools {

struct RecordingHeader {
    int version = 1;
    uint64_t seed = 1;
    std::string scene;
    uint64_t contentHash = 0;
    double frameTime = 1.0 / 60.0;  // the fixed frame time (headless runs)
    bool realTime = false;          // a window run: frames carry their measured dt
    int64_t clock = 0;              // the wall clock (Unix seconds, UTC) the run started at
};

struct RecordedEntry {
    enum class Kind { Input, Pause, Focus, FrameTime };
    Kind kind = Kind::Input;
    long frame = 0;
    engine::InputEvent input;  // Input
    bool on = false;           // Pause, Focus
    double dt = 0;             // FrameTime
};

// Writes a recording as the run goes; each line is flushed so a crashed run still leaves its input. A
// recording stops at kMaxBytes (256 MiB, hours of play): the rest of the run is not recorded and the file
// ends as a killed run's would, without its closing line.
class InputRecorder {
public:
    static constexpr uint64_t kMaxBytes = 256ull << 20;
    // Another limit than kMaxBytes, for the next file created.
    void setMaxBytes(uint64_t bytes) { maxBytes_ = bytes; }

    // Creates the file; false (with `error`) when it cannot be written. The header goes first.
    bool create(const std::string& file, std::string& error);
    void writeHeader(const RecordingHeader& header);
    // Both at once.
    bool open(const std::string& file, const RecordingHeader& header, std::string& error) {
        if (!create(file, error)) return false;
        writeHeader(header);
        return true;
    }
    bool isOpen() const { return out_.is_open(); }
    // Starts and stops listening to Input (the observer choke point).
    void attach();
    void detach();
    void input(const engine::InputEvent& e, long frame);
    // App state as seen before `frame` runs (window runs).
    void pause(long frame, bool paused);
    void focus(long frame, bool focused);
    void frameTime(long frame, double dt);
    void webDone(long frame, uint64_t sequence);
    // Closes the run: frames run and the final frame's hash.
    void finish(long frames, uint64_t frameHash);

private:
    void writeLine(const std::string& line);
    std::ofstream out_;
    uint64_t maxBytes_ = kMaxBytes;
    uint64_t written_ = 0;
    bool full_ = false;
    bool attached_ = false;
};

// A recording read back for a replay.
class Recording {
public:
    // Reads a whole recording; nullopt with `error` ("line N: …") on the first bad line.
    static std::optional<Recording> load(const std::string& file, std::string& error);
    static std::optional<Recording> parse(const std::string& text, std::string& error);

    const RecordingHeader& header() const { return header_; }
    const std::vector<RecordedEntry>& entries() const { return entries_; }
    // Frames the recorded run ran (its end line, else its last frame with an entry).
    long frames() const { return frames_; }
    bool hasEnd() const { return hasEnd_; }
    // The recorded run's final frame hash; 0 when it had none.
    uint64_t frameHash() const { return frameHash_; }

    // The frame the request with send number `sequence` was handed back on; -1: never.
    long webFrameOf(uint64_t sequence) const;
    // The frame time to run frame `frame` with: the recorded dt of a window run, else the fixed one.
    double frameTimeOf(long frame) const;
    // Feeds everything recorded for frame `frame` into the app and Input, in recorded order (the app's
    // pause and focus changes and input resets come before the frame's events, as they did). Call before
    // running that frame, for frames in increasing order.
    void applyBefore(long frame);

private:
    RecordingHeader header_;
    std::vector<RecordedEntry> entries_;
    std::map<long, double> frameTimes_;   // by frame (window runs; a frame number comes from the file)
    std::map<uint64_t, long> webFrames_;  // by send number
    long frames_ = 0;
    bool hasEnd_ = false;
    uint64_t frameHash_ = 0;
    size_t next_ = 0;
};

}  // namespace tools
