#pragma once
// A button that opens the game service's leaderboard screen (every board), with no sign-in check.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class OpenLeaderboard : public engine::Behaviour {
public:
    // Attaches the click handler to the button on this object.
    void awake() override;
    void onClick();
    static void describe(engine::TypeInfo<OpenLeaderboard>& t) {
        t.method("onClick", &OpenLeaderboard::onClick);
    }
};

}  // namespace game
