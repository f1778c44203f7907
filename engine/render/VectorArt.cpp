/*
 * Turns a parsed JSON drawing into an RGBA texture plus a physics-friendly outline.
 * VectorArt::rasterize checks the top-level keys, then passes one Reader and one Canvas through
 * drawShapes and drawShape: the Reader holds the first error, the Canvas gathers the blended
 * pixels. Shapes become closed contours that Canvas::fill paints in list order, so later ones
 * cover earlier ones, and a variant must be drawn after the base. Points of the base shapes are
 * also gathered for the hull, which is simplified when the document gives no outline. Converting
 * the canvas to bytes comes last, once all drawing has succeeded.
 */
#include "engine/render/VectorArt.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Sample rows per pixel row. A shape covering 4 of the 8 rows across a pixel's full width gives
// that pixel coverage 0.5.
constexpr int kSubScanlines = 8;
constexpr float kPi = std::numbers::pi_v<float>;

using Contour = std::vector<Vec2>;
using Path = std::vector<Contour>;

// A solid colour, or a linear gradient along the line `from` to `to` with evenly spaced stops.
// Opacity is applied after the colour is picked, so it scales both kinds alike.
struct Paint {
    bool gradient = false;
    Color color;
    Vec2 from, to;
    std::vector<Color> stops;
    float opacity = 1;
    Color at(float x, float y) const {
        Color c = color;
        if (gradient && stops.size() >= 2) {
            Vec2 d = to - from;
            float len2 = d.sqrLength();
            // Projects the point onto the gradient line: from (0,0) to (0,10), a pixel centre at y
            // 2.5 gives t = 0.25. Beyond the ends t stays 0 or 1. When the two ends coincide there
            // is no direction to divide by, so the first stop is used.
            float t = len2 > 1e-6f ? clamp01(Vec2::dot(Vec2{x, y} - from, d) / len2) : 0.0f;
            float f = t * float(stops.size() - 1);
            // The cap keeps i + 1 inside the list at the far end: with 3 stops and t = 1, f is 2,
            // i becomes 1 and the fraction 1, which is exactly the last stop.
            size_t i = std::min(stops.size() - 2, size_t(f));
            c = Color::lerp(stops[i], stops[i + 1], f - float(i));
        }
        c.a *= opacity;
        return c;
    }
};

