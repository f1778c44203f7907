/*
 * Maps each sound name to a JSON definition and passes plays and stops to a replaceable output.
 * With an output that needs samples, the constructor parses every definition before starting one
 * worker thread, which renders them and hands results over through done_ under synthMutex_. A play
 * whose samples are not there yet waits in pending_, and beginFrame() retries it each frame.
 * Entries, pending plays and history belong to the main thread; the worker only reads parsed
 * definitions.
 */
#include "engine/audio/AudioSubsystem.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/JsonFile.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {
// A long bot run plays for hours: keep the newest entries only, as the log does.
constexpr size_t kMaxHistory = 100000;
}  // namespace

AudioSubsystem::AudioSubsystem(bool headless) {
    // The names come from the files present, so a sound name from content is never turned into a path.
    auto dir = ContentLoader::contentDir() / "sounds";
    std::error_code ec;
    // With ec passed in, a missing folder ends the loop at once instead of throwing, leaving no
    // sounds.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json") sounds_[it->path().stem().string()].file = it->path().string();
    }
    // Unknown names are reported when played; an empty folder alone is worth a note only.
    if (sounds_.empty()) Log::info("audio: no sound definitions in " + dir.string());
    // The device opens on a worker, off the way to the first frame.
    if (!headless) output_ = audio::openSdlAudioOutputInBackground();
    if (!output_) output_ = std::make_unique<audio::SilentAudioOutput>();
    if (output_->needsSamples()) {
        // Definitions are read here (cheap); the samples, which take a while, on the worker.
        for (auto& [name, entry] : sounds_) find(name);
#ifndef __EMSCRIPTEN__
        // Cleared before the thread exists, or an early collect() would take a missing result as
        // final.
        synthFinished_ = false;
        synth_ = std::thread([this] { synthesizeAll(); });
#else
        // The page has no threads: each sound is made when first played (samples()).
        synthFinished_ = true;
#endif
    }
    output_->setMuted(isMuted());
}

void AudioSubsystem::synthesizeAll() {
    for (auto& [name, e] : sounds_) {
        {
            std::lock_guard lock(synthMutex_);
            // Checked between sounds, so the destructor waits for one render at most. Rendering
            // itself runs without the lock, which keeps collect() from stalling the main thread.
            if (synthStop_) break;
        }
        // Definitions are not changed after the constructor parsed them, so reading them here is safe.
        std::shared_ptr<const audio::PcmBuffer> pcm;
        if (e.valid)
            pcm = std::make_shared<audio::PcmBuffer>(
                audio::render(e.def, uint32_t(std::hash<std::string>{}(name))));
        std::lock_guard lock(synthMutex_);
        done_[name] = std::move(pcm);
        synthDone_.notify_all();
    }
    std::lock_guard lock(synthMutex_);
    synthFinished_ = true;
    synthDone_.notify_all();
}

// True means there is nothing left to wait for, not that e.pcm is set: a broken sound, or one the
// finished worker left out, also gives true. False means the samples are still to come.
bool AudioSubsystem::collect(Entry& e, bool wait) {
    if (e.pcm || !e.valid) return true;
    const std::string& name = e.def.name;
    std::unique_lock lock(synthMutex_);
    if (wait) synthDone_.wait(lock, [&] { return synthFinished_ || done_.count(name); });
    auto it = done_.find(name);
    if (it == done_.end()) return synthFinished_;
    e.pcm = std::move(it->second);
    done_.erase(it);
    return true;
}

void AudioSubsystem::startPending() {
    // The index moves only past entries that stay, since erasing shifts the next one into place. A
    // name queued twice starts twice, in play order.
    for (size_t i = 0; i < pending_.size();) {
        auto it = sounds_.find(pending_[i]);
        if (it == sounds_.end() || !collect(it->second, false)) {
            ++i;
            continue;
        }
        Entry& e = it->second;
        output_->start(pending_[i], e.def.loop ? INFINITY : e.def.duration(), samples(pending_[i]));
        pending_.erase(pending_.begin() + long(i));
    }
}

