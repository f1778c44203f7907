/*
 * Keeps a button's listeners and look, and turns pointer events into clicks. Down and up only move
 * the pressed_ flag; the click comes as its own event and goes through press(), the path that code
 * can also call. refreshLook() derives tint and scale afresh from the flags, so no earlier look
 * has to be undone.
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

int Button::addListener(std::function<void()> fn) {
    // Ids start at 1, so the 0 given back for an empty function never matches a listener.
    if (!fn) return 0;
    int id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void Button::removeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::removeAllListeners() { listeners_.clear(); }

void Button::press() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Calls may add or remove listeners (or destroy the button): walk copies.
    auto calls = onClick;
    auto listeners = listeners_;
    for (auto& c : calls) c.invoke();
    for (auto& l : listeners) l.fn();
}

void Button::awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(getComponent<Graphic>());
}

// Repeated every frame so that a plain write to interactable or a colour shows without a setter.
void Button::update() { refreshLook(); }

void Button::onDisable() {
    pressed_ = false;
    refreshLook();
}

void Button::refreshLook() {
    Color tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
    if (Graphic* g = targetGraphic.get()) g->stateTint = tint;
    if (auto* rt = getComponent<RectTransform>()) {
        float s = pressed_ && interactable ? pressedScale : 1.0f;
        rt->feedbackScale = {s, s};
    }
}

void Button::onPointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed_ = true;
    refreshLook();
}

// Does not test interactable: a button switched off in mid-press must still lose its pressed
// state.
void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    refreshLook();
}

void Button::onPointerClick(const PointerEvent&) { press(); }

void Button::describe(TypeInfo<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("pressedScale", &Button::pressedScale);
    t.method("press", &Button::press);
}

}  // namespace engine::ui