// Premultiplied float RGBA, so overlapping translucent shapes blend correctly.
class Canvas {
public:
    // The coverage row is wider than the picture because fill clears one column past x1, which may
    // itself be the last column.
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4, 0.0f), cover_(size_t(w) + 2, 0.0f) {}

    // Paints one path over what is already there. For each pixel row it sums the coverage of the
    // sample rows into cover_, then blends the paint once per pixel. All contours of the path
    // share one winding count, so they can merge or cut holes; separate calls simply stack.
    void fill(const Path& path, const Paint& paint) {
        float minY = 1e30f, maxY = -1e30f, minX = 1e30f, maxX = -1e30f;
        for (auto& c : path)
            for (auto p : c) {
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            }
        // A path without points leaves the bounds at their start values, which must not reach the
        // int conversions below.
        if (minY > maxY) return;
        int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(h_ - 1, int(std::ceil(maxY)));
        int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(w_ - 1, int(std::ceil(maxX)));
        if (x0 > x1) return;
        for (int y = y0; y <= y1; ++y) {
            std::fill(cover_.begin() + x0, cover_.begin() + x1 + 2, 0.0f);
            for (int s = 0; s < kSubScanlines; ++s) {
                // Samples at the middle of each sub-row: row 3 is sampled at 3.0625, 3.1875 and so
                // on up to 3.9375.
                float sy = float(y) + (float(s) + 0.5f) / kSubScanlines;
                crossings_.clear();
                for (auto& c : path) {
                    size_t n = c.size();
                    for (size_t i = 0; i < n; ++i) {
                        Vec2 a = c[i], b = c[(i + 1) % n];
                        // A horizontal edge never crosses a sample row, and its zero height would
                        // divide by zero below.
                        if (a.y == b.y) continue;
                        bool down = b.y > a.y;
                        float lo = down ? a.y : b.y, hi = down ? b.y : a.y;
                        // The range is half-open, so a vertex lying exactly on the sample row
                        // counts for one of two edges that pass through it, not both. Counting it
                        // twice would upset the winding for the rest of the row.
                        if (sy < lo || sy >= hi) continue;
                        float x = a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x);
                        crossings_.push_back({x, down ? 1 : -1});
                    }
                }
                std::sort(crossings_.begin(), crossings_.end(),
                          [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
                // Walks the crossings from left to right and fills wherever the running sum is not
                // zero. For a ring with opposed edges the directions run -1, +1, +1, -1, so the
                // sums are -1, 0, 1: both bands are filled and the middle stays open.
                int winding = 0;
                for (size_t i = 0; i + 1 < crossings_.size(); ++i) {
                    winding += crossings_[i].dir;
                    if (winding != 0) addSpan(crossings_[i].x, crossings_[i + 1].x, 1.0f / kSubScanlines, x0, x1);
                }
            }
            for (int x = x0; x <= x1; ++x) {
                float cov = std::min(1.0f, cover_[size_t(x)]);
                if (cov <= 0.0f) continue;
                Color c = paint.at(float(x) + 0.5f, float(y) + 0.5f);
                // Source-over blending with premultiplied colour. An opaque red pixel with half
                // coverage on an empty canvas stores (0.5, 0, 0, 0.5).
                float a = clamp01(c.a) * cov;
                float* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
                d[0] = c.r * a + d[0] * (1 - a);
                d[1] = c.g * a + d[1] * (1 - a);
                d[2] = c.b * a + d[2] * (1 - a);
                d[3] = a + d[3] * (1 - a);
            }
        }
    }

    // Divides the colour by alpha again, since the texture holds straight alpha: a stored (0.5, 0,
    // 0, 0.5) becomes (255, 0, 0, 128). Nearly zero alpha gives black instead of a huge quotient,
    // and bleed then recolours such pixels.
    std::vector<uint8_t> toRgba() const {
        std::vector<uint8_t> out(px_.size());
        for (size_t i = 0; i < px_.size(); i += 4) {
            float a = px_[i + 3];
            for (int k = 0; k < 3; ++k) {
                float v = a > 1e-5f ? px_[i + size_t(k)] / a : 0.0f;
                out[i + size_t(k)] = uint8_t(std::lround(clamp01(v) * 255));
            }
            out[i + 3] = uint8_t(std::lround(clamp01(a) * 255));
        }
        bleed(out);
        return out;
    }

private:
    // One edge meeting a sample row: where it crosses, and +1 for an edge going down or -1 for one
    // going up.
    struct Crossing {
        float x;
        int dir;
    };

    // Adds `weight` of coverage for [a, b) with exact fractions at the two end pixels.
    void addSpan(float a, float b, float weight, int x0, int x1) {
        // Clamping to the box keeps the indices below valid. x1 + 1 is the right border of the
        // last pixel, so a span may cover that pixel fully.
        a = std::clamp(a, float(x0), float(x1 + 1));
        b = std::clamp(b, float(x0), float(x1 + 1));
        if (b <= a) return;
        int ia = int(std::floor(a)), ib = int(std::floor(b));
        if (ia == ib) {
            cover_[size_t(ia)] += (b - a) * weight;
            return;
        }
        // For a span from 2.25 to 5.5, pixel 2 gets 0.75 of the weight, pixels 3 and 4 all of it
        // and pixel 5 gets 0.5.
        cover_[size_t(ia)] += (float(ia + 1) - a) * weight;
        for (int x = ia + 1; x < ib; ++x) cover_[size_t(x)] += weight;
        // A span ending on the right border has ib = x1 + 1 and nothing left to add there.
        if (ib <= x1) cover_[size_t(ib)] += (b - float(ib)) * weight;
    }

    // Transparent pixels take the colour of an opaque neighbour, so filtered scaling shows no dark fringe.
    void bleed(std::vector<uint8_t>& rgba) const {
        // Each pass moves colour outward by one pixel, so two passes give a border of two. Reading
        // from a copy keeps a pixel coloured in this pass from feeding its neighbours before the
        // next one.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint8_t> src = rgba;
            for (int y = 0; y < h_; ++y)
                for (int x = 0; x < w_; ++x) {
                    size_t i = (size_t(y) * size_t(w_) + size_t(x)) * 4;
                    // Skips pixels that are visible or already carry a colour. Alpha is never
                    // changed here, so the picture looks the same at its own size.
                    if (src[i + 3] != 0 || (src[i] | src[i + 1] | src[i + 2]) != 0) continue;
                    int n = 0, r = 0, g = 0, b = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                            size_t j = (size_t(ny) * size_t(w_) + size_t(nx)) * 4;
                            if (src[j + 3] == 0 && (src[j] | src[j + 1] | src[j + 2]) == 0) continue;
                            r += src[j], g += src[j + 1], b += src[j + 2], ++n;
                        }
                    if (n) rgba[i] = uint8_t(r / n), rgba[i + 1] = uint8_t(g / n), rgba[i + 2] = uint8_t(b / n);
                }
        }
    }

    // px_ holds four floats per pixel, row by row. cover_ and crossings_ are scratch space for a
    // single row, kept as members so fill can reuse their memory.
    int w_, h_;
    std::vector<float> px_;
    std::vector<float> cover_;
    std::vector<Crossing> crossings_;
};

