#pragma once
// Reading JSON that comes from outside the program: content files, scripts, recordings, the data folder's
// files and web responses. Nothing here throws; every fault of the text comes back as a message.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper nesting than this is refused before parsing: every walk over a document (loading, copying,
// printing) recurses, and no file of ours comes near it.
constexpr int kMaxJsonDepth = 200;

// The document in `text`, or nullopt with `error` saying what is wrong and where: malformed text, a number
// out of range (1e400), or nesting deeper than kMaxJsonDepth. `comments` allows // and /* */ comments.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error, bool comments = false);

// The whole file parsed as above; nullopt with `error` ("<file>: cannot read the file", "<file>: not valid
// JSON (<why>)") when it cannot be read or parsed.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string& error,
                                           bool comments = false);

// The bytes of a file, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace engine
