#pragma once
// The seam between skeleton poses and the drawing layer: a skeleton in the world owns one drawer while it
// is enabled. Builds without the drawing layer make none, and skeletons then animate without drawing.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SkeletonPlayer;
class Renderer;
class Sprite;
struct PartPose;

// The sprites of a skeleton's parts, resolved by path when drawn; a missing one is logged once.
class SkeletonSprites {
public:
    const Sprite* get(const SkeletonPlayer& owner, const std::string& path);

private:
    std::set<std::string> missing_;
};

// Draws the parts' sprites at their poses; `toScreen` maps a point of the poses' space to logical screen
// pixels, about `screenPixelsPerUnit` of them per unit (the size the art is rasterized at). Valid only
// inside a Drawable's draw.
void drawSkeletonParts(Renderer& renderer, const SkeletonPlayer& owner, const std::vector<PartPose>& poses,
                       Color tint, SkeletonSprites& sprites, float screenPixelsPerUnit,
                       const std::function<Vec2(Vec2)>& toScreen);

class SkeletonDrawer {
public:
    virtual ~SkeletonDrawer() = default;
};

// A drawer that shows `owner`'s parts as sprites each frame (null when nothing can draw). The owner
// outlives it.
std::unique_ptr<SkeletonDrawer> makeSkeletonDrawer(SkeletonPlayer& owner);

}  // namespace engine
