#pragma once
// The rating dialog: the player picks one to five stars. Four or five send them to the game's store page
// and the dialog is never offered again ("Rated"); fewer turn it into a feedback form that thanks them and
// closes. Closing tells the listener OnNo. The back key closes it like its X.
#include <memory>
#include <string>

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

class DialogRate : public engine::Behaviour {
public:
    static inline const char* const kTemplate = "Quillmoor/DialogRate 2";

    bool canDestroy = true;  // on closing destroy the dialog, else only deactivate it
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";
    engine::Ref<engine::ui::Image> star1, star2, star3, star4, star5;
    engine::Ref<engine::Sprite> star_Unselect, star_Selected;
    engine::Ref<engine::GameObject> panelRate;      // the stars
    engine::Ref<engine::GameObject> panelFeedback;  // the form
    engine::Ref<engine::GameObject> btnClose2;      // shown once a star was pressed
    engine::Ref<engine::ui::Text> tvwRate;          // the action button's label; it also says what it does
    engine::Ref<engine::Component> editText;        // the feedback text (an input field)

    // Opens the dialog under "UICanvas" unless the player has rated; null when not shown.
    static engine::GameObject* ShowDialogRating(std::shared_ptr<DialogConfirmListener> listener = nullptr);
    void setListener(std::shared_ptr<DialogConfirmListener> listener) {
        readyListener_ = std::move(listener);
    }
    // A star was pressed (1..5; more selects all five, 0 or less none).
    void onRatePress(int n);
    // The action button: rate (4 or 5 stars), else open the form, and on the second press send it.
    void RateIt();
    // The close buttons: closes without rating, so the dialog may be offered again.
    void NoRateIt();
    // A quick answer: appends " - " and the text to the feedback.
    void addTextToFeedback(const std::string& text);
    int starNumber() const { return starNumber_; }

    void start() override;
    static void describe(engine::TypeInfo<DialogRate>& t);

private:
    void sendFeedback();
    void closeDialog();
    engine::Routine normalSpeedSoon();
    engine::Routine hideSoon();
    int starNumber_ = 5;
    bool closing_ = false;  // one close per dialog: a second tap during the hide clip does nothing
    std::shared_ptr<DialogConfirmListener> readyListener_;
};

}  // namespace game
