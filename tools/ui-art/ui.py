from common import *
import math
import hud

PANEL_BORDER = [40, 40, 40, 48]


def panel(name, W, H):
    R = 26
    out = [rect(6, 12, W - 12, H - 14, R, INK, 0.25),                       # drop shadow
           rect(4, 4, W - 8, H - 16, R, BLUE, sw=3),                         # rim
           rect(20, 8.5, W - 40, 6, 3, "#ffffff", 0.35),                     # rim highlight
           rect(20, H - 22.5, W - 40, 6, 3, INK, 0.2),                       # rim shadow
           rect(19, 19, W - 38, H - 46, 16, PAPER, sw=2.5, so=0.7),          # inner sheet
           path(f"M21.5 33Q21.5 21.5 33 21.5H{n(W - 33)}Q{n(W - 21.5)} 21.5 {n(W - 21.5)} 33V37"
                f"Q{n(W - 21.5)} 30 {n(W - 30)} 30H30Q21.5 30 21.5 37Z", INK, 0.08)]   # inset shade
    write(f"ui/{name}.svg", W, H, out, border=PANEL_BORDER)


def header_ribbon():
    W, H = 520, 80
    out = []
    # tails (behind), with a notch, and the fold triangles that tuck under the band
    lt = [(6, 24), (50, 24), (50, 70), (6, 70), (20, 47)]
    rt = [(W - x, y) for x, y in lt]
    out += [poly(lt, ORANGE_DK, sw=3), poly(rt, ORANGE_DK, sw=3),
            poly([(10, 27), (46, 27), (46, 33), (17, 33)], "#ffffff", 0.25),
            poly([(W - 10, 27), (W - 46, 27), (W - 46, 33), (W - 17, 33)], "#ffffff", 0.25),
            poly([(36, 62), (50, 70), (50, 62)], INK, 0.45, sw=2.5),
            poly([(W - 36, 62), (W - 50, 70), (W - 50, 62)], INK, 0.45, sw=2.5),
            rect(36, 5, W - 72, 58, 14, ORANGE, sw=3),
            rect(50, 10, W - 100, 7, 3.5, "#ffffff", 0.35),
            rect(44, 51, W - 88, 7, 3.5, INK, 0.2)]
    write("ui/header_ribbon.svg", W, H, out, border=[72, 38, 72, 38],
          note="stretch horizontally only; text sits on y 10..50")


def pill_button(name, face, lip):
    W, H = 260, 84
    r = 34
    out = [rect(4, 14, W - 8, 68, r, INK, 0.25),
           rect(3, 11, W - 6, 68, r, lip, sw=3),
           rect(3, 3, W - 6, 68, r, face, sw=3),
           rect(26, 9, W - 52, 12, 6, "#ffffff", 0.35),
           path(f"M{n(W - 8)} 40Q{n(W - 8)} 66 {n(W - 37)} 66H37Q20 66 12 57.5Q22 61.5 37 61.5H{n(W - 37)}"
                f"Q{n(W - 11)} 61.5 {n(W - 8)} 40Z", INK, 0.2)]
    write(f"ui/{name}.svg", W, H, out, border=[44, 38, 44, 44],
          note="face y 3..71, lip to 79; centre the label on y 37")


def close_button():
    x = hud.oline([(21, 20), (39, 38)], "#ffffff", 5, 2.2) + hud.oline([(39, 20), (21, 38)], "#ffffff", 5, 2.2)
    write("ui/button_round_close.svg", 60, 60, hud.round_button(RED, RED_DK, x, size=60))


def price_bar():
    W, H = 760, 44
    out = [rect(2, 2, W - 4, 40, 20, L1["road"], sw=3),
           path(f"M8 18Q10 6 24 6H{W - 24}Q{W - 10} 6 {W - 8} 18Q{W - 14} 12.5 {W - 24} 12.5H24Q14 12.5 8 18Z",
                INK, 0.35),
           rect(24, 34, W - 48, 4, 2, "#ffffff", 0.2)]
    write("ui/price_bar.svg", W, H, out, border=[24, 20, 24, 20])


