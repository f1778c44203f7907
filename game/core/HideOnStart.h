#pragma once
// Hides its object on its first frame (helpers that only show in the editor of a scene file).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class HideOnStart : public engine::Behaviour {
public:
    void start() override { gameObject().setActive(false); }
    static void describe(engine::TypeInfo<HideOnStart>&) {}
};

}  // namespace game
