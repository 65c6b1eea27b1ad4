"""The trader's reaction to a missed price: the speech bubble, its three faces and the HUD toggle."""
from common import *
import hud

BUBBLE_W, BUBBLE_H = 260, 112
TAIL_X = 140  # the tail points down at the trader's slot, just right of the middle


def bubble():
    # A round speech bubble on paper with its tail at the bottom; the face sits left, the words right.
    W, H = BUBBLE_W, BUBBLE_H
    body_h = H - 22
    tail = [(TAIL_X - 18, body_h - 6), (TAIL_X + 14, body_h - 6), (TAIL_X + 6, H - 4)]
    out = [rect(6, 8, W - 10, body_h - 4, 34, INK, 0.22),
           poly([(x + 3, y + 3) for x, y in tail], INK, 0.22),
           poly(tail, PAPER, sw=2.5),
           rect(3, 3, W - 10, body_h - 6, 34, PAPER, sw=2.5),
           # the tail's root, painted over the body's outline so that both read as one shape
           poly([(TAIL_X - 15.5, body_h - 10), (TAIL_X + 11.5, body_h - 10), (TAIL_X + 5.5, body_h - 2),
                 (TAIL_X - 11, body_h - 2)], PAPER),
           rect(14, 10, W - 60, 10, 5, "#ffffff", 0.7),
           rect(20, body_h - 18, W - 44, 8, 4, INK, 0.08)]
    write("ui/reaction_bubble.svg", W, H, out,
          note=f"the body is y 3..{body_h - 3}; face at x 12..68, words x 74..{W - 14}")


def face_base(fill):
    c = 28
    return [circle(c, c, 24, fill, sw=2.5), hi_crescent(c, c, 24, 24, 3, 4), shadow_crescent(c, c, 24, 24, 5)]


def frown():
    # Too much: brows down toward the nose, a downturned mouth, cross red cheeks.
    out = face_base(GOLD)
    out += [line(14, 19, 23, 23, INK, 3, 0.85), line(42, 19, 33, 23, INK, 3, 0.85),
            circle(20, 28, 3.2, INK, 0.85), circle(36, 28, 3.2, INK, 0.85),
            path("M19 42 Q28 34 37 42", "none", sw=3, so=0.85),
            ellipse(13, 35, 4.5, 2.5, RED, 0.45), ellipse(43, 35, 4.5, 2.5, RED, 0.45)]
    write("ui/reaction_frown.svg", 56, 56, out)


def puzzled():
    # Too cheap: one brow up, one flat, a wavy mouth, a small question mark.
    out = face_base(GOLD)
    out += [path("M14 20 Q19 14 24 18", "none", sw=3, so=0.85), line(33, 21, 42, 21, INK, 3, 0.85),
            circle(19, 27, 3.2, INK, 0.85), circle(37, 27, 3.2, INK, 0.85),
            path("M18 40 Q23 36 28 40 Q33 44 38 39", "none", sw=3, so=0.85)]
    out += oline([(45, 8), (49, 5), (52, 8), (49, 12), (49, 14.5)], BLUE, 2.2, 1.6)
    out.append(circle(49, 19, 1.8, BLUE, sw=1.5))
    write("ui/reaction_puzzled.svg", 56, 56, out)


def eager():
    # Close: raised brows, shining eyes and a wide open smile.
    out = face_base(GOLD)
    out += [path("M13 17 Q18 12 24 15", "none", sw=3, so=0.85), path("M32 15 Q38 12 43 17", "none", sw=3, so=0.85),
            circle(19, 25, 4, INK, 0.85), circle(37, 25, 4, INK, 0.85),
            circle(20.5, 23.5, 1.4, "#ffffff"), circle(38.5, 23.5, 1.4, "#ffffff"),
            path("M16 33 Q28 33 40 33 Q37 46 28 46 Q19 46 16 33Z", RED_DK, sw=2.5),
            path("M20 35.5 Q28 36 36 35.5 Q35 39 28 39 Q21 39 20 35.5Z", "#ffffff", 0.85),
            ellipse(12, 33, 4, 2.5, RED, 0.35), ellipse(44, 33, 4, 2.5, RED, 0.35)]
    write("ui/reaction_eager.svg", 56, 56, out)


def glyph_bubble():
    # A speech bubble with an ellipsis: the trader's word.
    out = [rect(11.5, 13, 33, 22, 10, "#ffffff", sw=2.2),
           poly([(18, 33), (26, 33), (16, 42)], "#ffffff", sw=2.2),
           rect(18, 31, 9, 4, 0, "#ffffff")]
    out += [circle(20, 24, 2.3, BLUE_DK), circle(28, 24, 2.3, BLUE_DK), circle(36, 24, 2.3, BLUE_DK)]
    return out


def toggle():
    write("hud/reaction_on.svg", 56, 56, hud.round_button(BLUE, BLUE_DK, glyph_bubble()))
    write("hud/reaction_off.svg", 56, 56, hud.round_button(BLUE, BLUE_DK, glyph_bubble() + hud.slash()))


def build():
    bubble()
    frown()
    puzzled()
    eager()
    toggle()
