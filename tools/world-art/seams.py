"""The joins of each tiling strip, cropped, to be butted together (contact sheet with padding 0).

    python3 tools/world-art/seams.py [OUT]     # default /tmp/wa/seams

<name>_1a + <name>_1b are a strip's right end and its left start. The front and ground strips scroll
as two copies that take turns, and after a wrap one copy ends 64 px into the other's start: for those,
<name>_2a + <name>_2b are the 120 px that end 64 px before the right end, and the left start again."""
import os, shutil, sys
A = '/work/main/assets/levels/'
out = sys.argv[1] if len(sys.argv) > 1 else '/tmp/wa/seams'
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
for fn in sorted(os.listdir(A)):
    if 'sky' in fn:
        continue
    s = open(A + fn).read()
    h = int(s.split('height="')[1].split('"')[0])
    body = s[s.index('>') + 1:s.rindex('</svg>')]
    crops = [('1a', 1160), ('1b', 0)]
    if 'front' in fn or 'ground' in fn:
        crops += [('2a', 1096), ('2b', 0)]
    for tag, x0 in crops:
        open(f'{out}/{fn[:-4]}_{tag}.svg', 'w').write(
            f'<svg xmlns="http://www.w3.org/2000/svg" width="120" height="{h}" viewBox="{x0} 0 120 {h}">{body}</svg>')
