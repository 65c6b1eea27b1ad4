"""Front scenery strips (1280x200, tileable) and the street ground (1280x360, tileable)."""
import math, random
from lib import *

W = 1280
PAPER = '#fff8ee'
SW = 3

# The front and ground strips scroll as two copies that take turns, and the wrap lands one copy 64 px
# (10 world units) into the other's end. So that neither join shows, everything that repeats along a
# strip repeats every 64 px or a divisor of it, and the one-off pieces (trees, bushes, shops, blocks,
# signs, manholes) keep clear of the ends, which show only those repeating patterns.
PERIOD = 64
CLEAR = 72  # one-offs stay this far from both ends: the overlap plus their outline
assert W % PERIOD == 0, 'a strip must hold a whole number of periods to tile at its own width'


def blob(cx, cy, rx, ry, n, amp, phase=0.0):
    """Bumpy round canopy/bush outline: n bumps around an ellipse."""
    pts = []
    for i in range(n):
        a0 = 2 * math.pi * i / n + phase
        a1 = 2 * math.pi * (i + 1) / n + phase
        am = (a0 + a1) / 2
        p1 = (cx + rx * math.cos(a1), cy + ry * math.sin(a1))
        c = (cx + (rx + amp) * 1.12 * math.cos(am), cy + (ry + amp) * 1.12 * math.sin(am))
        if i == 0:
            pts.append(f'M{f(cx + rx * math.cos(a0))} {f(cy + ry * math.sin(a0))}')
        pts.append(f'Q{f(c[0])} {f(c[1])} {f(p1[0])} {f(p1[1])}')
    return ''.join(pts) + 'Z'


def tree(x, base, h, r, col, dk, hi_col, kind):
    o = []
    o.append(rect(x - 6, base - h, 12, h, '#a0663a', 4, SW))
    o.append(sh(rrect_path(x + 1, base - h + 4, 4, h - 6, 2)))
    if kind == 'pine':
        for k, (yy, ww) in enumerate(((base - h - 20, r * 1.15), (base - h - 55, r * 0.95), (base - h - 88, r * 0.7))):
            o.append(path(f'M{f(x - ww)} {f(yy + 22)}Q{f(x - ww - 4)} {f(yy + 28)} {f(x - ww + 6)} {f(yy + 28)}H{f(x + ww - 6)}'
                          f'Q{f(x + ww + 4)} {f(yy + 28)} {f(x + ww)} {f(yy + 22)}L{f(x + 4)} {f(yy - 26)}Q{f(x)} {f(yy - 31)} {f(x - 4)} {f(yy - 26)}Z', col, SW))
            o.append(sh(f'M{f(x + 4)} {f(yy - 20)}L{f(x + ww - 2)} {f(yy + 22)}Q{f(x + ww)} {f(yy + 26)} {f(x + ww - 6)} {f(yy + 26)}H{f(x + 8)}Z'))
        o.append(hi(f'M{f(x - 6)} {f(base - h - 100)}L{f(x - 16)} {f(base - h - 80)}L{f(x - 10)} {f(base - h - 80)}Z'))
    else:
        cy = base - h - r * 0.6
        o.append(path(blob(x, cy, r, r * 0.85, 9, 6), col, SW))
        o.append(sh(blob(x + r * 0.28, cy + r * 0.3, r * 0.62, r * 0.45, 6, 3, 0.3), 0.18))
        o.append(hi(blob(x - r * 0.35, cy - r * 0.38, r * 0.35, r * 0.22, 5, 2)))
        for dx, dy in ((-0.3, 0.1), (0.35, -0.2), (0.05, 0.4)):
            o.append(circle(x + dx * r, cy + dy * r, 4, '#ff9a7a', 2))  # peach fruit
    return ''.join(o)


def band(y, h, fill):
    """A horizontal band that runs off both edges: outlined top and bottom only, so it tiles."""
    return (rect(-10, y, W + 20, h, fill, sw=0) + line(-10, y, W + 10, y, INK, SW)
            + line(-10, y + h, W + 10, y + h, INK, SW))


