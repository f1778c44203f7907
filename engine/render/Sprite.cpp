/*
 * Turns a path such as "art/crate" into a Sprite, built on a decoded PNG or on parsed SVG art,
 * with a checkered placeholder standing in for art that cannot be read or drawn. A PNG sprite
 * keeps the texture it was given. An SVG sprite starts without one: the first request for its
 * texture rasterizes the art at a density fit for the scale, and a later request redraws it only
 * if it needs more. A prefetch can order that picture ahead of time. This happens inside const
 * methods, so reading a sprite may change its cached texture.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/JsonFile.h"
#include "engine/object/Resources.h"
#include "engine/render/ArtRasterizer.h"
#include "engine/render/SvgArt.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Shoelace sum: positive for counterclockwise outlines with y up, negative for clockwise. The
// square (0,0), (1,0), (1,1), (0,1) gives 1.
float signedArea(const std::vector<Vec2>& c) {
    float a = 0;
    for (size_t i = 0, n = c.size(); i < n; ++i) a += Vec2::cross(c[i], c[(i + 1) % n]);
    return a * 0.5f;
}

// Drops the vertices that carry least area so physics and slicing get a compact outline: never more than
// 24 vertices, none that bends the outline by less than `minArea`.
std::vector<Vec2> simplifyOutline(std::vector<Vec2> pts, float minArea) {
    // Area of the triangle a vertex forms with its two neighbours, which is what removing it would
    // change. Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at
    // vertex 0.
    auto areaAt = [&](size_t i) {
        size_t n = pts.size();
        Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
        return std::fabs(Vec2::cross(b - a, c - a)) * 0.5f;
    };
    // Areas are measured again each round, since a removal gives two vertices new neighbours.
    // Outlines of three points or fewer, empty ones included, come back unchanged.
    while (pts.size() > 3) {
        size_t best = 0;
        float bestArea = areaAt(0);
        for (size_t i = 1; i < pts.size(); ++i)
            if (float a = areaAt(i); a < bestArea) bestArea = a, best = i;
        // Above 24 vertices the cheapest one goes however large its area; from 24 down, only while
        // it is under `minArea`.
        if (pts.size() <= 24 && bestArea >= minArea) break;
        pts.erase(pts.begin() + long(best));
    }
    return pts;
}

std::shared_ptr<Texture> checkerTexture(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->setPixel(x, y, ((x / 10 + y / 10) % 2) ? Color{1, 0, 1, 1} : Color{0.15f, 0.15f, 0.15f, 1});
    t->setName("placeholder");
    return t;
}

}  // namespace

struct Sprite::Pending {
    std::shared_ptr<ArtRasterizer::Job> job;
    float density = 0;
};

// A null texture becomes a 1×1 one, so `texture_` is never null here. `textureSize_` reads
// `texture_`, which must therefore stay declared before it.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : texture_(texture ? std::move(texture) : std::make_shared<Texture>(1, 1)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
      textureSize_{float(std::max(1, texture_->width())), float(std::max(1, texture_->height()))},
      density_(1) {
    // A rect without area selects the whole texture.
    if (rect_.width <= 0 || rect_.height <= 0)
        rect_ = {0, 0, float(texture_->width()), float(texture_->height())};
    Rect b = localBounds();
    outline_ = {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
}

// `rect_` and `textureSize_` are in art pixels, not those of the rasterized picture, so UVs hold
// at any density. `art` must not be null, and `art_` must stay declared after the members
// initialised from the parameter, because the move empties it.
Sprite::Sprite(std::shared_ptr<const SvgArt> art, std::string variant)
    : rect_{0, 0, art->size().x, art->size().y},
      pivot_(art->pivot()),
      pixelsPerUnit_(art->pixelsPerUnit()),
      textureSize_(art->size()),
      art_(std::move(art)),
      variant_(std::move(variant)) {
    const float w = art_->size().x, h = art_->size().y;
    // Art has y down from the top, local space y up from the pivot. For 100×100 art with a centred
    // pivot and 100 pixels per unit, (0,0) becomes (-0.5, 0.5).
    auto toLocal = [&](Vec2 p) {
        return Vec2{(p.x - pivot_.x * w) / pixelsPerUnit_, ((1 - pivot_.y) * h - p.y) / pixelsPerUnit_};
    };
    std::vector<Vec2> outline;
    if (!art_->outline().empty()) {
        for (Vec2 p : art_->outline()) outline.push_back(toLocal(p));
    } else {
        // No outline in the file: the hull of the pixels that are at least half opaque at art size.
        std::string error;
        // Density 1 makes one picture pixel one art pixel, as toLocal expects. The picture serves
        // only to find the shape; `texture_` stays null.
        auto t = ArtRasterizer::draw(nullptr, *art_, "", 1.0f, error);
        std::vector<Vec2> pts;
        // All four corners of a pixel are added, so the hull encloses whole pixels and even a
        // single one yields a square.
        if (t)
            for (int y = 0; y < t->height(); ++y)
                for (int x = 0; x < t->width(); ++x)
                    if (t->rgba()[(size_t(y) * size_t(t->width()) + size_t(x)) * 4 + 3] >= 128)
                        for (Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}})
                            pts.push_back(toLocal({float(x) + c.x, float(y) + c.y}));
        // The threshold is the area of one art pixel in local units: 0.0001 at 100 pixels per
        // unit.
        outline = simplifyOutline(convexHull(std::move(pts)), 1.0f / (pixelsPerUnit_ * pixelsPerUnit_));
        // Reached when drawing failed or no pixel was opaque enough; the bounds then serve as
        // outline.
        if (outline.size() < 3) {
            Rect b = localBounds();
            outline = {
                {b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
        }
    }
    setOutline(std::move(outline));
}

Sprite::~Sprite() = default;

// Converts units to pixels at 100 per unit, held within 4 to 512: a size of 1×0.5 gives 100×50
// pixels, while 10 gives 512, not 1000.
std::unique_ptr<Sprite> Sprite::placeholder(Vec2 size) {
    int w = std::clamp(int(std::lround(size.x * 100)), 4, 512),
        h = std::clamp(int(std::lround(size.y * 100)), 4, 512);
    auto s = std::make_unique<Sprite>(checkerTexture(w, h), Rect{}, Vec2{0.5f, 0.5f}, 100.0f);
    s->placeholder_ = true;
    return s;
}

Rect Sprite::localBounds() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Keeps the stored outline counterclockwise whichever way the caller wound it.
void Sprite::setOutline(std::vector<Vec2> outline) {
    if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    outline_ = std::move(outline);
}

Rect Sprite::uvRect() const {
    return {rect_.x / textureSize_.x, rect_.y / textureSize_.y, rect_.width / textureSize_.x,
            rect_.height / textureSize_.y};
}

Vec2 Sprite::localToUv(Vec2 local) const {
    // local → sprite pixels: x right, y down from the rect's top.
    float px = rect_.x + (local.x / size().x + pivot_.x) * rect_.width;
    // The flip puts local top at texture top: with a centred pivot, the full rect and size 2×1,
    // local (-1, 0.5) maps to UV (0, 0). Points beyond the bounds are not clamped.
    float py = rect_.y + (1 - (local.y / size().y + pivot_.y)) * rect_.height;
    return {px / textureSize_.x, py / textureSize_.y};
}

// Density is picture pixels per art pixel. Without a current rasterizer the base is 1.
float Sprite::densityFor(float scale) const {
    ArtRasterizer* r = ArtRasterizer::current();
    float base = r ? r->screenPixelsPerUnit() / pixelsPerUnit_ : 1.0f;
    // Anything shown at most at the camera's scale shares one picture; larger ones get one in steps of an
    // eighth, so that a sprite pulsing in size does not redraw every frame.
    if (!(scale > base * 1.02f)) return base;
    // Rounding up keeps the picture at least as dense as it is shown: with base 1, a scale of 1.1
    // gives 1.125 and 1.13 gives 1.25, while 1.01 stays at the base.
    return std::ceil(scale * 8.0f) / 8.0f;
}

void Sprite::prefetch(float scale) const {
    ArtRasterizer* r = ArtRasterizer::current();
    if (!art_ || placeholder_ || !r || !r->isPrefetchEnabled()) return;
    float d = densityFor(scale);
    // Nothing is ordered if the present picture or the outstanding request is dense enough;
    // otherwise the new request replaces the old one.
    if ((texture_ && d <= density_) || (pending_ && d <= pending_->density)) return;
    pending_ = std::make_shared<Pending>(Pending{r->request(art_, variant_, d), d});
}

void Sprite::resolve(float d) const {
    std::string error;
    std::shared_ptr<Texture> t;
    ArtRasterizer* r = ArtRasterizer::current();
    // A prefetched picture may be denser than asked, so `d` takes its density and `density_`
    // records what was really drawn. A request too sparse for `d` is passed over and the art drawn
    // at once.
    if (pending_ && pending_->density >= d && r) {
        t = r->take(*pending_->job, error);
        d = pending_->density;
        pending_.reset();
    } else {
        t = r ? r->drawHere(*art_, variant_, d, error)
              : ArtRasterizer::draw(nullptr, *art_, variant_, d, error);
    }
    // Failure is final: `placeholder_` makes textureAt return early, so the error is not logged
    // again on every draw. The checker takes its size from `rect_`, in art pixels.
    if (!t) {
        Log::error("render: " + art_->label() + ": " + error + "; drawing a placeholder");
        placeholder_ = true;
        texture_ = checkerTexture(std::max(4, int(rect_.width)), std::max(4, int(rect_.height)));
        density_ = 1;
        return;
    }
    t->setName(name());
    texture_ = std::move(t);
    density_ = d;
}

// Density only grows, so shrinking a sprite keeps its denser picture. A later call at a larger
// scale can replace the texture, so don't hold the reference across calls.
const Texture& Sprite::textureAt(float scale) const {
    if (!art_ || placeholder_) return *texture_;
    float d = densityFor(scale);
    if (!texture_ || d > density_) resolve(d);
    return *texture_;
}

// Scale 0 asks for the base density; a picture already there is returned whatever its density.
const Texture& Sprite::texture() const {
    if (!texture_ && art_) return textureAt(0);
    return *texture_;
}

const std::shared_ptr<Texture>& Sprite::sharedTexture() const {
    // Called for its side effect: it fills `texture_` if nothing has been drawn yet.
    texture();
    return texture_;
}

Sprite* Sprite::find(const std::string& name) {
    return Resources::load<Sprite>(name.rfind("art/", 0) == 0 ? name : "art/" + name);
}

// Monotone chain: the lower hull left to right, then the upper one back. The result is
// counterclockwise without duplicates or points along an edge; points all on one line reduce to
// the two ends.
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Drops only adjacent equals, so it relies on the sort.
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Vec2> h(p.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Vec2::cross(h[k - 1] - h[k - 2], p[i] - h[k - 2]) <= 0) --k;
        h[k++] = p[i];
    }
    // `t` stops the upper pass from popping points of the finished lower hull.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Vec2::cross(h[k - 1] - h[k - 2], p[i - 1] - h[k - 2]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The upper pass ends on the starting point again, so the last entry is dropped.
    h.resize(k - 1);
    return h;
}

namespace {
// A placeholder that still loads, with `message` saying what is wrong (Resources logs it; content checks
// report it).
std::unique_ptr<Object> standIn(const std::string& name, std::string& message, std::string text) {
    message = std::move(text);
    auto s = Sprite::placeholder();
    s->setName(name);
    return s;
}

std::unique_ptr<Object> fromSvg(const std::filesystem::path& file, const std::string& variant,
                                const std::string& name, std::string& message) {
    std::string error;
    auto text = readWholeFile(file);
    if (!text) return standIn(name, message, "render: cannot read " + file.string());
    auto art = SvgArt::read(std::move(*text), file.string(), error);
    if (!art) return standIn(name, message, "render: " + file.string() + ": " + error);
    if (!variant.empty() && !art->hasVariant(variant)) {
        std::string known;
        for (auto& v : art->variants()) known += (known.empty() ? "" : ", ") + v;
        return standIn(name, message,
                       "render: " + file.string() + ": no variant \"" + variant +
                           "\" (a layer id=\"variant-" + variant + "\"); it has " +
                           (known.empty() ? std::string("none") : known));
    }
    // The variant is only stored here; its picture is drawn when first needed.
    auto sprite = std::make_unique<Sprite>(std::move(art), variant);
    sprite->setName(name);
    return sprite;
}

std::unique_ptr<Object> loadSprite(const std::string& path, std::string& message) {
    if (path.rfind("art/", 0) != 0) {
        message = "render: a sprite path is \"art/<name>\", got \"" + path + "\"";
        return nullptr;
    }
    std::string name = path.substr(4);
    // The name must stay inside content/art/.
    auto svg = ContentLoader::contentFile("art", name, ".svg", message);
    // The paths below are joined from `name` without a check of their own, so this one must come
    // first.
    if (svg.empty()) {
        message = "render: " + message;
        return nullptr;
    }
    auto dir = ContentLoader::contentDir() / "art";
    // With an error code, is_regular_file answers false on failure instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(svg, ec)) return fromSvg(svg, "", name, message);
    if (auto png = dir / (name + ".png"); std::filesystem::is_regular_file(png, ec)) {
        std::string error;
        auto bytes = readWholeFile(png);
        if (!bytes) return standIn(name, message, "render: cannot read " + png.string());
        auto tex = Texture::decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), error);
        if (!tex) return standIn(name, message, "render: " + png.string() + ": " + error);
        tex->setName(name);
        auto sprite =
            std::make_unique<Sprite>(std::shared_ptr<Texture>(std::move(tex)), Rect{}, Vec2{0.5f, 0.5f});
        sprite->setName(name);
        return sprite;
    }
    // "block_wood_2": variant "2" of block_wood.svg.
    if (auto cut = name.rfind('_'); cut != std::string::npos && cut > 0 && cut + 1 < name.size()) {
        // Files bearing the full name were tried first and win. "block_wood_2" is cut at index 10
        // into "block_wood" and "2"; a name with nothing before or after its last underscore is
        // not split.
        auto base = dir / (name.substr(0, cut) + ".svg");
        if (std::filesystem::is_regular_file(base, ec))
            return fromSvg(base, name.substr(cut + 1), name, message);
    }
    if (auto json = dir / (name + ".json"); std::filesystem::is_regular_file(json, ec))
        return standIn(name, message,
                       "render: " + json.string() +
                           " is vector art in the old JSON format; convert it with tools/art_json_to_svg.py");
    return standIn(
        name, message,
        "render: unknown sprite \"" + name + "\" (no " + (dir / (name + ".svg")).string() + " or .png)");
}

// "art/<name>" as a texture (raw images show textures): the picture of that sprite, copied.
std::unique_ptr<Object> loadTexture(const std::string& path, std::string& message) {
    std::unique_ptr<Object> o = loadSprite(path, message);
    auto* sprite = dynamic_cast<Sprite*>(o.get());
    if (!sprite) return nullptr;
    const Texture& t = sprite->texture();
    auto copy = std::make_unique<Texture>(t.width(), t.height(), t.rgba());
    copy->setName(path.substr(4));
    return copy;
}
}  // namespace

// Both loaders take the same "art/" paths; the requested type decides which one runs.
void registerSpriteLoader() {
    Resources::registerLoader(typeid(Sprite), loadSprite);
    Resources::registerLoader(typeid(Texture), loadTexture);
}

}  // namespace engine
