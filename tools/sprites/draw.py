"""Drawing helpers over cairo: rounded shapes, bevelled fills, outlined text and the glyph
language of glyphs.py. Every function draws into a cairo context in the sprite's own pixels."""

import math

import cairo

# The display font the game's titles use (Debian's fonts-bebas-neue), found by fontconfig.
DISPLAY_FONT = "Bebas Neue"
BODY_FONT = "DejaVu Sans"

OUTLINE = (0.06, 0.07, 0.10)


def rounded_rect(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def vertical(y0, y1, stops):
    """A vertical gradient: stops are (offset, (r, g, b[, a]))."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    for offset, c in stops:
        g.add_color_stop_rgba(offset, *rgba(c))
    return g


def radial(cx, cy, r, stops):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for offset, c in stops:
        g.add_color_stop_rgba(offset, *rgba(c))
    return g


def rgba(c):
    return tuple(c) if len(c) == 4 else tuple(c) + (1.0,)


def shade(c, k):
    """A colour lighter (k > 0) or darker (k < 0), k in -1..1."""
    if k >= 0:
        return tuple(v + (1 - v) * k for v in c[:3])
    return tuple(v * (1 + k) for v in c[:3])


def bevel_box(cr, x, y, w, h, r, base, outline=4.0, depth=0.35):
    """A raised, rounded box: a dark outline, a gradient from light to dark, a highlight along
    the top edge and a shadow along the bottom."""
    rounded_rect(cr, x, y, w, h, r)
    cr.set_source_rgba(*OUTLINE, 0.9)
    cr.fill()
    i = outline
    rounded_rect(cr, x + i, y + i, w - 2 * i, h - 2 * i, r - i)
    cr.set_source(vertical(y, y + h, [(0, shade(base, depth)), (0.5, base), (1, shade(base, -depth))]))
    cr.fill()
    # The highlight: a thin light band just inside the top edge.
    cr.save()
    rounded_rect(cr, x + i, y + i, w - 2 * i, h - 2 * i, r - i)
    cr.clip()
    rounded_rect(cr, x + i + 2, y + i + 2, w - 2 * i - 4, (h - 2 * i) * 0.45, r - i - 2)
    cr.set_source(vertical(y + i, y + h * 0.5, [(0, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0.0))]))
    cr.fill()
    cr.restore()


def disc_badge(cr, size, base):
    """A round, bevelled badge filling a square sprite."""
    c = size / 2
    cr.arc(c, c, c - 1, 0, 2 * math.pi)
    cr.set_source_rgba(*OUTLINE, 0.9)
    cr.fill()
    cr.arc(c, c, c - 6, 0, 2 * math.pi)
    cr.set_source(radial(c * 0.8, c * 0.6, c * 1.2, [(0, shade(base, 0.45)), (0.6, base),
                                                      (1, shade(base, -0.45))]))
    cr.fill()
    cr.arc(c, c * 0.78, c * 0.62, math.pi, 2 * math.pi)
    cr.set_source(vertical(c * 0.15, c * 0.8, [(0, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0))]))
    cr.fill()


def text(cr, s, cx, cy, size, fill=(1, 1, 1), outline=OUTLINE, width=None, font=DISPLAY_FONT,
         max_width=None):
    """Outlined text centred on (cx, cy); shrunk to fit max_width."""
    cr.select_font_face(font, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(size)
    ext = cr.text_extents(s)
    if max_width and ext.width > max_width:
        cr.set_font_size(size * max_width / ext.width)
        ext = cr.text_extents(s)
    cr.move_to(cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2)
    cr.text_path(s)
    if outline is not None:
        cr.set_source_rgba(*rgba(outline))
        cr.set_line_width(width if width is not None else max(2.0, size * 0.12))
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.stroke_preserve()
    cr.set_source(fill) if isinstance(fill, cairo.Pattern) else cr.set_source_rgba(*rgba(fill))
    cr.fill()


def glyph_path(cr, shape):
    """Adds one glyph shape to the path (100 x 100 units); returns the line width for
    stroked shapes, or None for filled ones."""
    kind = shape[0].rstrip("-")
    if kind == "circle":
        _, cx, cy, r = shape
        cr.new_sub_path()
        cr.arc(cx, cy, r, 0, 2 * math.pi)
        return None
    if kind == "ring":
        _, cx, cy, r, w = shape
        cr.new_sub_path()
        cr.arc(cx, cy, r, 0, 2 * math.pi)
        return w
    if kind == "arc":
        _, cx, cy, r, a0, a1, w = shape
        cr.new_sub_path()
        cr.arc(cx, cy, r, math.radians(a0), math.radians(a1))
        return w
    if kind == "poly":
        pts = shape[1]
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        cr.close_path()
        return None
    if kind == "line":
        pts, w = shape[1], shape[2]
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        return w
    if kind == "rect":
        _, x, y, w, h, r = shape
        rounded_rect(cr, x, y, w, h, r)
        return None
    if kind == "text":
        _, s, size = shape
        cr.select_font_face(DISPLAY_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        cr.set_font_size(size)
        ext = cr.text_extents(s)
        cr.move_to(50 - ext.x_bearing - ext.width / 2, 50 - ext.y_bearing - ext.height / 2)
        cr.text_path(s)
        return None
    raise ValueError("unknown glyph shape %r" % (shape[0],))


def glyph(cr, shapes, x, y, size, color=(1, 1, 1), outline=OUTLINE, outline_width=9.0):
    """A glyph of glyphs.py scaled into the square (x, y, size): its outline first, then the
    shapes in colour on a layer of their own, so that cutting shapes punch through it."""
    cr.save()
    cr.translate(x, y)
    cr.scale(size / 100.0, size / 100.0)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    for pass_outline in (True, False):
        cr.push_group()
        for shape in shapes:
            cuts = shape[0].endswith("-")
            if pass_outline and cuts:
                continue
            width = glyph_path(cr, shape)
            cr.set_operator(cairo.OPERATOR_CLEAR if cuts else cairo.OPERATOR_OVER)
            cr.set_source_rgba(*rgba(outline if pass_outline else color))
            if width is None:
                if pass_outline:
                    cr.set_line_width(outline_width * 2)
                    cr.stroke_preserve()
                cr.fill()
            else:
                cr.set_line_width(width + (outline_width * 2 if pass_outline else 0))
                cr.stroke()
        cr.set_operator(cairo.OPERATOR_OVER)
        cr.pop_group_to_source()
        cr.paint()
    cr.restore()
