/*
 * Gives tweens set up in data their shared playback: start calls play, a derived class makes the
 * tween there and passes it to begin, and begin applies the settings and keeps the handle that
 * kill and complete act on.
 */
#include "engine/tween/DesignerTween.h"

namespace engine {

void DesignerTween::describe(TypeInfo<DesignerTween>& t) {
    t.field("duration", &DesignerTween::duration)
        .field("delay", &DesignerTween::delay)
        .field("easeType", &DesignerTween::easeType)
        .field("loops", &DesignerTween::loops)
        .field("loopType", &DesignerTween::loopType)
        .field("isIndependentUpdate", &DesignerTween::isIndependentUpdate)
        .field("autoPlay", &DesignerTween::autoPlay)
        .field("onComplete", &DesignerTween::onComplete);
    t.method("play", &DesignerTween::play)
        .method("kill", &DesignerTween::kill)
        .method("complete", &DesignerTween::complete);
}

void DesignerTween::start() {
    if (autoPlay) play();
}

void DesignerTween::begin(Tween& made, bool withEase) {
    if (withEase) made.ease(easeType);
    made.loops(loops, loopType).delay(delay).independentOfTimeScale(isIndependentUpdate);
    if (!onComplete.typeName.empty()) {
        // The callback holds its own copy, so changing the field later does not affect a tween
        // already running.
        BoundCall call = onComplete;
        made.onComplete([call] { call.invoke(); });
    }
    tween_ = made;
}

}  // namespace engine
