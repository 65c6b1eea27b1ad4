"""Pedestrians: nine people (three per level) walking left, canvas 64x72, feet on y=70."""
import math
from lib import *

W, H, BASE = 64, 72, 70

TYPES = {
    'tall':   dict(hr=8.5, tw=17, th=27, thigh=9.0, shin=8.5, lw=5.5, up=8.5, fore=8.0),
    'normal': dict(hr=9.5, tw=19, th=21, thigh=7.5, shin=7.0, lw=6.0, up=7.5, fore=7.0),
    'round':  dict(hr=10, tw=30, th=26, thigh=5.5, shin=5.5, lw=6.5, up=6.5, fore=6.0),
}


def shoe(x, y, col):
    return path(f'M{f(x - 4)} {f(y + 2.5)}Q{f(x - 4.5)} {f(y - 2.5)} {f(x)} {f(y - 2.5)}'
                f'Q{f(x + 5)} {f(y - 2)} {f(x + 4.5)} {f(y + 2.5)}Z', col, 2.0)


def hair_cap(cx, cy, r, col, style):
    o = []
    if style == 'mohawk':
        pts = [(cx - r * 0.9, cy - r * 0.2)]
        for i, (dx, h) in enumerate(((-0.6, 1.9), (-0.15, 2.1), (0.3, 1.8), (0.7, 1.3))):
            pts.append((cx + (dx - 0.25) * r, cy - r * 0.75))
            pts.append((cx + (dx - 0.05) * r, cy - r * h))
        pts.append((cx + r * 0.75, cy - r * 0.55))
        o.append(polygon(pts, col, 2.2))
        o.append(path(f'M{f(cx - r * 0.95)} {f(cy + r * 0.1)}Q{f(cx - r * 0.8)} {f(cy - r * 0.6)} {f(cx - r * 0.2)} {f(cy - r * 0.8)}', 'none', 0))
        return ''.join(o)
    back = {'short': 0.35, 'slick': 0.4, 'ponytail': 0.5, 'bun': 0.5, 'curly': 0.6, 'long': 0.9, 'fringe': 0.2}[style]
    # cap of hair over the crown, deeper at the back (left) than the forehead
    d = (f'M{f(cx - r - 1)} {f(cy + r * back)}'
         f'Q{f(cx - r - 2)} {f(cy - r - 1.5)} {f(cx)} {f(cy - r - 1.5)}'
         f'Q{f(cx + r + 1)} {f(cy - r - 1)} {f(cx + r * 0.85)} {f(cy - r * 0.25)}'
         f'Q{f(cx + r * 0.2)} {f(cy - r * 0.55)} {f(cx - r * 0.2)} {f(cy - r * 0.35)}'
         f'Q{f(cx - r * 0.45)} {f(cy + r * 0.2)} {f(cx - r * 0.55)} {f(cy + r * back)}Z')
    if style == 'fringe':
        # bald crown, a fringe of hair around the back only
        d = (f'M{f(cx - r - 1)} {f(cy + r * 0.4)}Q{f(cx - r - 1.5)} {f(cy - r * 0.5)} {f(cx - r * 0.3)} {f(cy - r * 0.7)}'
             f'Q{f(cx - r * 0.55)} {f(cy - r * 0.1)} {f(cx - r * 0.5)} {f(cy + r * 0.4)}Z')
    o.append(path(d, col, 2.2))
    if style != 'fringe':
        o.append(hi(f'M{f(cx - r * 0.6)} {f(cy - r * 0.55)}Q{f(cx - r * 0.2)} {f(cy - r * 1.05)} {f(cx + r * 0.4)} {f(cy - r * 0.95)}'
                    f'Q{f(cx - r * 0.1)} {f(cy - r * 0.8)} {f(cx - r * 0.6)} {f(cy - r * 0.55)}Z'))
    if style == 'curly':
        for a in (200, 235, 270, 305):
            x = cx + math.cos(math.radians(a)) * r * 1.02
            y = cy + math.sin(math.radians(a)) * r * 1.02
            o.append(circle(x, y, r * 0.32, col, 2.0))
    return ''.join(o)


