#!/usr/bin/env python3
"""Draws the game's living things as SVG files and assembles the lab animals from them.

    scripts/drawings.py            # writes content/drawings/, content/sprites/drawings.json and
                                   # content/prefabs/evolution/lab_animals.json

Every animal is drawn side on, facing left, in one frame of 200 x 200 units with the ground at y 186,
from the parts its slot's container names (Head, Whiskers, Body, ...). Each part drawing has a joint,
the point where it joins the skeleton, and the drawing's view box is centred on it, so a piece turns
and grows about its joint. Bodies carry the skeleton's anchors (neck, shoulders, hips, tail root, wing
roots, middle) and heads theirs (crown, snout, eye); a part joins the anchor its joint names, so any
mom's body takes any dad's pieces. One style for all: flat shapes, a soft darker outline of the
fill's own colour, round joins, the shared palette below.
"""
import json
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
OUT = os.path.join(CONTENT, "drawings")

PX_PER_UNIT = 2.4      # texture pixels per frame unit for the lab animals' pieces
WORLD_PER_UNIT = 0.0085  # world units per frame unit: the whole frame is 1.7 units wide
GROUND = 186

INK = "#3b3340"    # the darkest colour: pupils, stripes, hooves
WHITE = "#fffdf8"


def mix(a, b, t):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(a, b))


def outline(fill):
    return mix(fill, INK, 0.45)


# ---- A tiny drawing: shapes with their extent ------------------------------------------------------

class Drawing:
    def __init__(self):
        self.parts = []
        self.box = [1e9, 1e9, -1e9, -1e9]

    def _grow(self, x0, y0, x1, y1, pad=3):
        b = self.box
        self.box = [min(b[0], x0 - pad), min(b[1], y0 - pad), max(b[2], x1 + pad), max(b[3], y1 + pad)]

    @staticmethod
    def _style(fill, line=True, width=2.6, opacity=None):
        s = 'fill="%s"' % fill
        if line and fill != "none":
            s += ' stroke="%s" stroke-width="%g" stroke-linejoin="round"' % (outline(fill), width)
        if opacity is not None:
            s += ' opacity="%g"' % opacity
        return s

    def ellipse(self, cx, cy, rx, ry, fill, rot=0, line=True, opacity=None):
        t = ' transform="rotate(%g %g %g)"' % (rot, cx, cy) if rot else ""
        self.parts.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s%s/>' % (cx, cy, rx, ry, self._style(fill, line, opacity=opacity), t))
        r = max(rx, ry) if rot else None
        if r:
            self._grow(cx - r, cy - r, cx + r, cy + r)
        else:
            self._grow(cx - rx, cy - ry, cx + rx, cy + ry)

    def circle(self, cx, cy, r, fill, line=True, opacity=None):
        self.ellipse(cx, cy, r, r, fill, line=line, opacity=opacity)

    def path(self, d, fill, line=True, width=2.6, opacity=None, stroke=None):
        """A path of M/L/Q/C/Z commands with absolute numbers; its extent from every number pair."""
        style = self._style(fill, line, width, opacity)
        if stroke:
            style = 'fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"' % (stroke, width)
            if opacity is not None:
                style += ' opacity="%g"' % opacity
        self.parts.append('<path d="%s" %s/>' % (d, style))
        nums = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?", d)]
        for x, y in zip(nums[0::2], nums[1::2]):
            self._grow(x, y, x, y, pad=3 + width / 2)

    def line(self, pts, color, width=2.6, opacity=None):
        d = "M" + " L".join("%g %g" % p for p in pts)
        self.path(d, "none", stroke=color, width=width, opacity=opacity)

    def eye(self, x, y, r=7.5, look=-1.5):
        self.circle(x, y, r, WHITE)
        self.circle(x + look, y + 0.5, r * 0.55, INK, line=False)
        self.circle(x + look - r * 0.2, y - r * 0.25, r * 0.2, "#ffffff", line=False)

    def group(self, other, dx=0, dy=0):
        """Another drawing's shapes, moved by (dx, dy)."""
        self.parts.append('<g transform="translate(%g %g)">%s</g>' % (dx, dy, "".join(other.parts)))
        b = other.box
        if b[0] < b[2]:
            self._grow(b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy, pad=0)


def svg_text(body, view, size, comment, marks=""):
    x, y, w, h = view
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%g %g %g %g" width="%d" height="%d">\n'
            '<!-- %s -->\n%s%s\n</svg>\n' % (x, y, w, h, size[0], size[1], comment, marks, body))


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


# ---- The skeleton ------------------------------------------------------------------------------------

STANDARD_BODY = {"middle": (105, 118), "neck": (70, 96), "shoulders": (80, 140), "hips": (132, 140),
                 "tail root": (152, 110), "wing roots": (108, 88)}


def head_anchors(c):
    """A head's anchors from its centre."""
    return {"crown": (c[0] + 2, c[1] - 26), "snout": (c[0] - 27, c[1] + 8), "eye": (c[0] - 10, c[1] - 5)}


# Which anchor each kind of part joins, its layer (sorting order) and its idle motion.
PART_KIND = {
    "Head": ("neck", 8, None),
    "Whiskers": ("snout", 9, None), "Snout": ("snout", 9, None), "Beak": ("snout", 9, None),
    "Eyes": ("eye", 9, None),
    "Ears": ("crown", 7, None), "Horns": ("crown", 7, None), "Crest": ("crown", 7, None),
    "Comb": ("crown", 7, None), "Antennae": ("crown", 7, None),
    "Mane": ("neck", 7, None), "Gills": ("neck", 9, None), "Neck": ("neck", 6, None),
    "Body": ("middle", 4, "breath"), "Shell": ("middle", 6, None),
    "Stripes": ("middle", 5, None), "Scales": ("middle", 5, None), "Patches": ("middle", 5, None),
    "Pouch": ("middle", 5, None),
    "Wings": ("wing roots", 2, "beat"), "Fins": ("wing roots", 2, "wave"), "Fin": ("wing roots", 2, "wave"),
    "Tail": ("tail root", 2, "sway"), "Stinger": ("tail root", 2, "sway"),
    "Paws": ("legs", 3, None), "Claws": ("legs", 3, None), "Hooves": ("legs", 3, None),
    "Feet": ("legs", 3, None), "Legs": ("legs", 3, None),
}
HEAD_PARTS = {"crown", "snout", "eye"}
# Moms whose tail is no part of their container: drawn as a piece of its own all the same, so that it
# sways, there from the start like the flamingo's body.
OWN_TAIL = {"panda", "turtle"}


# ---- The species --------------------------------------------------------------------------------------
# Each species: its palette and a function per part it draws, in frame coordinates. A part a species
# does not have is drawn as nothing: in a hybrid the other parent's piece grows in from nothing there.

P = {
    "cat": dict(main="#f4a259", light="#ffe2c2", dark="#d9763a", accent="#f78fa7"),
    "bee": dict(main="#f9d342", light="#fff1a8", dark=INK, accent="#d8f1ff"),
    "dog": dict(main="#c98f5a", light="#f1d3b0", dark="#8a5a3a", accent="#f78fa7"),
    "seahorse": dict(main="#ff8f6b", light="#ffd1a8", dark="#e0603f", accent="#ffc36b"),
    "tiger": dict(main="#f28c28", light="#fff1dc", dark=INK, accent="#f78fa7"),
    "iguana": dict(main="#7cc65a", light="#d3efb0", dark="#4f9a3b", accent="#3f8f6f"),
    "flamingo": dict(main="#f7a1c4", light="#ffd6e6", dark="#e86a9e", accent=INK),
    "dragon": dict(main="#4fb38a", light="#ffe8a0", dark="#2f7f63", accent="#8b6fd6"),
    "panda": dict(main="#fbfbf7", light="#ffffff", dark=INK, accent="#f78fa7"),
    "butterfly": dict(main="#6c5a9e", light="#b9a8e6", dark="#47386e", accent="#ff9ad1"),
    "horse": dict(main="#b07a4f", light="#e6c29c", dark="#5a3a2a", accent=INK),
    "shark": dict(main="#7f9fb8", light="#e8f1f7", dark="#56738a", accent=WHITE),
    "turtle": dict(main="#8bc46a", light="#d6eeb8", dark="#5b7f34", accent="#a8c66c"),
    "chicken": dict(main="#fffaf0", light="#ffffff", dark="#e8d9bf", accent="#e84a4a"),
    "frog": dict(main="#77c95b", light="#d8f0a6", dark="#4f9a3b", accent="#f78fa7"),
    "kangaroo": dict(main="#c9a06b", light="#f1dcb8", dark="#8f6a42", accent="#f78fa7"),
}

