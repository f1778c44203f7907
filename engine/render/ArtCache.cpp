#include "engine/render/ArtCache.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

// A temporary file "<entry>.<pid>.<n>.tmp" whose writer is gone: its process has ended, or it is an hour old.
bool staleTemp(const std::filesystem::directory_entry& e) {
    std::error_code ec;
    const auto age = std::filesystem::file_time_type::clock::now() - e.last_write_time(ec);
    if (ec || age > std::chrono::hours(1)) return true;
    std::string name = e.path().filename().string();
    name.resize(name.size() - 4);  // ".tmp"
    const size_t counter = name.rfind('.');
    const size_t pidAt =
        counter == std::string::npos || counter == 0 ? std::string::npos : name.rfind('.', counter - 1);
    if (pidAt == std::string::npos) return false;
    const long pid = std::strtol(name.c_str() + pidAt + 1, nullptr, 10);
    if (pid <= 0 || pid == long(::getpid())) return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

ArtCache::ArtCache(std::filesystem::path dir, uint64_t maxBytes) : dir_(std::move(dir)), maxBytes_(maxBytes) {
    tidy();
}

void ArtCache::tidy() const {
    if (dir_.empty()) return;
    std::lock_guard lock(tidying_);
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        uint64_t size;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string name = e.path().filename().string();
        std::error_code fileEc;
        if (name.ends_with(".tmp")) {
            if (staleTemp(e)) std::filesystem::remove(e.path(), fileEc);
            continue;
        }
        if (!name.ends_with(".rgba") || !e.is_regular_file(fileEc)) continue;
        const uint64_t size = e.file_size(fileEc);
        const auto used = e.last_write_time(fileEc);
        if (fileEc) continue;
        entries.push_back({e.path(), used, size});
        total += size;
    }
    if (total > maxBytes_) {
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.used < b.used; });
        for (const Entry& e : entries) {
            if (total <= maxBytes_ / 10 * 9) break;
            std::error_code fileEc;
            if (std::filesystem::remove(e.path, fileEc)) total -= e.size;
        }
    }
    bytes_ = total;
}

std::filesystem::path ArtCache::file(uint64_t artHash, const std::string& variant, int width,
                                     int height) const {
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
    const auto path = file(artHash, variant, width, height);
    std::ifstream f(path, std::ios::binary);
    if (!f) return nullptr;
    Header h{};
    if (!f.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, 4) != 0 ||
        h.width != uint32_t(width) || h.height != uint32_t(height))
        return nullptr;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    if (!f.read(reinterpret_cast<char*>(rgba.data()), std::streamsize(rgba.size()))) return nullptr;
    // Marked as used now: the cache keeps what is used and lets go of what was used longest ago.
    std::error_code ec;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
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
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return;
    }
    if ((bytes_ += sizeof(Header) + texture.rgba().size()) > maxBytes_) tidy();
}

}  // namespace engine
