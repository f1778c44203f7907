#pragma once
// A star picked up by touch: the first non-trigger collider that enters its trigger area takes it; it
// shows its effect and is gone 0.1 s later.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class StarItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effect;  // shown where the star is taken

    bool isTaken() const { return isTrigger; }

    void onTriggerEnter(engine::Collider2D& other) override;

    static void describe(engine::TypeInfo<StarItem>& t) { t.field("effect", &StarItem::effect); }

private:
    bool isTrigger = false;
};

}  // namespace game
