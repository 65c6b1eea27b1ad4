import json
import os
import common, hud, ui, items, icon, sponsor, reaction

for m in (hud, ui, items, icon, sponsor, reaction):
    m.build()

notes = []
entries = []
for e in sorted(common.MANIFEST, key=lambda e: e["file"]):
    if "note" in e:
        notes.append(f'{e["file"]}: {e.pop("note")}')
    entries.append(e)
head = ("Sizes are native px on the 1280x720 reference canvas (rasterise at size x canvas scale). "
        "'border' [left, top, right, bottom] in native px marks sprites drawn for 9-slice stretching: "
        "corners stay unscaled, edges stretch along one axis, the centre both ways. "
        "Sprites without 'border' scale uniformly. Zones and energy_circle are white/light so a colour tint "
        "multiplies over them and keeps the ink outline dark. Buttons carry their lip; the pressed look is a "
        "downward shift of the whole picture in code. No art contains text; labels go on top. ")
doc = {"notes": head + " | ".join(notes), "sprites": entries}
with open(os.path.join(common.ROOT, "ui_manifest.json"), "w") as fh:
    fh.write("{\n  \"notes\": " + json.dumps(doc["notes"]) + ",\n  \"sprites\": [\n")
    fh.write(",\n".join("    " + json.dumps(e) for e in entries))
    fh.write("\n  ]\n}\n")
print(len(entries), "sprites")
