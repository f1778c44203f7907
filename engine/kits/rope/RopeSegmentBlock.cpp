#include "engine/kits/rope/RopeSegmentBlock.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"

namespace engine::kits {

void RopeSegmentBlock::describe(TypeInfo<RopeSegmentBlock>& t) {
    t.method("destroy", &RopeSegmentBlock::destroy);
}

void RopeSegmentBlock::destroy() {
    if (dead_) return;
    dead_ = true;
    // A copy: a listener may drop its own registration by destroying things.
    auto listeners = listeners_;
    for (auto& fn : listeners)
        if (fn) fn(*this);
    engine::destroy(&gameObject());
}

}  // namespace engine::kits
