#pragma once
// Every string table of the content folder (content/strings/<language>.json) by its ids, for the content
// checks: the tables must name the same texts, and every LanguageChanger an id that each of them has.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class StringTables {
public:
    // Reads every table; one that does not read (or holds a value that is no text) is a problem.
    static StringTables read(std::vector<std::string>& problems);

    // Each id that one table has and another lacks.
    void compare(std::vector<std::string>& problems) const;
    // Each LanguageChanger in the tree of `root` with no id, or with one that a table lacks; `where` names
    // the file the tree comes from.
    void checkChangers(const engine::GameObject& root, const std::string& where,
                       std::vector<std::string>& problems) const;
    // True when every table has `id` (and there is at least one table).
    bool hasEverywhere(const std::string& id) const;

    const std::map<std::string, std::set<std::string>>& ids() const { return ids_; }

private:
    std::map<std::string, std::set<std::string>> ids_;  // by language
};

}  // namespace game
