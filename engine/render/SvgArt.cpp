/*
 * Reads the root element of an SVG picture by hand for its size, pivot, outline and variant names,
 * and draws the picture itself through librsvg and cairo. SvgArt::read keeps the whole text beside
 * those values and hands the object out as const; validate and rasterize parse that text afresh on
 * each call and share no librsvg handle. A drawing that is broken below its root element is
 * therefore noticed only by those two. In rasterize, pixelSize picks the picture size, cairo's
 * premultiplied pixels become plain RGBA, and bleed colours the transparent rim before the Texture
 * is made.
 */
#include "engine/render/SvgArt.h"

// The browser build draws no SVG itself: its pictures come drawn from the desktop build
// (BrowserSvgArt.cpp).
#ifndef __EMSCRIPTEN__
#include <cairo.h>
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/Hash.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Compared as a whole with the value of each xmlns attribute, so one differing character leaves
// the pivot unfound and the picture refused.
constexpr std::string_view kNamespace = "urn:emberloft:sprite";
// Shared by the id scan in SvgArt::read and by variantSelector; both must use the same prefix, or
// a listed variant would not be found by librsvg.
constexpr std::string_view kVariantPrefix = "variant-";

#ifndef __EMSCRIPTEN__
// Deleters that let unique_ptr release C objects on every early return. unique_ptr skips its
// deleter for a null pointer, so none of them has to test for one.
struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct CairoSurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct GErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, GObjectUnref>;

// Takes ownership of `raw`: the message is copied into the result before the error is freed, so
// the caller must not use or free it afterwards. A null error, or one without a message, gives
// `fallback`.
std::string takeMessage(GError* raw, const char* fallback) {
    std::unique_ptr<GError, GErrorFree> e(raw);
    return e && e->message ? std::string(e->message) : std::string(fallback);
}

HandlePtr openHandle(const std::string& text, std::string& error) {
    // GLib expects an error pointer to be null before the call that may set it.
    GError* raw = nullptr;
    HandlePtr h(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), gsize(text.size()), &raw));
    // Both branches dispose of the error: takeMessage frees it on failure, and the second branch
    // frees one that was set although a handle came back.
    if (!h) error = "not a valid SVG drawing (" + takeMessage(raw, "librsvg refused it") + ")";
    else if (raw) g_error_free(raw);
    return h;
}
#endif

// Moves `i` forward in place and may leave it at s.size(), so callers test the bound before they
// read s[i].
void skipSpace(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
}

// Goes over the text once and never looks at its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<". An ampersand that starts none of the five names, such as that of "&#65;", is copied
// unchanged.
std::string decodeEntities(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (size_t i = 0; i < v.size();) {
        bool replaced = false;
        if (v[i] == '&')
            for (auto& [name, c] : kEntities)
                if (v.substr(i, name.size()) == name) {
                    out += c;
                    i += name.size();
                    replaced = true;
                    break;
                }
        if (!replaced) out += v[i++];
    }
    return out;
}

// The attributes of the first element of the document (prolog, comments and doctype skipped).
bool rootAttributes(std::string_view s, std::string& element, std::map<std::string, std::string>& attrs,
                    std::string& error) {
    size_t i = 0;
    while (true) {
        i = s.find('<', i);
        if (i == std::string_view::npos) {
            error = "no <svg> element";
            return false;
        }
        // Comments are tested before the general "<!" case because they may contain '>', which
        // would end the skip too early.
        if (s.substr(i, 4) == "<!--") {
            size_t end = s.find("-->", i + 4);
            // Without an end marker, `i` stays on this '<' and what follows is taken as the
            // element name; a name like "?xml" is then turned down by SvgArt::read.
            if (end == std::string_view::npos) break;
            i = end + 3;
        } else if (s.substr(i, 2) == "<?" || s.substr(i, 2) == "<!") {
            size_t end = s.find('>', i + 2);
            if (end == std::string_view::npos) break;
            i = end + 1;
        } else {
            break;
        }
    }
    if (i >= s.size()) {
        error = "no <svg> element";
        return false;
    }
    size_t j = i + 1;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != '>' && s[j] != '/') ++j;
    element = std::string(s.substr(i + 1, j - i - 1));
    while (true) {
        skipSpace(s, j);
        if (j >= s.size()) {
            error = "the <" + element + "> tag does not end";
            return false;
        }
        // Either character ends the attributes, so <svg> and <svg/> both succeed; nothing beyond
        // the root tag is looked at here.
        if (s[j] == '>' || s[j] == '/') return true;
        size_t nameStart = j;
        while (j < s.size() && s[j] != '=' && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != '>')
            ++j;
        std::string name(s.substr(nameStart, j - nameStart));
        skipSpace(s, j);
        if (j >= s.size() || s[j] != '=') {
            error = "attribute " + name + " of <" + element + "> has no value";
            return false;
        }
        ++j;
        skipSpace(s, j);
        if (j >= s.size() || (s[j] != '"' && s[j] != '\'')) {
            error = "attribute " + name + " of <" + element + "> is not quoted";
            return false;
        }
        // The value runs to the next quote of the same kind, so it may hold the other kind, and a
        // '>' inside it does not end the tag.
        char quote = s[j++];
        size_t end = s.find(quote, j);
        if (end == std::string_view::npos) {
            error = "attribute " + name + " of <" + element + "> does not end";
            return false;
        }
        // If an attribute is repeated, the last value replaces the earlier ones.
        attrs[name] = decodeEntities(s.substr(j, end - j));
        j = end + 1;
    }
}

