#pragma once
// Shows the active scene's name in its object's text on the first frame.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class ShowSceneName : public engine::Behaviour {
public:
    void start() override;
    static void describe(engine::TypeInfo<ShowSceneName>&) {}
};

}  // namespace game
