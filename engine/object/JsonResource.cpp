/*
 * Turns a parser for one kind of JSON file into a loader that Resources can call by path. Each
 * load checks the path, checks the file, reads the JSON and parses it, and the first step that
 * fails ends it with null and a prefixed message.
 */
#include "engine/object/JsonResource.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/JsonFile.h"

namespace engine {

void registerJsonResourceLoader(std::type_index type, const std::string& folder, const std::string& kind,
                                const std::string& logPrefix, JsonResourceParser parse) {
    // The captures are copies because the loader stays in the process-wide table after this call
    // returns.
    Resources::registerLoader(type, [=](const std::string& path, std::string& message) {
        const std::string prefix = folder + "/";
        // With the folder "clips", both "clips/run" and "run" give "run".
        std::string name = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
        std::unique_ptr<Object> none;
        auto file = ContentLoader::contentFile(folder, name, ".json", message);
        if (file.empty()) {
            message = logPrefix + ": bad " + kind + " path: " + message;
            return none;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            message = logPrefix + ": no " + kind + " \"" + path + "\" (" + file.string() + ")";
            return none;
        }
        std::string why;
        auto doc = readJsonFile(file, why);
        if (!doc) {
            message = logPrefix + ": " + why;
            return none;
        }
        const Json& j = *doc;
        std::vector<std::string> errors;
        auto made = parse(j, errors);
        // An object returned along with errors is dropped too. The message carries the first error
        // and a count: three errors end in "(and 2 more)".
        if (!errors.empty() || !made) {
            for (auto& e : errors) Log::error(logPrefix + ": " + file.string() + ": " + e);
            message = logPrefix + ": " + file.string() + ": " +
                      (errors.empty() ? "cannot be read" : errors.front()) +
                      (errors.size() > 1 ? " (and " + std::to_string(errors.size() - 1) + " more)" : "");
            return none;
        }
        // A name set by the parser is kept; otherwise "hero/run" is named "run".
        if (made->name().empty()) {
            auto slash = name.rfind('/');
            made->setName(slash == std::string::npos ? name : name.substr(slash + 1));
        }
        return made;
    });
}

}  // namespace engine
