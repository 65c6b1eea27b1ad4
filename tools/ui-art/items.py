from common import *

SILVER = "#d9d2e6"
WOOD = "#f3c89a"
PINK = "#ff8fa6"
SW = 3  # item icons use the 3 px outline


def rare_bg():
    return [poly(star_pts(48, 48, 47, 30, k=8, rot=-90 + 22.5), GOLD_HI, 0.6),
            sparkle(13, 16, 6, "#ffffff", sw=1.5), sparkle(84, 82, 5, "#ffffff", sw=1.5)]


def union(shapes_fn):
    """Outline a union of overlapping shapes: all outlined first, then the fills again on top."""
    return shapes_fn(True) + shapes_fn(False)


def i00_pen():
    b = [poly([(22, 42.5), (22, 53.5), (9.5, 49), (9.5, 47)], SILVER, sw=SW),
         circle(8.5, 48, 1.8, INK, 0.9),
         rect(20, 41, 58, 14, 5, BLUE, sw=SW),
         rect(40, 44, 32, 3, 1.5, "#ffffff", 0.45),
         rect(40, 50.5, 34, 3, 1.5, INK, 0.2),
         rect(21, 41, 16, 14, 4, BLUE_DK, sw=SW),
         detail([(26, 42.5), (26, 53.5)], 1.5, 0.5), detail([(31, 42.5), (31, 53.5)], 1.5, 0.5),
         rect(74, 40, 14, 16, 5, BLUE_DK, sw=SW),
         rect(54, 34, 28, 5.5, 2.75, SILVER, sw=2.5),
         rect(77, 43, 3, 9, 1.5, "#ffffff", 0.35)]
    return [g(b, "rotate(-40 48 48)")]


def i01_pencil():
    b = [poly([(72, 40), (72, 56), (86, 49.5), (86, 46.5)], WOOD, sw=SW),
         poly([(81, 45.8), (81, 50.2), (89, 48)], INK, 0.85),
         rect(18, 40, 56, 16, 3, GOLD, sw=SW),
         rect(22, 42.5, 48, 2.5, 1.25, "#ffffff", 0.5),
         rect(22, 51.5, 48, 2.5, 1.25, INK, 0.2),
         detail([(20, 45.5), (72, 45.5)], 1.5, 0.35), detail([(20, 50.5), (72, 50.5)], 1.5, 0.35),
         rect(3, 40, 10, 16, 4, PINK, sw=SW),
         rect(11, 39, 10, 18, 2, SILVER, sw=SW),
         detail([(14.5, 40.5), (14.5, 55.5)], 1.5, 0.5), detail([(17.5, 40.5), (17.5, 55.5)], 1.5, 0.5)]
    return [g(b, "rotate(40 48 48)")]


def i02_notebook():
    out = [rect(27, 15, 52, 72, 5, PAPER, sw=SW),
           detail([(76, 20), (76, 82)], 1.5, 0.4),
           rect(19, 10, 54, 72, 6, GREEN, sw=SW),
           rect(27, 15, 3.5, 62, 1.75, "#ffffff", 0.35),
           rect(22, 74, 48, 5, 2.5, INK, 0.2),
           rect(35, 24, 22, 16, 3, PAPER, sw=2),
           detail([(39, 30), (53, 30)], 1.8, 0.6), detail([(39, 35), (49, 35)], 1.8, 0.6),
           rect(60, 8.5, 6, 75, 2, ORANGE, sw=2)]
    for y in range(17, 80, 10):
        out.append(rect(13, y - 2.5, 13, 5, 2.5, SILVER, sw=2))
    return out


def i03_cup():
    out = [ellipse(45, 81, 33, 7.5, SILVER, sw=SW),
           ellipse(45, 79.5, 22, 3.5, INK, 0.15)]
    out += opath("M63 43Q79 41 77 55Q75 67 61 67", RED, 6, 2.5)
    heart = "M43 64Q33 57 33 51Q33 46 38 46Q41.5 46 43 49.5Q44.5 46 48 46Q53 46 53 51Q53 57 43 64Z"
    out += [path("M20 34H66V60Q66 78 50 78H36Q20 78 20 60Z", RED, sw=SW),
            rect(24.5, 41, 4.5, 26, 2.25, "#ffffff", 0.4),
            path("M62 40H63V60Q63 74 50 75Q60 69 60.5 58Z", INK, 0.2),
            path(heart, PAPER, sw=2),
            ellipse(43, 34, 23, 6, RED_DK, sw=SW),
            ellipse(43, 35, 18.5, 3.6, BROWN_DK)]
    out += opath("M35 25Q31 20 35 15Q39 10 35 5", SILVER, 3, 1.8)
    out += opath("M49 25Q45 20 49 15Q53 10 49 5", SILVER, 3, 1.8)
    return out


