#pragma once
// RopeSegmentBlock: the rope kit's damageable block on each segment. destroy() announces the death to its
// listeners and removes the segment object.
#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine::kits {

class RopeSegmentBlock : public Behaviour {
public:
    using DeathListener = std::function<void(RopeSegmentBlock&)>;
    // Called once, inside destroy(), before the segment is scheduled for removal. Listeners may not add
    // listeners from inside the call.
    void addDeathListener(DeathListener fn) { listeners_.push_back(std::move(fn)); }
    // Announces the death and destroys the segment object at the end of the frame. Only the first call
    // counts.
    void destroy();
    bool isDead() const { return dead_; }

    static void describe(TypeInfo<RopeSegmentBlock>& t);

private:
    std::vector<DeathListener> listeners_;
    bool dead_ = false;
};

}  // namespace engine::kits