# The eight slot animals: container, mom, dad, the lab animal's object, and each part's source.
CONTAINERS = [
    ("CatContainer", "cat", "bee", "Cat",
     [("Head", "mom"), ("Whiskers", "mom"), ("Body", "mom"), ("Wings", "dad"), ("Stripes", "dad"), ("Stinger", "dad"), ("Paws", "mom")]),
    ("DogContainer", "dog", "seahorse", "Dog",
     [("Head", "mom"), ("Snout", "dad"), ("Body", "mom"), ("Fins", "dad"), ("Tail", "dad"), ("Paws", "mom")]),
    ("TigerContainer", "tiger", "iguana", "Tiger",
     [("Head", "mom"), ("Crest", "dad"), ("Body", "mom"), ("Scales", "dad"), ("Stripes", "mom"), ("Tail", "dad"), ("Claws", "mom")]),
    ("FlamingoContainer", "flamingo", "dragon", "animal4",
     [("Head", "mom"), ("Horns", "dad"), ("Neck", "mom"), ("Wings", "dad"), ("Tail", "dad"), ("Legs", "mom")]),
    ("PandaContainer", "panda", "butterfly", "animal5",
     [("Head", "mom"), ("Ears", "mom"), ("Antennae", "dad"), ("Body", "mom"), ("Wings", "dad"), ("Patches", "dad"), ("Paws", "mom")]),
    ("HorseContainer", "horse", "shark", "animal6",
     [("Head", "mom"), ("Mane", "mom"), ("Fin", "dad"), ("Body", "mom"), ("Gills", "dad"), ("Tail", "dad"), ("Hooves", "mom")]),
    ("TurtleContainer", "turtle", "chicken", "turtle",
     [("Head", "mom"), ("Beak", "dad"), ("Comb", "dad"), ("Shell", "mom"), ("Wings", "dad"), ("Feet", "mom")]),
    ("FrogContainer", "frog", "kangaroo", "frog",
     [("Head", "mom"), ("Eyes", "mom"), ("Ears", "dad"), ("Body", "mom"), ("Pouch", "dad"), ("Legs", "dad")]),
]


def body_anchors(species):
    a = dict(STANDARD_BODY)
    if species == "flamingo":
        a.update({"middle": (112, 96), "neck": (66, 50), "shoulders": (100, 112), "hips": (124, 112),
                  "tail root": (150, 92), "wing roots": (112, 80)})
    elif species == "turtle":
        a.update({"middle": (105, 132), "neck": (62, 116), "tail root": (156, 132), "wing roots": (108, 100),
                  "shoulders": (78, 148), "hips": (132, 148)})
    elif species in ("seahorse", "shark", "butterfly", "bee"):
        a.update({"wing roots": (108, 92)})
    elif species == "frog":
        a.update({"middle": (106, 126), "neck": (72, 104)})
    return a


def head_centre(species):
    n = body_anchors(species)["neck"]
    return (n[0] - 16, n[1] - 24)


# -- bodies
def draw_body(s, pal):
    d = Drawing()
    m = body_anchors(s)["middle"]
    x, y = m
    if s == "bee":
        d.ellipse(x + 18, y + 2, 36, 28, pal["main"])
        d.ellipse(x - 18, y - 4, 26, 24, pal["main"])
        d.ellipse(x - 18, y + 6, 14, 10, pal["light"], line=False)
    elif s == "butterfly":
        d.ellipse(x + 8, y, 44, 13, pal["main"])
        d.ellipse(x - 30, y - 4, 13, 12, pal["main"])
    elif s == "seahorse":
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 34, y - 22, x + 10, y - 50, x + 40, y - 10,
               x + 44, y + 30, x + 10, y + 40, x - 30, y + 30, x - 34, y - 22), pal["main"])
        d.path("M%g %g Q%g %g %g %g" % (x - 26, y - 10, x - 22, y + 20, x - 2, y + 34), "none", stroke=pal["light"], width=9)
    elif s == "shark":
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 62, y - 6, x - 10, y - 40, x + 50, y - 10,
               x + 56, y + 14, x, y + 34, x - 50, y + 20, x - 62, y - 6), pal["main"])
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 54, y + 8, x - 5, y + 30, x + 44, y + 12, x, y + 18, x - 54, y + 8),
               pal["light"], line=False)
    elif s == "turtle":
        d.ellipse(x, y + 6, 52, 18, pal["main"])
    elif s == "chicken":
        d.ellipse(x + 2, y - 2, 44, 38, pal["main"])
        d.path("M%g %g L%g %g L%g %g L%g %g Z" % (x + 36, y - 16, x + 60, y - 44, x + 58, y - 8, x + 40, y + 4), pal["main"])
        d.ellipse(x - 6, y + 14, 26, 14, pal["light"], line=False)
    elif s == "kangaroo":
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (x + 36, y + 10, x + 80, y + 40, x + 88, y + 66, x + 60, y + 54, x + 30, y + 28),
               pal["main"])
        d.ellipse(x + 4, y, 44, 38, pal["main"], rot=-18)
        d.ellipse(x - 8, y + 8, 24, 24, pal["light"], line=False)
    elif s == "frog":
        d.ellipse(x, y, 48, 32, pal["main"])
        d.ellipse(x - 8, y + 12, 30, 16, pal["light"], line=False)
    elif s == "flamingo":
        d.ellipse(x, y, 40, 25, pal["main"])
        d.ellipse(x - 6, y + 8, 24, 11, pal["light"], line=False)
    elif s == "panda":
        d.ellipse(x, y, 52, 38, pal["main"])
    elif s == "horse":
        d.ellipse(x + 4, y - 4, 54, 30, pal["main"])
        d.path("M%g %g Q%g %g %g %g L%g %g Z" % (x - 46, y - 14, x - 44, y - 34, x - 30, y - 42, x - 18, y - 20), pal["main"])
        d.ellipse(x, y + 8, 34, 14, pal["light"], line=False)
    else:  # cat, dog, tiger, iguana, dragon: the four-legged body
        rx, ry = (54, 30) if s in ("iguana", "dragon") else (50, 32)
        d.ellipse(x, y, rx, ry, pal["main"])
        d.ellipse(x - 4, y + 11, rx * 0.62, ry * 0.42, pal["light"], line=False)
        if s == "dragon":
            for i in range(4):
                d.path("M%g %g L%g %g L%g %g Z" % (x - 30 + i * 18, y - ry + 4, x - 22 + i * 18, y - ry - 10, x - 14 + i * 18, y - ry + 4),
                       pal["light"])
    return d


