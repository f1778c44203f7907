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
#include <cmath>
#include <limits>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

using Json = nlohmann::json;

class GameObject;
class Component;
class Transform;

// Maps objects of a copied hierarchy to their copies; anything not in the map is kept as it is.
class Remap {
public:
    void add(const Object* from, Object* to) { map_[from] = to; }
    Object* apply(Object* o) const {
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }
    bool contains(const Object* o) const { return map_.count(o) > 0; }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// What field readers need from the content loader. Valid only while a file is being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Records a content error at `jsonPath` of the current file.
    virtual void error(const std::string& jsonPath, const std::string& message) = 0;
    // Resolves "/A/B" or "/A/B#Type" once the whole file is built, or "@res/path" (a prefab) at once.
    // `assign` gets the object found and the "#Type" text ("" if none); it returns false with a message
    // when the object does not fit the field.
    using Assign = std::function<bool(GameObject* object, const std::string& typeName, std::string& message)>;
    virtual void resolveObject(const std::string& text, const std::string& jsonPath, Assign assign) = 0;
    // Loads a non-object resource (sprite, clip, ...) of the given type by resource path.
    virtual Object* loadResource(std::type_index type, const std::string& path, std::string& message) = 0;
    // The object whose component is being read (bound calls default their target to it).
    virtual GameObject* currentObject() = 0;
};

// A call bound in data: a method of a component type on a target object, with one optional argument.
// Content: {"call": "WinPanel.RetryClick", "target": "/UICanvas/WinPanel", "arg": 1}
struct BoundCall {
    Ref<GameObject> target;
    std::string typeName;
    std::string methodName;
    Json arg;                // null when the method takes nothing
    Ref<Object> objectArg;   // "argObject": an object argument
    // Calls the method on the target's first component of the type. Logs and returns false when the
    // target, the component or the method is missing.
    bool invoke() const;
};

// Names for an enum's values in content, by specializing: template <> struct EnumNames<Ease> { ... }.
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

template <class V, class Enable = void>
struct FieldCodec;

template <class S>
class StructInfo;

namespace detail {
template <class T>
concept DescribedStruct = !std::is_base_of_v<Object, T> && requires(StructInfo<T>& s) { T::describe(s); };
std::string jsonTypeName(const Json& j);
}  // namespace detail

// The description of one field, erased over the owning type.
template <class Self>
struct FieldEntry {
    std::string name;
    std::function<void(Self&, const Json&, LoadContext&, const std::string&)> read;
    std::function<void(Self&, const Self&, Remap&)> copy;
};

