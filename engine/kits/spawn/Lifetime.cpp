/*
 * Schedules the object's destruction once, in start(), treating negative seconds as zero.
 */
#include "engine/kits/spawn/Lifetime.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"

namespace engine::kits {

void Lifetime::start() { destroy(&gameObject(), std::max(0.0f, seconds)); }

}  // namespace engine::kits
