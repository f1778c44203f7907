/*
 * Opens a SQLite connection, compiles statements on it and runs queries that yield a single value.
 * Errors come back as result codes or an invalid statement, with the text available from
 * lastError().
 */
#include "engine/storage/Sqlite.h"

namespace engine::storage {

bool SqliteDatabase::open(const std::filesystem::path& path, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // Owned before the check, because SQLite usually hands back a handle even when opening fails,
    // and it must still be closed.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the reset closes it.
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        db_.reset();
        return false;
    }
    sqlite3_extended_result_codes(raw, 1);
    return true;
}

int SqliteDatabase::exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); }

SqliteStatement SqliteDatabase::prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) == SQLITE_OK)
        return SqliteStatement(raw);
    sqlite3_finalize(raw);
    return SqliteStatement();
}

// A query without rows gives 0 with SQLITE_OK, and a failure also gives 0, so only `resultCode`
// tells them apart.
int64_t SqliteDatabase::queryInt(const char* sql, int& resultCode) {
    SqliteStatement s = prepare(sql);
    if (!s.valid()) {
        resultCode = sqlite3_extended_errcode(db_.get());
        return 0;
    }
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        resultCode = SQLITE_OK;
        return s.columnInt(0);
    }
    resultCode = rc == SQLITE_DONE ? SQLITE_OK : rc;
    return 0;
}

std::string SqliteDatabase::queryText(const char* sql, int& resultCode) {
    SqliteStatement s = prepare(sql);
    if (!s.valid()) {
        resultCode = sqlite3_extended_errcode(db_.get());
        return {};
    }
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        resultCode = SQLITE_OK;
        return s.columnText(0);
    }
    resultCode = rc == SQLITE_DONE ? SQLITE_OK : rc;
    return {};
}

std::string SqliteDatabase::lastError() const { return db_ ? sqlite3_errmsg(db_.get()) : "not open"; }

}  // namespace engine::storage
