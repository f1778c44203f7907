#include "game/core/BackClose.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

namespace {
// The open panels of this engine, in the order they opened (the last is on top).
struct OpenPanels {
    std::vector<engine::Ref<BackClose>> stack;

    // The topmost panel still open: one already answered is only playing its hide clip, and the key
    // goes to what lies beneath it.
    BackClose* top() {
        std::erase_if(stack, [](const engine::Ref<BackClose>& r) {
            return !r || !r->gameObject().activeInHierarchy();
        });
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (!BackClose::isAnswered(**it)) return it->get();
        return nullptr;
    }
};
OpenPanels& panels() { return engine::Engine::currentModuleState<OpenPanels>(); }
}  // namespace

void BackClose::onEnable() {
    answered_ = false;
    auto& s = panels().stack;
    std::erase_if(s, [this](const engine::Ref<BackClose>& r) { return !r || r.get() == this; });
    s.emplace_back(this);
}

void BackClose::onDisable() {
    std::erase_if(panels().stack, [this](const engine::Ref<BackClose>& r) { return !r || r.get() == this; });
}

bool BackClose::anyOpen() { return panels().top() != nullptr; }

bool BackClose::route() {
    if (!engine::Input::keyDown(engine::Key::Back)) return false;
    BackClose* top = panels().top();
    if (!top) return false;
    engine::Input::swallowKey(engine::Key::Back);
    top->answered_ = true;
    // Copied: a close call may destroy the panel and with it this list.
    std::vector<engine::BoundCall> calls = top->onBack;
    for (const engine::BoundCall& c : calls) c.invoke();
    return true;
}

bool BackClose::sceneBack() {
    route();
    return engine::Input::keyDown(engine::Key::Back);
}

}  // namespace game