# -- heads
def draw_head(s, pal):
    d = Drawing()
    c = head_centre(s)
    x, y = c
    a = head_anchors(c)
    ex, ey = a["eye"]
    main, light = pal["main"], pal["light"]
    if s in ("cat", "tiger"):
        for side in (-1, 1):
            bx = x + side * 16
            d.path("M%g %g L%g %g L%g %g Z" % (bx - 12, y - 16, bx + side * 4, y - 38, bx + 12, y - 16), main)
            d.path("M%g %g L%g %g L%g %g Z" % (bx - 6, y - 19, bx + side * 3, y - 31, bx + 6, y - 19), pal["accent"], line=False)
        d.ellipse(x, y, 32, 28, main)
        d.ellipse(x - 12, y + 12, 16, 10, light, line=False)
        if s == "tiger":
            for i, dx in enumerate((-8, 2, 12)):
                d.path("M%g %g L%g %g L%g %g Z" % (x + dx - 3, y - 27, x + dx, y - 14 - (i % 2) * 4, x + dx + 3, y - 27), INK, line=False)
        d.eye(ex, ey)
        d.ellipse(a["snout"][0] + 6, a["snout"][1] - 3, 3.6, 2.6, pal["accent"], line=False)
        d.line([(a["snout"][0] + 4, y + 16), (a["snout"][0] + 10, y + 18)], outline(main), width=2)
    elif s == "dog":
        d.ellipse(x, y, 31, 28, main)
        d.ellipse(x + 16, y - 2, 11, 22, pal["dark"], rot=18)
        d.ellipse(x - 12, y + 12, 15, 10, light, line=False)
        d.eye(ex, ey)
    elif s == "bee":
        d.ellipse(x, y, 28, 26, INK)
        d.ellipse(x - 6, y + 6, 18, 14, main, line=False)
        d.eye(ex, ey, r=9)
        d.path("M%g %g Q%g %g %g %g" % (a["snout"][0] + 6, y + 14, a["snout"][0] + 12, y + 20, a["snout"][0] + 18, y + 14), "none",
               stroke=INK, width=2.4)
    elif s == "seahorse":
        d.ellipse(x + 2, y - 2, 26, 22, main, rot=-20)
        for i in range(3):
            d.path("M%g %g L%g %g L%g %g Z" % (x - 4 + i * 9, y - 20, x + i * 9, y - 32, x + 4 + i * 9, y - 20), pal["accent"])
        d.eye(ex + 2, ey)
    elif s == "iguana":
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x + 26, y - 10, x, y - 30, x - 34, y, x - 34, y + 14,
               x - 6, y + 26, x + 24, y + 18, x + 26, y - 10), main)
        d.circle(x + 12, y + 10, 7, pal["accent"], opacity=0.6)
        d.eye(ex, ey)
        d.line([(x - 30, y + 12), (x - 10, y + 16)], outline(main), width=2)
    elif s == "flamingo":
        d.ellipse(x, y, 22, 19, main)
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 16, y - 2, x - 36, y, x - 34, y + 18, x - 26, y + 8, x - 14, y + 8), light)
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 30, y + 4, x - 36, y + 10, x - 34, y + 18, x - 30, y + 14, x - 28, y + 8), INK,
               line=False)
        d.eye(ex + 2, ey, r=6.5)
    elif s == "dragon":
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x + 26, y - 6, x + 4, y - 34, x - 30, y - 8, x - 36, y + 12,
               x - 6, y + 28, x + 24, y + 18, x + 26, y - 6), main)
        d.circle(a["snout"][0] + 6, a["snout"][1] - 2, 2.4, INK, line=False)
        d.eye(ex, ey)
    elif s == "panda":
        d.ellipse(x, y, 32, 28, main)
        d.ellipse(ex, ey + 2, 11, 13, INK, rot=25, line=False)
        d.eye(ex, ey, r=6)
        d.ellipse(a["snout"][0] + 8, a["snout"][1] - 2, 5, 3.5, INK, line=False)
    elif s == "butterfly":
        d.circle(x + 4, y + 6, 20, main)
        d.eye(ex + 4, ey + 6, r=8)
    elif s == "horse":
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x + 22, y - 20, x - 6, y - 34, x - 20, y - 8, x - 36, y + 16,
               x - 20, y + 30, x + 20, y + 20, x + 22, y - 20), main)
        d.path("M%g %g L%g %g L%g %g Z" % (x + 6, y - 24, x + 12, y - 42, x + 18, y - 22), main)
        d.ellipse(x - 26, y + 18, 12, 10, pal["light"], line=False)
        d.circle(x - 32, y + 14, 2.2, INK, line=False)
        d.eye(ex, ey)
    elif s == "shark":
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x + 30, y - 16, x - 4, y - 30, x - 38, y + 8, x - 20, y + 20,
               x + 10, y + 28, x + 32, y + 18, x + 30, y - 16), main)
        d.path("M%g %g Q%g %g %g %g Z" % (x - 28, y + 14, x, y + 26, x + 24, y + 18), pal["light"], line=False)
        d.path("M%g %g L%g %g L%g %g L%g %g L%g %g" % (x - 22, y + 15, x - 18, y + 19, x - 14, y + 16, x - 10, y + 20, x - 6, y + 17),
               "none", stroke=INK, width=2)
        d.eye(ex, ey, r=6)
    elif s == "turtle":
        d.ellipse(x, y + 4, 28, 22, main)
        d.ellipse(x - 8, y + 16, 14, 7, pal["light"], line=False)
        d.eye(ex, ey + 4)
    elif s == "chicken":
        d.ellipse(x, y, 26, 26, main)
        d.eye(ex, ey, r=6.5)
    elif s == "frog":
        d.ellipse(x, y + 4, 36, 24, main)
        d.path("M%g %g Q%g %g %g %g" % (x - 30, y + 12, x - 6, y + 24, x + 20, y + 14), "none", stroke=outline(main), width=2.4)
        d.ellipse(x - 16, y + 6, 5, 3, pal["accent"], opacity=0.7, line=False)
    elif s == "kangaroo":
        d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x + 22, y - 16, x - 4, y - 28, x - 22, y - 4, x - 34, y + 12,
               x - 16, y + 24, x + 20, y + 18, x + 22, y - 16), main)
        d.ellipse(x - 22, y + 12, 12, 8, pal["light"], line=False)
        d.circle(x - 31, y + 9, 2.4, INK, line=False)
    return d


def draw_blink(s, pal):
    """The closed eye drawn over the eye while the animal blinks."""
    d = Drawing()
    ex, ey = head_anchors(head_centre(s))["eye"]
    r = {"bee": 9, "butterfly": 8, "frog": 8, "kangaroo": 7}.get(s, 7.5)
    if s == "frog":
        ex, ey = ex, ey - 18
    if s == "butterfly":
        ex, ey = ex + 4, ey + 6
    fill = INK if s == "bee" else pal["main"]
    d.circle(ex, ey, r + 1.2, fill, line=False)
    d.path("M%g %g Q%g %g %g %g" % (ex - r, ey, ex, ey + r * 0.7, ex + r, ey), "none", stroke=outline(pal["main"]) if s != "bee" else WHITE,
           width=2.4)
    return d


# -- head features
def draw_head_feature(part, s, pal):
    d = Drawing()
    c = head_centre(s)
    x, y = c
    a = head_anchors(c)
    sx, sy = a["snout"]
    cx, cy = a["crown"]
    main, dark, accent = pal["main"], pal["dark"], pal["accent"]
    if part == "Whiskers":
        if s == "cat":
            for dy in (-3, 3):
                d.line([(sx + 4, sy + dy), (sx - 18, sy + dy * 2.4)], INK, width=1.8)
        elif s == "bee":  # the bee's feelers
            d.line([(cx - 4, cy + 4), (cx - 14, cy - 16), (cx - 22, cy - 20)], INK, width=3)
            d.line([(cx + 6, cy + 4), (cx + 6, cy - 18), (cx - 2, cy - 26)], INK, width=3)
            d.circle(cx - 22, cy - 20, 3.5, INK, line=False)
            d.circle(cx - 2, cy - 26, 3.5, INK, line=False)
    elif part == "Snout":
        if s == "dog":
            d.ellipse(sx + 2, sy, 16, 11, pal["light"])
            d.ellipse(sx - 10, sy - 5, 6, 4.5, INK, line=False)
            d.line([(sx - 6, sy + 6), (sx + 2, sy + 8)], outline(pal["light"]), width=2)
        elif s == "seahorse":
            d.path("M%g %g L%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (sx + 12, sy - 8, sx - 20, sy - 6, sx - 28, sy - 2, sx - 20, sy + 4,
                   sx + 12, sy + 6, sx + 16, sy, sx + 12, sy - 8), main)
    elif part == "Beak":
        if s == "chicken":
            d.path("M%g %g L%g %g L%g %g Z" % (sx + 8, sy - 10, sx - 16, sy - 2, sx + 8, sy + 4), "#f7b733")
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (sx + 6, sy + 4, sx - 2, sy + 20, sx + 8, sy + 20, sx + 12, sy + 12, sx + 6, sy + 4),
                   accent)
        elif s == "turtle":  # the turtle's horny mouth
            d.path("M%g %g Q%g %g %g %g" % (sx + 2, sy + 2, sx + 8, sy + 8, sx + 18, sy + 6), "none", stroke=pal["dark"], width=3)
    elif part == "Eyes":
        if s == "frog":
            for dx in (-12, 10):
                d.circle(x + dx, y - 16, 12, main)
                d.eye(x + dx - 1, y - 16, r=8)
        elif s == "kangaroo":
            d.eye(a["eye"][0], a["eye"][1], r=7)
    elif part == "Ears":
        if s == "panda":
            for dx in (-16, 18):
                d.circle(cx + dx, cy + 2, 10, INK)
        elif s == "kangaroo":
            for dx, rot in ((-6, -14), (10, 12)):
                d.ellipse(cx + dx, cy - 12, 8, 20, main, rot=rot)
                d.ellipse(cx + dx, cy - 10, 4, 13, pal["accent"], rot=rot, line=False)
    elif part == "Horns":
        if s == "dragon":
            for dx in (-6, 10):
                d.path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (cx + dx - 6, cy + 6, cx + dx + 2, cy - 14, cx + dx + 16, cy - 24,
                       cx + dx + 8, cy - 8, cx + dx + 8, cy + 4, cx + dx - 6, cy + 6), "#f3e2b3")
    elif part == "Crest":
        if s == "iguana":
            for i in range(5):
                bx = cx - 6 + i * 10
                d.path("M%g %g L%g %g L%g %g Z" % (bx - 6, cy + 8 + i * 2, bx, cy - 12 + i * 3, bx + 6, cy + 8 + i * 2), pal["accent"])
    elif part == "Comb":
        if s == "chicken":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (cx - 14, cy + 6, cx - 16, cy - 12, cx - 6, cy - 8,
                   cx - 2, cy - 20, cx + 6, cy - 8, cx + 16, cy - 14, cx + 14, cy + 6, cx, cy + 10, cx - 14, cy + 6), accent)
    elif part == "Antennae":
        if s == "butterfly":
            d.path("M%g %g Q%g %g %g %g" % (cx - 2, cy + 14, cx - 16, cy - 8, cx - 26, cy - 18), "none", stroke=INK, width=2.6)
            d.path("M%g %g Q%g %g %g %g" % (cx + 6, cy + 14, cx + 4, cy - 10, cx - 4, cy - 24), "none", stroke=INK, width=2.6)
            d.circle(cx - 27, cy - 19, 4, accent)
            d.circle(cx - 5, cy - 25, 4, accent)
    elif part == "Mane":
        if s == "horse":
            n = body_anchors(s)["neck"]
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z" % (x + 4, y - 30, x + 26, y - 26, n[0] + 16, n[1] - 4,
                   n[0] + 26, n[1] + 4, n[0] + 12, n[1] + 8, n[0] + 6, n[1] - 6, x + 16, y - 8, x + 6, y - 16, x + 4, y - 30), dark)
    elif part == "Gills":
        if s == "shark":
            n = body_anchors(s)["neck"]
            for i in range(3):
                d.path("M%g %g Q%g %g %g %g" % (n[0] + 6 + i * 7, n[1] - 4, n[0] + 2 + i * 7, n[1] + 8, n[0] + 6 + i * 7, n[1] + 18), "none",
                       stroke=pal["dark"], width=3)
    elif part == "Neck":
        n = body_anchors(s)["neck"]
        m = body_anchors(s)["middle"]
        if s == "flamingo":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (n[0] + 4, n[1] - 2, n[0] + 26, n[1] + 20, n[0] + 8, n[1] + 34,
                   m[0] - 52, m[1] - 8, m[0] - 30, m[1] + 2), "none", stroke=outline(main), width=15)
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (n[0] + 4, n[1] - 2, n[0] + 26, n[1] + 20, n[0] + 8, n[1] + 34,
                   m[0] - 52, m[1] - 8, m[0] - 30, m[1] + 2), "none", stroke=main, width=10)
        elif s == "dragon":
            d.ellipse(n[0] + 8, n[1] + 4, 16, 20, main, rot=30)
            for i in range(3):
                d.line([(n[0] - 2 + i * 6, n[1] + 14 - i * 8), (n[0] + 10 + i * 6, n[1] + 12 - i * 8)], pal["light"], width=2.4)
    return d


