#pragma once
// The daily reward: a row of day items, one claimable per day ("RewandDay"), plainly or doubled by a
// rewarded video through the reward dialog.
//
// A claim also waits for its time: until the internet clock has loaded, and until it reaches the stored
// "TImeDailyRewand" (24 h after the last claim). Meanwhile the dialog hides its claim buttons and
// `txtWait` says how long remains.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"
#include "game/meta/ItemDailiRewand.h"

namespace game {

class DialogDailyRewand : public engine::Behaviour {
public:
    static inline const char* const kTemplate = "Quillmoor/DialogDailyRewand";

    std::vector<engine::Ref<ItemDailiRewand>> listItem;
    // The claim buttons and the line that says why they are hidden.
    engine::Ref<engine::GameObject> btnClaim;
    engine::Ref<engine::GameObject> btnClaimX2;
    engine::Ref<engine::ui::Text> txtWait;

    // Activates the dialog and plays "DialogShow".
    void Show();
    // Plays "DialogHide" and destroys the dialog `destroyDelay` seconds later.
    void Hide(float destroyDelay);
    // The claim buttons.
    void OnRewandClick();
    void OnRewandX2Click();
    // Bound to the close button.
    void OnCloseClick() { Hide(0.3f); }

    // Seconds until a claim is allowed: 0 when it is allowed now, negative while the internet clock has
    // not loaded, never more than a day: a stored next-claim time further ahead is saved as now + 24 h.
    static long long secondsUntilClaim();
    // A claim is allowed now and the stored day is one of days 1..lastDay.
    static bool isClaimDue(int lastDay);
    // What `txtWait` reads for a wait of `seconds` (see secondsUntilClaim).
    static std::string waitText(long long seconds);
    // The highest day of the list (0 when empty).
    int lastDay() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(engine::TypeInfo<DialogDailyRewand>& t);

private:
    void RewandX2Success(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void refreshWait();
    int time = 0;
    bool doubledPaid_ =
        false;            // this showing's video has advanced the day: a second success is the same claim
    int waitState_ = -2;  // what the buttons show: -2 unknown, -1 no clock, 0 claim, 1 wait, 2 all claimed
};

}  // namespace game
