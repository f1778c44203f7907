#pragma once
// Internal: the behaviours of one object that hear contact calls, cached so that a step's deliveries cost
// no casts. Components are only ever appended to an object's list and instance ids never repeat, so the
// list's size and its last id tell whether it changed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;

struct ContactReceivers {
    size_t componentCount = 0;
    uint64_t lastId = 0;
    std::vector<Behaviour*> behaviours;
    std::vector<uint64_t> behaviourIds;
    // Brings the cache up to date with the object's components; returns true when it was already.
    bool refresh(const GameObject& go);
};

}  // namespace engine
