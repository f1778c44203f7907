/*
 * Turns a tap on the share button into one run of a coroutine: the SharePreview on the same object
 * writes its capture to disk, then an Android send intent offers that picture and the texts to a
 * chooser. A flag set when the coroutine starts and cleared when it ends turns away taps in
 * between.
 */
#include "game/services/NativeScreenshotShare.h"

#include "engine/object/GameObject.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/App.h"
#include "game/core/Sevice.h"
#include "game/core/Texts.h"
#include "game/services/SharePreview.h"

namespace game {

namespace {
constexpr float kShareDelay = 0.5f;
}

void NativeScreenshotShare::describe(engine::TypeInfo<NativeScreenshotShare>& t) {
    t.field("shareButton", &NativeScreenshotShare::shareButton);
    t.method("OnShareButtonClick", &NativeScreenshotShare::OnShareButtonClick);
}

void NativeScreenshotShare::start() {
    isFocus_ = engine::App::isFocused();
    if (!shareButton) return;
    // The handler tests the Ref first, so a tap after this component is gone does nothing.
    engine::Ref<NativeScreenshotShare> self(this);
    shareButton->addListener([self] {
        if (self) self->OnShareButtonClick();
    });
}

void NativeScreenshotShare::OnShareButtonClick() {
    shareSubject_ = tr("share.subject");
    shareMessage_ = tr("share.message", Sevice::GetAppLink("", false));
    if (!isProcessing_) startCoroutine(share());
}

engine::Routine NativeScreenshotShare::share() {
    isProcessing_ = true;
    if (auto* preview = gameObject().getComponent<SharePreview>()) preview->saveFile();
    co_await engine::endOfFrame();
    co_await engine::waitSeconds(kShareDelay);
    if (!engine::App::isEditor()) {
        // Must name the file SharePreview::shareFile() writes, so both ScreenshotName constants
        // have to stay equal.
        const std::string path = (engine::App::dataPath() / ScreenshotName).string();
        engine::Intent intent;
        intent.setAction(engine::Intent::ACTION_SEND);
        intent.putExtra(engine::Intent::EXTRA_STREAM, engine::Uri::parse(path));
        intent.setType("image/png");
        intent.putExtra(engine::Intent::EXTRA_SUBJECT, shareSubject_);
        intent.putExtra(engine::Intent::EXTRA_TEXT, shareMessage_);
        engine::AndroidBridge::current().startActivity(
            engine::Intent::createChooser(intent, tr("share.chooser")));
    }
    // In the editor no chooser opens, and the coroutine goes straight to this wait.
    co_await engine::waitUntil([this] { return isFocus_; });
    isProcessing_ = false;
}

}  // namespace game
