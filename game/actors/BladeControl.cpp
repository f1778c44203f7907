/*
 * Turns a contact of the blade into at most one kind of result, chosen by the other object's tag:
 * a popped balloon, a collected chest or a chipped block. Sound and effect come first, so they
 * also play on things the blade cannot harm. No state is kept between contacts.
 */
#include "game/actors/BladeControl.h"

#include "engine/audio/AudioManager.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collision2D.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/SawBullet.h"
#include "game/world/ChestManager.h"
#include "game/world/GlassItem.h"
#include "game/world/TreasureManager.h"

namespace game {

void BladeControl::onCollisionEnter(const engine::Collision2D& collision) {
    engine::GameObject& other = collision.gameObject();
    if (other.compareTag("ground") || other.getComponent<SawBullet>()) return;
    engine::AudioManager::play("blade");
    if (effect) engine::instantiate(*effect, transform().position(), engine::Vec3{}, nullptr);
    if (other.compareTag("enemy body")) {
        // The tag sits on a body part, while BalloonEvil is looked up on its direct parent.
        if (engine::Transform* parent = other.transform().parent())
            if (auto* balloon = parent->gameObject().getComponent<BalloonEvil>())
                balloon->forceDestroy(&transform());
        return;
    }
    if (other.compareTag("Chest")) {
        if (auto* treasure = other.getComponent<TreasureManager>()) treasure->CollectChest();
        if (auto* chest = other.getComponent<ChestManager>()) chest->CollectChest();
    } else if (other.compareTag("Wooden") || (chipsEveryBlock && isBlockMaterial(other))) {
        if (auto* block = other.getComponent<GlassItem>()) block->takeDamage(1, nullptr);
    }
}

}  // namespace game
