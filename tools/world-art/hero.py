"""The hero: a small round trader with a cap and a satchel, facing right. Canvas 64x64, feet on y=62."""
import math
from lib import *

W, H, BASE = 64, 64, 62
SKIN = '#ffd9b5'
SHIRT = '#3aa6e8'
SHIRT_FAR = '#2f8bc7'
SHORTS = '#4a4e8c'
SHORTS_FAR = '#3d4075'
CAP = '#ff8a3d'
CAP_DK = '#d8602a'
BAG = '#b06d3b'
BAG_DK = '#7e4626'
GOLD = '#ffc62e'
SHOE = '#fff8ee'
SOLE = '#ff8a3d'

THIGH, SHIN = 6.5, 6.0


def leg(hx, hy, ha, ka, col, far):
    k = pol(hx, hy, ha, THIGH)
    a = pol(k[0], k[1], ha - ka, SHIN)
    out = limb([(hx, hy), k, a], col, 6.5)
    # shoe: rounded, toe forward (+x)
    sx, sy = a[0] + 2.0, a[1] + 1.0
    shoe = SHOE if not far else '#e6dccd'
    out += path(f'M{f(sx - 5)} {f(sy + 2.5)}Q{f(sx - 5.5)} {f(sy - 3)} {f(sx - 1)} {f(sy - 3)}'
                f'Q{f(sx + 5.5)} {f(sy - 2.5)} {f(sx + 5)} {f(sy + 2.5)}Z', shoe, 2.0)
    out += line(sx - 4.5, sy + 2.5, sx + 4.5, sy + 2.5, SOLE, 1.5, 1)
    return out, sy + 2.5 + 1.0


def arm(sx, sy, aa, ea, col):
    e = pol(sx, sy, aa, 7.0)
    h = pol(e[0], e[1], aa + ea, 6.5)
    out = limb([(sx, sy), e, h], col, 5.5)
    out += circle(h[0], h[1], 3.0, SKIN, 2.0)
    return out


def face(cx, cy, kind):
    o = []
    ex1, ex2, ey = cx + 2.5, cx + 8.5, cy + 0.5
    if kind in ('happy', 'run', 'brush'):
        for ex in (ex1, ex2):
            o.append(ellipse(ex, ey, 1.8, 2.6, INK, 0, fo=0.9))
            o.append(circle(ex + 0.6, ey - 1.0, 0.7, '#ffffff', 0))
        if kind == 'run':
            # determined brows
            o.append(line(ex1 - 2, ey - 4.5, ex1 + 1.5, ey - 3.8, INK, 1.5))
            o.append(line(ex2 - 1.5, ey - 3.8, ex2 + 2, ey - 4.5, INK, 1.5))
        o.append(path(f'M{f(cx + 3)} {f(cy + 6)}Q{f(cx + 6.5)} {f(cy + 9)} {f(cx + 10)} {f(cy + 5.5)}', 'none', 1.5))
    elif kind == 'ouch':
        for ex, s in ((ex1, 1), (ex2, -1)):
            o.append(polyline([(ex - 2 * s, ey - 2), (ex + 1.2 * s, ey), (ex - 2 * s, ey + 2)], INK, 1.6))
        o.append(ellipse(cx + 6.5, cy + 7, 2.2, 2.6, '#7a2d3a', 1.5))
    elif kind == 'dizzy':
        for ex in (ex1, ex2):
            o.append(line(ex - 1.8, ey - 1.8, ex + 1.8, ey + 1.8, INK, 1.6))
            o.append(line(ex - 1.8, ey + 1.8, ex + 1.8, ey - 1.8, INK, 1.6))
        o.append(path(f'M{f(cx + 3)} {f(cy + 7)}Q{f(cx + 5)} {f(cy + 5.5)} {f(cx + 7)} {f(cy + 7)}T{f(cx + 11)} {f(cy + 7)}', 'none', 1.5))
    # nose and blush
    o.append(circle(cx + 11.5, cy + 3, 2.2, '#ffc49a', 1.5))
    o.append(ellipse(cx + 2, cy + 5, 2.2, 1.3, '#ff8f8f', 0, fo=0.55))
    return ''.join(o)


