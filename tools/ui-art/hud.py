from common import *

BOLT = [(24, 3), (9.5, 25), (20, 25), (16, 41), (34.5, 17), (24.5, 17), (30.5, 3)]


def bolt(fill, hi_op=0.35, sh_op=0.2, dx=0.0, dy=0.0, s=1.0, sw=2.5):
    def t(p):
        return (dx + p[0] * s, dy + p[1] * s)
    out = [poly([t(p) for p in BOLT], fill, sw=sw)]
    out.append(poly([t(p) for p in [(24.5, 6.5), (14, 22.5), (17.5, 22.5), (26.5, 7)]], "#ffffff", hi_op))
    out.append(poly([t(p) for p in [(32.5, 18.5), (17, 39.5), (20, 30.5), (28.5, 21)]], INK, sh_op))
    return out


def energy():
    write("hud/energy_on.svg", 44, 44, bolt(GOLD))
    # An empty charge slot: dark, a faint highlight, so it reads as "spent" on every sky.
    write("hud/energy_off.svg", 44, 44, bolt(L1["road"], hi_op=0.18, sh_op=0.25))
    # Tintable ring, white with thin ink edges; the game reveals it with a radial fill amount.
    d = ring_path(26, 26, 24, 19)
    write("hud/energy_circle.svg", 52, 52,
          [path(d, "#ffffff", sw=1.5, extra='fill-rule="evenodd"')])


def badge():
    body = "M22 3L38.5 8.5Q39 28.5 22 41.5Q5 28.5 5.5 8.5Z"
    out = [path(body, BLUE, sw=2.5),
           path("M22 6.5L36 11Q36 27.5 22 38.5Z", INK, 0.2),
           path("M9 11L19 7.6L19 10.5L11.5 13Q12 23 16 29.5Q9.5 23.5 9 11Z", "#ffffff", 0.35),
           poly(star_pts(22, 20.5, 8.5, 3.8), GOLD, sw=2)]
    write("hud/badge.svg", 44, 44, out)


def coin(cx, cy, r, sw=2.5, dollar=True):
    out = [circle(cx, cy, r, GOLD, sw=sw),
           shadow_crescent(cx, cy, r, r, d=r * 0.22),
           hi_crescent(cx, cy, r, r, inset=2.5, d=r * 0.2),
           circle(cx, cy, r * 0.7, "none", sw=max(1.5, r * 0.1), so=1, sc=GOLD_DK)]
    if dollar:
        k = r / 16.0
        def p(x, y):
            return f"{n(cx + x * k)} {n(cy + y * k)}"
        d = (f"M{p(4.5, -5)}Q{p(2, -7)} {p(-1, -6.8)}Q{p(-4.5, -6.2)} {p(-4.3, -3)}Q{p(-4, -0.8)} {p(0, 0)}"
             f"Q{p(4.4, 1)} {p(4.4, 3.3)}Q{p(4.2, 6.6)} {p(0, 6.8)}Q{p(-3, 6.8)} {p(-5, 4.8)}")
        out.append(path(d, "none", sw=max(2, 2.6 * k), so=1, sc=GOLD_DK))
        out.append(line(cx, cy - 9.5 * k, cx, cy + 9.5 * k, GOLD_DK, max(2, 2.6 * k)))
    return out


def money():
    write("hud/money_coin.svg", 36, 36, coin(18, 18, 15.5))
    out = [rect(1.5, 5, 217, 42, 21, INK, 0.55, sw=2.5),
           rect(16, 9.5, 188, 7, 3.5, "#ffffff", 0.14),
           rect(16, 38, 188, 5, 2.5, INK, 0.2)]
    write("hud/money_panel.svg", 220, 52, out, border=[26, 23, 26, 23])


def round_button(face, lip, glyph, size=56):
    c = size / 2
    r = c - 4
    out = [circle(c, c + 3.5, r, lip, sw=2.5),
           circle(c, c - 0.5, r, face, sw=2.5),
           hi_crescent(c, c - 0.5, r, r, inset=3, d=5),
           crescent((c, c - 0.5, r - 1.2, r - 1.2), (c - 3, c - 3.5, r, r), INK, 0.2)]
    return out + glyph


