#pragma once
// The effect a sheep's death and a balloon's pop leave behind: made at a point, it rises half a unit over
// 1 s (linear) and is removed, grows from a fifth of its size over 0.5 s, and lets its "Question" children go
// so the question marks stay where they appeared.
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"

namespace game {

// Creates the effect from `effectTemplate` at `at` (no rotation, no parent) and starts it. The effect owns
// its tweens, so it goes even when whatever made it is gone first.
engine::GameObject& playRisingEffect(const engine::GameObject& effectTemplate, engine::Vec3 at);

}  // namespace game
