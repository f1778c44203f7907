/*
 * Turns values into little-endian bytes and back, and frames such bytes with a checked header for
 * storage on disk. Saving goes through wrap and then a temporary file that replaces the target.
 * Loading checks the size, reads the whole file and lets unwrap test every header field before any
 * payload is handed out. The reader has a sticky failure flag, so a caller can do several reads
 * and test the outcome once at the end.
 */
#include "engine/platform/BinaryArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr uint8_t kMagic[4] = {'E', 'M', 'B', 'R'};
constexpr uint32_t kVersion = 1;
// magic, kind, version, payload length, payload CRC-32
constexpr size_t kHeaderBytes = 4 + 4 + 4 + 4 + 4;

// Appends the lowest byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02
// 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Reads four bytes without a bounds check; callers make sure that they are there.
uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

void BinaryWriter::writeUInt32(uint32_t v) { putU32(bytes_, v); }
void BinaryWriter::writeInt32(int32_t v) { putU32(bytes_, uint32_t(v)); }
void BinaryWriter::writeInt64(int64_t v) {
    // The low half goes first, and readInt64 depends on that order.
    putU32(bytes_, uint32_t(uint64_t(v)));
    putU32(bytes_, uint32_t(uint64_t(v) >> 32));
}
void BinaryWriter::writeString(std::string_view s) {
    putU32(bytes_, uint32_t(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

bool BinaryReader::take(size_t n, const uint8_t*& out) {
    // Compares with the bytes left instead of adding n to pos_, so a huge length cannot overflow
    // the sum. As pos_ never passes the size, the subtraction cannot wrap either.
    if (!ok_ || n > bytes_.size() - pos_) {
        ok_ = false;
        return false;
    }
    out = bytes_.data() + pos_;
    pos_ += n;
    return true;
}

bool BinaryReader::readUInt32(uint32_t& out) {
    const uint8_t* p;
    if (!take(4, p)) return false;
    out = getU32(p);
    return true;
}
bool BinaryReader::readInt32(int32_t& out) {
    uint32_t v;
    if (!readUInt32(v)) return false;
    out = int32_t(v);
    return true;
}
bool BinaryReader::readInt64(int64_t& out) {
    uint32_t lo, hi;
    // If only the low half is present, its four bytes are consumed and the reader fails, but `out`
    // keeps its old value.
    if (!readUInt32(lo) || !readUInt32(hi)) return false;
    out = int64_t(uint64_t(lo) | uint64_t(hi) << 32);
    return true;
}
bool BinaryReader::readString(std::string& out, size_t maxLength) {
    uint32_t n;
    if (!readUInt32(n)) return false;
    // An overlong text fails the reader even when its bytes are present, because the position now
    // stands before unread text and later reads would misread it.
    if (n > maxLength) {
        ok_ = false;
        return false;
    }
    const uint8_t* p;
    if (!take(n, p)) return false;
    out.assign(reinterpret_cast<const char*>(p), n);
    return true;
}

uint32_t BinaryArchive::crc32(std::span<const uint8_t> bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Advances one bit at a time with the reflected CRC-32 polynomial; the table then lets
            // the loop below handle a whole byte per step.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starts from all ones and inverts at the end, as standard CRC-32 does. Empty input gives 0,
    // and the text "123456789" gives 0xCBF43926.
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> BinaryArchive::wrap(std::string_view kind, std::span<const uint8_t> payload) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    // The kind fills exactly four bytes: "AD" is padded with two spaces, and a longer name is cut,
    // so names that share their first four characters count as the same kind.
    for (size_t i = 0; i < 4; ++i) out.push_back(i < kind.size() ? uint8_t(kind[i]) : uint8_t(' '));
    putU32(out, kVersion);
    putU32(out, uint32_t(payload.size()));
    putU32(out, crc32(payload));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::optional<std::vector<uint8_t>> BinaryArchive::unwrap(std::string_view kind, std::span<const uint8_t> b,
                                                          std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (b.size() < kHeaderBytes) return fail("shorter than its header");
    if (std::memcmp(b.data(), kMagic, 4) != 0) return fail("not a record file");
    for (size_t i = 0; i < 4; ++i)
        if (b[4 + i] != (i < kind.size() ? uint8_t(kind[i]) : uint8_t(' ')))
            return fail("a record of another kind");
    if (getU32(b.data() + 8) != kVersion) return fail("an unknown version");
    uint32_t length = getU32(b.data() + 12);
    // The stated length must match exactly, so trailing bytes are refused as well as missing ones:
    // a 26-byte file has to state 6 after its 20-byte header. The size test above keeps this
    // subtraction from wrapping.
    if (length != b.size() - kHeaderBytes) return fail("its length does not match");
    auto payload = b.subspan(kHeaderBytes);
    if (crc32(payload) != getU32(b.data() + 16)) return fail("its checksum does not match");
    return std::vector<uint8_t>(payload.begin(), payload.end());
}

bool BinaryArchive::saveFile(const std::filesystem::path& file, std::string_view kind,
                             std::span<const uint8_t> payload) {
    auto bytes = wrap(kind, payload);
    // The temporary file lies beside the target, so the rename stays within one folder. The folder
    // must already exist.
    auto tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("archive: cannot write " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried, and a short write continues from where it
        // stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // Data is flushed before the rename; otherwise a crash could leave the final name on
    // incomplete contents.
    bool good = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (good) std::filesystem::rename(tmp, file, ec);
    if (!good || ec) {
        Log::error("archive: cannot write " + file.string());
        // After a failure only the temporary file is removed, so an earlier good file remains in
        // place.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> BinaryArchive::loadFile(const std::filesystem::path& file,
                                                            std::string_view kind) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        Log::warning("archive: " + file.string() + " is unreadable or too large; ignored");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        Log::warning("archive: cannot read " + file.string());
        return std::nullopt;
    }
    std::string why;
    auto payload = unwrap(kind, bytes, &why);
    if (!payload) Log::warning("archive: " + file.string() + " is " + why + "; ignored");
    return payload;
}

}  // namespace engine
