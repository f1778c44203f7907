#pragma once
// Blocks that break together: when the block carrying this is killed, the listed blocks break instead.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace game {

class GroupBox : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> mainItems;  // block objects; unset entries are skipped

    const std::vector<engine::Ref<engine::GameObject>>& MainItems() const { return mainItems; }

    static void describe(engine::TypeInfo<GroupBox>& t) { t.field("mainItems", &GroupBox::mainItems); }
};

}  // namespace game
