#pragma once
// One slot of the sheep farm. A locked slot shows its price; once paid for it takes one sheep at a time,
// counts the production time down on the internet clock and then pays COIN_SHEEP_COLLECT coins. The
// production time is 1800 s times one more than the number of other slots producing (ids 0..15).
//
// A sheep is refused while the internet clock has not loaded: its finish time would be computed from
// year 1 and the slot would be ready the moment the clock loads.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/MyEvent.h"

namespace game {

class ItemSheepFarm : public engine::Behaviour {
public:
    static constexpr int kBaseProductionSeconds = 1800;
    // The production-time rule looks at slot ids 0..kCountedSlots-1 only.
    static constexpr int kCountedSlots = 16;
    // The English text of "farm.no_clock" in the string tables.
    static constexpr double kAddArmSeconds = 0.3;  // after an unlock, before its add button takes taps
    static inline const char* const kNoClockText = "Waiting for the farm clock... check your internet!";

    int id = 1;
    bool locked = false;     // locked state when the store holds none for this slot
    int unlockPrice = 1000;  // coins
    engine::Ref<engine::GameObject> NextSlot;
    engine::Ref<engine::GameObject> SheepSpineImagePrelad;  // the sheep picture of a busy slot
    engine::Ref<engine::Transform> SheepSpinePos;           // where a new sheep picture starts
    engine::Ref<engine::GameObject> btnAdd;
    engine::Ref<engine::GameObject> btnLock;
    engine::Ref<engine::GameObject> CoinPanel;
    engine::Ref<engine::ui::Text> textCoinUnlock;
    engine::Ref<engine::GameObject> btnTime;
    engine::Ref<engine::ui::Text> btnTimeText;
    engine::Ref<engine::GameObject> btnCollect;
    engine::Ref<engine::GameObject> effectUpgradeIncreed;

    // Bound to the buttons.
    void unlock();
    void add();
    void collect();

    // Seconds of production for a sheep put in now: 1800 × (busy slots among ids 0..15 + 1).
    static int calculatorTime();
    // Slots among ids 0..15 that hold a sheep (producing or ready to collect).
    static int busySlots();
    // The countdown text of `seconds` left: "2h 5m" from an hour up (days not shown), else "29m 59s".
    static std::string countdownText(double seconds);

    // Seconds of production left (negative: done or empty) and the stored finish time as text.
    double secondsLeft() const { return travelTime_Second; }
    const std::string& finishTimeText() const { return timetarget; }
    bool hasSheepPicture() const { return bool(sheepImage); }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(engine::TypeInfo<ItemSheepFarm>& t);

private:
    void UpdateTime(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void UpdateTargetTime(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void recomputeLeft();
    void makeSheepPicture(bool walkIn);
    engine::Routine coinUpdateSoon();

    const std::string key = "SlotSheepFarm";
    std::string timetarget = "null";
    double travelTime_Second = -1;
    engine::Ref<engine::GameObject> sheepImage;
    int time = 0;
    double addArmsAt_ = -1;  // scene time at which the add button, shown by an unlock, takes taps
};

}  // namespace game
