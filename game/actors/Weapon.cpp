/*
 * Builds the player's weapon from the stored choice, on the first frame and again on each
 * CreateWeapon event. Both paths share createChosen, which reads the choice and its lock state
 * from the stores each time, so the event itself carries no id. Only the event path removes the
 * "Player" objects first. Listening lasts as long as the component is enabled.
 */
#include "game/actors/Weapon.h"
#include "game/core/Events.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/storage/Settings.h"
#include "game/core/EventManager.h"
#include "game/core/Progress.h"
#include "game/core/StoreKeys.h"

namespace game {

namespace {
constexpr engine::Vec3 kWeaponPosition{0, -2.2f, 0};
}

void Weapon::start() { createChosen(); }

void Weapon::onEnable() { EventManager::StartListening(Events::CreateWeapon, this, &Weapon::CreateWeapon); }

void Weapon::onDisable() { EventManager::StopListening(Events::CreateWeapon, this, &Weapon::CreateWeapon); }

void Weapon::CreateWeapon(engine::GameObject*, const EventText&, const EventText&) {
    for (engine::GameObject* old : engine::GameObject::findGameObjectsWithTag("Player")) engine::destroy(old);
    createChosen();
}

void Weapon::createChosen() {
    // With nothing stored this is 0, the one id that skips the ownership test. For the others, a
    // lock state missing from the store counts as locked.
    int id = engine::Settings::getInt(StoreKeys::WEAPON, 0);
    // Only a weapon the player owns: the first is free, the others once bought (an edited choice of a
    // locked or unknown weapon gets the first one).
    if (id != 0 && (id < 0 || size_t(id) >= listWeapon.size() ||
                    Progress::loadBool(StoreKeys::weaponLocked(id), true))) {
        engine::Log::warning("weapon: stored choice " + std::to_string(id) +
                             " is not an owned weapon; weapon 0 instead");
        // Only the local copy changes: with 3 weapons a stored 5 becomes 0 here, while the setting
        // keeps its 5.
        id = 0;
    }
    // By now id is 0 or a valid index, so this catches an empty list or an unset template. The
    // range tests come first to keep the index in bounds.
    if (id < 0 || size_t(id) >= listWeapon.size() || !listWeapon[size_t(id)]) {
        engine::Log::warning("weapon: stored choice " + std::to_string(id) + " is not one of the " +
                             std::to_string(listWeapon.size()) + " weapons of \"" + gameObject().name() +
                             "\": no weapon");
        return;
    }
    engine::instantiate(*listWeapon[size_t(id)], kWeaponPosition, engine::Vec3{}, nullptr);
}

}  // namespace game
