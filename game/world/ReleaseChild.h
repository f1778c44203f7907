#pragma once
// A carrier that drops what it holds into the scene and vanishes 1 s after its first frame.
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Instantiate.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class ReleaseChild : public engine::Behaviour {
public:
    void start() override {
        engine::Log::info("level: \"" + gameObject().name() + "\" lets go of what it holds");
        engine::destroy(&gameObject(), 1.0f);
        update();
    }
    void update() override {
        std::vector<engine::Transform*> held;
        for (int i = 0; i < transform().childCount(); ++i) held.push_back(transform().child(i));
        for (engine::Transform* t : held) t->setParent(nullptr, true);
    }

    static void describe(engine::TypeInfo<ReleaseChild>&) {}
};

}  // namespace game