def head(cx, cy, kind, cap_dy=0.0, cap_rot=0.0):
    o = [shaded_ellipse(cx, cy, 11.5, 11, SKIN)]
    # ear on the back side
    o.append(ellipse(cx - 7.5, cy + 2, 2.5, 3, '#ffc49a', 1.8))
    o.append(face(cx, cy, kind))
    # hair tuft under the cap at the back
    o.append(path(f'M{f(cx - 11)} {f(cy - 2)}Q{f(cx - 12)} {f(cy + 4)} {f(cx - 8.5)} {f(cy + 5)}'
                  f'Q{f(cx - 9)} {f(cy)} {f(cx - 6)} {f(cy - 3)}Z', '#7a4a2e', 1.8))
    # cap: dome + bill forward + button
    c = []
    c.append(path(f'M{f(cx + 8)} {f(cy - 5.5)}Q{f(cx + 17)} {f(cy - 6)} {f(cx + 19)} {f(cy - 3.5)}'
                  f'Q{f(cx + 15)} {f(cy - 1.5)} {f(cx + 8)} {f(cy - 2.5)}Z', CAP_DK, 2.2))
    c.append(path(f'M{f(cx - 12)} {f(cy - 3)}Q{f(cx - 12.5)} {f(cy - 15)} {f(cx)} {f(cy - 15)}'
                  f'Q{f(cx + 12)} {f(cy - 15)} {f(cx + 11.5)} {f(cy - 3)}Z', CAP, 2.5))
    c.append(sh(f'M{f(cx + 4)} {f(cy - 13.5)}Q{f(cx + 11)} {f(cy - 11)} {f(cx + 10.5)} {f(cy - 3.5)}L{f(cx + 5.5)} {f(cy - 3.5)}Q{f(cx + 7)} {f(cy - 10)} {f(cx + 4)} {f(cy - 13.5)}Z'))
    c.append(hi(f'M{f(cx - 8.5)} {f(cy - 6)}Q{f(cx - 8)} {f(cy - 12)} {f(cx - 2)} {f(cy - 12.5)}Q{f(cx - 5)} {f(cy - 10)} {f(cx - 5.5)} {f(cy - 6)}Z'))
    c.append(rect(cx - 12, cy - 5, 23.5, 3.2, '#fff8ee', 1.5, 2.0))
    c.append(circle(cx, cy - 15, 1.8, CAP_DK, 1.8))
    if cap_dy or cap_rot:
        o.append(g(c, f'translate(0 {f(cap_dy)}) rotate({f(cap_rot)} {f(cx)} {f(cy - 8)})'))
    else:
        o.extend(c)
    return ''.join(o)


def body(cx, cy):
    o = [shaded_ellipse(cx, cy, 13, 12, SHIRT)]
    # belt line of the shorts peeking under the belly
    return ''.join(o)


def satchel(cx, cy):
    o = []
    # strap across the chest from the front shoulder
    o.append(line(cx + 9, cy - 10, cx - 6, cy + 2, INK, 5, 0.8))
    o.append(line(cx + 9, cy - 10, cx - 6, cy + 2, BAG_DK, 2.5, 1))
    x, y = cx - 16, cy - 1
    o.append(rect(x, y, 13, 11, BAG, 3, 2.2))
    o.append(sh(rrect_path(x + 1, y + 7, 11, 3, 1.5)))
    o.append(path(f'M{f(x)} {f(y + 3)}Q{f(x)} {f(y)} {f(x + 3)} {f(y)}H{f(x + 10)}Q{f(x + 13)} {f(y)} {f(x + 13)} {f(y + 3)}V{f(y + 5.5)}H{f(x)}Z', BAG_DK, 2.0))
    o.append(rect(x + 5, y + 4, 3, 3.5, GOLD, 1, 1.5))
    return ''.join(o)


def mat_rot(deg, cx, cy):
    a = math.radians(deg)
    c, s_ = math.cos(a), math.sin(a)
    return lambda p: (cx + (p[0] - cx) * c - (p[1] - cy) * s_, cy + (p[0] - cx) * s_ + (p[1] - cy) * c)


