#include "engine/physics/ContactReceivers.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"

namespace engine {

bool ContactReceivers::refresh(const GameObject& go) {
    const auto& comps = go.components();
    bool same = comps.size() == componentIds.size();
    for (size_t i = 0; same && i < comps.size(); ++i) same = comps[i]->instanceId() == componentIds[i];
    if (same) return true;
    componentIds.clear();
    behaviours.clear();
    behaviourIds.clear();
    for (const auto& c : comps) {
        componentIds.push_back(c->instanceId());
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // The physics components themselves hear nothing.
        if (!b || dynamic_cast<Collider2D*>(b) || dynamic_cast<Joint2D*>(b)) continue;
        behaviours.push_back(b);
        behaviourIds.push_back(c->instanceId());
    }
    return false;
}

}  // namespace engine
