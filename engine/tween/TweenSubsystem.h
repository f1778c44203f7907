#pragma once
// The subsystem that owns and advances every tween of the running engine (frame phase "animate").
#include <memory>
#include <vector>

#include "engine/object/Subsystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSubsystem final : public Subsystem {
public:
    const char* name() const override { return "tween"; }
    void animate() override;
    void shutdown() override;

    // The running engine's tween system, or null when it has none.
    static TweenSubsystem* current();
    // Takes a new tween; it first advances in the next animation phase (this frame's when made before it).
    Tween& add(std::shared_ptr<Tween> t);
    int killAll(Object& target, bool complete);
    int activeCount() const;

private:
    std::vector<std::shared_ptr<Tween>> active_;
    std::vector<std::shared_ptr<Tween>> pending_;
};

}  // namespace engine
