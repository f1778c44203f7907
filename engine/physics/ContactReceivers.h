#pragma once
// Internal: the behaviours of one object that hear contact calls, cached so that a step's deliveries cost
// no casts and no walk over the object's components. Nothing needs checking while no object anywhere
// changed its component list (GameObject::componentListChanges); after such a change, components are
// only ever appended to an object's list or removed from it and instance ids never repeat, so the list's
// size and its last id tell whether this object's list changed. The first two receivers live inline:
// a delivery reads them from the collider's own memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

class Behaviour;
class Rigidbody2D;

struct ContactReceivers {
    struct Entry {
        Behaviour* behaviour;
        uint64_t id;  // its instance id
    };
    uint64_t checkedAt = 0;  // componentListChanges when last checked
    // A collider's cache also remembers whether its body sits on another object (whose behaviours hear
    // the collider's contacts too).
    const Rigidbody2D* body = nullptr;
    uint64_t bodyCheckedAt = 0;
    bool bodyElsewhere = false;
    uint32_t count = 0;
    Entry firstEntries[2] = {};
    std::vector<Entry> more;
    size_t componentCount = 0;
    uint64_t lastId = 0;

    size_t size() const { return count; }
    const Entry& operator[](size_t i) const { return i < 2 ? firstEntries[i] : more[i - 2]; }
    // The first index whose id is above `id` (ids increase along the list).
    size_t after(uint64_t id) const;
    // Brings the cache up to date with the components of `owner`'s object; true when it was already.
    bool refresh(const Component& owner) {
        return checkedAt == GameObject::componentListChanges() || refreshNow(owner);
    }
    // Whether the collider's body `rb` lives on an object other than `owner`'s; cached per body.
    bool bodyOnOtherObject(const Rigidbody2D* rb, const Component& owner) {
        // A body's address may come back for another body once the first is gone, which changes a
        // component list: the cache holds only while no list changed.
        if (rb != body || bodyCheckedAt != GameObject::componentListChanges()) checkBody(rb, owner);
        return bodyElsewhere;
    }

private:
    bool refreshNow(const Component& owner);
    void checkBody(const Rigidbody2D* rb, const Component& owner);
};

}  // namespace engine
