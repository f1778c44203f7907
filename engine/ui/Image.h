#pragma once
// Image: a sprite (or, without one, a flat colour) stretched over the element's rectangle and tinted by
// its colour; optionally cut by a fill amount (gauges, timers) or kept at the sprite's aspect ratio.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
// Filled images grow from the origin edge: Horizontal from the left (origin 0) or right (1), Vertical
// from the bottom (0) or top (1).
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    // The picture shown; unset draws a flat colour.
    Ref<Sprite> sprite;
    // Fits the sprite inside the rectangle at its own aspect ratio (centred) instead of stretching it.
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // 0..1, used when type is Filled.
    float fillAmount = 1.0f;

    void drawGraphic(Renderer& renderer, const UiNode& node) override;
    // The part of the rectangle shown (own space) and its texture coordinates, after the fill.
    void filledArea(const Rect& rect, Rect& local, Rect& uv) const;
    // Shows a sprite made at run time (from a screen capture, say) and keeps it alive while shown.
    void setSprite(std::shared_ptr<Sprite> sprite);
    // A copy shares a sprite made at run time.
    void copyFrom(const Component& source, Remap& remap) override;
    // Sizes the element to the sprite's pixel size (needs a RectTransform and a sprite).
    void setNativeSize();

    static void describe(TypeInfo<Image>& t);

private:
    std::shared_ptr<Sprite> ownedSprite_;
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::ImageType> {
    static constexpr bool defined = true;
    static constexpr std::pair<ui::ImageType, const char*> names[] = {{ui::ImageType::Simple, "Simple"},
                                                                      {ui::ImageType::Filled, "Filled"}};
};
template <>
struct EnumNames<ui::FillMethod> {
    static constexpr bool defined = true;
    static constexpr std::pair<ui::FillMethod, const char*> names[] = {
        {ui::FillMethod::Horizontal, "Horizontal"}, {ui::FillMethod::Vertical, "Vertical"}};
};
}  // namespace engine
