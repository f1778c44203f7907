#pragma once
// A bomb. Only what other actors call on it lives here so far: whether a drop may kill, and the
// explosion on demand. The fuse, the blast and its push come with the bombs' work.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class Bomb : public engine::Behaviour {
public:
    bool canKillOnDrop = true;  // a falling bomb kills what it lands on

    // Sets the bomb off at once.
    void forceDestroyNow() { ++detonations_; }
    // Times it was set off (diagnostics, tests).
    int detonations() const { return detonations_; }

    static void describe(engine::TypeInfo<Bomb>& t) {
        t.field("canKillOnDrop", &Bomb::canKillOnDrop);
        t.method("forceDestroyNow", &Bomb::forceDestroyNow);
    }

private:
    int detonations_ = 0;
};

}  // namespace game
