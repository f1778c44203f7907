#pragma once
// The end-of-run panel of a level. This holds the operations the run controller and the panel's buttons
// use; the opening (count, best score, leaderboard report) and its animations come with the panel's own work.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class WinPanel : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> txtSheep;  // the run's count
    engine::Ref<engine::ui::Text> txtBest;   // the best-score line

    // Makes the panel visible. Called by the run controller 3 s after a run ended.
    void Show();
    // Makes the panel invisible.
    void Hide();
    // Raises "StartGame": the run controller starts a new run 2 s later.
    void RetryClick();
    // Raises "ShowFarmDialog": the run controller opens the farm dialog.
    void onFramCLick();
    // Times Show was called (diagnostics, tests).
    int showCount() const { return showCount_; }

    static void describe(engine::TypeInfo<WinPanel>& t) {
        t.field("txtSheep", &WinPanel::txtSheep).field("txtBest", &WinPanel::txtBest);
        t.method("Show", &WinPanel::Show).method("Hide", &WinPanel::Hide);
        t.method("RetryClick", &WinPanel::RetryClick).method("onFramCLick", &WinPanel::onFramCLick);
    }

private:
    int showCount_ = 0;
};

}  // namespace game
