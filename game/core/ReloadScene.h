#pragma once
// A restart button: when created it adds its own click handler to the button on its object; a click opens
// the first scene of the build list.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class ReloadScene : public engine::Behaviour {
public:
    void awake() override;
    void onDestroy() override;

    static void describe(engine::TypeInfo<ReloadScene>&) {}

private:
    int listener_ = 0;
};

}  // namespace game
