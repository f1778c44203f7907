#pragma once
// ActiveToggle: lets content show or hide an object from a bound call (a button's onClick, an animation
// event): show(), hide() and setShown(flag) act on `target`, or on the toggle's own object when unset.
// A hidden object keeps its toggle, so a button elsewhere can bring it back.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"

namespace engine::ui {

class ActiveToggle : public Behaviour {
public:
    Ref<GameObject> target;  // the object to show or hide; unset: this object

    void show() { setShown(true); }
    void hide() { setShown(false); }
    void setShown(bool shown) { (target ? *target : gameObject()).setActive(shown); }

    static void describe(TypeInfo<ActiveToggle>& t) {
        t.field("target", &ActiveToggle::target);
        t.method("show", &ActiveToggle::show)
            .method("hide", &ActiveToggle::hide)
            .method("setShown", &ActiveToggle::setShown);
    }
};

}  // namespace engine::ui
