/*
 * Both public variants end in restart, which changes the skeleton's settings and then initializes
 * it again.
 */
#include "game/core/SkeletonAnimUpdate.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/object/GameObject.h"

namespace game {

void SkeletonAnimUpdate::restart(const std::string& name, bool loop) {
    auto* skeleton = getComponent<engine::SkeletonGraphic>();
    if (!skeleton) return;
    skeleton->animationName = name;
    skeleton->loop = loop;
    // Comes last so that it picks up the new name and loop flag.
    skeleton->initialize();
}

}  // namespace game
