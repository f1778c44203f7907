#pragma once
// The hub's play button: hands its level to the loading scene ("sceneNext") and opens the loading scene.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class PlayButton : public engine::Behaviour {
public:
    std::string scene = "E1";  // the level the button opens

    void OnClick();

    static void describe(engine::TypeInfo<PlayButton>& t) {
        t.field("scene", &PlayButton::scene);
        t.method("OnClick", &PlayButton::OnClick);
    }
};

}  // namespace game