def front0():
    H = 200
    rnd = random.Random(5)
    o = []
    # hedge band far behind, one bump per picket gap (period 32); its dips sit behind the pickets
    o.append(path('M-53 200V150' + ''.join(f'Q{x + 16} 130 {x + 32} 150' for x in range(-53, W + 32, 32)) + 'V200Z',
                  '#5aae55', SW))
    # trees, all clear of the ends (a round canopy reaches ~70 px from its trunk)
    cols = (('#62bf5e', '#3a8f4f', '#9fdd7a'), ('#7ccf6b', '#4fae5a', '#b6e89a'), ('#4fae5a', '#2f8a4a', '#8fd57a'))
    n = 7
    for i in range(n):
        x = CLEAR + 80 + i * (W - 2 * (CLEAR + 80)) / (n - 1) + rnd.randint(-8, 8)
        v = rnd.randint(0, 2)
        c = cols[v]
        if i % 3 == 1:
            o.append(tree(x, 170, 40, 46, c[1], c[2], c[2], 'pine'))
        else:
            o.append(tree(x, 170, 52 + v * 10, 54 + v * 6, c[0], c[1], c[2], 'round'))
    # picket fence: rails then pickets, period 32 px (40 per strip)
    o.append(band(150, 9, '#f3e6d6'))
    o.append(band(176, 9, '#f3e6d6'))
    for x in range(6, W, 32):
        o.append(path(f'M{x} 200V132Q{x} 126 {x + 5} 122Q{x + 10} 126 {x + 10} 132V200Z', PAPER, SW))
        o.append(sh(f'M{x + 6.5} 128Q{x + 8.5} 130 {x + 8.5} 134V200H{x + 6.5}Z', 0.15))
    # bushes in front of the fence (about 54 px either side of their centre), clear of the ends
    n = 6
    for i in range(n):
        x = CLEAR + 58 + i * (W - 2 * (CLEAR + 58)) / (n - 1)
        o.append(path(blob(x, 188, 46, 22, 7, 5), '#7ccf6b', SW))
        o.append(hi(blob(x - 16, 180, 14, 6, 4, 2)))
        o.append(circle(x + 14, 182, 3.5, '#ffb48a', 2) + circle(x - 6, 190, 3.5, '#fff1dc', 2)
                 + circle(x + 26, 192, 3.5, '#ffb48a', 2))
    return o, H


def awning(x0, x1, y0, y1, n, c1, c2):
    from street import stripes_awning
    return ''.join(stripes_awning(x0, x1, y0, y1, n, c1, c2, 6))


def icon(kind, cx, cy):
    if kind == 'cup':
        return (path(f'M{cx - 9} {cy - 8}H{cx + 7}V{cy + 2}Q{cx + 7} {cy + 9} {cx} {cy + 9}H{cx - 2}Q{cx - 9} {cy + 9} {cx - 9} {cy + 2}Z', PAPER, 2.5)
                + path(f'M{cx + 7} {cy - 5}Q{cx + 13} {cy - 5} {cx + 13} {cy - 1}Q{cx + 13} {cy + 3} {cx + 7} {cy + 3}', 'none', 2.5))
    if kind == 'book':
        return (path(f'M{cx - 13} {cy - 8}Q{cx - 6} {cy - 11} {cx} {cy - 7}Q{cx + 6} {cy - 11} {cx + 13} {cy - 8}V{cy + 8}Q{cx + 6} {cy + 5} {cx} {cy + 9}Q{cx - 6} {cy + 5} {cx - 13} {cy + 8}Z', PAPER, 2.5)
                + line(cx, cy - 7, cx, cy + 9, INK, 2))
    if kind == 'shoe':
        return path(f'M{cx - 12} {cy + 7}V{cy - 6}H{cx - 4}Q{cx - 2} {cy} {cx + 6} {cy + 1}Q{cx + 13} {cy + 2} {cx + 13} {cy + 7}Z', PAPER, 2.5)
    if kind == 'coin':
        return circle(cx, cy, 10, '#ffc62e', 2.5) + polygon(star_pts(cx, cy + 0.5, 5.5, 2.4), '#e08a14', 0)
    return ''


