#pragma once
// The game's rope node, on every rope segment: the kit's node that also snaps on a hard contact
// (1 N·s or more), unless a burning stone made it.
#include "engine/kits/rope/Node2D.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class Node2D : public engine::kits::Node2D {
public:
    // Snaps the segment now (see NodeRopeManager::snapSegment).
    void forceCrash();
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<Node2D>& t) { t.method("forceCrash", &Node2D::forceCrash); }
};

}  // namespace game
