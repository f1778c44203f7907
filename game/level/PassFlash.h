#pragma once
// Makes the pass count pop when a sheep passes during a run: the count's object swells and flashes
// `flashColor`, then settles back to its own size and colour. Sits on the count's object.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"

namespace game {

class PassFlash : public engine::Behaviour {
public:
    engine::Color flashColor{1.0f, 0.85f, 0.2f, 1.0f};  // the colour at the height of the flash
    float swell = 1.45f;                                // scale at the height of the flash
    float seconds = 0.45f;                              // the whole pop, scaled time

    // "PassSheep": pops while a run is in progress (sheep passing after the end are not counted).
    void PassSheep(engine::GameObject* obj, const EventText& param, const EventText& param2);
    // Plays the pop now.
    void flash();
    // Flashes played so far.
    int flashes() const { return flashes_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeInfo<PassFlash>& t) {
        t.field("flashColor", &PassFlash::flashColor)
            .field("swell", &PassFlash::swell)
            .field("seconds", &PassFlash::seconds);
        t.method("flash", &PassFlash::flash);
    }

private:
    engine::Vec3 restScale_{1, 1, 1};
    engine::Color restColor_ = engine::Color::white();
    int flashes_ = 0;
};

}  // namespace game
