#pragma once
// One event name's list of subscribers. A subscriber is identified by (subscribing object, operation): a
// handler made anew for the same pair matches the earlier one, so it can unsubscribe it.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

// An event text: absent (nullopt) or a text, possibly empty ("" and absent are different payloads).
using EventText = std::optional<std::string>;

// A handler of an event: (sender or null, param, param2). The sender is valid only during the call.
using EventHandler =
    std::function<void(engine::GameObject* obj, const EventText& param, const EventText& param2)>;

struct Listener {
    // The subscribing object (ownerId 0: none); a subscription whose owner has been destroyed is skipped
    // and dropped, so a handler never runs on a dead object.
    engine::Ref<engine::Object> owner;
    uint64_t ownerId = 0;
    // Identity of the operation: the member pointer's type and bytes.
    std::type_index opType = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> opBytes{};
    EventHandler fn;

    // The same (object, operation) pair.
    bool sameAs(const Listener& o) const {
        return ownerId == o.ownerId && opType == o.opType && opBytes == o.opBytes;
    }

    // A handler calling `op` on `self`. Made anew for the same pair, it matches an earlier one.
    template <class T>
    static Listener of(T* self, void (T::*op)(engine::GameObject*, const EventText&, const EventText&)) {
        static_assert(sizeof(op) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>));
        Listener l;
        l.owner = engine::Ref<engine::Object>(static_cast<engine::Object*>(self));
        l.ownerId = self ? self->instanceId() : 0;
        l.opType = typeid(op);
        std::memcpy(l.opBytes.data(), &op, sizeof(op));
        l.fn = [self, op](engine::GameObject* obj, const EventText& p, const EventText& p2) {
            (self->*op)(obj, p, p2);
        };
        return l;
    }
};

class MyEvent {
public:
    // Appends a subscription; the same pair twice runs twice per raise.
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Removes every subscription of the listener's (object, operation) pair.
    void RemoveListener(const Listener& listener);
    // Calls the subscribers as the list stands now; changes made by handlers apply from the next raise.
    void Invoke(engine::GameObject* obj, const EventText& param, const EventText& param2);
    int listenerCount() const { return int(listeners_.size()); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace game