// ---- geometry ------------------------------------------------------------------------------------------------

int segmentsFor(float radius) { return std::clamp(int(std::ceil(2 * kPi * radius / 2.0f)), 12, 256); }

// Places the vertices at equal angles, about one for every two pixels of a circle's circumference:
// radius 10 gives 32. `clockwise` reverses the order, which lets a second contour cancel the
// winding of the first and cut a hole.
Contour ellipse(Vec2 c, float rx, float ry, bool clockwise = false) {
    int n = segmentsFor(std::max(rx, ry));
    Contour out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * float(i) / float(n) * (clockwise ? -1.0f : 1.0f);
        out.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
    }
    return out;
}

Contour roundedRect(float x, float y, float w, float h, float r) {
    // The corner radius can't exceed half the shorter side: a 40 × 20 rectangle with radius 15
    // gets 10. Negative radii become 0 and give the plain four corners.
    r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
    if (r < 0.01f) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Contour out;
    int n = std::max(3, segmentsFor(r) / 4);
    const Vec2 centers[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int q = 0; q < 4; ++q) {
        // Each corner is a quarter turn, starting at the top right and going on through bottom
        // right, bottom left and top left. The straight sides appear by joining the end of one arc
        // to the start of the next.
        float start = -kPi / 2 + float(q) * kPi / 2;
        for (int i = 0; i <= n; ++i) {
            float t = start + kPi / 2 * float(i) / float(n);
            out.push_back({centers[q].x + r * std::cos(t), centers[q].y + r * std::sin(t)});
        }
    }
    return out;
}

// Shoelace sum. The sign tells the direction of travel, which callers use to make contours run the
// same way.
float signedArea(const Contour& c) {
    float a = 0;
    for (size_t i = 0, n = c.size(); i < n; ++i) a += Vec2::cross(c[i], c[(i + 1) % n]);
    return a * 0.5f;
}

void orientPositive(Contour& c) {
    if (signedArea(c) < 0) std::reverse(c.begin(), c.end());
}

