#pragma once
// A small length-checked binary format for caches (the promoted-apps list): a record is written as
// little-endian whole numbers and length-prefixed texts, framed by a header that names the record kind
// and carries the payload length and a CRC-32. Reading never goes past the end of the bytes: truncated,
// garbled or foreign input is rejected as a whole.
//
//   BinaryWriter w; w.writeInt32(day); w.writeString(name);  BinaryArchive::saveFile(path, "APPS", w.bytes());
//   auto payload = BinaryArchive::loadFile(path, "APPS");  BinaryReader r(*payload); r.readInt32(day) ...
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BinaryWriter {
public:
    void writeInt32(int32_t v);
    void writeInt64(int64_t v);
    void writeUInt32(uint32_t v);
    void writeString(std::string_view s);
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // Each read returns false (and leaves the reader failed) when the bytes run out or a text is longer
    // than `maxLength`; later reads then fail too.
    bool readInt32(int32_t& out);
    bool readInt64(int64_t& out);
    bool readUInt32(uint32_t& out);
    bool readString(std::string& out, size_t maxLength = 1u << 16);
    bool ok() const { return ok_; }
    // Every byte was read (a record with trailing bytes is not the record it claims to be).
    bool atEnd() const { return pos_ == bytes_.size(); }
    size_t remaining() const { return bytes_.size() - pos_; }

private:
    bool take(size_t n, const uint8_t*& out);
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

class BinaryArchive {
public:
    // `kind` is a 4-character record name ("APPS").
    static std::vector<uint8_t> wrap(std::string_view kind, std::span<const uint8_t> payload);
    // The payload of framed bytes; nullopt (with `error` set) for another kind, a wrong length or CRC.
    static std::optional<std::vector<uint8_t>> unwrap(std::string_view kind, std::span<const uint8_t> bytes,
                                                      std::string* error = nullptr);
    // Writes framed bytes atomically (temporary file, fsync, rename). False (logged) on failure.
    static bool saveFile(const std::filesystem::path& file, std::string_view kind,
                         std::span<const uint8_t> payload);
    // Reads and unwraps a file; nullopt when missing (quietly) or invalid (logged with the file name).
    static std::optional<std::vector<uint8_t>> loadFile(const std::filesystem::path& file,
                                                        std::string_view kind);
    static uint32_t crc32(std::span<const uint8_t> bytes);
    // Files larger than this are refused unread.
    static constexpr size_t kMaxFileBytes = 16u << 20;
};

}  // namespace engine
