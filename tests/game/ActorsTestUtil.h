#pragma once
// Small helpers for the actor and level tests: prefabs from JSON text, simple bodies, copies of a template in
// the scene, and an event counter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/EventManager.h"

namespace gametest {

// A detached template read from JSON; the test fails on any content error.
inline std::unique_ptr<engine::GameObject> prefab(const std::string& json) {
    std::vector<engine::ContentError> errors;
    auto go = engine::ContentLoader::loadPrefabJson(json, "test prefab", errors);
    EXPECT_TRUE(errors.empty()) << errors.size() << " content errors in " << json;
    return go;
}

// A tagged object with a box collider and, unless static, a body (gravity off unless asked).
inline engine::GameObject& body(const std::string& name, const std::string& tag, engine::Vec3 at,
                                float size = 0.5f, float gravity = 0, bool isStatic = false) {
    engine::GameObject& go = engine::GameObject::create(name);
    go.setTag(tag);
    go.transform().setPosition(at);
    if (!isStatic) go.addComponent<engine::Rigidbody2D>().setGravityScale(gravity);
    go.addComponent<engine::BoxCollider2D>().setSize({size, size});
    return go;
}

// Objects of the loaded scenes named as copies of the template `templateName`.
inline std::vector<engine::GameObject*> copiesOf(const std::string& templateName) {
    std::vector<engine::GameObject*> out;
    engine::GameObject::forEachObject([&](engine::GameObject& go) {
        if (go.name() == templateName + "(Clone)") out.push_back(&go);
    });
    return out;
}

// Counts one event name on the scene's bus while enabled; keeps the last sender.
class EventCounter : public engine::Behaviour {
public:
    std::string eventName;
    int count = 0;
    engine::Ref<engine::GameObject> lastSender;
    void listen(std::string name) {
        eventName = std::move(name);
        game::EventManager::StartListening(eventName, this, &EventCounter::heard);
    }
    void onDisable() override {
        if (!eventName.empty()) game::EventManager::StopListening(eventName, this, &EventCounter::heard);
    }
    void heard(engine::GameObject* sender, const game::EventText&, const game::EventText&) {
        ++count;
        lastSender = sender;
    }
};

}  // namespace gametest
