#pragma once
// Sounds by name. Sounds are synthesized at load from content/sounds/<name>.json; music loops. Headless
// runs are silent and record what was played.
#include <string>
#include <vector>

namespace engine {

class AudioManager {
public:
    // Starts a sound by name; an unknown name is logged once and ignored (not recorded in history()).
    static void play(const std::string& name);
    // Stops every playing instance of the sound (recorded even when none was playing).
    static void stop(const std::string& name);
    // True while an instance sounds: a one-shot for its length in unscaled engine time, music until stopped.
    static bool isPlaying(const std::string& name);
    // Mute toggle, kept in the settings store.
    static void setMuted(bool muted);
    static bool isMuted();
    // Flips the mute toggle (the M key does this).
    static void toggleMute();
    // Every play and stop since start-up, in order, as "play:Name" / "stop:Name" (tests read it).
    static const std::vector<std::string>& history();
    static void clearHistory();
};

}  // namespace engine
