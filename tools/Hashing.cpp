/*
 * Turns content folders and drawn frames into 64-bit numbers that can be compared between runs.
 * Both hashes are built by feeding pieces one after another through fnv1a, each call continuing
 * from the last result, so the order of the pieces matters.
 */
#include "tools/Hashing.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/core/Hash.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace tools {

uint64_t fnv1a(std::string_view bytes, uint64_t hash) { return engine::fnv1a(bytes, hash); }

// An existing folder without files gives kFnvOffset, which keeps it apart from the 0 of a failure.
uint64_t contentHash(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return 0;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
    if (ec) return 0;
    // Directory order differs between file systems: sort by path so the hash does not.
    std::sort(files.begin(), files.end());
    uint64_t h = kFnvOffset;
    std::vector<char> buffer(1 << 16);
    for (const auto& rel : files) {
        // The length keeps "ab"+"c" apart from "a"+"bc".
        h = fnv1a(std::to_string(rel.size()) + ":" + rel, h);
        std::ifstream in(dir / rel, std::ios::binary);
        if (!in) return 0;
        // The last read comes up short and ends the loop, but gcount still tells how many bytes
        // arrived: a file of 100000 bytes is hashed as 65536 and then 34464.
        while (in) {
            in.read(buffer.data(), std::streamsize(buffer.size()));
            h = fnv1a(std::string_view(buffer.data(), size_t(in.gcount())), h);
        }
    }
    return h;
}

uint64_t frameHash() {
    engine::Texture shot;
    if (!engine::Screen::readPixels({0, 0, float(engine::Screen::width()), float(engine::Screen::height())},
                                    shot))
        return 0;
    const auto& px = shot.rgba();
    // The size goes in first, so a 4x2 and a 2x4 picture with equal bytes differ.
    uint64_t h = fnv1a(std::to_string(shot.width()) + "x" + std::to_string(shot.height()));
    return fnv1a(std::string_view(reinterpret_cast<const char*>(px.data()), px.size()), h);
}

std::string hashText(uint64_t hash) {
    // Sixteen digits and the closing zero; 255 becomes 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace tools
