#pragma once
// Mixes playing voices into interleaved stereo float frames. Not thread-safe: the SDL output calls it
// with its device locked.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Synthesizer.h"

namespace engine::audio {

class AudioMixer {
public:
    // Most voices at once; a new one past this replaces the oldest one-shot.
    static constexpr size_t kMaxVoices = 32;
    void start(const std::string& name, std::shared_ptr<const PcmBuffer> pcm);
    // Ends every voice of the sound.
    void stop(const std::string& name);
    bool isPlaying(const std::string& name) const;
    // Muted output is silent, but voices keep advancing (music goes on where it would be).
    void setMuted(bool muted) { muted_ = muted; }
    // Fills `frames` stereo frames (2 floats each) and advances the voices.
    void mix(float* out, int frames);
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::string name;
        std::shared_ptr<const PcmBuffer> pcm;
        size_t position = 0;
    };
    std::vector<Voice> voices_;
    bool muted_ = false;
};

}  // namespace engine::audio
