#pragma once
// A star image of the results panel that the panel's animation or controls turn into a grey star.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace game {

class StarWinPanelChange : public engine::Behaviour {
public:
    engine::Ref<engine::Sprite> star;  // the replacement picture; unset: change does nothing

    // Shows `star` on this object's image (or sprite renderer), tinted grey.
    void change();

    static void describe(engine::TypeInfo<StarWinPanelChange>& t) {
        t.field("star", &StarWinPanelChange::star);
        t.method("change", &StarWinPanelChange::change);
    }
};

}  // namespace game
