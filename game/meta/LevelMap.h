#pragma once
// The level map, opened by the menu's Play button: every level of the list by family, the played ones with
// their best count, the next one to play highlighted, the families not yet open greyed. Tapping an open
// level plays it (through the loading scene); tapping a closed one says which family opens it.
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class LevelMap : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> families;       // a row per family is made here
    engine::Ref<engine::GameObject> familyPrelab;  // a family's row: a "Title" text and a "Levels" holder
    engine::Ref<engine::GameObject> levelPrelab;   // a level's button: "Label" and "Best" texts
    engine::Color playedColor{0.36f, 0.75f, 0.29f, 1};
    engine::Color nextColor{0.95f, 0.65f, 0.25f, 1};
    engine::Color openColor{0.48f, 0.62f, 0.85f, 1};
    engine::Color closedColor{0.55f, 0.55f, 0.58f, 1};

    // Activates the map (built afresh from the list and the store) and plays "DialogShow".
    void Show();
    // Plays "DialogHide" and deactivates the map 0.3 s later.
    void Hide();
    // Plays the level if its family is open; otherwise a toast names the family to finish first.
    void OpenLevel(const std::string& scene);

    void onEnable() override;

    static void describe(engine::TypeInfo<LevelMap>& t) {
        t.field("families", &LevelMap::families)
            .field("familyPrelab", &LevelMap::familyPrelab)
            .field("levelPrelab", &LevelMap::levelPrelab);
        t.field("playedColor", &LevelMap::playedColor)
            .field("nextColor", &LevelMap::nextColor)
            .field("openColor", &LevelMap::openColor)
            .field("closedColor", &LevelMap::closedColor);
        t.method("Show", &LevelMap::Show)
            .method("Hide", &LevelMap::Hide)
            .method("OpenLevel", &LevelMap::OpenLevel);
    }

private:
    void rebuild();
    engine::Routine hideLater();
};

}  // namespace game
