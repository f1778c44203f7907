/*
 * Turns one sufficient knock into a timed spill. A collision is reduced to its impact force and
 * passed through hitBy to Collect, which latches isKilled and starts the spill coroutine. That
 * latch is never cleared here, so a bag opens once, whether by a knock or by a direct call to
 * Collect.
 */
#include "game/world/AppleBag.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/Instantiate.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Random.h"
#include "game/core/Sevice.h"

namespace game {

namespace {
constexpr float kAppleGap = 0.2f;  // seconds between two apples
}

bool AppleBag::isPiece() const { return gameObject().compareTag("PieceSlice"); }

void AppleBag::start() {
    if (isPiece()) setEnabled(false);
}

void AppleBag::onCollisionEnter(const engine::Collision2D& collision) {
    hitBy(Sevice::ImpactForce(collision));
}

void AppleBag::hitBy(float impact) {
    if (isPiece() || isKilled || impact < kOpeningImpact) return;
    Collect();
}

void AppleBag::Collect() {
    if (isPiece() || isKilled) return;
    // Set before the coroutine starts, so knocks that arrive during the spill cannot start a
    // second one.
    isKilled = true;
    engine::Log::info("pickup: apple bag \"" + gameObject().name() + "\" spills");
    if (gameObject().activeInHierarchy()) startCoroutine(spill());
}

engine::Routine AppleBag::spill() {
    for (int i = 0; i < kApples; ++i) {
        if (apple) {
            engine::GameObject& a =
                engine::instantiate(*apple, transform().position(), engine::Vec3{}, nullptr);
            // The x part is -1 or 0, so apples fly up and to the left or straight up. Dividing by
            // the length makes the push exactly 10, 20, 30 or 40.
            engine::Vec2 dir{float(engine::Random::range(-1, 0)), engine::Random::value(1, 1.5f)};
            float len = std::hypot(dir.x, dir.y);
            float size = 10.0f * float(engine::Random::range(1, 4));
            if (auto* body = a.getComponent<engine::Rigidbody2D>())
                body->addForce({dir.x / len * size, dir.y / len * size});
        }
        // Also waits after the last apple, so the sprite changes after 5 x 0.2 = 1 s.
        co_await engine::waitSeconds(kAppleGap);
    }
    if (auto* display = getComponent<engine::SpriteRenderer>(); display && img_no) display->sprite = img_no;
}

}  // namespace game