def pointer_pin(W, cx, cy, r, tipy, fill, dot, sw=2.5):
    d = tipy - cy
    a = math.asin(r / d)
    tx, ty = r * math.cos(a), r * math.sin(a)
    pin = f"M{n(cx)} {n(tipy)}L{n(cx - tx)} {n(cy + ty)}A{n(r)} {n(r)} 0 1 1 {n(cx + tx)} {n(cy + ty)}Z"
    return [path(pin, fill, sw=sw),
            path(f"M{n(cx + r * 0.35)} {n(cy - r * 0.82)}Q{n(cx + r * 0.95)} {n(cy - r * 0.4)} {n(cx + r * 0.9)} {n(cy + r * 0.3)}"
                 f"L{n(cx + 1)} {n(tipy - 4)}Q{n(cx + r * 0.5)} {n(cy + r * 0.2)} {n(cx + r * 0.35)} {n(cy - r * 0.82)}Z", INK, 0.2),
            hi_crescent(cx, cy, r, r, inset=2.5, d=r * 0.25),
            circle(cx, cy, r * 0.4, dot, sw=2)]


def price_pointer():
    write("ui/price_pointer.svg", 28, 56, pointer_pin(28, 14, 14, 11.5, 54, RED, PAPER),
          note="tip (pivot) at (14, 54)")


def zones():
    W, H = 100, 44
    base = [rect(2.5, 4.5, 95, 35, 8, "#e4e4e4", sw=2.5),
            rect(8, 8.5, 84, 6, 3, "#ffffff", 0.75),
            rect(8, 31.5, 84, 4.5, 2.25, INK, 0.2)]
    write("ui/zone_good.svg", W, H, base, border=[10, 10, 10, 10],
          note="white-ish, tint it; 9-slice or plain stretch both read")
    stripes = []
    for i in range(-1, 7):
        x = 6 + i * 16
        p = [(x, 37), (x + 8, 37), (x + 20, 7), (x + 12, 7)]
        p = [(min(max(px, 7), 93), py) for px, py in p]
        stripes.append(poly(p, "#ffffff", 0.55))
    bonus = [rect(2.5, 4.5, 95, 35, 8, "#d4d4d4", sw=2.5)] + stripes + [
        rect(8, 8.5, 84, 5, 2.5, "#ffffff", 0.6),
        rect(8, 32, 84, 4, 2, INK, 0.2),
        rect(2.5, 4.5, 95, 35, 8, "none", sw=2.5)]
    write("ui/zone_bonus.svg", W, H, bonus, border=[10, 10, 10, 10],
          note="white-ish with stripes, tint it")


def wheel_drum():
    W, H = 140, 260
    top = "M13 21Q13 10 24 10H116Q127 10 127 21V60H13Z"
    top2 = "M13 60H127V92H13Z"
    bot = f"M13 200H127V239Q127 250 116 250H24Q13 250 13 239Z"
    bot2 = "M13 168H127V200H13Z"
    out = [rect(6, 8, W - 6, H - 8, 18, INK, 0.25),
           rect(3, 3, W - 6, H - 8, 18, BLUE_DK, sw=3),
           rect(6.5, 16, 3.5, H - 40, 1.75, "#ffffff", 0.35),
           rect(130, 16, 4, H - 40, 2, INK, 0.25),
           rect(13, 10, 114, 240, 11, PAPER, sw=2.5, so=0.7),
           path(top, BLUE, 0.3), path(top2, BLUE, 0.12), path(bot, BLUE, 0.3), path(bot2, BLUE, 0.12),
           rect(19, 104, 102, 5, 2.5, "#ffffff", 0.7),
           detail([(14, 98), (126, 98)], 1.5, 0.35), detail([(14, 162), (126, 162)], 1.5, 0.35),
           rect(13, 10, 114, 240, 11, "none", sw=2.5, so=0.7)]
    write("ui/wheel_drum.svg", W, H, out,
          note="drum face x 13..127, y 10..250; centre row y 98..162 (centre y 130)")
    band = [rect(3, 5, 134, 54, 12, "#ffffff", 0.2, sw=3, sc=GOLD_DK, so=1),
            rect(3, 5, 134, 54, 12, "none", sw=1.5, so=0.5),
            rect(14, 9, 112, 5, 2.5, "#ffffff", 0.4),
            rect(14, 51, 112, 4, 2, INK, 0.12),
            poly([(2, 21), (2, 43), (14, 32)], GOLD, sw=2.2),
            poly([(138, 21), (138, 43), (126, 32)], GOLD, sw=2.2)]
    write("ui/wheel_band.svg", 140, 64, band, note="centre of the band at y 32")


