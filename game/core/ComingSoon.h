#pragma once
// The stand-in for a hub button whose feature is not in the game yet: a localized "coming soon" toast
// naming the feature, so no button is ever silent. Bound from data:
//   {"call": "ComingSoon.Show", "target": "/Hub", "arg": "farm"}
// The feature's name is the string "feature.<arg>"; the toast text is "toast.coming_soon" with "{0}"
// replaced by it.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace game {

class ComingSoon : public engine::Behaviour {
public:
    // Shows the toast for `feature` for 2 s; returns the toast (null without a canvas).
    static engine::GameObject* show(const std::string& feature);
    // Toast text for `feature` in the current language.
    static std::string text(const std::string& feature);

    void Show(const std::string& feature) { show(feature); }

    static void describe(engine::TypeInfo<ComingSoon>& t) { t.method("Show", &ComingSoon::Show); }
};

}  // namespace game
