#pragma once
// An evil balloon. Only what other actors call on it lives here so far: the kill and the dead query.
// Dancing, experience, the pop effect and the balloon's own contacts come with the balloons' work.
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class BalloonEvil : public engine::Behaviour {
public:
    // Kills the balloon; `trans` is whatever caused the death (accepted, not used). A dead balloon
    // stays dead and a second call does nothing.
    void forceDestroy(engine::Transform* trans);
    bool IsKilled() const { return killed; }
    // Times a kill was asked for, the repeated calls on a dead balloon included (diagnostics, tests).
    int destroyRequests() const { return destroyRequests_; }

    static void describe(engine::TypeInfo<BalloonEvil>& t) { t.method("forceDestroy", &BalloonEvil::forceDestroy); }

private:
    bool killed = false;
    int destroyRequests_ = 0;
};

}  // namespace game
