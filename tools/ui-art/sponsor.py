"""The sponsor break (the local rewarded video) and the wheel's money-loss icon."""
import math

from common import *
import hud


def money_loss():
    # The HUD coin with a red minus badge: money taken by the prize wheel.
    c = 22
    out = [circle(c, c + 2, 17, GOLD_DK, sw=2.5), circle(c, c, 17, GOLD, sw=2.5),
           hi_crescent(c, c, 17, 17, 2.5, 4), circle(c, c, 10, GOLD_DK, 0.5),
           circle(34, 34, 11, RED, sw=2.5), hi_crescent(34, 34, 11, 11, 2.5, 3),
           rect(28, 32, 12, 4.5, 2, "#ffffff")]
    write("ui/wheel_money_loss.svg", 48, 48, out, note="coin with a red minus badge")


def bakery():
    # A corner bakery of the street: striped awning, a window of loaves, a door, a blank sign board.
    W, H = 640, 400
    out = [rect(8, 14, W - 16, H - 22, 26, INK, 0.25),
           rect(4, 4, W - 16, H - 20, 26, L0["peach"], sw=3),
           rect(14, 12, W - 36, 18, 9, "#ffffff", 0.5)]
    # sign board
    out += [rect(150, 26, 320, 70, 16, BROWN, sw=3), rect(160, 34, 300, 54, 11, PAPER, sw=2, so=0.6)]
    # awning: alternating stripes with a scalloped edge
    y0, y1 = 104, 150
    for i in range(12):
        x = 24 + i * 49
        out.append(rect(x, y0, 49, y1 - y0, 0, RED if i % 2 == 0 else "#ffffff", sw=2, so=0.6))
    for i in range(12):
        cx = 24 + i * 49 + 24.5
        out.append(ellipse(cx, y1, 24.5, 12, RED if i % 2 == 0 else "#ffffff", sw=2, so=0.6))
    out.append(rect(18, y0 - 8, W - 52, 14, 7, RED_DK, sw=2.5))
    # shop window with shelves and loaves
    out += [rect(44, 176, 360, 190, 14, "#bfe6f2", sw=3), rect(54, 184, 120, 8, 4, "#ffffff", 0.7)]
    for shelf_y in (250, 330):
        out.append(rect(50, shelf_y, 348, 10, 4, BROWN_DK, sw=2))
        for k in range(5):
            cx = 86 + k * 68
            out += [ellipse(cx, shelf_y - 20, 28, 20, ORANGE if k % 2 else GOLD_DK, sw=2.5),
                    ellipse(cx - 6, shelf_y - 28, 12, 6, "#ffffff", 0.45)]
            for d in (-12, 0, 12):
                out.append(line(cx + d - 4, shelf_y - 30, cx + d + 4, shelf_y - 14, BROWN_DK, 2.5, 0.7))
    # door
    out += [rect(436, 176, 150, 196, 14, BROWN, sw=3), rect(452, 192, 118, 90, 10, "#bfe6f2", sw=2.5),
            circle(560, 300, 7, GOLD, sw=2), rect(420, 366, 186, 12, 6, INK, 0.25)]
    write("ui/sponsor_bakery.svg", W, H, out, note="sign board x 160..460, y 34..88 (the shop's name goes on it)")


def bun():
    # The bakery's mascot bun that bounces across the break.
    out = [ellipse(60, 92, 44, 8, INK, 0.2),
           ellipse(60, 58, 52, 36, GOLD_DK, sw=3), ellipse(60, 52, 50, 32, ORANGE, sw=3),
           crescent((60, 52, 50, 32), (52, 44, 50, 32), "#ffffff", 0.35, 240),
           ellipse(60, 40, 36, 14, "#ffffff", 0.8, sw=2, so=0.5)]
    for x, y in ((40, 36), (56, 30), (72, 34), (84, 42), (48, 46), (66, 44)):
        out.append(ellipse(x, y, 3.5, 2, PAPER, sw=1.2, so=0.6))
    out += [circle(46, 62, 4.5, INK, 0.85), circle(74, 62, 4.5, INK, 0.85),
            path("M52 72 Q60 80 68 72", "none", sw=3, so=0.85),
            ellipse(38, 70, 6, 3.5, RED, 0.4), ellipse(82, 70, 6, 3.5, RED, 0.4)]
    write("ui/sponsor_bun.svg", 120, 100, out)




