/*
 * Turns the JSON text of scene and prefab files into trees of GameObjects. A load parses the text,
 * then buildObject and applyObject call each other down the nesting, with one FileContext per file
 * carrying the errors, the depth and the references still to be resolved. References to
 * "@resource" are loaded during that walk, while "/path" references wait for finish, which needs
 * the whole tree and its names. A prefab met on the way is loaded through Resources, cloned and
 * then changed by the keys beside it. Errors are collected, logged and added to a list kept in the
 * engine's module state, and most of them leave the rest of the file loading.
 */
#include "engine/object/ContentLoader.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/JsonFile.h"
#include "engine/object/ObjectAccess.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"

namespace engine {
namespace {

// Objects nested deeper than this are a content error: loading recurses once per level.
constexpr int kMaxObjectDepth = 64;
// Objects one load may make, the prefabs it loads on the way and their copies included: prefabs that each
// include the next twice would otherwise double with every file (22 small files fill the memory).
constexpr size_t kMaxObjectsPerLoad = 50000;

// Objects made by the load in progress; a file loaded on the way (a prefab) counts into its loader's.
struct LoadBudget {
    // How many FileContexts exist now, which is how the outermost load is told from the prefabs it
    // pulls in.
    int open = 0;
    size_t made = 0;
};

// The object and every object under it.
size_t treeSize(const GameObject& go) {
    // Starts at 1 for the object itself, so an object with two childless children gives 3.
    size_t n = 1;
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) n += treeSize(t.child(i)->gameObject());
    return n;
}

// Kept in the module state so the list outlives a single load; it grows until clearErrors empties
// it.
struct LoadErrors {
    std::vector<ContentError> list;
};
std::vector<ContentError>& globalErrors() { return Engine::currentModuleState<LoadErrors>().list; }

// A field of a prefab that names objects of the scene the prefab is placed in ("/GameManager" in the level
// UI's buttons). The template keeps the field's text; each instance a scene file makes reads it again
// there, where those objects exist.
struct OutsideField {
    std::string objectPath;  // from the prefab's root ("" for the root itself)
    // Position in the object's component list. A type name would not do, since an object may hold
    // several components of one type.
    size_t componentIndex = 0;
    std::string key;
    // A copy, because the parsed document of the prefab file is gone by the time a scene places
    // the prefab.
    Json value;
};
// Keyed by the template's address, so an entry is meaningful just as long as that template lives;
// loadPrefabJson replaces or erases it for each template it makes.
struct OutsideFields {
    std::unordered_map<const GameObject*, std::vector<OutsideField>> byTemplate;
};
std::unordered_map<const GameObject*, std::vector<OutsideField>>& outsideFields() {
    return Engine::currentModuleState<OutsideFields>().byTemplate;
}

// The path of `go` from `root` ("" for the root), as Transform::find takes it.
std::string pathFrom(const GameObject& root, const GameObject& go) {
    std::string path;
    // Walks upwards and puts each name in front: for Button under Panel under the root, the path
    // is first "Button", then "Panel/Button". The root's own name is left out, so the path still
    // fits an instance that was renamed.
    for (const Transform* t = &go.transform(); t && t != &root.transform(); t = t->parent())
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    return path;
}

// The content folder an engine reads from (empty: the one found next to the program).
struct ContentFolder {
    std::filesystem::path dir;
};

// A non-empty environment variable wins unchecked. Otherwise the search climbs from the program's
// folder: for /opt/game/bin/app it tries /opt/game/bin/content/scenes, then
// /opt/game/content/scenes, and returns /opt/game/content if that one exists. The file system root
// itself is not tried. The folder compiled into the program is the last resort.
std::filesystem::path findContentDir() {
    if (const char* env = std::getenv("EMBERLOFT_CONTENT"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "content" / "scenes", ec)) return dir / "content";
        }
    }
    return EMBERLOFT_CONTENT_DIR;
}

