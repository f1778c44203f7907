#pragma once
// The weapon shop's screen: Show opens it with "DialogShow" (and, in level Start5, the slot hint at
// btnSlot3); Hide plays "DialogHide" and closes it 0.3 s later.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class DialogUpgrade : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> TutorialPanelPrelad;  // hint bubble template (TutorialManager)
    engine::Ref<engine::Transform> btnSlot3;              // where the hint goes

    static constexpr double kHideSeconds = 0.3;

    void Show();
    void Hide();

    static void describe(engine::TypeInfo<DialogUpgrade>& t) {
        t.field("TutorialPanelPrelad", &DialogUpgrade::TutorialPanelPrelad)
            .field("btnSlot3", &DialogUpgrade::btnSlot3);
        t.method("Show", &DialogUpgrade::Show).method("Hide", &DialogUpgrade::Hide);
    }

private:
    engine::Routine hideLater();
    engine::RoutineId hiding_ = 0;
};

}  // namespace game
