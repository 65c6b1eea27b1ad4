"""Right end and left start of each tiling strip, cropped, to be butted together (padding 0)."""
import os, shutil
A = '/work/main/assets/levels/'
out = '/tmp/wa/seams'
shutil.rmtree(out, ignore_errors=True)
os.makedirs(out)
for fn in sorted(os.listdir(A)):
    if 'sky' in fn:
        continue
    s = open(A + fn).read()
    h = int(s.split('height="')[1].split('"')[0])
    body = s[s.index('>') + 1:s.rindex('</svg>')]
    for tag, x0 in (('a', 1160), ('b', 0)):
        open(f'{out}/{fn[:-4]}_{tag}.svg', 'w').write(
            f'<svg xmlns="http://www.w3.org/2000/svg" width="120" height="{h}" viewBox="{x0} 0 120 {h}">{body}</svg>')
