/*
 * Loads every prefab, scene and picture under the content folder and prints what is wrong with
 * them, returning 0 only when nothing was found. Problems gather in separate lists for texts,
 * pictures and levels, while the loader keeps its own list, which is read at the end. The string
 * tables are read first because each loaded prefab and scene root is checked against them.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/render/SvgArt.h"
#include "game/core/StringTables.h"
#include "tools/Tools.h"

namespace tools {

int checkContent() {
    namespace fs = std::filesystem;
    using namespace engine;
    // Errors left by earlier loads would otherwise be counted in the total at the end.
    ContentLoader::clearErrors();
    const fs::path root = ContentLoader::contentDir();
    int files = 0;
    // With an error code, is_directory answers false for a missing folder instead of throwing, so
    // that folder is skipped.
    std::error_code ec;
    // The string tables name the same texts, and every LanguageChanger names one of them.
    std::vector<std::string> textProblems;
    const game::StringTables tables = game::StringTables::read(textProblems);
    tables.compare(textProblems);
    if (fs::is_directory(root / "resources", ec))
        for (auto& e : fs::recursive_directory_iterator(root / "resources")) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            // The path below resources, without its extension and with forward slashes on every
            // platform: resources/ui/Panel.json gives "ui/Panel".
            auto rel = fs::relative(e.path(), root / "resources").replace_extension("").generic_string();
            if (GameObject* prefab = Resources::loadPrefab(rel))
                tables.checkChangers(*prefab, "resources/" + rel + ".json", textProblems);
            // Counted even when the prefab did not load; only the text check needs the object.
            ++files;
        }
    if (fs::is_directory(root / "scenes", ec))
        for (auto& e : fs::directory_iterator(root / "scenes")) {
            // build.json lies among the scenes but is not loaded as one.
            if (!e.is_regular_file() || e.path().extension() != ".json" || e.path().stem() == "build")
                continue;
            Scene scratch(e.path().stem().string(), -1);
            ContentLoader::loadSceneFile(e.path(), scratch);
            for (auto* r : scratch.roots()) {
                // The check reads the root's objects, so it has to come before the root is
                // destroyed.
                tables.checkChangers(*r, "scenes/" + e.path().filename().string(), textProblems);
                destroyImmediate(r);
            }
            ++files;
        }
    // Every picture: the root must read (size, pivot, outline) and the whole drawing must parse, including
    // files no scene uses yet.
    std::vector<std::string> artProblems;
    if (fs::is_directory(root / "art", ec))
        for (auto& e : fs::directory_iterator(root / "art")) {
            if (!e.is_regular_file()) continue;
            auto ext = e.path().extension();
            if (ext == ".json") {
                // Reported without being opened, and not included in the file count.
                artProblems.push_back(
                    e.path().string() +
                    ": vector art in the old JSON format; convert it with tools/art_json_to_svg.py");
                continue;
            }
            if (ext != ".svg") continue;
            ++files;
            std::ifstream in(e.path(), std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration.
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), error;
            auto art = SvgArt::read(std::move(text), e.path().string(), error);
            // validate runs only on a picture that was read; either step leaves its reason in
            // error.
            if (!art || !art->validate(error)) artProblems.push_back(e.path().string() + ": " + error);
        }
    const std::vector<std::string> levelProblems = checkLevels(root);
    for (auto& p : levelProblems) std::printf("%s\n", p.c_str());
    for (auto& p : artProblems) std::printf("%s\n", p.c_str());
    for (auto& p : textProblems) std::printf("%s\n", p.c_str());
    for (auto& name : SceneManager::buildList())
        if (!SceneManager::exists(name)) {
            std::printf("build list names a missing scene \"%s\"\n", name.c_str());
            return 1;
        }
    auto& errors = ContentLoader::allErrors();
    for (auto& e : errors) std::printf("%s\n", e.text().c_str());
    const size_t problems = errors.size() + artProblems.size() + textProblems.size() + levelProblems.size();
    std::printf("check-content: %d files, %zu errors\n", files, problems);
    return problems == 0 ? 0 : 1;
}

}  // namespace tools
