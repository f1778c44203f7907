#pragma once
// The scene's event bus: components of one scene talk through named events without holding references to
// each other. One EventManager lives in each scene that uses events; the static operations act on the
// registered one.
#include <map>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "game/core/MyEvent.h"

namespace game {

class EventManager : public engine::Component {
public:
    // The registered bus, or none. Process-wide.
    static engine::Ref<EventManager> instance;

    // Raise: calls the name's subscribers at once, in subscription order. No bus: nothing happens.
    static void TriggerEvent(const std::string& eventName, engine::GameObject* obj = nullptr,
                             const EventText& param = std::nullopt, const EventText& param2 = std::nullopt);
    // Subscribe. Without a registered bus the scene is searched for one; if there is none the line
    // "Have no event manager on scene" is logged and nothing is subscribed.
    static void StartListening(const std::string& eventName, Listener listener);
    template <class T>
    static void StartListening(const std::string& eventName, T* self,
                               void (T::*op)(engine::GameObject*, const EventText&, const EventText&)) {
        StartListening(eventName, Listener::of(self, op));
    }
    // Unsubscribe every subscription of the (object, operation) pair. No bus: nothing happens.
    static void StopListening(const std::string& eventName, const Listener& listener);
    template <class T>
    static void StopListening(const std::string& eventName, T* self,
                              void (T::*op)(engine::GameObject*, const EventText&, const EventText&)) {
        StopListening(eventName, Listener::of(self, op));
    }

    // Subscribers of a name on the registered bus (0 without a bus or entry).
    static int listenerCount(const std::string& eventName);

    void awake() override;
    void onDestroy() override;

    static void describe(engine::TypeInfo<EventManager>&) {}

private:
    // Entries stay once created, possibly empty, until the bus dies with its scene.
    std::map<std::string, MyEvent> eventDictionary;
};

}  // namespace game
