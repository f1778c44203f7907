#pragma once
// Sets its object's text when created: `AndroidText` (this game presents itself as an Android app).
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class SetText : public engine::Behaviour {
public:
    std::string AndroidText = "Open Leaderboard";
    std::string iOSText = "Open Leaderboard";

    void awake() override;

    static void describe(engine::TypeInfo<SetText>& t) {
        t.field("AndroidText", &SetText::AndroidText).field("iOSText", &SetText::iOSText);
    }
};

}  // namespace game
