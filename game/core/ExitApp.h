#pragma once
// The exit prompt of the main menu: the back key opens "Exit Game" unless the rating dialog or a confirm
// dialog is showing; OK quits the app, No just closes the prompt.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class ExitApp : public engine::Behaviour {
public:
    void update() override;

    static void describe(engine::TypeInfo<ExitApp>&) {}
};

}  // namespace game
