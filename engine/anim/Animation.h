#pragma once
// Animation: plays named clips on its object. Clips are listed in `clips` (resources "@clips/<name>");
// `clip` is the default one, played when the component is enabled if `playAutomatically` is on.
//
//   { "type": "Animation", "clips": ["@clips/ShowPopup_Zoom", "@clips/HidePopup_AlphaHide"],
//     "playAutomatically": false, "unscaledTime": true }
#include <string>
#include <vector>

#include "engine/anim/AnimSubsystem.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

class Animation : public Behaviour, public Animated {
public:
    Ref<AnimationClip> clip;
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;
    // Advance with real time, so a dialog still animates while the game is frozen.
    bool unscaledTime = false;

    // Plays the default clip from its start; false when there is none.
    bool play();
    // Plays the listed clip of that name from its start. Unknown names are logged and ignored (false).
    bool play(const std::string& name);
    // Whether any clip, or the named one, is playing.
    bool isPlaying() const { return player_.isPlaying(); }
    bool isPlaying(const std::string& name) const;
    // Stops; the object keeps its current pose.
    void stop() { player_.stop(); }
    // The listed clip of that name, or null.
    AnimationClip* getClip(const std::string& name) const;

    void onEnable() override;
    void onDisable() override;
    void advanceAnimation(float scaledDelta, float unscaledDelta) override;
    static void describe(TypeInfo<Animation>& t);

private:
    bool playByName(std::string name) { return play(name); }
    ClipPlayer player_;
};

}  // namespace engine
