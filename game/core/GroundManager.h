#pragma once
// Gives every renderer of `imgs` one ground sprite drawn at random from `sprites` on the first frame.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class GroundManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Sprite>> sprites;
    std::vector<engine::Ref<engine::SpriteRenderer>> imgs;

    void start() override;

    static void describe(engine::TypeInfo<GroundManager>& t) {
        t.field("sprites", &GroundManager::sprites).field("imgs", &GroundManager::imgs);
    }
};

}  // namespace game
