#pragma once
// One entry of the weapon shop: weapon `id` of the level's weapon list, locked until bought once for
// `unlockPrice` coins, then free to choose. Choosing stores the id ("Weapon") and replaces the weapon at once.
// The entry shows one of three tags: its price while locked, "Selected" while chosen, "Choose" otherwise.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"

namespace game {

class WeaponItem : public engine::Behaviour {
public:
    int id = 0;
    // The designer's locked state for a fresh store; from the first frame on, the stored state.
    bool locked = true;
    int unlockPrice = 1000;
    engine::Ref<engine::Component> txtPrice;      // a text: the price, shown while locked
    engine::Ref<engine::GameObject> imgIcon;      // the lock icon, shown while locked
    engine::Ref<engine::GameObject> txtSelected;  // the "chosen" mark
    engine::Ref<engine::GameObject> priceTag;     // the price's pill, shown while locked
    engine::Ref<engine::GameObject> chooseTag;    // the "Choose" mark of an owned weapon not chosen

    // The entry's button: choose it, or buy it first.
    void OnClick();
    void WeaponChange(engine::GameObject*, const EventText&, const EventText&);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(engine::TypeInfo<WeaponItem>& t) {
        t.field("id", &WeaponItem::id)
            .field("locked", &WeaponItem::locked)
            .field("unlockPrice", &WeaponItem::unlockPrice)
            .field("txtPrice", &WeaponItem::txtPrice)
            .field("imgIcon", &WeaponItem::imgIcon)
            .field("txtSelected", &WeaponItem::txtSelected)
            .field("priceTag", &WeaponItem::priceTag)
            .field("chooseTag", &WeaponItem::chooseTag);
    }

private:
    void choose();
    // Shows the tag that fits the stored state: price, "Selected" or "Choose".
    void refreshTags();
    int listener_ = 0;
};

}  // namespace game
