#include "engine/anim/SkeletonDrawing.h"

#include "engine/anim/SkeletonPlayer.h"

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

const Sprite* SkeletonSprites::get(const SkeletonPlayer& owner, const std::string& path) {
    if (path.empty()) return nullptr;
    std::string message;
    auto* sprite = static_cast<const Sprite*>(Resources::tryLoad(typeid(Sprite), path, message));
    if (!sprite && missing_.insert(path).second)
        Log::error("anim: skeleton on \"" + owner.gameObject().name() + "\": " + message);
    return sprite;
}

void drawSkeletonParts(Renderer& renderer, const SkeletonPlayer& owner, const std::vector<PartPose>& poses, Color tint,
                       SkeletonSprites& sprites, const std::function<Vec2(Vec2)>& toScreen) {
    if (tint.a <= 0) return;
    for (const PartPose& part : poses) {
        const Sprite* sprite = sprites.get(owner, part.sprite);
        if (!sprite) continue;
        const Rect b = sprite->localBounds();
        const float r = part.rotation * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        const Vec2 local[4] = {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
        const Texture& tex = sprite->texture();
        const float tw = float(std::max(1, tex.width())), th = float(std::max(1, tex.height()));
        const Rect& sr = sprite->rect();
        const float w = sr.width > 0 ? sr.width : tw, h = sr.width > 0 ? sr.height : th;
        const float u0 = sr.x / tw, u1 = (sr.x + w) / tw, v0 = sr.y / th, v1 = (sr.y + h) / th;
        // Corners go bottom-left, bottom-right, top-right, top-left; texture rows run top to bottom.
        const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 p{local[i].x * part.scale.x, local[i].y * part.scale.y};
            v[i] = {toScreen(part.position + Vec2{p.x * c - p.y * s, p.x * s + p.y * c}), tint, uv[i]};
        }
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        renderer.drawGeometry(&tex, v, kIndices);
    }
}

namespace {

class WorldSkeletonDrawer final : public SkeletonDrawer, public Drawable {
public:
    explicit WorldSkeletonDrawer(SkeletonPlayer& owner) : owner_(owner) { Drawable::add(this); }
    ~WorldSkeletonDrawer() override { Drawable::remove(this); }
    int drawLayer() const override { return sortingLayerValue(owner_.drawLayerName()); }
    int drawOrder() const override { return owner_.drawOrderValue(); }

    void draw(Renderer& renderer, const Camera* camera) override {
        if (!camera) return;
        drawSkeletonParts(renderer, owner_, owner_.worldPoses(), owner_.color(), sprites_,
                          [camera](Vec2 world) { return camera->worldToScreen(Vec3(world, 0)); });
    }

private:
    SkeletonPlayer& owner_;
    SkeletonSprites sprites_;
};

}  // namespace

std::unique_ptr<SkeletonDrawer> makeSkeletonDrawer(SkeletonPlayer& owner) {
    if (!owner.drawsInWorld()) return nullptr;
    return std::make_unique<WorldSkeletonDrawer>(owner);
}

}  // namespace engine

