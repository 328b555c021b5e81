"""The pictures that are more than a symbol: frames, badges, faces, banners, level icons, the
title artwork, the loading picture and the cross-promotion icons. Each function paints a
sprite of the given size into a cairo context; catalog.py says which sprite uses which."""

import math
import random

import cairo

from draw import (OUTLINE, bevel_box, disc_badge, glyph, radial, rgba, rounded_rect, shade,
                  text, vertical)
from glyphs import GLYPHS


# ---- frames, drawn light so that the game tints them with the element's colour ----

def button_frame(cr, w, h):
    """A raised key: a dark outline, a darker lip along the bottom, a face lit from above
    with a gloss over its top half."""
    r = 22
    rounded_rect(cr, 0, 0, w, h, r)
    cr.set_source_rgba(*OUTLINE, 0.92)
    cr.fill()
    rounded_rect(cr, 4, 4, w - 8, h - 8, r - 4)
    cr.set_source_rgb(0.42, 0.42, 0.44)
    cr.fill()
    rounded_rect(cr, 4, 4, w - 8, h - 15, r - 4)
    cr.set_source(vertical(4, h - 11, [(0, (1, 1, 1)), (0.55, (0.84, 0.84, 0.86)), (1, (0.7, 0.7, 0.72))]))
    cr.fill()
    rounded_rect(cr, 9, 8, w - 18, (h - 15) * 0.42, r - 8)
    cr.set_source(vertical(8, h * 0.45, [(0, (1, 1, 1, 0.75)), (1, (1, 1, 1, 0.1))]))
    cr.fill()


def panel_frame(cr, w, h):
    rounded_rect(cr, 0, 0, w, h, 28)
    cr.set_source_rgba(0.55, 0.75, 1.0, 0.95)
    cr.fill()
    rounded_rect(cr, 4, 4, w - 8, h - 8, 24)
    cr.set_source(vertical(0, h, [(0, (0.16, 0.20, 0.30, 0.96)), (1, (0.07, 0.09, 0.15, 0.96))]))
    cr.fill()
    rounded_rect(cr, 10, 10, w - 20, h - 20, 19)
    cr.set_source_rgba(1, 1, 1, 0.10)
    cr.set_line_width(2)
    cr.stroke()


def bar_frame(cr, w, h):
    bevel_box(cr, 0, 0, w, h, h / 2, (0.9, 0.9, 0.9), outline=3, depth=0.35)


def stick_base(cr, w, h):
    c = w / 2
    cr.arc(c, c, c - 2, 0, 2 * math.pi)
    cr.set_source(radial(c, c, c, [(0, (1, 1, 1, 0.05)), (0.8, (1, 1, 1, 0.22)), (1, (1, 1, 1, 0.35))]))
    cr.fill_preserve()
    cr.set_source_rgba(1, 1, 1, 0.85)
    cr.set_line_width(6)
    cr.stroke()
    for a in range(4):  # the four directions
        cr.save()
        cr.translate(c, c)
        cr.rotate(a * math.pi / 2)
        cr.move_to(c * 0.72, -c * 0.12)
        cr.line_to(c * 0.86, 0)
        cr.line_to(c * 0.72, c * 0.12)
        cr.close_path()
        cr.set_source_rgba(1, 1, 1, 0.7)
        cr.fill()
        cr.restore()


def stick_knob(cr, w, h):
    disc_badge(cr, w, (0.85, 0.88, 0.92))


# ---- icons in colour ----

def sound_badge(cr, w, h, on):
    disc_badge(cr, w, (0.15, 0.5, 0.9) if on else (0.45, 0.48, 0.55))
    speaker = [("poly", [(18, 38), (34, 38), (54, 20), (54, 80), (34, 62), (18, 62)])]
    if on:
        speaker += [("arc", 56, 50, 14, -50, 50, 6), ("arc", 56, 50, 26, -50, 50, 6)]
    else:
        speaker += [("line", [(64, 36), (84, 64)], 7), ("line", [(84, 36), (64, 64)], 7)]
    glyph(cr, speaker, w * 0.18, h * 0.18, w * 0.64, outline_width=5)


