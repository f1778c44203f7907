/*
 * Delivers named events through one registered bus held in a static reference. The bus registers
 * itself in awake(), or earlier when StartListening() has to search for it, and gives up its place
 * when it is destroyed. Raising, unsubscribing and counting use the registered bus alone and do
 * not search the scene.
 */
#include "game/core/EventManager.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"

namespace game {

engine::Ref<EventManager> EventManager::instance;

void EventManager::awake() {
    if (!instance) {
        instance = this;
        return;
    }
    if (instance.get() == this) return;  // registered earlier by a subscribe's search
    // A second bus in the scene removes itself; subscriptions stay with the first.
    engine::destroy(&gameObject());
}

void EventManager::onDestroy() {
    // A surplus bus that removes itself also ends up here and must not clear the registration of
    // the first one.
    if (instance.get() == this) instance.reset();
}

void EventManager::TriggerEvent(const std::string& eventName, engine::GameObject* obj, const EventText& param,
                                const EventText& param2) {
    EventManager* bus = instance.get();
    if (!bus) return;
    // Uses find() rather than [], so raising a name without subscribers adds no entry.
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) return;
    it->second.Invoke(obj, param, param2);
}

void EventManager::StartListening(const std::string& eventName, Listener listener) {
    // Covers a component that subscribes before the bus has had its awake().
    if (!instance) {
        if (auto* found = engine::GameObject::findObjectOfType<EventManager>()) instance = found;
    }
    EventManager* bus = instance.get();
    if (!bus) {
        engine::Log::warning("Have no event manager on scene");
        return;
    }
    bus->eventDictionary[eventName].AddListener(std::move(listener));
}

void EventManager::StopListening(const std::string& eventName, const Listener& listener) {
    EventManager* bus = instance.get();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it != bus->eventDictionary.end()) it->second.RemoveListener(listener);
}

int EventManager::listenerCount(const std::string& eventName) {
    EventManager* bus = instance.get();
    if (!bus) return 0;
    auto it = bus->eventDictionary.find(eventName);
    return it == bus->eventDictionary.end() ? 0 : it->second.listenerCount();
}

}  // namespace game
