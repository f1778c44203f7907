#pragma once
// Restarts its UI skeleton with another animation, looping or once (bound to animation events or controls).
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class SkeletonAnimUpdate : public engine::Behaviour {
public:
    void changeSkinLoop(const std::string& name) { restart(name, true); }
    void changeSkinNoLoop(const std::string& name) { restart(name, false); }

    static void describe(engine::TypeInfo<SkeletonAnimUpdate>& t) {
        t.method("changeSkinLoop", &SkeletonAnimUpdate::changeSkinLoop)
            .method("changeSkinNoLoop", &SkeletonAnimUpdate::changeSkinNoLoop);
    }

private:
    void restart(const std::string& name, bool loop);
};

}  // namespace game
