"""The sponsor break (the local rewarded video) and the wheel's money-loss icon."""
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


def build():
    money_loss()
    bakery()
    bun()