// The state of loading one file, created after its text has parsed and kept until finish has run.
// Field readers reach it through LoadContext to report errors, ask for resources and hand in
// references.
class FileContext final : public LoadContext {
public:
    explicit FileContext(std::string file)
        : file_(std::move(file)), budget_(Engine::currentModuleState<LoadBudget>()) {
        // The outermost context alone resets the count. A scene that loads a prefab takes open
        // from 0 to 1 to 2 and back, and both files add to the same total.
        if (budget_.open++ == 0) budget_.made = 0;
    }
    ~FileContext() { --budget_.open; }
    FileContext(const FileContext&) = delete;
    FileContext& operator=(const FileContext&) = delete;
    // Counts `n` objects about to be made; false (nothing counted) when that would pass the load's budget.
    bool make(size_t n) {
        // With 49990 objects made, a prefab of 20 is refused and the count stays at 49990, so one
        // of 10 still fits exactly.
        if (budget_.made + n > kMaxObjectsPerLoad) return false;
        budget_.made += n;
        return true;
    }

    void error(const std::string& jsonPath, const std::string& message) override {
        errors.push_back({file_, jsonPath, message});
    }

    // The field being read, so a reference that cannot resolve inside a prefab can be kept for its scene.
    struct Field {
        // These pointers are borrowed: object and component belong to the tree being built, and
        // value points into the parsed document or into a kept OutsideField. They must stay valid
        // until finish has run, because deferred references carry a copy of this struct.
        GameObject* object = nullptr;
        Component* component = nullptr;
        std::string key;
        const Json* value = nullptr;
    };

    // Splits the text at the first '#' into a place and an optional type name: "/UI/Panel#Image"
    // gives "/UI/Panel" and "Image", and "/UI/Panel" gives an empty type name. Resources are
    // assigned at once, as they do not depend on this file's objects. A scene path is queued,
    // since it may name an object further down the file.
    void resolveObject(const std::string& text, const std::string& jsonPath, Assign assign) override {
        auto hash = text.find('#');
        std::string where = text.substr(0, hash);
        std::string typeName = hash == std::string::npos ? "" : text.substr(hash + 1);
        if (!where.empty() && where[0] == '@') {
            std::string message;
            auto* go =
                static_cast<GameObject*>(Resources::tryLoad(typeid(GameObject), where.substr(1), message));
            if (!go) return error(jsonPath, message);
            if (!assign(go, typeName, message)) error(jsonPath, message);
            return;
        }
        if (where.empty() || where[0] != '/')
            return error(jsonPath, "expected \"/path\" or \"@resource\", got \"" + text + "\"");
        // Copies the current field and the innermost local root, because both are put back as soon
        // as the field has been read, long before finish looks at them.
        deferred_.push_back({where, typeName, jsonPath, std::move(assign), field,
                             localRoots.empty() ? LocalRoot{} : localRoots.back()});
    }

    Object* loadResource(std::type_index type, const std::string& path, std::string& message) override {
        return Resources::tryLoad(type, path, message);
    }

    GameObject* currentObject() override { return current.empty() ? nullptr : current.back(); }

