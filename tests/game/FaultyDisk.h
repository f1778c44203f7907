#pragma once
// A disk that stops at a chosen moment: a SQLite file system over the usual one that counts the writes
// and syncs SQLite makes and, once a set number of them has happened, refuses every later write, sync,
// truncation and removal, as if the process had been killed right there (what was written before stays
// in the file, as it would in the system's cache). SQLite's default file system while it lives.
#include <sqlite3.h>

#include <cstring>

namespace gametest {

class FaultyDisk {
public:
    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty-disk";
        vfs_.pNext = nullptr;
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &FaultyDisk::open;
        vfs_.xDelete = &FaultyDisk::remove;
        current() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        current() = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // From now on: `events` more writes and syncs go through, later ones fail (negative: none fail).
    void stopAfter(int events) {
        limit_ = events;
        writes_ = syncs_ = 0;
    }
    void heal() { limit_ = -1; }
    int events() const { return writes_ + syncs_; }
    int syncs() const { return syncs_; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the usual file system's file, right behind this one in memory
    };

    static FaultyDisk*& current() {
        static FaultyDisk* disk = nullptr;
        return disk;
    }
    // Counts one write or sync; false once the disk has stopped.
    bool allow(bool sync) {
        if (limit_ >= 0 && events() >= limit_) return false;
        (sync ? syncs_ : writes_)++;
        return true;
    }
    bool stopped() const { return limit_ >= 0 && events() >= limit_; }

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        std::memset(file->real, 0, size_t(current()->real_->szOsFile));
        int rc = current()->real_->xOpen(current()->real_, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &methods() : nullptr;
        return rc;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        if (current()->stopped()) return SQLITE_IOERR_DELETE;
        return current()->real_->xDelete(current()->real_, name, syncDir);
    }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io{};
            io.iVersion = 3;
            io.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            io.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
                return real(f)->pMethods->xRead(real(f), p, n, at);
            };
            io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                if (!current()->allow(false)) return SQLITE_IOERR_WRITE;
                return real(f)->pMethods->xWrite(real(f), p, n, at);
            };
            io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                if (current()->stopped()) return SQLITE_IOERR_TRUNCATE;
                return real(f)->pMethods->xTruncate(real(f), size);
            };
            io.xSync = [](sqlite3_file* f, int flags) {
                if (!current()->allow(true)) return SQLITE_IOERR_FSYNC;
                return real(f)->pMethods->xSync(real(f), flags);
            };
            io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return real(f)->pMethods->xFileSize(real(f), size);
            };
            io.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            io.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return real(f)->pMethods->xCheckReservedLock(real(f), out);
            };
            io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return real(f)->pMethods->xFileControl(real(f), op, arg);
            };
            io.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            io.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
            io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
            };
            io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            };
            io.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            io.xShmUnmap = [](sqlite3_file* f, int del) {
                return real(f)->pMethods->xShmUnmap(real(f), del);
            };
            io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return real(f)->pMethods->xFetch(real(f), at, n, out);
            };
            io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return real(f)->pMethods->xUnfetch(real(f), at, p);
            };
            return io;
        }();
        return m;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    int limit_ = -1;
    int writes_ = 0;
    int syncs_ = 0;
};

}  // namespace gametest
