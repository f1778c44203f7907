#pragma once
// A list of sprites set in content, for components that pick one (the sheep label's picture).
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace game {

class SpriteGroup : public engine::Component {
public:
    std::vector<engine::Ref<engine::Sprite>> sprites;

    static void describe(engine::TypeInfo<SpriteGroup>& t) { t.field("sprites", &SpriteGroup::sprites); }
};

}  // namespace game
