"""Shared helpers for the Haggle Street UI/item SVG generator (nanosvg-safe output)."""
import math
import os

INK = "#2b2233"
PAPER = "#fff8ee"
GOLD, GOLD_HI, GOLD_DK = "#ffc62e", "#fff0a0", "#e08a14"
RED, RED_DK = "#ff4f4a", "#c32f3c"
GREEN, GREEN_DK = "#4fd36b", "#2a9d4c"
BLUE, BLUE_DK = "#3aa6e8", "#2472b8"
ORANGE, ORANGE_DK = "#ff8a3d", "#d8602a"
BROWN, BROWN_DK = "#b06d3b", "#7e4626"
SKIN = ["#ffd9b5", "#eeb184", "#c2825a", "#8a553a"]
L0 = dict(sky="#fff1dc", peach="#ffd2ad", peach_dk="#ffb48a", leaf_hi="#9fdd7a", leaf="#62bf5e",
          leaf_dk="#3a8f4f", pave="#f0e0c8", road="#8e8498")
L1 = dict(violet_dk="#4b327f", violet="#7a55b8", orange="#ff9a52", orange_hi="#ffc58a", teal="#2fb9aa",
          teal_dk="#1d837f", pave="#d9c9e0", road="#5c4d78")
L2 = dict(night="#0e1440", blue="#1c2a72", blue_hi="#2d3f9e", magenta="#ff3ec0", cyan="#3ee8ff",
          purple="#8b4dff", pave="#6f79b8", road="#232c61")

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ROOT = os.path.join(REPO, "assets")


def n(v):
    """Coordinates rounded to 0.5 px."""
    r = round(v * 2) / 2
    if r == int(r):
        return str(int(r))
    return f"{r:.1f}"


def stroke(w=3, op=0.8, color=INK):
    if w is None or w == 0:
        return ""
    return (f' stroke="{color}" stroke-opacity="{op}" stroke-width="{w}"'
            f' stroke-linejoin="round" stroke-linecap="round"')


def paint(fill, fo=None, sw=None, so=0.8, sc=INK, extra=""):
    s = f' fill="{fill}"'
    if fo is not None and fo != 1:
        s += f' fill-opacity="{fo}"'
    if sw:
        s += stroke(sw, so, sc)
    if extra:
        s += " " + extra
    return s


def rect(x, y, w, h, r, fill, fo=None, sw=None, so=0.8, sc=INK, extra=""):
    rr = f' rx="{n(r)}" ry="{n(r)}"' if r else ""
    return (f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{rr}'
            f'{paint(fill, fo, sw, so, sc, extra)}/>')


