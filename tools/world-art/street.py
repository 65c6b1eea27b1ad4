"""Scooter rider, Incosat cone, coins and the two street stands."""
import math
from lib import *

RED, RED_DK = '#ff4f4a', '#c32f3c'
GOLD, GOLD_HI, GOLD_DK = '#ffc62e', '#fff0a0', '#e08a14'
PAPER = '#fff8ee'


def wheel(cx, cy, r, spin, tire='#3b3350', hub=RED):
    o = [circle(cx, cy, r, tire, 2.5), circle(cx, cy, r * 0.55, '#e9e4f0', 1.8)]
    for k in range(3):
        a = math.radians(spin + k * 60)
        o.append(line(cx - math.cos(a) * r * 0.5, cy - math.sin(a) * r * 0.5,
                      cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5, INK, 1.2, 0.7))
    o.append(circle(cx, cy, r * 0.22, hub, 1.5))
    return ''.join(o)


def scooter(frame):
    W, H = 80, 72
    kick = frame == 0
    o = []
    # speed lines trailing behind (left in local, right after the mirror)
    for i, (y, l) in enumerate(((30, 14), (40, 18), (50, 11))):
        x0 = 4 + (frame * 3 + i * 2) % 5
        o.append(line(x0, y, x0 + l, y, '#ffffff', 3, 0.9))
        o.append(line(x0, y, x0 + l, y, RED, 1.2, 0.7))
    # far (kicking) leg
    hip = (37, 44)
    if kick:
        knee, foot = (27, 56), (11, 66)
    else:
        knee, foot = (25, 47), (10, 51)
    o.append(limb([hip, knee, foot], '#3d4075', 6))
    o.append(path(f'M{f(foot[0] - 5)} {f(foot[1] + 2.5)}Q{f(foot[0] - 5)} {f(foot[1] - 2.5)} {f(foot[0])} {f(foot[1] - 2.5)}'
                  f'Q{f(foot[0] + 5)} {f(foot[1] - 2)} {f(foot[0] + 5)} {f(foot[1] + 2.5)}Z', RED_DK, 2.0))
    # scooter: stem, deck, wheels
    o.append(limb([(60, 62), (57, 25)], '#d8d2e6', 3.5))
    o.append(limb([(52, 25), (61, 24)], '#3b3350', 3.5))
    o.append(circle(53, 25, 2.4, RED, 1.6))
    o.append(rect(14, 59, 48, 6, RED, 3, 2.5))
    o.append(hi(rrect_path(17, 60, 30, 1.6, 0.8)))
    for x in (24, 34, 44):
        o.append(path(f'M{x} 63.5L{x + 4} 60.5H{x + 7}L{x + 3} 63.5Z', PAPER, 0))
    o.append(path('M16 62Q10 62 10 66', 'none', 2.2))
    o.append(wheel(17, 65, 5, frame * 30))
    o.append(wheel(61, 65, 5, frame * 30))
    # near (standing) leg on the deck
    o.append(limb([hip, (44, 51), (42, 57)], '#4a4e8c', 6))
    o.append(path('M37 59.5Q37 54 42 54Q48 54.5 48 59.5Z', RED, 2.0))
    # torso leaning forward, dark jacket with a red stripe
    o.append(path('M33 46Q30 36 38 30Q45 25 51 30Q55 35 49 42Q44 48 36 48Z', RED_DK, 2.5))
    o.append(hi('M36 40Q35 33 41 30.5Q38 35 38.5 40Z'))
    o.append(path('M35 40Q42 34 50 33', 'none', 2.8, scol=PAPER, so=1))
    # arms to the bar
    o.append(limb([(46, 31), (52, 36), (56, 27)], RED_DK, 5))
    o.append(circle(56, 26.5, 2.8, '#eeb184', 2.0))
    # head in a red helmet with goggles
    o.append(shaded_ellipse(53, 20, 8, 8, '#eeb184'))
    o.append(path('M44.5 21Q43.5 9 53 9Q62 9 62 17L58 17.5Q52 16 50 22Z', PAPER, 2.5))
    o.append(path('M47 12.5Q52 8.5 58 10.5L57 13Q52 11.5 48 15Z', RED, 0))
    o.append(hi('M47 15Q49 11 53 10.5Q50 13 49 16Z'))
    o.append(rect(52, 15, 9, 5, '#3ee8ff', 2.5, 2.0))
    o.append(line(52.5, 21.2, 58, 22.5, INK, 1.6))
    o.append(line(54, 16.5, 57, 16.5, '#ffffff', 1.2, 0.9))
    o.append(path('M54 24.5Q57 26.5 60 24', 'none', 1.5))
    o.append(line(55.5, 25, 58.5, 25, '#ffffff', 1.0, 1))
    body = [ellipse(40, 69.5, 26, 2.5, INK, 0, fo=0.25), g(o, f'translate({W} 0) scale(-1 1)')]
    write(f'npc/scooter_{frame}.svg', W, H, body, pivot=(0.5, 70 / H))


