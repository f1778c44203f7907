#pragma once
// The reward dialog ("Quillmoor/DialogX2"): offers coins or sheep (amount × multiplier) for watching a
// rewarded video. On the video's reward it credits the total, flies it to its counter, announces
// "RewandX2Success" and closes; a failed video closes it 2 s later with the failure text as a toast.
// It grants at most once: it stops listening to video events at the grant.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DialogConfirm.h"
#include "game/core/DialogConfirmControl.h"
#include "game/core/MyEvent.h"

namespace game {

class DialogRewandGold : public engine::Behaviour, public RewandAmountReceiver {
public:
    static constexpr int TYPE_GOLD = 1;
    static constexpr int TYPE_SHEEP = 2;

    engine::Ref<engine::ui::Image> img;       // big reward picture
    engine::Ref<engine::ui::Image> img_mini;  // small reward icon
    engine::Ref<engine::Sprite> img_gold;
    engine::Ref<engine::Sprite> imgmini_gold;
    engine::Ref<engine::GameObject> img_sheep;  // sheep picture put over the big picture
    engine::Ref<engine::Sprite> imgmini_sheep;
    engine::Ref<engine::ui::Text> calculatorvalue;  // "100 x 2 = "
    engine::Ref<engine::ui::Text> resuiltvalue;     // "200"
    engine::Ref<engine::ui::Text> btn1Text;         // the watch button's label
    engine::Ref<DialogConfirmControl> dialogControl;
    engine::Ref<engine::GameObject> CoinDropEffect;  // burst on a coin grant
    engine::Ref<engine::GameObject> unlockEffect;    // burst on a sheep grant

    // Fills the dialog: the kind of reward, the amount and the multiplier.
    void SetAmount(int typeRewand, int number, int multiplier) override;
    // Bound to the watch button.
    void onRewandClick();

    int rewandType() const { return TYPE; }
    int total() const { return totalRewand; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(engine::TypeInfo<DialogRewandGold>& t);

private:
    void RewandSuccess(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void RewandFail(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void grant();
    void stopListening();
    engine::Routine closeAfterGrant(const char* refreshEvent);
    engine::Routine closeAfterFail(std::string text);

    int TYPE = TYPE_GOLD;
    int totalRewand = 0;
};

}  // namespace game
