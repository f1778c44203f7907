#pragma once
// The title sign of the menu, a physics toy: when a UFO flies into it the sign comes loose and falls.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class TitleGameManager : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody2D> rigidbody2D;

    void onTriggerEnter(engine::Collider2D& other) override;

    static void describe(engine::TypeInfo<TitleGameManager>& t) {
        t.field("rigidbody2D", &TitleGameManager::rigidbody2D);
    }
};

}  // namespace game