def shop_front(name, wall, awning_a, awning_b, trim, window_fill, window_items, door_fill, note):
    # One more corner shop of the street, in the bakery's layout: a sign board for the name on top,
    # a striped awning, a shop window with its goods and a door; the goods differ.
    W, H = 640, 400
    out = [rect(8, 14, W - 16, H - 22, 26, INK, 0.25),
           rect(4, 4, W - 16, H - 20, 26, wall, sw=3),
           rect(14, 12, W - 36, 18, 9, "#ffffff", 0.5)]
    out += [rect(150, 26, 320, 70, 16, BROWN, sw=3), rect(160, 34, 300, 54, 11, PAPER, sw=2, so=0.6)]
    y0, y1 = 104, 150
    for i in range(12):
        x = 24 + i * 49
        out.append(rect(x, y0, 49, y1 - y0, 0, awning_a if i % 2 == 0 else awning_b, sw=2, so=0.6))
    for i in range(12):
        cx = 24 + i * 49 + 24.5
        out.append(ellipse(cx, y1, 24.5, 12, awning_a if i % 2 == 0 else awning_b, sw=2, so=0.6))
    out.append(rect(18, y0 - 8, W - 52, 14, 7, trim, sw=2.5))
    out += [rect(44, 176, 360, 190, 14, window_fill, sw=3), rect(54, 184, 120, 8, 4, "#ffffff", 0.7)]
    out += window_items
    out += [rect(436, 176, 150, 196, 14, door_fill, sw=3), rect(452, 192, 118, 90, 10, "#bfe6f2", sw=2.5),
            circle(560, 300, 7, GOLD, sw=2), rect(420, 366, 186, 12, 6, INK, 0.25)]
    write(f"ui/sponsor_{name}.svg", W, H, out, note=note)


def wheel_art(cx, cy, r, sw=3):
    out = [circle(cx, cy, r, "none", sw=sw + 2), circle(cx, cy, r, "none", sw=sw, so=1, sc="#5a5a6a")]
    for k in range(8):
        a = math.pi * k / 4
        out.append(line(cx, cy, cx + (r - 3) * math.cos(a), cy + (r - 3) * math.sin(a), INK, 1.5, 0.6))
    out.append(circle(cx, cy, 4, GOLD, sw=1.5))
    return out


def bike_repair():
    items = []
    # a bicycle in the window, a spanner and spare wheels on a rail
    items += wheel_art(120, 318, 38) + wheel_art(250, 318, 38)
    items += [pline([(120, 318), (165, 270), (235, 270), (250, 318)], BLUE, 6),
              pline([(165, 270), (185, 318), (120, 318)], BLUE, 6),
              pline([(185, 318), (235, 270)], BLUE, 6),
              rect(150, 256, 30, 8, 4, INK, 0.85), pline([(235, 270), (240, 250), (255, 246)], INK, 4, 0.85)]
    items += [rect(50, 212, 348, 8, 4, BROWN_DK, sw=2)]
    items += wheel_art(320, 230, 18, 2) + wheel_art(370, 230, 18, 2)
    items += [g([rect(286, 196, 70, 12, 6, "#c9ccd6", sw=2.5), circle(288, 202, 10, "#c9ccd6", sw=2.5),
                 circle(288, 202, 4, "#bfe6f2")], "rotate(-20 320 202)")]
    shop_front("bike", "#cfe8ff", BLUE, "#ffffff", BLUE_DK, "#eaf6ff", items, GREEN_DK,
               "sign board x 160..460, y 34..88 (the shop's name goes on it)")


def flower_kiosk():
    items = []
    for k in range(5):
        cx = 86 + k * 68
        pot = ORANGE_DK if k % 2 else BROWN
        items += [poly([(cx - 20, 322), (cx + 20, 322), (cx + 15, 356), (cx - 15, 356)], pot, sw=2.5),
                  line(cx, 322, cx, 286, GREEN_DK, 4, 1)]
        petal = [RED, GOLD, "#ff7eb6", "#b38cff", RED][k]
        for j in range(6):
            a = math.pi * j / 3
            items.append(circle(cx + 10 * math.cos(a), 278 + 10 * math.sin(a), 8, petal, sw=2))
        items.append(circle(cx, 278, 6, GOLD, sw=2))
        items.append(ellipse(cx + 10, 300, 9, 4.5, GREEN, sw=1.5))
    items += [rect(50, 250, 348, 8, 4, BROWN_DK, sw=2)]
    for k in range(4):
        cx = 110 + k * 80
        items += [circle(cx, 222, 11, ["#ff7eb6", GOLD, RED, "#b38cff"][k], sw=2), circle(cx, 222, 4, PAPER)]
    shop_front("flowers", L0["leaf_hi"], "#ff7eb6", "#ffffff", GREEN_DK, "#f4fff0", items, BROWN,
               "sign board x 160..460, y 34..88 (the shop's name goes on it)")


