/*
 * Passes a named sound to AudioManager when started or asked; with an empty name, playing and
 * stopping do nothing.
 */
#include "engine/audio/SoundPlayer.h"

#include "engine/audio/AudioManager.h"

namespace engine {

void SoundPlayer::start() {
    if (playOnStart) play();
}

void SoundPlayer::play() {
    if (sound.empty()) return;
    if (!restartIfPlaying && AudioManager::isPlaying(sound)) return;
    AudioManager::play(sound);
}

void SoundPlayer::stop() {
    if (!sound.empty()) AudioManager::stop(sound);
}

}  // namespace engine