def back_hair(cx, cy, r, col, style, swing):
    if style == 'ponytail':
        x0, y0 = cx - r * 0.8, cy - r * 0.5
        return path(f'M{f(x0)} {f(y0 - 2)}Q{f(x0 - 8 + swing)} {f(y0 + 1)} {f(x0 - 6 + swing)} {f(y0 + 11)}'
                    f'Q{f(x0 - 2 + swing)} {f(y0 + 6)} {f(x0 + 1)} {f(y0 + 3)}Z', col, 2.2)
    if style == 'bun':
        return circle(cx - r * 0.75, cy - r * 0.75, r * 0.45, col, 2.2)
    if style == 'long':
        return path(f'M{f(cx - r)} {f(cy - r * 0.3)}Q{f(cx - r * 1.4)} {f(cy + r * 1.2)} {f(cx - r * 0.6)} {f(cy + r * 1.6)}'
                    f'L{f(cx + r * 0.1)} {f(cy + r * 1.1)}Q{f(cx - r * 0.2)} {f(cy + r * 0.2)} {f(cx - r * 0.2)} {f(cy - r * 0.3)}Z', col, 2.2)
    return ''


def face(cx, cy, r, p):
    o = []
    ex, ey = cx + r * 0.45, cy - r * 0.05
    o.append(ellipse(ex, ey, 1.4, 2.0, INK, 0, fo=0.9))
    o.append(ellipse(ex - r * 0.45, ey, 1.2, 1.8, INK, 0, fo=0.9))
    if p.get('glasses'):
        col = p['glasses']
        o.append(rect(ex - r * 0.75, ey - 2.5, r * 0.95, 4.5, col, 2, 1.8))
        o.append(line(ex - r * 0.9, ey - 1, cx - r * 0.6, ey - 1.5, INK, 1.5))
    nose = lighten(p['skin'], -0.12)
    o.append(ellipse(cx + r * 0.98, cy + r * 0.2, 1.8, 2.0, nose, 1.5))
    if p.get('mustache'):
        o.append(path(f'M{f(cx + r * 0.3)} {f(cy + r * 0.5)}Q{f(cx + r * 0.7)} {f(cy + r * 0.25)} {f(cx + r * 1.05)} {f(cy + r * 0.5)}'
                      f'Q{f(cx + r * 0.7)} {f(cy + r * 0.75)} {f(cx + r * 0.3)} {f(cy + r * 0.5)}Z', p['mustache'], 1.5))
    else:
        o.append(path(f'M{f(cx + r * 0.35)} {f(cy + r * 0.55)}Q{f(cx + r * 0.6)} {f(cy + r * 0.72)} {f(cx + r * 0.85)} {f(cy + r * 0.5)}', 'none', 1.4))
    if p.get('blush', True):
        o.append(ellipse(cx + r * 0.1, cy + r * 0.42, 1.8, 1.1, '#ff8f8f', 0, fo=0.5))
    return ''.join(o)