// Numbers separated by spaces and/or commas; false on anything else.
bool numbers(std::string_view s, std::vector<float>& out) {
    out.clear();
    size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ',' || std::isspace(static_cast<unsigned char>(s[i])))) ++i;
        // Empty or blank text also ends here, with success and no numbers, so callers check the
        // count themselves.
        if (i >= s.size()) return true;
        float v = 0;
        auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        // from_chars also reads "inf" and "nan"; the finite test keeps them out of sizes and
        // outlines.
        if (ec != std::errc() || !std::isfinite(v)) return false;
        out.push_back(v);
        i = size_t(p - s.data());
        // A number must be followed by a separator or the end: "10,20" gives 10 and 20, while
        // "10px" and "10-20" fail.
        if (i < s.size() && s[i] != ',' && !std::isspace(static_cast<unsigned char>(s[i]))) return false;
    }
}

// A length in user units ("120" or "120px"); false for other units.
bool pixelLength(std::string_view s, float& out) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // "120px" is cut to "120" and parsed; "50%" keeps its sign and fails in numbers().
    if (s.ends_with("px")) s.remove_suffix(2);
    std::vector<float> v;
    if (!numbers(s, v) || v.size() != 1) return false;
    out = v[0];
    return true;
}

#ifndef __EMSCRIPTEN__
// "#variant-<name>", built by appends (GCC 12 misreads a chain of + here as an overlapping copy).
std::string variantSelector(const std::string& name) {
    std::string s = "#";
    s.append(kVariantPrefix);
    s.append(name);
    return s;
}

// Gives fully transparent pixels the average colour of their non-empty neighbours and leaves their
// alpha at 0, so the picture looks the same until a filter mixes adjacent pixels. Two passes
// colour a rim up to two pixels wide: pixels filled in the first count as neighbours in the
// second.
void bleed(std::vector<uint8_t>& rgba, int w, int h) {
    // Empty means that all four bytes are 0. Opaque black is not empty because of its alpha, and a
    // pixel already filled is not empty because of its colour.
    auto empty = [](const uint8_t* p) { return p[3] == 0 && (p[0] | p[1] | p[2]) == 0; };
    std::vector<uint8_t> src;
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass reads from a copy; reading `rgba` while filling it would smear colour
        // rightwards and downwards across the picture within one pass.
        src = rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
                if (!empty(&src[i])) continue;
                int n = 0, r = 0, g = 0, b = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                        const uint8_t* q = &src[(size_t(ny) * size_t(w) + size_t(nx)) * 4];
                        if (empty(q)) continue;
                        r += q[0], g += q[1], b += q[2], ++n;
                    }
                // With two coloured neighbours of red 200 and 100, n is 2 and the pixel gets red
                // 150. With none it stays as it is, which also avoids dividing by zero.
                if (n) rgba[i] = uint8_t(r / n), rgba[i + 1] = uint8_t(g / n), rgba[i + 2] = uint8_t(b / n);
            }
    }
}
#endif

}  // namespace

