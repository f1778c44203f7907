#pragma once
// Texts held as component references: any component that is an engine::TextHolder (UI text, label).
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Ref.h"

namespace game {

// Writes `text` into the component when it is a text holder; a missing reference skips the step.
template <class T>
inline void setText(const engine::Ref<T>& c, const std::string& text) {
    if (auto* t = dynamic_cast<engine::TextHolder*>(c.get())) t->setText(text);
}
// The component's text, or "" when it is missing or not a text.
template <class T>
inline std::string getText(const engine::Ref<T>& c) {
    if (auto* t = dynamic_cast<engine::TextHolder*>(c.get())) return t->text();
    return {};
}

}  // namespace game