def i04_apple():
    body = ("M48 31Q40 23 30 25Q14 29 15 51Q17 73 32 83Q40 87 48 83Q56 87 64 83Q79 73 81 51Q82 29 66 25"
            "Q56 23 48 31Z")
    out = [path(body, RED, sw=SW),
           g(ellipse(29, 43, 5, 10, "#ffffff", 0.4), "rotate(20 29 43)"),
           path("M73 38Q80 50 76 64Q70 78 58 82Q67 74 70 64Q74 52 73 38Z", INK, 0.2)]
    out += opath("M48 31Q47 21 52 13", BROWN_DK, 3.5, 2.2)
    out += [path("M52 22Q59 8 75 12Q69 26 52 22Z", GREEN, sw=2.5),
            detail([(55, 20), (69, 14)], 1.5, 0.5)]
    return out


def i05_duck():
    body = "M22 57Q20 83 52 83Q80 83 84 63Q86 52 89 43Q79 50 72 50L40 52Q27 52 22 57Z"
    out = [ellipse(54, 86, 30, 3.5, BLUE, 0.35),
           path(body, GOLD, sw=SW),
           path("M84 58Q82 80 56 81Q74 76 80 60Z", INK, 0.2),
           circle(38, 36, 16.5, GOLD, sw=SW),
           hi_crescent(38, 36, 16.5, 16.5, 3, 4),
           path("M47 62Q59 54 73 60Q67 72 52 70Q45 68 47 62Z", GOLD, sw=2.2),
           path("M50 63Q58 58 67 61", "none", sw=1.5, sc="#ffffff", so=0.6),
           path("M23 35Q12 36 9 41Q15 47 26 44Z", ORANGE, sw=2.5),
           circle(34.5, 32, 3.2, INK, 0.9), circle(35.5, 31, 1, "#ffffff")]
    return out


def i06_yoyo():
    out = []
    out += oline([(48, 56), (50, 30), (53, 14)], PAPER, 2.2, 1.6)
    out += [circle(53, 10, 4.5, "none", sw=2.5, so=0.8), circle(53, 10, 4.5, "none", sw=1.5, so=1, sc=PAPER),
            circle(48, 58, 28, RED, sw=SW),
            shadow_crescent(48, 58, 28, 28, 6),
            hi_crescent(48, 58, 28, 28, 3, 6),
            circle(48, 58, 18, RED_DK, sw=2.5),
            circle(48, 58, 13, "none", sw=2, so=0.35, sc="#ffffff"),
            circle(48, 58, 6.5, PAPER, sw=2.5)]
    out += oline([(48, 56), (50, 30)], PAPER, 2.2, 1.6)
    return out


def i07_sock():
    body = "M30 12H58V54Q58 58 62 60L78 66Q88 70 86 80Q84 88 74 86L42 80Q28 77 29 62Z"
    out = [path(body, BLUE),
           rect(31, 28, 26, 6, 0, PAPER), rect(31, 42, 26, 6, 0, PAPER),
           path("M29 62Q28 77 42 80L45 70Q37 68 38 59Q34 58 29 58Z", ORANGE),
           path("M74 86Q84 88 86 80Q88 70 78 66L71 75Q73 80 74 86Z", ORANGE),
           rect(35, 20, 3.5, 36, 1.75, "#ffffff", 0.35),
           path("M44 76L73 82Q81 83 83 77Q82 84 74 84L43 78.5Z", INK, 0.2),
           path(body, "none", sw=SW),
           rect(27, 7, 34, 13, 4, PAPER, sw=SW),
           detail([(34, 10), (34, 17)], 1.5, 0.4), detail([(41, 10), (41, 17)], 1.5, 0.4),
           detail([(48, 10), (48, 17)], 1.5, 0.4), detail([(55, 10), (55, 17)], 1.5, 0.4)]
    return out


def i08_key():
    ring = ring_path(24, 48, 14, 6)
    b = [rect(60, 50, 7, 11, 1.5, GOLD, sw=2.5), rect(71, 50, 7, 15, 1.5, GOLD, sw=2.5),
         rect(35, 43.5, 48, 9, 3, GOLD, sw=SW),
         rect(42, 45.5, 36, 2.5, 1.25, "#ffffff", 0.5),
         path(ring, GOLD, sw=SW, extra='fill-rule="evenodd"'),
         crescent((24, 48, 14, 14), (21, 45, 14, 14), INK, 0.2),
         crescent((24, 48, 11, 11), (27, 51, 11, 11), "#ffffff", 0.4),
         circle(24, 48, 6, "none", sw=2.5)]
    return [g(b, "rotate(-35 48 48)")]


def i09_candle():
    flame = "M48 7Q58 19 57 26Q55 33 48 33Q41 33 39 26Q38 19 48 7Z"
    out = [circle(48, 25, 17, GOLD_HI, 0.6),
           ellipse(48, 81, 29, 8, BLUE, sw=SW),
           ellipse(48, 79, 20, 4, INK, 0.15),
           rect(34, 35, 28, 46, 5, L0["peach"], sw=SW),
           rect(38.5, 42, 3.5, 32, 1.75, "#ffffff", 0.5),
           rect(55, 40, 4, 37, 2, INK, 0.15),
           rect(38, 34, 6, 14, 3, PAPER, sw=1.8), rect(52, 34, 6, 20, 3, PAPER, sw=1.8),
           line(48, 35, 48, 28, INK, 2.2, 0.85),
           path(flame, GOLD, sw=2.5),
           path("M48 16Q53 23 52 27Q51 31 48 31Q45 31 44 27Q43 23 48 16Z", ORANGE)]
    return out