    // Resolves the "/path" references against the file's top-level objects. In a prefab (`prefabRoot`
    // set), a reference whose first name is not the root's is the scene's: its field is kept for the
    // scenes that place the prefab. A field read again for an instance resolves its own root's name
    // against that instance first.
    void finish(const std::vector<GameObject*>& tops, GameObject* prefabRoot = nullptr) {
        // Splits "/UI/Panel/Button" into the top name "UI" and the rest "Panel/Button". The top
        // name picks a root and the rest is searched below it.
        for (auto& d : deferred_) {
            std::string_view path(d.path);
            path.remove_prefix(1);
            auto slash = path.find('/');
            std::string top(path.substr(0, slash));
            GameObject* hit = nullptr;
            // Example: prefab Door keeps a list field holding "/GameManager" and "/Door/Handle". A
            // scene places it under the name FrontDoor and reads the whole list again; "Door" then
            // matches the remembered prefab name and leads to this instance, though no top-level
            // object has that name.
            if (d.localRoot.object && d.localRoot.name == top) hit = d.localRoot.object;
            for (auto* t : tops)
                if (!hit && t->name() == top) {
                    // Among top-level objects of the same name, the first in the file is taken.
                    hit = t;
                    break;
                }
            // Also covers a prefab placed inside another prefab: its kept field is read again in
            // the outer file and, if still unresolved, is kept once more under the outer template,
            // with a path from the outer root. In a scene prefabRoot is null, so the same miss is
            // reported as a broken reference.
            if (!hit && prefabRoot && top != prefabRoot->name() && d.field.component && d.field.value) {
                keepOutside(*prefabRoot, d.field);
                continue;
            }
            if (hit && slash != std::string_view::npos) {
                Transform* t = hit->transform().find(path.substr(slash + 1));
                hit = t ? &t->gameObject() : nullptr;
            }
            if (!hit) {
                error(d.jsonPath, "broken reference \"" + d.path + "\": no such object");
                continue;
            }
            std::string message;
            if (!d.assign(hit, d.typeName, message))
                error(d.jsonPath, "reference \"" + d.path + "\": " + message);
        }
        deferred_.clear();
    }

    std::vector<ContentError> errors;
    std::vector<GameObject*> current;
    Field field;
    // An instance whose kept fields are being read again, and its prefab's root name, which those fields
    // use for it (the instance may be renamed).
    struct LocalRoot {
        GameObject* object = nullptr;
        std::string name;
    };
    std::vector<LocalRoot> localRoots;
    std::vector<OutsideField> outside;  // a prefab's fields kept for its scenes
    int depth = 0;                      // objects being built, from the file's top

private:
    struct Deferred {
        std::string path, typeName, jsonPath;
        Assign assign;
        Field field;
        LocalRoot localRoot;
    };

    // Keeps the whole field instead of the single reference. A list naming two scene objects
    // arrives here twice with the same path, index and key, and is stored once; otherwise each
    // instance would read it twice.
    void keepOutside(GameObject& root, const Field& f) {
        const auto& comps = f.object->components();
        size_t index = 0;
        while (index < comps.size() && comps[index].get() != f.component) ++index;
        std::string where = pathFrom(root, *f.object);
        for (auto& o : outside)
            if (o.objectPath == where && o.componentIndex == index && o.key == f.key) return;
        outside.push_back({where, index, f.key, *f.value});
    }
    std::string file_;
    LoadBudget& budget_;
    std::vector<Deferred> deferred_;
};

// Applies each JSON key to the described field of that name. An unknown key or a bad "enabled" is
// reported and the remaining keys are still read.
void readComponent(GameObject& go, Component& c, const TypeDesc& d, const Json& j, FileContext& ctx,
                   const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Already used by applyObject to choose the component.
        if (key == "type") continue;
        std::string fpath = path + "." + key;
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!b || !it->is_boolean()) ctx.error(fpath, "\"enabled\" needs a behaviour and true or false");
            else b->setEnabled(it->get<bool>());
            continue;
        }
        const FieldDesc* f = d.field(key);
        if (!f) {
            ctx.error(fpath, "unknown field \"" + key + "\" of " + d.name);
            continue;
        }
        ctx.current.push_back(&go);
        auto outer = ctx.field;
        // Set around the read so that a reference queued by resolveObject knows which field it
        // came from; the former value is put back afterwards. ctx.current does the same job for
        // readers that ask for the object they belong to.
        ctx.field = {&go, &c, key, &*it};
        f->read(c, *it, ctx, fpath);
        ctx.field = outer;
        ctx.current.pop_back();
    }
}

