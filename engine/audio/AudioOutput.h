#pragma once
// Where sounds go: the SDL device in a window, a silent recorder when headless.
#include <memory>
#include <string>

#include "engine/audio/Synthesizer.h"

namespace engine::audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts one instance; `seconds` is its length (infinite for a loop), `pcm` null when not rendered.
    virtual void start(const std::string& name, double seconds, std::shared_ptr<const PcmBuffer> pcm) = 0;
    virtual void stop(const std::string& name) = 0;
    virtual bool isPlaying(const std::string& name) const = 0;
    virtual void setMuted(bool muted) = 0;
    // True when the output needs the samples (the silent one only needs lengths).
    virtual bool needsSamples() const = 0;
    // Main thread: why the output turned out unable to play (its device did not open), once that is
    // known; "" while it plays or may still.
    virtual std::string failure() { return {}; }
};

// Plays nothing; an instance counts as playing for its length in engine time (a loop until stopped).
class SilentAudioOutput : public AudioOutput {
public:
    void start(const std::string& name, double seconds, std::shared_ptr<const PcmBuffer> pcm) override;
    void stop(const std::string& name) override;
    bool isPlaying(const std::string& name) const override;
    void setMuted(bool) override {}
    bool needsSamples() const override { return false; }

private:
    struct Instance {
        std::string name;
        double end;
    };
    std::vector<Instance> playing_;
};

// The SDL audio device with a callback that mixes the voices; null (logged) when no device opens.
std::unique_ptr<AudioOutput> openSdlAudioOutput();
// The same, its device opened on a worker thread; failure() tells when that did not work out.
std::unique_ptr<AudioOutput> openSdlAudioOutputInBackground();

}  // namespace engine::audio
