#include "engine/storage/DataFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/Settings.h"

namespace engine::storage {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// The ".corrupt-" mark is matched anywhere, so "scores.corrupt-1-wal" and "scores.corrupt-1" are
// both reserved.
bool isReservedFileName(std::string_view name) {
    // The local scores database is the platform's desktop game services' file.
    if (name == Settings::kFileName || name == "gameservices.db") return true;
    for (std::string_view suffix : {"-wal", "-shm", "-journal", ".tmp"})
        if (name.ends_with(suffix)) return true;
    return name.find(".corrupt-") != std::string_view::npos;
}

std::filesystem::path moveAside(const std::filesystem::path& file,
                                std::initializer_list<const char*> companionSuffixes) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path target = file.string() + ".corrupt-" + std::to_string(n);
        // Looks for a free number first, since rename would replace an existing file and lose an
        // earlier copy.
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) return {};
        // Companions are moved on a best-effort basis: a failure here still returns the new path
        // of the main file.
        for (const char* suffix : companionSuffixes) {
            std::filesystem::path companion = file.string() + suffix;
            if (std::filesystem::exists(companion, ec))
                std::filesystem::rename(companion, target.string() + suffix, ec);
        }
        syncDirectory(file.parent_path());
        return target;
    }
    return {};
}

bool syncDirectory(const std::filesystem::path& dir) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::filesystem::path temp = file.string() + ".tmp";
    // A fresh file, never one that is there: a link left at the temporary name would have the write go
    // wherever it points. A leftover of a killed write is removed first (a link itself, not its target).
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + temp.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    // The data must be on disk before the rename makes it the file, or a crash could leave an empty file.
    if (::fsync(fd) != 0) {
        error = "cannot sync " + temp.string() + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = "cannot rename " + temp.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(file.parent_path());
    return true;
}

}  // namespace engine::storage
