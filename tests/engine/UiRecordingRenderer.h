/*
 * Stands in for the real renderer so that a UI test can look at what would have been drawn.
 * Textures, geometry and filled rectangles are appended to one list in draw order, while lines and
 * clip changes leave no entry. A test runs a frame, which empties the list, sorts the drawables
 * and lets them draw into it, and then reads the list back. An entry copies its vertices but only
 * points at its texture, so the texture must still exist if a test looks through that pointer.
 */
#pragma once
// A Renderer that draws nothing and records every call, for UI tests before pixels matter.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace uitest {

struct DrawCall {
    const engine::Texture* texture = nullptr;
    std::vector<engine::Vertex> vertices;
    // Axis-aligned screen bounds of the vertices.
    engine::Rect bounds() const {
        // The limits start inside out so that the first vertex replaces all four. Corners (160,
        // 540) and (560, 740) give {160, 540, 400, 200}; with no vertices the size comes out as
        // -2e9 each way.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Reads the first vertex alone, so it speaks for the whole call only when the vertices share
    // one colour.
    engine::Color color() const { return vertices.empty() ? engine::Color{} : vertices[0].color; }
};

class RecordingRenderer final : public engine::Renderer {
public:
    std::vector<DrawCall> calls;
    void drawTexture(const engine::Texture& t, const engine::Rect&, const engine::Rect& dst, float,
                     engine::Vec2, engine::Color tint, bool, bool) override {
        DrawCall c;
        c.texture = &t;
        // Two opposite corners are enough for bounds(); the source rectangle and the unnamed
        // arguments are not kept.
        c.vertices = {{{dst.x, dst.y}, tint, {}}, {{dst.x + dst.width, dst.y + dst.height}, tint, {}}};
        calls.push_back(c);
    }
    void drawGeometry(const engine::Texture* t, std::span<const engine::Vertex> v,
                      std::span<const int>) override {
        // The span only views the caller's vertices, so they are copied to outlive the call. The
        // indices are dropped.
        calls.push_back({t, std::vector<engine::Vertex>(v.begin(), v.end())});
    }
    void fillRect(const engine::Rect& r, engine::Color c) override {
        drawTexture(dummy_, {}, r, 0, {}, c, false, false);
        // dummy_ only satisfies the reference parameter. Clearing the pointer on the entry just
        // pushed lets tests tell a plain fill from a textured picture.
        calls.back().texture = nullptr;
    }
    void drawLine(engine::Vec2, engine::Vec2, engine::Color) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    // Draws every registered drawable the way a frame does: world first, then screen space, each sorted.
    void drawFrame(const engine::Camera* camera = nullptr) {
        calls.clear();
        auto all = engine::Drawable::all();
        for (bool screen : {false, true}) {
            std::vector<engine::Drawable*> pass;
            for (auto* d : all)
                if (d->isScreenSpace() == screen) pass.push_back(d);
            // A stable sort keeps drawables with equal layer and order in the sequence
            // Drawable::all() gave them.
            std::stable_sort(pass.begin(), pass.end(), [](auto* a, auto* b) {
                if (a->drawLayer() != b->drawLayer()) return a->drawLayer() < b->drawLayer();
                return a->drawOrder() < b->drawOrder();
            });
            for (auto* d : pass) d->draw(*this, camera);
        }
    }

private:
    engine::Texture dummy_;
};

}  // namespace uitest
