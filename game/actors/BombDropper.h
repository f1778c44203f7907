#pragma once
// The bomber UFO: while the finger holds it, it drops a small bomb every `interval` seconds from under its
// hull (at most `maxLive` of its bombs at a time), so the player chooses where the blasts clear the drain.
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class BombDropper : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> bomb;  // the bomb template
    float interval = 1.8f;                 // seconds between two drops
    engine::Vec2 offset{0, -0.5f};         // drop point from the UFO, world units
    int maxLive = 3;

    // Bombs dropped so far (diagnostics, tests).
    int dropped() const { return dropped_; }

    void update() override;

    static void describe(engine::TypeInfo<BombDropper>& t) {
        t.field("bomb", &BombDropper::bomb)
            .field("interval", &BombDropper::interval)
            .field("offset", &BombDropper::offset)
            .field("maxLive", &BombDropper::maxLive);
    }

private:
    float charge_ = 0;  // seconds held since the last drop
    std::vector<engine::Ref<engine::GameObject>> live_;
    int dropped_ = 0;
};

}  // namespace game
