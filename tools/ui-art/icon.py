from common import *
import hud

def build():
    W = 256
    out = [rect(0, 0, W, W, 56, BLUE)]
    for i in range(12):
        a = i * 30 + 15
        out.append(poly(sector(128, 120, 0, 190, a - 7, a + 7, 4), "#ffffff", 0.12))
    out += [circle(128, 120, 96, "#ffffff", 0.12),
            path("M0 200H256V200Q256 256 200 256H56Q0 256 0 200Z", BLUE_DK, 0.35),
            ellipse(54, 160, 15, 18, "#ffc49a", sw=5),
            ellipse(122, 150, 76, 72, SKIN[0], sw=6),
            crescent((122, 150, 76, 72), (108, 136, 76, 72), INK, 0.2, 200),
            ellipse(132, 152, 9.5, 13, INK, 0.9), ellipse(174, 152, 9.5, 13, INK, 0.9),
            circle(135, 146, 3.5, "#ffffff"), circle(177, 146, 3.5, "#ffffff"),
            ellipse(126, 182, 12, 8, "#ff8f8f", 0.55),
            path("M136 188Q156 206 182 184", "none", sw=5.5, so=0.85),
            circle(196, 166, 11, "#ffc49a", sw=4.5),
            path("M52 132Q44 168 66 176Q62 150 80 128Z", "#7a4a2e", sw=4.5),
            path("M178 114Q232 108 246 126Q224 142 178 136Z", ORANGE_DK, sw=5),
            path("M46 128Q42 40 122 38Q200 40 198 128Z", ORANGE, sw=6),
            path("M150 48Q196 64 192 124L160 124Q168 76 150 48Z", INK, 0.2),
            path("M66 104Q68 62 106 52Q84 72 82 104Z", "#ffffff", 0.35),
            rect(42, 114, 162, 20, 10, PAPER, sw=5),
            circle(122, 38, 11, ORANGE_DK, sw=4.5)]
    out += hud.coin(200, 206, 40, sw=5)
    out += [sparkle(236, 170, 10, "#ffffff", sw=2.5), sparkle(160, 236, 6, "#ffffff", sw=2)]
    write("icon/haggle-street.svg", W, W, out)
