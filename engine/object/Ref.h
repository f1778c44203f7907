#pragma once
// Ref<T>: the one way to hold another object or component across frames. It does not own its target and
// reads as null once the target has been destroyed.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Check.h"
#include "engine/object/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Points at `target` (may be null). The pointer is not kept: only the shared handle is.
    Ref(T* target) {
        if (target) handle_ = static_cast<const Object*>(target)->handle();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or null when unset or destroyed. Valid only during the current call.
    T* get() const {
        if (!handle_ || !handle_->target) return nullptr;
        return static_cast<T*>(handle_->target);
    }
    // The target, which must be alive: reaching through an unset or dead Ref is a mistake (test it first).
    T* operator->() const { return alive(); }
    T& operator*() const { return *alive(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { handle_.reset(); }

    // The target seen as a more derived type, or null when it is not one.
    template <class U>
    U* as() const {
        return dynamic_cast<U*>(get());
    }

private:
    T* alive() const {
        T* target = get();
        EMBERLOFT_CHECK(target,
                        std::string("a Ref was used while it points at nothing (") +
                            (handle_ ? "its target was destroyed" : "it was never set") + ")",
                        "test it first (if (ref) ...) or get() and check for null");
        return target;
    }

    std::shared_ptr<detail::Handle> handle_;
};

}  // namespace engine
