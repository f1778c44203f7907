#pragma once
// The run controller of a level scene: owns the run state, brings a launcher pair every 8 s of level
// time, counts passed sheep, ends the run on the first death and opens the results panel 3 s later.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/MyEvent.h"

namespace game {

class WinPanel;

class MainScript : public engine::Behaviour {
public:
    // One kind of launcher pair the level may bring.
    struct Level {
        std::string id;                        // label shown on both launchers
        engine::Ref<engine::GameObject> item;  // regular item (template)
        float timeDelayShot = 0.2f;            // seconds between two throws
        float powermin = 0;                    // lower end of the force, given negated
        float power = 120;                     // upper end of the force
        static void describe(engine::StructInfo<Level>& s) {
            s.field("id", &Level::id)
                .field("item", &Level::item)
                .field("timeDelayShot", &Level::timeDelayShot);
            s.field("powermin", &Level::powermin).field("power", &Level::power);
        }
    };

    // ---- settings ----
    engine::Ref<WinPanel> winPanel;
    engine::Ref<engine::GameObject> ShotMachine_Left;  // launcher templates
    engine::Ref<engine::GameObject> ShotMachine_Right;
    engine::Ref<engine::Transform> posLeft;  // where the launchers appear
    engine::Ref<engine::Transform> posRight;
    std::vector<Level> listLevel;
    engine::Ref<engine::ui::Text> Number;  // text showing the passed count
    engine::Ref<engine::GameObject> PauseMenu;
    engine::Ref<engine::GameObject> dialogFarmPrelab;  // farm dialog template

    // ---- operations for the scene's controls ----
    // Starts a run.
    void StartGame();
    // Pauses (time scale 0.1, pause menu shown) or resumes.
    void showMenuPause(bool isPause);
    // Opens the farm dialog, made once from its template.
    void onFarmClick();
    // Opens the leaderboard, signing in first when needed.
    void RankClick();
    // Ends the run and shows the results panel 3 s later (only the first call of a run counts).
    void gameWinUI();
    // Marks the run over and paused without showing anything.
    void gameWin();
    // Reloads the level.
    void gameReplay();
    // Retires a launcher whose slide ended: it stops, moves `to` units along x over 2 s, and is removed.
    void moveComplete(engine::GameObject* ob, float to);

    // ---- event handlers ----
    void StartGame(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void StopGame(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void PassSheep(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void SwampSheep(engine::GameObject* obj, const EventText& param, const EventText& param2);
    void ShowFarmDialog(engine::GameObject* obj, const EventText& param, const EventText& param2);

    // The next step of the launch schedule, level seconds.
    float scheduleTime() const { return time; }
    engine::GameObject* farmDialog() const { return dialogFarm.get(); }

    // Reads the level code and number from a scene name; a name without a code changes nothing.
    static void parseLevelCode(const std::string& sceneName);

    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    // Leaving the level (the pause menu's way out, the back key, a reload, the window closing) ends the
    // run in progress: its count is stored as best and reported, as the results panel would.
    void onDestroy() override;
    // The app going into the background may be the last the game sees of the run: it is counted then.
    void onApplicationPause(bool paused) override;

    static void describe(engine::TypeInfo<MainScript>& t);

private:
    void bringLauncherPair();
    engine::GameObject* makeLauncher(const engine::Ref<engine::GameObject>& prefab,
                                     const engine::Ref<engine::Transform>& pos, const Level& record,
                                     float power);
    // Slides a new launcher down from `from`; when the slide ends it is retired `retireBy` along x.
    void slide(engine::GameObject& launcher, engine::Vec3 from, float retireBy);
    engine::Routine startAfterRetry();
    engine::Routine blockSheep();
    engine::Routine showResults();
    engine::Routine clearDialogFlagLater();

    // Counts the end of a run started here that no results panel has counted yet.
    void recordLeftRun();

    engine::Ref<engine::GameObject> dialogFarm;
    float time = 0;
    bool warnedEmptyList_ = false;
    bool runStarted_ = false;  // a run began in this level: leaving it counts its end
};

}  // namespace game
