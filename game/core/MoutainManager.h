#pragma once
// Background variants (its children): exactly one shows, drawn at random on the first frame and again at
// every "StartGame" (each retry).
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"

namespace game {

class MoutainManager : public engine::Behaviour {
public:
    void start() override { pick(); }
    void onEnable() override;
    void onDisable() override;
    void StartGame(engine::GameObject*, const EventText&, const EventText&) { pick(); }

    static void describe(engine::TypeInfo<MoutainManager>&) {}

private:
    void pick();
};

}  // namespace game
