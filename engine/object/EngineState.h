#pragma once
// Internal state of the engine's frame loop, shared by the object-model sources. Not for game code.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Clock.h"

namespace engine {

struct Engine::State {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;

    struct PendingLoad {
        std::string name;
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<PendingLoad> pendingLoads;

    // Behaviours whose onEnable ran and onDisable not yet, in the order they became live. Holes (null)
    // are compacted at the end of the frame.
    std::vector<Behaviour*> live;
    size_t liveHoles = 0;
    std::vector<Ref<Behaviour>> pendingStarts;

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroys;

    Clock clock;
};

}  // namespace engine
