#pragma once
// The hub's play button: opens the level map, where the next level to play is highlighted (one tap
// more than playing at once, and the player sees where they stand). Without a map it hands its level
// to the loading scene ("sceneNext") as before. A menu reached from the last level of all opens the map
// at once.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class PlayButton : public engine::Behaviour {
public:
    std::string scene = "E1";                  // the level the button opens when there is no map
    engine::Ref<engine::GameObject> levelMap;  // the menu's level map (a LevelMap)

    void OnClick();
    void start() override;

    static void describe(engine::TypeInfo<PlayButton>& t) {
        t.field("scene", &PlayButton::scene).field("levelMap", &PlayButton::levelMap);
        t.method("OnClick", &PlayButton::OnClick);
    }
};

}  // namespace game
