#pragma once
// Base of everything the engine can find, reference and destroy: objects, components, resources.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; the object clears `target` when it dies.
struct Handle {
    Object* target = nullptr;
};
struct ObjectAccess;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The object's name ("" by default).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Unique for the process, never reused; increases in creation order on each thread.
    uint64_t instanceId() const { return id_; }
    // True once destroy() was asked for this object (it stays valid until the end of the frame).
    bool isDestroyRequested() const { return destroyRequested_; }

    // The handle Refs share; valid for the object's lifetime.
    const std::shared_ptr<detail::Handle>& handle() const { return handle_; }

private:
    friend struct detail::ObjectAccess;
    void markDestroyRequested() { destroyRequested_ = true; }

    std::string name_;
    uint64_t id_;
    bool destroyRequested_ = false;
    std::shared_ptr<detail::Handle> handle_;
};

}  // namespace engine