# -- body overlays
def draw_overlay(part, s, pal):
    d = Drawing()
    x, y = body_anchors(s)["middle"]
    main, dark, accent = pal["main"], pal["dark"], pal["accent"]
    if part == "Stripes":
        if s == "bee":
            for dx in (-6, 14, 34):
                d.path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (x + dx - 5, y - 26, x + dx - 10, y, x + dx - 5, y + 26,
                       x + dx + 5, y + 26, x + dx, y, x + dx + 5, y - 26), INK, line=False)
        elif s in ("cat", "tiger"):
            col = pal["dark"]
            for dx in (-24, -6, 12, 30):
                d.path("M%g %g Q%g %g %g %g L%g %g Z" % (x + dx - 5, y - 29, x + dx + 4, y - 14, x + dx - 2, y - 2, x + dx + 5, y - 28), col,
                       line=False)
        elif s == "iguana":
            for dx in (-26, 0, 26):
                d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x + dx - 6, y - 27, x + dx + 2, y - 10, x + dx - 4, y + 6, x + dx + 8, y - 8,
                       x + dx + 6, y - 28), pal["dark"], line=False)
    elif part == "Scales":
        if s == "iguana":
            for i, (dx, dy) in enumerate([(-28, -8), (-12, -14), (4, -16), (20, -14), (36, -8), (-20, 4), (-4, 2), (12, 2), (28, 4)]):
                d.circle(x + dx, y + dy, 5.2, pal["accent"], opacity=0.85)
    elif part == "Patches":
        if s == "panda":
            d.path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (x - 36, y - 24, x - 14, y - 40, x + 6, y - 34, x + 6, y + 10,
                   x - 20, y + 20, x - 36, y - 24), INK, line=False)
        elif s == "butterfly":
            for dx, dy, r, col in ((-18, -6, 7, accent), (2, -8, 6, "#7fd3ff"), (20, -4, 7, accent), (-6, 10, 5, "#7fd3ff"),
                                   (14, 10, 5, "#ffe066")):
                d.circle(x + dx, y + dy, r, col, opacity=0.9)
    elif part == "Pouch":
        if s == "kangaroo":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (x - 24, y + 6, x - 10, y + 36, x + 14, y + 22, x + 10, y + 12, x - 24, y + 6),
                   pal["light"])
            d.path("M%g %g Q%g %g %g %g" % (x - 24, y + 6, x - 6, y + 16, x + 10, y + 12), "none", stroke=pal["dark"], width=2.6)
    elif part == "Shell":
        if s == "turtle":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - 50, y + 6, x - 46, y - 50, x + 4, y - 50, x + 52, y - 48, x + 50, y + 6),
                   pal["dark"])
            for dx, dy in ((-24, -14), (4, -26), (28, -12), (2, -4)):
                d.ellipse(x + dx, y + dy, 12, 9, pal["accent"], line=False)
            d.path("M%g %g L%g %g" % (x - 50, y + 6, x + 50, y + 6), "none", stroke=outline(pal["dark"]), width=4)
    return d


# -- wings, fins and tails (drawn from their root)
def draw_back(part, s, pal):
    d = Drawing()
    a = body_anchors(s)
    main, dark, accent, light = pal["main"], pal["dark"], pal["accent"], pal["light"]
    if part in ("Wings", "Fins", "Fin"):
        wx, wy = a["wing roots"]
        if part == "Wings" and s == "bee":
            d.ellipse(wx + 4, wy - 26, 14, 26, accent, rot=24, opacity=0.85)
            d.ellipse(wx + 22, wy - 18, 10, 20, accent, rot=50, opacity=0.85)
        elif part == "Wings" and s == "butterfly":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (wx, wy, wx - 36, wy - 70, wx + 10, wy - 66, wx + 30, wy - 40, wx, wy), accent)
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (wx, wy, wx + 40, wy - 52, wx + 58, wy - 20, wx + 40, wy + 4, wx, wy), "#7fd3ff")
            d.circle(wx - 6, wy - 44, 7, "#ffe066", line=False)
            d.circle(wx + 36, wy - 22, 6, WHITE, line=False)
        elif part == "Wings" and s == "dragon":
            d.path("M%g %g L%g %g Q%g %g %g %g Q%g %g %g %g L%g %g Z" % (wx - 4, wy, wx - 14, wy - 58, wx + 4, wy - 44,
                   wx + 24, wy - 50, wx + 28, wy - 32, wx + 50, wy - 30, wx + 20, wy + 2), accent)
            d.line([(wx - 4, wy), (wx + 4, wy - 44)], outline(accent), width=2)
            d.line([(wx + 2, wy), (wx + 28, wy - 32)], outline(accent), width=2)
        elif part == "Wings" and s == "flamingo":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g L%g %g Z" % (wx - 20, wy + 2, wx - 6, wy - 22, wx + 30, wy - 10,
                   wx + 48, wy + 6, wx + 30, wy + 20, wx - 20, wy + 2), dark)
            d.path("M%g %g Q%g %g %g %g" % (wx + 28, wy + 10, wx + 40, wy + 12, wx + 46, wy + 8), "none", stroke=INK, width=4)
        elif part == "Wings" and s == "chicken":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g L%g %g Z" % (wx - 18, wy + 4, wx - 4, wy - 26, wx + 30, wy - 14,
                   wx + 44, wy + 10, wx + 14, wy + 26, wx - 18, wy + 4), mix(main, "#e8d9bf", 0.5))
            for i in range(3):
                d.line([(wx + 8 + i * 10, wy + 4 - i * 4), (wx + 22 + i * 8, wy + 14 - i * 2)], outline(main), width=2)
        elif part == "Fins" and s == "seahorse":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (wx + 6, wy + 10, wx + 30, wy - 10, wx + 40, wy + 14, wx + 30, wy + 28, wx + 6, wy + 10),
                   accent)
            for i in range(3):
                d.line([(wx + 10, wy + 12), (wx + 26 + i * 5, wy - 2 + i * 12)], outline(accent), width=1.8)
        elif part == "Fin" and s == "shark":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (wx - 16, wy + 6, wx - 2, wy - 10, wx + 14, wy - 42, wx + 12, wy - 10, wx + 24, wy + 6),
                   main)
    elif part in ("Tail", "Stinger"):
        tx, ty = a["tail root"]
        if part == "Stinger" and s == "bee":
            d.path("M%g %g L%g %g L%g %g Z" % (tx - 8, ty - 2, tx + 26, ty + 12, tx - 6, ty + 16), INK)
        elif s == "cat" or (s == "tiger" and part == "Tail"):
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (tx - 6, ty + 4, tx + 34, ty + 4, tx + 30, ty - 40, tx + 28, ty - 50, tx + 20, ty - 46),
                   "none", stroke=outline(main), width=13)
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g" % (tx - 6, ty + 4, tx + 34, ty + 4, tx + 30, ty - 40, tx + 28, ty - 50, tx + 20, ty - 46),
                   "none", stroke=main, width=8.5)
            if s == "tiger":
                for dy in (-8, -24, -38):
                    d.line([(tx + 24, ty + dy), (tx + 36, ty + dy - 2)], INK, width=3)
        elif s == "dog":
            d.path("M%g %g Q%g %g %g %g" % (tx - 6, ty + 2, tx + 26, ty - 4, tx + 24, ty - 34), "none", stroke=outline(main), width=12)
            d.path("M%g %g Q%g %g %g %g" % (tx - 6, ty + 2, tx + 26, ty - 4, tx + 24, ty - 34), "none", stroke=main, width=7.5)
        elif s == "seahorse":
            curl = "M%g %g Q%g %g %g %g Q%g %g %g %g" % (tx - 8, ty + 14, tx + 10, ty + 60, tx + 30, ty + 50, tx + 44, ty + 24, tx + 20, ty + 32)
            d.path(curl, "none", stroke=outline(main), width=13)
            d.path(curl, "none", stroke=main, width=8.5)
        elif s == "iguana":
            d.path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (tx - 8, ty - 8, tx + 30, ty - 6, tx + 44, ty + 40, tx + 40, ty + 42,
                   tx + 20, ty + 14, tx - 8, ty + 10), main)
            for i in range(3):
                d.line([(tx + 12 + i * 9, ty - 4 + i * 12), (tx + 16 + i * 9, ty + 8 + i * 10)], pal["dark"], width=3.4)
        elif s == "dragon":
            d.path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (tx - 8, ty - 8, tx + 30, ty - 10, tx + 40, ty - 36, tx + 44, ty - 34,
                   tx + 22, ty + 12, tx - 8, ty + 12), main)
            d.path("M%g %g L%g %g L%g %g L%g %g Z" % (tx + 40, ty - 36, tx + 36, ty - 52, tx + 56, ty - 46, tx + 46, ty - 30), accent)
        elif s == "flamingo":
            for i, rot in enumerate((-10, 10, 30)):
                d.ellipse(tx + 10 + i * 2, ty + i * 4, 16, 6, pal["dark"], rot=rot)
        elif s == "horse":
            d.path("M%g %g Q%g %g %g %g Q%g %g %g %g L%g %g Z" % (tx - 6, ty - 6, tx + 30, ty - 4, tx + 26, ty + 50,
                   tx + 10, ty + 40, tx + 4, ty + 16, tx - 6, ty + 6), pal["dark"])
        elif s in ("panda", "turtle"):
            # Where the body met it before it had a piece of its own, from the body's middle.
            x, y = a["middle"]
            if s == "panda":
                d.path("M%g %g Q%g %g %g %g" % (x + 50, y - 6, x + 60, y - 10, x + 56, y + 2), INK)
            else:
                d.path("M%g %g Q%g %g %g %g" % (x + 46, y + 6, x + 62, y + 8, x + 56, y + 16), main)
        elif s == "shark":
            d.path("M%g %g L%g %g Q%g %g %g %g Q%g %g %g %g L%g %g Z" % (tx - 8, ty - 8, tx + 26, ty - 40, tx + 22, ty - 6, tx + 30, ty + 30,
                   tx + 12, ty + 12, tx - 8, ty + 10, tx - 8, ty - 8), main)
    return d


