#pragma once
// A road light: an arrow or the heavy hammer entering its trigger area darkens its bulb for good and
// removes the light's own object (the bulb, elsewhere, stays dark).
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class LightRoadManager : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> bongDen;  // the bulb

    bool isHit() const { return isExploded; }

    void onTriggerEnter(engine::Collider2D& other) override;

    static void describe(engine::TypeInfo<LightRoadManager>& t) {
        t.field("bongDen", &LightRoadManager::bongDen);
    }

private:
    bool isExploded = false;
};

}  // namespace game
