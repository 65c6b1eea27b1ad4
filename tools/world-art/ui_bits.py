"""Route bar pieces and effect sprites."""
import math
from lib import *

GOLD, GOLD_HI, GOLD_DK = '#ffc62e', '#fff0a0', '#e08a14'
PAPER = '#fff8ee'


def route():
    W, H = 900, 40
    o = [rect(4, 7, 892, 30, INK, 15, 0, fo=0.25)]  # drop shadow
    o.append(rect(3, 3, 894, 30, PAPER, 15, 3))
    o.append(rect(16, 12, 868, 12, '#e6d3bf', 6, 1.5, so=0.5))
    o.append(rect(18, 13.5, 864, 3.5, INK, 1.75, 0, fo=0.14))
    o.append(hi(rrect_path(18, 6.5, 864, 3.5, 1.75)))
    write('route/bar.svg', W, H, o, pivot=(0.5, 0.5))

    W, H = 22, 22
    o = [circle(11, 11, 8.5, '#ffffff', 2.5)]
    o.append(path(crescent(11, 11, 8.5, 8.5, -10, 120, 0.3), '#d4d4de', 0))
    o.append(hi(crescent(11, 11, 8.5, 8.5, 195, 255, 0.25, 0.2)))
    write('route/point.svg', W, H, o, pivot=(0.5, 0.5))

    W, H = 26, 26
    o = [circle(13, 13, 11, '#ffffff', 2.5)]
    o.append(circle(13, 13, 7.5, '#4fd36b', 2.0))
    o.append(sh(crescent(13, 13, 7.5, 7.5, -10, 120, 0.35)))
    o.append(circle(10.5, 10.5, 2.2, '#ffffff', 0, fo=0.8))
    write('route/marker.svg', W, H, o, pivot=(0.5, 0.5))

    W, H = 40, 40
    pts = star_pts(20, 21.5, 17.5, 8.2)
    o = [polygon([(x + 1, y + 2) for x, y in pts], INK, 0, fo=0.25)]
    o.append(polygon(pts, GOLD, 3))
    # shadow: the lower-right arms; highlight: a small facet on the upper-left arm
    o.append(sh(f'M20 21.5L{f(pts[4][0])} {f(pts[4][1])}L{f(pts[5][0])} {f(pts[5][1])}L{f(pts[6][0])} {f(pts[6][1])}Z M20 21.5L{f(pts[2][0])} {f(pts[2][1])}L{f(pts[3][0])} {f(pts[3][1])}L{f(pts[4][0])} {f(pts[4][1])}Z'))
    o.append(hi(f'M20 9L17.2 15.5L12 16.2L16 18Z'))
    o.append(circle(20, 21.5, 3, GOLD_HI, 0))
    write('route/finish_star.svg', W, H, o, pivot=(0.5, 0.5))

    W, H = 860, 12
    o = [rect(1.5, 1.5, 857, 9, '#ffffff', 4.5, 2.5)]
    o.append(rect(4, 6.5, 852, 2.5, '#d4d4de', 1.2, 0))
    write('route/progress_line.svg', W, H, o, pivot=(0.0, 0.5))


def fx():
    S = 12
    base = dict(sw=1.5)
    shapes = [
        (rect(2, 3.5, 8, 5, '#ffffff', 1.5, 1.5, so=0.5), sh('M3 6.5H9V7Q9 7.5 8.5 7.5H3.5Q3 7.5 3 7Z', 0.15)),
        (circle(6, 6, 4, '#ffffff', 1.5, so=0.5), sh(crescent(6, 6, 4, 4, -10, 120, 0.35), 0.15)),
        (polygon([(6, 1.8), (10.5, 10), (1.5, 10)], '#ffffff', 1.5, so=0.5), sh('M6 3.5L9.3 9.3H7Z', 0.15)),
        (path('M1.5 8Q3 3 5 6Q7 9 8.5 4Q9.5 2 10.5 3.5', 'none', 4.5, so=0.5) + path('M1.5 8Q3 3 5 6Q7 9 8.5 4Q9.5 2 10.5 3.5', 'none', 2.2, scol='#ffffff', so=1), ''),
        (polygon(star_pts(6, 6.3, 5, 2.3), '#ffffff', 1.4, so=0.5), ''),
    ]
    for i, (a, b) in enumerate(shapes):
        write(f'fx/confetti_{i}.svg', S, S, [a, b], pivot=(0.5, 0.5))

    S = 16
    o = [circle(8, 8, 6.5, GOLD, 2.0)]
    o.append(sh(crescent(8, 8, 6.5, 6.5, -10, 110, 0.3)))
    o.append(polygon(star_pts(8, 8.3, 3, 1.3), GOLD_DK, 0))
    o.append(hi(crescent(8, 8, 6.5, 6.5, 195, 255, 0.28, 0.16)))
    o.append(polygon(star_pts(12.5, 3, 2.6, 0.7, 4, -90), '#ffffff', 0))
    write('fx/coin_particle.svg', S, S, o, pivot=(0.5, 0.5))

    W, H = 1280, 720
    o = []
    # stepped vignette: nested thick frames whose inner edges are rounded add up towards the edges
    for k in range(14):
        wdt = 240 - k * 16
        rx = min(360, wdt + 90)
        o.append(f'<rect x="0" y="0" width="{W}" height="{H}" rx="{rx}" fill="none" stroke="#ff4f4a" '
                 f'stroke-opacity="0.055" stroke-width="{wdt * 2}"/>')
    o.append(f'<rect x="0" y="0" width="{W}" height="{H}" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="16"/>')
    write('fx/hit_flash.svg', W, H, o, pivot=(0.5, 0.5))


if __name__ == '__main__':
    route()
    fx()
