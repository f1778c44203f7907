#pragma once
// Sets its object's text, on its first frame, to the string `id` in the player's language.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class LanguageChanger : public engine::Behaviour {
public:
    std::string id;

    void start() override;

    static void describe(engine::TypeInfo<LanguageChanger>& t) { t.field("id", &LanguageChanger::id); }
};

}  // namespace game