def coin(cr, w, h):
    c = w / 2
    cr.arc(c, c, c - 2, 0, 2 * math.pi)
    cr.set_source_rgb(*shade((0.85, 0.6, 0.05), -0.4))
    cr.fill()
    cr.arc(c, c, c - 8, 0, 2 * math.pi)
    cr.set_source(radial(c * 0.75, c * 0.7, c * 1.3, [(0, (1, 0.95, 0.55)), (0.55, (0.98, 0.78, 0.15)),
                                                      (1, (0.75, 0.5, 0.05))]))
    cr.fill()
    cr.arc(c, c, c * 0.68, 0, 2 * math.pi)
    cr.set_source_rgba(0.6, 0.38, 0.02, 0.8)
    cr.set_line_width(w * 0.04)
    cr.stroke()
    text(cr, "$", c, c + 2, w * 0.62, fill=(1, 0.93, 0.55), outline=(0.55, 0.33, 0.0), width=w * 0.04)


def skull(cr, w, h):
    shapes = [("circle", 50, 42, 34), ("rect", 30, 56, 40, 30, 8),
              ("circle-", 37, 44, 10), ("circle-", 63, 44, 10), ("poly-", [(50, 56), (44, 68), (56, 68)]),
              ("line-", [(40, 76), (40, 86)], 4), ("line-", [(50, 76), (50, 86)], 4),
              ("line-", [(60, 76), (60, 86)], 4)]
    glyph(cr, shapes, 4, 4, w - 8, color=(0.96, 0.94, 0.88), outline_width=6)


def lock(cr, w, h):
    rounded_rect(cr, 2, 2, w - 4, h - 4, w * 0.16)
    cr.set_source_rgba(0.03, 0.04, 0.08, 0.72)
    cr.fill()
    s = w * 0.56
    x, y = (w - s) / 2, (h - s) / 2
    body = [("arc", 50, 40, 22, 180, 360, 10), ("line", [(28, 40), (28, 50)], 10),
            ("line", [(72, 40), (72, 50)], 10), ("rect", 16, 48, 68, 46, 10),
            ("circle-", 50, 66, 7), ("rect-", 47, 66, 6, 16, 2)]
    glyph(cr, body, x, y, s, color=(1.0, 0.8, 0.2), outline_width=5)


def minimap_icon(cr, w, h, name):
    looks = {
        "player": ((0.25, 0.9, 0.35), [("poly", [(50, 8), (86, 88), (50, 70), (14, 88)])]),
        "teleport": ((0.3, 0.9, 1.0), GLYPHS["teleport"]),
        "key": ((1.0, 0.82, 0.2), [("ring", 30, 50, 18, 12), ("line", [(48, 50), (92, 50)], 12),
                                   ("line", [(78, 50), (78, 68)], 10), ("line", [(90, 50), (90, 66)], 10)]),
        "portal": ((0.8, 0.4, 1.0), [("ring", 50, 50, 38, 10), ("arc", 50, 50, 22, 0, 250, 10),
                                     ("circle", 50, 50, 8)]),
    }
    color, shapes = looks[name]
    glyph(cr, shapes, 2, 2, w - 4, color=color, outline_width=10)


# ---- the robots' faces, from the robot table ----

def face(cr, w, h, robot, index):
    base = robot["color"]
    rounded_rect(cr, 2, 2, w - 4, h - 4, w * 0.2)
    cr.set_source(vertical(0, h, [(0, (0.2, 0.24, 0.32)), (1, (0.06, 0.07, 0.1))]))
    cr.fill()
    # The head: a bevelled helmet in the robot's colour, with a visor of its own shape.
    bevel_box(cr, w * 0.16, h * 0.14, w * 0.68, h * 0.72, w * (0.12 + 0.06 * (index % 2)), base,
              outline=w * 0.03, depth=0.4)
    visor = (1.0, 0.85, 0.2) if index == 3 else (0.4, 0.95, 1.0)
    cr.set_source(vertical(h * 0.35, h * 0.55, [(0, shade(visor, 0.5)), (1, visor)]))
    if index % 2 == 0:
        rounded_rect(cr, w * 0.26, h * 0.36, w * 0.48, h * 0.16, h * 0.08)  # one band
        cr.fill()
    else:
        for x in (0.28, 0.56):  # two eyes
            rounded_rect(cr, w * x, h * 0.36, w * 0.16, h * 0.14, h * 0.05)
            cr.fill()
    cr.set_source_rgba(*OUTLINE, 0.85)
    for i in range(3):  # the grille
        rounded_rect(cr, w * (0.36 + 0.1 * i), h * 0.62, w * 0.06, h * 0.14, w * 0.02)
        cr.fill()
    # Antennas or horns, so the four read apart even small.
    cr.set_source_rgb(*shade(base, -0.3))
    if index in (1, 3):
        for x, d in ((0.24, -1), (0.76, 1)):
            cr.move_to(w * x, h * 0.2)
            cr.line_to(w * (x + d * 0.1), h * 0.04)
            cr.line_to(w * (x + d * 0.02), h * 0.22)
            cr.close_path()
            cr.fill()
    else:
        rounded_rect(cr, w * 0.47, h * 0.02, w * 0.06, h * 0.14, w * 0.02)
        cr.fill()


