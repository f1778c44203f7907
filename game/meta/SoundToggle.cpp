/*
 * Flips the mute state and sets both icons from what the audio manager then reports, keeping no
 * copy here.
 */
#include "game/meta/SoundToggle.h"

#include "engine/audio/AudioManager.h"

namespace game {

void SoundToggle::OnClick() {
    engine::AudioManager::toggleMute();
    // Tested after the toggle, so the click sounds only when sound has just come back.
    if (!engine::AudioManager::isMuted()) engine::AudioManager::play("click");
    refresh();
}

void SoundToggle::refresh() {
    bool muted = engine::AudioManager::isMuted();
    if (iconOn) iconOn->setActive(!muted);
    if (iconOff) iconOff->setActive(muted);
}

}  // namespace game