def hat(cx, cy, r, kind, col, band):
    o = []
    if kind == 'straw':
        o.append(ellipse(cx + 1, cy - r * 0.55, r * 1.75, r * 0.32, col, 2.2))
        o.append(path(f'M{f(cx - r * 0.8)} {f(cy - r * 0.6)}Q{f(cx - r * 0.85)} {f(cy - r * 1.5)} {f(cx)} {f(cy - r * 1.5)}'
                      f'Q{f(cx + r * 0.85)} {f(cy - r * 1.5)} {f(cx + r * 0.8)} {f(cy - r * 0.6)}Z', col, 2.2))
        o.append(rect(cx - r * 0.82, cy - r * 0.95, r * 1.64, r * 0.3, band, 1, 1.6))
        o.append(hi(f'M{f(cx - r * 0.5)} {f(cy - r * 1.05)}Q{f(cx - r * 0.45)} {f(cy - r * 1.35)} {f(cx)} {f(cy - r * 1.38)}Q{f(cx - r * 0.25)} {f(cy - r * 1.2)} {f(cx - r * 0.5)} {f(cy - r * 1.05)}Z'))
    elif kind == 'wide':
        o.append(path(f'M{f(cx - r * 1.9)} {f(cy - r * 0.45)}Q{f(cx)} {f(cy - r * 1.0)} {f(cx + r * 1.9)} {f(cy - r * 0.55)}'
                      f'Q{f(cx)} {f(cy - r * 0.2)} {f(cx - r * 1.9)} {f(cy - r * 0.45)}Z', col, 2.2))
        o.append(path(f'M{f(cx - r * 0.85)} {f(cy - r * 0.65)}Q{f(cx - r * 0.9)} {f(cy - r * 1.7)} {f(cx + r * 0.1)} {f(cy - r * 1.65)}'
                      f'Q{f(cx + r * 0.9)} {f(cy - r * 1.6)} {f(cx + r * 0.85)} {f(cy - r * 0.7)}Z', col, 2.2))
        o.append(path(f'M{f(cx - r * 0.85)} {f(cy - r * 0.85)}Q{f(cx)} {f(cy - r * 1.05)} {f(cx + r * 0.85)} {f(cy - r * 0.9)}'
                      f'L{f(cx + r * 0.87)} {f(cy - r * 0.7)}Q{f(cx)} {f(cy - r * 0.85)} {f(cx - r * 0.85)} {f(cy - r * 0.65)}Z', band, 1.5))
        o.append(hi(f'M{f(cx - r * 0.55)} {f(cy - r * 1.1)}Q{f(cx - r * 0.5)} {f(cy - r * 1.45)} {f(cx)} {f(cy - r * 1.5)}Q{f(cx - r * 0.3)} {f(cy - r * 1.3)} {f(cx - r * 0.55)} {f(cy - r * 1.1)}Z'))
    return ''.join(o)


