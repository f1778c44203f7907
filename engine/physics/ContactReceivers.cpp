/*
 * Refills the cached list of behaviours that hear an object's contacts, and the cached answer
 * whether a collider's body sits on another object, once the global component-list counter has
 * moved.
 */
#include "engine/physics/ContactReceivers.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Returns size() when no id is higher.
size_t ContactReceivers::after(uint64_t id) const {
    size_t k = 0;
    while (k < count && (*this)[k].id <= id) ++k;
    return k;
}

bool ContactReceivers::refreshNow(const Component& owner) {
    checkedAt = GameObject::componentListChanges();
    const auto& comps = owner.gameObject().components();
    uint64_t last = comps.empty() ? 0 : comps.back()->instanceId();
    // Removing one component and adding another keeps the size but changes the last id, so both
    // are compared.
    if (comps.size() == componentCount && last == lastId) return true;
    componentCount = comps.size();
    lastId = last;
    count = 0;
    more.clear();
    for (const auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // The physics components themselves hear nothing.
        if (!b || dynamic_cast<Collider2D*>(b) || dynamic_cast<Joint2D*>(b)) continue;
        Entry e{b, c->instanceId()};
        if (count < 2) firstEntries[count] = e;
        else more.push_back(e);
        ++count;
    }
    return false;
}

// A null body counts as not elsewhere.
void ContactReceivers::checkBody(const Rigidbody2D* rb, const Component& owner) {
    body = rb;
    bodyCheckedAt = GameObject::componentListChanges();
    bodyElsewhere = rb && &rb->gameObject() != &owner.gameObject();
}

}  // namespace engine
