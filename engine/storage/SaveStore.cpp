#include "engine/storage/SaveStore.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/object/Engine.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/Sqlite.h"

namespace engine {
namespace {

using storage::SqliteDatabase;
using storage::SqliteStatement;

// Marks our own store files, so a database that some other program made is never taken for one.
constexpr int64_t kApplicationId = 0x456d6253;  // "EmbS"
constexpr int64_t kSchemaVersion = 1;

enum class ValueType { Int, Double, Bool, Text };

const char* typeTag(ValueType t) {
    switch (t) {
        case ValueType::Int: return "int";
        case ValueType::Double: return "double";
        case ValueType::Bool: return "bool";
        case ValueType::Text: return "text";
    }
    return "?";
}

// One open store file with its prepared statements.
struct StoreFile {
    std::string name;
    std::filesystem::path path;
    SqliteDatabase db;
    SqliteStatement select;
    SqliteStatement upsert;
    SqliteStatement add;     // adds to a whole number in place and gives the sum back
    bool readOnly = false;   // opened from a folder that cannot be written: loads work, saves are refused
    bool logUnread = false;  // read-only without its log's index: the saves still in the log are not seen
};

enum class OpenResult { Opened, Missing, Broken, Failed };

// The batch open on a file: how deep it nests, whether its transaction has begun, whether a save in it failed.
struct BatchState {
    int depth = 0;
    bool begun = false;
    bool failed = false;
    int saves = 0;
};

struct Registry {
    std::filesystem::path dir;
    std::map<std::string, BatchState> batches;
    std::map<std::string, std::unique_ptr<StoreFile>> open;
    std::set<std::string> warned;  // "file\nkey\ntype" of mismatches already logged
    // Files that could not be opened: loads give defaults without logging again each frame; saves retry.
    std::set<std::string> unusable;
};

Registry& registry() { return Engine::currentModuleState<Registry>(); }

void closeStore(StoreFile& s) {
    s.select = {};
    s.upsert = {};
    s.add = {};
    s.db.close();
}

// Damaged beyond use: SQLite's corruption codes, and a header it cannot read at all (a damaged format
// byte), which comes back as a plain error whose text alone tells it apart.
bool isDamaged(const SqliteDatabase& db, int rc) {
    return storage::isCorruptionCode(rc) ||
           ((rc & 0xff) == SQLITE_ERROR && db.lastError() == "unsupported file format");
}

// Whether this process may not write the store or its folder (permissions, a read-only mount). Only then
// is a store opened read-only: a passing failure, such as another copy holding a lock, must not turn
// saves off for the rest of the run.
bool cannotWrite(const StoreFile& s) {
    auto dir = s.path.parent_path();
    return ::access(s.path.c_str(), W_OK) != 0 || ::access(dir.empty() ? "." : dir.c_str(), W_OK) != 0;
}

// Checks that the file is one of ours (or empty) and readies it; sets `why` when it is damaged or foreign.
OpenResult prepareStore(StoreFile& s, std::string& why) {
    auto& db = s.db;
    // Another copy of the game on the same folder may hold a lock for a moment.
    db.exec("PRAGMA busy_timeout=2000");
    int rc = SQLITE_OK;
    int64_t appId = db.queryInt("PRAGMA application_id", rc);
    if (rc != SQLITE_OK) {
        why = db.lastError();
        return isDamaged(db, rc) ? OpenResult::Broken : OpenResult::Failed;
    }
    int64_t objects = db.queryInt("SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) {
        why = db.lastError();
        return isDamaged(db, rc) ? OpenResult::Broken : OpenResult::Failed;
    }
    // The full check, not the quick one: rows out of key order pass the quick check, yet a save to such a
    // file succeeds and is never found again. A store is a few pages, so it costs next to nothing.
    std::string check = db.queryText("PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK || check != "ok") {
        why = rc != SQLITE_OK ? db.lastError() : "integrity check: " + check;
        return rc == SQLITE_OK || isDamaged(db, rc) ? OpenResult::Broken : OpenResult::Failed;
    }
    if (appId != kApplicationId && !(appId == 0 && objects == 0)) {
        why = "not a store file of this game";
        return OpenResult::Broken;
    }
    // A header that forbids writing (a write version this SQLite does not know) opens read-only even in
    // a folder we may write: every save would fail for good, so such a file counts as damaged.
    if (sqlite3_db_readonly(db.handle(), "main") == 1 && !cannotWrite(s)) {
        why = "its header does not allow writing";
        return OpenResult::Broken;
    }
    if (appId == kApplicationId) {
        // Checked before anything is changed: a newer game's file must stay exactly as it is.
        int64_t version = db.queryInt("PRAGMA user_version", rc);
        if (rc == SQLITE_OK && version > kSchemaVersion) {
            why = "made by a newer version (schema " + std::to_string(version) + ")";
            return OpenResult::Failed;
        }
    }
    if (db.queryText("PRAGMA journal_mode=WAL", rc) != "wal" || rc != SQLITE_OK) {
        why = "cannot use write-ahead logging: " + db.lastError();
        return OpenResult::Failed;
    }
    // FULL: each commit syncs the log, so a save that returned survives a crash or a power cut.
    if (db.exec("PRAGMA synchronous=FULL") != SQLITE_OK) {
        why = db.lastError();
        return OpenResult::Failed;
    }
    if (appId == 0) {
        // A new file: the marker and the table arrive together, so a kill in between leaves an empty file.
        rc = db.exec(
            "BEGIN IMMEDIATE;"
            "PRAGMA application_id=1164796499;"
            "PRAGMA user_version=1;"
            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
            "COMMIT;");
        if (rc != SQLITE_OK) {
            why = db.lastError();
            db.exec("ROLLBACK");
            return storage::isCorruptionCode(rc) ? OpenResult::Broken : OpenResult::Failed;
        }
        storage::syncDirectory(s.path.parent_path());
    } else {
        if (db.exec(
                "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID") !=
            SQLITE_OK) {
            why = db.lastError();
            return OpenResult::Failed;
        }
    }
    s.select = db.prepare("SELECT type, value FROM kv WHERE key = ?1");
    s.upsert = db.prepare(
        "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    // ?2 the amount, ?3..?4 the values a sum may hold, ?5 what a missing or unusable value counts as.
    s.add = db.prepare(
        "INSERT INTO kv(key, type, value) VALUES(?1, 'int', max(?3, min(?4, ?5 + ?2))) "
        "ON CONFLICT(key) DO UPDATE SET type = 'int', value = max(?3, min(?4, "
        "CASE WHEN kv.type = 'int' AND typeof(kv.value) = 'integer' AND kv.value BETWEEN ?3 AND ?4 "
        "THEN kv.value ELSE ?5 END + ?2)) RETURNING value");
    if (!s.select.valid() || !s.upsert.valid() || !s.add.valid()) {
        why = db.lastError();
        // A plain error here is a table that is not laid out as ours ("no such column"): without this
        // the file would refuse every save for good, so it counts as damaged.
        const int rc = sqlite3_extended_errcode(db.handle());
        return storage::isCorruptionCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Broken
                                                                            : OpenResult::Failed;
    }
    return OpenResult::Opened;
}

void setAside(StoreFile& s, const std::string& why) {
    closeStore(s);
    auto target = storage::moveAside(s.path, {"-wal", "-shm"});
    if (target.empty())
        Log::error("storage: " + s.name + " is damaged (" + why +
                   ") and cannot be moved aside; its values are not read");
    else
        Log::warning("storage: " + s.name + " is damaged (" + why + "); moved aside to " +
                     target.filename().string() + ", starting empty");
}

// "file:" URIs take the path percent-encoded ('?', '#' and '%' would otherwise mean something).
std::string fileUri(const std::filesystem::path& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

// Opens an existing store for reading only, for a data folder that cannot be written (a read-only mount,
// another user's folder). A write-ahead-logged file cannot be opened there the usual way, as its
// shared-memory index cannot be made: "mode=ro" works when the index is there, "immutable=1" reads the
// main file without one (values still in a leftover log are then not seen).
bool openReadOnly(StoreFile& s) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        std::string error;
        if (!s.db.open(fileUri(s.path, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                       error))
            continue;
        int rc = SQLITE_OK;
        int64_t appId = s.db.queryInt("PRAGMA application_id", rc);
        int64_t version = rc == SQLITE_OK ? s.db.queryInt("PRAGMA user_version", rc) : 0;
        if (rc == SQLITE_OK && appId == kApplicationId && version <= kSchemaVersion) {
            s.select = s.db.prepare("SELECT type, value FROM kv WHERE key = ?1");
            if (s.select.valid()) {
                s.readOnly = true;
                std::error_code ec;
                const auto wal = s.path.string() + "-wal";
                s.logUnread = std::string_view(query) == "immutable=1" && std::filesystem::exists(wal, ec) &&
                              std::filesystem::file_size(wal, ec) > 0;
                return true;
            }
        }
        closeStore(s);
    }
    return false;
}

// Says what a read-only store still gives: its values, or only those already moved out of its log.
void readOnlyWarning(const StoreFile& s, const std::string& why) {
    if (s.logUnread)
        Log::warning("storage: " + s.name + " is read-only here (" + why +
                     "); its latest saves are still in " + s.name +
                     "-wal, which cannot be read here without its index, so older values are read; "
                     "saves are not kept");
    else
        Log::warning("storage: " + s.name + " is read-only here (" + why +
                     "); its values are read, saves are not kept");
}

OpenResult openStore(StoreFile& s, bool create) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code ec;
        bool exists = std::filesystem::exists(s.path, ec);
        if (!exists && !create) return OpenResult::Missing;
        std::string error;
        int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        if (!s.db.open(s.path, flags, error)) {
            if (exists && cannotWrite(s) && openReadOnly(s)) {
                readOnlyWarning(s, error);
                return OpenResult::Opened;
            }
            Log::error("storage: cannot open " + s.name + ": " + error);
            return OpenResult::Failed;
        }
        std::string why;
        OpenResult r = prepareStore(s, why);
        if (r == OpenResult::Opened) return r;
        if (r == OpenResult::Failed) {
            closeStore(s);
            if (exists && cannotWrite(s) && openReadOnly(s)) {
                readOnlyWarning(s, why);
                return OpenResult::Opened;
            }
            Log::error("storage: cannot use " + s.name + ": " + why);
            return r;
        }
        setAside(s, why);
        if (!create) return OpenResult::Missing;
    }
    return OpenResult::Failed;
}

// The open store for `file`, or null when it does not exist (and `create` is false) or cannot be used.
StoreFile* store(const std::string& file, bool create) {
    if (!storage::isPlainFileName(file) || storage::isReservedFileName(file)) {
        std::string shown;
        for (char c : file) shown += (unsigned char)c < 0x20 ? '?' : c;
        Log::error(
            "storage: refused store file name \"" + shown + "\" (" +
            (storage::isPlainFileName(file) ? "the data folder's own file" : "must be a plain file name") +
            ")");
        return nullptr;
    }
    if (!Engine::exists()) {
        Log::error("storage: no engine, so no data folder for " + file);
        return nullptr;
    }
    auto& reg = registry();
    const auto& dir = Engine::current().dataDir();
    // The registry is the engine's, so its folder is only ever set here, at the first use. Batches opened
    // before that use are kept: a launch's first action may well be one.
    if (dir != reg.dir) {
        if (!reg.dir.empty()) SaveStore::closeAll();
        reg.dir = dir;
    }
    if (auto it = reg.open.find(file); it != reg.open.end()) return it->second.get();
    if (!create && reg.unusable.count(file)) return nullptr;
    auto s = std::make_unique<StoreFile>();
    s->name = file;
    s->path = dir / file;
    OpenResult r = openStore(*s, create);
    if (r != OpenResult::Opened) {
        if (r == OpenResult::Failed) reg.unusable.insert(file);
        return nullptr;
    }
    reg.unusable.erase(file);
    return reg.open.emplace(file, std::move(s)).first->second.get();
}

// Drops a store whose file went bad while open, so the next call starts from a fresh file.
void handleFailure(const std::string& file, int rc, const std::string& what) {
    auto& reg = registry();
    auto it = reg.open.find(file);
    if (it == reg.open.end()) return;
    std::string message = it->second->db.lastError();
    if (isDamaged(it->second->db, rc)) {
        // A batch's transaction goes with the file: what it saved so far is not kept.
        if (auto b = reg.batches.find(file); b != reg.batches.end()) b->second.failed = true;
        setAside(*it->second, message);
        reg.open.erase(it);
    } else {
        Log::error("storage: " + what + " in " + file + " failed: " + message);
    }
}

struct Stored {
    bool found = false;
    std::string type;
    int columnType = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string text;
};

Stored read(const std::string& key, const std::string& file) {
    Stored out;
    StoreFile* s = store(file, false);
    if (!s) return out;
    s->select.bind(1, key);
    int rc = s->select.step();
    if (rc == SQLITE_ROW) {
        out.found = true;
        out.type = s->select.columnText(0);
        out.columnType = s->select.columnType(1);
        if (out.columnType == SQLITE_INTEGER) out.i = s->select.columnInt(1);
        else if (out.columnType == SQLITE_FLOAT) out.d = s->select.columnDouble(1);
        else if (out.columnType == SQLITE_TEXT) out.text = s->select.columnText(1);
        s->select.reset();
    } else {
        s->select.reset();
        if (rc != SQLITE_DONE) handleFailure(file, rc, "reading \"" + key + "\"");
    }
    return out;
}

// True when the stored value has the wanted type; a mismatch is logged once per key and type.
bool typeMatches(const Stored& v, ValueType want, int columnType, const std::string& key,
                 const std::string& file) {
    if (!v.found) return false;
    bool columnOk = v.columnType == columnType || (want == ValueType::Double && v.columnType == SQLITE_NULL);
    if (v.type == typeTag(want) && columnOk) return true;
    auto& reg = registry();
    if (reg.warned.insert(file + "\n" + key + "\n" + typeTag(want)).second)
        Log::warning("storage: " + file + ": \"" + key + "\" holds a " + v.type + " value, read as " +
                     typeTag(want) + "; using the default");
    return false;
}

BatchState* openBatch(const std::string& file) {
    auto& reg = registry();
    auto it = reg.batches.find(file);
    return it == reg.batches.end() ? nullptr : &it->second;
}

// Runs one writing statement (`upsert` or `add`) for `key`: in the open batch if there is one, else as its
// own durable change. `bind` binds the statement's values; `row` reads a returned row. False when nothing
// was kept.
template <class Bind, class Row>
bool write(const std::string& key, const std::string& file, SqliteStatement StoreFile::*statement, Bind bind,
           Row row) {
    BatchState* batch = openBatch(file);
    if (batch && batch->failed) return false;  // the batch is lost already; it ends with nothing kept
    // One retry outside a batch: a file found damaged at this point is set aside and the save goes to a
    // fresh one. Inside a batch the fresh file would hold only part of it, so the batch fails instead.
    for (int attempt = 0; attempt < (batch ? 1 : 2); ++attempt) {
        StoreFile* s = store(file, true);
        batch = openBatch(file);  // opening the store may have changed the batch list
        if (!s) {
            if (batch) batch->failed = true;
            return false;
        }
        if (s->readOnly) {
            if (batch) batch->failed = true;
            if (registry().warned.insert(file + "\nread-only").second)
                Log::error("storage: \"" + key + "\" not saved: " + file +
                           " is read-only here (and so are later saves)");
            return false;
        }
        if (batch && !batch->begun) {
            // IMMEDIATE: the write lock is taken now, so the commit cannot fail for a reader's sake.
            int rc = s->db.exec("BEGIN IMMEDIATE");
            if (rc != SQLITE_OK) {
                batch->failed = true;
                handleFailure(file, rc, "starting a batch for \"" + key + "\"");
                return false;
            }
            batch->begun = true;
        }
        if (batch) ++batch->saves;
        SqliteStatement& st = (*s).*statement;
        st.bind(1, key);
        bind(st);
        int rc = st.step();
        if (rc == SQLITE_ROW) {
            row(st);
            rc = st.step();
        }
        st.reset();
        if (rc == SQLITE_DONE) return true;
        handleFailure(file, rc, "saving \"" + key + "\"");
        if (batch) {
            batch->failed = true;
            Log::error("storage: \"" + key + "\" not saved to " + file + ", nor the rest of its batch");
            return false;
        }
        if (!storage::isCorruptionCode(rc)) {
            Log::error("storage: \"" + key + "\" not saved to " + file);
            return false;
        }
    }
    return false;
}

template <class Bind>
void upsert(const std::string& key, ValueType type, const std::string& file, Bind bindValue) {
    write(
        key, file, &StoreFile::upsert,
        [&](SqliteStatement& s) {
            s.bind(2, std::string_view(typeTag(type)));
            bindValue(s);
        },
        [](SqliteStatement&) {});
}

}  // namespace