def circle(cx, cy, r, fill, fo=None, sw=None, so=0.8, sc=INK, extra=""):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{paint(fill, fo, sw, so, sc, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, fo=None, sw=None, so=0.8, sc=INK, extra=""):
    return (f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"'
            f'{paint(fill, fo, sw, so, sc, extra)}/>')


def path(d, fill, fo=None, sw=None, so=0.8, sc=INK, extra=""):
    return f'<path d="{d}"{paint(fill, fo, sw, so, sc, extra)}/>'


def poly(pts, fill, fo=None, sw=None, so=0.8, sc=INK, extra=""):
    p = " ".join(f"{n(x)},{n(y)}" for x, y in pts)
    return f'<polygon points="{p}"{paint(fill, fo, sw, so, sc, extra)}/>'


def pline(pts, color, w, op=1, extra=""):
    p = " ".join(f"{n(x)},{n(y)}" for x, y in pts)
    return (f'<polyline points="{p}" fill="none" stroke="{color}" stroke-opacity="{op}" stroke-width="{w}"'
            f' stroke-linejoin="round" stroke-linecap="round"{(" " + extra) if extra else ""}/>')


def line(x1, y1, x2, y2, color, w, op=1, extra=""):
    return (f'<line x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}" stroke="{color}" stroke-opacity="{op}"'
            f' stroke-width="{w}" stroke-linecap="round"{(" " + extra) if extra else ""}/>')


def oline(pts, color, w, ow=2.5):
    """A thick coloured stroke with an ink outline (outline drawn as a wider ink stroke underneath)."""
    return [pline(pts, INK, w + 2 * ow, 0.8), pline(pts, color, w, 1)]


def detail(pts, w=1.5, op=0.7):
    return pline(pts, INK, w, op)


def hi(shape_fn, *a, **k):
    return shape_fn(*a, "#ffffff", 0.35, **k)


def sh(shape_fn, *a, **k):
    return shape_fn(*a, INK, 0.2, **k)


def g(content, transform=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    e = f" {extra}" if extra else ""
    return f"<g{t}{e}>{''.join(content) if isinstance(content, (list, tuple)) else content}</g>"


def pts_path(pts, close=True):
    d = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in pts)
    return d + ("Z" if close else "")


def ellipse_pts(cx, cy, rx, ry, count=96, a0=0.0):
    return [(cx + rx * math.cos(a0 + 2 * math.pi * i / count), cy + ry * math.sin(a0 + 2 * math.pi * i / count))
            for i in range(count)]


def _inside(p, e):
    cx, cy, rx, ry = e
    return ((p[0] - cx) / rx) ** 2 + ((p[1] - cy) / ry) ** 2 <= 1.0


def _run(points, keep):
    """The longest circular run of points whose keep flag is true."""
    m = len(points)
    if all(keep):
        return points
    start = next(i for i in range(m) if not keep[i])
    best, cur = [], []
    for k in range(1, m + 1):
        i = (start + k) % m
        if keep[i]:
            cur.append(points[i])
        else:
            if len(cur) > len(best):
                best = cur
            cur = []
    if len(cur) > len(best):
        best = cur
    return best


def crescent_pts(a, b, count=120):
    """Region inside ellipse a=(cx,cy,rx,ry) and outside ellipse b, as a polygon."""
    pa = ellipse_pts(*a, count=count)
    pb = ellipse_pts(*b, count=count)
    outer = _run(pa, [not _inside(p, b) for p in pa])
    inner = _run(pb, [_inside(p, a) for p in pb])
    return outer + inner[::-1]


def crescent(a, b, fill, fo, count=120):
    pts = crescent_pts(a, b, count)
    # drop points closer than 0.5 px to the previous one to keep files small
    out = []
    for p in pts:
        q = (round(p[0] * 2) / 2, round(p[1] * 2) / 2)
        if not out or q != out[-1]:
            out.append(q)
    return path(pts_path(out), fill, fo)


def shadow_crescent(cx, cy, rx, ry, d=None):
    """Bottom-right shadow crescent for an ellipse (touches the outline)."""
    d = d if d is not None else max(2.0, min(rx, ry) * 0.28)
    return crescent((cx, cy, rx, ry), (cx - d, cy - d, rx, ry), INK, 0.2)


def hi_crescent(cx, cy, rx, ry, inset=3.0, d=None):
    """Top-left highlight crescent kept inside the outline."""
    a = (cx, cy, rx - inset, ry - inset)
    d = d if d is not None else max(1.5, min(rx, ry) * 0.22)
    return crescent(a, (cx + d, cy + d, rx - inset, ry - inset), "#ffffff", 0.35)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            + "".join(body) + "</svg>\n")


MANIFEST = []


def write(rel, w, h, body, border=None, note=None):
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(svg(w, h, body))
    entry = {"file": rel, "size": [w, h]}
    if border:
        entry["border"] = list(border)
    if note:
        entry["note"] = note
    MANIFEST.append(entry)


def star_pts(cx, cy, ro, ri, k=5, rot=-90):
    pts = []
    for i in range(2 * k):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + 180 * i / k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, r, fill="#ffffff", fo=None, sw=1.5):
    """Four-point twinkle."""
    q = r * 0.28
    pts = [(cx, cy - r), (cx + q, cy - q), (cx + r, cy), (cx + q, cy + q), (cx, cy + r), (cx - q, cy + q),
           (cx - r, cy), (cx - q, cy - q)]
    return poly(pts, fill, fo, sw)


def opath(d, color, w, ow=2.5):
    """A thick coloured stroke along a path, with an ink outline."""
    return [path(d, "none", sw=w + 2 * ow, so=0.8), path(d, "none", sw=w, so=1, sc=color)]


def shrink(pts, k, c=None):
    if c is None:
        c = (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))
    return [(c[0] + (p[0] - c[0]) * k, c[1] + (p[1] - c[1]) * k) for p in pts]


def sector(cx, cy, r0, r1, a0, a1, steps=None):
    """Annular sector between radii r0..r1 and angles a0..a1 (degrees, clockwise from +x), as points."""
    steps = steps or max(4, int(abs(a1 - a0) / 3))
    outer = [(cx + r1 * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
              cy + r1 * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    if r0 <= 0:
        return [(cx, cy)] + outer
    inner = [(cx + r0 * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
              cy + r0 * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    return outer + inner[::-1]


def ring_path(cx, cy, r1, r0):
    """Annulus as two full circles of opposite direction (draw with fill-rule evenodd)."""
    return (f"M{n(cx)} {n(cy - r1)}A{n(r1)} {n(r1)} 0 0 1 {n(cx)} {n(cy + r1)}A{n(r1)} {n(r1)} 0 0 1 {n(cx)} {n(cy - r1)}Z"
            f"M{n(cx)} {n(cy - r0)}A{n(r0)} {n(r0)} 0 0 0 {n(cx)} {n(cy + r0)}A{n(r0)} {n(r0)} 0 0 0 {n(cx)} {n(cy - r0)}Z")