def shopfront(x, w, h, wall, trim, aw1, aw2, sign_col, ic, base=200):
    o = []
    top = base - h
    o.append(rect(x, top, w, h + 4, wall, 6, SW))
    o.append(sh(f'M{x + w - 14} {top + 6}H{x + w - 2}V{base}H{x + w - 14}Z', 0.15))
    o.append(hi(rrect_path(x + 6, top + 6, w - 24, 5, 2.5)))
    # cornice
    o.append(rect(x - 4, top - 4, w + 8, 12, trim, 4, SW))
    # upper windows
    for wx in range(int(x + 18), int(x + w - 40), 46):
        o.append(rect(wx, top + 16, 28, 26, '#ffd9a0', 4, SW))
        o.append(line(wx + 14, top + 17, wx + 14, top + 41, INK, 2, 0.6))
    # sign board with an icon
    o.append(rect(x + w / 2 - 30, top + 48, 60, 28, sign_col, 8, SW))
    o.append(icon(ic, x + w / 2, top + 62))
    # awning and shop window
    o.append(rect(x + 12, base - 62, w - 60, 62, '#9fe3dc', 4, SW))
    o.append(path(f'M{x + 22} {base - 4}L{x + 52} {base - 58}H{x + 66}L{x + 36} {base - 4}Z', '#ffffff', 0, fo=0.35))
    o.append(rect(x + w - 42, base - 70, 30, 70, trim, 5, SW))
    o.append(circle(x + w - 18, base - 36, 2.5, '#ffc62e', 1.5))
    o.append(awning(x + 6, x + w - 52, base - 92, base - 74, max(3, int((w - 58) / 22)), aw1, aw2))
    return ''.join(o)


def lamp(x, base, col_post, glow):
    o = [circle(x, base - 150, 22, glow, 0, fo=0.35)]
    o.append(rect(x - 3.5, base - 150, 7, 150, col_post, 3, SW))
    o.append(path(f'M{x - 12} {base - 148}H{x + 12}L{x + 7} {base - 162}H{x - 7}Z', col_post, SW))
    o.append(circle(x, base - 146, 6, glow, 2.5))
    return ''.join(o)


def brick_wall(top, wall, coping):
    """A back wall along the whole strip, seen at the ends and in the gaps between shops: coping on
    top, brick courses 16 px high with joints every 32 px, every other course offset by 16."""
    o = [band(top + 10, 200 - top, wall), band(top, 10, coping)]
    o.append(rect(-10, top + 11.5, W + 20, 4, INK, sw=0, fo=0.2))
    joints = []  # one path for all the mortar keeps the file small
    for row, y in enumerate(range(int(top) + 10, 200, 16)):
        if row:
            joints.append(f'M-10 {y}H{W + 10}')
        joints += [f'M{x} {y}v16' for x in range(16 - (row % 2) * 16, W + 16, 32)]
    o.append(path(''.join(joints), 'none', 1.5, so=0.6))
    return o


def front1():
    H = 200
    o = brick_wall(92, '#b8869e', '#d9c9e0')
    shops = [  # x, w, h, wall, trim, awning colours, sign colour, icon
        (76, 200, 168, '#9a7ac8', '#4b327f', '#2fb9aa', PAPER, '#ff9a52', 'cup'),
        (276, 230, 190, '#ffb07a', '#7a55b8', '#7a55b8', PAPER, '#2fb9aa', 'book'),
        (656, 200, 176, '#5fc9bd', '#4b327f', '#ff9a52', PAPER, '#7a55b8', 'shoe'),
        (856, 190, 160, '#c9a0e0', '#1d837f', '#ff9a52', '#ffd9a0', '#2fb9aa', 'coin'),
        (1046, 158, 184, '#ff9a52', '#4b327f', '#2fb9aa', PAPER, '#7a55b8', 'cup'),
    ]
    for x, w, h, wall, trim, a1, a2, sc, ic in shops:
        o.append(shopfront(x, w, h, wall, trim, a1, a2, sc, ic))
    # a kiosk in the gap 506..656
    kx = 511
    o.append(rect(kx + 8, 96, 124, 104, '#2fb9aa', 6, SW))
    o.append(sh(f'M{kx + 112} 104H{kx + 128}V200H{kx + 112}Z', 0.15))
    o.append(rect(kx + 20, 120, 100, 46, '#ffd9a0', 4, SW))
    for i, c in enumerate(('#ff4f4a', '#3aa6e8', '#ffc62e', '#7a55b8', '#4fd36b')):
        o.append(rect(kx + 26 + i * 19, 134 + (i % 2) * 4, 14, 28 - (i % 2) * 4, c, 2, 2))
    o.append(rect(kx + 14, 166, 112, 8, '#1d837f', 3, SW))
    o.append(path(f'M{kx} 98L{kx + 16} 72H{kx + 124}L{kx + 140} 98Z', '#ff9a52', SW))
    o.append(hi(f'M{kx + 22} 76H{kx + 118}L{kx + 120} 80H{kx + 20}Z'))
    o.append(circle(kx + 70, 62, 9, '#ffc62e', 2.5))
    o.append(rect(kx + 50, 180, 40, 20, '#1d837f', 4, SW))
    # lamps on the boundaries
    for x in (276, 656, 1046):
        o.append(lamp(x, 200, '#4b327f', '#ffd27a'))
    return o, H


