#pragma once
// The moment a run ends the player sees why: the first sheep to die in a run brings the game down to a
// quarter of its speed while the camera closes in on the sheep and what killed it (a marker over the
// killer), for 1.5 s of real time; then the camera goes back and the game runs on at full speed until the
// results panel opens. Hears "StopGame" (the sender is the dying sheep) and "CreateWeapon" (a run begins;
// a sheep that dies before any run has none to end, and gets no close-up).
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "game/core/MyEvent.h"

namespace game {

class DeathCloseUp : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> marker;  // template shown over the killer; may be unset
    float slowTimeScale = 0.25f;             // the game's speed during the close-up
    float holdSeconds = 1.5f;                // real seconds the close-up lasts
    float closeSize = 2.6f;                  // the camera's half height in world units, close up

    void onEnable() override;
    void onDisable() override;
    void StopGame(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void CreateWeapon(engine::GameObject* obj, const EventText& param, const EventText& param2);

    // A close-up is on screen (tests).
    bool isShowing() const { return showing_; }

    static void describe(engine::TypeInfo<DeathCloseUp>& t) {
        t.field("marker", &DeathCloseUp::marker)
            .field("slowTimeScale", &DeathCloseUp::slowTimeScale)
            .field("holdSeconds", &DeathCloseUp::holdSeconds)
            .field("closeSize", &DeathCloseUp::closeSize);
    }

private:
    engine::Routine closeUp(engine::Vec2 focus);

    bool armed_ = false;  // a run has begun (the weapon was made) and shown no close-up yet
    bool showing_ = false;
};

}  // namespace game
