#pragma once
// PieceRenderer: draws a textured convex polygon — local points with texture coordinates into a sprite's
// texture. The slicing kit gives each cut piece one.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

class PieceRenderer : public Behaviour, public Drawable, public Tintable {
public:
    Ref<Sprite> sprite;
    // Polygon in local units (counter-clockwise, convex) and one texture coordinate (0..1) per point.
    std::vector<Vec2> points;
    std::vector<Vec2> uvs;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // Sets the polygon and takes each point's texture coordinate from where it lies on the sprite.
    void setPiece(Sprite* source, std::vector<Vec2> localPoints);

    Color color() const override { return color_; }
    void setColor(Color c) override { color_ = c; }
    int drawLayer() const override { return sortingLayerValue(sortingLayer); }
    int drawOrder() const override { return sortingOrder; }
    void draw(Renderer& renderer, const Camera* camera) override;

    static void describe(TypeInfo<PieceRenderer>& t);
    void onEnable() override { Drawable::add(this); }
    void onDisable() override { Drawable::remove(this); }

private:
    Color color_ = Color::white();
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
