#pragma once
// The hub's sound button: each click mutes or unmutes every sound (kept in the settings store by the
// audio manager) and shows `iconOn` or `iconOff` to match.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class SoundToggle : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> iconOn;   // shown while sound plays
    engine::Ref<engine::GameObject> iconOff;  // shown while muted

    void OnClick();
    void start() override { refresh(); }

    static void describe(engine::TypeInfo<SoundToggle>& t) {
        t.field("iconOn", &SoundToggle::iconOn).field("iconOff", &SoundToggle::iconOff);
        t.method("OnClick", &SoundToggle::OnClick);
    }

private:
    void refresh();
};

}  // namespace game
