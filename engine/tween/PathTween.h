#pragma once
// PathTween: a designer-made flight along waypoints, started on the object's first frame when `autoPlay`
// is on, with an optional completion call bound in data.
//
//   { "type": "PathTween", "waypoints": [[0, 2], [1, 3]], "duration": 2, "pathType": "CatmullRom",
//     "onComplete": {"call": "Rocket.moveComplete"} }
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/tween/DesignerTween.h"

namespace engine {

class PathTween : public DesignerTween {
public:
    // Points to pass through after the start position (world units; local ones with isLocal).
    std::vector<Vec3> waypoints;
    // With relative, the waypoints are offsets from the position at the start.
    bool relative = false;
    bool isLocal = false;
    PathType pathType = PathType::Linear;

    // Starts the flight from the current position (a running one is killed first, without completing).
    void play() override;
    static void describe(TypeInfo<PathTween>& t);
};

}  // namespace engine