def deal_slot():
    out = [rect(4, 4, 132, 132, 20, "#ffffff", 0.3, sw=3, so=0.7, extra='stroke-dasharray="16 10"'),
           rect(12, 12, 116, 116, 14, BLUE, 0.12),
           path("M62 44H78V70H90L70 94L50 70H62Z", INK, 0.15, sw=2.5, so=0.2)]
    write("ui/deal_slot.svg", 140, 140, out)


def focus_ring():
    # The keyboard and controller focus: a 3 px gold ring between two thin ink lines, so that it reads
    # on the light panels and on the street alike; the centre stays clear over the control.
    out = [rect(1.5, 1.5, 93, 93, 20, "none", sw=1.5, so=0.6),
           rect(4, 4, 88, 88, 18, "none", sw=3, sc=GOLD, so=1),
           rect(6.5, 6.5, 83, 83, 15.5, "none", sw=1, so=0.45)]
    write("ui/focus_ring.svg", 96, 96, out, border=(24, 24, 24, 24),
          note="the keyboard and controller focus; a 3 px gold ring, 9-slice over any control, centre clear")


def item_cell():
    out = [rect(4, 12, 112, 104, 18, "#e6cfae", sw=2.5),
           rect(4, 4, 112, 104, 18, PAPER, sw=2.5),
           rect(16, 9, 88, 6, 3, "#ffffff", 0.9),
           path("M8 90Q8 101 20 102H100Q112 101 112 90V96Q112 104 100 104H20Q8 104 8 96Z", INK, 0.08)]
    write("ui/item_cell.svg", 120, 120, out, border=[24, 24, 24, 28], note="tile face y 4..108")


def trader_slot():
    out = [rect(6, 12, 130, 126, 22, INK, 0.25),
           rect(4, 4, 132, 128, 22, ORANGE, sw=3),
           rect(20, 8.5, 100, 5.5, 2.75, "#ffffff", 0.35),
           rect(20, 122, 100, 5, 2.5, INK, 0.2),
           rect(16, 16, 108, 102, 12, PAPER, sw=2.5, so=0.7),
           path("M18.5 28Q18.5 18.5 28 18.5H112Q121.5 18.5 121.5 28V31Q121.5 25 114 25H26Q18.5 25 18.5 31Z", INK, 0.1)]
    write("ui/trader_slot.svg", 140, 140, out, border=[30, 30, 30, 34], note="inner sheet x 16..124, y 16..118")


def scroll_bg():
    W, H = 160, 400
    out = [rect(3, 3, W - 6, H - 6, 18, "#f1e0c6", sw=2.5, so=0.7),
           path(f"M5.5 20Q5.5 5.5 20 5.5H{W - 20}Q{W - 5.5} 5.5 {W - 5.5} 20V26Q{W - 5.5} 14 {W - 20} 14H20Q5.5 14 5.5 26Z",
                INK, 0.12),
           rect(14, H - 14, W - 28, 4, 2, "#ffffff", 0.5)]
    write("ui/scroll_bg.svg", W, H, out, border=[24, 26, 24, 24])


def shine():
    c = 200
    out = [circle(c, c, 120, "#ffffff", 0.12)]
    for i in range(12):
        a = i * 30
        out.append(poly(sector(c, c, 0, 198, a - 8, a + 8, 6), "#ffffff", 0.22))
        out.append(poly(sector(c, c, 0, 140, a - 5, a + 5, 4), "#ffffff", 0.22))
    out += [circle(c, c, 80, "#ffffff", 0.25), circle(c, c, 46, "#ffffff", 0.3)]
    write("ui/shine.svg", 400, 400, out, note="rotate about the centre; tint/alpha in code")


