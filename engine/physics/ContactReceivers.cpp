#include "engine/physics/ContactReceivers.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"

namespace engine {

bool ContactReceivers::refresh(const GameObject& go) {
    const auto& comps = go.components();
    uint64_t last = comps.empty() ? 0 : comps.back()->instanceId();
    if (comps.size() == componentCount && last == lastId) return true;
    componentCount = comps.size();
    lastId = last;
    behaviours.clear();
    behaviourIds.clear();
    for (const auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // The physics components themselves hear nothing.
        if (!b || dynamic_cast<Collider2D*>(b) || dynamic_cast<Joint2D*>(b)) continue;
        behaviours.push_back(b);
        behaviourIds.push_back(c->instanceId());
    }
    return false;
}

}  // namespace engine
