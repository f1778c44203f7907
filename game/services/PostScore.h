#pragma once
// A button that reports a fixed score to the leaderboard when the player is signed in (the outcome goes to
// the log only); otherwise it starts a sign-in and drops the score.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class PostScore : public engine::Behaviour {
public:
    int score = 10;

    // Attaches the click handler to the button on this object.
    void awake() override;
    void onClick();
    static void describe(engine::TypeInfo<PostScore>& t) {
        t.field("score", &PostScore::score);
        t.method("onClick", &PostScore::onClick);
    }
};

}  // namespace game
