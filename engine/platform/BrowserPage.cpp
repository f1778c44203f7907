/*
 * Connects the C++ side to the browser page: small JavaScript functions open links, fill the
 * clipboard, share a picture and start the copy of saved data into browser storage. The rest is a
 * thin SQLite VFS laid over the platform's default one. watchStoreWrites registers it as the
 * default, vfsOpen then puts a wrapper in front of each file it opens, and the wrapper forwards
 * each call to the platform's methods. Successful syncs and deletes also call syncSavedData, so
 * what SQLite has made durable in the in-page file system is then copied out.
 */
#include "engine/platform/BrowserPage.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace engine::browser {
namespace {

// clang-format off
EM_JS(int, jsOpenUrl, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener");
    // With "noopener" the browser returns null even when it opened the tab.
    return 1;
});

// Returns 1 once the write is requested. The browser settles it later, so a refusal at that point
// reaches the console and not the caller.
EM_JS(int, jsSetClipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn("clipboard: the browser refused the text: " + e);
    });
    return 1;
});

// Tries the share sheet first, then a download of the file. It returns 0 when there is neither a
// usable sheet nor a file, so text alone has no download fallback.
EM_JS(int, jsShare, (const char* title, const char* text, const char* name, const unsigned char* bytes, int size), {
    var data = { title: UTF8ToString(title), text: UTF8ToString(text) };
    var file = null;
    if (size > 0) {
        // The subarray is just a view of the program's memory, and the caller frees those bytes
        // when it returns. Sharing continues after that, so the File needs its own copy.
        var copy = new Uint8Array(HEAPU8.subarray(bytes, bytes + size));
        file = new File([copy], UTF8ToString(name), { type: "image/png" });
    }
    var withFile = file ? Object.assign({ files: [file] }, data) : data;
    if (navigator.share && (!file || (navigator.canShare && navigator.canShare(withFile)))) {
        // The promise also rejects when the user dismisses the sheet; that is logged, and the
        // result stays 1 because the offer was made.
        navigator.share(withFile).catch(function(e) { console.info("share: " + e); });
        return 1;
    }
    if (!file) return 0;
    var a = document.createElement("a");
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    return 1;
});

// Does nothing when the page has not defined the hook.
EM_JS(void, jsSync, (), {
    if (Module.emberloftSync) Module.emberloftSync();
});
// clang-format on

// SQLite's file layer, wrapped: every method goes to the platform's own, and a sync (a commit made
// durable) also starts copying the saved data into the browser's storage.
sqlite3_vfs* gBase = nullptr;
// SQLite keeps pointers to both of these structures rather than copies, so they must live as long
// as any connection, hence the static storage.
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;
const sqlite3_io_methods* gBaseMethods = nullptr;

// Our methods first, the platform's file after them at an 8-byte boundary (it holds 64-bit fields).
constexpr int kFileHeader = 8;
// SQLite allocates szOsFile bytes and sees the start as a sqlite3_file, so base must stay the
// first member. The platform's own file object begins kFileHeader bytes in; if that object needs
// 40 bytes, SQLite has to allocate 48.
struct File {
    sqlite3_file base;
    sqlite3_file* real() {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(this) + kFileHeader);
    }
};

