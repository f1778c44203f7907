/*
 * Keeps the run-time catalogue of types, with their fields and methods, and uses it to turn JSON
 * content into values and calls. Descriptors are created once per C++ type and found by type or by
 * short name; member lookups then follow the base links. The read helpers check JSON before
 * converting it and report problems to the load context with the path of the value. A bound call
 * is checked against the catalogue when read, but looks up its method and component again each
 * time it is invoked.
 */
#include "engine/object/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectAccess.h"

namespace engine {
namespace {
// byType owns the descriptors through unique_ptr, so their addresses survive a rehash and the raw
// pointers in byName stay valid. The transparent comparator lets byName be searched with a
// string_view without building a string.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<TypeDesc>> byType;
    std::map<std::string, TypeDesc*, std::less<>> byName;
};
// Built on first use, so types can be registered during static initialisation whatever the order
// of the source files.
Registry& reg() {
    static Registry r;
    return r;
}
std::string shortName(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && d) ? d : mangled;
    // The demangled text is allocated with malloc and must be released with free; passing null
    // after a failure is harmless.
    std::free(d);
    // Keep the class name only: "game::Sheep" → "Sheep"; templates keep their arguments.
    auto lt = full.find('<');
    // The search for "::" starts at the first "<" and goes backwards, so qualifiers inside
    // template arguments are ignored: "game::Box<core::Item>" becomes "Box<core::Item>".
    auto colon = full.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace

// Repeated calls for one type return the same descriptor. When two types share a short name, the
// later one is still reachable by type but not by name.
TypeDesc& TypeRegistry::create(std::type_index type, const char* mangledName) {
    auto& r = reg();
    auto& slot = r.byType[type];
    if (!slot) {
        slot = std::make_unique<TypeDesc>();
        slot->type = type;
        slot->name = shortName(mangledName);
        if (auto it = r.byName.find(slot->name); it != r.byName.end() && it->second != slot.get())
            Log::warning("types: two types are named \"" + slot->name + "\"; content gets the first");
        else r.byName[slot->name] = slot.get();
    }
    return *slot;
}

const TypeDesc* TypeRegistry::find(std::string_view name) {
    auto& m = reg().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::find(std::type_index type) {
    auto& m = reg().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second.get();
}

// Goes through the name index, so the result is sorted by name and omits a type whose short name
// was already taken.
std::vector<const TypeDesc*> TypeRegistry::all() {
    std::vector<const TypeDesc*> out;
    for (auto& [n, d] : reg().byName) out.push_back(d);
    return out;
}

// Searches the most derived type first, so a member redeclared there hides the base one of the
// same name. method() follows the same order.
const FieldDesc* TypeDesc::field(std::string_view n) const {
    for (const TypeDesc* d = this; d; d = d->base)
        for (auto& f : d->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::method(std::string_view n) const {
    for (const TypeDesc* d = this; d; d = d->base)
        for (auto& m : d->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// Lists base fields before derived ones by walking the chain in reverse. Unlike field(), it keeps
// both entries when a derived type reuses a name.
std::vector<const FieldDesc*> TypeDesc::allFields() const {
    std::vector<const TypeDesc*> chain;
    for (const TypeDesc* d = this; d; d = d->base) chain.push_back(d);
    std::vector<const FieldDesc*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

namespace json {
bool isNull(const Json& j) { return j.is_null(); }
bool isNumber(const Json& j) { return j.is_number(); }
bool isWholeNumber(const Json& j) { return j.is_number_integer(); }
bool wholeNumberFits(const Json& j, long long lo, unsigned long long hi) {
    if (j.is_number_unsigned()) return j.get<unsigned long long>() <= hi;
    if (!j.is_number_integer()) return false;
    long long v = j.get<long long>();
    // Negative values are settled before the cast, which would turn them into huge unsigned
    // numbers. With lo = -128 and hi = 127, -5 passes and -200 fails on the first test.
    return v >= lo && (v < 0 || static_cast<unsigned long long>(v) <= hi);
}
bool isBool(const Json& j) { return j.is_boolean(); }
bool isString(const Json& j) { return j.is_string(); }
bool isArray(const Json& j) { return j.is_array(); }
bool isObject(const Json& j) { return j.is_object(); }
long long asInt(const Json& j) { return j.get<long long>(); }
double asDouble(const Json& j) { return j.get<double>(); }
bool asBool(const Json& j) { return j.get<bool>(); }
const std::string& asString(const Json& j) { return j.get_ref<const std::string&>(); }
// Anything but an array counts as empty, so a loop up to size() never indexes a scalar or an
// object.
size_t size(const Json& j) { return j.is_array() ? j.size() : 0; }
const Json& at(const Json& j, size_t index) { return j[index]; }
void forEachMember(const Json& j, const std::function<void(const std::string&, const Json&)>& visit) {
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) visit(it.key(), it.value());
}
std::string typeName(const Json& j) { return j.type_name(); }
}  // namespace json

void FieldCodec<Json>::read(Json& v, const Json& j, LoadContext&, const std::string&) { v = j; }
void FieldCodec<Json>::copy(Json& dst, const Json& src, Remap&) { dst = src; }

namespace detail {
Component* addComponentByDesc(GameObject& go, const TypeDesc&, std::unique_ptr<Component> c) {
    // The raw pointer is taken before the move, which leaves c empty.
    Component* raw = c.get();
    detail::ObjectAccess::attachComponent(go, std::move(c));
    return raw;
}

namespace {
bool readFloat(const Json& j, float& out, LoadContext& ctx, const std::string& path) {
    double d = j.get<double>();
    // Written as a negated "<=" so that NaN fails too. A value such as 1e39 fits a double but is
    // refused here, before the narrowing cast; out is then unchanged.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) {
        ctx.error(path, "number out of range");
        return false;
    }
    out = float(d);
    return true;
}
}  // namespace

// Requires an integer JSON value, so 2.0 is refused. Unsigned values are compared as unsigned
// first: 3000000000 exceeds INT_MAX and is reported rather than wrapped.
bool readWholeNumber(const Json& j, int& out, LoadContext& ctx, const std::string& path) {
    if (!j.is_number_integer()) {
        ctx.error(path, "expected a whole number");
        return false;
    }
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > unsigned(INT_MAX)
                               : !std::in_range<int>(j.get<long long>())) {
        ctx.error(path, "number out of range");
        return false;
    }
    out = int(j.get<long long>());
    return true;
}

bool readFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& ctx,
                const std::string& path) {
    // A bare number stands for a one-element list where one is enough. Only out[0] is written, so
    // the caller's other entries keep their earlier values.
    if (j.is_number() && minCount <= 1) return readFloat(j, out[0], ctx, path);
    if (!j.is_array() || int(j.size()) < minCount || int(j.size()) > maxCount) {
        ctx.error(path, "expected a list of " + std::to_string(minCount) +
                            (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
        return false;
    }
    // Elements are stored as they are read, so a failure part-way leaves the earlier ones
    // overwritten. Callers that need all or nothing read into a temporary, as readColor does.
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.error(path, "expected numbers");
            return false;
        }
        if (!readFloat(j[i], out[i], ctx, path)) return false;
    }
    return true;
}

bool readColor(const Json& j, Color& c, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        std::string_view s = j.get_ref<const std::string&>();
        if (s.starts_with('#')) s.remove_prefix(1);
        if (Color::fromHexDigits(s, c)) return true;
        ctx.error(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }
    // Alpha starts at 1, not at the colour's current alpha, so a list of three numbers gives an
    // opaque colour.
    float f[4] = {c.r, c.g, c.b, 1};
    if (!readFloats(j, f, 3, 4, ctx, path)) return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
}
}  // namespace detail

// Returns true only when the method was actually called. A missing target or component is a
// warning, while an unknown method is an error.
bool BoundCall::invoke() const {
    GameObject* go = target.get();
    std::string label = typeName + "." + methodName;
    if (!go) {
        Log::warning("call: the target of " + label + " is missing");
        return false;
    }
    const TypeDesc* d = TypeRegistry::find(typeName);
    const MethodDesc* m = d ? d->method(methodName) : nullptr;
    if (!m) {
        Log::error("call: unknown method " + label);
        return false;
    }
    Component* c = go->getComponent(typeName);
    if (!c) {
        Log::warning("call: no " + typeName + " on \"" + go->name() + "\" for " + label);
        return false;
    }
    // Methods take their argument by reference, so a call without one passes a shared JSON null.
    static const Json none;
    m->call(*c, arg ? *arg : none, objectArg.get());
    return true;
}

// An explicit JSON null counts as no argument. A new value is allocated rather than edited in
// place, because copies of a bound call share the old one.
void BoundCall::argumentIfNone(const Json& value) {
    if (!arg || arg->is_null()) arg = std::make_shared<const Json>(value);
}

void FieldCodec<BoundCall>::read(BoundCall& v, const Json& j, LoadContext& ctx, const std::string& path) {
    // A plain string is shorthand: "Door.open" is treated as {"call": "Door.open"}.
    Json desc = j.is_string() ? Json{{"call", j}} : j;
    if (!desc.is_object() || !desc.contains("call") || !desc["call"].is_string())
        return ctx.error(path, "expected a bound call {\"call\": \"Type.method\", \"target\": \"/path\"}");
    std::string call = desc["call"].get<std::string>();
    // Splits at the first dot, so the type has to be written by its short name without a
    // namespace.
    auto dot = call.find('.');
    if (dot == std::string::npos) return ctx.error(path, "a bound call is written \"Type.method\"");
    v.typeName = call.substr(0, dot);
    v.methodName = call.substr(dot + 1);
    const TypeDesc* d = TypeRegistry::find(v.typeName);
    if (!d) return ctx.error(path, "unknown type \"" + v.typeName + "\" in a bound call");
    if (!d->method(v.methodName)) return ctx.error(path, "unknown method \"" + call + "\"");
    // An unknown key is reported but does not stop the read; the known keys are still applied.
    for (auto it = desc.begin(); it != desc.end(); ++it)
        if (it.key() != "call" && it.key() != "target" && it.key() != "arg" && it.key() != "argObject")
            ctx.error(path + "." + it.key(), "unknown key of a bound call");
    v.arg = desc.contains("arg") ? std::make_shared<const Json>(desc["arg"]) : nullptr;
    // The callbacks below write through this pointer, so v must stay at the same address until
    // they have run.
    BoundCall* slot = &v;
    if (desc.contains("target")) {
        if (!desc["target"].is_string()) return ctx.error(path + ".target", "expected a reference text");
        ctx.resolveObject(desc["target"].get<std::string>(), path + ".target",
                          [slot](GameObject* go, const std::string&, std::string&) {
                              slot->target = Ref<GameObject>(go);
                              return go != nullptr;
                          });
    } else {
        // Without a "target" key, the call goes to the object being loaded.
        v.target = Ref<GameObject>(ctx.currentObject());
    }
    if (desc.contains("argObject") && desc["argObject"].is_string()) {
        ctx.resolveObject(desc["argObject"].get<std::string>(), path + ".argObject",
                          [slot](GameObject* go, const std::string& typeName, std::string& msg) {
                              Object* o = detail::pickFromObject<Object>(go, typeName, msg);
                              slot->objectArg = Ref<Object>(o);
                              return o != nullptr;
                          });
    }
}

// Both object references pass through the remap, so a copy can refer to copied objects instead of
// the source's. The argument is immutable and can simply be shared.
void FieldCodec<BoundCall>::copy(BoundCall& dst, const BoundCall& src, Remap& remap) {
    dst.typeName = src.typeName;
    dst.methodName = src.methodName;
    dst.arg = src.arg;
    dst.target = Ref<GameObject>(static_cast<GameObject*>(remap.apply(src.target.get())));
    dst.objectArg = Ref<Object>(remap.apply(src.objectArg.get()));
}

}  // namespace engine
