#include "engine/render/SdlRenderer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Textures unused for this many frames are dropped from the GPU (checked now and then).
constexpr long kEvictAfterFrames = 600;

// Clamps first, so 1.5 gives 255; 0.5 gives 128.
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }
SDL_Color toSdl(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string& error) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->software_ = true;
    if (!r->setOutputSize(width, height)) {
        error = std::string("cannot create the offscreen renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (!r->createCanvas(error)) return nullptr;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync, std::string& error,
                                                          std::string* choice) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = window;
    RendererChoice pick = chooseWindowRenderer(window);
    auto createSoftware = [&] {
        // SDL would otherwise put the window's own surface on a GL texture, loading the very GL avoided here;
        // drawn by the X server's shared memory instead.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Frames are drawn as headless ones are, straight into a surface of the logical size, and presented
        // by copying it letterboxed onto the window's own surface: the same pixels as a headless run.
        r->surface_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (r->surface_) r->renderer_.reset(SDL_CreateSoftwareRenderer(r->surface_.get()));
        r->direct_ = r->renderer_ != nullptr;
        r->software_ = true;
    };
    if (pick.software) {
        createSoftware();
    } else {
        Uint32 flags =
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r->renderer_.reset(SDL_CreateRenderer(window, -1, flags));
        std::string gl = r->renderer_ ? currentGlRenderer() : std::string();
        if (!r->renderer_) {
            Log::warning(std::string("render: no accelerated renderer (") + SDL_GetError() +
                         "), using software");
            createSoftware();
            pick.reason = "no accelerated renderer";
        } else if (isSoftwareGl(gl) && !std::getenv("SDL_RENDER_DRIVER")) {
            // The display claimed direct rendering, yet the GL draws in software: SDL's own is as quick.
            r->renderer_.reset();
            createSoftware();
            pick.reason = "the GL is " + gl;
        } else if (!gl.empty()) {
            pick.reason += ", GL " + gl;
        }
    }
    if (!r->renderer_) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    if (choice) *choice = pick.reason;
    if (!r->createCanvas(error)) return nullptr;
    return r;
}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the renderer: free them before it.
    cache_.clear();
    canvas_.reset();
    layerCache_.reset();
    renderer_.reset();
}

bool SdlRenderer::createCanvas(std::string& error) {
    canvas_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    kLogicalWidth, kLogicalHeight));
    if (!canvas_) {
        error = std::string("cannot create the frame canvas: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_.get(), SDL_ScaleModeLinear);
    return true;
}

// Only for the offscreen surface; with a window it refuses. Sizes below 1 become 1, and asking for
// the present size keeps everything as it is. On a change the new surface and renderer are made in
// locals first, so a failure to make either leaves the old ones working.
bool SdlRenderer::setOutputSize(int width, int height) {
    if (window_) return false;
    width = std::max(1, width);
    height = std::max(1, height);
    if (surface_ && surface_->w == width && surface_->h == height) return true;
    std::unique_ptr<SDL_Surface, SdlDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return false;
    if (!renderer_) {
        renderer_.reset(SDL_CreateSoftwareRenderer(surface.get()));
        if (!renderer_) return false;
        surface_ = std::move(surface);
        // At the logical size no scaling or bars are needed, so endFrame skips the canvas copy.
        direct_ = width == kLogicalWidth && height == kLogicalHeight;
        return true;
    }
    // The software renderer is bound to its surface: make a new one, and with it new textures.
    std::unique_ptr<SDL_Renderer, SdlDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return false;
    // From here on the old renderer is given up: its textures go first, then the renderer, and its
    // surface last, because the renderer points into that surface until destroyed.
    cache_.clear();
    canvas_.reset();
    layerCache_.reset();
    renderer_ = std::move(renderer);
    surface_ = std::move(surface);
    direct_ = width == kLogicalWidth && height == kLogicalHeight;
    std::string error;
    if (!createCanvas(error)) {
        Log::error("render: " + error);
        return false;
    }
    return true;
}

void SdlRenderer::outputSize(int& width, int& height) const {
    width = height = 0;
    if (window_ && software_) {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    } else if (surface_) {
        width = surface_->w;
        height = surface_->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    }
}

// The largest centred box with the view's 720:1280 shape. A 1000×1280 output gives scale 1 (the
// smaller of 1.39 and 1) and a 720×1280 box at x 140, y 0.
SDL_Rect SdlRenderer::letterbox() const {
    int w = 0, h = 0;
    outputSize(w, h);
    double scale = std::min(double(w) / kLogicalWidth, double(h) / kLogicalHeight);
    int bw = int(std::lround(kLogicalWidth * scale)), bh = int(std::lround(kLogicalHeight * scale));
    return {(w - bw) / 2, (h - bh) / 2, bw, bh};
}

const char* SdlRenderer::backendName() const {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0 && info.name) return info.name;
    return "none";
}