// A stroke as a union of quads and round joins, all wound the same way so non-zero winding merges them.
Path strokePath(const Contour& pts, bool closed, float width) {
    Path out;
    float h = width * 0.5f;
    size_t n = pts.size();
    if (n == 0 || h <= 0) return out;
    // An open line of n points has n - 1 segments; a closed one adds the segment from the last
    // point back to the first. The empty case has returned already, so n - 1 can't wrap around.
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 d = (b - a).normalized();
        // Repeated points give a segment without direction, so no quad is made. The join at the
        // point is still drawn.
        if (d.sqrLength() == 0) continue;
        // The normal is scaled to half the width: for width 4 and a segment going right it is (0,
        // 2), and the quad reaches 2 pixels to both sides.
        Vec2 nrm{-d.y * h, d.x * h};
        Contour q{a + nrm, b + nrm, b - nrm, a - nrm};
        orientPositive(q);
        out.push_back(std::move(q));
    }
    // Every point gets a disc, including both ends of an open line, so its ends are round and
    // reach half the width past the end points.
    for (size_t i = 0; i < n; ++i) {
        Contour j = ellipse(pts[i], h, h);
        orientPositive(j);
        out.push_back(std::move(j));
    }
    return out;
}

// ---- JSON reading ----------------------------------------------------------------------------------------------

struct Reader {
    // Keeps the first message, which is the most precise one. Callers can therefore report a
    // general error after a failed read without hiding the detailed path.
    std::string error;
    bool fail(const std::string& path, const std::string& msg) {
        if (error.empty()) error = path + ": " + msg;
        return false;
    }
    bool number(const Json& j, const std::string& path, float& out) {
        // Bounded well inside what the rasterizer's whole-pixel arithmetic can take: no art is a million
        // pixels wide, and anything near the float range would overflow its pixel indices.
        constexpr double kLargest = 1e6;
        if (!j.is_number()) return fail(path, "expected a number");
        double d = j.get<double>();
        // Written as a negated comparison so that NaN, which fails every comparison, is refused
        // too.
        if (!(std::fabs(d) <= kLargest)) return fail(path, "expected a number from -1e6 to 1e6");
        out = float(d);
        return true;
    }
    bool vec2(const Json& j, const std::string& path, Vec2& out) {
        if (!j.is_array() || j.size() != 2) return fail(path, "expected [x, y]");
        return number(j[0], path + "[0]", out.x) && number(j[1], path + "[1]", out.y);
    }
    bool points(const Json& j, const std::string& path, Contour& out, size_t minCount) {
        if (!j.is_array() || j.size() < minCount)
            return fail(path, "expected a list of at least " + std::to_string(minCount) + " points");
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!vec2(j[i], path + "[" + std::to_string(i) + "]", out[i])) return false;
        return true;
    }
    bool color(const Json& j, const std::string& path, Color& c) {
        if (j.is_string()) {
            std::string_view s = j.get_ref<const std::string&>();
            if (s.starts_with('#')) s.remove_prefix(1);
            if (Color::fromHexDigits(s, c)) return true;
        }
        return fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    // An object means a gradient, anything else must be a colour string. At least two stops are
    // required because Paint::at blends between neighbours.
    bool paint(const Json& j, const std::string& path, Paint& p) {
        if (j.is_object()) {
            p.gradient = true;
            if (!j.contains("from") || !j.contains("to") || !j.contains("colors"))
                return fail(path, "a gradient needs \"from\", \"to\" and \"colors\"");
            if (!vec2(j["from"], path + ".from", p.from) || !vec2(j["to"], path + ".to", p.to)) return false;
            const Json& cs = j["colors"];
            if (!cs.is_array() || cs.size() < 2) return fail(path + ".colors", "expected at least two colours");
            p.stops.resize(cs.size());
            for (size_t i = 0; i < cs.size(); ++i)
                if (!color(cs[i], path + ".colors[" + std::to_string(i) + "]", p.stops[i])) return false;
            p.color = p.stops.front();
            return true;
        }
        return color(j, path, p.color);
    }
};

// Any other key is an error, so misspellings are reported. A new shape property must be added here
// as well as read in drawShape.
const std::vector<std::string> kShapeKeys = {"type", "center", "radius", "radii", "rect", "points", "closed",
                                             "fill", "stroke", "width", "opacity"};