def i10_golden_egg():
    egg = "M48 12Q70 12 74 50Q76 83 48 85Q20 83 22 50Q26 12 48 12Z"
    out = rare_bg() + [
        path(egg, GOLD, sw=SW),
        g(ellipse(36, 33, 5, 11, "#ffffff", 0.55), "rotate(22 36 33)"),
        path("M67 32Q75 48 72 64Q68 81 50 83Q64 74 67 61Q70 47 67 32Z", INK, 0.2),
        detail([(25, 46), (71, 46)], 2, 0.5), detail([(24, 58), (72, 58)], 2, 0.5)]
    for k, x in enumerate([30, 42, 54, 66]):
        out.append(circle(x, 52, 3.4, RED if k % 2 == 0 else L2["cyan"], sw=1.5))
    out.append(sparkle(74, 22, 6.5, "#ffffff", sw=1.5))
    return out


def i11_umbrella():
    xs = [10 + 15.2 * i for i in range(6)]
    # scallops run right to left back to the start
    dome = "M10 48Q12 12 48 10Q84 12 86 48" + "".join(
        f"Q{n((xs[i] + xs[i + 1]) / 2)} 41 {n(xs[i])} 48" for i in range(4, -1, -1)) + "Z"
    out = []
    out += opath("M48 46V78Q48 88 40 88Q33 88 33 81", BROWN_DK, 4.5, 2.5)
    out += [rect(46.5, 4, 3, 8, 1.5, BROWN_DK, sw=2),
            path(dome, L1["teal"])]
    for i in (1, 3):
        out.append(path(f"M48 11L{n(xs[i])} 48Q{n((xs[i] + xs[i + 1]) / 2)} 41 {n(xs[i + 1])} 48Z", L1["orange_hi"]))
    out += [path("M19 40Q21 22 37 16Q28 26 25 40Z", "#ffffff", 0.35),
            path("M85 44Q82 16 52 11Q74 20 79 42Z", INK, 0.2)]
    for i in range(1, 5):
        out.append(detail([(48, 11), (xs[i], 48)], 1.5, 0.5))
    out.append(path(dome, "none", sw=SW))
    return out


def i12_sneaker():
    out = [path("M8 70Q8 80 18 80H82Q90 80 90 72Q90 66 84 66H12Q8 66 8 70Z", PAPER, sw=SW),
           detail([(14, 73.5), (85, 73.5)], 1.5, 0.45),
           rect(81, 17, 9, 15, 3, BLUE, sw=2.5),
           path("M10 66Q10 54 22 50L44 40Q50 26 62 24L80 22Q88 22 88 30V66Z", ORANGE, sw=SW),
           path("M84 30V62H30Q62 60 80 44Q82 38 84 30Z", INK, 0.2),
           path("M30 59Q52 57 70 41L77 47Q59 65 32 65Z", BLUE, sw=2.2),
           path("M10 66Q10 54 22 50L27 49Q20 56 22 66Z", PAPER, sw=2.2),
           path("M62 24Q71 31 82 22", "none", sw=2.5, so=0.7),
           rect(52, 28, 16, 3, 1.5, "#ffffff", 0.4)]
    for (x, y) in [(40, 44), (46, 39), (52, 34)]:
        out += oline([(x - 3, y - 4), (x + 4, y + 3)], PAPER, 2.6, 1.8)
    return out


def i13_hat():
    crown = "M24 62Q22 40 28 30Q36 22 48 27Q60 22 68 30Q74 40 72 62Q48 70 24 62Z"
    out = [ellipse(48, 64, 41, 13, L1["violet"], sw=SW),
           path("M12 60Q14 70 48 72Q82 70 84 60Q88 68 76 73Q62 77 48 77Q30 77 18 72Q9 68 12 60Z", INK, 0.2),
           path(crown, L1["violet"], sw=SW),
           path("M29 56Q28 40 32 32Q36 28 40 27Q34 36 34 56Z", "#ffffff", 0.3),
           path("M23.5 51Q48 57 72.5 51L72.2 61Q48 68 23.8 61Z", ORANGE, sw=2.5),
           path("M62 54Q70 36 80 30Q78 44 66 56Z", L1["teal"], sw=2.2),
           path("M64 54Q71 42 78 33", "none", sw=1.5, so=0.6),
           path("M66 32Q60 29 57 32", "none", sw=1.5, so=0.6)]
    return out


