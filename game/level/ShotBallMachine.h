#pragma once
// A launcher: throws its regular item, and now and then a fire cracker or a sheep, while it is on screen.
// This holds the settings the run controller fills and the Stop operation; the throwing comes with the
// launchers' own work.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class ShotBallMachine : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ball;             // regular item (template), set by the run controller
    engine::Ref<engine::GameObject> sheepPrelad;      // sheep thrown now and then (template)
    engine::Ref<engine::GameObject> fireCrakePrelab;  // fire cracker thrown now and then (template)
    engine::Ref<engine::ui::Text> txt;                // the label; gets the level record's id
    float powermin = 0;       // one end of the regular force
    float power = 100;        // other end; its sign is the throwing direction
    float timeDelayShot = 0.2f;  // seconds between two throws

    // Stops throwing for good.
    void Stop() { start = false; }
    bool isThrowing() const { return start; }

    static void describe(engine::TypeInfo<ShotBallMachine>& t) {
        t.field("ball", &ShotBallMachine::ball)
            .field("sheepPrelad", &ShotBallMachine::sheepPrelad)
            .field("fireCrakePrelab", &ShotBallMachine::fireCrakePrelab)
            .field("txt", &ShotBallMachine::txt)
            .field("powermin", &ShotBallMachine::powermin)
            .field("power", &ShotBallMachine::power)
            .field("timeDelayShot", &ShotBallMachine::timeDelayShot);
        t.method("Stop", &ShotBallMachine::Stop);
    }

private:
    float time = 0;      // next throw time, level seconds
    bool start = false;  // throwing
};

}  // namespace game