def neon(d, col, w=4):
    """A neon tube: wide soft glow, the coloured tube, a white-hot core."""
    return (path(d, 'none', w * 4, so=0.18, scol=col) + path(d, 'none', w * 2, so=0.35, scol=col)
            + path(d, 'none', w, so=1, scol=col) + path(d, 'none', w * 0.4, so=0.9, scol='#ffffff'))


def front2():
    H = 200
    o = []
    # a low back block along the whole strip, seen at the ends: a lit window every 32 px in two rows
    o.append(band(104, 100, '#141c52'))
    o.append(rect(-10, 106, W + 20, 4, '#ffffff', sw=0, fo=0.12))
    glints = []
    for x in range(8, W, 32):
        for y in (120, 150):
            o.append(rect(x, y, 16, 18, '#3b4db8', 3, 2))
            glints.append(f'M{x + 2} {y + 2}h5v14h-5Z')
    o.append(path(''.join(glints), '#ffffff', 0, fo=0.2))
    o.append(rect(-10, 178, W + 20, 3, '#0e1440', sw=0))
    blocks = [(76, 190, 150, '#1c2a72'), (266, 230, 170, '#232c61'), (496, 180, 140, '#2d3f9e'),
              (676, 220, 166, '#1c2a72'), (896, 180, 146, '#2a2a7a'), (1076, 128, 160, '#232c61')]
    for i, (x, w, h, wall) in enumerate(blocks):
        top = 200 - h
        # rooftop kit behind the facade: antenna with a red light, a vent box or a water tank
        if i % 3 == 0:
            o.append(line(x + w - 40, top, x + w - 40, top - 22, INK, SW))
            o.append(circle(x + w - 40, top - 24, 7, '#ff3ec0', 0, fo=0.3) + circle(x + w - 40, top - 24, 3, '#ff3ec0', 2))
        elif i % 3 == 1:
            o.append(rect(x + 24, top - 12, 34, 16, '#2d3f9e', 3, SW))
            o.append(line(x + 30, top - 6, x + 52, top - 6, INK, 1.5, 0.6))
        else:
            o.append(rect(x + w - 70, top - 18, 6, 20, '#0e1440', 2, SW) + rect(x + w - 44, top - 18, 6, 20, '#0e1440', 2, SW))
            o.append(rect(x + w - 76, top - 34, 44, 18, '#3b4db8', 8, SW))
        o.append(rect(x, top, w, h + 4, wall, 6, SW))
        o.append(sh(f'M{x + w - 14} {top + 6}H{x + w - 2}V200H{x + w - 14}Z', 0.25))
        o.append(hi(rrect_path(x + 6, top + 6, w - 24, 4, 2)))
        # lit doorway and windows
        o.append(rect(x + 20, 200 - 44, w - 40, 46, '#0e1440', 4, SW))
        o.append(rect(x + 26, 200 - 38, w - 52, 20, '#3b4db8', 3, 2, fo=0.9))
    signs = []
    # billboard on block 1
    bx, by = 271, 26
    signs.append(rect(bx + 20, by + 80, 8, 30, '#0e1440', 2, SW) + rect(bx + 190, by + 80, 8, 30, '#0e1440', 2, SW))
    signs.append(rect(bx, by, 220, 86, '#ff3ec0', 10, SW))
    signs.append(rect(bx + 8, by + 8, 204, 70, '#7a2cc8', 6, 2))
    signs.append(circle(bx + 60, by + 43, 26, '#ffc62e', SW))
    signs.append(polygon(star_pts(bx + 60, by + 44, 14, 6), '#e08a14', 0))
    signs.append(hi(f'M{bx + 42} {by + 30}Q{bx + 50} {by + 20} {bx + 62} {by + 20}Q{bx + 50} {by + 26} {bx + 46} {by + 34}Z'))
    signs.append(path(f'M{bx + 110} {by + 26}H{bx + 190}', 'none', 8, scol=PAPER, so=1))
    signs.append(path(f'M{bx + 110} {by + 46}H{bx + 170}', 'none', 8, scol='#3ee8ff', so=1))
    signs.append(path(f'M{bx + 110} {by + 62}H{bx + 150}', 'none', 6, scol=PAPER, so=0.8))
    for i in range(10):
        signs.append(circle(bx + 14 + i * 21.5, by + 4, 2.2, '#fff0a0', 0))
    # neon signs on the other blocks, each drawn where it was first laid out and moved onto its block
    heart = [neon('M60 60Q60 44 74 44Q88 44 88 58Q88 44 102 44Q116 44 116 60Q116 76 88 96Q60 76 60 60Z', '#ff3ec0'),
             neon('M140 40V110', '#3ee8ff', 3)]
    for i in range(4):
        heart.append(circle(140, 48 + i * 18, 4, '#3ee8ff', 1.5))
    signs.append(g(heart, 'translate(66 0)'))
    # cocktail glass
    glass = [neon('M500 70H560L530 100Z M530 100V126 M514 126H546', '#3ee8ff'),
             neon('M548 60L560 48', '#ff3ec0', 3), circle(562, 46, 5, '#ff3ec0', 2)]
    signs.append(g(glass, 'translate(26 0)'))
    # lightning board
    board = [rect(700, 20, 150, 64, '#0e1440', 10, SW), neon('M708 28H842V76H708Z', '#8b4dff', 3),
             neon('M770 32L752 56H772L760 78L796 48H776L788 32Z', '#ffe14a', 3)]
    signs.append(g(board, 'translate(6 0)'))
    # arrow and star
    star = ' '.join(('M' if i == 0 else 'L') + f'{f(x)} {f(y)}' for i, (x, y) in enumerate(star_pts(1060, 64, 20, 9)))
    signs.append(g([neon('M950 60H1010 M994 44L1012 60L994 76', '#ff3ec0'), neon(star + 'Z', '#3ee8ff', 3)],
                   'translate(-24 0)'))
    # vertical sign with a bowl
    bowl = [rect(1160, 14, 60, 110, '#ff3ec0', 8, SW), rect(1166, 20, 48, 98, '#7a2cc8', 5, 2),
            path('M1170 60H1210Q1210 84 1190 84Q1170 84 1170 60Z', PAPER, 2.5),
            path('M1182 40Q1178 48 1184 54M1194 38Q1190 46 1196 54', 'none', 2.5, scol='#3ee8ff', so=1),
            path('M1176 96H1204M1182 106H1198', 'none', 4, scol='#3ee8ff', so=1)]
    signs.append(g(bowl, 'translate(-44 0)'))
    o.append(g(signs, 'translate(0 12)'))
    return o, H