void SdlRenderer::beginFrame(Color background) {
    ++frame_;
    clips_.clear();
    cacheOnFrame_ = false;
    SDL_SetRenderTarget(renderer_.get(), frameTarget());
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    clearColor_ = toSdl(background);
    clearPending_ = true;
    // Drawn into the surface itself, a frame that starts with the layer cache never needs the clear: the
    // cache's copy covers every pixel. It waits for the first drawing.
    if (!drawsDirect()) settleClear();
}

void SdlRenderer::settleClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    // The whole target, whatever the clip.
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_.get(), clearColor_.r, clearColor_.g, clearColor_.b, 255);
    SDL_RenderClear(renderer_.get());
}

void SdlRenderer::endFrame() {
    settleClear();
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    if (!direct_) {
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_Rect box = letterbox();
        SDL_RenderCopy(renderer_.get(), canvas_.get(), nullptr, &box);
    }
    if (frame_ % 120 == 0) {
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (frame_ - it->second.lastUsed > kEvictAfterFrames) it = cache_.erase(it);
            else ++it;
        }
        for (auto it = framePixels_.begin(); it != framePixels_.end();) {
            if (frame_ - it->second.lastUsed > kEvictAfterFrames) it = framePixels_.erase(it);
            else ++it;
        }
    }
}

void SdlRenderer::present() {
    if (!window_) return;
    if (!software_) {
        SDL_RenderPresent(renderer_.get());
        return;
    }
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out) return;
    SDL_Rect box = letterbox();
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    if (box.w == kLogicalWidth && box.h == kLogicalHeight) {
        SDL_BlitSurface(surface_.get(), nullptr, out, &box);
    } else if (out->format->format != surface_->format->format ||
               SDL_SoftStretchLinear(surface_.get(), nullptr, out, &box) != 0) {
        SDL_BlitScaled(surface_.get(), nullptr, out, &box);
    }
    SDL_UpdateWindowSurface(window_);
}

bool SdlRenderer::readCanvas(const SDL_Rect& rect, std::vector<uint8_t>& rgba) {
    settleClear();
    SDL_Rect r = rect;
    SDL_Rect view{0, 0, kLogicalWidth, kLogicalHeight};
    if (!SDL_IntersectRect(&r, &view, &r)) return false;
    rgba.assign(size_t(r.w) * size_t(r.h) * 4, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_.get());
    SDL_SetRenderTarget(renderer_.get(), frameTarget());
    int rc = SDL_RenderReadPixels(renderer_.get(), &r, SDL_PIXELFORMAT_RGBA32, rgba.data(), r.w * 4);
    SDL_SetRenderTarget(renderer_.get(), previous);
    if (rc != 0) {
        Log::error(std::string("render: cannot read the frame: ") + SDL_GetError());
        return false;
    }
    // The canvas is opaque; some backends leave alpha undefined.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool SdlRenderer::readOutput(std::vector<uint8_t>& rgba, int& width, int& height) {
    settleClear();
    if (window_ && software_) {
        // The window's surface holds the frame as presented, bars included.
        SDL_Surface* out = SDL_GetWindowSurface(window_);
        if (!out) return false;
        width = out->w;
        height = out->h;
        rgba.assign(size_t(width) * size_t(height) * 4, 0);
        if (SDL_ConvertPixels(width, height, out->format->format, out->pixels, out->pitch,
                              SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0)
            return false;
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }
    outputSize(width, height);
    if (width <= 0 || height <= 0) return false;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_.get());
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    int rc = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    SDL_SetRenderTarget(renderer_.get(), previous);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rc == 0;
}

