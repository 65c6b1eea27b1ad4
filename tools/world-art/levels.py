"""Level backdrops: sky, far city (tileable), front layer (tileable) and ground (tileable)."""
import math, random
from lib import *

W = 1280
PAPER = '#fff8ee'


def lingrad(id_, stops, x1=0, y1=0, x2=0, y2=100):
    # nanosvg reads bare numbers as user-space pixels even in bounding-box units: use percentages
    s = ''.join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a < 1 else '') + '/>'
                for o, c, a in stops)
    return f'<linearGradient id="{id_}" x1="{x1}%" y1="{y1}%" x2="{x2}%" y2="{y2}%">{s}</linearGradient>'


def radgrad(id_, stops):
    s = ''.join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{id_}" cx="50%" cy="50%" r="50%">{s}</radialGradient>'


def cloud(x, y, s, col, shade, op=1.0):
    """A flat puffy cloud: bumps on a flat base, one shadow band along the bottom."""
    bumps = [(-0.9, 0.0, 0.45), (-0.35, -0.35, 0.6), (0.3, -0.25, 0.55), (0.85, 0.05, 0.4)]
    o = []
    d = f'M{f(x - 1.3 * s)} {f(y + 0.4 * s)}'
    d += f'Q{f(x - 1.35 * s)} {f(y - 0.15 * s)} {f(x - 0.95 * s)} {f(y - 0.3 * s)}'
    d += f'Q{f(x - 0.85 * s)} {f(y - 0.95 * s)} {f(x - 0.3 * s)} {f(y - 0.9 * s)}'
    d += f'Q{f(x + 0.05 * s)} {f(y - 1.25 * s)} {f(x + 0.45 * s)} {f(y - 0.75 * s)}'
    d += f'Q{f(x + 1.0 * s)} {f(y - 0.85 * s)} {f(x + 1.0 * s)} {f(y - 0.25 * s)}'
    d += f'Q{f(x + 1.4 * s)} {f(y - 0.1 * s)} {f(x + 1.3 * s)} {f(y + 0.4 * s)}Z'
    o.append(path(d, col, 0, fo=op))
    o.append(path(f'M{f(x - 1.2 * s)} {f(y + 0.22 * s)}H{f(x + 1.22 * s)}Q{f(x + 1.3 * s)} {f(y + 0.4 * s)} {f(x + 1.2 * s)} {f(y + 0.4 * s)}'
                  f'H{f(x - 1.2 * s)}Q{f(x - 1.3 * s)} {f(y + 0.4 * s)} {f(x - 1.2 * s)} {f(y + 0.22 * s)}Z', shade, 0, fo=op))
    return ''.join(o)


# ---------------------------------------------------------------- skies
def sky0():
    defs = lingrad('sky', [(0, '#bfe8f5', 1), (0.45, '#ffe9cf', 1), (0.7, '#ffd2ad', 1), (1, '#ffc49a', 1)])
    defs += radgrad('sun', [(0, '#fff6d0', 1), (0.35, '#ffe7a8', 0.9), (1, '#ffd28a', 0)])
    o = [rect(0, 0, W, 720, 'url(#sky)', sw=0)]
    o.append(circle(930, 170, 190, 'url(#sun)', 0))
    o.append(circle(930, 170, 62, '#fff3c4', 0))
    o.append(circle(930, 170, 50, '#fffbe6', 0))
    for x, y, s in ((180, 150, 70), (520, 90, 44), (1160, 260, 56), (700, 240, 38), (60, 300, 40)):
        o.append(cloud(x, y, s, '#ffffff', '#ffe0c8', 0.95))
    # soft light bands near the horizon
    o.append(rect(0, 380, W, 26, '#ffffff', sw=0, fo=0.18))
    o.append(rect(0, 420, W, 12, '#ffffff', sw=0, fo=0.14))
    return o, defs