int32_t SaveStore::load(const std::string& key, const std::string& file, int32_t fallback) {
    Stored v = read(key, file);
    if (!typeMatches(v, ValueType::Int, SQLITE_INTEGER, key, file)) return fallback;
    if (v.i < std::numeric_limits<int32_t>::min() || v.i > std::numeric_limits<int32_t>::max()) {
        if (registry().warned.insert(file + "\n" + key + "\nrange").second)
            Log::warning("storage: " + file + ": \"" + key + "\" holds " + std::to_string(v.i) +
                         ", beyond a 32-bit integer; using the default");
        return fallback;
    }
    return int32_t(v.i);
}

double SaveStore::load(const std::string& key, const std::string& file, double fallback) {
    Stored v = read(key, file);
    if (!typeMatches(v, ValueType::Double, SQLITE_FLOAT, key, file)) return fallback;
    // SQLite keeps NaN as NULL.
    return v.columnType == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : v.d;
}

bool SaveStore::load(const std::string& key, const std::string& file, bool fallback) {
    Stored v = read(key, file);
    if (!typeMatches(v, ValueType::Bool, SQLITE_INTEGER, key, file)) return fallback;
    return v.i != 0;
}

std::string SaveStore::load(const std::string& key, const std::string& file, const std::string& fallback) {
    Stored v = read(key, file);
    if (!typeMatches(v, ValueType::Text, SQLITE_TEXT, key, file)) return fallback;
    return v.text;
}