// Returns the SDL copy of a texture, keyed by its instance id. An equal version reuses the copy as
// it is, a new version of the same size refills it, and a new size makes another. The pointer
// belongs to cache_. Null means an empty texture or a failed creation.
SDL_Texture* SdlRenderer::upload(const Texture& texture) {
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    auto& entry = cache_[texture.instanceId()];
    entry.lastUsed = frame_;
    if (entry.texture && entry.version == texture.version()) return entry.texture.get();
    if (!entry.texture || entry.width != texture.width() || entry.height != texture.height()) {
        // The canvas's own format: SDL's software blitter has fast paths only between equal layouts.
        entry.texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height()));
        if (!entry.texture) {
            Log::error(std::string("render: cannot create a texture: ") + SDL_GetError());
            // Removes the empty entry made by the lookup above; the reference entry dangles from
            // here on.
            cache_.erase(texture.instanceId());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        entry.width = texture.width();
        entry.height = texture.height();
    }
    // Both formats take four bytes per pixel, so the scratch buffer matches the source in size; it
    // is reused between uploads.
    scratchPixels_.resize(texture.rgba().size());
    SDL_ConvertPixels(texture.width(), texture.height(), SDL_PIXELFORMAT_RGBA32, texture.rgba().data(),
                      texture.width() * 4, SDL_PIXELFORMAT_ARGB8888, scratchPixels_.data(),
                      texture.width() * 4);
    SDL_UpdateTexture(entry.texture.get(), nullptr, scratchPixels_.data(), texture.width() * 4);
    entry.version = texture.version();
    return entry.texture.get();
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees,
                              Vec2 pivot, Color tint, bool flipX, bool flipY) {
    settleClear();
    SDL_Texture* t = upload(texture);
    if (!t || tint.a <= 0) return;
    SDL_Color c = toSdl(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_Rect s = src.width > 0 ? SDL_Rect{int(src.x), int(src.y), int(src.width), int(src.height)}
                               : SDL_Rect{0, 0, texture.width(), texture.height()};
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    SDL_FPoint center{pivot.x, pivot.y};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on screen; our angles turn counter-clockwise.
    SDL_RenderCopyExF(renderer_.get(), t, &s, &d, -double(angleDegrees), &center, SDL_RendererFlip(flip));
}

void SdlRenderer::drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) {
    settleClear();
    if (vertices.empty()) return;
    if (texture && (texture->width() <= 0 || texture->height() <= 0)) return;
    SDL_Texture* t = nullptr;
    if (drawsDirect() && drawDirect(texture, vertices, indices)) return;
    if (texture) {
        t = upload(*texture);
        if (!t) return;
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    if (copyPath_ && drawQuadByCopy(t, texture, vertices, indices)) return;
    scratchVertices_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        scratchVertices_[i] = {{v.position.x, v.position.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    if (software_ && t && indices.size() == 6) {
        // SDL's software renderer draws a textured two-triangle rectangle as a plain copy, which loses a
        // quarter turn of its texture coordinates (a block turned 90° showed unturned). One triangle at a
        // time stays on the general path.
        for (size_t i = 0; i < 6; i += 3)
            SDL_RenderGeometry(renderer_.get(), t, scratchVertices_.data(), int(scratchVertices_.size()),
                               indices.data() + i, 3);
        return;
    }
    SDL_RenderGeometry(renderer_.get(), t, scratchVertices_.data(), int(scratchVertices_.size()),
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

bool SdlRenderer::drawDirect(const Texture* texture, std::span<const Vertex> v, std::span<const int> idx) {
    for (int i : idx)
        if (i < 0 || size_t(i) >= v.size()) return false;
    const size_t n = idx.empty() ? v.size() : idx.size();
    if (n % 3 != 0) return false;
    auto at = [&](size_t k) { return idx.empty() ? k : size_t(idx[k]); };
    // Each triangle of one colour (a batch of particles has a colour per quad); one blended over its
    // corners is left to SDL's triangles.
    for (size_t k = 0; k < n; k += 3)
        if (!(v[at(k + 1)].color == v[at(k)].color) || !(v[at(k + 2)].color == v[at(k)].color)) return false;
    // SDL's queued drawing goes to the surface first, so what is drawn here lands on top of it.
    SDL_RenderFlush(renderer_.get());
    SoftRaster::Target target;
    target.pixels = static_cast<uint32_t*>(surface_->pixels);
    target.pitch = surface_->pitch / 4;
    target.clipX1 = std::min(surface_->w, kLogicalWidth);
    target.clipY1 = std::min(surface_->h, kLogicalHeight);
    if (!clips_.empty()) {
        const SDL_Rect& c = clips_.back();
        target.clipX0 = std::max(0, c.x);
        target.clipY0 = std::max(0, c.y);
        target.clipX1 = std::min(target.clipX1, c.x + c.w);
        target.clipY1 = std::min(target.clipY1, c.y + c.h);
    }
    SoftRaster::Source source;
    if (texture) source = {framePixels(*texture).data(), texture->width(), texture->height()};
    auto corner = [&](size_t i) {
        const Vertex& x = v[i];
        return SoftRaster::Corner{x.position.x, x.position.y, x.uv.x, x.uv.y};
    };
    auto tintOf = [&](size_t i, uint8_t tint[4]) {
        const SDL_Color c = toSdl(v[i].color);
        tint[0] = c.r, tint[1] = c.g, tint[2] = c.b, tint[3] = c.a;
    };
    auto near = [](Vec2 p, Vec2 q, float eps) {
        return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps;
    };
    constexpr float kEps = 1e-3f;
    uint8_t tint[4];
    for (size_t k = 0; k < n;) {
        // A quad (corners a, b, c, d; triangles a-b-c and a-c-d) of one colour that is a parallelogram in
        // both position and texture goes as one polygon: one walk over its rows instead of two.
        if (k + 6 <= n) {
            const size_t a = at(k), b = at(k + 1), c = at(k + 2), d = at(k + 5);
            if (at(k + 3) == a && at(k + 4) == c && v[d].color == v[a].color &&
                near(v[a].position + v[c].position, v[b].position + v[d].position, kEps) &&
                near(v[a].uv + v[c].uv, v[b].uv + v[d].uv, 1e-5f)) {
                const SoftRaster::Corner quad[4] = {corner(a), corner(b), corner(c), corner(d)};
                tintOf(a, tint);
                SoftRaster::drawPolygon(target, quad, 4, source, tint);
                k += 6;
                continue;
            }
        }
        const SoftRaster::Corner tri[3] = {corner(at(k)), corner(at(k + 1)), corner(at(k + 2))};
        tintOf(at(k), tint);
        SoftRaster::drawPolygon(target, tri, 3, source, tint);
        k += 3;
    }
    return true;
}

const std::vector<uint32_t>& SdlRenderer::framePixels(const Texture& texture) {
    FramePixels& entry = framePixels_[texture.instanceId()];
    entry.lastUsed = frame_;
    if (entry.version != texture.version() || entry.argb.size() * 4 != texture.rgba().size()) {
        entry.argb.resize(texture.rgba().size() / 4);
        SoftRaster::toArgb(texture.rgba().data(), entry.argb.size(), entry.argb.data());
        entry.version = texture.version();
    }
    return entry.argb;
}

bool SdlRenderer::drawQuadByCopy(SDL_Texture* t, const Texture* source, std::span<const Vertex> v,
                                 std::span<const int> idx) {
    // Only the common quad: corners a, b, c, d in order, triangles (a, b, c) and (a, c, d), one colour.
    if (v.size() != 4 || idx.size() != 6 || idx[0] != 0 || idx[1] != 1 || idx[2] != 2 || idx[3] != 0 ||
        idx[4] != 2 || idx[5] != 3)
        return false;
    constexpr float kEps = 0.01f;
    auto same = [](float a, float b) { return std::fabs(a - b) <= kEps; };
    for (int i = 1; i < 4; ++i)
        if (!(v[size_t(i)].color == v[0].color)) return false;
    // Edges a-b and d-c horizontal, a-d and b-c vertical on screen, and the texture lined up the same way.
    if (!same(v[0].position.y, v[1].position.y) || !same(v[3].position.y, v[2].position.y) ||
        !same(v[0].position.x, v[3].position.x) || !same(v[1].position.x, v[2].position.x))
        return false;
    if (!same(v[0].uv.y, v[1].uv.y) || !same(v[3].uv.y, v[2].uv.y) || !same(v[0].uv.x, v[3].uv.x) ||
        !same(v[1].uv.x, v[2].uv.x))
        return false;
    float x0 = std::min(v[0].position.x, v[1].position.x), x1 = std::max(v[0].position.x, v[1].position.x);
    float y0 = std::min(v[0].position.y, v[3].position.y), y1 = std::max(v[0].position.y, v[3].position.y);
    // Far off the screen (or not a number) whole pixels would not fit an int: the triangles draw it.
    constexpr float kFar = 1e7f;
    if (!(x0 > -kFar && x1 < kFar && y0 > -kFar && y1 < kFar)) return false;
    // Whole pixels, as the triangles cover them (pixel centres inside the edges).
    SDL_Rect d{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
    d.w = int(std::lround(x1)) - d.x;
    d.h = int(std::lround(y1)) - d.y;
    if (d.w <= 0 || d.h <= 0) return true;
    SDL_Color c = toSdl(v[0].color);
    if (!t) {
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_.get(), &d);
        return true;
    }
    float tw = float(source->width()), th = float(source->height());
    float u0 = std::min(v[0].uv.x, v[1].uv.x) * tw, u1 = std::max(v[0].uv.x, v[1].uv.x) * tw;
    float w0 = std::min(v[0].uv.y, v[3].uv.y) * th, w1 = std::max(v[0].uv.y, v[3].uv.y) * th;
    // The copy takes whole texture pixels; a part that starts or ends inside one stays on the triangles.
    if (!same(u0, std::round(u0)) || !same(u1, std::round(u1)) || !same(w0, std::round(w0)) ||
        !same(w1, std::round(w1)))
        return false;
    SDL_Rect s{int(std::lround(u0)), int(std::lround(w0)), int(std::lround(u1 - u0)),
               int(std::lround(w1 - w0))};
    if (s.w <= 0 || s.h <= 0) return true;
    // A picture drawn for this size may round a pixel differently from the quad: keep it unscaled.
    if (std::abs(d.w - s.w) <= 1) d.w = s.w;
    if (std::abs(d.h - s.h) <= 1) d.h = s.h;
    bool mirrorX = (v[1].position.x < v[0].position.x) != (v[1].uv.x < v[0].uv.x);
    bool mirrorY = (v[3].position.y > v[0].position.y) != (v[3].uv.y > v[0].uv.y);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0) SDL_RenderCopy(renderer_.get(), t, &s, &d);
    else SDL_RenderCopyEx(renderer_.get(), t, &s, &d, 0.0, nullptr, SDL_RendererFlip(flip));
    return true;
}

bool SdlRenderer::beginLayerCache(Color background) {
    if (drawsDirect()) {
        clearPending_ = false;  // cleared here
        // Drawn on the frame itself, cleared for it, then kept as a copy of the surface's pixels.
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        SDL_Color c = toSdl(background);
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_.get());
        return true;
    }
    if (!layerCache_) {
        layerCache_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, kLogicalWidth, kLogicalHeight));
        if (!layerCache_) return false;
        SDL_SetTextureBlendMode(layerCache_.get(), SDL_BLENDMODE_NONE);
    }
    settleClear();
    SDL_SetRenderTarget(renderer_.get(), layerCache_.get());
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_Color c = toSdl(background);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_.get());
    return true;
}

