#pragma once
// Button: a tap on its raycast targets (a press and a release inside the same button) calls its bound
// calls from data (`onClick`), then its runtime listeners. While pressed its target graphic is tinted
// with pressedColor and the button shrinks to pressedScale; a button that is not interactable shows
// disabledColor and ignores taps (it still keeps them from what lies below).
#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class Graphic;

class Button final : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    std::vector<BoundCall> onClick;
    // The graphic that shows the press (default: the first graphic on the button's object).
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Size while pressed, as a fraction of the normal size (1 = no change).
    float pressedScale = 0.95f;

    // Adds a runtime listener, called after the bound calls on every click. Returns an id for removeListener.
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    // Removes every runtime listener (the bound calls from data stay).
    void removeAllListeners();
    int listenerCount() const { return int(listeners_.size()); }
    // Clicks the button as a tap would (nothing happens when it is not interactable or not active).
    void press();
    bool isPressed() const { return pressed_; }

    void awake() override;
    void update() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;

    static void describe(TypeInfo<Button>& t);

private:
    void refreshLook();
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
    bool pressed_ = false;
};

}  // namespace engine::ui
