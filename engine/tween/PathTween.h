#pragma once
// PathTween: a designer-made flight along waypoints, started on the object's first frame when `autoPlay`
// is on, with an optional completion call bound in data.
//
//   { "type": "PathTween", "waypoints": [[0, 2], [1, 3]], "duration": 2, "pathType": "CatmullRom",
//     "onComplete": {"call": "Rocket.moveComplete"} }
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {

class PathTween : public Behaviour {
public:
    // Points to pass through after the start position (world units; local ones with isLocal).
    std::vector<Vec3> waypoints;
    // With relative, the waypoints are offsets from the position at the start.
    bool relative = false;
    bool isLocal = false;
    PathType pathType = PathType::Linear;
    float duration = 1;
    float delay = 0;
    Ease easeType = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool isIndependentUpdate = false;
    bool autoPlay = true;
    BoundCall onComplete;

    // Starts the flight from the current position (a running one is killed first, without completing).
    void play();
    // Stops where it is; no completion call.
    void kill();
    // Jumps to the last waypoint and makes the completion call.
    void complete();
    const TweenHandle& tween() const { return tween_; }
    bool isPlaying() const { return tween_.isActive(); }

    void start() override;
    void onDestroy() override;
    static void describe(TypeInfo<PathTween>& t);

private:
    TweenHandle tween_;
};

}  // namespace engine