// Works in order through root tag, size, pivot, optional attributes and variant ids, and returns
// null with `error` set at the first thing it cannot accept. Everything is gathered in a local
// object, so a half-read picture never reaches the caller.
std::shared_ptr<const SvgArt> SvgArt::read(std::string text, const std::string& label, std::string& error) {
    auto art = std::make_shared<SvgArt>();
    art->label_ = label;
    std::string element;
    std::map<std::string, std::string> attrs;
    if (!rootAttributes(text, element, attrs, error)) return nullptr;
    // The second test accepts a root written with a namespace prefix, such as <svg:svg>.
    if (element != "svg" && !element.ends_with(":svg")) {
        error = "the root element is <" + element + ">, not <svg>";
        return nullptr;
    }
    // The file chooses the prefix: xmlns:e bound to kNamespace gives "e:", and attr("pivot") then
    // looks up "e:pivot". Without a binding, attr finds nothing and the missing pivot is reported
    // below.
    std::string prefix;
    for (auto& [name, value] : attrs)
        if (name.rfind("xmlns:", 0) == 0 && value == kNamespace) prefix = name.substr(6) + ":";
    auto attr = [&](const std::string& local) -> const std::string* {
        if (prefix.empty()) return nullptr;
        auto it = attrs.find(prefix + local);
        return it == attrs.end() ? nullptr : &it->second;
    };

    // Stays at zero when the size comes from width and height; otherwise it is the viewBox corner
    // that the outline is measured from.
    Vec2 origin;
    std::vector<float> v;
    if (auto it = attrs.find("viewBox"); it != attrs.end()) {
        if (!numbers(it->second, v) || v.size() != 4) {
            error = "viewBox \"" + it->second + "\" is not four numbers";
            return nullptr;
        }
        origin = {v[0], v[1]};
        art->size_ = {v[2], v[3]};
    } else {
        auto w = attrs.find("width"), h = attrs.find("height");
        if (w == attrs.end() || h == attrs.end() || !pixelLength(w->second, art->size_.x) ||
            !pixelLength(h->second, art->size_.y)) {
            error = "no size: give a viewBox, or width and height in pixels";
            return nullptr;
        }
    }
    if (!(art->size_.x >= 1 && art->size_.y >= 1 && art->size_.x <= kMaxSide && art->size_.y <= kMaxSide)) {
        char size[64];
        std::snprintf(size, sizeof size, "%gx%g", double(art->size_.x), double(art->size_.y));
        error = "each side must be 1.." + std::to_string(kMaxSide) + " pixels, the picture is " + size;
        return nullptr;
    }

    const std::string* pivot = attr("pivot");
    if (!pivot) {
        error =
            "no pivot: the root <svg> needs emberloft:pivot=\"x y\" (fractions from the bottom left) with "
            "xmlns:emberloft=\"" +
            std::string(kNamespace) + "\"";
        return nullptr;
    }
    if (!numbers(*pivot, v) || v.size() != 2) {
        error = "emberloft:pivot \"" + *pivot + "\" is not two numbers";
        return nullptr;
    }
    art->pivot_ = {v[0], v[1]};
    if (const std::string* ppu = attr("pixels-per-unit")) {
        if (!numbers(*ppu, v) || v.size() != 1 || v[0] <= 0) {
            error = "emberloft:pixels-per-unit \"" + *ppu + "\" is not a positive number";
            return nullptr;
        }
        art->pixelsPerUnit_ = v[0];
    }
    if (const std::string* outline = attr("outline")) {
        // Six numbers are three points, the fewest that make a polygon, and an odd count would
        // leave an x without its y.
        if (!numbers(*outline, v) || v.size() % 2 != 0 || v.size() < 6) {
            error = "emberloft:outline is not a list of at least three \"x,y\" points";
            return nullptr;
        }
        // Moves the points so that the art's top-left corner is 0,0: with viewBox "10 20 100 100",
        // the point 10,20 becomes 0,0.
        for (size_t i = 0; i < v.size(); i += 2) art->outline_.push_back(Vec2{v[i], v[i + 1]} - origin);
    }

    // A plain text search instead of a parse, so an id inside an XML comment is listed too;
    // validate asks librsvg whether each listed variant really exists.
    for (size_t at = 0; (at = text.find("id=", at)) != std::string::npos; at += 3) {
        // Only a whole attribute name counts: in "xml:id=" or "grid=" the character before "id="
        // is not a space.
        if (at > 0 && !std::isspace(static_cast<unsigned char>(text[at - 1]))) continue;
        size_t q = at + 3;
        if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) continue;
        size_t end = text.find(text[q], q + 1);
        if (end == std::string::npos) break;
        std::string_view id(text.data() + q + 1, end - q - 1);
        // The bare id "variant-" is left out, since it would give an empty name, and rasterize
        // takes an empty name to mean the base picture.
        if (id.starts_with(kVariantPrefix) && id.size() > kVariantPrefix.size())
            art->variants_.emplace_back(id.substr(kVariantPrefix.size()));
    }
    // The hash is taken before the move, which leaves `text` without dependable content.
    art->hash_ = fnv1a(text);
    art->text_ = std::move(text);
    return art;
}

