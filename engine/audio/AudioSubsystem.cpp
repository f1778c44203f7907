#include "engine/audio/AudioSubsystem.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/object/Engine.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {
// A long bot run plays for hours: keep the newest entries only, as the log does.
constexpr size_t kMaxHistory = 100000;
}

AudioSubsystem::AudioSubsystem(bool headless) {
    // The names come from the files present, so a sound name from content is never turned into a path.
    auto dir = ContentLoader::contentDir() / "sounds";
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".json") sounds_[it->path().stem().string()].file = it->path().string();
    }
    // Unknown names are reported when played; an empty folder alone is worth a note only.
    if (sounds_.empty()) Log::info("audio: no sound definitions in " + dir.string());
    if (!headless) output_ = audio::openSdlAudioOutput();
    if (!output_) output_ = std::make_unique<audio::SilentAudioOutput>();
    if (output_->needsSamples()) {
        // Synthesize everything now, at load, so no first play stalls a frame.
        for (auto& [name, entry] : sounds_) samples(name);
    }
    output_->setMuted(isMuted());
}

AudioSubsystem::~AudioSubsystem() {
    output_.reset();
}

AudioSubsystem* AudioSubsystem::current() {
    return Engine::exists() ? Engine::current().subsystem<AudioSubsystem>() : nullptr;
}

AudioSubsystem::Entry* AudioSubsystem::find(const std::string& name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        if (reported_.insert(name).second)
            Log::warning("audio: unknown sound \"" + name + "\" (no content/sounds/" + name + ".json); ignored");
        return nullptr;
    }
    Entry& e = it->second;
    if (!e.parsed) {
        e.parsed = true;
        std::string error;
        auto doc = readJsonFile(e.file, error);
        if (doc && parseSoundDefinition(*doc, e.def, error)) e.valid = true;
        else if (doc) error = e.file + ": " + error;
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
    if (!e->pcm) e->pcm = std::make_shared<audio::PcmBuffer>(audio::render(e->def, uint32_t(std::hash<std::string>{}(name))));
    return e->pcm;
}

std::vector<std::string> AudioSubsystem::soundNames() const {
    std::vector<std::string> names;
    for (const auto& [name, e] : sounds_) names.push_back(name);
    return names;
}

void AudioSubsystem::record(std::string entry) {
    if (history_.size() >= kMaxHistory) history_.erase(history_.begin(), history_.begin() + kMaxHistory / 2);
    history_.push_back(std::move(entry));
}

void AudioSubsystem::play(const std::string& name) {
    Entry* e = find(name);
    if (!e) return;
    record("play:" + name);
    double seconds = e->def.loop ? INFINITY : e->def.duration();
    output_->start(name, seconds, output_->needsSamples() ? samples(name) : nullptr);
}

void AudioSubsystem::stop(const std::string& name) {
    if (!find(name)) return;
    record("stop:" + name);
    output_->stop(name);
}

bool AudioSubsystem::isPlaying(const std::string& name) const { return output_->isPlaying(name); }

void AudioSubsystem::setMuted(bool muted) {
    Settings::setInt(kMutedKey, muted ? 1 : 0);
    output_->setMuted(muted);
}

bool AudioSubsystem::isMuted() const { return Settings::getInt(kMutedKey, 0) != 0; }

}  // namespace engine