# -- legs (one leg from its joint at the shoulder or hip; the body uses it twice)
def draw_leg(part, s, pal, joint):
    d = Drawing()
    jx, jy = joint
    main, dark, light = pal["main"], pal["dark"], pal["light"]
    if s in ("seahorse", "shark"):
        return d
    if s == "flamingo":
        d.line([(jx, jy - 4), (jx + 4, jy + 34), (jx - 2, jy + 38), (jx + 2, GROUND - 4)], outline(dark), width=7)
        d.line([(jx, jy - 4), (jx + 4, jy + 34), (jx - 2, jy + 38), (jx + 2, GROUND - 4)], dark, width=4)
        d.path("M%g %g L%g %g L%g %g Z" % (jx - 12, GROUND, jx + 2, GROUND - 6, jx + 8, GROUND), dark)
    elif s in ("bee", "butterfly"):
        d.line([(jx, jy - 8), (jx - 6, jy + 20), (jx - 2, GROUND - 2)], INK, width=3.2)
    elif s == "chicken":
        d.line([(jx, jy - 6), (jx + 2, GROUND - 4)], "#e8a530", width=5)
        d.line([(jx - 12, GROUND), (jx + 2, GROUND - 4), (jx + 10, GROUND)], "#e8a530", width=4)
    elif s == "frog":
        d.ellipse(jx + 6, jy + 20, 14, 20, main, rot=-30)
        d.ellipse(jx - 4, GROUND - 4, 14, 5, main)
    elif s == "kangaroo":
        d.ellipse(jx + 6, jy + 14, 16, 22, main, rot=-25)
        d.path("M%g %g L%g %g Q%g %g %g %g L%g %g Z" % (jx - 4, jy + 30, jx - 26, GROUND - 6, jx - 28, GROUND + 1, jx - 20, GROUND,
               jx + 10, GROUND), main)
    elif s == "turtle":
        d.ellipse(jx, jy + 16, 12, 14, main)
    elif s in ("horse",):
        d.path("M%g %g L%g %g L%g %g L%g %g Z" % (jx - 10, jy - 14, jx - 7, GROUND - 8, jx + 7, GROUND - 8, jx + 10, jy - 14), main)
        d.path("M%g %g L%g %g L%g %g L%g %g Z" % (jx - 8, GROUND - 9, jx - 9, GROUND, jx + 9, GROUND, jx + 8, GROUND - 9), INK)
    else:  # cat, dog, tiger, iguana, dragon, panda
        fill = INK if s == "panda" else main
        d.path("M%g %g L%g %g Q%g %g %g %g L%g %g Z" % (jx - 11, jy - 16, jx - 10, GROUND - 10, jx - 2, GROUND + 1, jx + 11, GROUND - 6,
               jx + 11, jy - 16), fill)
        if s in ("tiger", "iguana", "dragon"):
            for dx in (-9, -4, 1):
                d.path("M%g %g L%g %g L%g %g Z" % (jx + dx - 2, GROUND - 2, jx + dx - 6, GROUND + 3, jx + dx + 2, GROUND + 1), WHITE)
        if s == "tiger":
            d.line([(jx - 10, jy + 10), (jx + 2, jy + 12)], INK, width=3)
    return d


def draw_part(part, s, pal, joint=None):
    if part == "Head":
        return draw_head(s, pal)
    if part == "Body":
        return draw_body(s, pal)
    kind = PART_KIND[part][0]
    if kind in HEAD_PARTS or part in ("Mane", "Gills", "Neck"):
        return draw_head_feature(part, s, pal)
    if kind == "middle":
        return draw_overlay(part, s, pal)
    if kind in ("wing roots", "tail root"):
        return draw_back(part, s, pal)
    if kind == "legs":
        return draw_leg(part, s, pal, joint or body_anchors(s)["shoulders"])
    raise ValueError(part)


# ---- Writing the files ---------------------------------------------------------------------------------

def joint_of(part, s, which="shoulders"):
    kind = PART_KIND[part][0] if part in PART_KIND else "middle"
    if kind == "legs":
        return which, body_anchors(s)[which]
    if kind in HEAD_PARTS:
        return kind, head_anchors(head_centre(s))[kind]
    return kind, body_anchors(s)[kind]


def reach(d, joint):
    """How far a drawing's shapes reach from its joint."""
    jx, jy = joint
    b = d.box
    if b[0] > b[2]:
        return 4
    return math.ceil(max(abs(b[0] - jx), abs(b[2] - jx), abs(b[1] - jy), abs(b[3] - jy), 4))


# Pieces drawn as one picture blending between two drawings share one view box.
SHARED_VIEW = [(("dog", "Snout"), ("seahorse", "Snout"))]


def write_piece(path, d, joint_name, joint, anchors, comment, radius=0):
    """A piece's file: the view box centred on its joint, big enough for every shape."""
    jx, jy = joint
    r = max(reach(d, joint), radius)
    side = max(16, int(math.ceil(2 * r * PX_PER_UNIT / 8.0)) * 8)
    side = min(side, 512)
    joins = joint_name if joint_name == "shoulders hips" else joint_name.replace(" ", "-")
    marks = '<circle class="joint" id="joint" data-joins="%s" cx="%s" cy="%s" r="0"/>\n' % (joins, fmt(jx), fmt(jy))
    for name, (ax, ay) in anchors.items():
        marks += '<circle class="anchor" id="anchor-%s" cx="%s" cy="%s" r="0"/>\n' % (name.replace(" ", "-"), fmt(ax), fmt(ay))
    write(path, svg_text("".join(d.parts), (jx - r, jy - r, 2 * r, 2 * r), (side, side), comment, marks))
    return {"radius": r, "pixels": side}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def species_parts():
    """Every species with the parts it draws: those of its container, and a body when they have none."""
    out = {}
    for container, mom, dad, _, parts in CONTAINERS:
        names = [p for p, _ in parts]
        if "Body" not in names:
            names.append("Body")
        out[mom] = names + (["Tail"] if mom in OWN_TAIL and "Tail" not in names else [])
        out[dad] = names
    return out


def figure(s, pal, parts, head_pal=None, source=None):
    """A whole animal in one drawing: its pieces layered as the lab draws them."""
    layers = []
    for part in parts:
        owner = source[part] if source else s
        owner_pal = P[owner]
        layer = PART_KIND.get(part, ("middle", 4, None))[1]
        if part == "Head":
            layers.append((layer, draw_head(s, head_pal or pal)))
            layers.append((layer + 0.5, Drawing()))
        elif PART_KIND[part][0] == "legs":
            a = body_anchors(s)
            for which in ("shoulders", "hips"):
                jn, j = joint_of(part, owner, which)
                piece = draw_leg(part, owner, owner_pal, j)
                layers.append((layer - (0.2 if which == "hips" else 0), shifted(piece, a[which], j)))
        else:
            piece = draw_part(part, owner, owner_pal)
            if owner != s:
                jn, j = joint_of(part, owner)
                target = placed_anchor(s, jn)
                piece = shifted(piece, target, j)
            layers.append((layer, piece))
    d = Drawing()
    for _, piece in sorted(layers, key=lambda t: t[0]):
        d.group(piece)
    return d