def tea_house():
    items = []
    for shelf_y in (250, 330):
        items.append(rect(50, shelf_y, 348, 10, 4, BROWN_DK, sw=2))
    for k in range(4):
        cx = 94 + k * 84
        items += [rect(cx - 22, 196, 44, 52, 8, [RED, GREEN, GOLD, BLUE][k], sw=2.5),
                  rect(cx - 14, 212, 28, 16, 4, PAPER, sw=1.5, so=0.6)]
    for k in range(3):
        cx = 110 + k * 110
        items += [ellipse(cx, 306, 30, 22, [PAPER, "#bfe6f2", "#ffd2ad"][k], sw=2.5),
                  rect(cx - 8, 278, 16, 8, 4, BROWN, sw=2),
                  pline([(cx + 28, 300), (cx + 46, 290), (cx + 50, 282)], INK, 4, 0.8),
                  path(f"M{cx - 30} 300 Q{cx - 44} 300 {cx - 40} 314 Q{cx - 36} 322 {cx - 26} 316", "none",
                       sw=3, so=0.8)]
    shop_front("tea", "#f3d9c0", GREEN_DK, L0["leaf_hi"], BROWN_DK, "#fff8ee", items, RED_DK,
               "sign board x 160..460, y 34..88 (the shop's name goes on it)")


def face(out, cx=60, cy=60):
    out += [circle(cx - 14, cy, 4.5, INK, 0.85), circle(cx + 14, cy, 4.5, INK, 0.85),
            path(f"M{cx - 8} {cy + 10} Q{cx} {cy + 18} {cx + 8} {cy + 10}", "none", sw=3, so=0.85),
            ellipse(cx - 22, cy + 8, 6, 3.5, RED, 0.4), ellipse(cx + 22, cy + 8, 6, 3.5, RED, 0.4)]
    return out


def bell():
    # The bike shop's mascot: a round bicycle bell with a face.
    out = [ellipse(60, 92, 40, 7, INK, 0.2), rect(52, 6, 16, 14, 5, "#c9ccd6", sw=2.5),
           ellipse(60, 56, 46, 36, "#c9ccd6", sw=3), ellipse(60, 52, 44, 32, "#e6e8ef", sw=3),
           crescent((60, 52, 44, 32), (52, 44, 44, 32), "#ffffff", 0.45, 240),
           rect(20, 76, 80, 10, 5, BLUE, sw=2.5)]
    write("ui/sponsor_bell.svg", 120, 100, face(out, 60, 54))


def pot():
    # The flower kiosk's mascot: a flower pot with a daisy on top.
    out = [ellipse(60, 94, 34, 6, INK, 0.2),
           poly([(28, 48), (92, 48), (84, 92), (36, 92)], ORANGE_DK, sw=3),
           rect(22, 42, 76, 14, 6, ORANGE, sw=3), line(60, 42, 60, 24, GREEN_DK, 4, 1)]
    for j in range(6):
        a = math.pi * j / 3
        out.append(circle(60 + 10 * math.cos(a), 16 + 8 * math.sin(a), 7, PAPER, sw=2))
    out.append(circle(60, 16, 5, GOLD, sw=2))
    write("ui/sponsor_pot.svg", 120, 100, face(out, 60, 68))


def teapot():
    # The tea house's mascot: a round teapot with a spout and a lid.
    out = [ellipse(60, 94, 40, 7, INK, 0.2),
           path("M94 52 Q112 44 112 28", "none", sw=9), path("M94 52 Q112 44 112 28", "none", sw=5, so=1, sc=GREEN),
           path("M26 46 Q8 50 14 66 Q18 76 30 72", "none", sw=5),
           ellipse(60, 60, 38, 30, GREEN, sw=3),
           crescent((60, 60, 38, 30), (52, 52, 38, 30), "#ffffff", 0.35, 240),
           ellipse(60, 32, 22, 7, GREEN_DK, sw=2.5), circle(60, 22, 5, GOLD, sw=2)]
    write("ui/sponsor_teapot.svg", 120, 100, face(out, 60, 60))


def build():
    money_loss()
    bakery()
    bun()
    bike_repair()
    bell()
    flower_kiosk()
    pot()
    tea_house()
    teapot()
