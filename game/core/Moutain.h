#pragma once
// One background variant with a companion object (its decorations) shown and removed with it.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class Moutain : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> children;

    void Show() {
        gameObject().setActive(true);
        if (children) children->setActive(true);
    }
    void DestroyAll() {
        if (children) engine::destroy(children.get());
        engine::destroy(&gameObject());
    }

    static void describe(engine::TypeInfo<Moutain>& t) {
        t.field("children", &Moutain::children);
        t.method("Show", &Moutain::Show).method("DestroyAll", &Moutain::DestroyAll);
    }
};

}  // namespace game
