#pragma once
// Small file helpers shared by the stores of the data folder: plain-name checks, setting a broken file
// aside, and atomic whole-file writes.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::storage {

// True for a plain file name: not empty, no path separator, no NUL, not "." or "..", no "..".
bool isPlainFileName(std::string_view name);

// True for a name the data folder's own files use or may use: the settings file, the local scores
// database, and every companion a store or a file set aside leaves ("-wal", "-shm", "-journal", ".tmp",
// ".corrupt-<n>"). A store with such a name would take that file for a damaged store.
bool isReservedFileName(std::string_view name);

// Renames `file` to "<file>.corrupt-<n>" (the first unused n from 1), and each existing companion
// "<file><suffix>" to "<file>.corrupt-<n><suffix>". Returns the new path, or empty when the rename failed.
std::filesystem::path moveAside(const std::filesystem::path& file,
                                std::initializer_list<const char*> companionSuffixes = {});

// Writes `bytes` to a new "<file>.tmp" (whatever was at that name, a link included, is removed first, never
// followed), fsyncs it, renames it over `file` and fsyncs the folder. On failure `file` keeps its old
// content and `error` says why.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Flushes a folder's entries (a created or renamed file) to disk. False when it cannot.
bool syncDirectory(const std::filesystem::path& dir);

}  // namespace engine::storage