// Describes the fields of a plain struct used inside component fields (records, lists of records).
template <class S>
class StructInfo {
public:
    template <class V>
    StructInfo& field(const char* name, V S::*member) {
        entries.push_back({name,
                           [member](S& self, const Json& j, LoadContext& ctx, const std::string& path) {
                               FieldCodec<V>::read(self.*member, j, ctx, path);
                           },
                           [member](S& dst, const S& src, Remap& remap) {
                               FieldCodec<V>::copy(dst.*member, src.*member, remap);
                           }});
        return *this;
    }
    std::vector<FieldEntry<S>> entries;
    static const StructInfo& get() {
        static const StructInfo info = [] {
            StructInfo i;
            S::describe(i);
            return i;
        }();
        return info;
    }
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
        d_.fields.push_back({name,
                             [member](Object& self, const Json& j, LoadContext& ctx, const std::string& path) {
                                 FieldCodec<V>::read(static_cast<T&>(self).*member, j, ctx, path);
                             },
                             [member](Object& dst, const Object& src, Remap& remap) {
                                 FieldCodec<V>::copy(static_cast<T&>(dst).*member,
                                                     static_cast<const T&>(src).*member, remap);
                             }});
        return *this;
    }
    // A field reached through a getter/setter pair, for engine types that keep derived state.
    template <class V>
    TypeInfo& property(const char* name, V (T::*getter)() const, void (T::*setter)(V)) {
        d_.fields.push_back({name,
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
                m.call = [fn](Object& s, const Json& j, Object*) { (static_cast<T&>(s).*fn)(j.is_boolean() ? j.get<bool>() : false); };
            } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
                m.arg = ArgKind::Int;
                m.call = [fn](Object& s, const Json& j, Object*) { (static_cast<T&>(s).*fn)(Arg(j.is_number() ? j.get<long long>() : 0)); };
            } else if constexpr (std::is_floating_point_v<Arg>) {
                m.arg = ArgKind::Float;
                m.call = [fn](Object& s, const Json& j, Object*) { (static_cast<T&>(s).*fn)(Arg(j.is_number() ? j.get<double>() : 0.0)); };
            } else if constexpr (std::is_same_v<Arg, std::string>) {
                m.arg = ArgKind::String;
                m.call = [fn](Object& s, const Json& j, Object*) { (static_cast<T&>(s).*fn)(j.is_string() ? j.get<std::string>() : std::string()); };
            } else if constexpr (std::is_pointer_v<Arg>) {
                m.arg = ArgKind::Object;
                m.call = [fn](Object& s, const Json&, Object* o) { (static_cast<T&>(s).*fn)(dynamic_cast<Arg>(o)); };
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
concept DescribedType = requires(TypeInfo<T>& t) { T::describe(t); };
Component* addComponentByDesc(GameObject& go, const TypeDesc& d, std::unique_ptr<Component> c);
}  // namespace detail

template <class T>
TypeDesc& TypeRegistry::registerType() {
    TypeDesc& d = create(typeid(T), typeid(T).name());
    d.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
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

// ---- Field codecs: how each kind of value is read from JSON and copied -------------------------------------

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void read(V& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_number()) return ctx.error(path, "expected a number, got " + detail::jsonTypeName(j));
        if constexpr (std::is_integral_v<V>) {
            if (!j.is_number_integer() && !j.is_number_unsigned())
                return ctx.error(path, "expected a whole number");
            // Compared as the JSON holds it, so a value too large for V is refused instead of wrapped.
            bool fits = j.is_number_unsigned()
                            ? j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<V>::max())
                            : std::in_range<V>(j.get<long long>());
            if (!fits) return ctx.error(path, "number out of range");
            v = V(j.get<long long>());
        } else {
            double d = j.get<double>();
            if (!(std::fabs(d) <= double(std::numeric_limits<V>::max())))
                return ctx.error(path, "number out of range");
            v = V(d);
        }
    }
    static void copy(V& dst, const V& src, Remap&) { dst = src; }
};

template <>
struct FieldCodec<bool> {
    static void read(bool& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_boolean()) return ctx.error(path, "expected true or false, got " + detail::jsonTypeName(j));
        v = j.get<bool>();
    }
    static void copy(bool& dst, const bool& src, Remap&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_string()) return ctx.error(path, "expected a text, got " + detail::jsonTypeName(j));
        v = j.get<std::string>();
    }
    static void copy(std::string& dst, const std::string& src, Remap&) { dst = src; }
};

template <>
struct FieldCodec<Json> {
    static void read(Json& v, const Json& j, LoadContext&, const std::string&) { v = j; }
    static void copy(Json& dst, const Json& src, Remap&) { dst = src; }
};

namespace detail {
// Reads a number or a list of minCount..maxCount numbers, each within the range of a float.
bool readFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& ctx, const std::string& path);
// Reads a whole number that fits an int.
bool readWholeNumber(const Json& j, int& out, LoadContext& ctx, const std::string& path);
bool readColor(const Json& j, Color& c, LoadContext& ctx, const std::string& path);
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& v, const Json& j, LoadContext& ctx, const std::string& path) {
        float f[2] = {v.x, v.y};
        if (detail::readFloats(j, f, 2, 2, ctx, path)) v = {f[0], f[1]};
    }
    static void copy(Vec2& dst, const Vec2& src, Remap&) { dst = src; }
};

template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& v, const Json& j, LoadContext& ctx, const std::string& path) {
        float f[3] = {v.x, v.y, 0};
        if (detail::readFloats(j, f, 2, 3, ctx, path)) v = {f[0], f[1], f[2]};
    }
    static void copy(Vec3& dst, const Vec3& src, Remap&) { dst = src; }
};

