#pragma once
// Sets its object's text to the string `id` in the player's language as it first wakes (so that a label
// shown and captured in the frame it appears, such as the share picture's header, already reads in the
// language), and again on its first frame.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class LanguageChanger : public engine::Behaviour {
public:
    std::string id;

    void awake() override;
    void start() override;

    static void describe(engine::TypeInfo<LanguageChanger>& t) { t.field("id", &LanguageChanger::id); }
};

}  // namespace game
