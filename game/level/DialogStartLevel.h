#pragma once
// The start dialog of a level ("Quillmoor/DialogStartLevel"): names the shots and the coin bonus; a tap
// sends its star flying into the start manager's star gauge (at the same speed while paused).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class StartManager;

class DialogStartLevel : public engine::Behaviour {
public:
    engine::Ref<engine::Component> numberShot;  // text: "2 Shots"
    engine::Ref<engine::Component> bonus;       // text: the coin bonus
    engine::Ref<engine::GameObject> Star;       // the star that flies to the gauge

    // "n Shot" below 2, else "n Shots".
    void setNumberShot(int value);
    void setBonus(int value);
    // The tap: the star flies to the gauge over 1 s, shrinking to 0.3; then the gauge shows.
    void Onclick();
    engine::GameObject* bestOfStar() const { return BestOfStar.get(); }

    void start() override;

    static void describe(engine::TypeInfo<DialogStartLevel>& t) {
        t.field("numberShot", &DialogStartLevel::numberShot)
            .field("bonus", &DialogStartLevel::bonus)
            .field("Star", &DialogStartLevel::Star);
        t.method("setNumberShot", &DialogStartLevel::setNumberShot)
            .method("setBonus", &DialogStartLevel::setBonus)
            .method("Onclick", &DialogStartLevel::Onclick);
    }

    static constexpr float kFlightSeconds = 1;
    static constexpr float kLandingScale = 0.3f;

private:
    void findManager();

    engine::Ref<StartManager> levelManager;
    engine::Ref<engine::GameObject> BestOfStar;
    bool flying_ = false;
};

}  // namespace game
