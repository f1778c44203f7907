#pragma once
// The sound system behind AudioManager: finds the sound definitions in content/sounds/, renders them
// when a real output needs samples, and sends plays and stops to the output (SDL in a window, silent
// headless). Keeps the play/stop history and the mute toggle.
//
// With a real output the device opens on one worker and every sound is synthesized on another, so the
// first frame waits for neither; a sound played before its samples are ready starts on the first frame
// after they are, one played before the device is open sounds once it is. A device that does not open
// leaves the silent output in its place (logged at the next frame).
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundDefinition.h"
#include "engine/object/Subsystem.h"

namespace engine {

class AudioSubsystem : public Subsystem {
public:
    // `headless`: the silent output; otherwise the SDL device, opened in the background (silent too when
    // none opens).
    explicit AudioSubsystem(bool headless);
    ~AudioSubsystem() override;
    const char* name() const override { return "audio"; }

    // The one alive with the current engine, or null.
    static AudioSubsystem* current();
    // Starts the sounds played before their samples were ready, once they are.
    void beginFrame() override;

    void play(const std::string& name);
    void stop(const std::string& name);
    bool isPlaying(const std::string& name) const;
    void setMuted(bool muted);
    bool isMuted() const;
    void toggleMute() { setMuted(!isMuted()); }
    const std::vector<std::string>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

    // The definition of a sound, or null (logged once) when the name has none or it is broken.
    const audio::SoundDefinition* definition(const std::string& name);
    // The rendered samples of a sound (rendered on first use, or waited for from the worker), or null.
    std::shared_ptr<const audio::PcmBuffer> samples(const std::string& name);
    // Every sound name that has a definition file.
    std::vector<std::string> soundNames() const;

    // The settings key that keeps the mute toggle (integer 0/1).
    static constexpr const char* kMutedKey = "audioMuted";

private:
    struct Entry {
        std::string file;
        bool parsed = false;
        bool valid = false;
        audio::SoundDefinition def;
        std::shared_ptr<const audio::PcmBuffer> pcm;
    };
    Entry* find(const std::string& name);
    void record(std::string entry);
    void synthesizeAll();
    // Samples from the worker, if it has finished them (main thread).
    bool collect(Entry& e, bool wait);
    void startPending();

    // Worker synthesis: `done_` holds what it finished, by name, until the main thread collects it.
    std::thread synth_;
    std::mutex synthMutex_;
    std::condition_variable synthDone_;
    std::map<std::string, std::shared_ptr<const audio::PcmBuffer>> done_;
    bool synthStop_ = false, synthFinished_ = true;
    // Played before their samples were ready: started once they are.
    std::vector<std::string> pending_;

    std::map<std::string, Entry> sounds_;
    std::set<std::string> reported_;
    std::unique_ptr<audio::AudioOutput> output_;
    std::vector<std::string> history_;
};

}  // namespace engine
