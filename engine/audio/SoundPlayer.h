#pragma once
// SoundPlayer: plays a named sound from content: on its first frame when playOnStart is set, and whenever
// a bound call asks (play, stop). Music (a looping sound) plays once: play() while it is playing does
// nothing, so a retry button may call it freely.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

class SoundPlayer : public Behaviour {
public:
    std::string sound;  // a name of content/sounds/
    bool playOnStart = false;
    bool restartIfPlaying = false;  // play() starts another instance even when one is playing

    void play();
    void stop();

    void start() override;

    static void describe(TypeInfo<SoundPlayer>& t) {
        t.field("sound", &SoundPlayer::sound)
            .field("playOnStart", &SoundPlayer::playOnStart)
            .field("restartIfPlaying", &SoundPlayer::restartIfPlaying);
        t.method("play", &SoundPlayer::play).method("stop", &SoundPlayer::stop);
    }
};

}  // namespace engine
