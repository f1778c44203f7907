#pragma once
// Component: a piece of behaviour or data attached to one GameObject. Behaviour adds the enabled flag,
// the per-frame calls and coroutines.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;
class Remap;

class Component : public Object {
public:
    ~Component() override;
    // The object this component is attached to; valid for the component's whole life.
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // Shortcuts to the owning object's components (null when absent).
    template <class T>
    T* getComponent() const;
    // The owning object's tag test.
    bool compareTag(const std::string& tag) const;

    // Lifecycle calls made by the engine (see the frame order in Engine.h). Engine components use them too.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Called after the described fields were copied by instantiate, for state that is not a plain field.
    virtual void copyFrom(const Component& /*source*/, Remap& /*remap*/) {}
    // Called when the component's object (or an ancestor) changed parent.
    virtual void onTransformParentChanged() {}

    // True from the engine's onEnable call to its onDisable call.
    bool isLive() const { return live_; }

private:
    friend struct detail::ObjectAccess;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool live_ = false;
};

using RoutineId = uint64_t;

class Behaviour : public Component, public RoutineOwner {
public:
    ~Behaviour() override;
    // Whether the engine calls update/fixedUpdate/... on it. Toggling calls onEnable/onDisable when the
    // object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    // Contact calls, delivered after the physics step. The Collision2D is valid only during the call.
    virtual void onCollisionEnter(const Collision2D&) {}
    virtual void onCollisionStay(const Collision2D&) {}
    virtual void onCollisionExit(const Collision2D&) {}
    // Trigger calls with the other (entering) collider; valid only during the call.
    virtual void onTriggerEnter(Collider2D&) {}
    virtual void onTriggerStay(Collider2D&) {}
    virtual void onTriggerExit(Collider2D&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}

    // Starts a routine owned by this behaviour and runs it to its first wait, inside this call. Refused
    // (logged, returns 0) when the object is not active in the hierarchy.
    RoutineId startCoroutine(Routine routine);
    // Ends one routine of this behaviour; it never resumes. Unknown ids are ignored.
    void stopCoroutine(RoutineId id);
    // Ends every routine of this behaviour.
    void stopAllCoroutines();
    using RoutineOwner::routineCount;

    // True once the engine called start().
    bool hasStarted() const { return started_; }

private:
    friend struct detail::ObjectAccess;
    bool enabled_ = true;
    bool started_ = false;
    bool pendingStart_ = false;
    int liveIndex_ = -1;
};

}  // namespace engine
