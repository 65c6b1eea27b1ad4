"""Compose a 1280x720 mock screenshot per level from the world SVGs (for eyeballing only)."""
import re, os, sys
A = '/work/main/assets/'

def inner(rel):
    s = open(A + rel).read()
    s = s[s.index('>') + 1:s.rindex('</svg>')]
    return s

def place(rel, x, y, scale=1.0):
    return f'<g transform="translate({x} {y}) scale({scale})">' + inner(rel) + '</g>'

os.makedirs('/tmp/wa/mock', exist_ok=True)
for L in range(3):
    parts = []
    parts.append(place(f'levels/level_{L}_sky.svg', 0, 0))
    parts.append(place(f'levels/level_{L}_city.svg', 0, 130))
    parts.append(place(f'levels/level_{L}_front.svg', 0, 175))
    parts.append(place(f'levels/level_{L}_ground.svg', 0, 360))
    lanes = [360 + 124, 360 + 188, 360 + 252]
    parts.append(place('street/shop_stand.svg', 700, lanes[0] - 93))
    parts.append(place('street/coin_0.svg', 560, lanes[1] - 40))
    parts.append(place('street/coin_1.svg', 600, lanes[1] - 40))
    parts.append(place(f'npc/npc_{L}_0_walk_1.svg', 900, lanes[0] - 70))
    parts.append(place(f'npc/npc_{L}_1_walk_2.svg', 1000, lanes[1] - 70))
    parts.append(place(f'npc/npc_{L}_2_walk_0.svg', 1120, lanes[2] - 70))
    parts.append(place('hero/run_2.svg', 400, lanes[1] - 62))
    parts.append(place('npc/scooter_0.svg', 780, lanes[2] - 70))
    parts.append(place('npc/incosat_1.svg', 1180, lanes[0] - 53))
    parts.append(place('street/wheel_stand.svg', 80, lanes[2] - 101))
    parts.append(place('route/bar.svg', 190, 24)) if os.path.exists(A + 'route/bar.svg') else None
    s = '<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720" viewBox="0 0 1280 720">' + ''.join(p for p in parts if p) + '</svg>'
    open(f'/tmp/wa/mock/mock_{L}.svg', 'w').write(s)