// Reads again, in the file that places the prefab, the fields that name that file's objects.
void readOutsideFields(GameObject& instance, const GameObject& tpl, FileContext& ctx,
                       const std::string& path) {
    // Having no entry is the normal case: the prefab names nothing outside itself.
    auto it = outsideFields().find(&tpl);
    if (it == outsideFields().end()) return;
    // The template's name is taken here, before applyObject can rename the instance, because the
    // kept texts use the prefab's own root name.
    ctx.localRoots.push_back({&instance, tpl.name()});
    for (const auto& o : it->second) {
        // Path and component index were recorded on the template, so they fit the instance while
        // it is still an unchanged clone.
        Transform* t = o.objectPath.empty() ? &instance.transform() : instance.transform().find(o.objectPath);
        GameObject* go = t ? &t->gameObject() : nullptr;
        Component* c = go && o.componentIndex < go->components().size()
                           ? go->components()[o.componentIndex].get()
                           : nullptr;
        const TypeDesc* d = c ? TypeRegistry::find(std::type_index(typeid(*c))) : nullptr;
        const FieldDesc* f = d ? d->field(o.key) : nullptr;
        if (!f) continue;  // the template was read the same way; nothing can be missing
        // Gives an error path such as objects[2]<Panel/Button#Button>.target, which shows both the
        // place in the scene file and the field inside the prefab.
        std::string fpath = path + "<" + (o.objectPath.empty() ? instance.name() : o.objectPath) + "#" +
                            d->name + ">." + o.key;
        ctx.current.push_back(go);
        auto outer = ctx.field;
        ctx.field = {go, c, o.key, &o.value};
        f->read(*c, o.value, ctx, fpath);
        ctx.field = outer;
        ctx.current.pop_back();
    }
    ctx.localRoots.pop_back();
}

void applyObject(GameObject& go, const Json& j, FileContext& ctx, const std::string& path,
                 bool isPrefabInstance);
std::unique_ptr<GameObject> buildObject(const Json& j, FileContext& ctx, const std::string& path);

// Reads each part over the current local value, and a part without a key is left alone. An
// instance placed with just a "position" therefore keeps its prefab's rotation and scale.
void applyPose(GameObject& go, const Json& j, FileContext& ctx, const std::string& path) {
    Transform& t = go.transform();
    if (j.contains("position")) {
        Vec3 p = t.localPosition();
        FieldCodec<Vec3>::read(p, j["position"], ctx, path + ".position");
        t.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        Vec3 e = t.localEulerAngles();
        // A plain number turns about z and keeps x and y: 90 on an unrotated object gives (0, 0,
        // 90).
        if (j["rotation"].is_number()) detail::readFloats(j["rotation"], &e.z, 1, 1, ctx, path + ".rotation");
        else FieldCodec<Vec3>::read(e, j["rotation"], ctx, path + ".rotation");
        t.setLocalEulerAngles(e);
    }
    if (j.contains("scale")) {
        Vec3 s = t.localScale();
        // One number scales all three axes, so 2 gives (2, 2, 2); if it cannot be read, the old
        // scale stays. A list of two is a flat scale: [2, 3] gives (2, 3, 1), whatever z was
        // before.
        if (j["scale"].is_number()) {
            float f = 1;
            if (detail::readFloats(j["scale"], &f, 1, 1, ctx, path + ".scale")) s = {f, f, f};
        } else {
            s.z = 1;
            FieldCodec<Vec3>::read(s, j["scale"], ctx, path + ".scale");
            if (j["scale"].is_array() && j["scale"].size() == 2) s.z = 1;
        }
        t.setLocalScale(s);
    }
}

