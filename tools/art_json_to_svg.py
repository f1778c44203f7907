#!/usr/bin/env python3
"""Converts sprites drawn in the old JSON shape list into SVG files the game and any vector editor read.

    tools/art_json_to_svg.py content/art/foo.json [more.json ...]   # writes foo.svg beside each file
    tools/art_json_to_svg.py --remove content/art/*.json             # ... and deletes the JSON files

The JSON format: {"size": [w, h], "pivot": [x, y], "pixelsPerUnit": 100, "outline": [[x, y], ...],
"shapes": [...], "variants": {"1": {"shapes": [...]}}} with circle, ellipse, rect (rounded), polygon and
line shapes, a "fill" and/or a "stroke" (a colour or a linear gradient {"from", "to", "colors"}),
"width" (default 2) and "opacity". Coordinates are art pixels, y down; strokes have round joins and caps.

What the game needs besides the picture goes on the root element in the emberloft namespace: the pivot
(a fraction of the size from the bottom-left corner) and the outline polygon (art pixels). A JSON file
without an outline gets the convex hull the game used to compute from its shapes, so physics shapes and
slices stay as they were. Variants become layers "variant-<name>", hidden in the base picture.
"""
import json
import math
import sys
from pathlib import Path

NS = "urn:emberloft:sprite"
INKSCAPE = "http://www.inkscape.org/namespaces/inkscape"


def num(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def colour(text):
    """'#rrggbb' or '#rrggbbaa' -> ('#rrggbb', alpha)."""
    t = text.lstrip("#")
    if len(t) not in (6, 8):
        raise ValueError(f"bad colour {text!r}")
    alpha = int(t[6:8], 16) / 255 if len(t) == 8 else 1.0
    return "#" + t[:6].lower(), alpha


# ---- the outline the old loader computed: convex hull of the base shapes, simplified -------------------

def segments_for(r):
    return max(12, min(256, math.ceil(2 * math.pi * r / 2.0)))


def ellipse_pts(cx, cy, rx, ry):
    n = segments_for(max(rx, ry))
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def rounded_rect_pts(x, y, w, h, r):
    r = max(0.0, min(r, min(w, h) * 0.5))
    if r < 0.01:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    n = max(3, segments_for(r) // 4)
    centers = [(x + w - r, y + r), (x + w - r, y + h - r), (x + r, y + h - r), (x + r, y + r)]
    out = []
    for q in range(4):
        start = -math.pi / 2 + q * math.pi / 2
        for i in range(n + 1):
            t = start + math.pi / 2 * i / n
            out.append((centers[q][0] + r * math.cos(t), centers[q][1] + r * math.sin(t)))
    return out


def stroke_pts(pts, closed, width):
    h = width * 0.5
    out = []
    segs = len(pts) if closed else len(pts) - 1
    for i in range(segs):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy)
        if ln == 0:
            continue
        nx, ny = -dy / ln * h, dx / ln * h
        out += [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]
    for p in pts:
        out += ellipse_pts(p[0], p[1], h, h)
    return out


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def convex_hull(points):
    p = sorted(set(points))
    if len(p) < 3:
        return p
    lower, upper = [], []
    for q in p:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], q) <= 0:
            lower.pop()
        lower.append(q)
    for q in reversed(p):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], q) <= 0:
            upper.pop()
        upper.append(q)
    return lower[:-1] + upper[:-1]


def simplify(pts, min_area):
    def area_at(i):
        n = len(pts)
        a, b, c = pts[(i - 1) % n], pts[i], pts[(i + 1) % n]
        return abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) * 0.5

    while len(pts) > 3:
        areas = [area_at(i) for i in range(len(pts))]
        best = min(range(len(pts)), key=lambda i: areas[i])
        if len(pts) <= 24 and areas[best] >= min_area:
            break
        del pts[best]
    return pts


def shape_points(s):
    """Points of a shape's painted area, as the old loader gathered them for the hull."""
    t = s["type"]
    width = s.get("width", 2)
    stroke = "stroke" in s
    if t in ("circle", "ellipse"):
        cx, cy = s["center"]
        rx, ry = (s["radius"], s["radius"]) if t == "circle" else s["radii"]
        if stroke:
            return ellipse_pts(cx, cy, rx + width / 2, ry + width / 2)
        return ellipse_pts(cx, cy, rx, ry)
    if t == "rect":
        pts = rounded_rect_pts(*s["rect"], s.get("radius", 0))
        return stroke_pts(pts, True, width) if stroke else pts
    pts = [tuple(p) for p in s["points"]]
    closed = t == "polygon" or s.get("closed", False)
    return stroke_pts(pts, closed, width) if stroke else pts