WHEEL_COLOURS = [RED, GOLD, GREEN, BLUE, ORANGE, L1["violet"], L1["teal"], L2["magenta"]]


def arc_wedge(cx, cy, r, a0, a1):
    p1 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p2 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    return f"M{n(cx)} {n(cy)}L{n(p1[0])} {n(p1[1])}A{n(r)} {n(r)} 0 0 1 {n(p2[0])} {n(p2[1])}Z"


def prize_wheel():
    c, R = 260, 254
    out = [circle(c, c, R, GOLD, sw=3),
           crescent((c, c, R, R), (c - 8, c - 8, R, R), INK, 0.2, 240),
           hi_crescent(c, c, R, R, inset=3, d=6)]
    rw = 226
    for i in range(8):
        a0 = -90 + 45 * i - 22.5
        out.append(path(arc_wedge(c, c, rw, a0, a0 + 45), WHEEL_COLOURS[i], sw=2.5))
    for i in range(8):
        a0 = -90 + 45 * i - 22.5
        out.append(poly(sector(c, c, 120, rw - 8, a0 + 3, a0 + 14, 6), "#ffffff", 0.22))
    out.append(crescent((c, c, rw - 1.5, rw - 1.5), (c - 12, c - 12, rw, rw), INK, 0.18, 240))
    out.append(circle(c, c, rw, "none", sw=3))
    for i in range(16):
        a = math.radians(-90 + 22.5 * i)
        x, y = c + 240 * math.cos(a), c + 240 * math.sin(a)
        out.append(circle(x, y, 6.5, GOLD_HI if i % 2 else PAPER, sw=2))
    out += [circle(c, c, 36, GOLD, sw=3), hi_crescent(c, c, 36, 36, inset=3, d=7),
            shadow_crescent(c, c, 36, 36, d=7), circle(c, c, 13, GOLD_DK, sw=2)]
    write("ui/prize_wheel.svg", 520, 520, out,
          note="8 slots, slot 0 centred straight up, clockwise; wheel face radius 226")
    write("ui/wheel_pointer.svg", 48, 64, pointer_pin(48, 24, 21, 18.5, 61, RED, GOLD),
          note="tip at (24, 61)")
    fc, fr0, fr1 = 290, 262, 287
    ring = ring_path(fc, fc, fr1, fr0)
    fout = [path(ring, L1["violet_dk"], sw=3, extra='fill-rule="evenodd"'),
            crescent((fc, fc, fr1 - 3, fr1 - 3), (fc + 7, fc + 7, fr1 - 3, fr1 - 3), "#ffffff", 0.2, 240)]
    for i in range(24):
        a = math.radians(-90 + 15 * i)
        x, y = fc + 274.5 * math.cos(a), fc + 274.5 * math.sin(a)
        fout.append(circle(x, y, 6, GOLD if i % 2 else GOLD_HI, sw=2))
    fout.append(circle(fc, fc, fr0, "none", sw=3))
    write("ui/wheel_frame.svg", 580, 580, fout,
          note="ring around the prize wheel, same centre; inner radius 262")


def popup_energy():
    out = [ellipse(96, 146, 72, 8, INK, 0.2),
           rect(16, 40, 148, 88, 18, PAPER, sw=3),
           rect(164, 66, 18, 36, 6, L1["road"], sw=3),
           rect(30, 45, 118, 6, 3, "#ffffff", 0.9),
           rect(20, 112, 140, 10, 5, INK, 0.1),
           rect(28, 52, 124, 64, 10, L1["pave"], sw=2, so=0.6),
           rect(34, 58, 20, 52, 6, RED, sw=2),
           rect(37, 62, 5, 30, 2.5, "#ffffff", 0.4)]
    out += hud.bolt(L1["road"], hi_op=0.18, sh_op=0.25, dx=62, dy=30, s=2.4, sw=3)
    out += [path("M150 22Q157 31 157 36A7 7 0 0 1 143 36Q143 31 150 22Z", BLUE, sw=2),
            ellipse(147.5, 35, 2, 3, "#ffffff", 0.5)]
    write("ui/popup_energy.svg", 200, 160, out)


