#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void AudioMixer::start(const std::string& name, std::shared_ptr<const PcmBuffer> pcm) {
    if (!pcm || pcm->samples.empty()) return;
    if (voices_.size() >= kMaxVoices) {
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.pcm->loop; });
        if (oldest == voices_.end()) return;
        voices_.erase(oldest);
    }
    voices_.push_back({name, std::move(pcm), 0});
}

void AudioMixer::stop(const std::string& name) {
    std::erase_if(voices_, [&](const Voice& v) { return v.name == name; });
}

bool AudioMixer::isPlaying(const std::string& name) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.name == name; });
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    for (auto& v : voices_) {
        const auto& s = v.pcm->samples;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= s.size()) {
                if (!v.pcm->loop) break;
                v.position = 0;
            }
            float x = s[v.position++];
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.pcm->loop && v.position >= v.pcm->samples.size(); });
    for (int i = 0; i < frames * 2; ++i) {
        float x = muted_ ? 0.0f : out[i];
        // Many sounds at once: a soft knee instead of hard clipping.
        float a = std::abs(x);
        if (a > 0.8f) x = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
        out[i] = x;
    }
}

}  // namespace engine::audio
