/*
 * Ends the carrier at an arrow's touch, killing its tween before the object that the tween moves
 * is destroyed.
 */
#include "game/actors/BallonSheepMove.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenAnimation.h"

namespace game {

void BallonSheepMove::onTriggerEnter(engine::Collider2D& other) {
    if (!other.gameObject().compareTag("arrow")) return;
    // At most one cast usually matches; with da unset both give null and the carrier is still
    // destroyed.
    if (auto* move = dynamic_cast<engine::TweenAnimation*>(da.get())) move->kill();
    if (auto* path = dynamic_cast<engine::PathTween*>(da.get())) path->kill();
    engine::destroy(gameObject());
}

}  // namespace game