def slash():
    return oline([(15.5, 13.5), (40.5, 38.5)], RED, 4.5, 2.2)


def glyph_speaker(waves=True):
    out = [poly([(14, 22), (19.5, 22), (27, 15.5), (27, 36.5), (19.5, 30), (14, 30)], "#ffffff", sw=2.2)]
    if waves:
        out += oline([(31, 20.5), (33.5, 26), (31, 31.5)], "#ffffff", 2.8, 2)
        out += oline([(35.5, 16.5), (39.5, 26), (35.5, 35.5)], "#ffffff", 2.8, 2)
    return out


def glyph_music():
    out = []
    out += oline([(24, 33), (24, 16)], "#ffffff", 2.8, 2)
    out += oline([(37, 30), (37, 13)], "#ffffff", 2.8, 2)
    out.append(poly([(23, 14.5), (38, 11), (38, 17.5), (23, 21)], "#ffffff", sw=2.2))
    out.append(g(ellipse(20.5, 33.5, 5, 3.8, "#ffffff", sw=2.2), "rotate(-20 20.5 33.5)"))
    out.append(g(ellipse(33.5, 30.5, 5, 3.8, "#ffffff", sw=2.2), "rotate(-20 33.5 30.5)"))
    return out


def glyph_vibration():
    out = [rect(21.5, 13, 13, 26, 3.5, "#ffffff", sw=2.2),
           rect(24.5, 16.5, 7, 15, 1.5, BLUE_DK, 0.5),
           circle(28, 35, 1.3, BLUE_DK, 0.7)]
    out += oline([(16.5, 19), (14, 22.5), (16.5, 26), (14, 29.5), (16.5, 33)], "#ffffff", 2.2, 1.8)
    out += oline([(39.5, 19), (42, 22.5), (39.5, 26), (42, 29.5), (39.5, 33)], "#ffffff", 2.2, 1.8)
    return out


def buttons():
    pause = [rect(19, 15, 7, 21, 2.5, "#ffffff", sw=2.2), rect(30, 15, 7, 21, 2.5, "#ffffff", sw=2.2)]
    play = [poly([(22, 14.5), (22, 36.5), (39, 25.5)], "#ffffff", sw=2.5)]
    write("hud/pause.svg", 56, 56, round_button(ORANGE, ORANGE_DK, pause))
    write("hud/play.svg", 56, 56, round_button(GREEN, GREEN_DK, play))
    write("hud/sound_on.svg", 56, 56, round_button(BLUE, BLUE_DK, glyph_speaker()))
    write("hud/sound_off.svg", 56, 56, round_button(BLUE, BLUE_DK, glyph_speaker(False) + slash()))
    write("hud/music_on.svg", 56, 56, round_button(BLUE, BLUE_DK, glyph_music()))
    write("hud/music_off.svg", 56, 56, round_button(BLUE, BLUE_DK, glyph_music() + slash()))
    write("hud/vibration_on.svg", 56, 56, round_button(BLUE, BLUE_DK, glyph_vibration()))
    write("hud/vibration_off.svg", 56, 56, round_button(BLUE, BLUE_DK, glyph_vibration() + slash()))


def satchel(ox=0.0, oy=0.0, s=1.0):
    def T(v):
        return v
    out = [ellipse(32, 60, 22, 3, INK, 0.25)]
    out += opath("M13 30Q11.5 6 32 6Q52.5 6 51 30", BROWN_DK, 4.5, 2.2)
    out += [rect(7, 24, 50, 34, 9, BROWN, sw=2.5),
            path("M52 27.5Q54 28 54 32V49Q54 55 48 55H14Q25 52.5 49 52Z", INK, 0.2),
            rect(11, 41, 4, 11, 2, "#ffffff", 0.35),
            path("M7 31Q7 24 16 24H48Q57 24 57 31V38Q57 44 50 44H14Q7 44 7 38Z", BROWN_DK, sw=2.5),
            rect(12, 27, 40, 3.5, 1.75, "#ffffff", 0.3),
            rect(27, 36, 10, 12, 3, GOLD, sw=2.2),
            rect(30, 40, 4, 4, 1, GOLD_DK)]
    return out


