#include "engine/tween/PathTween.h"

#include "engine/object/GameObject.h"

namespace engine {

void PathTween::describe(TypeInfo<PathTween>& t) {
    t.field("waypoints", &PathTween::waypoints)
        .field("relative", &PathTween::relative)
        .field("isLocal", &PathTween::isLocal)
        .field("pathType", &PathTween::pathType)
        .field("duration", &PathTween::duration)
        .field("delay", &PathTween::delay)
        .field("easeType", &PathTween::easeType)
        .field("loops", &PathTween::loops)
        .field("loopType", &PathTween::loopType)
        .field("isIndependentUpdate", &PathTween::isIndependentUpdate)
        .field("autoPlay", &PathTween::autoPlay)
        .field("onComplete", &PathTween::onComplete);
    t.method("play", &PathTween::play).method("kill", &PathTween::kill).method("complete", &PathTween::complete);
}

void PathTween::start() {
    if (autoPlay) play();
}

void PathTween::onDestroy() { tween_.kill(); }

void PathTween::kill() { tween_.kill(false); }

void PathTween::complete() { tween_.kill(true); }

void PathTween::play() {
    tween_.kill();
    std::vector<Vec3> points = waypoints;
    if (relative) {
        Vec3 origin = isLocal ? transform().localPosition() : transform().position();
        for (auto& p : points) p = origin + p;
    }
    Tween& t = tween::path(transform(), std::move(points), duration, pathType, isLocal);
    t.ease(easeType).loops(loops, loopType).delay(delay).independentOfTimeScale(isIndependentUpdate);
    if (!onComplete.typeName.empty()) {
        BoundCall call = onComplete;
        t.onComplete([call] { call.invoke(); });
    }
    tween_ = t;
}

}  // namespace engine