// Draws one shape; adds its points to `hull` (when not null).
bool drawShape(const Json& s, const std::string& path, Reader& rd, Canvas& canvas, std::vector<Vec2>* hull) {
    if (!s.is_object()) return rd.fail(path, "expected a shape object");
    for (auto it = s.begin(); it != s.end(); ++it)
        if (std::find(kShapeKeys.begin(), kShapeKeys.end(), it.key()) == kShapeKeys.end())
            return rd.fail(path + "." + it.key(), "unknown key");
    if (!s.contains("type") || !s["type"].is_string()) return rd.fail(path + ".type", "expected a shape type");
    std::string type = s["type"].get<std::string>();
    float opacity = 1, width = 2;
    if (s.contains("opacity") && !rd.number(s["opacity"], path + ".opacity", opacity)) return false;
    if (s.contains("width") && !rd.number(s["width"], path + ".width", width)) return false;
    bool hasFill = s.contains("fill"), hasStroke = s.contains("stroke");
    Paint fill, stroke;
    if (hasFill && !rd.paint(s["fill"], path + ".fill", fill)) return false;
    if (hasStroke && !rd.paint(s["stroke"], path + ".stroke", stroke)) return false;
    // Both paints take the same opacity but are drawn separately, so where a translucent stroke
    // overlaps the fill, the fill shows through.
    fill.opacity = stroke.opacity = clamp01(opacity);

    Contour outline;
    bool closed = true;
    Path fillPath, strokeOut;
    if (type == "circle" || type == "ellipse") {
        Vec2 c, r;
        if (!s.contains("center") || !rd.vec2(s["center"], path + ".center", c)) return rd.fail(path + ".center", "expected [x, y]");
        if (type == "circle") {
            if (!s.contains("radius") || !rd.number(s["radius"], path + ".radius", r.x)) return rd.fail(path + ".radius", "expected a number");
            r.y = r.x;
        } else if (!s.contains("radii") || !rd.vec2(s["radii"], path + ".radii", r)) {
            return rd.fail(path + ".radii", "expected [rx, ry]");
        }
        if (r.x <= 0 || r.y <= 0) return rd.fail(path, "the radius must be positive");
        outline = ellipse(c, r.x, r.y);
        fillPath.push_back(outline);
        if (hasStroke) {
            // A ring: outer edge one way, inner edge the other.
            float h = width * 0.5f;
            strokeOut.push_back(ellipse(c, r.x + h, r.y + h));
            // Radius 10 with width 4 gives edges at 12 and 8. Once half the width reaches the
            // smaller radius there is no room for a hole, so the inner edge is left out and the
            // stroke is a full disc.
            if (r.x > h && r.y > h) strokeOut.push_back(ellipse(c, r.x - h, r.y - h, true));
        }
    } else if (type == "rect") {
        if (!s.contains("rect") || !s["rect"].is_array() || s["rect"].size() != 4) return rd.fail(path + ".rect", "expected [x, y, w, h]");
        float v[4];
        for (size_t i = 0; i < 4; ++i)
            if (!rd.number(s["rect"][i], path + ".rect[" + std::to_string(i) + "]", v[i])) return false;
        float radius = 0;
        if (s.contains("radius") && !rd.number(s["radius"], path + ".radius", radius)) return false;
        if (v[2] <= 0 || v[3] <= 0) return rd.fail(path + ".rect", "width and height must be positive");
        outline = roundedRect(v[0], v[1], v[2], v[3], radius);
        fillPath.push_back(outline);
    } else if (type == "polygon" || type == "line") {
        if (!s.contains("points")) return rd.fail(path + ".points", "missing");
        if (!rd.points(s["points"], path + ".points", outline, type == "polygon" ? 3 : 2)) return false;
        if (type == "line") {
            closed = false;
            if (s.contains("closed")) {
                if (!s["closed"].is_boolean()) return rd.fail(path + ".closed", "expected true or false");
                closed = s["closed"].get<bool>();
            }
            if (hasFill) return rd.fail(path + ".fill", "a line has no fill; use a polygon");
            if (!hasStroke) return rd.fail(path + ".stroke", "a line needs a stroke colour");
        } else {
            fillPath.push_back(outline);
        }
    } else {
        return rd.fail(path + ".type", "unknown shape type \"" + type + "\"");
    }
    if (!hasFill && !hasStroke) return rd.fail(path, "a shape needs a fill or a stroke");
    // Circles and ellipses normally have their ring by now; the other types get their stroke from
    // the outline.
    if (hasStroke && strokeOut.empty()) strokeOut = strokePath(outline, closed, width);

    // Drawing starts after the whole shape has passed its checks. The stroke goes second so that
    // it lies on top of the fill.
    if (hasFill) canvas.fill(fillPath, fill);
    if (hasStroke) canvas.fill(strokeOut, stroke);
    if (hull) {
        // A stroke reaches beyond the outline by half its width, so its points are the ones that
        // bound the visible shape.
        if (hasStroke) {
            for (auto& c : strokeOut)
                hull->insert(hull->end(), c.begin(), c.end());
        } else {
            hull->insert(hull->end(), outline.begin(), outline.end());
        }
    }
    return true;
}

