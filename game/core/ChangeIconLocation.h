#pragma once
// Shows another picture in `image` (bound to controls that change an icon).
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

class ChangeIconLocation : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> image;

    void ChangeIcon(engine::Sprite* img) {
        if (image) image->sprite = engine::Ref<engine::Sprite>(img);
    }

    static void describe(engine::TypeInfo<ChangeIconLocation>& t) {
        t.field("image", &ChangeIconLocation::image);
        t.method("ChangeIcon", &ChangeIconLocation::ChangeIcon);
    }
};

}  // namespace game
