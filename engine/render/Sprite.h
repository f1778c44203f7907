#pragma once
// Sprite: a picture resource — a rectangle of a texture with a pivot, a scale (pixels per world unit) and
// an outline polygon that physics shapes and slicing use. Loaded by resource path "art/<name>" from
// content/art/<name>.json (vector art) or content/art/<name>.png; "art/<name>_<variant>" picks a variant
// of <name>.json (e.g. "art/block_wood_2", the second cracked look). Content writes "@art/sheep".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Texture;

class Sprite : public Object {
public:
    // `rect` in texture pixels (width 0 = the whole texture); `pivot` a fraction of the rect from its
    // bottom-left corner. The outline defaults to the rect.
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit = 100.0f);
    ~Sprite() override;

    // The texture; shared by the sprites cut from it. Never null.
    const Texture& texture() const { return *texture_; }
    const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
    // Rectangle of the texture, in texture pixels.
    const Rect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units at scale 1.
    Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Local rectangle covered at scale 1 (x, y = bottom-left corner), relative to the pivot.
    Rect localBounds() const;
    // Outline polygon in local units around the pivot, counter-clockwise.
    const std::vector<Vec2>& outline() const { return outline_; }
    void setOutline(std::vector<Vec2> outline);
    // Texture coordinates (0..1 over the whole texture) of a local point.
    Vec2 localToUv(Vec2 local) const;

    // Loads a sprite by name ("sheep" or "art/sheep"); null with a log line when unknown or broken.
    static Sprite* find(const std::string& name);

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    std::vector<Vec2> outline_;
};

// Registers the sprite loader with Resources (the render subsystem does it at start-up).
void registerSpriteLoader();

}  // namespace engine
