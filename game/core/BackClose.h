#pragma once
// The back key's one rule. A panel or dialog that the back key closes carries a BackClose whose `onBack`
// calls are its close (or No) button's. When the back key goes down, the topmost open one (the last
// enabled that is still active) takes it: its `onBack` runs once, and the key is gone for the rest of
// the frame. Only with no panel open does a scene's own back handling (KeyBack, the exit prompt, the
// level's pause) see the key; those ask `sceneBack()`.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class BackClose : public engine::Behaviour {
public:
    std::vector<engine::BoundCall> onBack;  // what the back key does to this panel (its close button's calls)

    // The back key went down this frame and no open panel took it: the scene may act on it.
    static bool sceneBack();
    // Some panel with a BackClose is open now.
    static bool anyOpen();
    // Hands this frame's back key to the topmost open panel; true when one took it. Idempotent per frame.
    static bool route();

    void onEnable() override;
    void onDisable() override;
    void update() override { route(); }

    static void describe(engine::TypeInfo<BackClose>& t) { t.field("onBack", &BackClose::onBack); }

    // The back key closed it since it opened (its hide clip may still be playing).
    static bool isAnswered(const BackClose& b) { return b.answered_; }

private:
    bool answered_ = false;
};

}  // namespace game
