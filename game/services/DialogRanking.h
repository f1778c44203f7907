#pragma once
// The ranking dialog: three board buttons and an achievements button. A signed-in player gets the game
// service's screen; anyone else a prompt to sign in first. While it is open the exit prompt leaves the
// back key alone; the back key closes it like its X.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"

namespace game {

class DialogRanking : public engine::Behaviour {
public:
    static inline const char* const kTemplate = "Quillmoor/DialogRanking";

    bool canDestroy = true;  // on closing destroy the dialog, else only hide it
    std::string anim_Show = "ShowPopup_Zoom";
    std::string anim_Hide = "HidePopup_AlphaHide";

    // Opens the dialog under "UICanvas"; null when the canvas or template is missing.
    static engine::GameObject* show();
    // The board buttons. Each opens its own board: "gameServices.boards.easy|medium|hard" in the config,
    // falling back to the board the results panel reports to.
    void showLevelEasy();
    void showLevelMedium();
    void showLevelHard();
    void showAchievement();
    void CloseClick();
    // The board a button opens ("easy", "medium" or "hard").
    static std::string boardId(const std::string& level);

    void start() override;
    static void describe(engine::TypeInfo<DialogRanking>& t);

private:
    void showBoard(const std::string& level);
    // "Sign in first?" with OK starting a sign-in and a toast telling how it went.
    static void notConnected();
    engine::Routine hideSoon();
    bool closing_ = false;
};

}  // namespace game
