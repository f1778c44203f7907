#pragma once
// RawImage: shows a Texture directly (downloaded icons, screen captures), tinted by its colour.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage final : public Graphic {
public:
    // The part of the texture shown (0..1, y down the texture).
    Rect uvRect{0, 0, 1, 1};

    // The texture shown, or null (nothing is drawn).
    Texture* texture() const { return texture_.get(); }
    // Shows a texture owned elsewhere (a loaded resource); it reads as null once that texture is gone.
    void setTexture(Texture* texture);
    // Shows a texture and keeps it alive while shown (a downloaded picture).
    void setTexture(std::shared_ptr<Texture> texture);

    void drawGraphic(Renderer& renderer, const UiNode& node) override;
    // A copy shares the source's downloaded texture.
    void copyFrom(const Component& source, Remap& remap) override;
    static void describe(TypeInfo<RawImage>& t);

private:
    Ref<Texture> texture_;
    std::shared_ptr<Texture> owned_;
};

}  // namespace engine::ui
