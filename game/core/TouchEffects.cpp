/*
 * Loads the prefab on each call and places a new parentless copy at the point; a failed load
 * returns null before anything is made.
 */
#include "game/core/TouchEffects.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"

namespace game {

engine::GameObject* TouchEffects::TouchMagic(engine::Vec3 pos) {
    engine::GameObject* prefab = engine::Resources::loadPrefab("TouchMagic");
    if (!prefab) return nullptr;
    return &engine::instantiate(*prefab, pos, engine::Vec3{}, nullptr);
}

}  // namespace game
