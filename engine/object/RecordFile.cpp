// Shared records: struct values that several files start from, kept in content/records/<name>.json.
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/object/FieldReaders.h"
#include "engine/object/JsonResource.h"

namespace engine {
namespace {

// Wraps the JSON in an Object because resource loaders hand back Object pointers.
class RecordFile final : public Object {
public:
    explicit RecordFile(Json v) : value(std::move(v)) {}
    Json value;
};

void registerRecordLoader() {
    static std::once_flag once;
    // Loaders are kept for the whole process, so one registration is enough however often
    // recordBase runs.
    std::call_once(once, [] {
        registerJsonResourceLoader(typeid(RecordFile), "records", "record", "content",
                                   [](const Json& j, std::vector<std::string>& errors) {
                                       std::unique_ptr<Object> none;
                                       if (!j.is_object()) errors.push_back("a record file is one object");
                                       // One step only, so a record can never lead back to itself.
                                       else if (j.contains("from"))
                                           errors.push_back("a record file cannot start from another one");
                                       if (!errors.empty()) return none;
                                       return std::unique_ptr<Object>(std::make_unique<RecordFile>(j));
                                   });
    });
}

}  // namespace

namespace json {
// Returns null both without a "from" and with a bad one; only the bad one adds an error to ctx.
// The result points into the loaded record, not at a copy, so it must not outlive that record.
const Json* recordBase(const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object() || !j.contains("from")) return nullptr;
    const Json& from = j["from"];
    // A lone "@" is refused too, so the path passed on is never empty: "@records/Sheep" becomes
    // "records/Sheep".
    if (!from.is_string() || from.get<std::string>().size() < 2 || from.get<std::string>()[0] != '@') {
        ctx.error(path + ".from", "expected \"@records/Name\"");
        return nullptr;
    }
    registerRecordLoader();
    std::string message;
    // The cast holds because the loader registered for this type makes nothing but RecordFile
    // objects.
    auto* record = static_cast<RecordFile*>(
        ctx.loadResource(typeid(RecordFile), from.get<std::string>().substr(1), message));
    if (!record) {
        ctx.error(path + ".from", message);
        return nullptr;
    }
    return &record->value;
}
}  // namespace json

}  // namespace engine
