/*
 * Keeps finished textures as raw RGBA files, one for each combination of art hash, variant and
 * size. load() and store() both get their path from file(), so a picture is found again only under
 * the key it was stored with. Each file is a Header followed by the pixels, and load() checks the
 * first before it reads the second. Both methods are const and change only two atomic members, so
 * they take no lock.
 */
#include "engine/render/ArtCache.h"

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
constexpr char kMagic[4] = {'E', 'A', 'R', '1'};
struct Header {
    char magic[4];
    uint32_t width, height;
};
}  // namespace

ArtCache::ArtCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::filesystem::path ArtCache::file(uint64_t artHash, const std::string& variant, int width,
                                     int height) const {
    // The longest name is 16 hex digits, two ints of up to 11 characters, two separators and
    // ".rgba": 45 characters plus the terminator.
    char name[64];
    // The variant's name is hashed in, so any name makes a plain file name.
    uint64_t key = variant.empty() ? artHash : fnv1a(variant, artHash ^ 0x9e3779b97f4a7c15ull);
    std::snprintf(name, sizeof name, "%016llx-%dx%d.rgba", static_cast<unsigned long long>(key), width,
                  height);
    return dir_ / name;
}

std::shared_ptr<Texture> ArtCache::load(uint64_t artHash, const std::string& variant, int width,
                                        int height) const {
    if (dir_.empty()) return nullptr;
    std::ifstream f(file(artHash, variant, width, height), std::ios::binary);
    if (!f) return nullptr;
    Header h{};
    if (!f.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, 4) != 0 ||
        h.width != uint32_t(width) || h.height != uint32_t(height))
        return nullptr;
    // The size comes from the request, which the header has just been found to match. A file cut
    // short makes the read below fail and counts as a miss.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    if (!f.read(reinterpret_cast<char*>(rgba.data()), std::streamsize(rgba.size()))) return nullptr;
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

void ArtCache::store(uint64_t artHash, const std::string& variant, const Texture& texture) const {
    if (dir_.empty() || texture.width() <= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    auto target = file(artHash, variant, texture.width(), texture.height());
    // Unique per writer: two threads storing the same picture must not share a temporary file.
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.tmp", int(::getpid()), writes_++);
    auto temp = target;
    temp += suffix;
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, 4);
        h.width = uint32_t(texture.width());
        h.height = uint32_t(texture.height());
        f.write(reinterpret_cast<const char*>(&h), sizeof h);
        f.write(reinterpret_cast<const char*>(texture.rgba().data()), std::streamsize(texture.rgba().size()));
        if (!f) {
            f.close();
            std::filesystem::remove(temp, ec);
            if (!warned_.exchange(true))
                Log::warning("render: cannot write the art cache in " + dir_.string());
            return;
        }
    }
    // The temporary file lies beside the target, so the rename stays within one directory and
    // replaces an older entry in one step.
    std::filesystem::rename(temp, target, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace engine
