#pragma once
// EventSystem: routes touches to the UI after input is sampled, before update. A touch that begins over a
// raycast target goes to the topmost one only (canvases topmost first, then the hierarchy reversed: later
// siblings and children first); its handler gets down, drag, up and — when it ends over the same handler —
// click. Gameplay asks isPointerOverUI to leave such touches alone.
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Graphic;
class PointerHandler;

class EventSystem {
public:
    // The touch with this finger id began on a UI target (true through the frame it ends).
    static bool isPointerOverUI(int fingerId = 0);
    // The topmost raycast target under a screen point, or null.
    static Graphic* raycast(Vec2 screen);
    // Every raycast target under a screen point, topmost first.
    static std::vector<Graphic*> raycastAll(Vec2 screen);
    // The component that handles taps on `graphic` (it or a parent), or null.
    static Component* handlerOf(const Graphic& graphic);
    // The component with the keyboard focus (an input field), or null.
    static Component* selected();
    static void setSelected(Component* c);

    // Routes this frame's touches; called by the UI subsystem each frame.
    static void process();
};

}  // namespace engine::ui
