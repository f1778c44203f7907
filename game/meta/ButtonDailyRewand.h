#pragma once
// The main menu's daily-reward button: opens the daily-reward dialog (the scene's, or a new one from its
// template once the scene's has been claimed and closed), marks the button with a badge while a claim is
// due, and opens the dialog by itself once per launch when the internet clock loads with a claim due —
// not on every return to the menu, which would stand between the player and the next level.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"
#include "game/meta/DialogDailyRewand.h"

namespace game {

class ButtonDailyRewand : public engine::Behaviour {
public:
    engine::Ref<DialogDailyRewand> dialog;  // the scene's dialog (may be none)
    engine::Ref<engine::GameObject> badge;  // shown while a claim is due
    bool showWhenDue = true;                // open the dialog by itself when a claim is due

    // The dialog has opened by itself in this launch (process-wide, false at launch).
    static bool autoShown;

    // Bound to the button.
    void onClick();

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(engine::TypeInfo<ButtonDailyRewand>& t);

private:
    void UpdateTime(engine::GameObject* obj, const EventText& param, const EventText& param2);
    int lastDay() const;
    int time = 0;
};

}  // namespace game