// This and the forwarders below swap SQLite's handle for the platform's one behind it. Passing f
// itself would make the platform treat our header as its own state.
int fileClose(sqlite3_file* f) { return gBaseMethods->xClose(reinterpret_cast<File*>(f)->real()); }
int fileRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return gBaseMethods->xRead(reinterpret_cast<File*>(f)->real(), p, n, at);
}
int fileWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    return gBaseMethods->xWrite(reinterpret_cast<File*>(f)->real(), p, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return gBaseMethods->xTruncate(reinterpret_cast<File*>(f)->real(), size);
}
// The copy starts only after the platform reports success, and SQLite gets the platform's result
// unchanged; it neither waits for the copy nor learns how it went.
int fileSync(sqlite3_file* f, int flags) {
    int rc = gBaseMethods->xSync(reinterpret_cast<File*>(f)->real(), flags);
    if (rc == SQLITE_OK) syncSavedData();
    return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return gBaseMethods->xFileSize(reinterpret_cast<File*>(f)->real(), size);
}
int fileLock(sqlite3_file* f, int level) {
    return gBaseMethods->xLock(reinterpret_cast<File*>(f)->real(), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return gBaseMethods->xUnlock(reinterpret_cast<File*>(f)->real(), level);
}
int fileCheckLock(sqlite3_file* f, int* out) {
    return gBaseMethods->xCheckReservedLock(reinterpret_cast<File*>(f)->real(), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return gBaseMethods->xFileControl(reinterpret_cast<File*>(f)->real(), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return gBaseMethods->xSectorSize(reinterpret_cast<File*>(f)->real()); }
int fileDeviceCharacteristics(sqlite3_file* f) {
    return gBaseMethods->xDeviceCharacteristics(reinterpret_cast<File*>(f)->real());
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* outFlags) {
    auto* f = reinterpret_cast<File*>(out);
    // SQLite calls xClose on any file whose pMethods is set, even after a failed open, so the
    // field must be null until there is something to close.
    f->base.pMethods = nullptr;
    int rc = gBase->xOpen(gBase, name, f->real(), flags, outFlags);
    // Tests the methods rather than rc: if a failed open still left methods behind, the platform's
    // file needs closing, and SQLite can reach it only through our wrapper.
    if (f->real()->pMethods) {
        // The platform's methods are the same for every file it opens (version 1 is all the store uses:
        // one page holds the file alone, so no shared memory is mapped).
        gBaseMethods = f->real()->pMethods;
        f->base.pMethods = &gMethods;
    }
    return rc;
}
// In SQLite's delete journal mode, removing the rollback journal is what completes a commit.
// Without a copy here, browser storage could keep a journal that rolls the commit back after a
// reload.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    int rc = gBase->xDelete(gBase, name, syncDir);
    if (rc == SQLITE_OK) syncSavedData();
    return rc;
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gBase->xAccess(gBase, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gBase->xFullPathname(gBase, name, n, out);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return gBase->xRandomness(gBase, n, out); }
int vfsSleep(sqlite3_vfs*, int us) { return gBase->xSleep(gBase, us); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return gBase->xCurrentTime(gBase, out); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return gBase->xGetLastError ? gBase->xGetLastError(gBase, n, out) : 0;
}

}  // namespace

bool openUrl(const std::string& url) { return jsOpenUrl(url.c_str()) != 0; }

bool setClipboardText(const std::string& text) { return jsSetClipboard(text.c_str()) != 0; }

// An unreadable picture leaves bytes empty, and jsShare takes size 0 to mean that there is no
// file.
bool share(const std::string& title, const std::string& text, const std::filesystem::path& picture) {
    std::vector<unsigned char> bytes;
    if (!picture.empty()) {
        std::ifstream in(picture, std::ios::binary);
        if (!in) Log::warning("share: cannot read " + picture.string() + "; sharing the text alone");
        else bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary from filename() lives until the end of this whole expression, so its pointer
    // stays valid throughout the call.
    return jsShare(title.c_str(), text.c_str(), picture.filename().c_str(), bytes.data(),
                   int(bytes.size())) != 0;
}

const char* savedDataDir() { return "/save"; }

void syncSavedData() { jsSync(); }

// Must run its setup only once. After registration the default VFS is gVfs itself, so a second
// lookup would make gBase point at our own layer and each call would forward to itself without
// end.
void watchStoreWrites() {
    if (gBase) return;
    gBase = sqlite3_vfs_find(nullptr);
    if (!gBase) return;
    // The initialiser is positional, so the functions must stay in the order of SQLite's
    // structure.
    gMethods = sqlite3_io_methods{1,
                                  fileClose,
                                  fileRead,
                                  fileWrite,
                                  fileTruncate,
                                  fileSync,
                                  fileSize,
                                  fileLock,
                                  fileUnlock,
                                  fileCheckLock,
                                  fileControl,
                                  fileSectorSize,
                                  fileDeviceCharacteristics};
    // Starts from a copy so that fields not set below, such as the longest path length, keep the
    // platform's values.
    gVfs = *gBase;
    // Version 1 makes SQLite ignore the later fields that came along with the copy, such as
    // xCurrentTimeInt64.
    gVfs.iVersion = 1;
    // Room for our header plus the platform's file; without the header's share, the platform's
    // object would run past the end of SQLite's allocation.
    gVfs.szOsFile = kFileHeader + gBase->szOsFile;
    gVfs.zName = "emberloft-browser";
    gVfs.xOpen = vfsOpen;
    gVfs.xDelete = vfsDelete;
    gVfs.xAccess = vfsAccess;
    gVfs.xFullPathname = vfsFullPathname;
    gVfs.xDlOpen = nullptr;
    gVfs.xDlError = nullptr;
    gVfs.xDlSym = nullptr;
    gVfs.xDlClose = nullptr;
    gVfs.xRandomness = vfsRandomness;
    gVfs.xSleep = vfsSleep;
    gVfs.xCurrentTime = vfsCurrentTime;
    gVfs.xGetLastError = vfsGetLastError;
    // The 1 makes this the default VFS, so databases opened from now on without naming one use it;
    // connections that are already open keep theirs.
    sqlite3_vfs_register(&gVfs, 1);
}

}  // namespace engine::browser
