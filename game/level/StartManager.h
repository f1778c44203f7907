#pragma once
// The level start (one per level scene, on the object "StartManager"): shows `g1` and `g2`, fills the star
// gauge and greets the player with the start dialog naming the shots and the coin bonus of the level
// code. Runs themselves are started by the run controller.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/Slider.h"

namespace game {

class StartManager : public engine::Behaviour {
public:
    int NumberShotToBest = 2;                // shots named in the dialog; the level code may raise it
    int BonusGoldOFBest = 200;               // coin bonus shown; replaced by the level code's
    engine::Ref<engine::ui::Slider> star;    // the star gauge
    engine::Ref<engine::GameObject> g1, g2;  // shown when the level starts

    // The level code's shots (given the current count) and bonus.
    struct Bonus {
        int shots;
        int gold;
    };
    static Bonus bonusFor(const std::string& levelType, int shots);

    static inline const char* const kDialogTemplate = "Quillmoor/DialogStartLevel";

    void start() override;

    static void describe(engine::TypeInfo<StartManager>& t) {
        t.field("NumberShotToBest", &StartManager::NumberShotToBest)
            .field("BonusGoldOFBest", &StartManager::BonusGoldOFBest)
            .field("star", &StartManager::star)
            .field("g1", &StartManager::g1)
            .field("g2", &StartManager::g2);
    }
};

}  // namespace game
