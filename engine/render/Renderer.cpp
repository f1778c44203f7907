// Drawable registry and sorting layers. Interim version for the UI work; the drawing branch owns this file.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {
Renderer* gRenderer = nullptr;
std::vector<Drawable*>& registry() {
    static std::vector<Drawable*> v;
    return v;
}
}  // namespace

Renderer* Renderer::current() { return gRenderer; }
void Renderer::setCurrent(Renderer* r) { gRenderer = r; }

Drawable::~Drawable() { remove(this); }

void Drawable::add(Drawable* d) {
    auto& v = registry();
    if (d && std::find(v.begin(), v.end(), d) == v.end()) v.push_back(d);
}

void Drawable::remove(Drawable* d) { std::erase(registry(), d); }

const std::vector<Drawable*>& Drawable::all() { return registry(); }

int sortingLayerValue(const std::string& name) {
    if (name == "Background") return -10;
    if (name == "Foreground") return 10;
    if (name == "Effects") return 20;
    if (name == "UI") return 30;
    return 0;
}

}  // namespace engine
