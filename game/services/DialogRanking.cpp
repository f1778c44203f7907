/*
 * Routes the board and achievement buttons through a sign-in check, then on to the platform's game
 * service or to a sign-in prompt. Opening raises a flag in `Sevice`; closing lowers it, restores
 * normal speed and plays the hide clip. The dialog is then destroyed or only hidden, as
 * `canDestroy` says, and `closing_` keeps a second close from starting meanwhile.
 */
#include "game/services/DialogRanking.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/platform/Config.h"
#include "engine/platform/GameServices.h"
#include "engine/time/Time.h"
#include "game/core/CommonLib_ToastandDialog.h"
#include "game/core/DialogConfirm.h"
#include "game/core/PopupClips.h"
#include "game/core/Sevice.h"
#include "game/core/Texts.h"

namespace game {

namespace {
constexpr float kCloseDelay = 0.5f;
constexpr float kToastSeconds = 2.0f;
}  // namespace

void DialogRanking::describe(engine::TypeInfo<DialogRanking>& t) {
    t.field("canDestroy", &DialogRanking::canDestroy)
        .field("anim_Show", &DialogRanking::anim_Show)
        .field("anim_Hide", &DialogRanking::anim_Hide);
    t.method("showLevelEasy", &DialogRanking::showLevelEasy)
        .method("showLevelMedium", &DialogRanking::showLevelMedium)
        .method("showLevelHard", &DialogRanking::showLevelHard)
        .method("showAchievement", &DialogRanking::showAchievement)
        .method("CloseClick", &DialogRanking::CloseClick);
}

engine::GameObject* DialogRanking::show() { return DialogConfirm::create(kTemplate); }

std::string DialogRanking::boardId(const std::string& level) {
    std::string main = engine::Config::getString("gameServices.leaderboardId");
    std::string board = engine::Config::getString("gameServices.boards." + level);
    // With no entry for "gameServices.boards.easy", the easy button opens the main board.
    return board.empty() ? main : board;
}

void DialogRanking::start() {
    playPopupClip(gameObject(), anim_Show);
    // `DialogRate` sets and clears this same flag, so it does not tell which of the two dialogs is
    // open.
    Sevice::isDialogRateShow = true;
}

void DialogRanking::showLevelEasy() { showBoard("easy"); }
void DialogRanking::showLevelMedium() { showBoard("medium"); }
void DialogRanking::showLevelHard() { showBoard("hard"); }

void DialogRanking::showBoard(const std::string& level) {
    engine::GameServices& services = engine::GameServices::current();
    // Asked again on each press, so a sign-in made while the dialog is open counts at the next
    // one.
    if (!services.isSignedIn()) return notConnected();
    services.showLeaderboard(boardId(level));
}

void DialogRanking::showAchievement() {
    engine::GameServices& services = engine::GameServices::current();
    if (!services.isSignedIn()) return notConnected();
    services.showAchievements();
}

void DialogRanking::notConnected() {
    // The prompt carries a title, as every other dialog does.
    DialogConfirm::showDialogConfirm(
        tr("ranking.sign_in_title"), tr("ranking.sign_in_needed"), false, true, [] {
            // The callbacks capture nothing and make only static calls, so the answer may arrive
            // after the dialog has gone.
            engine::GameServices::current().signIn([](bool ok) {
                Toast::show(tr(ok ? "toast.connect_ok" : "toast.connect_failed"), kToastSeconds);
            });
        });
}

void DialogRanking::CloseClick() {
    if (closing_) return;
    closing_ = true;
    engine::Time::setTimeScale(1);
    playPopupClip(gameObject(), anim_Hide);
    Sevice::isDialogRateShow = false;
    if (canDestroy) {
        // `closing_` stays true on this path, so clicks during the half second before removal do
        // nothing.
        engine::destroy(&gameObject(), kCloseDelay);
        return;
    }
    startCoroutine(hideSoon());
}

engine::Routine DialogRanking::hideSoon() {
    co_await engine::waitSeconds(kCloseDelay);
    // The hidden dialog is kept, so the guard is lifted to let it be closed again.
    closing_ = false;
    gameObject().setActive(false);
}

}  // namespace game
