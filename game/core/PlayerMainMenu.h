#pragma once
// The menu character: every 3 s of scene time it changes its face at random (laughing, sad or idle).
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class PlayerMainMenu : public engine::Behaviour {
public:
    static constexpr int kEverySeconds = 3;

    void fixedUpdate() override;

    static void describe(engine::TypeInfo<PlayerMainMenu>&) {}

private:
    double next_ = kEverySeconds;
};

}  // namespace game