# ---- banners, the title and pictures ----

def ribbon(cr, w, h, base, label=None):
    """A banner with folded tails; its middle stretches, its tails keep their shape."""
    tail = h * 0.9
    for side in (0, 1):
        x = 0 if side == 0 else w - tail
        cr.move_to(x + (0 if side == 0 else tail), h * 0.26)
        cr.line_to(x + (tail if side == 0 else 0), h * 0.26)
        cr.line_to(x + (tail if side == 0 else 0), h * 0.98)
        cr.line_to(x + (0 if side == 0 else tail), h * 0.98)
        cr.line_to(x + (tail * 0.35 if side == 0 else tail * 0.65), h * 0.62)
        cr.close_path()
        cr.set_source_rgb(*shade(base, -0.45))
        cr.fill_preserve()
        cr.set_source_rgba(*OUTLINE, 0.9)
        cr.set_line_width(3)
        cr.stroke()
    bevel_box(cr, tail * 0.6, h * 0.08, w - tail * 1.2, h * 0.8, h * 0.14, base, outline=4, depth=0.35)
    if label:
        text(cr, label, w / 2, h * 0.48, h * 0.55, max_width=w - tail * 1.6)


def skyline(cr, w, h, top, seed, color, windows=None):
    """Blocks of a city against the sky, from a seeded random layout."""
    rnd = random.Random(seed)
    x = -rnd.uniform(0, 30)
    while x < w:
        bw = rnd.uniform(w * 0.05, w * 0.12)
        bh = rnd.uniform(0.35, 1.0) * (h - top)
        cr.rectangle(x, h - bh, bw, bh)
        cr.set_source_rgba(*rgba(color))
        cr.fill()
        if windows:
            for wy in range(int(h - bh + 10), int(h - 6), 14):
                for wx in range(int(x + 6), int(x + bw - 8), 12):
                    if rnd.random() < 0.45:
                        cr.rectangle(wx, wy, 5, 7)
                        cr.set_source_rgba(*rgba(windows))
                        cr.fill()
        x += bw + rnd.uniform(2, 10)


def title_logo(cr, w, h):
    # A badge behind the name: the city at dusk in a rounded frame.
    rounded_rect(cr, w * 0.04, h * 0.1, w * 0.92, h * 0.8, h * 0.18)
    cr.set_source(vertical(0, h, [(0, (0.08, 0.1, 0.25)), (0.7, (0.55, 0.2, 0.35)), (1, (0.95, 0.5, 0.2))]))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    skyline(cr, w, h * 0.9, h * 0.35, 7, (0.04, 0.05, 0.1, 0.9), windows=(1, 0.85, 0.4, 0.8))
    cr.restore()
    rounded_rect(cr, w * 0.04, h * 0.1, w * 0.92, h * 0.8, h * 0.18)
    cr.set_source_rgba(0.55, 0.8, 1.0, 1)
    cr.set_line_width(6)
    cr.stroke()
    metal = vertical(h * 0.2, h * 0.75, [(0, (1, 1, 1)), (0.45, (0.75, 0.85, 0.95)), (0.5, (0.35, 0.45, 0.6)),
                                         (1, (0.85, 0.9, 1.0))])
    text(cr, "ROBOT CITY", w / 2 + 5, h * 0.5 + 6, h * 0.62, fill=(0, 0, 0, 0.5), outline=None)
    text(cr, "ROBOT CITY", w / 2, h * 0.5, h * 0.62, fill=metal, outline=OUTLINE, width=h * 0.05,
         max_width=w * 0.84)
    rounded_rect(cr, w * 0.3, h * 0.78, w * 0.4, h * 0.16, h * 0.08)
    cr.set_source_rgb(0.95, 0.35, 0.1)
    cr.fill()
    text(cr, "TRANSFORM  -  FIGHT  -  SAVE THE CITY", w / 2, h * 0.86, h * 0.1, outline=None,
         max_width=w * 0.36)