def shop_icon():
    out = [ellipse(48, 89, 36, 4, INK, 0.25),
           rect(14, 46, 68, 40, 7, BROWN, sw=3),
           rect(20, 52, 56, 6, 3, "#ffffff", 0.3),
           rect(14, 74, 68, 12, 6, INK, 0.2),
           rect(18, 60, 60, 6, 2, BROWN_DK, 0.6)]
    out += hud.coin(62, 66, 9, sw=2, dollar=False)
    out += [rect(29, 60, 16, 15, 4, GREEN, sw=2.2), rect(31.5, 62.5, 4, 7, 2, "#ffffff", 0.35)]
    # awning: stripes, scallops, then one outline over the whole shape
    for i in range(4):
        x0 = 8 + 20 * i
        col = RED if i % 2 == 0 else PAPER
        out += [rect(x0, 18, 20, 24, 0, col), circle(x0 + 10, 42, 10, col)]
    aw = "M8 22Q8 14 16 14H80Q88 14 88 22V42A10 10 0 0 1 68 42A10 10 0 0 1 48 42A10 10 0 0 1 28 42A10 10 0 0 1 8 42Z"
    out += [path("M8 22Q8 14 16 14H80Q88 14 88 22V24H8Z", RED_DK),
            rect(14, 16.5, 68, 3.5, 1.75, "#ffffff", 0.35),
            path("M8 44A10 10 0 0 0 28 44A10 10 0 0 0 48 44A10 10 0 0 0 68 44A10 10 0 0 0 88 44V42"
                 "A10 10 0 0 1 68 42A10 10 0 0 1 48 42A10 10 0 0 1 28 42A10 10 0 0 1 8 42Z", INK, 0.2),
            path(aw, "none", sw=3)]
    write("ui/shop_icon.svg", 96, 96, out)


def card_frame(W=220, H=140):
    return rect(3, 3, W - 6, H - 14, 16, "none", sw=3)


def card_bottom(y, fill, fo=None, W=220, H=140):
    b = H - 11
    return path(f"M3 {y}H{W - 3}V{b - 16}Q{W - 3} {b} {W - 19} {b}H19Q3 {b} 3 {b - 16}Z", fill, fo)


