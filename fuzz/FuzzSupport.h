#pragma once
// What the fuzz harnesses share: a log that neither echoes nor grows, one headless engine for the whole
// run on a scratch data folder, and a way to put an input into a file of that folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/object/Engine.h"

namespace fuzz {

// Stops the log echoing to stderr (millions of inputs) and empties what it kept. Call once per input.
void quietLog();

// The input as text (any bytes, NULs included).
inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input parsed as a content file is (nullopt when it is not JSON).
std::optional<nlohmann::json> json(const uint8_t* data, size_t size);

// One headless engine, drawing off, with the game's types registered and a fresh data folder that is
// removed at exit. Made on first use; lives for the whole run.
engine::Engine& headlessEngine();

// Empties the engine's data folder, then writes `bytes` to the file `name` in it.
void replaceDataFolder(const std::string& name, std::string_view bytes);

}  // namespace fuzz