void SdlRenderer::endLayerCache() {
    if (drawsDirect()) {
        SDL_RenderFlush(renderer_.get());
        const size_t rowPixels = size_t(kLogicalWidth);
        cachePixels_.resize(rowPixels * kLogicalHeight);
        for (int y = 0; y < kLogicalHeight; ++y)
            std::memcpy(cachePixels_.data() + size_t(y) * rowPixels,
                        static_cast<const uint8_t*>(surface_->pixels) + std::ptrdiff_t(y) * surface_->pitch,
                        rowPixels * 4);
        cacheOnFrame_ = true;
        applyClip();
        return;
    }
    SDL_SetRenderTarget(renderer_.get(), frameTarget());
    applyClip();
}

void SdlRenderer::drawLayerCache() {
    if (drawsDirect()) {
        // In place of the frame's clear: one copy of the pixels, none at all on the frame that built it.
        if (cacheOnFrame_) return;
        if (cachePixels_.empty()) {
            settleClear();
            return;
        }
        clearPending_ = false;  // every pixel is copied over
        SDL_RenderFlush(renderer_.get());
        const size_t rowPixels = size_t(kLogicalWidth);
        for (int y = 0; y < kLogicalHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(surface_->pixels) + std::ptrdiff_t(y) * surface_->pitch,
                        cachePixels_.data() + size_t(y) * rowPixels, rowPixels * 4);
        return;
    }
    settleClear();
    if (!layerCache_) return;
    SDL_Rect all{0, 0, kLogicalWidth, kLogicalHeight};
    SDL_RenderCopy(renderer_.get(), layerCache_.get(), &all, &all);
}

