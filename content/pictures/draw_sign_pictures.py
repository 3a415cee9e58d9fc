#!/usr/bin/python3
"""Draws the thirteen tree-sign pictures that Lindenmere shows.

Run with Debian's python3 and python3-pil:

    /usr/bin/python3 draw_sign_pictures.py

Each picture is a 125 x 129 baseline JPEG written beside this script: the
sign's ogham letter cut into a standing stone on the left, a small drawing of
the tree on the right, the tree's name on top and the ogham name below.

Beside each one goes the same picture drawn afresh at twice the size,
250 x 258 (NN-name@2x.jpg), for screens with two device pixels to the pixel;
an enlarged small picture would blur its lettering and fine lines there.

The output is byte-for-byte repeatable: every scatter of leaves or blossoms
comes from a random generator seeded with the picture number.
"""

import math
import os
import random

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

W, H = 125, 129
# Shapes are drawn four times larger and scaled down, which gives smooth
# edges; PIL's own shape drawing has no anti-aliasing.
S = 4
# Every picture is drawn at these sizes: the one a window shows at one device
# pixel to the pixel, and twice that for high-density screens.
SCALES = (1, 2)

# The program's palette.
BLACK = (0, 0, 0)
PANEL = (34, 37, 38)
STRIP = (33, 48, 92)
BLUE = (192, 192, 255)
CREAM = (255, 224, 192)
GREEN = (0, 255, 0)
ORANGE = (255, 192, 128)


