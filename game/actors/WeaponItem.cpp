/*
 * Keeps one shop entry in step with the stores and handles its button. start loads the lock state,
 * fills in the price and hooks up OnClick; a click on an owned weapon goes straight to choose,
 * while a locked one must first pass the price check. Entries learn of each other's choices
 * through WeaponChange: each listening entry works out its tags again from the setting, so the old
 * choice loses its mark without being told which entry took over.
 */
#include "game/actors/WeaponItem.h"
#include "game/core/Events.h"

#include "engine/object/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "game/core/DialogConfirm.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"
#include "game/core/TextRef.h"
#include "game/core/Texts.h"

namespace game {

namespace {
constexpr float kToastSeconds = 2;
}

void WeaponItem::start() {
    // The designer's value is passed as the default, so it holds only until a state has been
    // stored.
    locked = Progress::loadBool(StoreKeys::weaponLocked(id), locked);
    refreshTags();
    setText(txtPrice, std::to_string(unlockPrice));
    if (auto* button = getComponent<engine::ui::Button>())
        listener_ = button->addListener([this] { OnClick(); });
}

void WeaponItem::onDestroy() {
    // A listener_ of 0 means that start registered nothing, so there is nothing to remove.
    if (auto* button = getComponent<engine::ui::Button>(); button && listener_)
        button->removeListener(listener_);
}

void WeaponItem::onEnable() {
    EventManager::StartListening(Events::WeaponChange, this, &WeaponItem::WeaponChange);
}

void WeaponItem::onDisable() {
    EventManager::StopListening(Events::WeaponChange, this, &WeaponItem::WeaponChange);
}

void WeaponItem::WeaponChange(engine::GameObject*, const EventText&, const EventText&) { refreshTags(); }

void WeaponItem::refreshTags() {
    // A locked entry does not count as chosen even if the setting holds its id, so exactly one of
    // the three states applies.
    const bool chosen = !locked && engine::Settings::getInt(StoreKeys::WEAPON, 0) == id;
    if (auto* price = txtPrice.get()) price->gameObject().setActive(locked);
    if (priceTag) priceTag->setActive(locked);
    if (imgIcon) imgIcon->setActive(locked);
    if (txtSelected) txtSelected->setActive(chosen);
    if (chooseTag) chooseTag->setActive(!locked && !chosen);
}

void WeaponItem::choose() {
    // Stored before the events go out, because their listeners read the setting: refreshTags here
    // and Weapon::createChosen.
    engine::Settings::setInt(StoreKeys::WEAPON, id);
    EventManager::TriggerEvent(Events::WeaponChange, &gameObject());
    EventManager::TriggerEvent(Events::CreateWeapon, &gameObject());
}

void WeaponItem::OnClick() {
    if (!locked) {
        choose();
        return;
    }
    // An exact match is enough: at a price of 1000, a balance of 1000 buys the weapon and 999
    // brings the toast.
    if (Progress::coin() < unlockPrice) {
        Toast::show(tr("toast.not_enough_coin"), kToastSeconds);
        return;
    }
    EventManager::TriggerEvent(Events::ShowUnlockEffect, &gameObject());
    locked = false;
    choose();
    {
        Progress::Batch batch;  // the price and the unlocked weapon are kept together
        Progress::saveDouble(Const::KEY_COIN, Progress::coin() - unlockPrice);
        Progress::saveBool(StoreKeys::weaponLocked(id), false);
    }
    // Both events follow the block that takes the price off the balance; the amount travels as
    // text.
    EventManager::TriggerEvent(Events::ShowSubCoinTextAction, &gameObject(), std::string("CoinTargetShop"),
                               std::to_string(unlockPrice));
    EventManager::TriggerEvent(Events::ZoneCoinUpdate, &gameObject());
}

}  // namespace game
