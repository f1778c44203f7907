#pragma once
// Shared pieces of the platform-services tests: a scene with the UI canvas and the hub, the recording
// link opener, and what the player reads on screen (toasts, dialogs).
#include <memory>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/meta/MapManager.h"

namespace gametest {

// Installs a recording opener for the running engine and returns it (the engine owns it).
inline engine::FakeUrlOpener& recordLinks() {
    auto opener = std::make_unique<engine::FakeUrlOpener>();
    engine::FakeUrlOpener& ref = *opener;
    engine::UrlOpener::install(std::move(opener));
    return ref;
}

// A scene with an event manager, a "UICanvas" and a hub object "Hub"; `extra` adds to it.
inline void servicesScene(GameHarness& h, std::function<void(engine::Scene&)> extra = {}) {
    h.loadScene("MainMenu", [extra](engine::Scene& s) {
        engine::GameObject::create("EventManager").addComponent<game::EventManager>();
        engine::GameObject::create("UICanvas").addComponent<engine::ui::Canvas>();
        engine::GameObject::create("Hub").addComponent<game::MapManager>();
        if (extra) extra(s);
    });
}

// The children of "UICanvas" whose name contains `name`.
inline std::vector<engine::GameObject*> onCanvas(const std::string& name) {
    std::vector<engine::GameObject*> out;
    engine::GameObject* canvas = engine::GameObject::find("UICanvas");
    if (!canvas) return out;
    for (int i = 0; i < canvas->transform().childCount(); ++i) {
        auto& go = canvas->transform().child(i)->gameObject();
        if (go.name().find(name) != std::string::npos && !go.isDestroyRequested()) out.push_back(&go);
    }
    return out;
}

// The text of every toast on the canvas, in order (toasts write it on their first frame).
inline std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (auto* go : onCanvas("Toast"))
        if (auto* t = go->transform().find("BG/Text"))
            out.push_back(t->gameObject().getComponent<engine::ui::Text>()->text());
    return out;
}

}  // namespace gametest
