#pragma once
// Animator: named states, each playing a clip. `play(stateName)` switches at once and starts the state's
// clip from its first frame; curves may drive children by path ("Panel/Title"). With `defaultState`, the
// state starts whenever the component is enabled.
//
//   { "type": "Animator", "defaultState": "Idle",
//     "states": [ {"name": "DialogShow", "clip": "@clips/DialogShow"},
//                 {"name": "Dance", "clip": "@clips/BalloonDance", "speed": 1.5} ] }
#include <string>
#include <vector>

#include "engine/anim/AnimSubsystem.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    static void describe(StructInfo<AnimatorState>& s) {
        s.field("name", &AnimatorState::name)
            .field("clip", &AnimatorState::clip)
            .field("speed", &AnimatorState::speed);
    }
};

class Animator : public Behaviour, public Animated {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    // Advance with real time, so dialogs animate while the game is frozen.
    bool unscaledTime = false;

    // Switches to the named state from its first frame. Unknown names are logged and ignored.
    void play(const std::string& stateName);
    // Stops advancing; the object keeps its current pose.
    void stopPlayback() { player_.stop(); }
    bool isPlaying() const { return player_.isPlaying(); }
    // The state played last ("" before any).
    const std::string& currentState() const { return current_; }
    bool hasState(const std::string& name) const;

    void onEnable() override;
    void onDisable() override;
    void advanceAnimation(float scaledDelta, float unscaledDelta) override;
    static void describe(TypeInfo<Animator>& t);

private:
    void playState(std::string name) { play(name); }
    ClipPlayer player_;
    std::string current_;
};

}  // namespace engine
