#!/usr/bin/python3
"""Draws Lindenmere's program icon: a linden tree whose crown is a heart.

Run with Debian's python3 and python3-pil:

    /usr/bin/python3 draw_icon.py

Writes hicolor/<N>x<N>/apps/lindenmere.png for each usual theme size and a
256 px copy as lindenmere.png, all beside this script. Every size is drawn
afresh rather than shrunk from the largest, so the small ones can drop detail
and keep their lines on whole pixels. Nothing is random, so the files come out
the same on every run.
"""

import math
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The program's palette, and shades made from it.
STRIP = (33, 48, 92)
BLUE = (192, 192, 255)
ORANGE = (255, 192, 128)
NIGHT = (14, 20, 40)
LEAF_EDGE = (0, 120, 0)
LEAF = (0, 200, 0)
LEAF_LIT = (90, 255, 80)
VEIN = (0, 110, 0)


def heart(cx, top, width, steps=180):
    """Points of a heart with its lobes up and its tip down, like a linden
    leaf; returns the outline and where the tip is."""
    k = width / 32.0
    pts = []
    for i in range(steps):
        t = i / steps * math.tau
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) \
            - math.cos(4 * t)
        pts.append((cx + x * k, top + (12 - y) * k))
    tip = (cx, top + 29 * k)
    return pts, tip


def draw(n):
    # Drawn large and scaled down for smooth edges.
    ss = max(4, 1024 // n)
    big = n * ss
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)

    def px(v):
        return v * big

    def width(v, least=1.0):
        # Never thinner than `least` pixels of the finished icon.
        return max(round(v * big), round(least * ss))

    # A dark rounded tile, so the green tree reads on light and dark panels.
    margin = 0 if n <= 24 else 0.03
    radius = 0.18
    tile = Image.new("L", (big, big), 0)
    ImageDraw.Draw(tile).rounded_rectangle(
        [px(margin), px(margin), px(1 - margin) - 1, px(1 - margin) - 1],
        radius=px(radius), fill=255)
    shade = Image.new("RGBA", (big, big))
    sd = ImageDraw.Draw(shade)
    for y in range(big):
        t = y / big
        c = tuple(round(a + (b - a) * t) for a, b in zip(STRIP, NIGHT))
        sd.line([(0, y), (big, y)], fill=c + (255,))
    img.paste(shade, (0, 0), tile)
    if n >= 32:
        d.rounded_rectangle(
            [px(margin), px(margin), px(1 - margin) - 1, px(1 - margin) - 1],
            radius=px(radius), outline=tuple(round(c * 0.6) for c in BLUE)
            + (255,), width=width(0.012))

    # Ground: a low mound the trunk stands on.
    ground_y = 0.875 if n < 32 else 0.86
    if n >= 22:
        d.ellipse([px(0.22), px(ground_y - 0.035), px(0.78),
                   px(ground_y + 0.05)], fill=(0, 110, 0, 255))

    # Trunk, two pixels wide at 16 px and centred on whole pixels.
    tw = 2.0 / 16 if n < 32 else 0.11
    trunk_top = 0.58
    d.polygon([(px(0.5 - tw / 2), px(trunk_top)),
               (px(0.5 + tw / 2), px(trunk_top)),
               (px(0.5 + tw / 2 + 0.02), px(ground_y)),
               (px(0.5 - tw / 2 - 0.02), px(ground_y))], fill=ORANGE + (255,))
    if n >= 32:
        # Flared roots.
        for side in (-1, 1):
            d.polygon([(px(0.5 + side * tw / 2), px(ground_y - 0.08)),
                       (px(0.5 + side * (tw / 2 + 0.09)), px(ground_y)),
                       (px(0.5), px(ground_y))], fill=ORANGE + (255,))

    # The heart-shaped crown: a dark rim, then the lit leaf inside it.
    # Small sizes get a slightly higher crown so more trunk shows below it.
    crown_w = 0.72 if n < 32 else 0.70
    crown_top = 0.04 if n < 32 else 0.08
    outline, tip = heart(px(0.5), px(crown_top), px(crown_w))
    d.polygon(outline, fill=LEAF_EDGE + (255,))
    inset = 1.0 / 16 if n < 32 else 0.045
    inner, _ = heart(px(0.5), px(crown_top + inset * 0.9),
                     px(crown_w - 2 * inset))
    d.polygon(inner, fill=LEAF + (255,))
    if n >= 32:
        # Light catching the upper left lobe.
        cx, cy = px(0.33), px(0.24)
        d.ellipse([cx - px(0.09), cy - px(0.06), cx + px(0.09),
                   cy + px(0.06)], fill=LEAF_LIT + (255,))
    if n >= 48:
        # Midrib and side veins of the linden leaf; too fine below 48 px.
        rib_top = px(0.08 + crown_w * 5 / 32 + 0.04)
        d.line([(tip[0], tip[1] - px(0.07)), (px(0.5), rib_top)],
               fill=VEIN + (255,), width=width(0.022))
        for fy, spread in ((0.55, 0.17), (0.43, 0.2), (0.32, 0.16)):
            for side in (-1, 1):
                d.line([(px(0.5), px(fy)),
                        (px(0.5 + side * spread), px(fy - 0.11))],
                       fill=VEIN + (255,), width=width(0.016))
    small = img.resize((n, n), Image.LANCZOS)
    return small


def main():
    for n in SIZES:
        out_dir = os.path.join(HERE, "hicolor", "%dx%d" % (n, n), "apps")
        os.makedirs(out_dir, exist_ok=True)
        icon = draw(n)
        path = os.path.join(out_dir, "lindenmere.png")
        icon.save(path, "PNG", optimize=False)
        print(path)
        if n == 256:
            icon.save(os.path.join(HERE, "lindenmere.png"), "PNG",
                      optimize=False)


if __name__ == "__main__":
    main()
