#pragma once
// The back key of a scene: loads `ToScene` when the back key goes down, unless a confirm dialog is showing
// or the mode panel is open. ButtonBack does the same for a back button.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class KeyBack : public engine::Behaviour {
public:
    std::string ToScene;                        // the scene the back key opens
    engine::Ref<engine::GameObject> ModePanel;  // while it is active the back key does nothing here

    // A back button: loads `ToScene` unless the mode panel is open.
    void ButtonBack(engine::GameObject* btnback);

    void update() override;

    static void describe(engine::TypeInfo<KeyBack>& t) {
        t.field("ToScene", &KeyBack::ToScene).field("ModePanel", &KeyBack::ModePanel);
        t.method("ButtonBack", &KeyBack::ButtonBack);
    }

private:
    bool modePanelOpen() const { return ModePanel && ModePanel->activeInHierarchy(); }
};

}  // namespace game