def i14_sunglasses():
    lens_l = "M12 40H44Q47 40 46 47Q43 64 29 64Q15 64 12 49Z"
    lens_r = "M84 40H52Q49 40 50 47Q53 64 67 64Q81 64 84 49Z"
    out = []
    out += opath("M12 42L5 37", RED, 4, 2.2) + opath("M84 42L91 37", RED, 4, 2.2)
    out += [path(lens_l, L2["blue"]), path(lens_r, L2["blue"]),
            poly([(18, 58), (32, 42), (38, 42), (24, 61)], "#ffffff", 0.3),
            poly([(54, 58), (68, 42), (74, 42), (60, 61)], "#ffffff", 0.3),
            path("M44 46Q42 60 30 62Q40 56 42 46Z", L2["cyan"], 0.4),
            path("M80 46Q78 60 66 62Q76 56 78 46Z", L2["cyan"], 0.4)]
    out += opath(lens_l, RED, 4.5, 2.2) + opath(lens_r, RED, 4.5, 2.2)
    out += opath("M46 44Q48 40 50 44", RED, 4, 2.2)
    out += [rect(14, 38.5, 28, 2, 1, "#ffffff", 0.5), rect(54, 38.5, 28, 2, 1, "#ffffff", 0.5)]
    return out


def i15_perfume():
    body = "M22 50Q22 38 34 38H62Q74 38 74 50V76Q74 88 62 88H34Q22 88 22 76Z"
    out = []
    out += opath("M58 21Q72 18 76 28", SILVER, 2.5, 1.8)
    out += [g(ellipse(80, 36, 7.5, 10, RED, sw=2.5), "rotate(-15 80 36)"),
            rect(40, 28, 16, 12, 2, GOLD, sw=2.5),
            rect(35, 12, 26, 17, 5, GOLD, sw=SW),
            rect(39, 15, 4, 10, 2, "#ffffff", 0.45),
            path(body, "#ffc2e6"),
            path("M22 60Q48 54 74 60V76Q74 88 62 88H34Q22 88 22 76Z", L2["magenta"], 0.55),
            rect(27, 44, 5, 34, 2.5, "#ffffff", 0.55),
            path("M69 50V76Q69 83 62 84Q66 80 66 74V50Z", INK, 0.2),
            path(body, "none", sw=SW),
            rect(38, 58, 22, 14, 3, PAPER, sw=2, sc=GOLD_DK, so=1),
            poly(star_pts(49, 65, 4.5, 2), GOLD)]
    return out


def i16_teddy():
    fur, muz = "#c98a52", "#f3c89a"
    out = [g(ellipse(25, 68, 7, 12, fur, sw=SW), "rotate(20 25 68)"),
           g(ellipse(71, 68, 7, 12, fur, sw=SW), "rotate(-20 71 68)"),
           ellipse(48, 72, 21, 18, fur, sw=SW),
           ellipse(48, 75, 11, 10, muz),
           ellipse(35, 87, 9.5, 6, fur, sw=SW), ellipse(61, 87, 9.5, 6, fur, sw=SW),
           ellipse(35, 87.5, 5, 3, muz), ellipse(61, 87.5, 5, 3, muz),
           circle(27, 21, 9, fur, sw=SW), circle(69, 21, 9, fur, sw=SW),
           circle(27, 21, 4.5, muz), circle(69, 21, 4.5, muz),
           circle(48, 37, 22, fur, sw=SW),
           hi_crescent(48, 37, 22, 22, 3, 5),
           shadow_crescent(48, 37, 22, 22, 5),
           ellipse(48, 45, 10, 7.5, muz, sw=2.2),
           ellipse(48, 41.5, 3.8, 2.6, INK, 0.9),
           path("M44 48Q48 51 52 48", "none", sw=1.8),
           circle(39.5, 33, 2.8, INK, 0.9), circle(56.5, 33, 2.8, INK, 0.9),
           circle(40.3, 32.2, 0.9, "#ffffff"), circle(57.3, 32.2, 0.9, "#ffffff"),
           poly([(48, 58), (37, 52), (37, 64)], RED, sw=2.2), poly([(48, 58), (59, 52), (59, 64)], RED, sw=2.2),
           circle(48, 58, 3.2, RED_DK, sw=2)]
    return out


def i17_skateboard():
    deck = "M14 37Q17 47 27 47H69Q79 47 82 37"
    b = [poly([(23, 50), (35, 50), (32, 56), (26, 56)], SILVER, sw=2.5),
         poly([(61, 50), (73, 50), (70, 56), (64, 56)], SILVER, sw=2.5),
         circle(29, 61, 8.5, L1["teal"], sw=SW), circle(67, 61, 8.5, L1["teal"], sw=SW),
         circle(29, 61, 3, PAPER, sw=1.5), circle(67, 61, 3, PAPER, sw=1.5),
         crescent((29, 61, 8.5, 8.5), (27, 59, 8.5, 8.5), INK, 0.2),
         crescent((67, 61, 8.5, 8.5), (65, 59, 8.5, 8.5), INK, 0.2)]
    b += opath(deck, ORANGE, 10, 2.5)
    b += [path("M16.5 40Q20 49.5 27 49.5H69Q76 49.5 79.5 40", "none", sw=3, so=0.9, sc=L1["violet"]),
          path("M17 35Q20 42.5 27 42.5H69Q76 42.5 79 35", "none", sw=2, so=0.45, sc="#ffffff")]
    return [g(b, "rotate(-10 48 50)")]