// Applies one JSON object to an existing GameObject, be it new, a prefab instance or a child
// picked by "find". Wrong values are reported and skipped, so one load can show several mistakes.
// Components come before children, and children recurse through buildObject or back into this
// function.
void applyObject(GameObject& go, const Json& j, FileContext& ctx, const std::string& path,
                 bool isPrefabInstance) {
    // "prefab" and "find" are listed so they are not reported as unknown, though they are handled
    // by buildObject and by the children loop.
    static const char* known[] = {"name",  "tag",        "layer",    "active", "position", "rotation",
                                  "scale", "components", "children", "prefab", "find"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (auto* k : known) ok |= it.key() == k;
        if (!ok) ctx.error(path + "." + it.key(), "unknown object key \"" + it.key() + "\"");
    }
    if (j.contains("name")) {
        if (j["name"].is_string()) go.setName(j["name"].get<std::string>());
        else ctx.error(path + ".name", "expected a text");
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string()) go.setTag(j["tag"].get<std::string>());
        else ctx.error(path + ".tag", "expected a text");
    }
    if (j.contains("layer")) {
        int layer = 0;
        if (detail::readWholeNumber(j["layer"], layer, ctx, path + ".layer")) go.setLayer(layer);
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean()) go.setActive(j["active"].get<bool>());
        else ctx.error(path + ".active", "expected true or false");
    }
    applyPose(go, j, ctx, path);
    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) {
            ctx.error(path + ".components", "expected a list");
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                std::string cpath = path + ".components[" + std::to_string(i) + "]";
                const Json& cj = comps[i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.error(cpath, "a component needs a \"type\"");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                const TypeDesc* d = TypeRegistry::find(type);
                if (!d) {
                    ctx.error(cpath + ".type", "unknown component type \"" + type + "\"");
                    continue;
                }
                Component* c = nullptr;
                // On an instance, an entry changes the first component of that type the prefab
                // brought along, and adds one if there is none. A new object gets a fresh
                // component per entry, except for Transform, which it already has.
                if (isPrefabInstance || type == "Transform")
                    for (auto& existing : go.components())
                        if (d->isInstance(existing.get())) {
                            c = existing.get();
                            break;
                        }
                if (!c && d->add) c = d->add(go);
                if (!c) {
                    ctx.error(cpath + ".type", "type \"" + type + "\" cannot be added to an object");
                    continue;
                }
                readComponent(go, *c, *d, cj, ctx, cpath);
            }
        }
    }
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) {
            ctx.error(path + ".children", "expected a list");
            return;
        }
        for (size_t i = 0; i < kids.size(); ++i) {
            std::string kpath = path + ".children[" + std::to_string(i) + "]";
            const Json& kj = kids[i];
            if (!kj.is_object()) {
                ctx.error(kpath, "expected an object");
                continue;
            }
            // The top object is read at depth 0 and its children at 1, so an object at depth 64
            // may not have children. The count belongs to this file's context; a prefab's own file
            // starts again at 0.
            if (ctx.depth >= kMaxObjectDepth) {
                ctx.error(kpath, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
                return;
            }
            ++ctx.depth;
            // Lowers the depth on every way out of the loop body, including the continue
            // statements below.
            struct Leave {
                int& depth;
                ~Leave() { --depth; }
            } leave{ctx.depth};
            // Changes an object that is already under this one, usually brought by a prefab,
            // instead of adding a child. Passing true makes its component entries edit the
            // existing components.
            if (kj.contains("find")) {
                Transform* t =
                    kj["find"].is_string() ? go.transform().find(kj["find"].get<std::string>()) : nullptr;
                if (!t) {
                    ctx.error(kpath + ".find", "no child \"" + kj["find"].dump() + "\" to change");
                    continue;
                }
                applyObject(t->gameObject(), kj, ctx, kpath, true);
                continue;
            }
            detail::ObjectAccess::adoptChild(go.transform(), buildObject(kj, ctx, kpath));
        }
    }
}

