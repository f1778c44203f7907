#pragma once
// The dialog kit's entry points: each loads its template from "Quillmoor/", creates it under the scene's
// "UICanvas" (keeping the template's local pose) and configures it. Answers come only through the
// callbacks and listeners; the returned object (null when the canvas or template is missing) is for
// tests and tools.
#include <functional>
#include <memory>
#include <string>

#include "game/core/DialogConfirmListener.h"

namespace engine {
class GameObject;
}

namespace game {

// What the doubled-reward dialog offers to the kit to be filled.
class RewandAmountReceiver {
public:
    virtual ~RewandAmountReceiver() = default;
    virtual void SetAmount(int typeRewand, int number, int multiplier) = 0;
};

class DialogConfirm {
public:
    static inline const char* const kConfirmTemplate = "Quillmoor/DialogConfirm";
    static inline const char* const kRewandX2Template = "Quillmoor/DialogX2";
    static inline const char* const kRewandTimeTemplate = "Quillmoor/DialogTime";

    // A confirm dialog with a listener.
    static engine::GameObject* show(const std::string& title, const std::string& text, bool isShowClose,
                                    std::shared_ptr<DialogConfirmListener> listen);
    // A confirm dialog whose OK calls `yes` (no No callback); `isAnimation` plays or skips its clips.
    static engine::GameObject* showDialogConfirm(const std::string& title, const std::string& text,
                                                 bool isShowClose, bool isAnimation,
                                                 std::function<void()> yes);
    // The doubled-reward dialog, filled with the three values. One at a time: while one is on screen, asking
    // again returns it unchanged, so a second tap on the button that opened it cannot open a second grant.
    static engine::GameObject* showRewandX2(int typeRewand, int number, int multiplier);
    // The farm speed-up dialog; one at a time, as above.
    static engine::GameObject* showRewandTime();

    // Creates the template at `path` under "UICanvas"; null (logged) when either is missing.
    static engine::GameObject* create(const std::string& path);
};

class Toast {
public:
    static inline const char* const kTemplate = "Quillmoor/Toast";
    // Shows `str` for `time` seconds; toasts are not queued.
    static engine::GameObject* show(const std::string& str, float time);
};

}  // namespace game