def mix(a, b, t):
    """Colour a moved the fraction t of the way towards colour b."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


# Shades made from the palette for depth in foliage and bark.
G_DARK = mix(GREEN, BLACK, 0.62)
G_MID = mix(GREEN, BLACK, 0.38)
G_LIGHT = mix(GREEN, CREAM, 0.25)
BARK = mix(ORANGE, BLACK, 0.52)
BARK_DARK = mix(ORANGE, BLACK, 0.72)
BERRY = mix(ORANGE, (255, 96, 48), 0.45)

# Tree number, file stem, tree name, ogham name, ogham letter shape.
# The letter shape is (side, strokes): "right" and "left" strokes sit on that
# side of a vertical stem, "across" strokes cross it on a slant.
SIGNS = [
    (1, "alder", "ALDER", "Fern", ("right", 3)),
    (2, "ash", "ASH", "Nion", ("right", 5)),
    (3, "birch", "BIRCH", "Beith", ("right", 1)),
    (4, "hawthorn", "HAWTHORN", "Uath", ("left", 1)),
    (5, "hazel", "HAZEL", "Coll", ("left", 4)),
    (6, "holly", "HOLLY", "Tinn", ("left", 3)),
    (7, "ivy", "IVY", "Gort", ("across", 2)),
    (8, "oak", "OAK", "Duir", ("left", 2)),
    (9, "reed", "REED", "Ngetal", ("across", 3)),
    (10, "rowan", "ROWAN", "Luis", ("right", 2)),
    (11, "vine", "VINE", "Muin", ("across", 1)),
    (12, "willow", "WILLOW", "Saille", ("right", 4)),
    (13, "elder", "ELDER", "Ruis", ("across", 5)),
]

# Where the tree drawing goes (picture pixels).
ART_LEFT, ART_RIGHT = 44, 120
ART_TOP, GROUND = 23, 103
ART_CX = (ART_LEFT + ART_RIGHT) / 2
ART_CLIP = (42, 21, 122, 108)   # nothing of the tree is drawn outside this


class Pen:
    """Draws in picture-pixel coordinates onto the enlarged canvas, which has
    `k` canvas pixels to the picture pixel."""

    def __init__(self, image, k):
        self.d = ImageDraw.Draw(image)
        self.k = k

    def _p(self, pts):
        k = self.k
        return [(x * k, y * k) for x, y in pts]

    def line(self, pts, fill, width=1.0):
        self.d.line(self._p(pts), fill=fill,
                    width=max(1, round(width * self.k)),
                    joint="curve")
        # Round the ends so thick strokes do not look chopped off.
        if width >= 1.5:
            for x, y in (pts[0], pts[-1]):
                self.dot(x, y, width / 2, fill)

    def polygon(self, pts, fill, outline=None, width=1.0):
        self.d.polygon(self._p(pts), fill=fill)
        if outline is not None:
            self.line(list(pts) + [pts[0]], outline, width)

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=1.0):
        k = self.k
        box = [(cx - rx) * k, (cy - ry) * k, (cx + rx) * k, (cy + ry) * k]
        self.d.ellipse(box, fill=fill, outline=outline,
                       width=max(1, round(width * k)))

    def dot(self, cx, cy, r, fill):
        self.ellipse(cx, cy, r, r, fill)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0,
             radius=0.0):
        k = self.k
        box = [x0 * k, y0 * k, x1 * k, y1 * k]
        self.d.rounded_rectangle(box, radius=radius * k, fill=fill,
                                 outline=outline,
                                 width=max(1, round(width * k)))


# ----------------------------------------------------------------- helpers

def curve(p0, p1, p2, steps=16):
    """Points along a quadratic Bezier curve."""
    out = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        out.append((a * p0[0] + b * p1[0] + c * p2[0],
                    a * p0[1] + b * p1[1] + c * p2[1]))
    return out


def rotate(pts, cx, cy, angle):
    ca, sa = math.cos(angle), math.sin(angle)
    return [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in pts]


def leaf_shape(length, width, steps=12):
    """A pointed leaf lying along +x from the origin."""
    top, bottom = [], []
    for i in range(steps + 1):
        t = i / steps
        x = t * length
        y = width / 2 * math.sin(math.pi * t) ** 0.9 * (1 - 0.25 * t)
        top.append((x, -y))
        bottom.append((x, y))
    return top + bottom[::-1][1:-1]


def leaf(pen, x, y, length, width, angle, fill, vein=None):
    pts = rotate(leaf_shape(length, width), x, y, angle)
    pen.polygon(pts, fill)
    if vein is not None:
        tip = rotate([(length * 0.85, 0)], x, y, angle)[0]
        pen.line([(x, y), tip], vein, 0.5)


def trunk(pen, x, y_bottom, y_top, w_bottom, w_top, fill=BARK, lean=0.0):
    pen.polygon([(x - w_bottom / 2, y_bottom), (x + w_bottom / 2, y_bottom),
                 (x + lean + w_top / 2, y_top), (x + lean - w_top / 2, y_top)],
                fill)
    # Flared roots so the tree stands on the ground.
    pen.polygon([(x - w_bottom, y_bottom), (x - w_bottom / 2, y_bottom - 3),
                 (x, y_bottom)], fill)
    pen.polygon([(x + w_bottom, y_bottom), (x + w_bottom / 2, y_bottom - 3),
                 (x, y_bottom)], fill)


def ground(pen, rng, x0=ART_LEFT + 2, x1=ART_RIGHT - 2):
    pen.line([(x0, GROUND), (x1, GROUND)], G_DARK, 1.0)
    # A few tufts of grass along the ground line.
    for _ in range(9):
        gx = rng.uniform(x0 + 2, x1 - 2)
        h = rng.uniform(1.5, 3.5)
        pen.line([(gx, GROUND), (gx - 1, GROUND - h)], G_MID, 0.6)
        pen.line([(gx, GROUND), (gx + 1.2, GROUND - h * 0.8)], G_MID, 0.6)


def crown(pen, rng, inside, box, count, r_min, r_max,
          colours=(G_DARK, G_MID, G_LIGHT)):
    """Fills a crown shape with overlapping round clumps of leaves.

    Clumps are lit from the upper left: a dark layer, a lighter layer shifted
    up and left, and a few bright flecks on top.
    """
    x0, y0, x1, y1 = box
    spots = []
    while len(spots) < count:
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if inside(x, y):
            spots.append((x, y, rng.uniform(r_min, r_max)))
    dark, mid, light = colours
    for x, y, r in spots:
        pen.dot(x, y, r, dark)
    for x, y, r in spots:
        pen.dot(x - r * 0.25, y - r * 0.3, r * 0.72, mid)
    for x, y, r in spots[::3]:
        pen.dot(x - r * 0.45, y - r * 0.5, r * 0.28, light)
    return spots


def in_ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def pinnate(pen, start, end, pairs, size, fill, stalk):
    """A compound leaf: a stalk with leaflets in pairs and one at the tip."""
    pen.line([start, end], stalk, 0.6)
    ang = math.atan2(end[1] - start[1], end[0] - start[0])
    for i in range(pairs):
        t = 0.25 + 0.7 * i / max(1, pairs)
        px = start[0] + (end[0] - start[0]) * t
        py = start[1] + (end[1] - start[1]) * t
        for side in (-1, 1):
            leaf(pen, px, py, size, size * 0.42, ang + side * 1.0, fill)
    leaf(pen, end[0], end[1], size, size * 0.42, ang, fill)


# ------------------------------------------------------------- the trees

def draw_alder(pen, rng):
    ground(pen, rng)
    x = ART_CX
    trunk(pen, x, GROUND, 52, 4.5, 2)
    # Alders grow a narrow, egg-shaped crown that tapers to the top.
    def inside(px, py):
        cy = 58
        ry = 32
        if not (cy - ry <= py <= cy + ry):
            return False
        t = (py - (cy - ry)) / (2 * ry)
        half = 24 * math.sin(math.pi * min(1.0, t * 1.15)) ** 0.8
        return abs(px - x) <= half
    crown(pen, rng, inside, (x - 26, 26, x + 26, 90), 70, 3.2, 6.5)
    # Last year's woody cones and this year's catkins.
    for cx, cy in ((x - 14, 72), (x + 12, 66), (x + 17, 78), (x - 7, 84),
                   (x + 3, 46)):
        pen.line([(cx, cy - 3), (cx, cy)], BARK_DARK, 0.5)
        pen.ellipse(cx, cy + 1.6, 1.5, 2.0, BARK, outline=BARK_DARK,
                    width=0.4)
    for cx, cy in ((x - 18, 60), (x + 20, 56), (x - 3, 72)):
        pen.line(curve((cx, cy), (cx + 1.5, cy + 3), (cx, cy + 7)),
                 mix(ORANGE, CREAM, 0.4), 1.1)


def draw_ash(pen, rng):
    ground(pen, rng)
    x = ART_CX
    trunk(pen, x, GROUND, 58, 4.5, 2.5)
    # Ash branches sweep upwards and end in sprays of paired leaflets.
    branches = [((x, 60), (x - 16, 52), (x - 24, 40)),
                ((x, 62), (x + 14, 54), (x + 24, 42)),
                ((x, 58), (x - 4, 46), (x - 7, 34)),
                ((x, 58), (x + 5, 46), (x + 8, 35)),
                ((x, 72), (x - 14, 66), (x - 24, 62)),
                ((x, 72), (x + 14, 66), (x + 24, 63))]
    for p0, p1, p2 in branches:
        pen.line(curve(p0, p1, p2), BARK, 1.2)
    for p0, p1, p2 in branches:
        pts = curve(p0, p1, p2, 8)
        for k in (3, 5, 8):
            bx, by = pts[k]
            ang = math.atan2(p2[1] - p0[1], p2[0] - p0[0])
            for off in (-0.7, 0.5):
                a = ang + off + rng.uniform(-0.2, 0.2)
                end = (bx + 10 * math.cos(a), by + 10 * math.sin(a))
                pinnate(pen, (bx, by), end, 3, 4.0, G_MID, G_DARK)
    # Highlights on some leaflets, then the hanging bunches of ash keys.
    for _ in range(26):
        px, py = rng.uniform(x - 28, x + 28), rng.uniform(30, 70)
        leaf(pen, px, py, 3.5, 1.4, rng.uniform(0, math.tau), G_LIGHT)
    for kx, ky in ((x - 22, 56), (x + 21, 58), (x + 3, 44)):
        for off in (-1.5, 0, 1.5):
            pen.line([(kx, ky), (kx + off, ky + 6)], ORANGE, 0.9)


def draw_birch(pen, rng):
    ground(pen, rng)
    white = mix(CREAM, (255, 255, 255), 0.3)
    # Two slender white stems, the birch's most telling feature.
    stems = [((ART_CX - 4, GROUND), (ART_CX - 6, 70), (ART_CX - 10, 30), 3.4),
             ((ART_CX + 5, GROUND), (ART_CX + 9, 68), (ART_CX + 14, 34), 2.8)]
    # Fine hanging twigs and small leaves first, behind the stems.
    def inside(px, py):
        return in_ellipse(ART_CX + 2, 52, 30, 28)(px, py)
    for _ in range(22):
        sx = rng.uniform(ART_CX - 24, ART_CX + 28)
        sy = rng.uniform(30, 58)
        if not inside(sx, sy):
            continue
        end = (sx + rng.uniform(-6, 6), sy + rng.uniform(14, 24))
        pen.line(curve((sx, sy), (sx + (end[0] - sx) * 0.2, sy - 3), end, 8),
                 BARK_DARK, 0.5)
    for _ in range(170):
        px, py = rng.uniform(ART_CX - 30, ART_CX + 32), rng.uniform(24, 82)
        if inside(px, py):
            colour = G_LIGHT if rng.random() < 0.3 else (
                G_MID if rng.random() < 0.6 else G_DARK)
            leaf(pen, px, py, 3.2, 2.2, math.pi / 2 + rng.uniform(-0.6, 0.6),
                 colour)
    for base, mid, top, w in stems:
        pts = curve(base, mid, top, 20)
        for i in range(len(pts) - 1):
            t = i / (len(pts) - 1)
            pen.line([pts[i], pts[i + 1]], white, w * (1 - 0.55 * t))
        # The dark bands and lenticels on birch bark.
        for k in range(2, len(pts) - 3, 2):
            bx, by = pts[k]
            t = k / (len(pts) - 1)
            half = w * (1 - 0.55 * t) / 2
            side = -1 if (k // 2) % 2 else 1
            pen.line([(bx - half * (0.9 if side < 0 else 0.2), by),
                      (bx + half * (0.9 if side > 0 else 0.2), by)],
                     BLACK, 0.7)


def draw_hawthorn(pen, rng):
    ground(pen, rng)
    x = ART_CX
    # A short, crooked trunk under a broad, flat crown.
    pen.line([(x - 2, GROUND), (x - 4, 92), (x + 2, 82), (x - 1, 72)],
             BARK, 4.0)
    pen.line([(x + 1, 82), (x + 12, 74), (x + 18, 66)], BARK, 2.0)
    pen.line([(x - 2, 76), (x - 13, 70), (x - 20, 64)], BARK, 2.0)
    trunk(pen, x - 2, GROUND, 96, 4.5, 4)
    spots = crown(pen, rng, in_ellipse(x, 56, 33, 20),
                  (x - 34, 35, x + 34, 77), 80, 3.0, 6.0)
    # May blossom all over, with a few red haws.
    blossom = mix(CREAM, (255, 255, 255), 0.4)
    for _ in range(120):
        px, py = rng.uniform(x - 33, x + 33), rng.uniform(37, 75)
        if in_ellipse(x, 56, 31, 18)(px, py):
            pen.dot(px, py, 0.9, blossom)
            pen.dot(px, py, 0.35, ORANGE)
    for px, py, _ in spots[1::9]:
        pen.dot(px + 1, py + 2, 1.1, BERRY)


def draw_hazel(pen, rng):
    ground(pen, rng)
    x = ART_CX
    # Hazel grows as a clump of many straight stems from one stool.
    stems = [(-22, 44), (-12, 36), (-3, 30), (6, 32), (15, 36), (24, 46)]
    crown(pen, rng, in_ellipse(x + 1, 55, 33, 26), (x - 33, 29, x + 35, 82),
          60, 3.5, 6.5)
    for dx, top in stems:
        pen.line([(x + dx * 0.15, GROUND), (x + dx * 0.6, 78),
                  (x + dx, top + 20)], BARK, 1.6)
    pen.ellipse(x, GROUND - 1, 8, 2.2, BARK_DARK)
    # Yellow lamb's-tail catkins hanging from the crown.
    catkin = mix(ORANGE, CREAM, 0.55)
    for cx, cy in ((x - 22, 60), (x - 10, 70), (x + 2, 48), (x + 14, 66),
                   (x + 24, 56), (x - 18, 44), (x + 18, 42), (x - 4, 76)):
        pen.line(curve((cx, cy), (cx + 2, cy + 4), (cx + 0.5, cy + 9)),
                 catkin, 1.5)
    # Cobnuts in their ragged husks at the foot of the tree.
    for nx, ny in ((x + 24, GROUND - 3), (x + 29, GROUND - 2.6)):
        pen.ellipse(nx, ny, 2.4, 2.6, ORANGE, outline=BARK, width=0.5)
        pen.polygon([(nx - 2.8, ny - 1.5), (nx, ny - 4.8),
                     (nx + 2.8, ny - 1.5)], G_MID)


def holly_leaf(pen, cx, cy, length, width, angle):
    """A glossy holly leaf with spines round its wavy edge."""
    outline = []
    n = 7
    for side in (-1, 1):
        row = []
        for i in range(n * 2 + 1):
            t = i / (n * 2)
            base = width / 2 * math.sin(math.pi * t) ** 0.7
            bump = 1.35 if i % 2 == 1 else 0.72
            if i in (0, n * 2):
                bump = 1
            row.append((t * length - length / 2, side * base * bump))
        outline.extend(row if side < 0 else row[::-1])
    pts = rotate(outline, cx, cy, angle)
    pen.polygon(pts, G_DARK)
    inner = rotate([(px * 0.86, py * 0.7) for px, py in outline], cx, cy,
                   angle)
    pen.polygon(inner, G_MID)
    mid = rotate([(-length / 2, 0), (length / 2 - 2, 0)], cx, cy, angle)
    pen.line(mid, G_LIGHT, 0.8)
    # A glossy shine along one half of the leaf.
    shine = rotate([(-length * 0.25, -width * 0.18),
                    (length * 0.2, -width * 0.16)], cx, cy, angle)
    pen.line(shine, mix(G_LIGHT, CREAM, 0.3), 0.8)


def draw_holly(pen, rng):
    x, y = ART_CX, 60
    # A sprig: two leaves crossing behind a bunch of red berries.
    pen.line(curve((x + 4, GROUND - 2), (x + 6, 82), (x + 1, 66)), BARK, 1.8)
    holly_leaf(pen, x - 10, y - 8, 48, 20, math.radians(-35))
    holly_leaf(pen, x + 12, y - 2, 46, 19, math.radians(40))
    holly_leaf(pen, x - 4, y + 18, 34, 14, math.radians(-160))
    for bx, by in ((x - 1, 62), (x + 5, 64), (x + 1, 69), (x - 5, 67),
                   (x + 7, 70)):
        pen.dot(bx + 0.6, by + 0.6, 3.2, BARK_DARK)
        pen.dot(bx, by, 3.0, BERRY)
        pen.dot(bx - 1.0, by - 1.1, 0.9, CREAM)


def ivy_leaf(pen, cx, cy, size, angle, colour):
    """A five-lobed ivy leaf whose stalk joins at (cx, cy)."""
    pts = []
    lobes = 5
    for i in range(121):
        a = -math.pi * 0.95 + i / 120 * math.pi * 1.9
        # Pointed lobes: the radius peaks five times round the outline.
        lobe = abs(math.cos(lobes / 2 * (a + math.pi / 2))) ** 3
        r = size * (0.55 + 0.45 * lobe)
        r *= 0.75 + 0.25 * math.cos(a)
        pts.append((r * math.cos(a), r * math.sin(a)))
    pts.append((0, 0))
    shifted = rotate([(px + size * 0.35, py) for px, py in pts], cx, cy,
                     angle)
    pen.polygon(shifted, colour)
    vein_colour = mix(colour, CREAM, 0.45)
    for a in (-1.6, -0.8, 0, 0.8, 1.6):
        tip = rotate([(size * 0.35 + size * 0.7 * math.cos(a),
                       size * 0.7 * math.sin(a))], cx, cy, angle)[0]
        base = rotate([(size * 0.2, 0)], cx, cy, angle)[0]
        pen.line([base, tip], vein_colour, 0.45)


def draw_ivy(pen, rng):
    # A climbing stem with alternate leaves, on a faint stone wall.
    wall = mix(PANEL, BLACK, 0.2)
    for row, y in enumerate(range(ART_TOP + 4, GROUND, 10)):
        pen.line([(ART_LEFT + 2, y), (ART_RIGHT - 2, y)], wall, 0.8)
        for x in range(ART_LEFT + 2 + (row % 2) * 9, ART_RIGHT - 2, 18):
            pen.line([(x, y), (x, min(y + 10, GROUND))], wall, 0.8)
    stem = curve((ART_CX - 18, GROUND), (ART_CX + 32, 64),
                 (ART_CX - 6, ART_TOP + 6), 30)
    pen.line(stem, BARK, 1.6)
    # Little rootlets gripping the wall.
    for k in range(2, len(stem) - 2, 3):
        sx, sy = stem[k]
        pen.line([(sx, sy), (sx + 2, sy + 1.5)], BARK_DARK, 0.5)
    leaves = [(3, 2.4, 9.5), (7, 0.4, 11), (11, 2.7, 10), (15, 0.2, 11.5),
              (19, 2.9, 9.5), (23, 0.3, 9), (27, 2.6, 7.5)]
    for i, (k, angle, size) in enumerate(leaves):
        sx, sy = stem[k]
        colour = (G_MID, G_DARK, mix(G_MID, G_LIGHT, 0.35))[i % 3]
        ivy_leaf(pen, sx, sy, size, angle - 0.3, colour)
    # A head of ivy berries near the top.
    bx, by = stem[25]
    for ox, oy in ((-6, -2), (-8, 1), (-5, 3), (-9, -3), (-11, 0)):
        pen.line([(bx, by), (bx + ox, by + oy)], G_DARK, 0.4)
        pen.dot(bx + ox, by + oy, 1.5, mix(STRIP, BLACK, 0.3))
        pen.dot(bx + ox - 0.4, by + oy - 0.5, 0.5, BLUE)


def draw_oak(pen, rng):
    ground(pen, rng)
    x = ART_CX
    # The oak's stout trunk holds up a wide, rounded, lumpy crown.
    trunk(pen, x, GROUND, 66, 8, 5)
    for p0, p1, p2 in (((x, 70), (x - 12, 66), (x - 22, 56)),
                       ((x, 70), (x + 12, 64), (x + 24, 54)),
                       ((x, 68), (x - 2, 56), (x - 6, 44))):
        pen.line(curve(p0, p1, p2), BARK, 2.4)
    def inside(px, py):
        return (in_ellipse(x, 52, 35, 20)(px, py)
                or in_ellipse(x - 18, 60, 18, 12)(px, py)
                or in_ellipse(x + 18, 60, 18, 12)(px, py))
    crown(pen, rng, inside, (x - 36, 30, x + 36, 72), 90, 3.2, 6.5)
    # Acorns lying in the grass.
    for ax, ay in ((x - 24, GROUND - 3.2), (x + 22, GROUND - 3.4),
                   (x + 27, GROUND - 3.0)):
        pen.ellipse(ax, ay + 0.6, 1.8, 2.6, ORANGE)
        pen.ellipse(ax, ay - 1.3, 2.2, 1.3, BARK)
        pen.line([(ax, ay - 2.5), (ax + 0.4, ay - 3.8)], BARK, 0.5)


def draw_reed(pen, rng):
    water_top = GROUND - 8
    # Still water with ripples around the reed bed.
    pen.rect(ART_LEFT + 2, water_top, ART_RIGHT - 2, GROUND + 1,
             fill=mix(STRIP, BLACK, 0.35))
    for i, y in enumerate((water_top + 2, water_top + 5, water_top + 8)):
        for x0 in range(ART_LEFT + 4 + (i % 2) * 6, ART_RIGHT - 8, 14):
            pen.line([(x0, y), (x0 + 7, y)], mix(BLUE, STRIP, 0.45), 0.6)
    stems = [(-24, 40, -3), (-15, 30, 2), (-6, 25, -2), (2, 33, 3),
             (10, 27, 5), (18, 38, -4), (26, 46, 2)]
    plume = mix(ORANGE, CREAM, 0.3)
    for dx, top, bend in stems:
        bx = ART_CX + dx
        pts = curve((bx, water_top + 1), (bx + bend * 0.2, 70),
                    (bx + bend, top), 12)
        pen.line(pts, G_MID, 1.0)
        # Long blade-shaped leaves peeling off the stem.
        for k, side in ((rng.randint(3, 5), -1), (rng.randint(6, 8), 1)):
            sx, sy = pts[k]
            tip = (sx + side * rng.uniform(8, 12), sy + rng.uniform(-4, 6))
            ctrl = (sx + side * 3, sy - 8)
            blade = curve((sx, sy), ctrl, tip, 8)
            pen.line(blade, G_DARK if side < 0 else G_LIGHT, 0.9)
        # The soft, nodding seed plume.
        tx, ty = pts[-1]
        lean = 1 if bend >= 0 else -1
        head = rotate(leaf_shape(12, 5), tx, ty, math.radians(-90 + 25 * lean))
        pen.polygon(head, mix(plume, BARK, 0.35))
        for j in range(5):
            a = math.radians(-90 + 25 * lean) + rng.uniform(-0.35, 0.35)
            r0, r1 = 2 + j * 1.6, 4.5 + j * 1.6
            pen.line([(tx + r0 * math.cos(a), ty + r0 * math.sin(a)),
                      (tx + r1 * math.cos(a) + lean, ty + r1 * math.sin(a))],
                     plume, 0.7)


def draw_rowan(pen, rng):
    ground(pen, rng)
    x = ART_CX
    trunk(pen, x, GROUND, 60, 3.8, 2)
    for p0, p1, p2 in (((x, 66), (x - 10, 60), (x - 18, 50)),
                       ((x, 64), (x + 10, 58), (x + 18, 48))):
        pen.line(curve(p0, p1, p2), BARK, 1.4)
    # A light, open crown of feathery leaves...
    crown(pen, rng, in_ellipse(x, 50, 27, 23), (x - 30, 26, x + 30, 74),
          80, 3.0, 5.5)
    for _ in range(12):
        px, py = rng.uniform(x - 26, x + 26), rng.uniform(30, 70)
        if in_ellipse(x, 50, 17, 15)(px, py):
            a = rng.uniform(0, math.tau)
            end = (px + 8 * math.cos(a), py + 8 * math.sin(a))
            pinnate(pen, (px, py), end, 3, 3.5, mix(G_MID, G_LIGHT, 0.3),
                    G_DARK)
    # ...hung with the bright berry bunches that make a rowan a rowan.
    for cx, cy in ((x - 16, 46), (x + 14, 42), (x - 4, 60), (x + 20, 60),
                   (x - 21, 64), (x + 4, 34)):
        for _ in range(7):
            bx, by = cx + rng.uniform(-3.2, 3.2), cy + rng.uniform(-1.5, 3)
            pen.dot(bx + 0.3, by + 0.3, 1.5, BARK_DARK)
            pen.dot(bx, by, 1.3, BERRY)
        pen.dot(cx - 1, cy - 0.5, 0.5, CREAM)


def vine_leaf(pen, cx, cy, size, angle):
    """A broad, five-lobed grape leaf; its stalk joins at (cx, cy) and the
    leaf points away along angle."""
    lobes = [(-1.35, 0.62), (-0.68, 0.86), (0.0, 1.0), (0.68, 0.86),
             (1.35, 0.62)]
    for colour, shrink in ((G_DARK, 1.0), (G_MID, 0.82)):
        pen.polygon(rotate([(px * shrink, py * shrink) for px, py in
                            _ellipse_pts(size * 0.42, size * 0.40)],
                           cx + size * 0.38 * math.cos(angle),
                           cy + size * 0.38 * math.sin(angle), angle), colour)
        for off, reach in lobes:
            length = size * reach * shrink
            leaf(pen, cx, cy, length, length * 0.78, angle + off, colour)
    for off, reach in lobes:
        a = angle + off
        tip = (cx + size * reach * 0.8 * math.cos(a),
               cy + size * reach * 0.8 * math.sin(a))
        pen.line([(cx, cy), tip], G_LIGHT, 0.55)


def _ellipse_pts(rx, ry, steps=24):
    return [(rx * math.cos(i / steps * math.tau),
             ry * math.sin(i / steps * math.tau)) for i in range(steps)]


def draw_vine(pen, rng):
    x = ART_CX
    # The woody cane runs across the top, holding a leaf and a bunch.
    cane = curve((ART_LEFT + 2, 36), (x, 27), (ART_RIGHT - 2, 40), 20)
    pen.line(cane, BARK, 2.2)
    vine_leaf(pen, x - 22, 33, 23, math.radians(100))
    # A curling tendril.
    spiral = []
    for i in range(40):
        t = i / 39
        r = 8 * (1 - t) + 1
        a = t * 3.6 * math.pi
        spiral.append((x + 26 + r * math.cos(a) - 8, 46 + r * math.sin(a)))
    pen.line([cane[15]] + spiral, G_LIGHT, 0.6)
    # The grape bunch: rows of round berries narrowing to a point.
    stalk_top = cane[12]
    gx, gy = x + 8, 51
    pen.line([stalk_top, (gx, gy - 3)], BARK, 1.0)
    rows = [5, 5, 4, 4, 3, 2, 1]
    r = 3.1
    grapes = []
    for j, n in enumerate(rows):
        for i in range(n):
            bx = gx + (i - (n - 1) / 2) * r * 1.9 + rng.uniform(-0.4, 0.4)
            by = gy + j * r * 1.65
            grapes.append((bx, by))
    dark = mix(STRIP, BLUE, 0.25)
    for bx, by in grapes:
        pen.dot(bx + 0.5, by + 0.6, r, mix(STRIP, BLACK, 0.3))
        pen.dot(bx, by, r * 0.92, dark)
        pen.dot(bx - 0.6, by - 0.6, r * 0.55, mix(dark, BLUE, 0.55))
        pen.dot(bx - 1.2, by - 1.2, r * 0.22, BLUE)
    vine_leaf(pen, x + 24, 84, 14, math.radians(40))
    pen.line(curve((gx + 6, 78), (x + 20, 80), (x + 24, 84)), BARK, 0.8)


def draw_willow(pen, rng):
    ground(pen, rng)
    x = ART_CX
    # Shallow pool under the willow, which loves water.
    pen.ellipse(x + 4, GROUND + 0.5, 30, 2.5, mix(STRIP, BLACK, 0.2))
    trunk(pen, x, GROUND, 52, 6, 3, lean=-1)
    for p0, p1, p2 in (((x - 1, 60), (x - 10, 50), (x - 18, 44)),
                       ((x - 1, 58), (x + 10, 48), (x + 16, 42))):
        pen.line(curve(p0, p1, p2), BARK, 1.6)
    # A low dome, then long trailing strands falling almost to the ground.
    crown(pen, rng, in_ellipse(x, 42, 24, 14), (x - 24, 28, x + 24, 56),
          35, 3, 5.5)
    for i in range(34):
        t = i / 33
        a = math.pi * (1.08 + 0.84 * t)
        sx = x + 23 * math.cos(a)
        sy = 42 + 13 * math.sin(a)
        spread = (sx - x) * 0.55
        drop = rng.uniform(44, 58) - (sy - 28) * 0.3
        end = (sx + spread, min(GROUND - 3, sy + drop))
        ctrl = (sx + spread * 1.5, sy - 4)
        strand = curve((sx, sy), ctrl, end, 14)
        colour = (G_DARK, G_MID, G_LIGHT)[i % 3]
        pen.line(strand, colour, 0.8)
        # Narrow leaves along each strand.
        for k in range(3, len(strand), 2):
            px, py = strand[k]
            leaf(pen, px, py, 2.8, 1.0, math.pi / 2 + (0.5 if k % 4 else -0.5),
                 colour)


def draw_elder(pen, rng):
    ground(pen, rng)
    x = ART_CX
    # Elder is a bushy, many-stemmed shrub...
    for dx in (-16, -6, 4, 14):
        pen.line([(x + dx * 0.2, GROUND), (x + dx * 0.8, 76), (x + dx, 58)],
                 BARK, 1.7)
    crown(pen, rng, in_ellipse(x, 58, 34, 24), (x - 34, 34, x + 34, 84), 70,
          3.0, 6.0)
    # ...crowned in early summer by flat plates of tiny cream flowers.
    heads = [(x - 20, 48), (x + 2, 40), (x + 22, 50), (x - 10, 64),
             (x + 14, 66), (x - 26, 70), (x + 27, 72)]
    for hx, hy in heads:
        for k in range(-2, 3):
            pen.line([(hx, hy + 5), (hx + k * 2.2, hy)], G_DARK, 0.4)
        for _ in range(22):
            a = rng.uniform(0, math.tau)
            rr = math.sqrt(rng.random())
            fx = hx + 6.5 * rr * math.cos(a)
            fy = hy + 2.4 * rr * math.sin(a) - 0.5
            pen.dot(fx, fy, 0.85, CREAM)
        pen.dot(hx - 2, hy - 1.4, 0.6, (255, 255, 255))


DRAWERS = {
    "alder": draw_alder, "ash": draw_ash, "birch": draw_birch,
    "hawthorn": draw_hawthorn, "hazel": draw_hazel, "holly": draw_holly,
    "ivy": draw_ivy, "oak": draw_oak, "reed": draw_reed, "rowan": draw_rowan,
    "vine": draw_vine, "willow": draw_willow, "elder": draw_elder,
}


# ------------------------------------------------------------ the frame

STONE = (7, 24, 39, 104)    # left, top, right, bottom of the standing stone
STEM_X = 23
STEM_TOP, STEM_BOTTOM = 30, 99
STROKE_GAP = 7.0            # distance between strokes along the stem
STROKE_LEN = 10.0


def draw_stone(pen, rng):
    """A standing stone in panel grey, rounded at the top."""
    x0, y0, x1, y1 = STONE
    pts = []
    for i in range(25):
        a = math.pi + i / 24 * math.pi
        pts.append(((x0 + x1) / 2 + (x1 - x0) / 2 * math.cos(a),
                    y0 + 10 + 10 * math.sin(a)))
    pts += [(x1 + 1, y1), (x0 - 1, y1)]
    pen.polygon(pts, PANEL)
    # Weathering: faint lichen spots and a lit left edge.
    for _ in range(14):
        lx, ly = rng.uniform(x0 + 2, x1 - 2), rng.uniform(y0 + 8, y1 - 2)
        pen.dot(lx, ly, rng.uniform(0.5, 1.2), mix(PANEL, G_DARK, 0.35))
    pen.line(pts[:13], mix(PANEL, BLUE, 0.25), 0.6)
    pen.line([(x0 - 1, y1), (x0, y0 + 10)], mix(PANEL, BLUE, 0.18), 0.6)


def ogham_strokes(side, count):
    """Line segments for an ogham letter on the stem, read bottom to top."""
    mid = (STEM_TOP + STEM_BOTTOM) / 2 + 2
    first = mid + (count - 1) * STROKE_GAP / 2
    lines = []
    for i in range(count):
        y = first - i * STROKE_GAP
        if side == "right":
            lines.append([(STEM_X, y), (STEM_X + STROKE_LEN, y)])
        elif side == "left":
            lines.append([(STEM_X - STROKE_LEN, y), (STEM_X, y)])
        else:
            half = STROKE_LEN * 0.85
            lines.append([(STEM_X - half, y + 3.2), (STEM_X + half, y - 3.2)])
    return lines


def draw_ogham(pen, side, count):
    stem = [(STEM_X, STEM_TOP), (STEM_X, STEM_BOTTOM)]
    strokes = ogham_strokes(side, count)
    # Cut into the stone: a dark groove first, the lit face of the cut on top.
    for seg in [stem] + strokes:
        pen.line([(px + 0.7, py + 0.7) for px, py in seg], BLACK, 2.6)
    for seg in [stem] + strokes:
        pen.line(seg, CREAM, 1.8)


def render(number, stem_name, tree, ogham, letter, scale=1):
    """The picture drawn at `scale` output pixels to the picture pixel.

    Every size is drawn from the same shapes and the same random sequence, so
    the larger picture is the same picture with finer detail."""
    rng = random.Random(number * 7919)
    k = S * scale
    big = Image.new("RGB", (W * k, H * k), BLACK)
    pen = Pen(big, k)

    # Night-sky background: black at the top fading to a hint of strip blue.
    for y in range(H * k):
        t = max(0.0, (y / (H * k) - 0.3) / 0.7)
        pen.d.line([(0, y), (W * k, y)], fill=mix(BLACK, STRIP, 0.45 * t))
    for _ in range(10):
        pen.dot(rng.uniform(ART_LEFT + 3, ART_RIGHT - 3),
                rng.uniform(ART_TOP + 2, 50), 0.35, mix(BLUE, BLACK, 0.4))

    # Title strip.
    pen.rect(4, 4, W - 5, 19, fill=STRIP, radius=1.5)

    draw_stone(pen, rng)
    draw_ogham(pen, *letter)

    # The tree goes on its own layer, trimmed to its box, so a wide crown can
    # never spill over the stone, the title or the frame.
    layer = Image.new("RGBA", big.size, (0, 0, 0, 0))
    DRAWERS[stem_name](Pen(layer, k), rng)
    box = tuple(v * k for v in ART_CLIP)
    part = layer.crop(box)
    big.paste(part, box[:2], part)

    # Frame: a thin light-blue rule with orange corner studs.
    pen.rect(1.5, 1.5, W - 1.5, H - 1.5, outline=mix(BLUE, BLACK, 0.35),
             width=1.0, radius=2.5)
    for cx, cy in ((4, 4), (W - 4, 4), (4, H - 4), (W - 4, H - 4)):
        pen.dot(cx, cy, 1.1, ORANGE)

    img = big.resize((W * scale, H * scale), Image.LANCZOS)

    # Text is drawn at full size so FreeType can hint it crisply.
    d = ImageDraw.Draw(img)
    title_font = ImageFont.truetype(os.path.join(FONT_DIR,
                                                 "DejaVuSans-Bold.ttf"),
                                    11 * scale)
    name_font = ImageFont.truetype(os.path.join(FONT_DIR,
                                                "DejaVuSerif-BoldItalic.ttf"),
                                   12 * scale)
    centre = W * scale / 2
    d.text((centre, 12 * scale), tree, font=title_font, fill=BLUE,
           anchor="mm")
    d.text((centre, 116 * scale), ogham, font=name_font, fill=GREEN,
           anchor="mm")
    # Little orange rules either side of the ogham name, one picture pixel
    # thick: a rule `scale` wide at row 116 * scale covers that row's pixels.
    half = d.textlength(ogham, font=name_font) / 2
    for sx in (-1, 1):
        x_in = centre + sx * (half + 5 * scale)
        x_out = centre + sx * (half + 17 * scale)
        d.line([(x_in, 116 * scale), (x_out, 116 * scale)], fill=ORANGE,
               width=scale)
    return img


def picture_path(number, stem_name, scale):
    """NN-name.jpg, and NN-name@2x.jpg for the double size, as Qt names
    high-density variants."""
    suffix = "" if scale == 1 else "@%dx" % scale
    return os.path.join(HERE, "%02d-%s%s.jpg" % (number, stem_name, suffix))


def main():
    for number, stem_name, tree, ogham, letter in SIGNS:
        for scale in SCALES:
            img = render(number, stem_name, tree, ogham, letter, scale)
            path = picture_path(number, stem_name, scale)
            # Baseline JPEG with full-resolution colour, so thin coloured
            # lines keep their hue.
            img.save(path, "JPEG", quality=90, progressive=False,
                     optimize=False, subsampling=0)
            print(path)


if __name__ == "__main__":
    main()
