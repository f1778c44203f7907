#pragma once
// A launcher: throws its regular item every `timeDelayShot` seconds while it is on screen, and now and then
// a fire cracker or a sheep instead, while the run controller allows them. The run controller fills the
// item, forces and interval from a level record, slides the launcher in and retires it (Stop).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class ShotBallMachine : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ball;         // regular item (template), set by the run controller
    engine::Ref<engine::GameObject> sheepPrelad;  // sheep thrown now and then (template with a body)
    engine::Ref<engine::GameObject>
        fireCrakePrelab;                // fire cracker thrown now and then (template with a body)
    engine::Ref<engine::ui::Text> txt;  // the label; gets the level record's id
    float powermin = 0;                 // one end of the regular force
    float power = 100;                  // other end; its sign is the throwing direction
    float timeDelayShot = 0.2f;         // seconds between two throws

    // Stops throwing for good.
    void Stop();
    bool isThrowing() const { return start_; }
    // The next throw time, level seconds.
    float nextThrowTime() const { return time; }

    void start() override;
    void update() override;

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
    engine::Routine warmUp();
    void throwFireCracker();
    void throwSheep();
    void throwItem();

    float time = 0;         // next throw time, level seconds
    bool start_ = false;    // throwing
    bool stopped_ = false;  // retired or saw a run end: the warm-up must not turn it back on
};

}  // namespace game
