/*
 * Tracks sounds as names with end times on the unscaled clock, so playing is a comparison with
 * now. Ended instances linger until the next start() clears them.
 */
#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/time/Time.h"

namespace engine::audio {

// Unscaled time: real speakers do not slow down with the game's pause.
void SilentAudioOutput::start(const std::string& name, double seconds, std::shared_ptr<const PcmBuffer>) {
    double now = Time::unscaledTime();
    std::erase_if(playing_, [&](const Instance& i) { return i.end <= now; });
    // An infinite length gives an infinite end, which no clock reading reaches, so a loop stays
    // until stop().
    playing_.push_back({name, now + seconds});
}

void SilentAudioOutput::stop(const std::string& name) {
    std::erase_if(playing_, [&](const Instance& i) { return i.name == name; });
}

bool SilentAudioOutput::isPlaying(const std::string& name) const {
    double now = Time::unscaledTime();
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const Instance& i) { return i.name == name && i.end > now; });
}

}  // namespace engine::audio
