#pragma once
// Renders a sound definition to mono PCM at load time. Deterministic: the same definition and seed give
// the same samples.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundDefinition.h"

namespace engine::audio {

constexpr int kSampleRate = 44100;

struct PcmBuffer {
    std::vector<float> samples;  // mono, -1..1
    int sampleRate = kSampleRate;
    bool loop = false;
    double seconds() const { return double(samples.size()) / sampleRate; }
};

// The whole sound, scaled to its peak level; a loop wraps its tails around so it repeats without a seam.
PcmBuffer render(const SoundDefinition& def, uint32_t seed, int sampleRate = kSampleRate);

// Writes 16-bit mono WAV (for listening and checks with other tools); false when the file cannot be written.
bool writeWav(const PcmBuffer& pcm, const std::filesystem::path& file);

}  // namespace engine::audio