def flower(cx, cy, r, col):
    pet = [(cx + r * 0.62 * math.cos(math.radians(-90 + 72 * k)), cy + r * 0.62 * math.sin(math.radians(-90 + 72 * k)))
           for k in range(5)]
    out = [circle(x, y, r * 0.48, col, sw=2.5) for x, y in pet]
    out += [circle(x, y, r * 0.48, col) for x, y in pet]
    out += [circle(cx - r * 0.3, cy - r * 0.45, r * 0.18, "#ffffff", 0.4),
            circle(cx, cy, r * 0.34, GOLD, sw=2)]
    return out


def i18_bouquet():
    out = [g(ellipse(26, 50, 6, 14, GREEN, sw=2.5), "rotate(-40 26 50)"),
           g(ellipse(70, 50, 6, 14, GREEN, sw=2.5), "rotate(40 70 50)"),
           g(ellipse(48, 46, 5, 12, GREEN_DK, sw=2.5), "")]
    out += flower(48, 22, 15, ORANGE) + flower(31, 38, 15, RED) + flower(65, 37, 15, L1["violet"])
    out += [path("M28 52L48 90L68 52Z", L0["peach"], sw=SW),
            path("M48 52L48 90L68 52Z", INK, 0.12),
            detail([(38, 54), (47, 84)], 1.5, 0.5), detail([(58, 54), (49, 84)], 1.5, 0.5),
            poly([(48, 62), (37, 56), (38, 68)], L1["teal"], sw=2.2), poly([(48, 62), (59, 56), (58, 68)], L1["teal"], sw=2.2),
            circle(48, 62, 3.5, L1["teal_dk"], sw=2)]
    return out


def i19_wallet():
    out = [rect(22, 16, 46, 24, 3, L0["leaf_hi"], sw=2.5),
           circle(45, 27, 5.5, "none", sw=1.8, so=0.5), detail([(27, 21), (33, 21)], 1.5, 0.4),
           rect(13, 30, 70, 52, 9, BROWN, sw=SW),
           rect(19, 35, 56, 4, 2, "#ffffff", 0.3),
           rect(16, 73, 64, 5, 2.5, INK, 0.2),
           rect(18.5, 35.5, 59, 41, 6, "none", sw=1.5, so=0.45, extra='stroke-dasharray="4 3"'),
           path("M50 41H84V64H50Q43 64 43 57.5V47.5Q43 41 50 41Z", BROWN_DK, sw=SW),
           circle(53, 52.5, 4.5, GOLD, sw=2)]
    return out


def i20_record():
    out = [rect(8, 10, 52, 52, 4, L1["teal"], sw=SW),
           rect(13, 14, 4, 42, 2, "#ffffff", 0.35),
           circle(30, 32, 12, L1["orange_hi"], sw=2), circle(30, 32, 5, L1["violet"]),
           circle(56, 56, 32, "#3a3040", sw=SW),
           circle(56, 56, 26, "none", sw=1.5, so=0.18, sc="#ffffff"),
           circle(56, 56, 20, "none", sw=1.5, so=0.18, sc="#ffffff"),
           poly(sector(56, 56, 14, 29, 200, 240, 8), "#ffffff", 0.25),
           poly(sector(56, 56, 14, 29, 20, 60, 8), "#ffffff", 0.12),
           circle(56, 56, 11, RED, sw=2.2),
           circle(52, 52, 3, "#ffffff", 0.35),
           circle(56, 56, 2.2, PAPER, sw=1.2)]
    return out


def i21_trophy():
    out = rare_bg()
    out += opath("M30 26Q15 25 16 37Q17 48 31 48", GOLD, 5, 2.5)
    out += opath("M66 26Q81 25 80 37Q79 48 65 48", GOLD, 5, 2.5)
    out += [rect(42, 58, 12, 14, 2, GOLD_DK, sw=2.5),
            path("M27 16H69V36Q69 59 48 61Q27 59 27 36Z", GOLD, sw=SW),
            path("M33 22Q33 44 41 54Q31 48 31 34V22Z", "#ffffff", 0.45),
            path("M64 22V36Q64 53 50 57Q61 50 61.5 36V22Z", INK, 0.2),
            rect(25, 13, 46, 7, 3.5, GOLD_HI, sw=2.5),
            poly(star_pts(48, 37, 9, 4), GOLD_HI, sw=2),
            rect(31, 70, 34, 8, 3, GOLD, sw=2.5),
            rect(25, 77, 46, 12, 3.5, BROWN_DK, sw=SW),
            rect(39, 80.5, 18, 5, 1.5, GOLD, sw=1.5)]
    return out