def sky1():
    defs = lingrad('sky', [(0, '#3b2a6e', 1), (0.35, '#6b4aa8', 1), (0.62, '#d8709a', 1), (0.82, '#ff9a52', 1), (1, '#ffc58a', 1)])
    defs += radgrad('sun', [(0, '#ffd9a0', 0.9), (0.5, '#ffb070', 0.5), (1, '#ff9a52', 0)])
    o = [rect(0, 0, W, 720, 'url(#sky)', sw=0)]
    o.append(circle(640, 300, 300, 'url(#sun)', 0))
    # setting sun with retro cut bands
    o.append(circle(640, 300, 120, '#ffd27a', 0))
    for i, y in enumerate((242, 268, 290, 310, 328)):
        h = 4 + i * 2.5
        yy = max(abs(y - 300), abs(y + h - 300))
        half = math.sqrt(max(0.0, 120 ** 2 - yy ** 2))
        o.append(rect(640 - half, y, 2 * half, h, '#e8789a', sw=0))
    o.append(path('M520 300A120 120 0 0 1 760 300Z', '#ffe6a8', 0, fo=0.35))
    # long streaky dusk clouds
    for x, y, w_, c, a in ((120, 170, 360, '#ff9ac0', 0.55), (820, 120, 300, '#ffb08a', 0.5),
                           (980, 260, 360, '#ff9ac0', 0.45), (300, 300, 240, '#ffc58a', 0.5),
                           (-60, 240, 200, '#c590e0', 0.5), (560, 210, 160, '#c590e0', 0.45)):
        o.append(rect(x, y, w_, 16, c, 8, sw=0, fo=a))
        o.append(rect(x + 40, y - 10, w_ * 0.5, 12, c, 6, sw=0, fo=a))
    for x, y in ((90, 60), (300, 40), (470, 95), (1100, 50), (1220, 110), (760, 30), (980, 80)):
        o.append(circle(x, y, 2, '#ffffff', 0, fo=0.7))
    return o, defs


def sparkle(x, y, r, col, op=1.0):
    return path(f'M{f(x)} {f(y - r)}Q{f(x + r * 0.15)} {f(y - r * 0.15)} {f(x + r)} {f(y)}Q{f(x + r * 0.15)} {f(y + r * 0.15)} {f(x)} {f(y + r)}'
                f'Q{f(x - r * 0.15)} {f(y + r * 0.15)} {f(x - r)} {f(y)}Q{f(x - r * 0.15)} {f(y - r * 0.15)} {f(x)} {f(y - r)}Z', col, 0, fo=op)


def sky2():
    defs = lingrad('sky', [(0, '#070b2a', 1), (0.45, '#141d5a', 1), (0.75, '#2d2a82', 1), (1, '#5a2d8f', 1)])
    defs += radgrad('moon', [(0, '#bfe9ff', 0.6), (1, '#bfe9ff', 0)])
    o = [rect(0, 0, W, 720, 'url(#sky)', sw=0)]
    # aurora-like neon haze bands
    o.append(path('M0 300Q320 220 640 290T1280 270V340Q960 380 640 340T0 370Z', '#ff3ec0', 0, fo=0.12))
    o.append(path('M0 220Q300 160 620 210T1280 190V240Q960 280 640 250T0 280Z', '#3ee8ff', 0, fo=0.08))
    # moon
    o.append(circle(1030, 130, 120, 'url(#moon)', 0))
    o.append(circle(1030, 130, 46, '#eaf6ff', 0))
    o.append(circle(1050, 116, 40, '#141d5a', 0, fo=0.0))
    o.append(circle(1016, 120, 7, '#c9dcf5', 0))
    o.append(circle(1044, 148, 9, '#c9dcf5', 0))
    o.append(circle(1040, 110, 4, '#c9dcf5', 0))
    rnd = random.Random(7)
    for i in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(10, 330)
        if (x - 1030) ** 2 + (y - 130) ** 2 < 90 ** 2:
            continue
        r = rnd.choice((1.2, 1.5, 2, 2.5))
        o.append(circle(x, y, r, '#ffffff', 0, fo=rnd.uniform(0.5, 0.95)))
    for x, y, r, c in ((160, 80, 9, '#ffffff'), (420, 150, 6, '#3ee8ff'), (760, 60, 8, '#ffffff'),
                       (620, 200, 5, '#ff9ae0'), (1210, 240, 7, '#3ee8ff'), (280, 260, 5, '#ffffff')):
        o.append(sparkle(x, y, r, c, 0.9))
    return o, defs


