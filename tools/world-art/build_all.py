"""Regenerate every world sprite, the manifest, and check the files against the nanosvg subset."""
import json, os, re
import xml.etree.ElementTree as ET
import lib, hero, npc, street, levels, front, ui_bits

hero.build(); npc.build(); street.build(); levels.build(); front.build(); ui_bits.route(); ui_bits.fx()

ALLOWED = {'svg', 'g', 'defs', 'path', 'rect', 'circle', 'ellipse', 'line', 'polyline', 'polygon',
           'linearGradient', 'radialGradient', 'stop'}
ATTRS = {'xmlns', 'width', 'height', 'viewBox', 'transform', 'd', 'x', 'y', 'rx', 'ry', 'cx', 'cy', 'r',
         'x1', 'y1', 'x2', 'y2', 'points', 'fill', 'stroke', 'stroke-width', 'stroke-linejoin',
         'stroke-linecap', 'opacity', 'fill-opacity', 'stroke-opacity', 'id', 'offset', 'stop-color',
         'stop-opacity'}
GRADIENT_OK = re.compile(r'levels/level_\d_(sky|city)\.svg$')
problems = 0
for m in lib.MANIFEST:
    p = os.path.join(lib.ROOT, m['file'])
    root = ET.parse(p).getroot()
    w, h = m['size']
    if root.get('width') != str(w) or root.get('height') != str(h) or root.get('viewBox') != f'0 0 {w} {h}':
        print('size mismatch', m['file']); problems += 1
    for el in root.iter():
        tag = el.tag.split('}')[1]
        if tag not in ALLOWED:
            print('bad element', tag, m['file']); problems += 1
        if tag.endswith('Gradient') and not GRADIENT_OK.search(m['file']):
            print('gradient outside sky/city', m['file']); problems += 1
        for a in el.attrib:
            if a not in ATTRS:
                print('bad attribute', a, m['file']); problems += 1

lanes = {'lane_centres_px': [124, 188, 252], 'note': 'y of the three lane centres, from the top of the ground strip'}
out = {'reference_canvas': [1280, 720], 'px_per_unit': 6.4,
       'pivot_note': 'pivot is (x, y) in 0..1 of the sprite, y down; characters: feet / bottom centre',
       'ground': lanes, 'sprites': sorted(lib.MANIFEST, key=lambda m: m['file'])}
# one sprite per line keeps the manifest readable and its diffs small
rows = ',\n'.join('  ' + json.dumps(m) for m in out.pop('sprites'))
head = json.dumps(out, indent=1)[:-2]
with open(os.path.join(lib.ROOT, 'world_manifest.json'), 'w') as fh:
    fh.write(head + ',\n "sprites": [\n' + rows + '\n ]\n}\n')
json.load(open(os.path.join(lib.ROOT, 'world_manifest.json')))
print(len(lib.MANIFEST), 'sprites,', problems, 'problems')
