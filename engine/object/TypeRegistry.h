#pragma once
// The type registry: every component type describes its settings (fields) and its callable operations
// (methods) once. Descriptions drive content loading, instantiate's copies, bound calls from data and the
// content checker.
//
//   static void describe(engine::TypeInfo<Sheep>& t) {
//       t.field("canDie", &Sheep::canDie).field("spine", &Sheep::spine);
//       t.method("forceDie", &Sheep::forceDie);
//   }
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/FieldReaders.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;
class Component;
class Transform;

// A call bound in data: a method of a component type on a target object, with one optional argument.
// Content: {"call": "WinPanel.RetryClick", "target": "/UICanvas/WinPanel", "arg": 1}
struct BoundCall {
    Ref<GameObject> target;
    std::string typeName;
    std::string methodName;
    std::shared_ptr<const Json> arg;  // none when the method takes nothing (or gets the caller's value)
    Ref<Object> objectArg;            // "argObject": an object argument
    // Calls the method on the target's first component of the type. Logs and returns false when the
    // target, the component or the method is missing.
    bool invoke() const;
    // Gives a call without a fixed argument this one (a slider's value, an input field's text).
    void argumentIfNone(const Json& value);
};

struct FieldDesc {
    std::string name;
    std::function<void(Object&, const Json&, LoadContext&, const std::string&)> read;
    std::function<void(Object&, const Object&, Remap&)> copy;
};

enum class ArgKind { None, Int, Float, Bool, String, Object };

struct MethodDesc {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Object&, const Json&, Object*)> call;
};

struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    const TypeDesc* base = nullptr;
    // Adds a new component of this type to an object; null for abstract types.
    std::function<Component*(GameObject&)> add;
    // Whether an object is of this type (or derived from it).
    std::function<bool(const Object*)> isInstance;
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;

    // A field or method of this type or one of its bases; null when absent.
    const FieldDesc* field(std::string_view n) const;
    const MethodDesc* method(std::string_view n) const;
    // Every field of the type, bases first.
    std::vector<const FieldDesc*> allFields() const;
};

template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDesc& d) : d_(d) {}
    // A setting read from content and copied by instantiate.
    template <class V>
    TypeInfo& field(const char* name, V T::*member) {
        d_.fields.push_back(
            {name,
             [member](Object& self, const Json& j, LoadContext& ctx, const std::string& path) {
                 FieldCodec<V>::read(static_cast<T&>(self).*member, j, ctx, path);
             },
             [member](Object& dst, const Object& src, Remap& remap) {
                 FieldCodec<V>::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
             }});
        return *this;
    }
    // A field reached through a getter/setter pair, for engine types that keep derived state.
    template <class V>
    TypeInfo& property(const char* name, V (T::*getter)() const, void (T::*setter)(V)) {
        d_.fields.push_back(
            {name,
             [getter, setter](Object& self, const Json& j, LoadContext& ctx, const std::string& p) {
                 auto& t = static_cast<T&>(self);
                 std::decay_t<V> v = (t.*getter)();
                 FieldCodec<std::decay_t<V>>::read(v, j, ctx, p);
                 (t.*setter)(v);
             },
             [getter, setter](Object& dst, const Object& src, Remap&) {
                 (static_cast<T&>(dst).*setter)((static_cast<const T&>(src).*getter)());
             }});
        return *this;
    }
    // An operation callable from data (buttons, animation events, tween completions). It takes nothing or
    // one int, float, bool, text or object argument.
    template <class R, class... A>
    TypeInfo& method(const char* name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "bound methods take at most one argument");
        MethodDesc m;
        m.name = name;
        if constexpr (sizeof...(A) == 0) {
            m.arg = ArgKind::None;
            m.call = [fn](Object& self, const Json&, Object*) { (static_cast<T&>(self).*fn)(); };
        } else {
            using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            if constexpr (std::is_same_v<Arg, bool>) {
                m.arg = ArgKind::Bool;
                m.call = [fn](Object& s, const Json& j, Object*) {
                    (static_cast<T&>(s).*fn)(json::isBool(j) && json::asBool(j));
                };
            } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
                m.arg = ArgKind::Int;
                m.call = [fn](Object& s, const Json& j, Object*) {
                    (static_cast<T&>(s).*fn)(Arg(json::isNumber(j) ? json::asInt(j) : 0));
                };
            } else if constexpr (std::is_floating_point_v<Arg>) {
                m.arg = ArgKind::Float;
                m.call = [fn](Object& s, const Json& j, Object*) {
                    (static_cast<T&>(s).*fn)(Arg(json::isNumber(j) ? json::asDouble(j) : 0.0));
                };
            } else if constexpr (std::is_same_v<Arg, std::string>) {
                m.arg = ArgKind::String;
                m.call = [fn](Object& s, const Json& j, Object*) {
                    (static_cast<T&>(s).*fn)(json::isString(j) ? json::asString(j) : std::string());
                };
            } else if constexpr (std::is_pointer_v<Arg>) {
                m.arg = ArgKind::Object;
                m.call = [fn](Object& s, const Json&, Object* o) {
                    (static_cast<T&>(s).*fn)(dynamic_cast<Arg>(o));
                };
            } else {
                static_assert(sizeof(Arg) == 0, "unsupported bound method argument");
            }
        }
        d_.methods.push_back(std::move(m));
        return *this;
    }
    // Inherits the fields and methods described by a base class.
    template <class B>
    TypeInfo& base();

private:
    TypeDesc& d_;
};

class TypeRegistry {
public:
    // The description of T, registered on first use (with T::describe when it has one). The content name
    // is the class name without namespaces.
    template <class T>
    static TypeDesc& ensure() {
        static TypeDesc& d = registerType<T>();
        return d;
    }
    // A type by content name or C++ type; null when unknown.
    static const TypeDesc* find(std::string_view name);
    static const TypeDesc* find(std::type_index type);
    // Every registered type, sorted by name.
    static std::vector<const TypeDesc*> all();

private:
    template <class T>
    static TypeDesc& registerType();
    static TypeDesc& create(std::type_index type, const char* mangledName);
};

namespace detail {
template <class T>
concept DescribedType = requires(TypeInfo<T>& t) {
    T::describe(t);
};
Component* addComponentByDesc(GameObject& go, const TypeDesc& d, std::unique_ptr<Component> c);
}  // namespace detail

template <class T>
TypeDesc& TypeRegistry::registerType() {
    TypeDesc& d = create(typeid(T), typeid(T).name());
    d.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        d.add = [&d](GameObject& go) -> Component* {
            return detail::addComponentByDesc(go, d, std::make_unique<T>());
        };
    }
    if constexpr (detail::DescribedType<T>) {
        TypeInfo<T> info(d);
        T::describe(info);
    }
    return d;
}

template <class T>
template <class B>
TypeInfo<T>& TypeInfo<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    d_.base = &TypeRegistry::ensure<B>();
    return *this;
}

}  // namespace engine
