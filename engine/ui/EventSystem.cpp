/*
 * Turns sampled touches into pointer calls, using state held per engine: one capture per finger
 * that went down on UI, plus the selected component. On Began, process() picks the receiver with
 * raycast() and handlerOf() and stores a capture; later phases go to that captured handler
 * wherever the finger moves. Release marks the capture as ending, and the next process() call
 * erases it.
 */
#include "engine/ui/EventSystem.h"

#include <map>

#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {
namespace {

struct Capture {
    Ref<Component> handler;  // may be null: the target blocks the tap but nothing handles it
    Vec2 pressPosition;
    bool ending = false;  // ended last frame: dropped at the next routing
};

struct State {
    std::map<int, Capture> captures;
    Ref<Component> selected;
};

State& state() { return Engine::currentModuleState<State>(); }

// Null for a null component too, so callers can pass an empty capture's handler straight in.
PointerHandler* asHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

}  // namespace

std::vector<Graphic*> EventSystem::raycastAll(Vec2 screen) {
    std::vector<Graphic*> out;
    for (Canvas* canvas : Canvas::rootsTopFirst()) {
        std::vector<Graphic*> inCanvas;  // drawing order
        canvas->walk([&](GameObject& go, const UiNode& node) {
            for (auto& c : go.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                // coversScreen is tested first, so such a graphic is hit without consulting its
                // geometry.
                if (g && g->raycastTarget && g->isActiveAndEnabled() &&
                    (g->coversScreen || g->hitTest(node, screen)))
                    inCanvas.push_back(g);
            }
        });
        // walk() gives drawing order, so each canvas is appended reversed: graphics drawn A, B, C
        // come out as C, B, A.
        out.insert(out.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return out;
}

Graphic* EventSystem::raycast(Vec2 screen) {
    auto all = raycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

Component* EventSystem::handlerOf(const Graphic& graphic) {
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            if (!dynamic_cast<PointerHandler*>(c.get())) continue;
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // A disabled handler is passed over and the search goes on up through the parents.
            if (b && !b->isActiveAndEnabled()) continue;
            return c.get();
        }
    }
    return nullptr;
}

bool EventSystem::isPointerOverUI(int fingerId) { return state().captures.count(fingerId) > 0; }

Component* EventSystem::selected() { return state().selected.get(); }

void EventSystem::setSelected(Component* c) {
    State& s = state();
    Component* old = s.selected.get();
    if (old == c) return;
    // Stored before onDeselect() runs, so a handler that asks selected() there already sees the
    // new value.
    s.selected = Ref<Component>(c);
    if (auto* h = asHandler(old)) h->onDeselect();
}

void EventSystem::process() {
    State& s = state();
    // Ended captures last until here so that isPointerOverUI() still holds during the frame of the
    // release.
    std::erase_if(s.captures, [](const auto& kv) { return kv.second.ending; });
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::touch(i);
        PointerEvent ev{t.fingerId, t.position, t.position};
        if (t.phase == TouchPhase::Began) {
            Graphic* hit = raycast(t.position);
            Component* handler = hit ? handlerOf(*hit) : nullptr;
            // A tap anywhere else takes the keyboard focus away.
            if (s.selected && s.selected.get() != handler) setSelected(nullptr);
            // Without a capture, this finger's later phases are ignored, even if it slides onto a
            // button.
            if (!hit) continue;
            // Stored even with a null handler, so the touch still counts as over the UI.
            s.captures[t.fingerId] = Capture{Ref<Component>(handler), t.position, false};
            if (auto* h = asHandler(handler)) h->onPointerDown(ev);
            // A press and release in one sampled frame never happens (input splits them), so done here.
            continue;
        }
        auto it = s.captures.find(t.fingerId);
        if (it == s.captures.end() || it->second.ending) continue;
        Capture& cap = it->second;
        ev.pressPosition = cap.pressPosition;
        Component* handler = cap.handler.get();
        if (t.phase == TouchPhase::Moved) {
            if (auto* h = asHandler(handler)) h->onDrag(ev);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            cap.ending = true;
            if (auto* h = asHandler(handler)) {
                h->onPointerUp(ev);
                // The handler may have been disabled by its own up call; a click needs it still there.
                Graphic* hit = t.phase == TouchPhase::Ended ? raycast(t.position) : nullptr;
                // Handlers are compared, not graphics: pressing a button's label and releasing on
                // its background still clicks. A canceled touch gets the up call but no click.
                if (hit && cap.handler.get() && handlerOf(*hit) == cap.handler.get()) {
                    if (auto* h2 = asHandler(cap.handler.get())) h2->onPointerClick(ev);
                }
            }
        }
    }
}

}  // namespace engine::ui
