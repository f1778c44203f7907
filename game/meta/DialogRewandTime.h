#pragma once
// The farm's speed-up dialog ("Quillmoor/DialogTime"): a rewarded video takes TIME_SHEEP_FASTER minutes off
// every busy slot ("UpdateTargetTime"). It grants once however many video events arrive, then closes 2 s
// later, with the failure text as a toast when the video failed.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/DialogConfirmControl.h"
#include "game/core/MyEvent.h"

namespace game {

class DialogRewandTime : public engine::Behaviour {
public:
    // Speed-ups granted per launch before the farm's speed-up button goes.
    static constexpr int kPerLaunch = 3;

    engine::Ref<engine::ui::Text> mess;
    engine::Ref<engine::ui::Text> btn1Text;           // the watch button's label
    engine::Ref<DialogConfirmControl> dialogControl;  // the dialog's frame
    engine::Ref<engine::GameObject> unlockEffect;     // burst shown on the grant

    // Bound to the watch button: asks the hub's rewarded video to load and play.
    void onRewandClick();
    bool isRewanded() const { return isRewanded_; }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(engine::TypeInfo<DialogRewandTime>& t);

private:
    void RewandSuccess(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void RewandFail(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void stopListening();
    engine::Routine closeSoon(std::string text);

    bool isRewanded_ = false;
};

}  // namespace game