template <>
struct FieldCodec<Rect> {
    static void read(Rect& v, const Json& j, LoadContext& ctx, const std::string& path) {
        float f[4] = {};
        if (detail::readFloats(j, f, 4, 4, ctx, path)) v = {f[0], f[1], f[2], f[3]};
    }
    static void copy(Rect& dst, const Rect& src, Remap&) { dst = src; }
};

template <>
struct FieldCodec<Color> {
    static void read(Color& v, const Json& j, LoadContext& ctx, const std::string& path) {
        detail::readColor(j, v, ctx, path);
    }
    static void copy(Color& dst, const Color& src, Remap&) { dst = src; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_number_integer()) {
            v = E(j.get<int>());
            return;
        }
        if constexpr (EnumNames<E>::defined) {
            if (j.is_string()) {
                auto s = j.get<std::string>();
                for (auto& [value, name] : EnumNames<E>::names)
                    if (s == name) {
                        v = value;
                        return;
                    }
                return ctx.error(path, "unknown value \"" + s + "\"");
            }
        }
        ctx.error(path, "expected an enum value, got " + detail::jsonTypeName(j));
    }
    static void copy(E& dst, const E& src, Remap&) { dst = src; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void read(std::vector<V>& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) return ctx.error(path, "expected a list, got " + detail::jsonTypeName(j));
        // Sized first: element readers may keep the address of their element until references resolve.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<V>::read(v[i], j[i], ctx, path + "[" + std::to_string(i) + "]");
    }
    static void copy(std::vector<V>& dst, const std::vector<V>& src, Remap& remap) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldCodec<V>::copy(dst[i], src[i], remap);
    }
};

template <class S>
struct FieldCodec<S, std::enable_if_t<detail::DescribedStruct<S>>> {
    static void read(S& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!j.is_object()) return ctx.error(path, "expected an object, got " + detail::jsonTypeName(j));
        auto& info = StructInfo<S>::get();
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            for (auto& e : info.entries)
                if (e.name == it.key()) {
                    e.read(v, it.value(), ctx, path + "." + it.key());
                    found = true;
                    break;
                }
            if (!found) ctx.error(path + "." + it.key(), "unknown field \"" + it.key() + "\"");
        }
    }
    static void copy(S& dst, const S& src, Remap& remap) {
        for (auto& e : StructInfo<S>::get().entries) e.copy(dst, src, remap);
    }
};

namespace detail {
// Picks the part of `object` a Ref<T> field wants: the object, its transform or a component.
template <class T>
T* pickFromObject(GameObject* object, const std::string& typeName, std::string& message);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) return ctx.error(path, "expected a reference text, got " + detail::jsonTypeName(j));
        std::string text = j.get<std::string>();
        constexpr bool isObjectLike = std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T> ||
                                      std::is_same_v<T, Object>;
        if constexpr (isObjectLike) {
            Ref<T>* slot = &v;
            ctx.resolveObject(text, path, [slot](GameObject* go, const std::string& typeName, std::string& msg) {
                T* picked = detail::pickFromObject<T>(go, typeName, msg);
                *slot = Ref<T>(picked);
                return picked != nullptr;
            });
        } else {
            if (text.empty() || text[0] != '@') return ctx.error(path, "expected a resource \"@path\"");
            std::string message;
            Object* o = ctx.loadResource(typeid(T), text.substr(1), message);
            if (!o) return ctx.error(path, message);
            v = Ref<T>(static_cast<T*>(o));
            // A stand-in (a placeholder picture) is kept so it shows, and its fault is still reported.
            if (!message.empty()) ctx.error(path, message);
        }
    }
    static void copy(Ref<T>& dst, const Ref<T>& src, Remap& remap) {
        dst = Ref<T>(static_cast<T*>(remap.apply(src.get())));
    }
};

template <>
struct FieldCodec<BoundCall> {
    static void read(BoundCall& v, const Json& j, LoadContext& ctx, const std::string& path);
    static void copy(BoundCall& dst, const BoundCall& src, Remap& remap);
};

}  // namespace engine