bool SvgArt::hasVariant(const std::string& name) const {
    return std::find(variants_.begin(), variants_.end(), name) != variants_.end();
}

// Scales both sides alike and shrinks them together when the longer would pass kMaxSide. Art of
// 100x50 at scale 50 would be 5000 wide, so the scale drops to 20.48 and the result is 2048x1024.
// A zero or negative scale counts as 0.001, and neither side falls below 1.
void SvgArt::pixelSize(float scale, int& width, int& height) const {
    float s = std::max(scale, 1e-3f);
    float longest = std::max(size_.x, size_.y) * s;
    if (longest > float(kMaxSide)) s *= float(kMaxSide) / longest;
    width = std::clamp(int(std::lround(size_.x * s)), 1, kMaxSide);
    height = std::clamp(int(std::lround(size_.y * s)), 1, kMaxSide);
}

#ifndef __EMSCRIPTEN__
// Parses without drawing, then checks the names found by the text search in read against the
// elements librsvg knows.
bool SvgArt::validate(std::string& error) const {
    HandlePtr h = openHandle(text_, error);
    if (!h) return false;
    for (auto& v : variants_)
        if (!rsvg_handle_has_sub(h.get(), variantSelector(v).c_str())) {
            error = "variant \"" + v + "\" is named but librsvg finds no element id=\"variant-" + v + "\"";
            return false;
        }
    return true;
}

std::shared_ptr<Texture> SvgArt::rasterize(const std::string& variant, float scale,
                                           std::string& error) const {
    if (!variant.empty() && !hasVariant(variant)) {
        error = "no variant \"" + variant + "\" (no element id=\"variant-" + variant + "\")";
        return nullptr;
    }
    // The handle belongs to this call alone, so the stylesheet set below affects no other drawing
    // of the same art.
    HandlePtr handle = openHandle(text_, error);
    if (!handle) return nullptr;
    if (!variant.empty()) {
        // A user stylesheet's !important beats the file's display="none" on the variant's layer.
        std::string css = variantSelector(variant);
        css += " { display: inline !important; }";
        GError* raw = nullptr;
        if (!rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(css.data()), css.size(),
                                        &raw)) {
            error = "cannot show the variant (" + takeMessage(raw, "stylesheet refused") + ")";
            return nullptr;
        }
    }
    int w = 0, h = 0;
    pixelSize(scale, w, h);
    std::unique_ptr<cairo_surface_t, CairoSurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " picture";
        return nullptr;
    }
    {
        // The inner scope destroys the drawing context before the surface's pixels are flushed and
        // read.
        std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(surface.get()));
        // The art box maps exactly onto the pixels, whatever the rounding of the size.
        cairo_scale(cr.get(), double(w) / size_.x, double(h) / size_.y);
        RsvgRectangle viewport{0, 0, double(size_.x), double(size_.y)};
        GError* raw = nullptr;
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &raw)) {
            error = "cannot draw (" + takeMessage(raw, "librsvg failed") + ")";
            return nullptr;
        }
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are found by cairo's stride, which is in bytes and may be larger than w * 4; `rgba`
        // is packed without gaps.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* out = &rgba[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x, out += 4) {
            // Cairo keeps premultiplied colour in native-endian 0xAARRGGBB words.
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // Avoids dividing by zero below and writes the all-zero pixel that bleed recognises as
            // empty.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Undoes the premultiplication, with a / 2 added to round to nearest: a stored 64 at
            // alpha 128 gives (16320 + 64) / 128 = 128. The cap keeps a colour stored larger than
            // its alpha from wrapping in the byte.
            out[0] = uint8_t(std::min(255u, (((p >> 16) & 255u) * 255u + a / 2) / a));
            out[1] = uint8_t(std::min(255u, (((p >> 8) & 255u) * 255u + a / 2) / a));
            out[2] = uint8_t(std::min(255u, ((p & 255u) * 255u + a / 2) / a));
            out[3] = uint8_t(a);
        }
    }
    bleed(rgba, w, h);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}
#endif

}  // namespace engine
