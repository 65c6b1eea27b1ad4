"""The joins of each tiling strip, cropped, to be butted together (contact sheet with padding 0).

    python3 tools/world-art/seams.py [OUT]     # default /tmp/wa/seams

<name>_1a + <name>_1b are a strip's right end and its left start. The front and ground strips scroll
as two copies that take turns, and after a wrap one copy ends 64 px into the other's start. Both
copies are drawn at the same depth, so either may come out on top; for those strips:
  <name>_2a + <name>_2b: the later copy on top: the 120 px that end 64 px before the right end, then
                         the left start;
  <name>_3a + <name>_3b: the earlier copy on top: the right end, then the left start from 64 px on;
  <name>_4a + _4b + _4c: the overlap itself (64 px) with both copies composed, the later copy on top,
                         between the 120 px before it and the 120 px after it: shows anything
                         see-through that comes out twice as dark where the copies overlap;
  <name>_5a + _5b + _5c: the same with the earlier copy on top."""
import os, shutil, sys
A = '/work/main/assets/levels/'
OVERLAP = 64
out = sys.argv[1] if len(sys.argv) > 1 else '/tmp/wa/seams'
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)


def svg(w, h, x0, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{x0} 0 {w} {h}">{body}</svg>'


for fn in sorted(os.listdir(A)):
    if 'sky' in fn:
        continue
    s = open(A + fn).read()
    w = int(s.split('width="')[1].split('"')[0])
    h = int(s.split('height="')[1].split('"')[0])
    body = s[s.index('>') + 1:s.rindex('</svg>')]
    name = f'{out}/{fn[:-4]}'
    crops = [('1a', w - 120), ('1b', 0)]
    wraps = 'front' in fn or 'ground' in fn
    if wraps:
        crops += [('2a', w - OVERLAP - 120), ('2b', 0), ('3a', w - 120), ('3b', OVERLAP)]
    for tag, x0 in crops:
        open(f'{name}_{tag}.svg', 'w').write(svg(120, h, x0, body))
    if wraps:
        # the 64 px window lies inside both copies, so the viewBox clips each to its own bounds
        later = f'<g transform="translate({w - OVERLAP} 0)">{body}</g>'
        for tag, both in (('4', body + later), ('5', later + body)):
            open(f'{name}_{tag}a.svg', 'w').write(svg(120, h, w - OVERLAP - 120, body))
            open(f'{name}_{tag}b.svg', 'w').write(svg(OVERLAP, h, w - OVERLAP, both))
            open(f'{name}_{tag}c.svg', 'w').write(svg(120, h, OVERLAP, body))
