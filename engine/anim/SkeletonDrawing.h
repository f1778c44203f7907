#pragma once
// The seam between skeleton poses and the drawing layer: a skeleton in the world owns one drawer while it
// is enabled. Builds without the drawing layer make none, and skeletons then animate without drawing.
#include <memory>

namespace engine {

class SkeletonPlayer;

class SkeletonDrawer {
public:
    virtual ~SkeletonDrawer() = default;
};

// A drawer that shows `owner`'s parts as sprites each frame (null when nothing can draw). The owner
// outlives it.
std::unique_ptr<SkeletonDrawer> makeSkeletonDrawer(SkeletonPlayer& owner);

}  // namespace engine
