#pragma once
// Internal: the behaviours of one object that hear contact calls, cached and checked against the object's
// component list by instance ids (ids never repeat and grow along the list), so that a step's deliveries
// cost no casts.
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;

struct ContactReceivers {
    std::vector<uint64_t> componentIds;  // every component of the object, in order
    std::vector<Behaviour*> behaviours;
    std::vector<uint64_t> behaviourIds;
    // Brings the cache up to date with the object's components; returns true when it was already.
    bool refresh(const GameObject& go);
};

}  // namespace engine