// Returns an object in every case. When the prefab cannot be used, the error is reported and an
// empty object takes its place, so the name, pose and children written beside it are still loaded.
std::unique_ptr<GameObject> buildObject(const Json& j, FileContext& ctx, const std::string& path) {
    std::unique_ptr<GameObject> go;
    bool instance = false;
    if (j.contains("prefab")) {
        std::string ref = j["prefab"].is_string() ? j["prefab"].get<std::string>() : "";
        // Refuses a lone "@" as well, since it would leave an empty resource path.
        if (ref.size() < 2 || ref[0] != '@') {
            ctx.error(path + ".prefab", "expected \"@resource/path\"");
        } else {
            std::string message;
            auto* tpl =
                static_cast<GameObject*>(Resources::tryLoad(typeid(GameObject), ref.substr(1), message));
            if (!tpl) {
                ctx.error(path + ".prefab", message);
            } else if (!ctx.make(treeSize(*tpl))) {
                ctx.error(path + ".prefab",
                          "\"" + ref + "\" would make more than " + std::to_string(kMaxObjectsPerLoad) +
                              " objects in one load (prefabs that include others many times)");
            } else {
                go = detail::ObjectAccess::cloneDetached(*tpl);
                instance = true;
                // Must come before applyObject: the keys written at the placement are then read
                // later and win over the prefab's kept values, and the recorded paths are looked
                // up before any child is renamed.
                readOutsideFields(*go, *tpl, ctx, path);
            }
        }
    }
    if (!go) {
        ctx.make(1);  // a plain object's cost is bounded by the file's size already
        go = GameObject::createDetached("GameObject");
    }
    applyObject(*go, j, ctx, path, instance);
    return go;
}

// Reports failure by adding to errors and returning a null Json. Callers check whether errors is
// empty, so the list has to be empty when it is passed in.
Json parseContent(const std::string& text, const std::string& label, std::vector<ContentError>& errors) {
    std::string why;
    auto doc = parseJson(text, why, /*comments=*/true);
    if (!doc) {
        errors.push_back({label, "$", "malformed JSON: " + why});
        return Json();
    }
    return std::move(*doc);
}

void report(const std::vector<ContentError>& errors) {
    for (auto& e : errors) {
        Log::error("content: " + e.text());
        globalErrors().push_back(e);
    }
}

// Shortens a path for messages: scenes/a.json for a file in the content folder, but the full path
// for one that could be reached from there just by going up with "..".
std::string label(const std::filesystem::path& file) {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, ContentLoader::contentDir(), ec);
    return ec || rel.empty() || rel.native().starts_with("..") ? file.string() : rel.string();
}

}  // namespace

const std::vector<ContentError>& ContentLoader::allErrors() { return globalErrors(); }
void ContentLoader::clearErrors() { globalErrors().clear(); }

const std::filesystem::path& ContentLoader::contentDir() {
    // Found once: where the program lies and its environment do not change while it runs.
    static const std::filesystem::path found = findContentDir();
    // Without an engine there is no module state to ask, so the found folder is used. With one,
    // its own folder wins unless it is empty.
    if (!Engine::exists()) return found;
    const auto& dir = Engine::current().moduleState<ContentFolder>().dir;
    return dir.empty() ? found : dir;
}

// An empty path returns the engine to the folder found next to the program.
void ContentLoader::setContentDir(const std::filesystem::path& dir) {
    if (EMBERLOFT_CHECK(Engine::exists(), "the content folder was set with no engine",
                        "set it through EngineOptions::contentDir or while an engine runs"))
        Engine::current().moduleState<ContentFolder>().dir = dir;
}

std::filesystem::path ContentLoader::contentFile(const std::string& folder, std::string_view name,
                                                 std::string_view extension, std::string& message) {
    // Checks the name part by part between slashes. "ui/Button" passes; "../x", "/x" and "a//b"
    // fail. The loop runs while start <= size so that "ui/" is seen to end in an empty part and
    // fails too.
    bool plain = !name.empty();
    for (size_t start = 0; plain && start <= name.size();) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view part = name.substr(start, end - start);
        // The explicit length 2 is needed for the zero character to count as forbidden beside the
        // backslash; as a plain C string it would end the set.
        plain = !part.empty() && part != "." && part != ".." &&
                part.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos;
        start = end + 1;
    }
    if (!plain) {
        std::string shown;
        // Control characters become '?' so that a line break in a name cannot split the message.
        // The cast keeps bytes above 0x7F, as in UTF-8 letters, from comparing as negative where
        // char is signed.
        for (char c : name) shown += (unsigned char)c < 0x20 ? '?' : c;
        message = "\"" + shown + "\" is not a name inside content/" + folder +
                  " (a reference may not lead outside it)";
        return {};
    }
    // The extension is appended as text, so "level.1" with ".json" becomes "level.1.json" and no
    // dot in the name is taken for an extension.
    return contentDir() / folder / (std::string(name) + std::string(extension));
}

