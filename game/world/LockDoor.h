#pragma once
// A locked double door: when its key touches the lock, the lock's collider goes off, both leaves play
// their designed opening animation and the "Light" children of the leaves and the key go black. Opens
// once.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class LockDoor : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> door1, door2;  // the leaves, each with a designed tween animation
    engine::Ref<engine::GameObject> Key;           // opens the door by touching it

    bool isOpen() const { return opened_; }
    // The contact rule for the other body's object.
    void touchedBy(const engine::GameObject& other);

    void onCollisionEnter(const engine::Collision2D& collision) override;

    static void describe(engine::TypeInfo<LockDoor>& t) {
        t.field("door1", &LockDoor::door1).field("door2", &LockDoor::door2).field("Key", &LockDoor::Key);
    }

private:
    bool opened_ = false;
};

}  // namespace game
