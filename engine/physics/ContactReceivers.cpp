#include "engine/physics/ContactReceivers.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

size_t ContactReceivers::after(uint64_t id) const {
    size_t k = 0;
    while (k < count && (*this)[k].id <= id) ++k;
    return k;
}

bool ContactReceivers::refresh(const Component& owner) {
    const uint64_t changes = GameObject::componentListChanges();
    if (checkedAt == changes) return true;
    checkedAt = changes;
    const auto& comps = owner.gameObject().components();
    uint64_t last = comps.empty() ? 0 : comps.back()->instanceId();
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
        if (count < 2) inline_[count] = e;
        else more.push_back(e);
        ++count;
    }
    return false;
}

bool ContactReceivers::bodyOnOtherObject(const Rigidbody2D* rb, const Component& owner) {
    // A body's address may come back for another body once the first is gone, which changes a component
    // list: the cache holds only while no list changed.
    const uint64_t changes = GameObject::componentListChanges();
    if (rb != body || bodyCheckedAt != changes) {
        body = rb;
        bodyCheckedAt = changes;
        bodyElsewhere = rb && &rb->gameObject() != &owner.gameObject();
    }
    return bodyElsewhere;
}

}  // namespace engine
