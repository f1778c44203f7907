#pragma once
// One day of the daily reward: its coins and/or sheep, shown claimed, today's (shaking) or still to come.
// A claim credits the reward, flies it to its counter, moves the stored day on and closes the dialog.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class DialogDailyRewand;

class ItemDailiRewand : public engine::Behaviour {
public:
    int day = 1;
    int coin = 0;                              // 0: none
    int sheep = 0;                             // 0: none
    engine::Ref<engine::GameObject> imgItem;   // the reward picture, while unclaimed
    engine::Ref<engine::GameObject> imgGeted;  // the claimed mark
    engine::Ref<engine::Sprite> imgNormal;     // background of today's and claimed items
    engine::Ref<engine::ui::Text> txtDay;
    engine::Ref<engine::ui::Text> txtValue;
    engine::Ref<DialogDailyRewand> dialog;

    // Claims this item when it is today's and its dialog allows a claim now.
    void onClick();
    int getDay() const { return day; }

    void start() override;
    void onEnable() override;

    static void describe(engine::TypeInfo<ItemDailiRewand>& t);

private:
    void showAsReached(bool claimed);
    engine::Routine closeAndRefresh(const char* refreshEvent);
    int currentDay = 1;
};

}  // namespace game
