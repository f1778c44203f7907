#include "engine/kits/spawn/Spawner.h"

#include "engine/object/Instantiate.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace engine::kits {

void Spawner::describe(TypeInfo<Spawner>& t) {
    t.field("prefab", &Spawner::prefab)
        .field("delay", &Spawner::delay)
        .field("interval", &Spawner::interval)
        .field("offset", &Spawner::offset)
        .field("onSpawn", &Spawner::onSpawn);
}

void Spawner::start() { next_ = Time::time() + delay; }

void Spawner::update() {
    if (done_ || Time::time() < next_) return;
    spawn();
    if (interval <= 0) {
        done_ = true;
        return;
    }
    // From the planned time, not the current one, so the rhythm does not drift with the frame rate.
    next_ += interval;
    if (next_ < Time::time()) next_ = Time::time() + interval;  // after a stall: no burst of copies
}

double Spawner::secondsToNextSpawn() const {
    if (done_) return 1e9;
    return next_ > Time::time() ? next_ - Time::time() : 0.0;
}

GameObject* Spawner::spawn() {
    if (!prefab) return nullptr;
    Vec3 p = transform().position();
    GameObject& copy = instantiate(*prefab, {p.x + offset.x, p.y + offset.y, p.z}, {0, 0, 0});
    ++spawned_;
    for (BoundCall call : onSpawn) {
        call.target = &copy;
        call.invoke();
    }
    return &copy;
}

}  // namespace engine::kits
