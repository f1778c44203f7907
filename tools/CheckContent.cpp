#include <cstdio>
#include <filesystem>

#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "tools/Tools.h"

namespace tools {

int checkContent() {
    namespace fs = std::filesystem;
    using namespace engine;
    ContentLoader::clearErrors();
    const fs::path root = ContentLoader::contentDir();
    int files = 0;
    std::error_code ec;
    if (fs::is_directory(root / "resources", ec))
        for (auto& e : fs::recursive_directory_iterator(root / "resources")) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            auto rel = fs::relative(e.path(), root / "resources").replace_extension("").generic_string();
            Resources::loadPrefab(rel);
            ++files;
        }
    if (fs::is_directory(root / "scenes", ec))
        for (auto& e : fs::directory_iterator(root / "scenes")) {
            if (!e.is_regular_file() || e.path().extension() != ".json" || e.path().stem() == "build") continue;
            Scene scratch(e.path().stem().string(), -1);
            ContentLoader::loadSceneFile(e.path(), scratch);
            for (auto* r : scratch.roots()) Engine::current().destroyNow(*r);
            ++files;
        }
    for (auto& name : SceneManager::buildList())
        if (!SceneManager::exists(name)) {
            std::printf("build list names a missing scene \"%s\"\n", name.c_str());
            return 1;
        }
    auto& errors = ContentLoader::allErrors();
    for (auto& e : errors) std::printf("%s\n", e.text().c_str());
    std::printf("check-content: %d files, %zu errors\n", files, errors.size());
    return errors.empty() ? 0 : 1;
}

}  // namespace tools