AudioSubsystem::~AudioSubsystem() {
    if (synth_.joinable()) {
        {
            std::lock_guard lock(synthMutex_);
            synthStop_ = true;
        }
        // Joined before any member goes away, because the worker uses sounds_ and done_.
        synth_.join();
    }
    output_.reset();
}

AudioSubsystem* AudioSubsystem::current() {
    return Engine::exists() ? Engine::current().subsystem<AudioSubsystem>() : nullptr;
}

void AudioSubsystem::beginFrame() {
    // The swap comes before startPending(), so waiting sounds start on the output that replaces
    // the failed one.
    if (std::string why = output_->failure(); !why.empty()) {
        Log::warning(why);
        output_ = std::make_unique<audio::SilentAudioOutput>();
        output_->setMuted(isMuted());
    }
    if (!pending_.empty()) startPending();
}

AudioSubsystem::Entry* AudioSubsystem::find(const std::string& name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        if (reported_.insert(name).second)
            Log::warning("audio: unknown sound \"" + name + "\" (no content/sounds/" + name +
                         ".json); ignored");
        return nullptr;
    }
    Entry& e = it->second;
    if (!e.parsed) {
        // Set before reading, so a broken file is read and reported just once.
        e.parsed = true;
        std::string error;
        auto doc = readJsonFile(e.file, error);
        if (doc && parseSoundDefinition(*doc, e.def, error)) e.valid = true;
        else if (doc) error = e.file + ": " + error;
        // Set after parsing so that it equals the map key, under which collect() looks in done_.
        e.def.name = name;
        if (!e.valid) Log::error("audio: " + error + "; the sound \"" + name + "\" is skipped");
    }
    return e.valid ? &e : nullptr;
}

const audio::SoundDefinition* AudioSubsystem::definition(const std::string& name) {
    Entry* e = find(name);
    return e ? &e->def : nullptr;
}

std::shared_ptr<const audio::PcmBuffer> AudioSubsystem::samples(const std::string& name) {
    Entry* e = find(name);
    if (!e) return nullptr;
    // synth_ stays joinable until the destructor, so this asks whether a worker was ever started.
    // Without one, the render below uses the same name-based seed.
    if (synth_.joinable()) collect(*e, true);
    if (!e->pcm)
        e->pcm = std::make_shared<audio::PcmBuffer>(
            audio::render(e->def, uint32_t(std::hash<std::string>{}(name))));
    return e->pcm;
}

std::vector<std::string> AudioSubsystem::soundNames() const {
    std::vector<std::string> names;
    for (const auto& [name, e] : sounds_) names.push_back(name);
    return names;
}

void AudioSubsystem::record(std::string entry) {
    // Dropping half at once keeps the shifting rare: at 100000 entries the oldest 50000 go, and
    // the next trim is 50000 records away.
    if (history_.size() >= kMaxHistory) history_.erase(history_.begin(), history_.begin() + kMaxHistory / 2);
    history_.push_back(std::move(entry));
}

void AudioSubsystem::play(const std::string& name) {
    Entry* e = find(name);
    if (!e) return;
    record("play:" + name);
    // The play is already in the history here, even though its sound starts in a later frame.
    if (output_->needsSamples() && !collect(*e, false)) {
        pending_.push_back(name);
        return;
    }
    double seconds = e->def.loop ? INFINITY : e->def.duration();
    output_->start(name, seconds, output_->needsSamples() ? samples(name) : nullptr);
}

void AudioSubsystem::stop(const std::string& name) {
    if (!find(name)) return;
    record("stop:" + name);
    // Without this, a play still waiting for samples would start after its stop.
    std::erase(pending_, name);
    output_->stop(name);
}

// Waiting plays count as playing, so a caller that asks first does not queue the same music twice.
bool AudioSubsystem::isPlaying(const std::string& name) const {
    return output_->isPlaying(name) || std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

void AudioSubsystem::setMuted(bool muted) {
    Settings::setInt(kMutedKey, muted ? 1 : 0);
    output_->setMuted(muted);
}

bool AudioSubsystem::isMuted() const { return Settings::getInt(kMutedKey, 0) != 0; }

}  // namespace engine