void SaveStore::save(const std::string& key, int32_t value, const std::string& file) {
    upsert(key, ValueType::Int, file, [&](SqliteStatement& s) { s.bind(3, int64_t(value)); });
}

void SaveStore::save(const std::string& key, double value, const std::string& file) {
    upsert(key, ValueType::Double, file, [&](SqliteStatement& s) { s.bind(3, value); });
}

void SaveStore::save(const std::string& key, bool value, const std::string& file) {
    upsert(key, ValueType::Bool, file, [&](SqliteStatement& s) { s.bind(3, int64_t(value ? 1 : 0)); });
}

void SaveStore::save(const std::string& key, const std::string& value, const std::string& file) {
    upsert(key, ValueType::Text, file, [&](SqliteStatement& s) { s.bind(3, std::string_view(value)); });
}

std::optional<int32_t> SaveStore::add(const std::string& key, int32_t amount, const std::string& file,
                                      int32_t lowest, int32_t highest, int32_t fallback) {
    std::optional<int32_t> sum;
    bool kept = write(
        key, file, &StoreFile::add,
        [&](SqliteStatement& s) {
            s.bind(2, int64_t(amount));
            s.bind(3, int64_t(lowest));
            s.bind(4, int64_t(highest));
            s.bind(5, int64_t(fallback));
        },
        [&](SqliteStatement& s) { sum = int32_t(s.columnInt(0)); });
    return kept ? sum : std::nullopt;
}

