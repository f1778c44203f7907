/*
 * Runs once at start: each direct child without a slicing component gets one, set up like this
 * object's own. Deeper descendants are not visited.
 */
#include "game/world/Slicer2DManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace game {

void Slicer2DManager::start() {
    slice2D = getComponent<engine::kits::Sliceable2D>();
    int made = 0;
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::GameObject& child = transform().child(i)->gameObject();
        if (child.getComponent<engine::kits::Sliceable2D>()) continue;
        auto& added = child.addComponent<engine::kits::Sliceable2D>();
        added.setEnabled(true);
        // With no component here to copy from, the child keeps the new component's own settings.
        if (slice2D) added.copySettingsFrom(*slice2D);
        ++made;
    }
    engine::Log::info("slicing: \"" + gameObject().name() + "\" makes " + std::to_string(made) +
                      " of its parts sliceable");
}

}  // namespace game