def placed_anchor(s, name):
    if name in HEAD_PARTS:
        return head_anchors(head_centre(s))[name]
    return body_anchors(s)[name]


def shifted(piece, target, joint):
    d = Drawing()
    d.group(piece, target[0] - joint[0], target[1] - joint[1])
    return d


def write_whole(path, d, size, comment):
    """The frame's square, grown evenly where a wing, a snout or a tail reaches past it."""
    b = d.box
    x0, y0, x1, y1 = min(0, b[0]), min(0, b[1]), max(200, b[2]), max(200, b[3])
    side = max(x1 - x0, y1 - y0)
    view = (round((x0 + x1 - side) / 2, 2), round((y0 + y1 - side) / 2, 2), round(side, 2), round(side, 2))
    write(path, svg_text("".join(d.parts), view, (size, size), comment))


def hybrid_palette(mom, dad):
    """The hybrid's head: the mom's face in the dad's coat."""
    m, d = P[mom], P[dad]
    coat = d["main"] if d["main"] not in (WHITE, "#fffaf0", "#fbfbf7") else mix(d["main"], m["main"], 0.3)
    return dict(main=mix(coat, m["main"], 0.25), light=mix(d["light"], m["light"], 0.4), dark=d["dark"], accent=m["accent"])


def main():
    recipes = {}
    pieces = {}
    parts_of = species_parts()
    for s, parts in parts_of.items():
        pal = P[s]
        for part in parts:
            if PART_KIND.get(part, ("",))[0] == "legs":
                jn, j = joint_of(part, s, "shoulders")
                d = draw_leg(part, s, pal, j)
                jn = "shoulders hips"
            else:
                jn, j = joint_of(part, s)
                d = draw_part(part, s, pal)
            anchors = {}
            if part == "Body":
                anchors = {k: v for k, v in body_anchors(s).items() if k != "middle"}
            elif part == "Head":
                anchors = head_anchors(head_centre(s))
            if part == "Body":
                jn = "middle"
            radius = 0
            for pair in SHARED_VIEW:
                if (s, part) in pair:
                    radius = max(reach(draw_part(part, o, P[o]), joint_of(part, o)[1]) for o, _ in pair)
            comment = "hybridlab: the %s's %s%s" % (s, part, "" if d.parts else " (it has none: the other parent's grows in)")
            info = write_piece(os.path.join(OUT, s, part + ".svg"), d, jn, j, anchors, comment, radius)
            pieces[(s, part)] = info
            if d.parts:
                recipes["%s.%s" % (s, part)] = {"svg": "drawings/%s/%s.svg" % (s, part), "size": [info["pixels"], info["pixels"]]}
        blink = draw_blink(s, pal)
        info = write_piece(os.path.join(OUT, s, "Blink.svg"), blink, "eye", head_anchors(head_centre(s))["eye"], {},
                           "hybridlab: the %s's closed eye" % s)
        recipes["%s.Blink" % s] = {"svg": "drawings/%s/Blink.svg" % s, "size": [info["pixels"], info["pixels"]]}
        pieces[(s, "Blink")] = info
        write_whole(os.path.join(OUT, s, "whole.svg"), figure(s, pal, parts), 256, "hybridlab: the whole %s" % s)
    for container, mom, dad, obj, parts in CONTAINERS:
        hp = hybrid_palette(mom, dad)
        for name, d in (("Head", draw_head(mom, hp)), ("Blink", draw_blink(mom, hp))):
            jn = "neck" if name == "Head" else "eye"
            j = body_anchors(mom)["neck"] if name == "Head" else head_anchors(head_centre(mom))["eye"]
            anchors = head_anchors(head_centre(mom)) if name == "Head" else {}
            info = write_piece(os.path.join(OUT, "hybrid", "%s-%s" % (mom, dad), name + ".svg"), d, jn, j, anchors,
                               "hybridlab: the %s-%s's %s" % (mom, dad, name))
            recipes["%s-%s.%s" % (mom, dad, name)] = {"svg": "drawings/hybrid/%s-%s/%s.svg" % (mom, dad, name),
                                                     "size": [info["pixels"], info["pixels"]]}
        source = {p: (mom if src == "mom" else dad) for p, src in parts}
        names = [p for p, _ in parts] + ([] if "Body" in source else ["Body"]) + (["Tail"] if mom in OWN_TAIL else [])
        source.setdefault("Body", mom)
        source.setdefault("Tail", mom)
        write_whole(os.path.join(OUT, "hybrid", "%s-%s" % (mom, dad), "whole.svg"), figure(mom, P[mom], names, hp, source), 256,
                    "hybridlab: the whole %s-%s" % (mom, dad))
    others = draw_world()
    recipes.update(others)
    recipes.update(aliases())
    write_recipes(recipes)
    write_lab_animals(pieces)


# ---- The rest of the living world -------------------------------------------------------------------

def draw_world():
    """Professors, tubes and the egg: whole drawings, each at the size it is shown at."""
    recipes = {}

    def put(name, d, view, size, comment):
        write(os.path.join(OUT, "world", name + ".svg"), svg_text("".join(d.parts), view, size, "hybridlab: " + comment))
        recipes["drawing_" + name] = {"svg": "drawings/world/%s.svg" % name, "size": list(size)}
        recipes_world[name] = recipes["drawing_" + name]

    coat, skin, hair = "#f4f7fb", "#f5c9a5", "#9aa7b8"
    for name, tie, extra in (("professor_tube", "#5aa0e6", "tube"), ("professor_gift", "#e65a7a", "gift")):
        d = Drawing()
        d.path("M70 120 Q100 104 130 120 L138 186 L62 186 Z", coat)          # lab coat
        d.path("M92 112 L100 150 L108 112 Z", tie)                            # tie
        d.line([(78, 186), (78, 196)], INK, width=8)
        d.line([(122, 186), (122, 196)], INK, width=8)
        d.circle(100, 84, 26, skin)                                           # head
        d.path("M74 80 Q76 52 100 54 Q124 52 126 80 Q120 66 100 68 Q80 66 74 80 Z", hair)
        d.circle(90, 84, 7.5, "#dff3ff", opacity=0.9)
        d.circle(112, 84, 7.5, "#dff3ff", opacity=0.9)
        d.line([(97, 84), (105, 84)], INK, width=2)
        d.circle(90, 85, 2.4, INK, line=False)
        d.circle(112, 85, 2.4, INK, line=False)
        d.path("M94 98 Q101 104 108 98", "none", stroke=INK, width=2.2)
        d.ellipse(100, 108, 12, 5, WHITE)                                     # beard
        # The tube professor holds his test tube (a piece of its own, which bubbles) where his hand is.
        d.path("M70 124 L60 150", "none", stroke=outline(coat), width=9)
        d.circle(60, 152, 5, skin)
        put(name, d, (40, 40, 140, 160), (168, 192), "the %s professor" % extra)
    d = Drawing()  # the tube professor's test tube
    d.path("M40 10 L40 70 Q40 86 50 86 Q60 86 60 70 L60 10 Z", "#dff3ff", opacity=0.9)
    d.path("M41 44 L59 44 L59 70 Q59 84 50 84 Q41 84 41 70 Z", "#7ed6a5", line=False)
    d.circle(47, 56, 3, WHITE, line=False)
    d.circle(53, 66, 2, WHITE, line=False)
    d.path("M36 8 L64 8 L64 14 L36 14 Z", "#9fb3c4")
    put("test_tube", d, (20, 4, 60, 88), (64, 128), "the tube professor's test tube")
    d = Drawing()  # the gift box the gift professor carries
    d.path("M20 44 L80 44 L80 92 L20 92 Z", "#e65a7a")
    d.path("M45 44 L55 44 L55 92 L45 92 Z", "#ffd45a", line=False)
    put("gift_box_bottom", d, (14, 38, 72, 60), (96, 80), "the gift box")
    d = Drawing()
    d.path("M14 30 L86 30 L86 46 L14 46 Z", "#f07a94")
    d.path("M45 30 L55 30 L55 46 L45 46 Z", "#ffd45a", line=False)
    d.path("M50 30 Q34 10 30 24 Q32 32 50 30 Q68 32 70 24 Q66 10 50 30 Z", "#ffd45a")
    put("gift_box_top", d, (8, 6, 84, 46), (112, 60), "the gift box's lid")

    glass = "#dff3ff"
    for broken in (False, True):
        d = Drawing()
        d.path("M30 176 L170 176 L160 196 L40 196 Z", "#7f93a8")
        d.path("M36 30 L164 30 L164 42 L36 42 Z", "#9fb3c4")
        if broken:
            d.path("M46 176 L46 120 L62 104 L70 124 L86 92 L98 118 L114 84 L124 112 L140 96 L154 120 L154 176 Z", glass, opacity=0.75)
            d.path("M56 60 L66 42 L82 62 Z", glass, opacity=0.6)
            d.path("M126 52 L140 42 L146 66 Z", glass, opacity=0.6)
            d.line([(70, 150), (86, 160), (100, 150)], outline(glass), width=2)
            d.path("M36 176 L60 170 L72 178 Z", glass, opacity=0.7)
        else:
            d.path("M46 176 L46 42 L154 42 L154 176 Z", glass, opacity=0.55)
            d.path("M50 120 L150 120 L150 172 L50 172 Z", "#a8e6cf", opacity=0.45, line=False)
            d.line([(58, 56), (58, 160)], WHITE, width=5, opacity=0.7)
            for cx, cy, r in ((80, 140, 4), (120, 110, 3), (100, 92, 5)):
                d.circle(cx, cy, r, WHITE, opacity=0.7)
        put("tube_broken" if broken else "tube", d, (20, 20, 160, 184), (160, 184), "a %s tube" % ("broken" if broken else "repaired"))

    # The egg in six stages: whole, then more and more cracked, then hatching.
    for stage in range(1, 7):
        d = Drawing()
        shell = "#fff4dc"
        d.path("M50 10 Q82 12 88 60 Q92 94 50 96 Q8 94 12 60 Q18 12 50 10 Z", shell)
        for cx, cy, r, col in ((34, 40, 6, "#ffc36b"), (62, 30, 5, "#7ed6a5"), (66, 66, 7, "#ff9ad1"), (30, 72, 5, "#7fd3ff")):
            d.circle(cx, cy, r, col, line=False)
        cracks = [[(50, 14), (46, 26), (54, 32), (48, 44)], [(18, 50), (30, 56), (26, 66)], [(84, 48), (72, 54), (78, 64), (68, 72)],
                  [(40, 92), (46, 80), (56, 86), (60, 76)], [(14, 62), (28, 60), (34, 70), (46, 64), (54, 72), (66, 64), (86, 66)]]
        for crack in cracks[:stage - 1]:
            d.line(crack, outline(shell), width=2.6)
        if stage == 6:
            d.path("M30 30 Q50 6 70 30 L62 26 L56 34 L50 24 L44 34 L38 26 Z", shell)
            d.circle(50, 40, 12, "#f9d342")
            d.circle(45, 38, 2.4, INK, line=False)
            d.circle(55, 38, 2.4, INK, line=False)
            d.path("M47 44 L53 44 L50 48 Z", "#f7b733", line=False)
        put("egg_%d" % stage, d, (0, 0, 100, 104), (128, 134), "the egg, stage %d" % stage)
    return recipes


