#pragma once
// Debug play of a level: hides the retry button on its first frame.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class DebugGamePlay : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> btnRetry;

    void start() override {
        if (btnRetry) btnRetry->setActive(false);
    }

    static void describe(engine::TypeInfo<DebugGamePlay>& t) {
        t.field("btnRetry", &DebugGamePlay::btnRetry);
    }
};

}  // namespace game
