/*
 * Writes the app list to a cache file as one binary payload and reads it back. The payload carries
 * no field names, so load() must read the same types in the same order as save() writes them. A
 * file that fails a check yields nullopt, not a partial list.
 */
#include "game/services/AppData.h"

#include "engine/core/Log.h"
#include "engine/platform/BinaryArchive.h"

namespace game {

namespace {
constexpr const char* kKind = "APPS";
}

bool AppData::save(const std::filesystem::path& file) const {
    engine::BinaryWriter w;
    w.writeInt32(id);
    w.writeInt32(year);
    w.writeInt32(month);
    w.writeUInt32(uint32_t(listApp.size()));
    for (const App& a : listApp) {
        w.writeInt32(a.id);
        w.writeString(a.name);
        w.writeString(a.package);
        w.writeString(a.icon);
        w.writeInt32(a.priority);
    }
    return engine::BinaryArchive::saveFile(file, kKind, w.bytes());
}

std::optional<AppData> AppData::load(const std::filesystem::path& file) {
    std::optional<std::vector<uint8_t>> payload = engine::BinaryArchive::loadFile(file, kKind);
    if (!payload) return std::nullopt;
    engine::BinaryReader r(*payload);
    AppData d;
    uint32_t count = 0;
    r.readInt32(d.id);
    r.readInt32(d.year);
    r.readInt32(d.month);
    r.readUInt32(count);
    // count is checked before resize(), so a damaged file cannot ask for a huge list.
    if (!r.ok() || count > kMaxApps || d.id < 1 || d.id > 31) {
        engine::Log::warning("apps: the cache " + file.string() + " does not hold a list; it is not used");
        return std::nullopt;
    }
    d.listApp.resize(count);
    for (App& a : d.listApp) {
        r.readInt32(a.id);
        r.readString(a.name, kMaxText);
        r.readString(a.package, kMaxText);
        r.readString(a.icon, kMaxText);
        r.readInt32(a.priority);
    }
    // One test after the loop covers the reads of all entries; atEnd() also refuses bytes left
    // over after the last one.
    if (!r.ok() || !r.atEnd()) {
        engine::Log::warning("apps: the cache " + file.string() +
                             " is cut short or too long; it is not used");
        return std::nullopt;
    }
    return d;
}

}  // namespace game
