#pragma once
// The trophy screen: counts the treasures found ("Treasure1" … "Treasure38" stored true) as "n/38" each
// time it is shown, and clears the new-trophy flag the first time it starts in a scene.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class DialogTropile : public engine::Behaviour {
public:
    static constexpr int total = 38;          // treasures in the game
    engine::Ref<engine::Component> tvwTotal;  // text showing the count

    // Activates the dialog and plays "DialogShow" (bound to a scene control).
    void Show();
    // Plays "DialogHide" and deactivates the dialog 0.3 s later.
    void Hide();
    // Treasures found, 1 to total.
    static int foundCount();

    void onEnable() override;
    void start() override;

    static void describe(engine::TypeInfo<DialogTropile>& t) {
        t.field("tvwTotal", &DialogTropile::tvwTotal);
        t.method("Show", &DialogTropile::Show).method("Hide", &DialogTropile::Hide);
    }

private:
    engine::Routine hideLater();
};

}  // namespace game
