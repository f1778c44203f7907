/*
 * Reads and writes raw RGBA pictures in one folder, with the file name as the index: load()
 * rebuilds the name from key and size, and read() checks the header behind it. store() adds the
 * bytes it wrote to a running total and calls tidy() once that passes the limit; tidy() then
 * recounts from the folder itself. File times carry the order of use, since read() refreshes them
 * and tidy() sorts by them. A shipped cache takes another path: its constructor lists the sizes,
 * and load() picks one and scales it with resized() where needed.
 */
#include "engine/render/ArtCache.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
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
// Written and read as raw memory, so its twelve bytes are in the machine's own byte order. A
// changed layout needs a new kMagic, or entries already on disk would be misread.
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
    // tidy() passes only names ending in ".tmp", so there are four characters to cut.
    // "K-64x64.rgba.4711.3.tmp" becomes "K-64x64.rgba.4711.3", whose last two dots enclose the pid
    // 4711; strtol stops at the second.
    name.resize(name.size() - 4);  // ".tmp"
    const size_t counter = name.rfind('.');
    const size_t pidAt =
        counter == std::string::npos || counter == 0 ? std::string::npos : name.rfind('.', counter - 1);
    if (pidAt == std::string::npos) return false;
    const long pid = std::strtol(name.c_str() + pidAt + 1, nullptr, 10);
    // With our own pid another thread may be in the middle of store(), so only the age limit above
    // applies.
    if (pid <= 0 || pid == long(::getpid())) return false;
    // Signal 0 sends nothing and only tests for the process. ESRCH means it is gone; a failure
    // such as EPERM means it exists under another user, so its file stays.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

ArtCache::ArtCache(std::filesystem::path dir, uint64_t maxBytes) : dir_(std::move(dir)), maxBytes_(maxBytes) {
    tidy();
}

ArtCache::ArtCache(std::filesystem::path dir, Shipped) : dir_(std::move(dir)), maxBytes_(0), shipped_(true) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        unsigned long long key = 0;
        int w = 0, h = 0;
        char end = 0;
        const std::string name = e.path().filename().string();
        // sscanf does not report whether literal text after the last conversion matched, so the
        // final "a" is read as a character: a count of 4 proves ".rgb" was there too.
        // "00000000000000ff-64x32.rgba" gives key 255, width 64, height 32.
        if (std::sscanf(name.c_str(), "%16llx-%dx%d.rgb%c", &key, &w, &h, &end) == 4 && end == 'a' && w > 0 &&
            h > 0)
            sizes_[uint64_t(key)].emplace_back(w, h);
    }
    // Ascending by width, then height: load() relies on this to find the smallest fitting size
    // first and the largest at back(). A key is added together with its first size, so no list is
    // empty.
    for (auto& [k, list] : sizes_) std::sort(list.begin(), list.end());
}

void ArtCache::tidy() const {
    if (dir_.empty() || shipped_) return;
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
            // Going below the limit leaves room, so the next store() need not scan the folder
            // again. The default 268435456 bytes give a target of 241591905.
            if (total <= maxBytes_ / 10 * 9) break;
            std::error_code fileEc;
            if (std::filesystem::remove(e.path, fileEc)) total -= e.size;
        }
    }
    bytes_ = total;
}

uint64_t ArtCache::key(uint64_t artHash, const std::string& variant) const {
    // The variant's name is hashed in, so any name makes a plain file name.
    return variant.empty() ? artHash : fnv1a(variant, artHash ^ 0x9e3779b97f4a7c15ull);
}

std::filesystem::path ArtCache::file(uint64_t artHash, const std::string& variant, int width,
                                     int height) const {
    char name[64];
    // The key is padded to 16 hex digits. The longest name, 16 + 1 + 11 + 1 + 11 + 5 characters
    // and the terminator, takes 46 bytes of the buffer.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.rgba",
                  static_cast<unsigned long long>(key(artHash, variant)), width, height);
    return dir_ / name;
}

std::shared_ptr<Texture> ArtCache::load(uint64_t artHash, const std::string& variant, int width,
                                        int height) const {
    if (dir_.empty()) return nullptr;
    if (!shipped_) return read(file(artHash, variant, width, height), width, height);
    auto it = sizes_.find(key(artHash, variant));
    if (it == sizes_.end() || width <= 0 || height <= 0) return nullptr;
    // The smallest stored size at least as large, else the largest: shrinking keeps the detail.
    const std::pair<int, int>* best = &it->second.back();
    // With 64x64, 128x128 and 256x256 stored, a request for 100x100 picks 128x128, and one for
    // 300x300 keeps the 256x256 set above. An exact match sorts before the other sizes that fit,
    // so it wins.
    for (const auto& s : it->second)
        if (s.first >= width && s.second >= height) {
            best = &s;
            break;
        }
    auto t = read(file(artHash, variant, best->first, best->second), best->first, best->second);
    if (!t || (best->first == width && best->second == height)) return t;
    return resized(*t, width, height);
}

