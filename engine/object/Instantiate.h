#pragma once
// Copies and removals of objects.
#include "engine/core/Math.h"
#include "engine/object/GameObject.h"

namespace engine {

// Deep-copies `original` (a prefab or a scene object) into the active scene, or under `parent`. Described
// fields are copied; references inside the copied hierarchy point into the copy, others are kept. The copy
// is named "<name>(Clone)" and is active as the original is; awake and onEnable run inside the call.
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
// Same, placed at a world position and rotation (Euler degrees).
GameObject& instantiate(const GameObject& original, Vec3 position, Vec3 eulerAngles,
                        Transform* parent = nullptr);
// Copies the component `original`'s whole object and returns the copy's matching component.
template <class T>
T& instantiate(const T& original, Vec3 position, Vec3 eulerAngles, Transform* parent = nullptr) {
    GameObject& copy = instantiate(original.gameObject(), position, eulerAngles, parent);
    return *copy.getComponent<T>();
}

// Destroys an object (with its children) or a component at the end of the frame, or after `delay`
// seconds of scaled time. Until then it stays valid. Null is ignored; asking twice changes nothing.
void destroy(Object* target, float delay = 0);
inline void destroy(Object& target, float delay = 0) { destroy(&target, delay); }
// Destroys at once (tests, scene unload). Not from inside the object's own calls.
void destroyImmediate(Object* target);

// Copies the described fields of one component onto another of the same type (the slicing kit copies
// behaviours onto pieces this way).
void copyComponentFields(Component& dst, const Component& src, Remap& remap);

}  // namespace engine