// Malformed JSON leaves the scene untouched. With any later error, the objects that could be built
// are still added, and the errors are both reported and returned.
std::vector<ContentError> ContentLoader::loadSceneJson(const std::string& text, const std::string& fileLabel,
                                                       Scene& scene) {
    std::vector<ContentError> errors;
    Json j = parseContent(text, fileLabel, errors);
    if (!errors.empty()) {
        report(errors);
        return errors;
    }
    FileContext ctx(fileLabel);
    std::vector<std::unique_ptr<GameObject>> built;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        ctx.error("$", "a scene file is {\"name\": ..., \"objects\": [...]}");
    } else {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "name" && it.key() != "objects") ctx.error("$." + it.key(), "unknown scene key");
        const Json& objs = j["objects"];
        for (size_t i = 0; i < objs.size(); ++i) {
            std::string p = "objects[" + std::to_string(i) + "]";
            if (!objs[i].is_object()) {
                ctx.error(p, "expected an object");
                continue;
            }
            built.push_back(buildObject(objs[i], ctx, p));
        }
    }
    // Plain pointers are collected first, because the owning pointers in built are empty once the
    // scene has taken the objects.
    std::vector<GameObject*> tops;
    for (auto& b : built) tops.push_back(b.get());
    ctx.finish(tops);
    // All references are in place before any awake runs.
    for (auto& b : built) {
        GameObject& go = *b;
        detail::ObjectAccess::addRoot(scene, std::move(b));
        detail::ObjectAccess::setScene(go, &scene);
    }
    // A separate loop, so every top-level object is already in the scene when the first one
    // becomes active.
    for (auto* go : tops) detail::ObjectAccess::activityChanged(*go, false);
    report(ctx.errors);
    return ctx.errors;
}

std::vector<ContentError> ContentLoader::loadSceneFile(const std::filesystem::path& file, Scene& scene) {
    auto text = readWholeFile(file);
    if (!text) {
        std::vector<ContentError> errors{{label(file), "$", "cannot read the file"}};
        report(errors);
        return errors;
    }
    return loadSceneJson(*text, label(file), scene);
}

// Returns null for malformed JSON or a document that is not an object. Other errors are added to
// the list while the root is still returned, so a caller must look at both.
std::unique_ptr<GameObject> ContentLoader::loadPrefabJson(const std::string& text,
                                                          const std::string& fileLabel,
                                                          std::vector<ContentError>& errors) {
    Json j = parseContent(text, fileLabel, errors);
    if (!errors.empty()) {
        report(errors);
        return nullptr;
    }
    if (!j.is_object()) {
        errors.push_back({fileLabel, "$", "a prefab file is one object"});
        report(errors);
        return nullptr;
    }
    FileContext ctx(fileLabel);
    auto root = buildObject(j, ctx, "$");
    // A prefab without a name is named after its file.
    if (!j.contains("name")) root->setName(std::filesystem::path(fileLabel).stem().string());
    // Runs after the root has its final name, because that name decides which references are the
    // prefab's own. In an unnamed prefabs/hud.json, "/hud/Bar" is looked up inside the prefab,
    // while "/GameManager" is kept for the scene.
    ctx.finish({root.get()}, root.get());
    // A new template may get the address of one already freed, so an entry left under that address
    // has to go even when this prefab keeps nothing.
    if (ctx.outside.empty()) outsideFields().erase(root.get());
    else outsideFields()[root.get()] = std::move(ctx.outside);
    report(ctx.errors);
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return root;
}

std::unique_ptr<GameObject> ContentLoader::loadPrefabFile(const std::filesystem::path& file,
                                                          std::vector<ContentError>& errors) {
    auto text = readWholeFile(file);
    if (!text) {
        errors.push_back({label(file), "$", "cannot read the file"});
        report(errors);
        return nullptr;
    }
    return loadPrefabJson(*text, label(file), errors);
}

}  // namespace engine
