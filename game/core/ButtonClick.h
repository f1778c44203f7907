#pragma once
// The shared button dispatcher of the scenes: buttons pass their own object to Clicked, which acts on the
// object's name (retry, back to the menu, pause, cancel, transparency, more apps). Unknown names do nothing.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class ButtonClick : public engine::Behaviour {
public:
    // Bound to a button, with the button's own object as argument.
    void Clicked(engine::GameObject* g);
    // Writes "Loading" into `txt` when it is set, then loads `sceneName` asynchronously.
    void loadLevelMenu(const std::string& sceneName, engine::TextHolder* txt);

    // What "buttonMore" opens: the promoted-apps dialog once it exists (a "coming soon" toast until then).
    // Process-wide so the cross-promotion code can plug itself in without touching this table.
    static void (*openMoreApps)();

    static void describe(engine::TypeInfo<ButtonClick>& t) { t.method("Clicked", &ButtonClick::Clicked); }
};

}  // namespace game
