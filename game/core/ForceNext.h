#pragma once
// The next-level button of a level: on its first frame it names the level after the current one in `tvw`;
// a click hands it to the loading scene. A listed level's next is the list's (the last of a family leads
// to the first of the next family, the last of all back to the menu's level map); any other scene's is
// its code and number + 1 ("E3" → "E4").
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
    bool toMap_ = false;  // the last level of all: the menu opens its level map
};

}  // namespace game
