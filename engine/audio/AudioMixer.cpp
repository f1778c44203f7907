/*
 * Mixes mono sounds into a stereo float buffer using a fixed set of voice slots. Each slot has two
 * halves: the voice, shared with the audio thread under the lock, and the owner, which holds the
 * name and keeps the samples alive and which mix never touches. A sound's owner is set before its
 * voice is published and released only after the voice is cleared, so mix cannot read freed
 * samples. Owners are accessed without the lock, so the methods other than mix must not run
 * concurrently with each other.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::audio {
namespace {
// Slot sets are 64-bit masks, so the number of voices must not exceed 64.
constexpr uint64_t bit(size_t i) { return uint64_t(1) << i; }
}  // namespace

// Call this only after the voices in these slots are cleared, and without the lock, so that
// freeing samples does not make the audio thread wait.
void AudioMixer::release(uint64_t slots) {
    for (size_t i = 0; i < kMaxVoices; ++i)
        if (slots & bit(i)) {
            owners_[i].pcm.reset();
            owners_[i].name.clear();  // keeps its capacity for the next voice in the slot
        }
}

// mix only marks a voice as finished; its memory is given back here, off the audio thread.
void AudioMixer::reclaim() {
    uint64_t done = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (size_t i = 0; i < kMaxVoices; ++i)
            if (voices_[i].pcm && voices_[i].finished) {
                voices_[i] = Voice{};
                done |= bit(i);
            }
    }
    release(done);
}

void AudioMixer::start(const std::string& name, std::shared_ptr<const PcmBuffer> pcm) {
    if (!pcm || pcm->samples.empty()) return;
    // Finished sounds give up their slots first, so a playing one is replaced only when the slots
    // are really full.
    reclaim();
    size_t slot = kMaxVoices;
    for (size_t i = 0; i < kMaxVoices && slot == kMaxVoices; ++i)
        if (!owners_[i].pcm) slot = i;
    // The replaced voice's samples outlive the swap below: the audio thread may be reading them until then.
    std::shared_ptr<const PcmBuffer> replaced;
    if (slot == kMaxVoices) {
        // Picks the one-shot that started longest ago; loops are never replaced. Each owner has
        // samples at this point, since no free slot was found.
        for (size_t i = 0; i < kMaxVoices; ++i)
            if (!owners_[i].pcm->loop && (slot == kMaxVoices || owners_[i].order < owners_[slot].order))
                slot = i;
        if (slot == kMaxVoices) {
            // Warns once for a run of dropped sounds; the next sound that starts arms the warning
            // again.
            if (!dropLogged_)
                Log::warning("audio: " + std::to_string(kMaxVoices) + " loops already play; \"" + name +
                             "\" is not played");
            dropLogged_ = true;
            return;
        }
        replaced = std::move(owners_[slot].pcm);
    }
    dropLogged_ = false;
    Owner& owner = owners_[slot];
    owner.name = name;
    owner.pcm = std::move(pcm);
    owner.order = ++started_;
    // The lock is held to the end of the function and let go before the replaced samples are
    // destroyed, because locals are destroyed in reverse order.
    std::lock_guard<std::mutex> hold(lock_);
    voices_[slot] = Voice{owner.pcm.get(), 0, false};
}

void AudioMixer::stop(const std::string& name) {
    uint64_t hit = 0;
    // Several instances can share a name, so all matching slots are collected and then silenced
    // together under one lock.
    for (size_t i = 0; i < kMaxVoices; ++i)
        if (owners_[i].pcm && owners_[i].name == name) hit |= bit(i);
    if (!hit) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (size_t i = 0; i < kMaxVoices; ++i)
            if (hit & bit(i)) voices_[i] = Voice{};
    }
    release(hit);
}

bool AudioMixer::isPlaying(const std::string& name) const {
    uint64_t sounding = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (size_t i = 0; i < kMaxVoices; ++i)
            if (voices_[i].pcm && !voices_[i].finished) sounding |= bit(i);
    }
    // Names belong to the owners, so they are compared after the lock is released, which keeps the
    // audio thread's wait short.
    for (size_t i = 0; i < kMaxVoices; ++i)
        if ((sounding & bit(i)) && owners_[i].name == name) return true;
    return false;
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard<std::mutex> hold(lock_);
    return size_t(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.pcm && !v.finished; }));
}

// Unlike voiceCount, this includes finished sounds that have not been reclaimed yet.
size_t AudioMixer::slotsInUse() const {
    return size_t(
        std::count_if(owners_.begin(), owners_.end(), [](const Owner& o) { return o.pcm != nullptr; }));
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (auto& v : voices_) {
            if (!v.pcm || v.finished) continue;
            const auto& s = v.pcm->samples;
            for (int i = 0; i < frames; ++i) {
                // The end is checked before each read, so a loop shorter than the buffer wraps
                // several times within one call.
                if (v.position >= s.size()) {
                    if (!v.pcm->loop) break;
                    v.position = 0;
                }
                float x = s[v.position++];
                out[2 * i] += x;
                out[2 * i + 1] += x;
            }
            // A one-shot that ends exactly with the buffer is marked now, not one call later.
            if (!v.pcm->loop && v.position >= s.size()) v.finished = true;
        }
    }
    // Muting silences only the output; positions still advance, so sounds continue in time when
    // unmuted.
    const bool muted = muted_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames * 2; ++i) {
        float x = muted ? 0.0f : out[i];
        // Many sounds at once: a soft knee instead of hard clipping.
        float a = std::abs(x);
        // Levels up to 0.8 pass unchanged and louder ones bend towards 1. A sum of 1.0 becomes 0.8
        // + 0.2 * tanh(1), about 0.95, with its sign kept.
        if (a > 0.8f) x = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
        out[i] = x;
    }
}

}  // namespace engine::audio
