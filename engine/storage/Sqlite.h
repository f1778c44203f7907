#pragma once
// RAII wrappers for a SQLite connection and its prepared statements. Values always travel as bound
// parameters; SQL text is fixed in the code that uses these.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::storage {

class SqliteStatement {
public:
    SqliteStatement() = default;
    // Takes ownership of a compiled statement (finalized with this object; null gives an invalid one).
    explicit SqliteStatement(sqlite3_stmt* compiled) : stmt_(compiled) {}
    bool valid() const { return stmt_ != nullptr; }
    // Parameters are numbered from 1; the text is copied.
    void bind(int index, int64_t value) { sqlite3_bind_int64(stmt_.get(), index, value); }
    void bind(int index, double value) { sqlite3_bind_double(stmt_.get(), index, value); }
    void bind(int index, std::string_view value) {
        sqlite3_bind_text(stmt_.get(), index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(stmt_.get()); }
    // Clears bindings and rewinds for the next use.
    void reset() {
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }
    // Columns of the current row, numbered from 0; valid until the next step or reset.
    int columnType(int i) { return sqlite3_column_type(stmt_.get(), i); }
    int64_t columnInt(int i) { return sqlite3_column_int64(stmt_.get(), i); }
    double columnDouble(int i) { return sqlite3_column_double(stmt_.get(), i); }
    std::string columnText(int i) {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), i));
        return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_.get(), i))) : std::string();
    }

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    // Opens `path` with SQLite open flags; on failure returns false and fills `error`.
    bool open(const std::filesystem::path& path, int flags, std::string& error);
    void close() { db_.reset(); }
    bool isOpen() const { return db_ != nullptr; }
    // Runs fixed SQL text (no values); returns the SQLite result code.
    int exec(const char* sql);
    // Compiles fixed SQL text; an invalid statement when it fails (see lastError()).
    SqliteStatement prepare(const char* sql);
    // Runs a fixed query that returns one value (a pragma); `resultCode` is SQLITE_OK when it ran.
    int64_t queryInt(const char* sql, int& resultCode);
    std::string queryText(const char* sql, int& resultCode);
    std::string lastError() const;
    sqlite3* handle() const { return db_.get(); }

private:
    struct Closer {
        // close_v2 defers the close until the last statement is finalized, so member order cannot leak.
        void operator()(sqlite3* d) const { sqlite3_close_v2(d); }
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

// True for result codes that mean the file is damaged or is not a database.
inline bool isCorruptionCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace engine::storage