DADS = {"bee", "seahorse", "iguana", "dragon", "butterfly", "shark", "chicken", "kangaroo"}


def aliases():
    """The names the scenes already draw the animals, professors, tubes and egg under, now drawings."""
    out = {}
    for container, mom, dad, _, _ in CONTAINERS:
        for s in (mom, dad):
            whole = {"svg": "drawings/%s/whole.svg" % s, "size": [256, 256]}
            out[("evolution_" + s) if s in DADS else s] = whole
            out["evolution_screen_" + s] = whole
        out["evolution_hybrid_" + mom] = {"svg": "drawings/hybrid/%s-%s/whole.svg" % (mom, dad), "size": [256, 256]}
    out["professor"] = dict(recipes_world["professor_gift"])
    for name in ["tube", "tube_broken"] + ["egg_%d" % i for i in range(1, 7)]:
        out[name] = dict(recipes_world[name])
    return out


recipes_world = {}


def write_recipes(recipes):
    lines = ["// Written by scripts/drawings.py: the game's drawings (content/drawings/) by the sprite names they are",
             "// drawn under, each at the pixel size it is rasterised at. Edit the script, not this file.", "{"]
    keys = sorted(recipes)
    for i, k in enumerate(keys):
        lines.append('  %s: %s%s' % (json.dumps(k), json.dumps(recipes[k], separators=(", ", ": ")), "," if i + 1 < len(keys) else ""))
    lines.append("}")
    write(os.path.join(CONTENT, "sprites", "drawings.json"), "\n".join(lines) + "\n")


# ---- The lab animals ---------------------------------------------------------------------------------

def world(v):
    """A frame point relative to the figure's origin (the middle of the ground) in world units, y up."""
    return [round((v[0] - 100) * WORLD_PER_UNIT, 4), round((GROUND - v[1]) * WORLD_PER_UNIT, 4), 0]


def sprite_size(pieces, s, part):
    r = pieces[(s, part)]["radius"]
    v = round(2 * r * WORLD_PER_UNIT, 4)
    return [v, v]


def renderer(name, sprite, size, order, second=None):
    c = {"type": "SpriteRenderer", "sprite": sprite, "size": size, "sortingOrder": order,
         "materialFloats": [["_Highlighted", 0]]}
    if second:
        c["mainTexture"] = sprite
        c["secondTexture"] = second
        c["materialFloats"] = [["_Blend", 0], ["_Highlighted", 0]]
    return {"name": name, "components": [c]}


# The clip a piece plays by its part's progress: a mom's piece grows to full size, a dad's piece swaps
# in for the mom's (or grows in where she has none). Parts whose animation calls actions keep their own.
EVENT_CLIPS = {("DogContainer", "Snout"): "evolution_part_grow_bubbles", ("FlamingoContainer", "Horns"): "evolution_part_grow_horns",
               ("PandaContainer", "Wings"): "evolution_part_grow_pair", ("HorseContainer", "Fin"): "evolution_part_grow_material",
               ("TurtleContainer", "Wings"): "evolution_part_grow_pair2"}


FIGURE_Y = round(-(GROUND - 100) * WORLD_PER_UNIT, 4)  # the feet's height below the lab animal's centre


def lifted(pos):
    return [pos[0], round(pos[1] + FIGURE_Y, 4), pos[2]]


# The idle life the front ends draw with each picture (material floats, see app/draw/scene_walk.h):
# wings beat, fins wave, tails sway about their roots, the body breathes, the eyes blink.
IDLE = {"beat": [["_Sway", 12], ["_SwayHz", 2.2]], "wave": [["_Sway", 5], ["_SwayHz", 0.6]],
        "sway": [["_Sway", 7], ["_SwayHz", 0.3]], "breath": [["_Breath", 0.03], ["_BreathSeconds", 3.6]]}
BLINK_EVERY = 3.7


