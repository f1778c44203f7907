#pragma once
// The farm dialog: the slots (ItemSheepFarm children), the sheep owned, a cover while the internet clock
// has failed to load, and the button that opens the speed-up dialog (hidden after the third speed-up of
// a launch, and while no slot holds a sheep: a speed-up of an empty farm would waste the video).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/MyEvent.h"

namespace game {

class DialogFarm : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> SheepTotal;        // sheep owned
    engine::Ref<engine::GameObject> LoadingPanel;    // covers the farm while the clock failed to load
    engine::Ref<engine::GameObject> btnSheepFaster;  // opens the speed-up dialog

    // Activates the dialog and plays its "DialogShow" state.
    void Show();
    // Deactivates the dialog.
    void Hide();
    // Opens the speed-up dialog.
    void onFaster();
    // Shows the stored sheep count.
    void loadValue();

    // Shows the farm kept in `made`, making it from `prefab` first when there is none: under the scene's
    // "UICanvas" (else under `fallbackParent`), where the toasts and the speed-up dialog it opens are made
    // too and must draw over it. Returns the farm's object (null without one and without a template).
    static engine::GameObject* showFrom(engine::Ref<engine::GameObject>& made,
                                        const engine::Ref<engine::GameObject>& prefab,
                                        engine::Transform* fallbackParent);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(engine::TypeInfo<DialogFarm>& t);

private:
    // Shows the speed-up button when it would speed something up.
    void refreshFaster();
    double nextRefresh_ = 0;  // level time of the next look at the slots
    void ZoneSheepUIReload(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void UpdateTime(engine::GameObject* obj, const EventText& param, const EventText& param2);
};

}  // namespace game
