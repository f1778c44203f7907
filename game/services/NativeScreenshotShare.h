#pragma once
// The share pop-up's share button: saves the capture and hands it, with a subject and a challenge
// message, to the system's share chooser. One share at a time; it ends when the app has focus again.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"

namespace game {

class NativeScreenshotShare : public engine::Behaviour {
public:
    static inline const char* const ScreenshotName = "screenshot.png";
    engine::Ref<engine::ui::Button> shareButton;

    // Bound to shareButton on the first frame.
    void OnShareButtonClick();
    bool isProcessing() const { return isProcessing_; }
    const std::string& shareSubject() const { return shareSubject_; }
    const std::string& shareMessage() const { return shareMessage_; }

    void start() override;
    void onApplicationFocus(bool focused) override { isFocus_ = focused; }
    static void describe(engine::TypeInfo<NativeScreenshotShare>& t);

private:
    engine::Routine share();
    // Starts from the app's focus as it is: a notice only comes when it changes.
    bool isFocus_ = false;
    bool isProcessing_ = false;
    std::string shareSubject_, shareMessage_;
};

}  // namespace game
