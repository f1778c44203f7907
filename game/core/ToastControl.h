#pragma once
// The component of the toast template: shows a short message on its "BG"/"Text" children for `time`
// seconds, then plays its hide clip and goes. A tap closes it early.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class ToastControl : public engine::Behaviour {
public:
    std::string textStr;  // the message ("nothing to show" when empty)
    float time = 2;       // seconds on screen
    bool isClosed = false;
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";

    void setText(const std::string& str) { textStr = str; }
    void setTime(float t) { time = t; }
    // Bound to a tap on the toast.
    void onClose();

    const std::vector<std::string>& playedAnimations() const { return played_; }

    void start() override;

    static void describe(engine::TypeInfo<ToastControl>& t) {
        t.field("textStr", &ToastControl::textStr)
            .field("time", &ToastControl::time)
            .field("anim_Show", &ToastControl::anim_Show)
            .field("anim_Hide", &ToastControl::anim_Hide);
        t.method("onClose", &ToastControl::onClose);
    }

private:
    engine::Routine run();
    void play(const std::string& clip);
    std::vector<std::string> played_;
};

}  // namespace game
