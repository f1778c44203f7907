#pragma once
// Small shared helpers of the game's contact handlers, and the rating dialog's open flag.
#include "engine/physics/Collision2D.h"

namespace game {

class Sevice {
public:
    // How hard a contact hit: the sum of the normal impulses of all its contact points (N·s).
    static float ImpactForce(const engine::Collision2D& collision) { return collision.impactForce(); }
    // The rating (or ranking) dialog is open: the exit prompt leaves the back key to it. False at launch.
    static inline bool isDialogRateShow = false;
};

}  // namespace game
