/*
 * Compares snapshots of the content folder to find edited files, and reloads the running scene
 * once the edited JSON parses. begin() takes the first snapshot; poll() takes a new one at
 * intervals and keeps it as the base for the next comparison. A reload unloads the resources and
 * rereads the level list before it asks for the active scene again by name.
 */
#include "tools/ContentWatch.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/object/JsonFile.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "game/core/LevelList.h"

namespace tools {

namespace fs = std::filesystem;

namespace {
constexpr auto kLookEvery = std::chrono::milliseconds(250);
}

// The error_code overloads keep a folder that changes during the walk from throwing. A walk error
// ends the loop, so the map then holds only what was reached; a missing folder gives an empty map.
std::map<fs::path, ContentWatch::Stamp> ContentWatch::scan() const {
    std::map<fs::path, Stamp> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        auto time = it->last_write_time(fileEc);
        auto size = it->file_size(fileEc);
        if (!fileEc) out[it->path()] = {time, size};
    }
    return out;
}

void ContentWatch::begin(const fs::path& contentDir) {
    dir_ = contentDir;
    files_ = scan();
    lastLook_ = std::chrono::steady_clock::now();
    engine::Log::info("watch: watching " + dir_.string() + " (" + std::to_string(files_.size()) +
                      " files); a change reloads the running scene");
}

void ContentWatch::poll() {
    if (dir_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook_ < kLookEvery) return;
    lastLook_ = now;
    auto seen = scan();
    if (seen == files_) return;
    std::vector<fs::path> changed;
    for (auto& [file, stamp] : seen)
        if (auto it = files_.find(file); it == files_.end() || it->second != stamp) changed.push_back(file);
    // Replaced before the files are parsed, so a faulty file is logged once and not at every look.
    // The next attempt waits until a stamp changes again.
    files_ = std::move(seen);
    if (changed.empty()) return;  // only removals: nothing new to read
    std::error_code ec;
    // The loop goes on after a fault, so one look logs every faulty file, and a single one holds
    // back the reload. Files with other extensions count as changes without being parsed.
    bool readable = true;
    for (auto& file : changed) {
        if (file.extension() != ".json") continue;
        std::string why;
        auto text = engine::readWholeFile(file);
        auto rel = fs::relative(file, dir_, ec).generic_string();
        // Half-written files read as empty for a moment; the next look sees the whole file.
        if (!text || text->empty()) {
            readable = false;
            continue;
        }
        if (!engine::parseJson(*text, why, /*comments=*/true)) {
            engine::Log::error("watch: " + rel + ": " + why + "; the running scene is kept");
            readable = false;
        }
    }
    if (!readable) return;
    const std::string scene = engine::SceneManager::activeScene().name();
    engine::Log::info("watch: " + fs::relative(changed.front(), dir_, ec).generic_string() +
                      (changed.size() > 1 ? " and " + std::to_string(changed.size() - 1) + " more" : "") +
                      " changed; reloading \"" + scene + "\"");
    // Between two frames: the load runs first thing in the next one, before anything could reach a
    // template that is gone.
    engine::Resources::unloadAll();
    game::LevelList::reload();
    engine::SceneManager::loadScene(scene);
}

}  // namespace tools
