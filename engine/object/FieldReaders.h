#pragma once
// The field readers: how each kind of component setting is read from content and copied by instantiate.
// They read the JSON through the small set of questions below, compiled once in the object model, so a
// component's header needs only the JSON library's forward declarations. A field of a new kind of value
// gets its own FieldCodec specialization (read + copy), here for engine-wide kinds, next to the type
// otherwise.
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

using Json = nlohmann::json;

class Component;
class GameObject;
struct BoundCall;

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

// Reads of a JSON value for the field readers and bound calls; the full library stays in the .cpp.
namespace json {
bool isNull(const Json& j);
bool isNumber(const Json& j);
bool isWholeNumber(const Json& j);  // an integer, signed or not
// A whole number within lo..hi, compared as the file holds it (so a huge value is refused, not wrapped).
bool wholeNumberFits(const Json& j, long long lo, unsigned long long hi);
bool isBool(const Json& j);
bool isString(const Json& j);
bool isArray(const Json& j);
bool isObject(const Json& j);
long long asInt(const Json& j);
double asDouble(const Json& j);
bool asBool(const Json& j);
const std::string& asString(const Json& j);
// Elements of an array (0 for anything else) and one of them.
size_t size(const Json& j);
const Json& at(const Json& j, size_t index);
// Every key of an object, in the file's order.
void forEachMember(const Json& j,
                   const std::function<void(const std::string& key, const Json& value)>& visit);
// "number", "string", ... for messages.
std::string typeName(const Json& j);
// The shared record a struct value starts from: {"from": "@records/Name", <fields that differ>} reads
// content/records/Name.json first. Null when `j` names none, or (with a content error) when the file is
// missing or broken. Valid while the resource cache holds the file.
const Json* recordBase(const Json& j, LoadContext& ctx, const std::string& path);
}  // namespace json

// Names for an enum's values in content, by specializing: template <> struct EnumNames<Ease> { ... }.
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

template <class V, class Enable = void>
struct FieldCodec;

template <class S>
class StructInfo;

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

namespace detail {
template <class T>
concept DescribedStruct = !std::is_base_of_v<Object, T> && requires(StructInfo<T> & s) {
    T::describe(s);
};
}  // namespace detail

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void read(V& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!json::isNumber(j)) return ctx.error(path, "expected a number, got " + json::typeName(j));
        if constexpr (std::is_integral_v<V>) {
            if (!json::isWholeNumber(j)) return ctx.error(path, "expected a whole number");
            if (!json::wholeNumberFits(j, static_cast<long long>(std::numeric_limits<V>::min()),
                                       static_cast<unsigned long long>(std::numeric_limits<V>::max())))
                return ctx.error(path, "number out of range");
            v = V(json::asInt(j));
        } else {
            double d = json::asDouble(j);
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
        if (!json::isBool(j)) return ctx.error(path, "expected true or false, got " + json::typeName(j));
        v = json::asBool(j);
    }
    static void copy(bool& dst, const bool& src, Remap&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!json::isString(j)) return ctx.error(path, "expected a text, got " + json::typeName(j));
        v = json::asString(j);
    }
    static void copy(std::string& dst, const std::string& src, Remap&) { dst = src; }
};

// Raw JSON kept as it is (the component's header includes the JSON library for the member itself).
template <>
struct FieldCodec<Json> {
    static void read(Json& v, const Json& j, LoadContext&, const std::string&);
    static void copy(Json& dst, const Json& src, Remap&);
};

namespace detail {
// Reads a number or a list of minCount..maxCount numbers, each within the range of a float.
bool readFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& ctx,
                const std::string& path);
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
        if (json::isWholeNumber(j)) {
            v = E(int(json::asInt(j)));
            return;
        }
        if constexpr (EnumNames<E>::defined) {
            if (json::isString(j)) {
                const std::string& s = json::asString(j);
                for (auto& [value, name] : EnumNames<E>::names)
                    if (s == name) {
                        v = value;
                        return;
                    }
                return ctx.error(path, "unknown value \"" + s + "\"");
            }
        }
        ctx.error(path, "expected an enum value, got " + json::typeName(j));
    }
    static void copy(E& dst, const E& src, Remap&) { dst = src; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void read(std::vector<V>& v, const Json& j, LoadContext& ctx, const std::string& path) {
        if (!json::isArray(j)) return ctx.error(path, "expected a list, got " + json::typeName(j));
        // Sized first: element readers may keep the address of their element until references resolve.
        v.clear();
        v.resize(json::size(j));
        for (size_t i = 0; i < v.size(); ++i)
            FieldCodec<V>::read(v[i], json::at(j, i), ctx, path + "[" + std::to_string(i) + "]");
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
        if (!json::isObject(j)) return ctx.error(path, "expected an object, got " + json::typeName(j));
        auto& info = StructInfo<S>::get();
        if (const Json* base = json::recordBase(j, ctx, path)) read(v, *base, ctx, path + ".from");
        json::forEachMember(j, [&](const std::string& key, const Json& value) {
            if (key == "from") return;
            for (auto& e : info.entries)
                if (e.name == key) return e.read(v, value, ctx, path + "." + key);
            ctx.error(path + "." + key, "unknown field \"" + key + "\"");
        });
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
        if (json::isNull(j)) {
            v.reset();
            return;
        }
        if (!json::isString(j)) return ctx.error(path, "expected a reference text, got " + json::typeName(j));
        std::string text = json::asString(j);
        constexpr bool isObjectLike =
            std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T> || std::is_same_v<T, Object>;
        if constexpr (isObjectLike) {
            Ref<T>* slot = &v;
            ctx.resolveObject(text, path,
                              [slot](GameObject* go, const std::string& typeName, std::string& msg) {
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
