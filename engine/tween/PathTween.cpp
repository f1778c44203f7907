/*
 * Plays a flight described in data by building a path tween and handing it to
 * DesignerTween::begin.
 */
#include "engine/tween/PathTween.h"

#include "engine/object/GameObject.h"

namespace engine {

void PathTween::describe(TypeInfo<PathTween>& t) {
    t.field("waypoints", &PathTween::waypoints)
        .field("relative", &PathTween::relative)
        .field("isLocal", &PathTween::isLocal)
        .field("pathType", &PathTween::pathType)
        .base<DesignerTween>();
}

void PathTween::play() {
    kill();
    // A copy, because adding the origin to the field itself would shift the waypoints further on
    // each play.
    std::vector<Vec3> points = waypoints;
    if (relative) {
        Vec3 origin = isLocal ? transform().localPosition() : transform().position();
        for (auto& p : points) p = origin + p;
    }
    begin(tween::path(transform(), std::move(points), duration, pathType, isLocal));
}

}  // namespace engine