def hero(pose, name, face_kind='happy'):
    """pose: far/near legs (hip angle, knee bend), far/near arms (shoulder angle, elbow bend),
    lean (deg) of the upper body about the hip, rot (deg) of the whole figure. The figure is then
    fitted: its lowest point lands on the baseline and it is centred (plus dx) in the canvas."""
    hx, hy = 31.0, 46.0
    lo, pts_lo = [], []
    for key, col, far in (('far_leg', SHORTS_FAR, True), ('near_leg', SHORTS, False)):
        ha, ka = pose[key]
        x0 = hx + (-2 if far else 2)
        s_, low = leg(x0, hy, ha, ka, col, far)
        k = pol(x0, hy, ha, THIGH)
        a = pol(k[0], k[1], ha - ka, SHIN)
        pts_lo += [k, (a[0] - 3, a[1] + 3.5), (a[0] + 7, a[1] + 3.5), (a[0] - 3, a[1] - 2), (a[0] + 7, a[1] - 2)]
        lo.append(s_)
    bx, by = hx + 1, hy - 6
    hcx, hcy = hx + 2, hy - 25
    upper = []
    fa, fe = pose['far_arm']
    upper.append(arm(hx + 4, by - 5, fa, fe, SHIRT_FAR))
    upper.append(shaded_ellipse(bx, by, 13, 10.5, SHIRT))
    upper.append(satchel(bx, by))
    upper.append(head(hcx, hcy, face_kind, pose.get('cap_dy', 0), pose.get('cap_rot', 0)))
    na, ne = pose['near_arm']
    upper.append(arm(hx - 1, by - 4, na, ne, SHIRT))
    pts_up = []
    for i in range(16):
        t = 2 * math.pi * i / 16
        pts_up.append((bx + 14.5 * math.cos(t), by + 12 * math.sin(t)))
        pts_up.append((hcx + 13 * math.cos(t), hcy + 12.5 * math.sin(t)))
    pts_up += [(hcx + 20, hcy - 4), (hcx, hcy - 18 + pose.get('cap_dy', 0)), (bx - 17, by + 4), (bx - 17, by + 11)]
    for sx, sy, (aa, ea) in ((hx + 4, by - 5, pose['far_arm']), (hx - 1, by - 4, pose['near_arm'])):
        e = pol(sx, sy, aa, 7.0)
        h_ = pol(e[0], e[1], aa + ea, 6.5)
        pts_up += [(h_[0] + 4, h_[1] + 4), (h_[0] - 4, h_[1] - 4), (h_[0] + 4, h_[1] - 4), (h_[0] - 4, h_[1] + 4)]
    lean = pose.get('lean', 0)
    R1 = mat_rot(lean, hx, hy)
    pts = pts_lo + [R1(p) for p in pts_up]
    rot = pose.get('rot', 0)
    R2 = mat_rot(rot, 32, 36)
    pts = [R2(p) for p in pts]
    minx = min(p[0] for p in pts); maxx = max(p[0] for p in pts)
    maxy = max(p[1] for p in pts); miny = min(p[1] for p in pts)
    if pose.get('fit_x', True):
        dx = (W / 2 - (minx + maxx) / 2) + pose.get('dx', 0)
    else:
        dx = pose.get('dx', 0)
    dy = BASE - maxy - pose.get('rise', 0)
    if miny + dy < 1 or minx + dx < 1 or maxx + dx > W - 1:
        print('  warning: %s leaves the canvas (x %.1f..%.1f, top %.1f)' % (name, minx + dx, maxx + dx, miny + dy))
    fig = lo[0] + lo[1] + g(upper, f'rotate({f(lean)} {f(hx)} {f(hy)})')
    tr = f'translate({f(dx)} {f(dy)})' + (f' rotate({f(rot)} 32 36)' if rot else '')
    sw_ = pose.get('shadow', 15)
    parts = [ellipse(32 + pose.get('sdx', 0), BASE - 0.5, sw_, 2.5, INK, 0, fo=0.25), g([fig], tr)]
    parts.extend(pose.get('extra', []))
    write(f'hero/{name}.svg', W, H, parts, pivot=(0.5, BASE / H))


def dizzy_star(cx, cy, r):
    return polygon(star_pts(cx, cy, r, r * 0.5), '#ffe14a', 1.2)


def build():
    stand = dict(far_leg=(-5, 0), near_leg=(5, 0), far_arm=(18, 15), near_arm=(-14, 20),
                 fit_x=False, dx=-1)
    hero(stand, 'stand', 'happy')
    for i in range(8):
        p = 2 * math.pi * i / 8
        def legp(ph):
            ha = 50 * math.sin(ph)
            # the knee folds while the leg swings forward, the stance leg stays nearly straight
            ka = 10 + 70 * max(0.0, math.cos(ph + 0.5))
            return (ha, ka)
        pose = dict(far_leg=legp(p + math.pi), near_leg=legp(p),
                    far_arm=(55 * math.sin(p), 70), near_arm=(-55 * math.sin(p), 70),
                    lean=10, rise=2.0 * max(0.0, math.sin(2 * p + 0.3)), fit_x=False, dx=-2)
        hero(pose, f'run_{i}', 'run')
    # knocked back by a scooter: tilt backwards, arms flung up, cap lifting off
    hero(dict(far_leg=(-15, 10), near_leg=(25, 15), far_arm=(70, 10), near_arm=(100, -15),
              lean=-10, cap_dy=-2, cap_rot=-10, rot=-10), 'fall_0', 'ouch')
    hero(dict(far_leg=(20, 30), near_leg=(50, 20), far_arm=(85, -10), near_arm=(115, -25),
              lean=-8, cap_dy=-4, cap_rot=-25, rot=-38, rise=4), 'fall_1', 'ouch')
    hero(dict(far_leg=(50, 20), near_leg=(70, 10), far_arm=(95, -15), near_arm=(125, -25),
              lean=-5, cap_dy=-5, cap_rot=-35, rot=-64, rise=2, shadow=20), 'fall_2', 'ouch')
    # flat on the back, dizzy stars
    hero(dict(far_leg=(80, 15), near_leg=(65, 35), far_arm=(-20, 10), near_arm=(25, 15),
              rot=-88, shadow=27, extra=[dizzy_star(12, 30, 4.5), dizzy_star(24, 24, 3.8),
                                         dizzy_star(5, 21, 3.2)]), 'lying', 'dizzy')
    # getting up: sit with legs out, kneel, rise and brush off
    hero(dict(far_leg=(85, 5), near_leg=(75, 15), far_arm=(-30, 10), near_arm=(-10, 30),
              lean=-12, shadow=20), 'getup_0', 'dizzy')
    hero(dict(far_leg=(80, 80), near_leg=(5, 95), far_arm=(60, 40), near_arm=(35, 50),
              lean=16, shadow=17), 'getup_1', 'ouch')
    hero(dict(far_leg=(-6, 10), near_leg=(10, 15), far_arm=(30, 60), near_arm=(45, 80),
              lean=8, fit_x=False, dx=-1), 'getup_2', 'brush')


if __name__ == '__main__':
    build()