def default_outline(doc, w, h, ppu):
    pts = []
    for s in doc["shapes"]:
        pts += [(min(max(x, 0.0), w), min(max(y, 0.0), h)) for x, y in shape_points(s)]
    # The old loader simplified in local units (y up); the hull is the same in art pixels up to the flip.
    hull = convex_hull([(x, -y) for x, y in pts])
    hull = simplify(hull, 1.0)
    return [(x, -y) for x, y in hull]


# ---- SVG writing ---------------------------------------------------------------------------------------

class Writer:
    def __init__(self):
        self.defs = []
        self.count = 0

    def paint(self, p, opacity):
        """Returns (paint value, opacity) for a fill or stroke."""
        if isinstance(p, str):
            c, a = colour(p)
            return c, a * opacity
        self.count += 1
        gid = f"gradient-{self.count}"
        stops = p["colors"]
        lines = [f'    <linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{num(p["from"][0])}" '
                 f'y1="{num(p["from"][1])}" x2="{num(p["to"][0])}" y2="{num(p["to"][1])}">']
        for i, s in enumerate(stops):
            c, a = colour(s)
            extra = f' stop-opacity="{num(a)}"' if a < 1 else ""
            lines.append(f'      <stop offset="{num(i / (len(stops) - 1))}" stop-color="{c}"{extra}/>')
        lines.append("    </linearGradient>")
        self.defs.append("\n".join(lines))
        return f"url(#{gid})", opacity

    def shape(self, s):
        t = s["type"]
        opacity = min(max(s.get("opacity", 1.0), 0.0), 1.0)
        attrs = []
        if "fill" in s:
            v, a = self.paint(s["fill"], opacity)
            attrs.append(f'fill="{v}"')
            if a < 1:
                attrs.append(f'fill-opacity="{num(a)}"')
        else:
            attrs.append('fill="none"')
        if "stroke" in s:
            v, a = self.paint(s["stroke"], opacity)
            attrs.append(f'stroke="{v}" stroke-width="{num(s.get("width", 2))}"')
            if a < 1:
                attrs.append(f'stroke-opacity="{num(a)}"')
            if t not in ("circle", "ellipse"):
                attrs.append('stroke-linejoin="round" stroke-linecap="round"')
        style = " ".join(attrs)
        if t == "circle":
            cx, cy = s["center"]
            return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(s["radius"])}" {style}/>'
        if t == "ellipse":
            cx, cy = s["center"]
            rx, ry = s["radii"]
            return f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" {style}/>'
        if t == "rect":
            x, y, w, h = s["rect"]
            r = min(max(s.get("radius", 0), 0), min(w, h) / 2)
            rr = f' rx="{num(r)}"' if r >= 0.01 else ""
            return f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"{rr} {style}/>'
        pts = " ".join(f"{num(x)},{num(y)}" for x, y in s["points"])
        closed = t == "polygon" or s.get("closed", False)
        return f'<{"polygon" if closed else "polyline"} points="{pts}" {style}/>'


def convert(doc):
    w, h = doc["size"]
    pivot = doc.get("pivot", [0.5, 0.5])
    ppu = doc.get("pixelsPerUnit", 100)
    outline = doc.get("outline") or default_outline(doc, w, h, ppu)
    wr = Writer()
    base = [wr.shape(s) for s in doc["shapes"]]
    variants = []
    for name, v in doc.get("variants", {}).items():
        variants.append((name, [wr.shape(s) for s in v["shapes"]]))
    ppu_attr = f'\n     emberloft:pixels-per-unit="{num(ppu)}"' if ppu != 100 else ""
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:emberloft="{NS}" xmlns:inkscape="{INKSCAPE}"',
        f'     width="{num(w)}" height="{num(h)}" viewBox="0 0 {num(w)} {num(h)}"',
        f'     emberloft:pivot="{num(pivot[0])} {num(pivot[1])}"{ppu_attr}',
        f'     emberloft:outline="{" ".join(f"{num(x)},{num(y)}" for x, y in outline)}">',
    ]
    if wr.defs:
        out += ["  <defs>"] + wr.defs + ["  </defs>"]
    out.append('  <g id="base" inkscape:groupmode="layer" inkscape:label="base">')
    out += ["    " + s for s in base]
    out.append("  </g>")
    for name, shapes in variants:
        out.append(f'  <g id="variant-{name}" inkscape:groupmode="layer" inkscape:label="variant-{name}" '
                   'display="none">')
        out += ["    " + s for s in shapes]
        out.append("  </g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(argv):
    remove = "--remove" in argv
    files = [a for a in argv if a != "--remove"]
    if not files:
        print(__doc__)
        return 2
    failed = 0
    for f in files:
        src = Path(f)
        try:
            svg = convert(json.loads(src.read_text()))
        except (OSError, ValueError, KeyError, TypeError) as e:
            print(f"{src}: cannot convert: {e}", file=sys.stderr)
            failed += 1
            continue
        dst = src.with_suffix(".svg")
        dst.write_text(svg)
        print(f"{src} -> {dst}")
        if remove:
            src.unlink()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