std::shared_ptr<Texture> ArtCache::resized(const Texture& from, int width, int height) {
    const int sw = from.width(), sh = from.height();
    const uint8_t* src = from.rgba().data();
    std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
    // Source pixels per target pixel on each axis; above 1 that axis shrinks.
    const double fx = double(sw) / width, fy = double(sh) / height;
    // Adds source pixel (x, y) with weight `w`: colour weighted by its coverage.
    auto add = [&](double* acc, int x, int y, double w) {
        const uint8_t* p = src + (size_t(y) * size_t(sw) + size_t(x)) * 4;
        const double a = p[3] * w;
        acc[0] += p[0] * a, acc[1] += p[1] * a, acc[2] += p[2] * a, acc[3] += a, acc[4] += w;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double acc[5] = {0, 0, 0, 0, 0};
            if (fx > 1 || fy > 1) {
                // The source area under the target pixel, partial pixels at its borders weighted by their share.
                const double x0 = x * fx, x1 = x0 + fx, y0 = y * fy, y1 = y0 + fy;
                // Shrinking 4 pixels to 3 gives fx = 1.333, so target 1 covers 1.333 to 2.667: two
                // thirds of source pixel 1 and two thirds of pixel 2. The min with the source size
                // keeps rounding at the far edge from reading past the last pixel.
                for (int sy = int(y0); sy < std::min(sh, int(std::ceil(y1))); ++sy) {
                    const double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
                    for (int sx = int(x0); sx < std::min(sw, int(std::ceil(x1))); ++sx)
                        add(acc, sx, sy, wy * (std::min(x1, sx + 1.0) - std::max(x0, double(sx))));
                }
            } else {
                // Pixel centres are mapped, not corners. Growing 2 pixels to 4, target 1 lands at
                // 1.5 * 0.5 - 0.5 = 0.25, a mix of 75% pixel 0 and 25% pixel 1; target 0 lands at
                // -0.25 and is clamped to the edge.
                const double gx = std::clamp((x + 0.5) * fx - 0.5, 0.0, sw - 1.0);
                const double gy = std::clamp((y + 0.5) * fy - 0.5, 0.0, sh - 1.0);
                const int ix = int(gx), iy = int(gy), jx = std::min(ix + 1, sw - 1),
                          jy = std::min(iy + 1, sh - 1);
                const double tx = gx - ix, ty = gy - iy;
                add(acc, ix, iy, (1 - tx) * (1 - ty));
                add(acc, jx, iy, tx * (1 - ty));
                add(acc, ix, jy, (1 - tx) * ty);
                add(acc, jx, jy, tx * ty);
            }
            uint8_t* q = out.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            // Dividing by the summed coverage undoes the weighting. Opaque red and transparent
            // green at half weight each give pure red with alpha 127.5, rounded to 128. With no
            // coverage at all the colour stays at the zeros the vector began with.
            if (acc[3] > 0)
                for (int c = 0; c < 3; ++c)
                    q[c] = uint8_t(std::lround(std::clamp(acc[c] / acc[3], 0.0, 255.0)));
            q[3] = acc[4] > 0 ? uint8_t(std::lround(std::clamp(acc[3] / acc[4], 0.0, 255.0))) : 0;
        }
    return std::make_shared<Texture>(width, height, std::move(out));
}

std::shared_ptr<Texture> ArtCache::read(const std::filesystem::path& path, int width, int height) const {
    std::ifstream f(path, std::ios::binary);
    if (!f) return nullptr;
    Header h{};
    if (!f.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, 4) != 0 ||
        h.width != uint32_t(width) || h.height != uint32_t(height))
        return nullptr;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // A file shorter than its header promises fails here and counts as missing.
    if (!f.read(reinterpret_cast<char*>(rgba.data()), std::streamsize(rgba.size()))) return nullptr;
    // Marked as used now: the cache keeps what is used and lets go of what was used longest ago.
    std::error_code ec;
    if (!shipped_) std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

void ArtCache::store(uint64_t artHash, const std::string& variant, const Texture& texture) const {
    if (dir_.empty() || shipped_ || texture.width() <= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    auto target = file(artHash, variant, texture.width(), texture.height());
    // Unique per writer: two threads storing the same picture must not share a temporary file.
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.tmp", int(::getpid()), writes_++);
    auto temp = target;
    temp += suffix;
    {
        // The inner block closes the stream before the rename, so buffered bytes reach the
        // temporary file before it takes the final name.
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
            // exchange returns the earlier value, so only the first failing thread logs.
            if (!warned_.exchange(true))
                Log::warning("render: cannot write the art cache in " + dir_.string());
            return;
        }
    }
    // Both names are in the same folder, so the rename replaces an existing entry in one step and
    // a reader finds either the old file or the new one.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return;
    }
    // Storing an entry again counts its bytes twice until tidy() recounts; that only brings the
    // next pass forward.
    if ((bytes_ += sizeof(Header) + texture.rgba().size()) > maxBytes_) tidy();
}

}  // namespace engine
