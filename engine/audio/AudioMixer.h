#pragma once
// Mixes playing voices into interleaved stereo float frames. start/stop/isPlaying/reclaim belong to the
// main thread, mix to the audio thread. The voice table is fixed and the main thread keeps the samples
// alive, so mix never allocates or frees; the two threads share a lock held only for a few pointer writes.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/Synthesizer.h"

namespace engine::audio {

class AudioMixer {
public:
    // Most voices at once. A play into a full table takes the place of the oldest one-shot: the newest
    // sound answers what the player just did, the oldest is the furthest into its tail. When every voice
    // is a loop (music, ambience) the new play is dropped and logged once until a play gets in again.
    static constexpr size_t kMaxVoices = 32;
    // Main thread. Starts a voice holding `pcm` until it is reclaimed; reclaims finished voices first.
    void start(const std::string& name, std::shared_ptr<const PcmBuffer> pcm);
    // Main thread. Ends every voice of the sound and releases its samples.
    void stop(const std::string& name);
    // Main thread: true while a voice of the sound has samples left to play.
    bool isPlaying(const std::string& name) const;
    // Muted output is silent, but voices keep advancing (music goes on where it would be).
    void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
    // Audio thread: fills `frames` stereo frames (2 floats each) and advances the voices. Voices that end
    // are only marked finished; their samples are released by the main thread in reclaim().
    void mix(float* out, int frames);
    // Main thread: frees the slots and samples of voices that have finished playing.
    void reclaim();
    // Voices still sounding (finished ones not counted, reclaimed or not).
    size_t voiceCount() const;
    // Main thread: voices holding a table slot, sounding or finished and waiting for reclaim().
    size_t slotsInUse() const;

private:
    static_assert(kMaxVoices <= 64, "slot masks are 64 bits");
    // What the audio thread reads and writes, under lock_.
    struct Voice {
        const PcmBuffer* pcm = nullptr;  // null: free slot
        size_t position = 0;
        bool finished = false;
    };
    // Main thread only: the owner of a slot's samples, released outside the lock.
    struct Owner {
        std::string name;
        std::shared_ptr<const PcmBuffer> pcm;
        uint64_t order = 0;  // start sequence: lowest is the oldest
    };
    void release(uint64_t slots);

    mutable std::mutex lock_;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<Owner, kMaxVoices> owners_;
    uint64_t started_ = 0;
    bool dropLogged_ = false;
    std::atomic<bool> muted_{false};
};

}  // namespace engine::audio
