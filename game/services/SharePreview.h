#pragma once
// The share pop-up's capture: shows the watermark for one drawn frame, copies the screen without its
// outer border (the left and bottom strips given by the borders, 90 % of the width and height kept) into
// a texture, shows it in the pop-up, and hides the watermark again, so the watermark is only ever in the
// picture. saveFile writes the last capture as "screenshot.png" in the data folder.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"

namespace game {

class SharePreview : public engine::Behaviour {
public:
    static inline const char* const ScreenshotName = "screenshot.png";
    static constexpr float kKept = 0.9f;  // share of the width and height that is captured

    engine::Ref<engine::ui::Image> SharePopupImage;       // shows the capture
    engine::Ref<engine::GameObject> SharePopupWindow;     // may be unset
    engine::Ref<engine::GameObject> SharePopupWatermark;  // visible only while capturing; may be unset
    float BorderLeft = 0.1f;    // left edge of the capture, a fraction of the width (at most 0.1)
    float BorderBottom = 0.1f;  // bottom edge of the capture, a fraction of the height (at most 0.1)

    // The captured region of a W × H screen as (x, y from the bottom, w, h), each rounded.
    static engine::Rect captureRect(int width, int height, float borderLeft, float borderBottom);

    // Starts a capture (bound to the button that opens the pop-up).
    void TakeScreenshot();
    // Writes the last capture as PNG to the share file; nothing without a capture. False when nothing
    // was written.
    bool saveFile();
    // The share file: the data folder, "/" and "screenshot.png".
    static std::filesystem::path shareFile();
    const engine::Texture* createdTexture() const { return createdTexture_.get(); }

    void awake() override;
    static void describe(engine::TypeInfo<SharePreview>& t);

private:
    engine::Routine capture();
    std::shared_ptr<engine::Texture> createdTexture_;
    std::unique_ptr<engine::Sprite> sprite_;  // the pop-up image's sprite, made from the capture
};

}  // namespace game
