#pragma once
// The component of a confirm-dialog template: shows title, message and two buttons, answers OK or No
// (the back key answers No), runs its show and hide clips and, when asked, freezes the game meanwhile.
//
// A dialog that froze the game (PauseOnStart) always gives normal speed back when it is answered: at once
// when it is destroyed or hidden, and 0.5 s of real time later when it plays its hide clip and stays —
// game time does not pass while the game is frozen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DialogConfirmListener.h"

namespace game {

class DialogConfirmControl : public engine::Behaviour {
public:
    bool PauseOnStart = false;            // freeze the game (time scale 0) 0.2 s after the dialog starts
    engine::Ref<engine::ui::Text> title;  // texts
    engine::Ref<engine::ui::Text> mess;
    engine::Ref<engine::ui::Text> btn1Text;
    engine::Ref<engine::ui::Text> btn2Text;
    engine::Ref<engine::ui::Image> btn1img;  // picture of the first button
    engine::Ref<engine::GameObject> close;   // the close button
    bool destroyOnDimiss = true;             // destroy when answered; else the object stays
    bool activeAnimation = true;             // play the show and hide clips
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";

    std::function<void()> callbackYes;
    std::function<void()> callbackNo;
    std::shared_ptr<DialogConfirmListener> readyListener;

    // Shows the dialog again: sets the flag, makes it visible and plays the show clip.
    void Show();
    void setListener(std::shared_ptr<DialogConfirmListener> rl) { readyListener = std::move(rl); }
    void setText(const std::string& str);
    void setTitle(const std::string& str);
    // An empty text leaves the label as it is.
    void setBtn1Name(const std::string& str);
    void setBtn2Name(const std::string& str);
    // A missing picture leaves the button as it is.
    void setBtn1Image(engine::Sprite* img);
    void setVisiableButtonClose(bool isShow);
    void SetActiveAnimation(bool isActive) { activeAnimation = isActive; }
    void setAction(std::function<void()> yes, std::function<void()> no);
    // Bound to the OK and No buttons.
    void onConfirmPostYes();
    void onConfirmPostNo();
    // Plays the hide clip only.
    void PlayAnimHide();

    // Clip names asked of this dialog's clip player, in order (diagnostics, tests).
    const std::vector<std::string>& playedAnimations() const { return played_; }

    void start() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(engine::TypeInfo<DialogConfirmControl>& t);

private:
    void play(const std::string& clip);
    void answer(bool yes);
    void closeDialog();
    engine::Routine pauseSoon();
    engine::Routine resumeSoon();

    std::vector<std::string> played_;
    engine::RoutineId pauseRoutine_ = 0;
    bool froze_ = false;
    bool answered_ = false;
};

}  // namespace game
