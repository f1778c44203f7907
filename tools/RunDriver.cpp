#include "tools/RunDriver.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/net/NetSubsystem.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/platform/App.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "tools/Hashing.h"

namespace tools {

bool RunDriver::prepare(const RunOptions& options, std::string& error) {
    options_ = options;
    if (!options.scriptFile.empty() && !options.replayFile.empty()) {
        error = "--script and --replay cannot be used together";
        return false;
    }
    if (!options.screenshotDir.empty() && options.screenshotEvery <= 0) {
        error = "--screenshot-every needs a number of frames > 0 and a folder";
        return false;
    }
    if (!options.scriptFile.empty()) {
        ScriptError e;
        script_ = InputScript::load(options.scriptFile, e);
        if (!script_) {
            error = e.line > 0 ? "script " + options.scriptFile + " line " + std::to_string(e.line) + ": " +
                                     e.message
                               : "script: " + e.message;
            return false;
        }
    }
    if (!options.replayFile.empty()) {
        std::string e;
        replay_ = Recording::load(options.replayFile, e);
        if (!replay_) {
            error = "recording " + options.replayFile + ": " + e;
            return false;
        }
    }
    // Last, so a bad script or recording leaves no file behind.
    if (!options.recordFile.empty() && !recorder_.create(options.recordFile, error)) return false;
    return true;
}

bool RunDriver::isDeterministicRun() const {
    return headless_ || script_ || replay_ || !options_.recordFile.empty();
}

bool RunDriver::begin(const std::string& scene, uint64_t seed, double frameTime, bool headless,
                      std::string& error) {
    error.clear();
    headless_ = headless;
    // A window run measures real frame times, which a recording then keeps frame by frame.
    bool realTime = realTime_ = !headless && !replay_;
    lastPaused_ = engine::App::isPaused();
    lastFocused_ = engine::App::isFocused();
    auto* net = engine::NetSubsystem::current();
    if (net && isDeterministicRun() && !options_.keepNet) {
        net->setLoopbackOnly(true);
        engine::Log::info(
            "app: web requests reach only 127.0.0.1 in this run, so that it runs the same every time");
    }
    if (net && replay_) net->setDeliverySchedule([this](uint64_t seq) { return replay_->webFrameOf(seq); });
    // Headless frames take no real time, so a request would come back on whichever frame the worker happens
    // to finish on; in lockstep it comes back on the next one, and two runs of one seed match.
    if (net && headless && !replay_ && isDeterministicRun()) net->setLockstep(true);
    if (isDeterministicRun()) {
        // A window run records the player's real date; a headless one starts on a fixed date so two runs
        // of one script match, dates and all.
        int64_t start = replay_               ? replay_->header().clock
                        : options_.clock >= 0 ? options_.clock
                        : realTime            ? engine::DateTime::utcNow().unixTime()
                                              : kHeadlessClock;
        clock_ = start;
        // Whole seconds of the run's own real time: the frame times, measured or recorded, never the clock.
        engine::DateTime::setClock([start] {
            return engine::DateTime::fromUnixTime(
                start + (engine::Engine::exists() ? int64_t(engine::Time::realtimeSinceStartup()) : 0));
        });
        engine::Log::info("app: the wall clock starts at " + engine::DateTime::fromUnixTime(start).toText() +
                          " UTC (" + std::to_string(start) + ")");
    }
    // Reading every content file takes a while: only a recording or a replay needs the hash.
    uint64_t content =
        replay_ || !options_.recordFile.empty() ? contentHash(engine::ContentLoader::contentDir()) : 0;
    if (replay_ && replay_->header().contentHash != content)
        engine::Log::warning("replay: the content differs from the recorded run's (content hash " +
                             hashText(content) + ", recorded " + hashText(replay_->header().contentHash) +
                             "); the run may go otherwise");
    if (replay_ && !replay_->hasEnd())
        engine::Log::warning("replay: the recording has no end line (the run was cut off); playing its " +
                             std::to_string(replay_->frames()) + " frames");
    if (options_.screenshotEvery > 0) {
        std::error_code ec;
        std::filesystem::create_directories(options_.screenshotDir, ec);
        if (ec) {
            error = "cannot create the screenshot folder " + options_.screenshotDir + ": " + ec.message();
            return false;
        }
    }
    if (!options_.recordFile.empty()) {
        RecordingHeader h;
        h.seed = seed;
        h.scene = scene;
        h.contentHash = content;
        h.frameTime = frameTime;
        h.realTime = realTime;
        h.clock = clock_;
        recorder_.writeHeader(h);
        recorder_.attach();
        if (net)
            net->setDeliveryObserver([this](uint64_t seq, long frame) { recorder_.webDone(frame, seq); });
        engine::Log::info("app: recording input to " + options_.recordFile);
    }
    if (options_.watch && !replay_) watch_.begin(engine::ContentLoader::contentDir());
    return true;
}

long RunDriver::frameLimit(long requested, double frameTime) const {
    if (replay_) return requested >= 0 ? std::min(requested, replay_->frames()) : replay_->frames();
    // A window run with a script goes on until the player closes it.
    if (requested >= 0 || !script_ || !headless_) return requested;
    bool quits = false;
    long last = 0;
    for (const auto& e : script_->events()) {
        quits = quits || e.kind == ScriptEvent::Kind::Quit;
        // Scripts cap their times, but a frame time may be tiny: the frame count is clamped before it
        // becomes a whole number.
        long frame =
            e.frame >= 0 ? e.frame : long(std::min(std::ceil(e.time / frameTime), double(kLastRunFrame))) + 1;
        last = std::max(last, frame);
    }
    // A script that never quits runs one more second after its last event (at least the usual 600 frames).
    return quits ? -1 : std::max(600L, last + long(std::lround(1.0 / frameTime)));
}

double RunDriver::frameTime(long frame, double measured) const {
    return replay_ ? replay_->frameTimeOf(frame) : measured;
}

void RunDriver::beforeFrame(long frame, double dt) {
    if (recorder_.isOpen()) {
        if (bool p = engine::App::isPaused(); p != lastPaused_) recorder_.pause(frame, lastPaused_ = p);
        if (bool f = engine::App::isFocused(); f != lastFocused_) recorder_.focus(frame, lastFocused_ = f);
        if (realTime_) recorder_.frameTime(frame, dt);
    }
    if (replay_) replay_->applyBefore(frame);
    if (script_) {
        // The engine caps a frame at 1/3 s; the script's clock is the engine's unscaled time.
        scriptTime_ += std::clamp(dt, 0.0, 1.0 / 3.0);
        if (!script_->injectBefore(frame, scriptTime_)) engine::Engine::current().quit();
    }
}

void RunDriver::afterFrame(long frame) {
    watch_.poll();
    if (options_.screenshotEvery <= 0 || frame % options_.screenshotEvery != 0) return;
    auto shot =
        engine::Screen::readPixels({0, 0, float(engine::Screen::width()), float(engine::Screen::height())});
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06ld.png", frame);
    auto file = std::filesystem::path(options_.screenshotDir) / name;
    if (!shot || !shot->savePNG(file))
        engine::Log::error("app: cannot write the screenshot " + file.string());
}

void RunDriver::end(long framesRan) {
    if (!isDeterministicRun()) return;
    engine::DateTime::setClock({});
    if (auto* net = engine::NetSubsystem::current()) {
        net->setDeliveryObserver({});
        net->setDeliverySchedule({});
        net->setLockstep(false);
    }
    // Nothing drawn (--no-draw, no frames): no frame to hash, and no capture warning either.
    auto* render = engine::RenderSubsystem::instance();
    finalHash_ = render && render->framesDrawn() > 0 ? frameHash() : 0;
    engine::Log::info("app: final frame hash " + hashText(finalHash_));
    if (recorder_.isOpen()) recorder_.finish(framesRan, finalHash_);
    if (replay_ && replay_->hasEnd()) {
        if (framesRan != replay_->frames())
            engine::Log::warning("replay: ran " + std::to_string(framesRan) + " of the recording's " +
                                 std::to_string(replay_->frames()) + " frames");
        else if (replay_->frameHash() != 0 && finalHash_ != 0 && replay_->frameHash() != finalHash_)
            engine::Log::warning("replay: the final frame differs from the recorded run's (" +
                                 hashText(finalHash_) + ", recorded " + hashText(replay_->frameHash()) + ")");
        else if (replay_->frameHash() == finalHash_)
            engine::Log::info("replay: the final frame matches the recorded run's");
    }
}

}  // namespace tools
