#pragma once
// DesignerTween: what the designer components TweenAnimation and PathTween share — their playback settings
// (duration, delay, ease, loops, time-scale independence, autoplay on the first frame), the completion call
// bound in data, and play/kill/complete on the running tween.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {

class DesignerTween : public Behaviour {
public:
    float duration = 1;
    float delay = 0;
    Ease easeType = Ease::OutQuad;
    // -1: forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool isIndependentUpdate = false;
    bool autoPlay = true;
    // Called when the tween completes (not when it is killed or loops forever).
    BoundCall onComplete;

    // Starts the tween from the current values (a running one is killed first, without completing).
    virtual void play() = 0;
    // Stops the tween where it is; no completion call.
    void kill() { tween_.kill(false); }
    // Jumps to the end and makes the completion call.
    void complete() { tween_.kill(true); }
    // The running tween, or an inactive handle.
    const TweenHandle& tween() const { return tween_; }
    bool isPlaying() const { return tween_.isActive(); }

    void start() override;
    void onDestroy() override { tween_.kill(); }
    static void describe(TypeInfo<DesignerTween>& t);

protected:
    // Applies the playback settings to a tween just made by play() and keeps it as the running one.
    void begin(Tween& made, bool withEase = true);

private:
    TweenHandle tween_;
};

}  // namespace engine