def held(kind, hx, hy, p):
    """Things carried in the near hand; they hang straight down from the hand."""
    o = []
    if kind == 'grocery':
        o.append(path(f'M{f(hx + 1)} {f(hy + 2)}L{f(hx + 4)} {f(hy - 9)}', 'none', 0))
        o.append(rect(hx + 1, hy - 8, 3.5, 12, '#ffe2a8', 1.5, 2.0))  # baguette
        o.append(path(f'M{f(hx + 5)} {f(hy)}q-2 -6 1 -7q2 3 1 7z', '#62bf5e', 1.6))  # greens
        o.append(path(f'M{f(hx - 6)} {f(hy + 1)}L{f(hx + 7)} {f(hy + 1)}L{f(hx + 6)} {f(hy + 14)}Q{f(hx + 6)} {f(hy + 15)} {f(hx + 5)} {f(hy + 15)}'
                      f'L{f(hx - 5)} {f(hy + 15)}Q{f(hx - 6)} {f(hy + 15)} {f(hx - 6)} {f(hy + 14)}Z', '#d9a066', 2.2))
        o.append(sh(f'M{f(hx + 2)} {f(hy + 2.5)}L{f(hx + 5.5)} {f(hy + 2.5)}L{f(hx + 5)} {f(hy + 13.5)}L{f(hx + 2)} {f(hy + 13.5)}Z'))
        o.append(line(hx - 5, hy + 3.5, hx + 6, hy + 3.5, INK, 1.2, 0.5))
    elif kind == 'briefcase':
        o.append(path(f'M{f(hx - 2.5)} {f(hy + 3)}V{f(hy)}Q{f(hx - 2.5)} {f(hy - 1.5)} {f(hx - 1)} {f(hy - 1.5)}H{f(hx + 1)}Q{f(hx + 2.5)} {f(hy - 1.5)} {f(hx + 2.5)} {f(hy)}V{f(hy + 3)}', 'none', 1.8))
        o.append(rect(hx - 8, hy + 2.5, 16, 11, '#8a5430', 2.5, 2.2))
        o.append(sh(rrect_path(hx - 7, hy + 9, 14, 3.5, 1.5)))
        o.append(rect(hx - 1.5, hy + 4.5, 3, 2.5, '#ffc62e', 0.8, 1.2))
    elif kind == 'coffee':
        o.append(path(f'M{f(hx - 3)} {f(hy - 9)}L{f(hx + 3)} {f(hy - 9)}L{f(hx + 2.2)} {f(hy + 1)}L{f(hx - 2.2)} {f(hy + 1)}Z', '#fff8ee', 1.8))
        o.append(rect(hx - 3.2, hy - 10.5, 6.4, 2.2, p.get('cup_lid', '#2fb9aa'), 1, 1.5))
        o.append(path(f'M{f(hx - 2.8)} {f(hy - 6)}L{f(hx + 2.8)} {f(hy - 6)}L{f(hx + 2.5)} {f(hy - 3)}L{f(hx - 2.5)} {f(hy - 3)}Z', '#b06d3b', 1.2))
    elif kind == 'shopper':
        col, hcol = p['bag_col'], p['bag_handle']
        o.append(path(f'M{f(hx - 3)} {f(hy + 4)}Q{f(hx - 3)} {f(hy - 2)} {f(hx)} {f(hy - 2)}Q{f(hx + 3)} {f(hy - 2)} {f(hx + 3)} {f(hy + 4)}', 'none', 2.2, scol=hcol, so=1))
        o.append(rect(hx - 7, hy + 3, 14, 13, col, 2.5, 2.2))
        o.append(hi(rrect_path(hx - 5, hy + 5, 3, 8, 1.5)))
        o.append(sh(rrect_path(hx + 2, hy + 5, 4, 10, 1.5)))
        o.append(polygon(star_pts(hx, hy + 9.5, 3.4, 1.5), hcol, 1.0))
    return ''.join(o)