# The ground follows the same wrap rules as the front strips (see PERIOD above): its slabs and lane
# dashes repeat every 64 px, its wear and manholes keep clear of the ends, and it is opaque everywhere,
# because where two copies overlap anything see-through would show twice as dark.
GROUND_PERIOD = PERIOD
GROUND_CLEAR = CLEAR


def ground(level):
    H = 360
    pal = {
        0: dict(verge='#7ccf6b', verge_dk='#4fae5a', walk='#f0e0c8', walk_dk='#dcc6a8', curb='#e6d2b8', road='#9a8fa8',
                road_dk='#877c96', dash=PAPER, edge='#fff1dc', front='#f0e0c8'),
        1: dict(verge='#5e3f98', verge_dk='#4b327f', walk='#d9c9e0', walk_dk='#bfaacb', curb='#cbb8d8', road='#5c4d78',
                road_dk='#4f4169', dash='#ffc58a', edge='#ffd9a0', front='#d9c9e0'),
        2: dict(verge='#0e1440', verge_dk='#0a0f30', walk='#6f79b8', walk_dk='#5a63a0', curb='#8a93cc', road='#232c61',
                road_dk='#1c2452', dash='#3ee8ff', edge='#ff3ec0', front='#6f79b8'),
    }[level]
    o = []
    # an opaque backing: the outlines' soft edges and half-pixel joins between bands let it through
    o.append(rect(0, 0, W, H, INK, sw=0))
    # back verge, pavement with tile seams, curb
    o.append(rect(0, 0, W, 22, pal['verge'], sw=0))
    o.append(rect(0, 16, W, 6, pal['verge_dk'], sw=0))
    o.append(rect(0, 22, W, 64, pal['walk'], sw=0))
    o.append(rect(0, 22, W, 5, '#ffffff', sw=0, fo=0.25))
    o.append(line(-2, 54, W + 2, 54, pal['walk_dk'], 2, 1))
    for x in range(0, W + 1, GROUND_PERIOD):
        o.append(line(x + 32, 22, x + 32, 54, pal['walk_dk'], 2, 1))
        o.append(line(x, 54, x, 86, pal['walk_dk'], 2, 1))
    o.append(band(84, 12, pal['curb']))
    o.append(rect(0, 86, W, 3, '#ffffff', sw=0, fo=0.35))
    # road with three lanes (centres 124, 188, 252)
    o.append(rect(0, 97.5, W, 190, pal['road'], sw=0))
    o.append(rect(0, 97.5, W, 10, INK, sw=0, fo=0.18))
    o.append(rect(0, 104, W, 4, pal['edge'], sw=0, fo=0.8))
    o.append(rect(0, 276, W, 4, pal['edge'], sw=0, fo=0.8))
    # lane dashes: 36 px of paint, 28 px of road
    for y in (156, 220):
        for x in range(0, W, GROUND_PERIOD):
            o.append(rect(x + 14, y - 3, 36, 6, pal['dash'], 3, 2, so=0.5))
    # road wear: a few darker patches and a manhole, all clear of the ends
    rnd = random.Random(30 + level)
    for i in range(6):
        x, y = rnd.uniform(GROUND_CLEAR, W - GROUND_CLEAR - 90), rnd.choice((126, 190, 250))
        o.append(rect(x, y - 8 + rnd.uniform(-10, 10), rnd.uniform(40, 90), 12, pal['road_dk'], 6, sw=0, fo=0.7))
    o.append(ellipse(900, 188, 26, 9, pal['road_dk'], 2.5))
    o.append(ellipse(900, 188, 18, 5.5, 'none', 1.5, so=0.5))
    o.append(ellipse(300, 252, 26, 9, pal['road_dk'], 2.5))
    o.append(ellipse(300, 252, 18, 5.5, 'none', 1.5, so=0.5))
    if level == 2:
        # neon reflections on the wet road
        for x, c in ((160, '#ff3ec0'), (520, '#3ee8ff'), (760, '#ff3ec0'), (1090, '#8b4dff')):
            o.append(ellipse(x, 150, 70, 10, c, 0, fo=0.16))
            o.append(ellipse(x + 30, 212, 40, 6, c, 0, fo=0.12))
    # front curb and pavement
    o.append(band(286, 12, pal['curb']))
    o.append(rect(0, 288, W, 3, '#ffffff', sw=0, fo=0.35))
    o.append(rect(0, 299.5, W, 61, pal['front'], sw=0))
    o.append(rect(0, 299.5, W, 8, INK, sw=0, fo=0.12))
    for x in range(0, W, GROUND_PERIOD):
        o.append(line(x + 16, 300, x + 16, 360, pal['walk_dk'], 2, 1))
    o.append(line(-2, 330, W + 2, 330, pal['walk_dk'], 2, 1))
    return o, H


def build():
    for L, fn in ((0, front0), (1, front1), (2, front2)):
        o, H = fn()
        write(f'levels/level_{L}_front.svg', W, H, o, pivot=(0.5, 1.0))
        o, H = ground(L)
        write(f'levels/level_{L}_ground.svg', W, H, o, pivot=(0.5, 0.0))


if __name__ == '__main__':
    build()
