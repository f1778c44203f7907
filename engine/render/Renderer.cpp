#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>

#include "engine/object/Engine.h"

namespace engine {
namespace {
struct Drawables {
    std::vector<Drawable*> all;  // in registration order
};
std::vector<Drawable*>& registry() { return Engine::currentModuleState<Drawables>().all; }
}  // namespace

// Takes itself off the list, so no destroyed drawable stays registered.
Drawable::~Drawable() { remove(this); }

void Drawable::add(Drawable* d) {
    if (!d) return;
    auto& all = registry();
    // Adding a drawable twice has no effect and keeps its first position.
    if (std::find(all.begin(), all.end(), d) == all.end()) all.push_back(d);
}

void Drawable::remove(Drawable* d) {
    auto& all = registry();
    // Registration order is the last sort key, so removal keeps the order of the rest.
    if (auto it = std::find(all.begin(), all.end(), d); it != all.end()) all.erase(it);
}

const std::vector<Drawable*>& Drawable::all() { return registry(); }

int sortingLayerValue(const std::string& name) {
    if (name == "Background") return -10;
    if (name == "Foreground") return 10;
    if (name == "Effects") return 20;
    if (name == "UI") return 30;
    // Names are case-sensitive: "effects" lands here along with "Default".
    return 0;
}

}  // namespace engine