def person(p, phase, stop=False):
    t = TYPES[p['type']]
    cx = 32.0
    hip_y = BASE - 3 - t['thigh'] - t['shin']
    sw = math.sin(phase)
    legs = []
    low = 0
    for far in (True, False):
        ph = phase + (math.pi if far else 0)
        ha = p.get('stride', 24) * math.sin(ph)
        ka = 30 * max(0.0, math.cos(ph + 0.6))
        x0 = cx + (-2.5 if far else 2.5) + p.get('hip_dx', 0)
        k = pol(x0, hip_y, ha, t['thigh'])
        a = pol(k[0], k[1], ha - ka, t['shin'])
        col = lighten(p['bottom'], -0.18) if far else p['bottom']
        s = limb([(x0, hip_y), k, a], col, t['lw'])
        s += shoe(a[0] + 1.5, a[1] + 0.5, lighten(p['shoes'], -0.15) if far else p['shoes'])
        legs.append(s)
        low = max(low, a[1] + 3)
    dy = BASE - low
    bob = -dy  # body rises as the legs straighten; keep the lowest shoe on the baseline
    # torso box
    tw, th = t['tw'], t['th']
    ty1 = hip_y + 3 - th
    tx1 = cx - tw / 2
    hr = t['hr']
    hcx, hcy = cx + 1.5, ty1 - hr + 3.5
    sh_y = ty1 + 4.5
    ang = p.get('arm_swing', 22) * sw
    o_far, o_near = [], []
    for far in (True, False):
        a0 = (ang if far else -ang)
        bend = 25 if not p.get('carry') or far else 8
        sx = cx + (3 if far else -1.5)
        e = pol(sx, sh_y, a0, t['up'])
        hnd = pol(e[0], e[1], a0 + bend, t['fore'])
        col = lighten(p['sleeve'], -0.18) if far else p['sleeve']
        s = limb([(sx, sh_y), e, hnd], col, 5.0)
        s += circle(hnd[0], hnd[1], 2.8, p['skin'], 2.0)
        if not far and p.get('carry'):
            s = held(p['carry'], hnd[0], hnd[1], p) + s if p['carry'] in ('grocery', 'briefcase', 'shopper') else s + held(p['carry'], hnd[0], hnd[1], p)
        (o_far if far else o_near).append(s)
    up = []
    up.append(back_hair(hcx, hcy, hr, p['hair'], p['hair_style'], -sw * 1.5))
    if p.get('hood'):
        up.append(ellipse(hcx - 4, hcy + hr * 0.8, hr * 0.9, hr * 0.55, lighten(p['top'], -0.15), 2.2))
    up.extend(o_far)
    # torso
    if p['type'] == 'round':
        up.append(shaded_ellipse(cx, ty1 + th / 2, tw / 2, th / 2, p['top']))
    else:
        up.append(rect(tx1, ty1, tw, th, p['top'], 7, 2.5))
        up.append(sh(f'M{f(cx + tw / 2 - 5)} {f(ty1 + 4)}Q{f(cx + tw / 2 - 1.5)} {f(ty1 + 3)} {f(cx + tw / 2 - 1.5)} {f(ty1 + 8)}'
                     f'V{f(ty1 + th - 6)}Q{f(cx + tw / 2 - 1.5)} {f(ty1 + th - 1.5)} {f(cx + tw / 2 - 6)} {f(ty1 + th - 1.5)}'
                     f'H{f(cx + 1)}Q{f(cx + tw / 2 - 4)} {f(ty1 + th - 5)} {f(cx + tw / 2 - 5)} {f(ty1 + 4)}Z'))
        up.append(hi(rrect_path(tx1 + 3, ty1 + 4, 3, th * 0.45, 1.5)))
    if p.get('coat'):
        # long coat flaring over the thighs
        cb = hip_y + t['thigh'] * 0.9
        up.append(path(f'M{f(tx1 + 1)} {f(ty1 + 8)}L{f(tx1 - 2)} {f(cb - 2)}Q{f(tx1 - 2)} {f(cb)} {f(tx1)} {f(cb)}'
                       f'H{f(tx1 + tw)}Q{f(tx1 + tw + 2)} {f(cb)} {f(tx1 + tw + 2)} {f(cb - 2)}L{f(tx1 + tw - 1)} {f(ty1 + 8)}Z', p['top'], 2.5))
        up.append(sh(f'M{f(cx + 3)} {f(ty1 + 10)}L{f(tx1 + tw + 0.5)} {f(cb - 2)}L{f(tx1 + tw - 1)} {f(cb - 1.5)}H{f(cx + 3)}Z'))
        up.append(line(cx + 3, ty1 + 6, cx + 3, cb - 1.5, INK, 1.5, 0.6))
    if p.get('dress'):
        cb = hip_y + t['thigh'] * 0.75
        up.append(path(f'M{f(tx1 + 2)} {f(ty1 + th * 0.45)}L{f(tx1 - 4)} {f(cb - 2)}Q{f(tx1 - 4)} {f(cb)} {f(tx1 - 2)} {f(cb)}'
                       f'H{f(tx1 + tw + 2)}Q{f(tx1 + tw + 4)} {f(cb)} {f(tx1 + tw + 4)} {f(cb - 2)}L{f(tx1 + tw - 2)} {f(ty1 + th * 0.45)}Z', p['top'], 2.5))
        up.append(sh(f'M{f(cx + 4)} {f(ty1 + th * 0.5)}L{f(tx1 + tw + 2.5)} {f(cb - 2)}L{f(tx1 + tw + 1)} {f(cb - 1.5)}H{f(cx + 5)}Z'))
        up.append(rect(tx1 + 1, ty1 + th * 0.4, tw - 2, 3, p.get('belt', '#fff8ee'), 1.5, 1.5))
    if p.get('suit'):
        up.append(path(f'M{f(cx - 3)} {f(ty1 + 1)}L{f(cx + 1.5)} {f(ty1 + 10)}L{f(cx + 6)} {f(ty1 + 1)}Z', '#fff8ee', 1.8))
        up.append(path(f'M{f(cx + 1.5)} {f(ty1 + 3)}L{f(cx + 3)} {f(ty1 + 5)}L{f(cx + 2.5)} {f(ty1 + 12)}L{f(cx + 1)} {f(ty1 + 13.5)}L{f(cx + 0)} {f(ty1 + 12)}L{f(cx - 0.2)} {f(ty1 + 5)}Z', p['tie'], 1.4))
    if p.get('stripe'):
        up.append(rect(tx1 + 1.5, ty1 + th * 0.5, tw - 3, 3.5, p['stripe'], 1.5, 1.5))
    if p.get('pocket'):
        up.append(path(f'M{f(cx - 6)} {f(ty1 + th * 0.62)}H{f(cx + 7)}L{f(cx + 5)} {f(ty1 + th * 0.82)}H{f(cx - 4)}Z', lighten(p['top'], -0.12), 1.6))
    if p.get('scarf'):
        up.append(rect(cx - tw / 2 + 1, ty1 - 1, tw - 1, 5, p['scarf'], 2.5, 2.2))
        up.append(path(f'M{f(cx - 4)} {f(ty1 + 2)}L{f(cx - 8 - sw)} {f(ty1 + 12)}L{f(cx - 4.5 - sw)} {f(ty1 + 12.5)}L{f(cx - 1)} {f(ty1 + 3)}Z', p['scarf'], 2.0))
    # head
    up.append(ellipse(hcx - hr * 0.75, hcy + 1.5, 2.2, 2.8, lighten(p['skin'], -0.1), 1.8))
    up.append(shaded_ellipse(hcx, hcy, hr, hr, p['skin']))
    up.append(face(hcx, hcy, hr, p))
    up.append(hair_cap(hcx, hcy, hr, p['hair'], p['hair_style']))
    if p.get('headband'):
        up.append(path(f'M{f(hcx - hr * 0.98)} {f(hcy - hr * 0.35)}Q{f(hcx)} {f(hcy - hr * 0.95)} {f(hcx + hr * 0.95)} {f(hcy - hr * 0.45)}'
                       f'L{f(hcx + hr * 0.9)} {f(hcy - hr * 0.1)}Q{f(hcx)} {f(hcy - hr * 0.6)} {f(hcx - hr * 0.95)} {f(hcy - hr * 0.02)}Z', p['headband'], 1.8))
    if p.get('hat'):
        up.append(hat(hcx, hcy, hr, p['hat'], p['hat_col'], p['hat_band']))
    if p.get('headphones'):
        c = p['headphones']
        up.append(path(f'M{f(hcx - hr * 0.75)} {f(hcy + 1)}Q{f(hcx - hr * 0.9)} {f(hcy - hr * 1.35)} {f(hcx + hr * 0.2)} {f(hcy - hr * 1.2)}', 'none', 2.5))
        up.append(path(f'M{f(hcx - hr * 0.75)} {f(hcy + 1)}Q{f(hcx - hr * 0.9)} {f(hcy - hr * 1.35)} {f(hcx + hr * 0.2)} {f(hcy - hr * 1.2)}', 'none', 1.4, scol=c, so=1))
        up.append(ellipse(hcx - hr * 0.72, hcy + 1.5, 3.2, 4.2, c, 2.2))
        up.append(ellipse(hcx - hr * 0.72, hcy + 1.5, 5.5, 6.5, c, 0, fo=0.3))
    up.extend(o_near)
    body = g(up, f'translate(0 {f(bob)})') if abs(bob) > 0.01 else ''.join(up)
    parts = [legs[0], legs[1], body]
    fig = g(parts, f'translate({W} 0) scale(-1 1)')
    return [ellipse(32, BASE - 0.5, t['tw'] / 2 + 4, 2.5, INK, 0, fo=0.25), fig]


