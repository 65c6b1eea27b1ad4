"""Tiny SVG writing helpers for the world art (nanosvg-safe subset only)."""
import math, os, json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
INK = '#2b2233'
MANIFEST = []


def f(v):
    """Round to 0.5 px and print short."""
    r = round(v * 2) / 2
    if r == int(r):
        return str(int(r))
    return str(r)


def stroke_attr(sw=2.5, op=0.8, col=INK):
    if sw <= 0:
        return ''
    return (f' stroke="{col}" stroke-opacity="{op}" stroke-width="{sw}"'
            f' stroke-linejoin="round" stroke-linecap="round"')


def fill_attr(fill, fo=None):
    if fill is None or fill == 'none':
        return ' fill="none"'
    s = f' fill="{fill}"'
    if fo is not None and fo < 1:
        s += f' fill-opacity="{fo}"'
    return s


def path(d, fill, sw=2.5, fo=None, so=0.8, scol=INK):
    return f'<path d="{d}"{fill_attr(fill, fo)}{stroke_attr(sw, so, scol)}/>'


def circle(cx, cy, r, fill, sw=2.5, fo=None, so=0.8, scol=INK):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fill_attr(fill, fo)}{stroke_attr(sw, so, scol)}/>'


def ellipse(cx, cy, rx, ry, fill, sw=2.5, fo=None, so=0.8, scol=INK):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"'
            f'{fill_attr(fill, fo)}{stroke_attr(sw, so, scol)}/>')


def rect(x, y, w, h, fill, rx=0, sw=2.5, fo=None, so=0.8, scol=INK):
    r = f' rx="{f(rx)}"' if rx else ''
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r}'
            f'{fill_attr(fill, fo)}{stroke_attr(sw, so, scol)}/>')


def line(x1, y1, x2, y2, col=INK, sw=2.5, so=0.8):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" fill="none"'
            f'{stroke_attr(sw, so, col)}/>')


def polyline(pts, col=INK, sw=2.5, so=0.8):
    p = ' '.join(f'{f(x)},{f(y)}' for x, y in pts)
    return f'<polyline points="{p}" fill="none"{stroke_attr(sw, so, col)}/>'


def polygon(pts, fill, sw=2.5, fo=None, so=0.8):
    p = ' '.join(f'{f(x)},{f(y)}' for x, y in pts)
    return f'<polygon points="{p}"{fill_attr(fill, fo)}{stroke_attr(sw, so)}/>'


def hi(d):
    """Highlight shape: white at 35%, no outline."""
    return path(d, '#ffffff', sw=0, fo=0.35)


def sh(d, fo=0.2):
    """Shadow shape: ink at 20%, no outline."""
    return path(d, INK, sw=0, fo=fo)


def limb(pts, col, w, sw=2.5):
    """A thick rounded limb: ink polyline under a coloured one."""
    return polyline(pts, INK, w + 2 * sw, 0.8) + polyline(pts, col, w, 1)


def g(body, transform=None, opacity=None):
    a = ''
    if transform:
        a += f' transform="{transform}"'
    if opacity is not None:
        a += f' opacity="{opacity}"'
    return f'<g{a}>' + ''.join(body) + '</g>'


def svg(w, h, body, defs=''):
    d = f'<defs>{defs}</defs>' if defs else ''
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">' + d + ''.join(body) + '</svg>\n')


def write(rel, w, h, body, pivot=(0.5, 0.5), defs=''):
    p = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, 'w') as fh:
        fh.write(svg(w, h, body, defs))
    MANIFEST.append({'file': rel, 'size': [w, h], 'pivot': [round(pivot[0], 3), round(pivot[1], 3)]})


def pol(x, y, ang_deg, length):
    """Point at length along angle (0 = straight down, positive = towards +x)."""
    a = math.radians(ang_deg)
    return x + math.sin(a) * length, y + math.cos(a) * length


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def lighten(hexc, k):
    """Mix towards white (k>0) or ink (k<0)."""
    c = [int(hexc[i:i + 2], 16) for i in (1, 3, 5)]
    t = (255, 255, 255) if k > 0 else (0x2b, 0x22, 0x33)
    k = abs(k)
    c = [round(a + (b - a) * k) for a, b in zip(c, t)]
    return '#%02x%02x%02x' % tuple(c)


def crescent(cx, cy, rx, ry, a0, a1, depth, inset=0.0, n=12, rot=0.0):
    """Crescent hugging an ellipse from angle a0 to a1 (degrees, 0 = +x, 90 = down).
    depth is the crescent's thickness as a fraction of the radius; inset pulls the outer edge in."""
    pts = []
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))

    def P(a, k):
        x = math.cos(math.radians(a)) * rx * k
        y = math.sin(math.radians(a)) * ry * k
        return cx + x * cr - y * sr, cy + x * sr + y * cr
    for i in range(n + 1):
        a = a0 + (a1 - a0) * i / n
        pts.append(P(a, 1 - inset))
    for i in range(n, -1, -1):
        a = a0 + (a1 - a0) * i / n
        t = math.sin(math.pi * i / n)
        pts.append(P(a, 1 - inset - depth * t))
    d = 'M' + ' L'.join(f'{f(x)} {f(y)}' for x, y in pts) + 'Z'
    return d


def rrect_path(x, y, w, h, r):
    return (f'M{f(x + r)} {f(y)}H{f(x + w - r)}Q{f(x + w)} {f(y)} {f(x + w)} {f(y + r)}'
            f'V{f(y + h - r)}Q{f(x + w)} {f(y + h)} {f(x + w - r)} {f(y + h)}H{f(x + r)}'
            f'Q{f(x)} {f(y + h)} {f(x)} {f(y + h - r)}V{f(y + r)}Q{f(x)} {f(y)} {f(x + r)} {f(y)}Z')


def shaded_ellipse(cx, cy, rx, ry, fill, sw=2.5, rot=0.0):
    """Base ellipse + one highlight + one shadow, the standard surface."""
    out = []
    if rot:
        out.append(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" transform="rotate({f(rot)} {f(cx)} {f(cy)})"'
                   f'{fill_attr(fill)}{stroke_attr(sw)}/>')
    else:
        out.append(ellipse(cx, cy, rx, ry, fill, sw))
    out.append(sh(crescent(cx, cy, rx, ry, -10, 120, 0.28, 0.0, rot=rot)))
    out.append(hi(crescent(cx, cy, rx, ry, 190, 255, 0.22, 0.18, rot=rot)))
    return ''.join(out)
