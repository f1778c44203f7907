#pragma once
// One trophy of the trophy screen, named as its treasure ("Treasure" + number): lit (its picture white)
// once that treasure has been found. Read on its first frame.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace game {

class ItemTropy : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> img;  // the trophy picture

    bool isLit() const { return lit_; }

    void start() override;

    static void describe(engine::TypeInfo<ItemTropy>& t) { t.field("img", &ItemTropy::img); }

private:
    bool lit_ = false;
};

}  // namespace game
