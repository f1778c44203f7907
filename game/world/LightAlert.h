#pragma once
// A blinking warning light (on a sprite display): it alternates between its own colour and mid grey once
// per whole second of level time, leaves any other colour (a switch's green) alone, and stops for good
// the first time it is black.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class LightAlert : public engine::Behaviour {
public:
    static constexpr engine::Color kColorHide{0.5f, 0.5f, 0.5f, 1};

    bool isBlinking() const { return isActive; }

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<LightAlert>&) {}

private:
    engine::Ref<engine::SpriteRenderer> display_;
    engine::Color colorDefault{};
    engine::Color colorHide = kColorHide;
    bool isActive = true;
    int time = 0;
    bool blinked_ = false;
};

}  // namespace game
