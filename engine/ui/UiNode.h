#pragma once
// Geometry of one UI element for the current frame: its rectangle in its own space (canvas pixels, y up,
// origin at the pivot) and the affine map from that space to logical screen pixels (y down).
#include "engine/core/Math.h"

namespace engine::ui {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // The inverse map; false (and identity) when the map is degenerate (zero scale).
    bool inverse(Affine2& out) const {
        float det = determinant();
        if (std::fabs(det) < 1e-12f) {
            out = {};
            return false;
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
        return true;
    }
    // Translation, then rotation (degrees, counter-clockwise), then scale: the local map of one element.
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

struct UiNode {
    Affine2 toScreen;
    Rect rect;  // own space: x, y = bottom-left corner relative to the pivot, y up
    // The screen point lies inside the rectangle.
    bool contains(Vec2 screen) const {
        Affine2 inv;
        if (!toScreen.inverse(inv)) return false;
        Vec2 p = inv.apply(screen);
        return rect.contains(p);
    }
    // Axis-aligned screen bounds of the rectangle (logical pixels, top-left origin).
    Rect screenBounds() const {
        Vec2 c[4] = {toScreen.apply({rect.x, rect.y}), toScreen.apply({rect.x + rect.width, rect.y}),
                     toScreen.apply({rect.x + rect.width, rect.y + rect.height}),
                     toScreen.apply({rect.x, rect.y + rect.height})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (auto& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine::ui