def cone_parts(light_on):
    o = []
    if light_on:
        o.append(circle(28, 9, 10, '#ffe14a', 0, fo=0.45))
        for a in range(0, 360, 45):
            x1, y1 = 28 + math.cos(math.radians(a)) * 8, 9 + math.sin(math.radians(a)) * 8
            x2, y2 = 28 + math.cos(math.radians(a)) * 12, 9 + math.sin(math.radians(a)) * 12
            o.append(line(x1, y1, x2, y2, '#ffe14a', 2, 1))
    o.append(rect(9, 44, 38, 7, '#d8602a', 3, 2.5))
    o.append(path('M14 45L24.5 15Q25 13 27 13H29Q31 13 31.5 15L42 45Z', '#ff7a2e', 2.5))
    o.append(path('M20.5 27H35.5L38 34H18Z', PAPER, 1.5))
    o.append(path('M16.5 39H39.5L41 43.5H15Z', PAPER, 1.5))
    o.append(sh('M31 16L41 44.5H35.5Z'))
    o.append(hi('M22.5 24L25.5 16H27L24.5 24Z'))
    o.append(rect(23, 8.5, 10, 5, '#3b3350', 2, 2.0))
    col = RED if light_on else '#a83a3a'
    o.append(path('M24 9Q24 2.5 28 2.5Q32 2.5 32 9Z', col, 2.2))
    o.append(hi('M25.5 7Q25.8 4.2 28 4Q26.8 5.5 26.8 7Z'))
    return o


def incosat(frame):
    W, H = 56, 56
    ang = -90 * frame
    # the cone's bounding points, to keep its lowest point on the ground while it tumbles
    pts = [(9, 51), (47, 51), (9, 44), (47, 44), (24, 2), (32, 2), (28, 1)]
    cx, cy = 28, 28
    a = math.radians(ang)
    rot = [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a), cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in pts]
    dy = 53 - max(p[1] for p in rot)
    o = [ellipse(28, 53.5, 20, 2.5, INK, 0, fo=0.25)]
    # a couple of motion arcs behind the tumble
    o.append(path('M44 16Q52 24 48 36', 'none', 2.2, scol='#ffffff', so=0.9))
    o.append(path('M49 12Q57 22 53 32', 'none', 1.6, scol='#ffffff', so=0.6))
    o.append(g(cone_parts(frame % 2 == 0), f'translate(0 {f(dy)}) rotate({ang} {cx} {cy})'))
    write(f'npc/incosat_{frame}.svg', W, H, o, pivot=(0.5, 53 / H))


def coin(frame):
    W, H = 24, 24
    cx, cy, r = 12, 12, 10
    k = (1.0, 0.55, 0.14, 0.55)[frame]
    side = (0, 1, 0, -1)[frame]
    o = []
    if frame == 2:
        o.append(rect(cx - 2.5, cy - r, 5, 2 * r, GOLD_DK, 2.5, 2.0))
        o.append(rect(cx - 0.8, cy - r + 3, 1.6, 2 * r - 8, GOLD_HI, 0.8, 0))
    else:
        rx = r * k
        if side:
            o.append(ellipse(cx + side * 1.6, cy, rx, r, GOLD_DK, 2.0))
        o.append(ellipse(cx, cy, rx, r, GOLD, 2.0))
        o.append(ellipse(cx, cy, rx * 0.7, r * 0.7, 'none', 1.4, so=0.6, scol=GOLD_DK))
        star = [(cx + (x - cx) * k, y) for x, y in star_pts(cx, cy + 0.3, 4.2, 1.9)]
        o.append(polygon(star, GOLD_DK, 0))
        o.append(hi(crescent(cx, cy, rx, r, 195, 260, 0.25, 0.14)))
        o.append(sh(crescent(cx, cy, rx, r, 0, 110, 0.2, 0.0)))
    # sparkle on the face-on frame
    if frame == 0:
        o.append(polygon(star_pts(18.5, 5.5, 3.5, 1.0, 4, -90), '#ffffff', 0))
    write(f'street/coin_{frame}.svg', W, H, o, pivot=(0.5, 0.5))