def level_cards():
    W, H = 220, 140
    shadow = rect(5, 9, W - 10, H - 12, 16, INK, 0.25)
    # level 0: suburb morning
    c0 = [shadow, rect(3, 3, W - 6, H - 14, 16, L0["sky"]),
          path("M3 60Q3 19 19 19H201Q217 19 217 35V60Z", "#ffffff", 0.35),
          circle(168, 40, 17, GOLD, sw=2.5), hi_crescent(168, 40, 17, 17, 2.5, 4),
          path("M3 82Q50 58 104 76Q156 60 217 74V110H3Z", L0["leaf_hi"], sw=2.5),
          card_bottom(88, L0["leaf"]),
          ]
    for i in range(9):
        x = 108 + i * 12
        c0.append(path(f"M{x} 99V84L{x + 4} 79L{x + 8} 84V99Z", PAPER, sw=2))
    c0 += [rect(104, 88, 112, 4, 1, PAPER, sw=1.5),
           rect(38, 58, 9, 32, 3, BROWN, sw=2.5),
           circle(42, 50, 20, L0["leaf_dk"], sw=2.5), hi_crescent(42, 50, 20, 20, 3, 4),
           circle(62, 62, 12, L0["leaf"], sw=2.5),
           card_bottom(98, INK, 0.38), card_frame()]
    write("ui/level_card_0.svg", W, H, c0, note="label strip y 98..129")
    # level 1: downtown dusk
    c1 = [shadow, rect(3, 3, W - 6, H - 14, 16, L1["violet"]),
          path("M3 40H217V98H3Z", L1["orange"], 0.55),
          path("M3 62H217V98H3Z", L1["orange_hi"], 0.8),
          circle(124, 46, 17, L1["orange"], sw=2.5), hi_crescent(124, 46, 17, 17, 2.5, 4)]
    bl = [(10, 40, 30, 60), (42, 52, 26, 48), (72, 30, 34, 70), (112, 58, 22, 42), (138, 46, 30, 54), (172, 36, 38, 64)]
    for j, (x, y, w, h) in enumerate(bl):
        col = L1["teal_dk"] if j % 2 == 0 else L1["violet_dk"]
        c1.append(rect(x, y, w, h, 4, col, sw=2.5))
        c1.append(rect(x + 3, y + 3, 3, h - 8, 1.5, "#ffffff", 0.2))
        for wy in range(y + 8, 92, 11):
            for wx in range(x + 8, x + w - 6, 9):
                if (wx * 7 + wy * 3) % 5 != 0:
                    c1.append(rect(wx, wy, 4, 5, 1, L1["orange_hi"], 0.9))
    c1 += [card_bottom(98, INK, 0.45), card_frame()]
    write("ui/level_card_1.svg", W, H, c1, note="label strip y 98..129")
    # level 2: neon night
    c2 = [shadow, rect(3, 3, W - 6, H - 14, 16, L2["night"]),
          path("M3 60H217V98H3Z", L2["blue"])]
    for (x, y) in [(20, 18), (52, 32), (90, 14), (128, 26), (196, 20), (180, 42), (70, 48)]:
        c2.append(sparkle(x, y, 4, "#ffffff", 0.9, sw=None))
    c2 += [circle(160, 30, 12, "#fff6d8", sw=2.5), circle(165, 26, 10, L2["night"])]
    bl2 = [(8, 50, 34, 50), (46, 36, 28, 64), (78, 56, 30, 44), (112, 42, 36, 58), (152, 60, 24, 40), (180, 48, 32, 52)]
    for j, (x, y, w, h) in enumerate(bl2):
        c2.append(rect(x, y, w, h, 4, L2["blue_hi"], sw=2.5))
        c2.append(rect(x + 3, y + 3, 3, h - 8, 1.5, "#ffffff", 0.15))
        for wy in range(y + 8, 92, 10):
            for wx in range(x + 7, x + w - 5, 8):
                if (wx * 5 + wy * 7) % 4 == 0:
                    c2.append(rect(wx, wy, 3.5, 4, 1, L2["cyan"], 0.8))
    c2 += [rect(50, 42, 20, 10, 3, "none", sw=2.5, sc=L2["magenta"], so=1),
           rect(116, 50, 28, 12, 4, "none", sw=2.5, sc=L2["cyan"], so=1),
           path("M190 58Q190 54 193.5 54Q196 54 197 57Q198 54 200.5 54Q204 54 204 58Q204 62 197 67Q190 62 190 58Z",
                "none", sw=2.2, sc=L2["magenta"], so=1),
           card_bottom(98, INK, 0.5), card_frame()]
    write("ui/level_card_2.svg", W, H, c2, note="label strip y 98..129")


