#pragma once
// A busy level for the benchmarks: the real E1 under the bot, its launchers throwing the level's own items
// (every kind of its records in turn, so the pile is the level's mix) once a frame until `target` dynamic
// bodies are alive, then only as fast as things leave through the drain, so the count holds.
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "E1Run.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/MainScript.h"
#include "game/level/ShotBallMachine.h"

namespace bench {

inline int dynamicBodies(const b2World& w) {
    int n = 0;
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody;
    return n;
}

class BusyE1 {
public:
    BusyE1(bool draw, int target, uint64_t seed = 11)
        : run(draw, seed),
          physics(engine::SceneManager::activeScene().extension<engine::PhysicsWorld>()),
          target_(target) {
        if (auto* main = engine::GameObject::findObjectOfType<game::MainScript>())
            for (auto& record : main->listLevel)
                if (record.item) items_.push_back(record.item);
    }

    // Runs frames until the level holds its bodies (two minutes at most); the frames it took.
    int fill() {
        int frames = 0;
        while (live() < target_ && frames < 60 * 120) frame(), ++frames;
        return frames;
    }
    // One frame: the launchers set for it, the bot, then the engine's frame; the engine's frame in
    // milliseconds of wall time.
    double frame() {
        const bool want = live() < target_;
        const float dt = float(run.h.frameTime());
        for (auto* m : engine::GameObject::findObjectsOfType<game::ShotBallMachine>()) {
            m->timeDelayShot = dt;
            if (!items_.empty()) m->ball = items_[next_++ % items_.size()];
            m->setEnabled(want);
        }
        run.bot.update(dt);
        auto t0 = std::chrono::steady_clock::now();
        run.h.runFrames(1);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    int live() { return dynamicBodies(physics.box2d()); }

    E1Run run;
    engine::PhysicsWorld& physics;

private:
    int target_;
    std::vector<engine::Ref<engine::GameObject>> items_;
    size_t next_ = 0;
};

}  // namespace bench
