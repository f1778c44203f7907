#pragma once
// Scene loading by name or build index. Loads complete at the start of the next frame: every object of
// the old scene is disabled and destroyed, then the new scene's objects are created.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
namespace detail {
struct ObjectAccess;
}

// A load in progress. Routines can wait for it: co_await waitUntil([op] { return op->isDone(); }).
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    // 0 until the load ran, 0.9 while held back by allowSceneActivation = false, 1 when done.
    float progress() const { return done_ ? 1.0f : (ready_ ? 0.9f : 0.0f); }
    // When false the load waits (at progress 0.9) until it is set to true.
    bool allowSceneActivation = true;

private:
    friend struct detail::ObjectAccess;
    bool done_ = false;
    bool ready_ = false;
};

class SceneManager {
public:
    // The build list: scene names in build order (index 0 is the first scene). Read from the running
    // engine's content/scenes/build.json when first asked; each engine has its own; tests may set it.
    static void setBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& buildList();
    static int buildIndexOf(const std::string& name);
    // Forgets the build list and its aliases: the next use reads content/scenes/build.json again.
    static void reloadBuildList();

    // A scene made by code instead of a content file (tests only). Takes precedence over a file.
    using Builder = std::function<void(Scene&)>;
    static void registerBuilder(const std::string& name, Builder builder);
    // Forgets every builder (they are the program's, not an engine's) and the running engine's build list
    // (the test harness calls it as each test ends: one test's scenes never stand in for another's).
    static void forgetRegistrations();

    // Asks for a single-mode load; it happens at the start of the next frame. An unknown scene is logged
    // and refused (returns false, nothing changes).
    static bool loadScene(const std::string& name);
    static bool loadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    // The scene whose objects the finds search first and where new objects go.
    static Scene& activeScene();
    // The scene that keeps objects across loads.
    static Scene& persistentScene();
    // The scene a name stands for: build.json's "aliases" ({"other name": "scene name"}) map other names
    // onto scenes, so both load the same scene under its own name; other names stand for themselves.
    static const std::string& resolve(const std::string& name);
    // Whether a scene of this name (or alias) can be loaded (a builder or a content file).
    static bool exists(const std::string& name);
};

// Moves a root object into the persistent scene so scene loads do not destroy it.
void dontDestroyOnLoad(class GameObject& go);

}  // namespace engine
