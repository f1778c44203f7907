#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>


#include "engine/object/ContentLoader.h"
#include "engine/object/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/object/Resources.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorArt.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : texture_(texture ? std::move(texture) : std::make_shared<Texture>(1, 1)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {
    if (rect_.width <= 0 || rect_.height <= 0) rect_ = {0, 0, float(texture_->width()), float(texture_->height())};
    Rect b = localBounds();
    outline_ = {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
}

Sprite::~Sprite() = default;

Rect Sprite::localBounds() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void Sprite::setOutline(std::vector<Vec2> outline) {
    float area = 0;
    for (size_t i = 0, n = outline.size(); i < n; ++i) area += Vec2::cross(outline[i], outline[(i + 1) % n]);
    if (area < 0) std::reverse(outline.begin(), outline.end());
    outline_ = std::move(outline);
}

Vec2 Sprite::localToUv(Vec2 local) const {
    // local → pixels of the texture: x right, y down from the rect's top.
    float px = rect_.x + (local.x / size().x + pivot_.x) * rect_.width;
    float py = rect_.y + (1 - (local.y / size().y + pivot_.y)) * rect_.height;
    float tw = float(std::max(1, texture_->width())), th = float(std::max(1, texture_->height()));
    return {px / tw, py / th};
}

Sprite* Sprite::find(const std::string& name) {
    return Resources::load<Sprite>(name.rfind("art/", 0) == 0 ? name : "art/" + name);
}

namespace {
std::unique_ptr<Sprite> fromArt(const std::filesystem::path& file, const std::string& variant, const std::string& name,
                                std::string& message) {
    std::string error;
    auto doc = readJsonFile(file, error);
    if (!doc) {
        message = "render: " + error;
        return nullptr;
    }
    RasterizedArt art;
    if (!VectorArt::rasterize(*doc, variant, art, error)) {
        message = "render: " + file.string() + ": " + error;
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>(art.texture, Rect{}, art.pivot, art.pixelsPerUnit);
    sprite->setOutline(std::move(art.outline));
    sprite->setName(name);
    art.texture->setName(name);
    return sprite;
}

std::unique_ptr<Object> loadSprite(const std::string& path, std::string& message) {
    if (path.rfind("art/", 0) != 0) {
        message = "render: a sprite path is \"art/<name>\", got \"" + path + "\"";
        return nullptr;
    }
    std::string name = path.substr(4);
    auto json = ContentLoader::contentFile("art", name, ".json", message);
    if (json.empty()) {
        message = "render: " + message;
        return nullptr;
    }
    auto dir = ContentLoader::contentDir() / "art";
    std::error_code ec;
    if (std::filesystem::is_regular_file(json, ec)) return fromArt(json, "", name, message);
    if (auto png = dir / (name + ".png"); std::filesystem::is_regular_file(png, ec)) {
        std::string error;
        auto bytes = readWholeFile(png);
        if (!bytes) {
            message = "render: cannot read " + png.string();
            return nullptr;
        }
        auto tex = Texture::decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), error);
        if (!tex) {
            message = "render: " + png.string() + ": " + error;
            return nullptr;
        }
        tex->setName(name);
        auto sprite = std::make_unique<Sprite>(std::shared_ptr<Texture>(std::move(tex)), Rect{}, Vec2{0.5f, 0.5f});
        sprite->setName(name);
        return sprite;
    }
    // "block_wood_2": variant "2" of block_wood.json.
    if (auto cut = name.rfind('_'); cut != std::string::npos && cut > 0 && cut + 1 < name.size()) {
        auto base = dir / (name.substr(0, cut) + ".json");
        if (std::filesystem::is_regular_file(base, ec)) return fromArt(base, name.substr(cut + 1), name, message);
    }
    message = "render: unknown sprite \"" + name + "\" (no " + (dir / (name + ".json")).string() + " or .png)";
    return nullptr;
}
}  // namespace

void registerSpriteLoader() { Resources::registerLoader(typeid(Sprite), loadSprite); }

}  // namespace engine
