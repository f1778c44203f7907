/*
 * Plays sounds for a block by name, taking either the configured soundGround or one picked from
 * the object's tag. The two damage entry points are called from outside, while the contact
 * callback works on its own and ignores soundGround.
 */
#include "game/world/AudioShot.h"

#include "engine/audio/AudioManager.h"
#include "engine/object/GameObject.h"
#include "engine/time/Random.h"

namespace game {

void AudioShot::PlayShot() { engine::AudioManager::play(soundGround); }

void AudioShot::ForcePlayShot() {
    if (!soundGround.empty()) {
        engine::AudioManager::play(soundGround);
        return;
    }
    // An object with none of these four tags leaves the pointer null and stays silent.
    const char* sound = compareTag("Wooden")  ? "woodhit"
                        : compareTag("Metal") ? "metalhit"
                        : compareTag("stone") ? "stonehit"
                        : compareTag("Glass") ? "glasshit"
                                              : nullptr;
    if (sound) engine::AudioManager::play(sound);
}

void AudioShot::onCollisionEnter(const engine::Collision2D&) {
    // The draw covers 0 to 99 and only 0 passes, before any tag is looked at.
    if (engine::Random::range(0, 99) != 0) return;
    if (compareTag("Wooden")) engine::AudioManager::play("wood collision");
    else if (compareTag("stone")) engine::AudioManager::play("stone collision");
}

}  // namespace game