bool drawShapes(const Json& doc, const std::string& path, Reader& rd, Canvas& canvas, std::vector<Vec2>* hull) {
    // `path` is empty for the base or a prefix such as "variants.1.", which makes messages read
    // like "variants.1.shapes[0].fill".
    if (!doc.contains("shapes")) return rd.fail(path + "shapes", "missing");
    const Json& shapes = doc["shapes"];
    if (!shapes.is_array()) return rd.fail(path + "shapes", "expected a list of shapes");
    for (size_t i = 0; i < shapes.size(); ++i)
        if (!drawShape(shapes[i], path + "shapes[" + std::to_string(i) + "]", rd, canvas, hull)) return false;
    return true;
}

// Drops the vertices that carry least area (round shapes flatten to many) so physics and slicing get a
// compact outline: never more than 24 vertices, none that bends the outline by under ~1 pixel².
std::vector<Vec2> simplifyOutline(std::vector<Vec2> pts, float minArea) {
    // Area of the triangle a vertex forms with its two neighbours, which is what the outline loses
    // when that vertex goes.
    auto areaAt = [&](size_t i) {
        size_t n = pts.size();
        Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
        return std::fabs(Vec2::cross(b - a, c - a)) * 0.5f;
    };
    while (pts.size() > 3) {
        size_t best = 0;
        float bestArea = areaAt(0);
        for (size_t i = 1; i < pts.size(); ++i)
            if (float a = areaAt(i); a < bestArea) bestArea = a, best = i;
        // Stops when both limits hold. Above 24 vertices the least important one goes however
        // large its area is; the loop never goes below a triangle.
        if (pts.size() <= 24 && bestArea >= minArea) break;
        pts.erase(pts.begin() + long(best));
    }
    return pts;
}

}  // namespace

// Monotone chain: after sorting by x, one sweep builds the lower side and a sweep back builds the
// upper. Equal points are removed first, as they would count as corners in small inputs.
std::vector<Vec2> convexHull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Vec2> h(p.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Vec2::cross(h[k - 1] - h[k - 2], p[i] - h[k - 2]) <= 0) --k;
        h[k++] = p[i];
    }
    // `t` protects the finished lower side from being popped. The `<= 0` test in both sweeps also
    // drops points on a straight edge, so points all on one line leave just the two ends.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Vec2::cross(h[k - 1] - h[k - 2], p[i - 1] - h[k - 2]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The sweep back ends on the starting point, which is already at the front, so the last entry
    // is cut off.
    h.resize(k - 1);
    return h;
}

bool VectorArt::hasVariant(const Json& doc, const std::string& variant) {
    return doc.is_object() && doc.contains("variants") && doc["variants"].is_object() &&
           doc["variants"].contains(variant);
}