def misc():
    write("hud/inventory.svg", 64, 64, satchel())
    hand = ("M22 31L22 9.5Q22 4 27 4Q32 4 32 9.5L32 24.5Q33 21 37 21Q41.5 21 41.5 25.5"
            "Q42.5 23 46 23.5Q49.5 24 49.5 28.5Q50.5 27 52.5 27.8Q56 29 56 33.5L56 42"
            "Q56 54.5 44 55.5L31 55.5Q25 55.5 21 51L11.5 40.5Q9 37 12 34.8Q15 32.8 18.5 36Z")
    out = [path(hand, "#ffffff", sw=2.5),
           path("M52.5 33Q53 44 49 50Q45 53 36 53Q46 50.5 48.5 44Q50.5 38 52.5 33Z", INK, 0.15),
           rect(24.5, 8, 3, 16, 1.5, BLUE, 0.22),
           detail([(32, 24.5), (32, 32)], 2, 0.6),
           detail([(41.5, 25.5), (41.5, 32.5)], 2, 0.6),
           detail([(49.5, 28.5), (49.5, 33.5)], 2, 0.6),
           rect(25.5, 54, 26, 8, 3, BLUE, sw=2.5),
           rect(28, 56, 20, 2, 1, "#ffffff", 0.35)]
    write("hud/hand_pointer.svg", 64, 64, out,
          note="fingertip (hotspot) at (27, 4)")
    write("hud/shadow_dot.svg", 48, 16, [ellipse(24, 8, 22, 6, INK, 0.25)])
    hints()


# The tutorial's marks beside the hand: the arrow of the left swipe that opens the menu, and the ring
# a tap leaves on the suggest button.
def hints():
    arrow = "M10 36L52 8Q58 4 58 11L58 24L184 24Q192 24 192 32L192 40Q192 48 184 48L58 48L58 61Q58 68 52 64Z"
    write("hud/hint_arrow.svg", 200, 72,
          [path(arrow, "#ffffff", 0.92, sw=3),
           path("M64 28L182 28Q186 28 186 31L186 33L64 33Z", "#ffffff", 0.35),
           path("M58 43L186 43Q186 46 182 46L58 46Z", INK, 0.2),
           path("M20 36L52 15L52 20Z", BLUE, 0.35)],
          note="points left; the tip at (10, 36)")
    write("hud/tap_ring.svg", 64, 64,
          [circle(32, 32, 26, "#ffffff", 0.25, sw=4, so=0.95, sc="#ffffff"),
           circle(32, 32, 29, "none", sw=2, so=0.5)])
    key_caps()


# The keys beside the hints once the keys or a controller are in use: a light keyboard cap on its
# dark lip (stretched for a wide key such as Enter), the controller's d-pad and its green A button.
# Their labels (an arrow, a key's name) are drawn on top in code.
def key_caps():
    write("hud/key_cap.svg", 64, 60,
          [rect(3, 6, 58, 51, 12, INK, 0.8),
           rect(3, 3, 58, 49, 12, PAPER, sw=3),
           rect(9, 7, 46, 31, 8, "#ffffff", 0.7)],
          border=[16, 16, 16, 20])
    arms = ("M24 5L40 5Q43 5 43 8L43 24L59 24Q62 24 62 27L62 39Q62 42 59 42L43 42L43 58Q43 61 40 61"
            "L24 61Q21 61 21 58L21 42L5 42Q2 42 2 39L2 27Q2 24 5 24L21 24L21 8Q21 5 24 5Z")
    write("hud/pad_dpad.svg", 64, 64,
          [path(arms, "#4a4257", sw=3),
           path("M24 8L40 8L40 24L24 24Z", "#ffffff", 0.12),
           circle(32, 33, 6, INK, 0.5)])
    write("hud/pad_button.svg", 60, 60,
          [circle(30, 32, 26, INK, 0.8),
           circle(30, 29, 25, "#3fae5a", sw=3),
           ellipse(30, 21, 16, 10, "#ffffff", 0.3)])


def build():
    energy()
    badge()
    money()
    buttons()
    misc()