def stripes_awning(x0, x1, y0, y1, n, c1, c2, scallop=5):
    """Striped awning: a slanted band with scalloped hem, stripes alternating c1/c2."""
    o = []
    w = (x1 - x0) / n
    top_in = 4
    for i in range(n):
        a, b = x0 + i * w, x0 + (i + 1) * w
        ta = x0 + top_in + (a - x0) * (x1 - x0 - 2 * top_in) / (x1 - x0)
        tb = x0 + top_in + (b - x0) * (x1 - x0 - 2 * top_in) / (x1 - x0)
        col = c1 if i % 2 == 0 else c2
        o.append(path(f'M{f(ta)} {f(y0)}H{f(tb)}L{f(b)} {f(y1)}Q{f((a + b) / 2)} {f(y1 + scallop * 2)} {f(a)} {f(y1)}Z', col, 0))
    # outline of the whole awning with its scallops
    d = f'M{f(x0 + top_in)} {f(y0)}H{f(x1 - top_in)}L{f(x1)} {f(y1)}'
    for i in range(n - 1, -1, -1):
        a, b = x0 + i * w, x0 + (i + 1) * w
        d += f'Q{f((a + b) / 2)} {f(y1 + scallop * 2)} {f(a)} {f(y1)}'
    d += 'Z'
    o.append(path(d, 'none', 2.5))
    o.append(sh(f'M{f(x0 + 1)} {f(y1 - 3)}H{f(x1 - 1)}L{f(x1)} {f(y1)}H{f(x0)}Z', 0.18))
    o.append(hi(f'M{f(x0 + top_in + 2)} {f(y0 + 2)}H{f(x1 - top_in - 2)}L{f(x1 - top_in - 1.5)} {f(y0 + 4)}H{f(x0 + top_in + 1.5)}Z'))
    return o


def shop_stand():
    W, H = 96, 96
    o = [ellipse(48, 93, 40, 3, INK, 0, fo=0.25)]
    # poles
    for x in (15, 81):
        o.append(rect(x - 2, 20, 4, 34, '#7e4626', 2, 2.0))
    # goods on the counter (behind the counter front)
    o.append(rect(22, 36, 14, 12, '#3aa6e8', 2, 2.2))
    o.append(hi(rrect_path(24, 38, 4, 7, 1.5)))
    o.append(line(29, 36, 29, 48, '#ffc62e', 2, 1))
    for x, y, c in ((44, 44, '#ff4f4a'), (51, 44, '#ff4f4a'), (47.5, 38.5, '#ffb02e')):
        o.append(circle(x, y, 4.2, c, 2.0))
        o.append(circle(x - 1.3, y - 1.3, 1.2, '#ffffff', 0, fo=0.6))
    o.append(path('M47.5 34.5q1 -2 3 -2.5', 'none', 1.5))
    o.append(path('M60 48V38Q60 35 63 35H67Q70 35 70 38V48Z', '#9fdd7a', 2.2))
    o.append(rect(62, 31, 6, 4, '#3a8f4f', 1, 1.8))
    o.append(hi(rrect_path(61.8, 38, 2.2, 7, 1)))
    # cart body
    o.append(rect(9, 47, 78, 6, '#7e4626', 3, 2.5))
    o.append(rect(13, 53, 70, 28, '#b06d3b', 5, 2.5))
    o.append(line(13.5, 62, 82.5, 62, INK, 1.5, 0.5))
    o.append(line(13.5, 71.5, 82.5, 71.5, INK, 1.5, 0.5))
    o.append(sh('M13 74H83V76Q83 81 78 81H18Q13 81 13 76Z'))
    o.append(hi(rrect_path(16, 55, 26, 3, 1.5)))
    # coin emblem on the front panel
    o.append(circle(48, 66, 9, GOLD, 2.2))
    o.append(polygon(star_pts(48, 66.5, 5, 2.2), GOLD_DK, 0))
    o.append(hi(crescent(48, 66, 9, 9, 195, 260, 0.25, 0.15)))
    # handle
    o.append(path('M83 58H91Q93 58 93 60', 'none', 3))
    # wheels
    o.append(wheel(27, 83, 9, 15, '#3b3350', GOLD))
    o.append(wheel(69, 83, 9, 40, '#3b3350', GOLD))
    # awning
    o.extend(stripes_awning(6, 90, 8, 24, 7, '#ff8a3d', PAPER))
    o.append(circle(48, 6, 3.2, GOLD, 2.0))
    write('street/shop_stand.svg', W, H, o, pivot=(0.5, 93 / H))


