#pragma once
// What the emberloft program does around each frame of a headless, scripted, recorded or replayed run: feeds
// the script's or the recording's input in before the frame, records what Input applied, writes a PNG every
// N frames, and at the end hashes the final frame. The program owns the loop and the engine; this keeps
// the bookkeeping out of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/ContentWatch.h"
#include "tools/InputRecording.h"
#include "tools/InputScript.h"

namespace tools {

// 2026-01-01 00:00:00 UTC: where the wall clock of a headless scripted or recorded run starts.
constexpr int64_t kHeadlessClock = 1767225600;

struct RunOptions {
    std::string scriptFile;    // --script
    std::string recordFile;    // --record
    std::string replayFile;    // --replay
    bool watch = false;        // --watch: replay in a window; without --replay, reload on content changes
    long screenshotEvery = 0;  // --screenshot-every N DIR
    std::string screenshotDir;
    bool keepNet = false;  // --net: let web requests reach any host (their timing is then not replayable)
    // --clock UNIX_SECONDS: the wall clock at start; -1: the recording's when replaying, now in a window,
    // kHeadlessClock headless.
    int64_t clock = -1;
};

class RunDriver {
public:
    // Reads the script or the recording and creates the new recording's file. Call before the engine
    // exists, so a bad file stops the run before anything touches the data folder. False with a message
    // naming the file and line.
    bool prepare(const RunOptions& options, std::string& error);
    // The recording being replayed, or null.
    const Recording* replay() const { return replay_ ? &*replay_ : nullptr; }
    const InputScript* script() const { return script_ ? &*script_ : nullptr; }
    // Whether this run is headless, scripted, recorded or replayed: then it reaches only 127.0.0.1 with
    // web requests (unless --net), its wall clock is pinned and its final frame hash is logged.
    bool isDeterministicRun() const;

    // Once the engine exists and the scene is known: pins the wall clock (DateTime) to the run's start
    // plus its real time since start-up, so dates replay too; turns web requests off, checks the recording's
    // content hash (a warning when it differs), starts the new recording. False with `error` when the
    // screenshot folder cannot be made.
    bool begin(const std::string& scene, uint64_t seed, double frameTime, bool headless, std::string& error);
    // The frames to run: the recording's length, what a headless script needs, or `requested` (-1: no
    // limit). Call after begin().
    long frameLimit(long requested, double frameTime) const;
    // The frame time to run frame `frame` with (the recorded one when replaying).
    double frameTime(long frame, double measured) const;
    // Before frame `frame` runs with `dt`: notes app pause/focus changes (window recordings), replays or
    // injects due input. Asks the engine to quit after this frame when the script's quit is due.
    void beforeFrame(long frame, double dt);
    // After frame `frame`: periodic screenshots; with --watch (no replay), a look for changed content.
    void afterFrame(long frame);
    // After the last frame: hashes it, logs the hash, closes the recording, compares with a replayed one,
    // and gives the wall clock back.
    void end(long framesRan);
    uint64_t finalFrameHash() const { return finalHash_; }

private:
    RunOptions options_;
    std::optional<InputScript> script_;
    std::optional<Recording> replay_;
    InputRecorder recorder_;
    ContentWatch watch_;
    bool realTime_ = false;
    bool headless_ = false;
    bool lastPaused_ = false, lastFocused_ = true;
    double scriptTime_ = 0;  // unscaled time the scripted run has reached
    uint64_t finalHash_ = 0;
    int64_t clock_ = 0;
};

}  // namespace tools
