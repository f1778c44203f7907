#pragma once
// Removes its object 2 s of real time after its first frame, however slow the game runs meanwhile.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class DestroyTimer : public engine::Behaviour {
public:
    static constexpr double kMilliseconds = 2000;

    void start() override;
    void update() override;

    static void describe(engine::TypeInfo<DestroyTimer>&) {}

private:
    double startedAt_ = 0;
    bool done_ = false;
};

}  // namespace game
