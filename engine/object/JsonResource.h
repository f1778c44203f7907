#pragma once
// Resources kept as one JSON file each under content/<folder>/<name>.json (clips, skeletons, ...).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Resources.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

// Turns a file's JSON into the resource, adding a text to `errors` for each fault it finds.
using JsonResourceParser =
    std::function<std::unique_ptr<Object>(const Json& json, std::vector<std::string>& errors)>;

// Registers the loader of `type` for paths "<folder>/<name>" (or just "<name>"). A file with any fault is
// refused whole, each fault logged with the file, so a half-read file never plays and content checks name
// it. `kind` names the resource in messages ("clip"); `logPrefix` is the subsystem ("anim").
void registerJsonResourceLoader(std::type_index type, const std::string& folder, const std::string& kind,
                                const std::string& logPrefix, JsonResourceParser parse);

}  // namespace engine