def small_icons():
    sk = [path("M15 23V15.5Q15 6 24 6Q33 6 33 15.5V23", "none", sw=10, so=0.8),
          path("M15 23V15.5Q15 6 24 6Q33 6 33 15.5V23", "none", sw=5, so=1, sc="#d9d2e6")]
    lock = sk + [rect(7, 20, 34, 25, 7, GOLD, sw=2.5),
                 rect(11, 23.5, 26, 4, 2, "#ffffff", 0.45),
                 rect(9.5, 37.5, 29, 5, 2.5, INK, 0.2),
                 circle(24, 31, 3.5, INK, 0.85), rect(22.5, 31, 3, 7, 1.5, INK, 0.85)]
    write("ui/lock.svg", 48, 48, lock)
    sp = star_pts(24, 25.5, 22, 10)
    star = [poly(sp, GOLD, sw=2.5),
            poly([(24, 25.5), sp[3], sp[4], sp[5]], INK, 0.18),
            poly([(24, 25.5), sp[1], sp[2], sp[3]], INK, 0.1),
            poly(shrink([sp[8], sp[9], sp[0], (24, 25.5)], 0.62, (20.5, 16)), "#ffffff", 0.5)]
    write("ui/star.svg", 48, 48, star)
    chk = [circle(24, 25, 20, GREEN_DK, sw=2.5), circle(24, 23, 20, GREEN, sw=2.5),
           hi_crescent(24, 23, 20, 20, 2.5, 4)]
    chk += hud.oline([(14.5, 23.5), (21, 30), (33.5, 16.5)], "#ffffff", 5, 2.2)
    write("ui/check.svg", 48, 48, chk)
    # a clock face for the extra-second purchase: hands at ten past, a small bell on top
    clk = [rect(20, 3, 8, 6, 2, GOLD, sw=2),
           circle(24, 27, 19, PAPER, sw=2.5),
           hi_crescent(24, 27, 19, 19, 3, 4),
           shadow_crescent(24, 27, 19, 19),
           circle(24, 27, 14.5, "none", sw=1.5, so=0.5)]
    for k in range(12):

        a = math.radians(k * 30)
        r0 = 11.5 if k % 3 else 10
        clk.append(line(24 + r0 * math.sin(a), 27 - r0 * math.cos(a),
                        24 + 13 * math.sin(a), 27 - 13 * math.cos(a), INK, 1.5, 0.7))
    clk += [line(24, 27, 24, 17, INK, 2.5, 0.9), line(24, 27, 31, 24, RED, 2.5, 1),
            circle(24, 27, 2.5, INK, 0.9)]
    write("ui/clock.svg", 48, 48, clk)


def build():
    panel("panel_large", 900, 560)
    panel("panel_medium", 640, 420)
    panel("panel_small", 480, 300)
    header_ribbon()
    pill_button("button_green", GREEN, GREEN_DK)
    pill_button("button_orange", ORANGE, ORANGE_DK)
    pill_button("button_blue", BLUE, BLUE_DK)
    close_button()
    price_bar()
    price_pointer()
    zones()
    wheel_drum()
    deal_slot()
    focus_ring()
    item_cell()
    trader_slot()
    scroll_bg()
    shine()
    prize_wheel()
    popup_energy()
    shop_icon()
    level_cards()
    small_icons()
    menu_shelf()


def menu_shelf():
    # The menu's shop shelf under the level cards: an awning edge on top, a soft back panel, and a
    # wooden board with two brackets that the purchases stand on.
    W, H = 860, 180
    out = [rect(6, 10, W - 12, H - 34, 14, L0["peach"], 0.55),
           rect(6, 10, W - 12, H - 34, 14, "none", sw=2, so=0.35)]
    # awning edge: stripes and scallops
    y0, y1 = 0, 18
    n_ = 20
    step = W / n_
    for i in range(n_):
        x = i * step
        fill = ORANGE if i % 2 == 0 else PAPER
        out.append(rect(x, y0, step, y1 - y0, 0, fill, sw=2, so=0.6))
    for i in range(n_):
        cx = i * step + step / 2
        fill = ORANGE if i % 2 == 0 else PAPER
        out.append(ellipse(cx, y1, step / 2, 9, fill, sw=2, so=0.6))
    out.append(rect(0, y0, W, 6, 3, ORANGE_DK, sw=2))
    # the board and its brackets
    by = H - 26
    out += [poly([(70, by + 14), (100, by + 14), (86, H - 2)], BROWN_DK, sw=2.5),
            poly([(W - 100, by + 14), (W - 70, by + 14), (W - 86, H - 2)], BROWN_DK, sw=2.5),
            rect(2, by, W - 4, 18, 6, BROWN, sw=2.5),
            rect(10, by + 3, W - 20, 4, 2, "#ffffff", 0.35),
            rect(4, by + 12, W - 8, 5, 2.5, INK, 0.2)]
    write("ui/menu_shelf.svg", W, H, out,
          note=f"awning edge y 0..27, back panel y 10..{H - 24}, board top at y {by}")
