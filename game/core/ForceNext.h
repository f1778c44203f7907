#pragma once
// The next-level button of a level: on its first frame it names the level after the current one (code and
// number + 1, "E3" → "E4") in `tvw`; a click hands that name to the loading scene.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class ForceNext : public engine::Behaviour {
public:
    engine::Ref<engine::Component> tvw;  // a text that shows the next level's name

    void Onclick();
    const std::string& nextScreen() const { return nextScreen_; }

    void start() override;

    static void describe(engine::TypeInfo<ForceNext>& t) {
        t.field("tvw", &ForceNext::tvw);
        t.method("Onclick", &ForceNext::Onclick);
    }

private:
    std::string nextScreen_;
};

}  // namespace game
