#pragma once
// Loads scenes and prefabs from JSON content.
//
// Object: {"name", "tag", "layer", "active", "position": [x, y(, z)], "rotation": z or [x, y, z],
//          "scale": s or [x, y(, z)], "components": [{"type": "T", "enabled": b, <fields>}], "children": [...]}
// Prefab instance: {"prefab": "@path", <object keys as overrides>}: "components" entries change the
//          first component of that type (or add one); "children" entries with "find": "A/B" change an
//          existing descendant, others are added. A prefab's reference whose first name is not its root's
//          ("/GameManager" in a level UI's button) names an object at the top of the file that places the
//          prefab; the field holding it is read again there, once per instance.
// Struct values: {"from": "@records/Name", <fields>} starts from content/records/Name.json.
// References: "@path" a resource, "/A/B" an object by path from the file's top, "/A/B#Type" a component,
//          "/A/B#Type:n" the n-th component of that type on it (from 0).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/TypeRegistry.h"

namespace engine {

class Scene;
class GameObject;

struct ContentError {
    std::string file;
    std::string path;  // JSON path inside the file
    std::string message;
    std::string text() const { return file + ": " + path + ": " + message; }
};

class ContentLoader {
public:
    // Reads a scene file into `scene` (objects are created and their lifecycle runs). Errors are logged
    // ("content: file: path: message") and returned; what could be read is kept.
    static std::vector<ContentError> loadSceneFile(const std::filesystem::path& file, Scene& scene);
    // Same, from JSON text (`fileLabel` names it in messages).
    static std::vector<ContentError> loadSceneJson(const std::string& text, const std::string& fileLabel,
                                                   Scene& scene);
    // Reads a prefab file into a detached template. Null (with errors) when the file cannot be parsed.
    static std::unique_ptr<GameObject> loadPrefabFile(const std::filesystem::path& file,
                                                      std::vector<ContentError>& errors);
    static std::unique_ptr<GameObject> loadPrefabJson(const std::string& text, const std::string& fileLabel,
                                                      std::vector<ContentError>& errors);

    // Every content error seen since start-up (the content checker reads them).
    static const std::vector<ContentError>& allErrors();
    static void clearErrors();
    // The running engine's content folder (default, and with no engine: next to the executable, else the
    // source tree's content/). The reference lasts until the folder is set again or the engine ends.
    static const std::filesystem::path& contentDir();
    // Points the running engine at another content folder (empty: the default). Needs an engine.
    static void setContentDir(const std::filesystem::path& dir);
    // The file a content reference names: content/<folder>/<name><extension>. Empty, with `message`, when
    // the name could lead out of that folder (absolute, "." or ".." parts, empty parts, backslashes, NULs),
    // so content, build lists and command lines reach nothing else on the disk.
    static std::filesystem::path contentFile(const std::string& folder, std::string_view name,
                                             std::string_view extension, std::string& message);
};

}  // namespace engine