S1, S2, S3, S4 = '#ffd9b5', '#eeb184', '#c2825a', '#8a553a'
PEOPLE = {
    # level 0: sunny suburb morning
    (0, 0): dict(type='tall', skin=S1, hair='#c8643a', hair_style='ponytail', top='#ffb48a', sleeve='#ffb48a',
                 stripe='#62bf5e', bottom='#3a8f4f', shoes='#fff8ee', headband='#62bf5e', stride=28, arm_swing=30),
    (0, 1): dict(type='round', skin=S2, hair='#f1ede6', hair_style='fringe', top='#62bf5e', sleeve='#62bf5e',
                 pocket=True, bottom='#8e6a4a', shoes='#7e4626', hat='straw', hat_col='#f6d27a', hat_band='#3a8f4f',
                 mustache='#f1ede6', stride=18, arm_swing=16),
    (0, 2): dict(type='normal', skin=S3, hair='#3b2a2a', hair_style='bun', top='#ff9f7a', sleeve='#ff9f7a',
                 dress=True, belt='#fff1dc', bottom=S3, shoes='#3a8f4f', carry='grocery'),
    # level 1: downtown dusk
    (1, 0): dict(type='tall', skin=S1, hair='#5a3a28', hair_style='short', top='#7a55b8', sleeve='#7a55b8',
                 coat=True, scarf='#ff9a52', bottom='#4b327f', shoes='#2b2233', stride=26, glasses='#d9f4f0'),
    (1, 1): dict(type='round', skin=S4, hair='#2b1d1d', hair_style='curly', top='#ff9a52', sleeve='#ff9a52',
                 pocket=True, bottom='#2fb9aa', shoes='#7a55b8', carry='coffee', cup_lid='#2fb9aa', stride=18),
    (1, 2): dict(type='normal', skin=S2, hair='#3b2a22', hair_style='slick', top='#1d837f', sleeve='#1d837f',
                 suit=True, tie='#ff9a52', bottom='#1d6461', shoes='#3b2a22', carry='briefcase'),
    # level 2: neon night
    (2, 0): dict(type='tall', skin=S1, hair='#3ee8ff', hair_style='mohawk', top='#ff3ec0', sleeve='#ff3ec0',
                 stripe='#3ee8ff', bottom='#3d4fb8', shoes='#fff8ee', stride=28, arm_swing=26),
    (2, 1): dict(type='round', skin=S3, hair='#2b1d1d', hair_style='short', top='#8b4dff', sleeve='#8b4dff',
                 hood=True, pocket=True, bottom='#2d3f9e', shoes='#ff3ec0', headphones='#3ee8ff', stride=18),
    (2, 2): dict(type='normal', skin=S2, hair='#ff7ad6', hair_style='long', top='#3ec8e0', sleeve='#3ec8e0',
                 coat=True, bottom='#1c2a72', shoes='#ff3ec0', hat='wide', hat_col='#2d3f9e', hat_band='#ff3ec0',
                 carry='shopper', bag_col='#ff3ec0', bag_handle='#3ee8ff'),
}


def build():
    for (L, K), p in PEOPLE.items():
        for i in range(4):
            write(f'npc/npc_{L}_{K}_walk_{i}.svg', W, H, person(p, 2 * math.pi * i / 4 + 0.4), pivot=(0.5, BASE / H))


if __name__ == '__main__':
    build()
