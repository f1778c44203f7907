#pragma once
// Sprite: a picture resource — a rectangle of a texture with a pivot, a scale (pixels per world unit) and
// an outline polygon that physics shapes and slicing use. Loaded by resource path "art/<name>" from
// content/art/<name>.svg (vector art, see SvgArt.h) or content/art/<name>.png; "art/<name>_<variant>" is
// the layer "variant-<variant>" of <name>.svg drawn over the base (e.g. "art/block_wood_2", the second
// cracked look). Content writes "@art/sheep".
//
// Vector sprites are drawn into a texture when first shown, at the size they are shown: drawing code asks
// textureAt(scale) with the logical pixels per sprite pixel it draws at, and gets a picture at least that
// sharp. A missing or broken picture loads as a placeholder (a magenta checker) with a log line.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Texture;
class SvgArt;

class Sprite : public Object {
public:
    // `rect` in texture pixels (width 0 = the whole texture); `pivot` a fraction of the rect from its
    // bottom-left corner. The outline defaults to the rect.
    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit = 100.0f);
    // Vector art (the base picture, or it with the variant `variant` on top), drawn when first needed.
    Sprite(std::shared_ptr<const SvgArt> art, std::string variant);
    ~Sprite() override;

    // The texture at the default size (the main camera's scale); shared by the sprites cut from it. Never
    // null. Main thread; the reference is valid until the sprite is drawn at a larger size.
    const Texture& texture() const;
    // The texture for drawing at `scale` logical pixels per sprite pixel (rect pixel); may be larger than
    // texture(). Main thread; valid until the next call.
    const Texture& textureAt(float scale) const;
    const std::shared_ptr<Texture>& sharedTexture() const;
    // Starts drawing the picture for `scale` on a worker thread (nothing for fixed pictures). Main thread.
    void prefetch(float scale) const;
    // Rectangle in sprite pixels: texture pixels of a fixed picture, art pixels of vector art.
    const Rect& rect() const { return rect_; }
    // The rectangle as texture coordinates (0..1 over whatever texture() or textureAt() returns).
    Rect uvRect() const;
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
    // True for the stand-in of a missing or broken picture (and for art that failed when first drawn).
    bool isPlaceholder() const { return placeholder_; }
    // Texture pixels per sprite pixel of the current texture (1 for fixed pictures; 0 before the first draw).
    float density() const { return density_; }

    // The stand-in of a missing or broken picture: `size` world units, magenta and dark checks.
    static std::unique_ptr<Sprite> placeholder(Vec2 size = {1, 1});
    // Loads a sprite by name ("sheep" or "art/sheep"); null with a log line when the name is malformed.
    static Sprite* find(const std::string& name);

private:
    float densityFor(float scale) const;
    void resolve(float density) const;

    mutable std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    Vec2 textureSize_;  // rect_'s texture in sprite pixels (uv = rect / textureSize)
    std::vector<Vec2> outline_;
    std::shared_ptr<const SvgArt> art_;
    std::string variant_;
    mutable float density_ = 0;
    mutable bool placeholder_ = false;
    struct Pending;
    mutable std::shared_ptr<Pending> pending_;
};

// Registers the sprite loader with Resources (the render subsystem does it at start-up), and the texture
// loader: "@art/<name>" in a texture field is that sprite's picture.
void registerSpriteLoader();

// Counter-clockwise convex hull of the points (y up); fewer than 3 distinct points give what is there.
std::vector<Vec2> convexHull(std::vector<Vec2> points);

}  // namespace engine