bool VectorArt::rasterize(const Json& doc, const std::string& variant, RasterizedArt& out, std::string& error) {
    Reader rd;
    // Common exit that copies the Reader's message to the caller. After a failure `out` may
    // already hold a new pivot or scale, while its outline and texture are replaced only on
    // success.
    auto done = [&](bool ok) {
        if (!ok) error = rd.error.empty() ? "malformed art" : rd.error;
        return ok;
    };
    if (!doc.is_object()) return done(rd.fail("(top)", "expected an object"));
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        static const char* keys[] = {"size", "pivot", "pixelsPerUnit", "outline", "shapes", "variants"};
        if (std::none_of(std::begin(keys), std::end(keys), [&](const char* k) { return it.key() == k; }))
            return done(rd.fail(it.key(), "unknown key"));
    }
    Vec2 size;
    if (!doc.contains("size") || !rd.vec2(doc["size"], "size", size)) return done(rd.fail("size", "expected [w, h]"));
    int w = int(std::lround(size.x)), h = int(std::lround(size.y));
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return done(rd.fail("size", "each side must be 1.." + std::to_string(kMaxSide) + " pixels"));
    out.pivot = {0.5f, 0.5f};
    if (doc.contains("pivot") && !rd.vec2(doc["pivot"], "pivot", out.pivot)) return done(false);
    out.pixelsPerUnit = 100;
    if (doc.contains("pixelsPerUnit") && !rd.number(doc["pixelsPerUnit"], "pixelsPerUnit", out.pixelsPerUnit))
        return done(false);
    if (out.pixelsPerUnit <= 0) return done(rd.fail("pixelsPerUnit", "must be positive"));

    Canvas canvas(w, h);
    std::vector<Vec2> hull;
    // Only the base shapes feed the hull; the variant below passes null. The default outline thus
    // stays the same whichever variant is drawn.
    if (!drawShapes(doc, "", rd, canvas, &hull)) return done(false);
    if (!variant.empty()) {
        // Must come before the lookup, because indexing a const JSON object with an absent key is
        // undefined behaviour.
        if (!hasVariant(doc, variant)) return done(rd.fail("variants", "no variant \"" + variant + "\""));
        const Json& v = doc["variants"][variant];
        if (!v.is_object()) return done(rd.fail("variants." + variant, "expected an object"));
        if (!drawShapes(v, "variants." + variant + ".", rd, canvas, nullptr)) return done(false);
    }

    Contour outlinePx;
    if (doc.contains("outline")) {
        if (!rd.points(doc["outline"], "outline", outlinePx, 3)) return done(false);
    }
    // Moves the pivot into art pixels, flipping y. For a 200 × 100 picture with pivot (0.5, 0) it
    // lies at (100, 100); at 100 pixels per unit the top left corner becomes (-1, 1).
    float px = out.pivot.x * float(w), py = (1 - out.pivot.y) * float(h);
    auto toLocal = [&](Vec2 p) {
        return Vec2{(p.x - px) / out.pixelsPerUnit, (py - p.y) / out.pixelsPerUnit};
    };
    out.outline.clear();
    if (!outlinePx.empty()) {
        for (auto p : outlinePx) out.outline.push_back(toLocal(p));
        // Direction is tested after toLocal, since flipping y reverses it.
        if (signedArea(out.outline) < 0) std::reverse(out.outline.begin(), out.outline.end());
    } else {
        for (auto& p : hull) {
            // Shapes may stick out of the picture, but what lies outside is not drawn and must not
            // widen the outline.
            p.x = std::clamp(p.x, 0.0f, float(w));
            p.y = std::clamp(p.y, 0.0f, float(h));
            p = toLocal(p);
        }
        // The threshold is one square pixel in local units: 0.0001 at 100 pixels per unit.
        out.outline = simplifyOutline(convexHull(std::move(hull)), 1.0f / (out.pixelsPerUnit * out.pixelsPerUnit));
    }
    out.texture = std::make_shared<Texture>(w, h, canvas.toRgba());
    return done(true);
}

}  // namespace engine