def write_lab_animals(pieces):
    animals = []
    for container, mom, dad, obj, parts in CONTAINERS:
        base = "/Canvas/AnimalsContainer/%s/" % container
        figure_children = []
        glow_paths = []
        extra_root = []
        source = dict(parts)
        names = [p for p, _ in parts] + ([] if "Body" in source else ["Body"]) + (["Tail"] if mom in OWN_TAIL else [])
        head_ref = None

        for part in names:
            src = source.get(part, "mom")
            owner = mom if src == "mom" else dad
            kind, order, idle = PART_KIND[part]
            o = {"name": "Piece" + part}
            comps = []
            children = []
            has_mom = (mom, part) in pieces and ("%s.%s" % (mom, part)) in RECIPE_NAMES
            has_dad = src == "dad" and ("%s.%s" % (dad, part)) in RECIPE_NAMES
            if part == "Head":
                # The mom's face, blending into the hybrid's coat; the closed eye shows now and then.
                hp = "%s-%s" % (mom, dad)
                look = renderer("Look", "%s.Head" % mom, sprite_size(pieces, mom, "Head"), order, "%s.Head" % hp)
                look["position"] = lifted(world(body_anchors(mom)["neck"]))
                eye = head_anchors(head_centre(mom))["eye"]
                neck = body_anchors(mom)["neck"]
                blink = renderer("Blink", "%s.Blink" % mom, sprite_size(pieces, mom, "Blink"), order + 2, "%s.Blink" % hp)
                blink["position"] = [round((eye[0] - neck[0]) * WORLD_PER_UNIT, 4), round((neck[1] - eye[1]) * WORLD_PER_UNIT, 4), 0]
                blink["components"][0]["materialFloats"].append(["_Blink", BLINK_EVERY])
                look["children"] = [blink]
                head_ref = ["%s/Look#SpriteRenderer" % obj, "%s/Look/Blink#SpriteRenderer" % obj]
                figure_children.append(look)
                continue
            if kind == "legs":
                o["position"] = [0, 0, 0]  # lifted with the others below
                for which, label in (("shoulders", "Front"), ("hips", "Back")):
                    leg = {"name": label, "position": [round((body_anchors(mom)[which][0] - 100) * WORLD_PER_UNIT, 4),
                                                       round((GROUND - body_anchors(mom)[which][1]) * WORLD_PER_UNIT, 4), 0]}
                    kids = []
                    lorder = order if label == "Front" else order - 1
                    if has_mom:
                        kids.append(renderer("Mom", "%s.%s" % (mom, part), sprite_size(pieces, mom, part), lorder))
                    if has_dad:
                        kids.append(renderer("Dad", "%s.%s" % (dad, part), sprite_size(pieces, dad, part), lorder))
                    for k in kids:
                        glow_paths.append("%s/Piece%s/%s/%s#SpriteRenderer" % (obj, part, label, k["name"]))
                    leg["children"] = kids
                    children.append(leg)
                mode = "swap" if has_mom and has_dad else ("growin" if has_dad else "grow")
                clip = "evolution_piece_%s_legs" % mode
            else:
                anchor = placed_anchor(mom, kind)
                o["position"] = world(anchor)
                dog_blend = (container, part) == ("DogContainer", "Snout")
                mode = "swap" if has_mom and has_dad else ("growin" if has_dad else "grow")
                if dog_blend:
                    # The dog's muzzle turns into the sea horse's snout as the part is bought.
                    own_renderer = renderer("", "%s.%s" % (mom, part), sprite_size(pieces, dad, part), order, "%s.%s" % (dad, part))
                    mode = "grow"
                elif mode == "swap":
                    own_renderer = None
                    children.append(renderer("Mom", "%s.%s" % (mom, part), sprite_size(pieces, mom, part), order))
                    children.append(renderer("Dad", "%s.%s" % (dad, part), sprite_size(pieces, dad, part), order))
                else:
                    who = mom if mode == "grow" else dad
                    own_renderer = renderer("", "%s.%s" % (who, part), sprite_size(pieces, who, part), order)
                if own_renderer:
                    comps.extend(own_renderer["components"])
                    glow_paths.append("%s/Piece%s#SpriteRenderer" % (obj, part))
                for k in children:
                    glow_paths.append("%s/Piece%s/%s#SpriteRenderer" % (obj, part, k["name"]))
                clip = EVENT_CLIPS.get((container, part), "evolution_piece_%s" % mode)
            if idle:
                for r in [o] + children:
                    for c in (comps if r is o else r["components"]):
                        if c["type"] == "SpriteRenderer":
                            c["materialFloats"] = c["materialFloats"] + IDLE[idle]
            if part not in source:
                # A piece that is no part of the container (the flamingo's body, the panda's tail) is
                # there from the start.
                glow_paths.remove("%s/Piece%s#SpriteRenderer" % (obj, part))
                o["components"] = comps
                o["position"] = lifted(o["position"])
                o["children"] = children
                figure_children.append(o)
                continue
            controller = [["Grow", 0, clip]]
            comps.append({"type": "AnimationPlayer", "controller": controller})
            follow = {"productClass": base + part + "#ProductClass", "product": base + part + "#AnimalProduct", "AnimName": "Grow", "layer": 0}
            own = [p for p in glow_paths if "/Piece%s/" % part in p or p.endswith("/Piece%s#SpriteRenderer" % part)]
            if (container, part) == ("PandaContainer", "Antennae"):
                comps.append(dict({"type": "PlayAnimationSpecial"}, **follow))
            elif (container, part) == ("FrogContainer", "Eyes"):
                comps.append(dict({"type": "PlayEyesAnim", "eventFrame": 0.5}, **follow))
                comps.append({"type": "EyesAnim", "productClass": follow["productClass"], "product": follow["product"]})
                o["position"][2] = -5.3
            else:
                comps.append(dict({"type": "PlayAnimation", "eventFrame": 0.5, "specialRenderers": own}, **follow))
            comps.extend(followers(container, part, obj, children, mom, dad, pieces))
            o["components"] = comps
            o["position"] = lifted(o["position"])
            o["children"] = children
            figure_children.append(o)
        root = {"name": obj, "active": False, "position": [0, 0.12 if obj != "Tiger" else 0, 0],
                "components": [{"type": "Collider", "size": [1.2, 1.5, 1], "center": [0, 0, 0]},
                               {"type": "PingPongShader", "productClass": base + "Head#ProductClass", "product": base + "Head#AnimalProduct",
                                "renderers": head_ref}],
                "children": figure_children}
        if container == "CatContainer":
            root["components"].append({"type": "ActiveObject", "playAnimation": "Cat/PieceStinger#PlayAnimation",
                                       "object1": "Cat/PieceStinger/StingerSpark"})
            tail = body_anchors(mom)["tail root"]
            back = renderer("WaspBack", "bee.Body", sprite_size(pieces, "bee", "Body"), 1)
            back["position"] = lifted(world((tail[0] + 4, tail[1] - 6)))
            back["scale"] = 0.6
            back["components"].append({"type": "SetActiveWaspBack", "productClass": base + "Stripes#ProductClass",
                                       "skinnedMeshRenderer": "Cat/WaspBack#SpriteRenderer"})
            root["children"].append(back)
        animals.append(root)
    doc = {"name": "Animals", "position": [0, -0.35, 0], "children": animals}
    header = ("// Written by scripts/drawings.py from the drawings' skeleton: edit the script, not this file.\n"
              "// The lab animals, one per slot animal, each drawn from its parents' pieces (content/drawings/). A piece\n"
              "// sits where its joint meets its anchor on the mom's body or head. The head's part blends the mom's face\n"
              "// into the hybrid's coat (PingPongShader); every other part poses its piece by its progress (PlayAnimation):\n"
              "// a mom's piece grows to full size, a dad's piece swaps in for hers or grows in where she has none, and\n"
              "// glows after each purchase. The figure breathes, the eyes blink, wings beat and tails sway. The animals\n"
              "// start a little above the stand and settle onto it.\n")
    text = json.dumps(doc, separators=(", ", ": "))
    write(os.path.join(CONTENT, "prefabs", "evolution", "lab_animals.json"), header + text + "\n")


def followers(container, part, obj, children, mom, dad, pieces):
    """The small actions a piece's animation calls, and what they show."""
    here = "%s/Piece%s" % (obj, part)
    out = []
    if (container, part) == ("CatContainer", "Stinger"):
        spark = renderer("StingerSpark", "spark", [0.3, 0.3], 6)
        spark["position"] = [0.2, -0.05, 0]
        spark["active"] = False
        children.append(spark)
    elif (container, part) == ("DogContainer", "Snout"):
        out.append({"type": "DogPingPongMaterial", "productClass": "/Canvas/AnimalsContainer/DogContainer/Snout#ProductClass",
                    "renderer": here + "#SpriteRenderer", "needforFinish": 48})
        out.append({"type": "ParticlePlay", "bubbleParticle": here + "/Bubbles#ParticleEffect", "dogEyes": here + "/DogEyes"})
        eyes = renderer("DogEyes", "star", [0.2, 0.2], 10)
        eyes["position"] = [0.1, 0.22, 0]
        eyes["active"] = False
        children.append(eyes)
        children.append({"name": "Bubbles", "active": False, "position": [-0.2, 0, 0],
                         "components": [{"type": "ParticleEffect", "sprite": "evolution_bubble", "count": 8, "duration": 0.8}]})
    elif (container, part) == ("FlamingoContainer", "Horns"):
        out.append({"type": "SetActiveBoynuz", "obj1": here + "/HornTips"})
        tips = renderer("HornTips", "spark", [0.22, 0.22], 8)
        tips["position"] = [0.12, 0.2, 0]
        tips["active"] = False
        children.append(tips)
    elif (container, part) in (("PandaContainer", "Wings"), ("TurtleContainer", "Wings")):
        # The far wing opens beside the near one when the wings are finished.
        first, second = ("WingLeft", "WingRight") if container == "PandaContainer" else ("FeatherLeft", "FeatherRight")
        action = "SetActiveObjects" if container == "PandaContainer" else "SetActiveObjects2"
        out.append({"type": action, "obj1": here + "/" + first, "obj2": here + "/" + second})
        for name, rot, pos in ((first, -28, [0.04, 0.02, 0]), (second, 22, [-0.05, 0.02, 0])):
            w = renderer(name, "%s.Wings" % dad, sprite_size(pieces, dad, "Wings"), 1)
            w["components"][0]["color"] = [0.82, 0.8, 0.9, 1]
            w["rotation"] = [0, 0, rot]
            w["scale"] = 0.8
            w["position"] = pos
            w["active"] = False
            children.append(w)
    elif (container, part) == ("HorseContainer", "Fin"):
        out.append({"type": "ChangeMaterial", "animal": here, "mat": ["shark.Fin", "", [["_Highlighted", 0]]],
                    "particle1": here + "/Spark1", "particle2": here + "/Spark2"})
        for name, pos in (("Spark1", [-0.2, 0.2, 0]), ("Spark2", [0.2, 0.2, 0])):
            sp = renderer(name, "spark", [0.2, 0.2], 6)
            sp["position"] = pos
            sp["active"] = False
            children.append(sp)
    return out


RECIPE_NAMES = set()

if __name__ == "__main__":
    # The recipes of the part drawings are known before the lab animals are written: a two-step run.
    _write = write_lab_animals

    def _collect(pieces):
        with open(os.path.join(CONTENT, "sprites", "drawings.json")) as f:
            text = re.sub(r"^\s*//.*$", "", f.read(), flags=re.M)
        RECIPE_NAMES.update(json.loads(text).keys())
        _write(pieces)

    write_lab_animals = _collect
    main()
