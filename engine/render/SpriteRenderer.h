#pragma once
// SpriteRenderer: draws a sprite at its object's transform (position, rotation z, lossy scale), tinted by
// its colour, in world space through the main camera.
#include <array>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Behaviour, public Drawable, public Tintable {
public:
    Ref<Sprite> sprite;
    bool flipX = false, flipY = false;
    // Layer name (see sortingLayerValue) and order inside the layer; higher draws on top.
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    Color color() const override { return color_; }
    void setColor(Color c) override { color_ = c; }
    // The sprite's corners in world space (bottom-left, bottom-right, top-right, top-left); false without a
    // sprite.
    bool worldCorners(std::array<Vec2, 4>& out) const;

    int drawLayer() const override { return sortingLayerValue(sortingLayer); }
    int drawOrder() const override { return sortingOrder; }
    void draw(Renderer& renderer, const Camera* camera) override;
    uint64_t drawStateHash() const override;

    static void describe(TypeInfo<SpriteRenderer>& t);
    void onEnable() override;
    void onDisable() override { Drawable::remove(this); }

private:
    Color color_ = Color::white();
};

}  // namespace engine
