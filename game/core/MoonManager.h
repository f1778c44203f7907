#pragma once
// The moon of a sky: shown on one scene start in `chanceOneIn` (by default one in three), at a random
// whole x from -2 to 2 and y 2, with a sprite drawn from `list`; otherwise it is removed on the first frame.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class MoonManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Sprite>> list;
    engine::Ref<engine::SpriteRenderer> render;
    int chanceOneIn = 3;

    void start() override;

    static void describe(engine::TypeInfo<MoonManager>& t) {
        t.field("list", &MoonManager::list)
            .field("render", &MoonManager::render)
            .field("chanceOneIn", &MoonManager::chanceOneIn);
    }
};

}  // namespace game