def i22_headphones():
    out = []
    out += opath("M20 58Q17 14 48 14Q79 14 76 58", L2["purple"], 7, 2.5)
    out += [path("M25 30Q34 18 48 18", "none", sw=2, so=0.5, sc="#ffffff"),
            rect(27, 49, 10, 30, 5, "#3a3040", sw=2.5), rect(59, 49, 10, 30, 5, "#3a3040", sw=2.5),
            rect(10, 45, 21, 38, 10, L2["magenta"], sw=SW), rect(65, 45, 21, 38, 10, L2["magenta"], sw=SW),
            rect(14, 51, 4, 24, 2, "#ffffff", 0.4), rect(69, 51, 4, 24, 2, "#ffffff", 0.4),
            rect(25, 52, 3, 26, 1.5, INK, 0.2), rect(80, 52, 3, 26, 1.5, INK, 0.2),
            circle(20.5, 64, 4, L2["cyan"], sw=2), circle(75.5, 64, 4, L2["cyan"], sw=2)]
    return out


def i23_camera():
    out = [rect(29, 19, 28, 16, 4, L2["blue_hi"], sw=SW),
           rect(66, 23, 13, 8, 2.5, RED, sw=2.2),
           rect(9, 29, 78, 52, 9, L2["blue_hi"], sw=SW),
           rect(16, 33, 64, 4, 2, "#ffffff", 0.3),
           rect(12, 72, 72, 5, 2.5, INK, 0.25),
           rect(15, 37, 14, 9, 2.5, PAPER, sw=2),
           circle(48, 56, 21, SILVER, sw=SW),
           circle(48, 56, 14, L2["night"], sw=2.5),
           circle(48, 56, 8, L2["blue"], sw=1.5, so=0.5),
           circle(52, 60, 4, L2["cyan"], 0.5),
           circle(43.5, 51.5, 3.2, "#ffffff", 0.8),
           shadow_crescent(48, 56, 21, 21, 4)]
    return out


