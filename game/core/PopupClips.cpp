/*
 * Looks for an Animator first and falls back to an Animation, so an object with both plays the
 * clip on its Animator only.
 */
#include "game/core/PopupClips.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"

namespace game {

bool playPopupClip(engine::GameObject& go, const std::string& clip) {
    if (auto* animator = go.getComponent<engine::Animator>()) {
        animator->play(clip);
        return true;
    }
    // Here the result is play's own answer, unlike the Animator branch.
    if (auto* animation = go.getComponent<engine::Animation>()) return animation->play(clip);
    return false;
}

}  // namespace game
