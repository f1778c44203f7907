/*
 * Recolours the sprite each frame from a growing fade value, starting at half-transparent mid
 * grey.
 */
#include "game/core/GreenFade.h"

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace game {

void GreenFade::update() {
    // At f_ = 0.2 green gives (0.5, 0.7, 0.5) and red gives (0.7, 0.45, 0.45).
    engine::Color tint = fadeTyp == FadeType::Green
                             ? engine::Color{0.5f, 0.5f + f_, 0.5f, 0.5f}
                             : engine::Color{0.5f + f_, 0.5f - 0.25f * f_, 0.5f - 0.25f * f_, 0.5f};
    if (auto* renderer = getComponent<engine::SpriteRenderer>()) renderer->setColor(tint);
    // Tested before adding, so the last step can end slightly above 0.35.
    if (f_ < 0.35f) f_ += 2 * engine::Time::deltaTime();
}

}  // namespace game
