#pragma once
// Sounds by name. Sounds are synthesized at load from content/sounds/<name>.json; music loops. Headless
// runs are silent and record what was played.
#include <string>
#include <vector>

namespace engine {

class AudioManager {
public:
    // Starts a sound by name; an unknown name is logged once and ignored.
    static void play(const std::string& name);
    // Stops every playing instance of the sound.
    static void stop(const std::string& name);
    static bool isPlaying(const std::string& name);
    // Mute toggle, kept in the settings store.
    static void setMuted(bool muted);
    static bool isMuted();
    // Every play and stop since start-up, in order, as "play:Name" / "stop:Name" (tests read it).
    static const std::vector<std::string>& history();
    static void clearHistory();
};

}  // namespace engine