def i24_phone():
    out = [rect(25, 7, 46, 82, 9, "#3a3040", sw=SW),
           rect(29.5, 15, 37, 64, 4, L2["blue_hi"])]
    cols = [L2["cyan"], L2["magenta"], GOLD, GREEN, ORANGE, L2["purple"], RED, L2["cyan"], GOLD]
    for k in range(9):
        x, y = 33.5 + (k % 3) * 10.5, 21 + (k // 3) * 11.5
        out.append(rect(x, y, 8, 8, 2.5, cols[k]))
    out += [rect(33.5, 57, 29, 16, 3, "#ffffff", 0.18),
            poly([(29.5, 54), (58, 15), (66.5, 15), (29.5, 66)], "#ffffff", 0.15),
            rect(42, 9.5, 12, 3.5, 1.75, INK, 0.8),
            rect(42, 83, 12, 2.5, 1.25, "#ffffff", 0.5),
            rect(28, 11, 3, 30, 1.5, "#ffffff", 0.3)]
    return out


def i25_gamepad():
    body = "M24 32H72Q88 32 90 52Q92 73 81 77Q73 80 65 68L62 63H34L31 68Q23 80 15 77Q4 73 6 52Q8 32 24 32Z"
    out = [path(body, L2["purple"], sw=SW),
           rect(24, 36, 48, 4, 2, "#ffffff", 0.35),
           path("M66 67Q74 77 81 74Q87 70 87 60Q84 72 77 70Q71 68 66 63Z", INK, 0.2),
           path("M30 67Q22 77 15 74Q9 70 9 60Q12 72 19 70Q25 68 30 63Z", INK, 0.2),
           poly([(22, 44), (28, 44), (28, 50), (34, 50), (34, 56), (28, 56), (28, 62), (22, 62), (22, 56), (16, 56),
                 (16, 50), (22, 50)], PAPER, sw=2),
           rect(41, 46, 6, 3, 1.5, INK, 0.5), rect(49, 46, 6, 3, 1.5, INK, 0.5),
           circle(70, 44, 4, GOLD, sw=1.8), circle(70, 60, 4, GREEN, sw=1.8),
           circle(62, 52, 4, L2["cyan"], sw=1.8), circle(78, 52, 4, RED, sw=1.8)]
    return out


def i26_watch():
    out = [rect(36, 5, 24, 28, 4, BROWN, sw=SW), rect(36, 63, 24, 28, 4, BROWN, sw=SW),
           rect(39, 9, 3, 20, 1.5, "#ffffff", 0.3),
           circle(48, 80, 1.8, INK, 0.6), circle(48, 86, 1.8, INK, 0.6),
           rect(68, 44, 7, 8, 2, GOLD, sw=2),
           circle(48, 48, 23, GOLD, sw=SW),
           hi_crescent(48, 48, 23, 23, 2.5, 4),
           shadow_crescent(48, 48, 23, 23, 4),
           circle(48, 48, 16, PAPER, sw=2.2)]
    for k in range(12):
        a = math.radians(30 * k)
        r0 = 12 if k % 3 else 10.5
        out.append(line(48 + r0 * math.cos(a), 48 + r0 * math.sin(a), 48 + 14 * math.cos(a), 48 + 14 * math.sin(a),
                        INK, 1.8 if k % 3 == 0 else 1.2, 0.7))
    out += [line(48, 48, 48, 38, INK, 2.6, 0.9), line(48, 48, 56, 51, INK, 2.2, 0.9),
            line(48, 48, 41, 57, RED, 1.2), circle(48, 48, 2.2, RED_DK)]
    return out


def i27_laptop():
    out = [rect(18, 12, 60, 46, 6, SILVER, sw=SW),
           rect(23, 17, 50, 36, 3, L2["blue_hi"]),
           rect(28, 38, 6, 10, 1, L2["magenta"]), rect(37, 33, 6, 15, 1, L2["cyan"]), rect(46, 28, 6, 20, 1, GOLD),
           pline([(56, 44), (61, 36), (65, 39), (69, 26)], L2["cyan"], 2.2),
           poly([(23, 45), (50, 17), (58, 17), (23, 53)], "#ffffff", 0.12),
           path("M12 60H84L92 73Q93 79 87 79H9Q3 79 4 73Z", SILVER, sw=SW),
           poly([(19, 63), (77, 63), (81, 69), (15, 69)], INK, 0.45),
           rect(40, 71, 16, 4, 2, INK, 0.25),
           rect(10, 75.5, 76, 2.5, 1.25, INK, 0.2),
           rect(20, 14.5, 56, 2, 1, "#ffffff", 0.6)]
    return out


def i28_drone():
    out = []
    for (x, y) in [(20, 30), (76, 30), (20, 66), (76, 66)]:
        out += oline([(48, 48), (x, y)], "#3a3040", 4, 2.2)
    for (x, y) in [(20, 30), (76, 30), (20, 66), (76, 66)]:
        out += [ellipse(x, y - 5, 15, 4.5, "#d8f8ff", 0.55, sw=2, so=0.6),
                circle(x, y, 5.5, SILVER, sw=2.5), line(x, y - 5, x, y, INK, 2, 0.7)]
    out += [rect(33, 37, 30, 22, 9, L2["purple"], sw=SW),
            rect(38, 40.5, 20, 3.5, 1.75, "#ffffff", 0.4),
            circle(48, 62, 6.5, "#3a3040", sw=2.5),
            circle(48, 62, 3, L2["cyan"]),
            circle(40, 50, 2, GREEN), circle(56, 50, 2, RED)]
    return out


def i29_telescope():
    out = []
    for (x, y) in [(26, 90), (48, 91), (70, 90)]:
        out += oline([(48, 58), (x, y)], BROWN_DK, 4, 2.2)
    tube = [rect(6, 38, 11, 11, 2.5, SILVER, sw=2.5),
            rect(15, 34, 56, 19, 6, BLUE, sw=SW),
            rect(22, 37, 44, 3.5, 1.75, "#ffffff", 0.4),
            rect(22, 47, 44, 3, 1.5, INK, 0.2),
            rect(31, 32, 7, 23, 2, GOLD, sw=2.2),
            rect(67, 29, 17, 29, 5, BLUE_DK, sw=SW),
            ellipse(84, 43.5, 3, 11, L2["cyan"], sw=2)]
    out.append(g(tube, "rotate(-25 48 46)"))
    out.append(circle(48, 56, 5, GOLD, sw=2.5))
    return out


def i30_robot():
    out = [line(48, 17, 48, 9, INK, 2.5, 0.8), circle(48, 7, 4.5, RED, sw=2.2)]
    out += opath("M27 56L16 70", SILVER, 6, 2.5) + opath("M69 56L80 70", SILVER, 6, 2.5)
    out += [circle(15, 72, 5, BLUE, sw=2.2), circle(81, 72, 5, BLUE, sw=2.2),
            rect(33, 79, 11, 11, 3, SILVER, sw=2.5), rect(52, 79, 11, 11, 3, SILVER, sw=2.5),
            rect(26, 47, 44, 34, 8, BLUE, sw=SW),
            rect(30, 51, 4, 24, 2, "#ffffff", 0.35),
            rect(36, 56, 24, 15, 3, SILVER, sw=2),
            circle(42, 63.5, 2.8, RED), circle(49, 63.5, 2.8, GOLD), circle(56, 63.5, 2.8, GREEN),
            rect(42, 42, 12, 7, 2, SILVER, sw=2),
            rect(21, 23, 7, 13, 2.5, BLUE, sw=2.2), rect(68, 23, 7, 13, 2.5, BLUE, sw=2.2),
            rect(27, 15, 42, 29, 8, SILVER, sw=SW),
            rect(31, 18.5, 34, 3.5, 1.75, "#ffffff", 0.7),
            rect(30, 38, 36, 3.5, 1.75, INK, 0.15),
            circle(39.5, 29, 5, L2["cyan"], sw=2.2), circle(56.5, 29, 5, L2["cyan"], sw=2.2),
            circle(38, 27.5, 1.5, "#ffffff"), circle(55, 27.5, 1.5, "#ffffff"),
            rect(42, 36, 12, 3, 1.5, INK, 0.6)]
    return out


def i31_vase():
    vase = "M37 12H59V19Q59 25 55 29Q76 38 76 58Q76 80 60 88H36Q20 80 20 58Q20 38 41 29Q37 25 37 19Z"
    out = [path(vase, PAPER, sw=SW),
           path("M21.5 51Q48 57 74.5 51L75.8 61Q48 67 20.5 61Z", BLUE),
           path("M26 48Q48 53 70 48", "none", sw=2, so=1, sc=BLUE_DK),
           path("M23 66Q48 71 73 66", "none", sw=2, so=1, sc=BLUE_DK),
           circle(48, 77, 3, BLUE_DK), circle(42, 77, 2.5, BLUE), circle(54, 77, 2.5, BLUE),
           circle(48, 71.5, 2.5, BLUE), circle(48, 82, 2.2, BLUE),
           circle(48, 40, 3, BLUE),
           path("M29 42Q24 50 25 62Q26 72 31 78Q28 66 28.5 56Q29 48 33 40Z", "#ffffff", 0.6),
           path("M68 44Q74 54 72 66Q70 78 60 85Q67 74 68 64Q69 54 68 44Z", INK, 0.18),
           path(vase, "none", sw=SW),
           rect(34, 8, 28, 7, 3.5, L1["teal"], sw=2.5)]
    return out


def i32_crown():
    body = [(14, 34), (31, 52), (48, 22), (65, 52), (82, 34), (76, 74), (20, 74)]
    out = rare_bg() + [
        poly(body, GOLD, sw=SW),
        poly([(20, 45), (29, 56), (31, 66), (24, 66)], "#ffffff", 0.45),
        poly([(70, 52), (75, 46), (72, 68), (64, 68)], INK, 0.2),
        poly([(48, 40), (55, 50), (48, 60), (41, 50)], RED, sw=2.2),
        poly([(48, 42), (52, 48), (48, 48)], "#ffffff", 0.5),
        circle(14, 32, 4.5, GOLD_HI, sw=2.2), circle(48, 19.5, 5, GOLD_HI, sw=2.2), circle(82, 32, 4.5, GOLD_HI, sw=2.2),
        rect(17, 66, 62, 14, 4, GOLD, sw=SW),
        rect(22, 68.5, 52, 3, 1.5, "#ffffff", 0.5),
        circle(31, 74, 3.6, L2["cyan"], sw=1.8), circle(48, 74, 4.2, L2["magenta"], sw=1.8),
        circle(65, 74, 3.6, GREEN, sw=1.8),
        sparkle(80, 14, 5.5, "#ffffff", sw=1.5)]
    return out


CATALOGUE = [
    (i00_pen, "Pen", "Ручка"), (i01_pencil, "Pencil", "Карандаш"), (i02_notebook, "Notebook", "Блокнот"),
    (i03_cup, "Cup", "Чашка"), (i04_apple, "Apple", "Яблоко"), (i05_duck, "Duck", "Уточка"),
    (i06_yoyo, "Yo-yo", "Йо-йо"), (i07_sock, "Sock", "Носок"), (i08_key, "Key", "Ключ"),
    (i09_candle, "Candle", "Свеча"), (i10_golden_egg, "Golden Egg", "Фаберже"),
    (i11_umbrella, "Umbrella", "Зонт"), (i12_sneaker, "Sneaker", "Кроссовок"), (i13_hat, "Hat", "Шляпа"),
    (i14_sunglasses, "Sunglasses", "Очки"), (i15_perfume, "Perfume", "Духи"), (i16_teddy, "Teddy Bear", "Мишка"),
    (i17_skateboard, "Skateboard", "Скейт"), (i18_bouquet, "Bouquet", "Букет"), (i19_wallet, "Wallet", "Кошелёк"),
    (i20_record, "Vinyl", "Пластинка"), (i21_trophy, "Gold Cup", "Кубок"),
    (i22_headphones, "Headset", "Наушники"), (i23_camera, "Camera", "Камера"), (i24_phone, "Phone", "Телефон"),
    (i25_gamepad, "Gamepad", "Геймпад"), (i26_watch, "Watch", "Часы"), (i27_laptop, "Laptop", "Ноутбук"),
    (i28_drone, "Drone", "Дрон"), (i29_telescope, "Telescope", "Телескоп"), (i30_robot, "Robot", "Робот"),
    (i31_vase, "Vase", "Ваза"), (i32_crown, "Crown", "Корона"),
]


def build():
    import json
    assert len(CATALOGUE) == 33
    data = []
    for i, (fn, en, ru) in enumerate(CATALOGUE):
        write(f"items/item_{i:02d}.svg", 96, 96, fn())
        data.append({"index": i, "icon": f"items/item_{i:02d}.svg", "en": en, "ru": ru})
    with open(os.path.join(REPO, "data", "items_art.json"), "w") as fh:
        fh.write("[\n" + ",\n".join("  " + json.dumps(d, ensure_ascii=False) for d in data) + "\n]\n")