def wheel_stand():
    W, H = 96, 104
    o = [ellipse(48, 101, 40, 3, INK, 0, fo=0.25)]
    # post holding the wheel
    o.append(rect(44, 34, 8, 30, '#7a55b8', 3, 2.5))
    # prize wheel
    cx, cy, r = 48, 32, 25
    cols = ['#ff4f4a', '#ffc62e', '#2fb9aa', '#8b4dff', '#4fd36b', '#ff8a3d', '#3aa6e8', '#ff3ec0']
    o.append(circle(cx, cy, r + 3, '#3b3350', 2.5))
    for i, c in enumerate(cols):
        a0 = math.radians(-90 + i * 45 - 22.5)
        a1 = math.radians(-90 + (i + 1) * 45 - 22.5)
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        o.append(path(f'M{cx} {cy}L{f(p0[0])} {f(p0[1])}A{r} {r} 0 0 1 {f(p1[0])} {f(p1[1])}Z', c, 1.5, so=0.6))
    o.append(hi(crescent(cx, cy, r, r, 190, 265, 0.3, 0.08)))
    o.append(sh(crescent(cx, cy, r, r, 10, 100, 0.22, 0.0)))
    for i in range(8):
        a = math.radians(-90 + i * 45)
        o.append(circle(cx + (r + 1.5) * math.cos(a), cy + (r + 1.5) * math.sin(a), 1.5, GOLD_HI, 0))
    o.append(circle(cx, cy, 5, GOLD, 2.2))
    o.append(circle(cx - 1.2, cy - 1.2, 1.5, '#ffffff', 0, fo=0.7))
    # pointer on top
    o.append(path(f'M{cx - 6} 1.5H{cx + 6}L{cx} 12Z', RED, 2.2))
    # booth
    o.append(rect(16, 68, 64, 31, '#7a55b8', 5, 2.5))
    o.append(sh('M16 90H80V94Q80 99 75 99H21Q16 99 16 94Z'))
    o.append(hi(rrect_path(19, 72, 3, 16, 1.5)))
    # counter top in red/white stripes
    o.append(rect(10, 62, 76, 9, RED, 4, 2.5))
    for x in range(18, 82, 12):
        o.append(path(f'M{x} 63H{x + 6}L{x + 4} 70H{x - 2}Z', PAPER, 0))
    o.append(rect(10, 62, 76, 9, 'none', 4, 2.5))
    # bulbs along the booth front
    for x in range(22, 78, 9):
        o.append(circle(x + 1, 78, 2.2, GOLD_HI, 1.5))
    # gift box on the counter
    o.append(rect(60, 51, 13, 11, '#4fd36b', 2, 2.2))
    o.append(rect(64.8, 51, 3.4, 11, GOLD, 0, 0))
    o.append(path('M66.5 51Q62 45 61 49Q61 51 66.5 51Q71 45 72 49Q72 51 66.5 51Z', GOLD, 1.6))
    o.append(rect(60, 51, 13, 11, 'none', 2, 2.2))
    # flags
    o.append(path('M14 48V62', 'none', 2.2))
    o.append(path('M14.5 48L24 51.5L14.5 55Z', '#3ee8ff', 1.8))
    o.append(path('M82 48V62', 'none', 2.2))
    o.append(path('M81.5 48L72 51.5L81.5 55Z', '#ffc62e', 1.8))
    # ticket slot
    o.append(rect(38, 84, 20, 6, '#4b327f', 3, 2.0))
    write('street/wheel_stand.svg', W, H, o, pivot=(0.5, 101 / H))


def build():
    for i in range(2):
        scooter(i)
    for i in range(4):
        incosat(i)
        coin(i)
    shop_stand()
    wheel_stand()


if __name__ == '__main__':
    build()
