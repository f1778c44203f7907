/*
 * Draws a posed skeleton as one textured quad per part, and hooks skeletons in the world into the
 * renderer. The drawer registers itself as a Drawable for as long as it exists; on each draw it
 * asks its owner for fresh world poses and hands them to drawSkeletonParts with a camera mapping.
 * That function knows nothing of cameras or canvases, only a point mapping and a pixel density, so
 * other kinds of skeleton can share it.
 */
#include "engine/anim/SkeletonDrawing.h"

#include "engine/anim/SkeletonPlayer.h"

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

const Sprite* SkeletonSprites::get(const SkeletonPlayer& owner, const std::string& path) {
    // An empty path means the part has no picture; the null result makes the drawing loop skip it.
    if (path.empty()) return nullptr;
    std::string message;
    auto* sprite = static_cast<const Sprite*>(Resources::tryLoad(typeid(Sprite), path, message));
    // A missing or broken picture comes back as the placeholder, with the reason in `message`.
    if (!message.empty() && missing_.insert(path).second)
        Log::error("anim: skeleton on \"" + owner.gameObject().name() + "\": " + message);
    return sprite;
}

void drawSkeletonParts(Renderer& renderer, const SkeletonPlayer& owner, const std::vector<PartPose>& poses,
                       Color tint, SkeletonSprites& sprites, float screenPixelsPerUnit,
                       const std::function<Vec2(Vec2)>& toScreen) {
    // A fully transparent figure returns before any sprite is loaded or rasterized.
    if (tint.a <= 0) return;
    // Poses arrive sorted by drawing order, so later parts are drawn over earlier ones.
    for (const PartPose& part : poses) {
        const Sprite* sprite = sprites.get(owner, part.sprite);
        if (!sprite) continue;
        const Rect b = sprite->localBounds();
        const float r = part.rotation * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        const Vec2 local[4] = {
            {b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
        // Rasterized at the size the part is shown.
        const float shown = std::max(std::fabs(part.scale.x), std::fabs(part.scale.y)) * screenPixelsPerUnit /
                            sprite->pixelsPerUnit();
        const Texture& tex = sprite->textureAt(shown);
        const Rect su = sprite->uvRect();
        const float u0 = su.x, u1 = su.x + su.width, v0 = su.y, v1 = su.y + su.height;
        // Corners go bottom-left, bottom-right, top-right, top-left; texture rows run top to bottom.
        const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            // Scale comes before rotation, so the part stretches along its own axes.
            const Vec2 p{local[i].x * part.scale.x, local[i].y * part.scale.y};
            v[i] = {toScreen(part.position + Vec2{p.x * c - p.y * s, p.x * s + p.y * c}), tint, uv[i]};
        }
        // Two triangles share the diagonal from corner 0 to corner 2.
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        renderer.drawGeometry(&tex, v, kIndices);
    }
}

namespace {

class WorldSkeletonDrawer final : public SkeletonDrawer, public Drawable {
public:
    // Registration is tied to the object's lifetime, so destroying the drawer is what takes the
    // figure off the screen.
    explicit WorldSkeletonDrawer(SkeletonPlayer& owner) : owner_(owner) { Drawable::add(this); }
    ~WorldSkeletonDrawer() override { Drawable::remove(this); }
    int drawLayer() const override { return sortingLayerValue(owner_.drawLayerName()); }
    int drawOrder() const override { return owner_.drawOrderValue(); }

    void draw(Renderer& renderer, const Camera* camera) override {
        if (!camera) return;
        // The camera gives world units per pixel, and the density is its inverse: 0.01 becomes 100
        // pixels per unit.
        drawSkeletonParts(renderer, owner_, owner_.worldPoses(), owner_.color(), sprites_,
                          1.0f / camera->worldUnitsPerPixel(),
                          [camera](Vec2 world) { return camera->worldToScreen(Vec3(world, 0)); });
    }

private:
    SkeletonPlayer& owner_;
    SkeletonSprites sprites_;
};

}  // namespace

std::unique_ptr<SkeletonDrawer> makeSkeletonDrawer(SkeletonPlayer& owner) {
    // Null is a normal result here: a skeleton that is not placed in the world is drawn by other
    // means.
    if (!owner.drawsInWorld()) return nullptr;
    return std::make_unique<WorldSkeletonDrawer>(owner);
}

}  // namespace engine