# ---------------------------------------------------------------- far cities (tileable)
def tiled(items, draw):
    """Draw each (x, w, ...) item, and again shifted by -W if it crosses the right edge,
    so the strip's left and right edges match."""
    o = []
    for it in items:
        o.append(draw(it, 0))
        if it[0] + it[1] > W:
            o.append(draw(it, -W))
    return o


def city(level):
    H = 260
    rnd = random.Random(100 + level)
    defs = ''
    o = []
    if level == 0:
        defs = lingrad('far', [(0, '#cdeeb8', 1), (1, '#a9dc98', 1)]) + lingrad('near', [(0, '#ffd2b0', 1), (1, '#f4b890', 1)])
        # rolling hills, periodic over the strip width
        d = f'M0 {H}V170'
        for x in range(0, W + 1, 40):
            y = 170 - 28 * math.sin(2 * math.pi * x / W * 2) - 14 * math.sin(2 * math.pi * x / W * 5 + 1)
            d += f'L{x} {f(y)}'
        d += f'V{H}Z'
        o.append(path(d, 'url(#far)', 0))
        # little houses and trees on the hills
        items = []
        x = 10
        while x < W:
            kind = rnd.choice(('house', 'house', 'tree', 'tree', 'tower'))
            w_ = {'house': rnd.randint(46, 70), 'tree': rnd.randint(26, 36), 'tower': 34}[kind]
            items.append((x, w_, kind, rnd.randint(0, 2)))
            x += w_ + rnd.randint(6, 30)

        def draw(it, off):
            x, w_, kind, v = it
            x += off
            base = H
            if kind == 'house':
                h = 70 + v * 12
                roof = ('#f6b08a', '#ffc8a4', '#e9a07a')[v]
                s = rect(x, base - h, w_, h, 'url(#near)', 4, 0)
                s += path(f'M{x - 6} {base - h + 2}L{x + w_ / 2} {base - h - 30}L{x + w_ + 6} {base - h + 2}Z', roof, 0)
                for wx in range(int(x + 9), int(x + w_ - 12), 18):
                    s += rect(wx, base - h + 14, 9, 11, '#fff4e4', 2, 0)
                return s
            if kind == 'tree':
                s = rect(x + w_ / 2 - 3, base - 60, 6, 60, '#d6b89a', 2, 0)
                s += ellipse(x + w_ / 2, base - 80, w_ / 2 + 4, 34, '#93cf86', 0)
                s += ellipse(x + w_ / 2 - 4, base - 90, w_ / 4, 14, '#c6e8b8', 0)
                return s
            # water tower
            s = rect(x + 6, base - 130, 4, 130, '#d9b8a0', 1, 0) + rect(x + w_ - 10, base - 130, 4, 130, '#d9b8a0', 1, 0)
            s += rect(x, base - 165, w_, 38, '#f0c2a4', 10, 0)
            s += path(f'M{x - 2} {base - 163}Q{x + w_ / 2} {base - 185} {x + w_ + 2} {base - 163}Z', '#e8ab88', 0)
            return s
        o.extend(tiled(items, draw))
        o.append(rect(0, H - 30, W, 30, '#c6e6b2', sw=0, fo=0.8))
    elif level == 1:
        defs = lingrad('far', [(0, '#a98ad8', 1), (1, '#8a6bc0', 1)]) + lingrad('near', [(0, '#7a55b8', 1), (1, '#5e3f98', 1)])
        for layer, grad, hmin, hmax, wmin, wmax in (('far', 'url(#far)', 110, 230, 50, 90), ('near', 'url(#near)', 70, 170, 60, 110)):
            items = []
            x = rnd.randint(0, 20)
            while x < W:
                w_ = rnd.randint(wmin, wmax)
                items.append((x, w_, rnd.randint(hmin, hmax), rnd.randint(0, 3), layer))
                x += w_ + rnd.randint(-10, 14)

            def draw(it, off, grad=grad):
                x, w_, h, v, layer = it
                x += off
                s = rect(x, H - h, w_, h + 4, grad, 3, 0)
                if v == 0:
                    s += rect(x + w_ / 2 - 2, H - h - 26, 4, 26, grad, 1, 0) + circle(x + w_ / 2, H - h - 28, 3, '#ff9a52', 0)
                elif v == 1:
                    s += path(f'M{x} {H - h}L{x + w_ / 2} {H - h - 22}L{x + w_} {H - h}Z', grad, 0)
                elif v == 2:
                    s += rect(x + 8, H - h - 12, w_ - 16, 14, grad, 2, 0)
                if layer == 'near':
                    lit = random.Random(int(x * 7 + h))
                    for wy in range(H - h + 14, H - 10, 18):
                        for wx in range(int(x + 8), int(x + w_ - 12), 14):
                            if lit.random() < 0.45:
                                s += rect(wx, wy, 7, 9, '#ffc58a', 1.5, 0, fo=0.9)
                return s
            o.extend(tiled(items, draw))
    else:
        defs = lingrad('far', [(0, '#2a3684', 1), (1, '#1c2a72', 1)]) + lingrad('near', [(0, '#17205e', 1), (1, '#0e1440', 1)])
        for layer, grad, hmin, hmax, wmin, wmax in (('far', 'url(#far)', 120, 240, 44, 80), ('near', 'url(#near)', 80, 190, 56, 100)):
            items = []
            x = rnd.randint(0, 20)
            while x < W:
                w_ = rnd.randint(wmin, wmax)
                items.append((x, w_, rnd.randint(hmin, hmax), rnd.randint(0, 3), layer))
                x += w_ + rnd.randint(-8, 12)

            def draw(it, off, grad=grad):
                x, w_, h, v, layer = it
                x += off
                s = rect(x, H - h, w_, h + 4, grad, 3, 0)
                if v == 0:
                    s += rect(x + w_ / 2 - 1.5, H - h - 34, 3, 34, grad, 1, 0)
                    s += circle(x + w_ / 2, H - h - 36, 3.5, '#ff3ec0', 0) + circle(x + w_ / 2, H - h - 36, 8, '#ff3ec0', 0, fo=0.3)
                elif v == 1:
                    s += path(f'M{x + 4} {H - h}L{x + w_ / 2} {H - h - 40}L{x + w_ - 4} {H - h}Z', grad, 0)
                    s += circle(x + w_ / 2, H - h - 40, 2.5, '#3ee8ff', 0)
                edge = '#3ee8ff' if v % 2 else '#ff3ec0'
                s += rect(x + 2, H - h + 1, w_ - 4, 2.5, edge, 1, 0, fo=0.55 if layer == 'near' else 0.35)
                if layer == 'near':
                    lit = random.Random(int(x * 13 + h))
                    for wy in range(H - h + 14, H - 10, 16):
                        for wx in range(int(x + 7), int(x + w_ - 10), 12):
                            r_ = lit.random()
                            if r_ < 0.25:
                                s += rect(wx, wy, 6, 8, '#3ee8ff', 1, 0, fo=0.8)
                            elif r_ < 0.38:
                                s += rect(wx, wy, 6, 8, '#ff7ad6', 1, 0, fo=0.8)
                            elif r_ < 0.5:
                                s += rect(wx, wy, 6, 8, '#ffd27a', 1, 0, fo=0.7)
                return s
            o.extend(tiled(items, draw))
    write(f'levels/level_{level}_city.svg', W, H, o, pivot=(0.5, 1.0), defs=defs)


def build():
    for L, fn in ((0, sky0), (1, sky1), (2, sky2)):
        o, defs = fn()
        write(f'levels/level_{L}_sky.svg', W, 720, o, pivot=(0.5, 0.5), defs=defs)
        city(L)


if __name__ == '__main__':
    build()
