#pragma once
// The mace UFO: a heavy spiked ball on a chain hangs from the UFO and swings behind it as the finger drags
// it. The ball is set free of the UFO's transform on the first frame (so physics alone swings it) and goes
// with the UFO when the UFO is removed; the chain links are laid out between the hook and the ball.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class MaceControl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ball;               // the swinging head (carries MaceHead)
    engine::Ref<engine::Transform> hook;                // where the chain hangs from
    std::vector<engine::Ref<engine::Transform>> links;  // chain links, hook to ball

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    static void describe(engine::TypeInfo<MaceControl>& t) {
        t.field("ball", &MaceControl::ball)
            .field("hook", &MaceControl::hook)
            .field("links", &MaceControl::links);
    }
};

}  // namespace game
