#pragma once
// Showing and hiding objects held as settings: a missing reference skips the step.
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

inline void setShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->setActive(shown);
}
inline bool isShown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace game
