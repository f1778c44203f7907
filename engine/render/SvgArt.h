#pragma once
// SvgArt: one picture of content/art/ as an SVG file, drawn by librsvg (with cairo) at any size.
//
// Besides the drawing, the root element carries what the game needs, in the namespace
// "urn:emberloft:sprite" (any prefix bound to it works; editors keep such attributes):
//   <svg xmlns="http://www.w3.org/2000/svg" xmlns:emberloft="urn:emberloft:sprite"
//        width="100" height="100" viewBox="0 0 100 100"
//        emberloft:pivot="0.5 0.5"                      required: a fraction of the size from the bottom left
//        emberloft:outline="0,0 100,0 100,100 0,100"    optional: polygon in art pixels (y down)
//        emberloft:pixels-per-unit="100">               optional, default 100
// The art size (art pixels) is the viewBox's, else width × height. Without an outline the convex hull of
// the opaque pixels is used. A group or layer with id "variant-<name>" is a variant: hidden in the base
// picture (display="none"), shown on top of it in "art/<file>_<name>".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class SvgArt {
public:
    // Largest accepted side in art pixels, and largest side of a drawn picture in texture pixels.
    static constexpr int kMaxSide = 2048;

    // Reads the root element of `text` (the file's bytes; `label` names it in errors). Null with `error`
    // set when it is not an SVG sprite: no <svg> root, no usable size, no pivot, a malformed outline. The
    // drawing itself is only parsed when drawn or checked.
    static std::shared_ptr<const SvgArt> read(std::string text, const std::string& label, std::string& error);

    const std::string& label() const { return label_; }
    // Art size in art pixels.
    Vec2 size() const { return size_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Outline in art pixels (y down) as written in the file; empty when the file has none.
    const std::vector<Vec2>& outline() const { return outline_; }
    // Names of the variants ("1" for id="variant-1"), in file order.
    const std::vector<std::string>& variants() const { return variants_; }
    bool hasVariant(const std::string& name) const;
    // Hash of the file's bytes (64-bit FNV-1a): the disk cache's key.
    uint64_t hash() const { return hash_; }

    // Texture size for a scale of `scale` texture pixels per art pixel; never more than kMaxSide a side.
    void pixelSize(float scale, int& width, int& height) const;
    // Draws the picture (and the variant on top, when named) at `scale` texture pixels per art pixel.
    // Transparent pixels take their opaque neighbours' colour so filtered scaling shows no dark fringe.
    // Null with `error` set when the drawing does not parse or the variant does not exist. Thread-safe.
    std::shared_ptr<Texture> rasterize(const std::string& variant, float scale, std::string& error) const;
    // Parses the whole drawing; false with `error` set when librsvg refuses it.
    bool validate(std::string& error) const;

private:
    std::string text_, label_;
    Vec2 size_, pivot_;
    float pixelsPerUnit_ = 100;
    std::vector<Vec2> outline_;
    std::vector<std::string> variants_;
    uint64_t hash_ = 0;
};

}  // namespace engine