def loading_art(cr, w, h):
    cr.rectangle(0, 0, w, h)
    cr.set_source(vertical(0, h, [(0, (0.05, 0.07, 0.2)), (0.55, (0.45, 0.2, 0.4)), (0.8, (0.95, 0.5, 0.25)),
                                  (1, (0.2, 0.1, 0.15))]))
    cr.fill()
    cr.arc(w * 0.72, h * 0.62, h * 0.16, 0, 2 * math.pi)  # the setting sun
    cr.set_source_rgba(1, 0.75, 0.35, 0.85)
    cr.fill()
    skyline(cr, w, h * 0.95, h * 0.45, 3, (0.2, 0.12, 0.25, 0.8))
    skyline(cr, w, h, h * 0.6, 11, (0.05, 0.04, 0.09), windows=(1, 0.8, 0.35, 0.9))
    # The robot, a giant silhouette striding over the blocks.
    cr.save()
    cr.translate(w * 0.3, h * 0.16)
    s = h / 100.0
    cr.scale(s, s)
    cr.set_source_rgb(0.03, 0.03, 0.06)
    for x, y, bw, bh, r in ((-9, 0, 18, 14, 4), (-18, 15, 36, 30, 6), (-30, 16, 10, 30, 4), (20, 16, 10, 30, 4),
                            (-15, 46, 12, 38, 4), (3, 46, 12, 38, 4), (-18, 82, 16, 6, 2), (2, 82, 16, 6, 2)):
        rounded_rect(cr, x, y, bw, bh, r)
        cr.fill()
    cr.set_source_rgb(0.4, 0.95, 1.0)
    rounded_rect(cr, -6, 5, 12, 3, 1.5)
    cr.fill()
    cr.restore()


def level_icon(cr, w, h, number, color):
    bevel_box(cr, 2, 2, w - 4, h - 4, w * 0.18, color, outline=5, depth=0.4)
    cr.save()
    rounded_rect(cr, 7, 7, w - 14, h - 14, w * 0.15)
    cr.clip()
    skyline(cr, w, h - 7, h * 0.62, number, (0, 0, 0, 0.3))
    cr.restore()
    text(cr, str(number), w / 2, h * 0.46, h * 0.62, width=h * 0.06)


def promo_icon(cr, w, h, title, color, symbol):
    bevel_box(cr, 2, 2, w - 4, h - 4, w * 0.2, color, outline=5, depth=0.45)
    glyph(cr, GLYPHS[symbol], w * 0.22, h * 0.1, w * 0.56)
    text(cr, title, w / 2, h * 0.8, h * 0.16, max_width=w * 0.84)


def offer_banner(cr, w, h, title, color, symbol):
    bevel_box(cr, 2, 2, w - 4, h - 4, h * 0.16, color, outline=5, depth=0.45)
    cr.save()
    rounded_rect(cr, 7, 7, w - 14, h - 14, h * 0.13)
    cr.clip()
    skyline(cr, w, h - 7, h * 0.55, len(title), (0, 0, 0, 0.25))
    cr.restore()
    glyph(cr, GLYPHS[symbol], w * 0.05, h * 0.22, h * 0.5)
    text(cr, title, w * 0.66, h * 0.4, h * 0.3, max_width=w * 0.56)
    rounded_rect(cr, w * 0.48, h * 0.62, w * 0.36, h * 0.22, h * 0.11)
    cr.set_source_rgb(0.1, 0.65, 0.2)
    cr.fill()
    text(cr, "PLAY NOW", w * 0.66, h * 0.73, h * 0.15, outline=None)


def time_up(cr, w, h):
    ribbon(cr, w, h, (0.85, 0.2, 0.12), "TIME UP!")


def icon(cr, w, h, symbol):
    glyph(cr, GLYPHS[symbol], 6, 6, w - 12)
