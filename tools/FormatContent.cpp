/*
 * Rewrites JSON files in the content layout, printing a line for each one rewritten or failed and
 * then a summary. Folders are first expanded into one sorted list, so the order of the output does
 * not depend on the directory walk. The exit value is 1 if any file failed, and 0 otherwise, even
 * when files were rewritten.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/object/JsonFile.h"
#include "engine/object/JsonWriter.h"
#include "tools/Tools.h"

namespace tools {

namespace fs = std::filesystem;

int formatContent(const std::vector<std::string>& paths) {
    std::vector<fs::path> files;
    for (auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        } else {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    int changed = 0, failed = 0;
    for (auto& f : files) {
        auto text = engine::readWholeFile(f);
        std::string error;
        std::string out = text ? engine::reformatContentJson(*text, error) : std::string();
        if (!text) error = "cannot read the file";
        // Empty output stands for both failures, an unreadable file and text the formatter
        // refuses, with the reason in error.
        if (out.empty()) {
            std::printf("%s: left as it is: %s\n", f.c_str(), error.c_str());
            ++failed;
            continue;
        }
        // Equal text is not written back, so the file keeps its modification time.
        if (out == *text) continue;
        std::ofstream o(f, std::ios::binary | std::ios::trunc);
        o << out;
        if (!o.good()) {
            std::printf("%s: cannot write the file\n", f.c_str());
            ++failed;
            continue;
        }
        std::printf("%s: rewritten\n", f.c_str());
        ++changed;
    }
    std::printf("format-content: %zu files, %d rewritten, %d left as they were\n", files.size(), changed,
                failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace tools
