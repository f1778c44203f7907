#pragma once
// A pounding hammer (on the hammer head): strikes down to `moveHere` in 2 s with a bounce, rises back in
// 1 s and strikes again for as long as `play` stays set; its gear turns with it. Debris caught under it
// loses its collider now and then and drops through the world.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collision2D;
}

namespace game {

class HammerTrap : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> moveHere;  // marks the height it strikes down to
    engine::Ref<engine::GameObject> gearItem;  // turns while the hammer moves
    bool playOnStart = true;                   // starts by itself 1 s after the scene begins
    engine::Ref<engine::GameObject> effect;    // shown where it crushes debris
    bool play = true;                          // keep pounding; cleared, it ends its stroke and stays up

    // One stroke down, and keep pounding.
    void startHammer();
    // The rise that ends a stroke.
    void StartHammerComplete();
    void setPlay(bool p) { play = p; }
    float restingY() const { return curentY; }
    // Strokes begun so far (diagnostics, tests).
    int strokes() const { return strokes_; }

    void start() override;
    void onCollisionStay(const engine::Collision2D& collision) override;
    // The crush rule for one physics step of contact with `other`.
    void crush(engine::GameObject& other);

    static void describe(engine::TypeInfo<HammerTrap>& t) {
        t.field("moveHere", &HammerTrap::moveHere)
            .field("gearItem", &HammerTrap::gearItem)
            .field("playOnStart", &HammerTrap::playOnStart)
            .field("effect", &HammerTrap::effect)
            .field("play", &HammerTrap::play);
        t.method("startHammer", &HammerTrap::startHammer)
            .method("StartHammerComplete", &HammerTrap::StartHammerComplete)
            .method("setPlay", &HammerTrap::setPlay);
    }

private:
    engine::Routine startLater();
    engine::Routine strikeSounds();

    float curentY = 0;
    engine::TweenHandle move_;
    engine::TweenHandle turn_;
    int strokes_ = 0;
};

}  // namespace game