void SaveStore::closeAll() {
    auto& reg = registry();
    for (auto& [name, s] : reg.open) closeStore(*s);
    reg.open.clear();
    reg.batches.clear();
    reg.warned.clear();
    reg.unusable.clear();
    reg.dir.clear();
}

SaveStore::Batch::Batch(std::string file) : file_(std::move(file)) { ++registry().batches[file_].depth; }

SaveStore::Batch::~Batch() {
    if (!Engine::exists()) return;
    auto& reg = registry();
    auto it = reg.batches.find(file_);
    if (it == reg.batches.end() || --it->second.depth > 0) return;  // closed meanwhile, or an inner batch
    BatchState batch = it->second;
    reg.batches.erase(it);
    if (!batch.begun) return;
    auto open = reg.open.find(file_);
    if (open == reg.open.end()) return;  // set aside while the batch was open: its transaction went with it
    SqliteDatabase& db = open->second->db;
    int rc = SQLITE_OK;
    if (!batch.failed) {
        rc = db.exec("COMMIT");
        if (rc == SQLITE_OK) return;
    }
    std::string why = batch.failed ? "a save in it failed" : db.lastError();
    // A failed commit may have rolled back already; otherwise nothing of the batch may stay.
    if (!sqlite3_get_autocommit(db.handle())) db.exec("ROLLBACK");
    Log::error("storage: " + std::to_string(batch.saves) + " saves to " + file_ + " kept none (" + why + ")");
    if (rc != SQLITE_OK) handleFailure(file_, rc, "keeping a batch");
}

}  // namespace engine
