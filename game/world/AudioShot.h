#pragma once
// A block's knock sounds: its damage sound, and now and then a knock on a contact.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class AudioShot : public engine::Behaviour {
public:
    std::string soundGround;  // played each time the block takes damage

    void PlayShot();
    // soundGround, or when it is empty a hit sound chosen by the block's material tag.
    void ForcePlayShot();

    // About one contact in a hundred knocks.
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<AudioShot>& t) {
        t.field("soundGround", &AudioShot::soundGround);
        t.method("PlayShot", &AudioShot::PlayShot).method("ForcePlayShot", &AudioShot::ForcePlayShot);
    }
};

}  // namespace game
