#include "game/core/MyEvent.h"

#include <algorithm>

namespace game {

void MyEvent::RemoveListener(const Listener& listener) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.sameAs(listener); });
}

void MyEvent::Invoke(engine::GameObject* obj, const EventText& param, const EventText& param2) {
    // A snapshot: handlers may subscribe, unsubscribe or raise while we walk it.
    const std::vector<Listener> snapshot = listeners_;
    bool sawDead = false;
    for (const Listener& l : snapshot) {
        // The owner may have died during this very delivery (or without unsubscribing): never call into it.
        if (l.ownerId != 0 && !l.owner) {
            sawDead = true;
            continue;
        }
        l.fn(obj, param, param2);
    }
    if (sawDead) std::erase_if(listeners_, [](const Listener& l) { return l.ownerId != 0 && !l.owner; });
}

}  // namespace game
