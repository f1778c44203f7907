/*
 * Destroys an object whenever update() finds it childless, even if it never had children.
 */
#include "engine/kits/spawn/DestroyWhenEmpty.h"

#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Transform.h"

namespace engine::kits {

void DestroyWhenEmpty::update() {
    if (transform().childCount() == 0) destroy(&gameObject());
}

}  // namespace engine::kits
