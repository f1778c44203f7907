/*
 * Rolls once per object, at start, whether it falls out of the level. The chosen ones wait in a
 * coroutine and then lose their colliders; the object itself is not destroyed here.
 */
#include "game/world/PiceceSidler2dRandomDestoyr.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/time/Random.h"

namespace game {

void PiceceSidler2dRandomDestoyr::start() {
    if (engine::Random::range(0, 2) == 0) startCoroutine(dropOut());
}

engine::Routine PiceceSidler2dRandomDestoyr::dropOut() {
    co_await engine::waitSeconds(engine::Random::range(2, 4));
    auto off = [](engine::Collider2D* c) {
        if (c && c->enabled()) c->setEnabled(false);
    };
    // One collider of each shape is handled; a missing or already disabled one is passed over.
    off(getComponent<engine::PolygonCollider2D>());
    off(getComponent<engine::BoxCollider2D>());
    off(getComponent<engine::CircleCollider2D>());
    engine::Log::debug("slicing: \"" + gameObject().name() + "\" drops out of the world");
}

}  // namespace game
