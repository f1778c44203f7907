#pragma once
// The end-of-run panel of a level: shows the sheep passed in the run, keeps the best such count in the
// progress store and reports the count to the leaderboard, signing in first when needed. Its buttons
// start a new run, open the farm dialog or open the leaderboard.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class WinPanel : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> txtSheep;  // the run's count
    engine::Ref<engine::ui::Text> txtBest;   // "Best Score: n" or "New Best Score: n"
    engine::Ref<engine::ui::Text> txtCause;  // why the run ended ("A saw hit a sheep"); may be unset
    // The dim over the level behind the panel: shown with the panel, not scaled with it; may be unset.
    engine::Ref<engine::GameObject> dim;

    // Makes the panel visible: from scale 2 down to 1 over 0.6 s. Called by the run controller.
    void Show();
    // Shrinks the panel to 0 over 0.3 s, then makes it invisible.
    void Hide();
    // Raises "StartGame": the run controller starts a new run 2 s later.
    void RetryClick();
    // Raises "ShowFarmDialog": the run controller opens the farm dialog.
    void onFramCLick();
    // Opens the leaderboard when signed in; otherwise only a toast (no sign-in).
    void RankClick();
    // Times Show was called (diagnostics, tests).
    int showCount() const { return showCount_; }

    // Each opening re-reads the count and the best, stores a new best and reports the count.
    void onEnable() override;

    // Counts the end of the current run with `pass` sheep when nothing has counted it yet: a new best is
    // stored and the count is reported to the leaderboard. Leaving a run (the run controller) calls it; a
    // run whose results panel has opened is counted already. True when it was a new best.
    static bool recordRun(int pass);

    static void describe(engine::TypeInfo<WinPanel>& t) {
        t.field("txtSheep", &WinPanel::txtSheep).field("txtBest", &WinPanel::txtBest);
        t.field("txtCause", &WinPanel::txtCause).field("dim", &WinPanel::dim);
        t.method("Show", &WinPanel::Show).method("Hide", &WinPanel::Hide);
        t.method("RetryClick", &WinPanel::RetryClick).method("onFramCLick", &WinPanel::onFramCLick);
        t.method("RankClick", &WinPanel::RankClick);
    }

private:
    static bool countRun(int pass);
    static void reportScore(int pass);
    int showCount_ = 0;
};

}  // namespace game