void SdlRenderer::fillRect(const Rect& dst, Color color) {
    settleClear();
    SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
    SDL_FRect r{dst.x, dst.y, dst.width, dst.height};
    SDL_RenderFillRectF(renderer_.get(), &r);
}

void SdlRenderer::drawLine(Vec2 a, Vec2 b, Color color) {
    settleClear();
    SDL_Color c = toSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
    SDL_RenderDrawLineF(renderer_.get(), a.x, a.y, b.x, b.y);
}

void SdlRenderer::pushClip(const Rect& clip) {
    SDL_Rect r{int(std::floor(clip.x)), int(std::floor(clip.y)), int(std::ceil(clip.width)),
               int(std::ceil(clip.height))};
    r.w = std::max(0, r.w);
    r.h = std::max(0, r.h);
    // Nested clips only ever narrow what the outer one allows.
    if (!clips_.empty() && !SDL_IntersectRect(&r, &clips_.back(), &r)) r = {0, 0, 0, 0};
    // Pushed even when empty, so that each popClip matches one pushClip.
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        return;
    }
    SDL_Rect r = clips_.back();
    // SDL treats an empty clip as "no clip": use a one-pixel clip outside the view instead.
    if (r.w <= 0 || r.h <= 0) r = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_.get(), &r);
}

}  // namespace engine
