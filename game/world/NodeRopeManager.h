#pragma once
// A rope segment that snaps on a hard contact and, unlike a plain rope node, burns through: fire calls
// forceCrash 2 s after it catches. Pieces of a snapped segment never carry it.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class NodeRopeManager : public engine::Behaviour {
public:
    // Snaps the segment now: "woodhit", its joints go, the rope kit removes it, and it breaks into 2
    // pieces when it is sliceable.
    void forceCrash() { snapSegment(gameObject()); }
    // The snap of a segment, shared with the game's rope node.
    static void snapSegment(engine::GameObject& segment);
    // The hit rule with its inputs: whether the other object carries a burning stone, and the impact (N·s).
    static bool snapsOn(const engine::GameObject& other, float impact);

    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<NodeRopeManager>& t) {
        t.method("forceCrash", &NodeRopeManager::forceCrash);
    }
};

}  // namespace game
