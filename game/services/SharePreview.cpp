/*
 * Turns one drawn frame into a cropped texture for the share pop-up and, on request, into a PNG
 * file. TakeScreenshot starts the capture coroutine, which waits for the end of the frame and
 * leaves its result in createdTexture_; saveFile encodes that same texture. A capture that fails
 * leaves the earlier texture in place, so saveFile then still writes the earlier picture.
 */
#include "game/services/SharePreview.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataFiles.h"

namespace game {

void SharePreview::describe(engine::TypeInfo<SharePreview>& t) {
    t.field("SharePopupImage", &SharePreview::SharePopupImage)
        .field("SharePopupWindow", &SharePreview::SharePopupWindow)
        .field("SharePopupWatermark", &SharePreview::SharePopupWatermark)
        .field("BorderLeft", &SharePreview::BorderLeft)
        .field("BorderBottom", &SharePreview::BorderBottom);
    t.method("TakeScreenshot", &SharePreview::TakeScreenshot).method("saveFile", &SharePreview::saveFile);
}

// For 1920 x 1080 and both borders at 0.1 this gives x 192, y 108, width 1728 and height 972,
// which ends exactly at the right and top edges. The kept size does not shrink with larger
// borders, so those would reach past the screen.
engine::Rect SharePreview::captureRect(int width, int height, float borderLeft, float borderBottom) {
    const float W = float(width), H = float(height);
    return engine::Rect{std::round(borderLeft * W), std::round(borderBottom * H), std::round(kKept * W),
                        std::round(kKept * H)};
}

std::filesystem::path SharePreview::shareFile() { return engine::App::dataPath() / ScreenshotName; }

void SharePreview::awake() {
    if (SharePopupWatermark) SharePopupWatermark->setActive(false);
}

void SharePreview::TakeScreenshot() { startCoroutine(capture()); }

engine::Routine SharePreview::capture() {
    if (SharePopupWatermark) SharePopupWatermark->setActive(true);
    engine::Screen::prepareCapture();
    // The watermark must be switched on before this wait to be part of the drawn frame, and the
    // pixels can be read only after it.
    co_await engine::endOfFrame();
    const int W = engine::Screen::width(), H = engine::Screen::height();
    const engine::Rect r = captureRect(W, H, BorderLeft, BorderBottom);
    if (SharePopupImage) SharePopupImage->gameObject().setActive(true);
    if (r.width <= 0 || r.height <= 0) {
        engine::Log::error("Invalid bounds!");
    } else {
        // The screen's rows run top to bottom: the region's top edge sits its height above its bottom one.
        const engine::Rect topDown{r.x, float(H) - r.y - r.height, r.width, r.height};
        // In the 1080-row example the flipped top is 1080 - 108 - 972 = 0, the first row of the
        // screen.
        std::unique_ptr<engine::Texture> shot = engine::Screen::readPixels(topDown);
        if (!shot) {
            engine::Log::warning("share: nothing has been drawn to capture");
        } else {
            createdTexture_ = std::shared_ptr<engine::Texture>(std::move(shot));
            if (SharePopupWindow) SharePopupWindow->setActive(true);
            if (SharePopupImage) {
                auto sprite = std::make_unique<engine::Sprite>(createdTexture_, engine::Rect{},
                                                               engine::Vec2{0.5f, 0.5f}, 100.0f);
                // The image moves to the new sprite first; the assignment to sprite_ then frees
                // the one from the previous capture.
                SharePopupImage->sprite = engine::Ref<engine::Sprite>(sprite.get());
                sprite_ = std::move(sprite);
            }
        }
    }
    // Stands outside the branches so that a failed capture hides the watermark too.
    if (SharePopupWatermark) SharePopupWatermark->setActive(false);
}

bool SharePreview::saveFile() {
    if (!createdTexture_) return false;
    std::vector<uint8_t> png = createdTexture_->encodePNG();
    if (png.empty()) {
        engine::Log::error("share: the capture could not be encoded as PNG");
        return false;
    }
    // Written to a fresh file beside it and renamed over it: a share never picks up half a picture, and a
    // link planted at either name is replaced, never followed.
    std::string error;
    if (!engine::storage::writeFileAtomically(
            shareFile(), std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error)) {
        engine::Log::error("share: " + error);
        return false;
    }
    return true;
}

}  // namespace game
