"""The track pieces and the harbour's props.

blender --background --python scripts/models/props.py [-- NAME...]

Game axes, metres. Every piece stands on its origin (the middle of its foot on the ground, or the
waterline for what floats); ramps rise towards +Z from their origin. Sizes follow what the scene
generators place (scripts/scene_parts.py, make_gameplay, make_test_track).
"""
import importlib.machinery
import importlib.util
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
from kit import (Part, beam, box, cylinder, euler, material, prism, ring, sphere,  # noqa: E402
                 star_solid, tube)

SCRIPTS = os.path.join(kit.ROOT, "scripts")

GATE_WIDTH = 12.0
GATE_HEIGHT = 4.0
POST = 0.3
KICKER_LENGTH, KICKER_ANGLE, KICKER_WIDTH = 10.0, 8.0, 6.0
CONTAINER_SIZE = (6.0, 2.6, 12.0)


class Materials:
    def __init__(self):
        self.wood = material("wood_planks.ramp", (0.78, 0.56, 0.33), 0.8)
        self.orange = material("painted_steel.ramp", (0.9, 0.5, 0.15), 0.5, 0.3)
        self.cream = material("painted_steel.ramp_light", (0.95, 0.88, 0.74), 0.55, 0.2)
        self.yellow = material("painted_steel.stripe_yellow", (0.98, 0.8, 0.08), 0.45, 0.2)
        self.black = material("plain.stripe_black", (0.04, 0.04, 0.04), 0.6)
        self.white = material("plain.white", (0.93, 0.93, 0.93), 0.5)
        self.steel = material("painted_steel.grey", (0.55, 0.56, 0.58), 0.45, 0.6)
        self.dark = material("painted_steel.dark", (0.15, 0.15, 0.17), 0.5, 0.6)
        self.concrete = material("concrete.block", (0.7, 0.69, 0.66), 0.9)
        self.chrome = material("plain.chrome", (0.85, 0.85, 0.88), 0.15, 1.0)
        self.crate = material("wood_planks.crate", (0.68, 0.5, 0.3), 0.85)
        self.crate_frame = material("wood_planks.crate_frame", (0.5, 0.35, 0.2), 0.85)
        self.lamp = material("plain.lamp", (1, 0.95, 0.8), 0.2, 0, emission=(1, 0.92, 0.7))
        self.red_light = material("plain.red_light", (1, 0.1, 0.05), 0.2, 0, emission=(0.8, 0.05, 0))
        self.gold = material("plain.gold", (1, 0.85, 0.1), 0.3, 0.9, emission=(0.6, 0.5, 0))
        self.gate_blue = material("painted_steel.gate_blue", (0.15, 0.55, 1), 0.4, 0.3)
        self.gate_green = material("painted_steel.gate_green", (0.2, 0.9, 0.3), 0.4, 0.3)
        self.buoy = material("painted_steel.buoy", (0.9, 0.15, 0.1), 0.45, 0.2)
        self.barrel = material("painted_steel.barrel", (0.12, 0.35, 0.7), 0.45, 0.4)
        self.rubber = material("rubber.fender", (0.06, 0.06, 0.06), 0.9)
        self.glass = material("plain.glass", (0.15, 0.2, 0.25), 0.1, 0.2)


def chevrons(part, z, y0, y1, width, mats, facing=1, count=None):
    """Black chevrons pointing up on a yellow panel, on a face looking along +Z (facing 1) or
    -Z (-1) at z, from height y0 to y1: they show a ramp's back from afar."""
    height = y1 - y0
    panel_z = z + facing * 0.01
    box(part, (0, (y0 + y1) / 2, panel_z), (width, height, 0.02), mats.yellow)
    n = count or max(2, int(width / max(height, 0.8)))
    step = width / n
    bar = min(step, height) * 0.26
    for k in range(n):
        x = -width / 2 + step * (k + 0.5)
        for side in (-1, 1):
            a = (x + side * step * 0.35, y0 + height * 0.2, panel_z + facing * 0.015)
            b = (x, y0 + height * 0.8, panel_z + facing * 0.015)
            beam(part, a, b, bar, 0.01, mats.black)


def edge_stripes(part, points, x, width, mats, piece=1.0):
    """Yellow and black pieces along a ramp's outline (z, y) at x: its slope shows from behind
    and from the side."""
    k = 0
    for (za, ya), (zb, yb) in zip(points, points[1:]):
        length = math.hypot(zb - za, yb - ya)
        pieces = max(1, round(length / piece))
        for i in range(pieces):
            t0, t1 = i / pieces, (i + 1) / pieces
            a = (x, ya + (yb - ya) * t0 + 0.012, za + (zb - za) * t0)
            b = (x, ya + (yb - ya) * t1 + 0.012, za + (zb - za) * t1)
            beam(part, a, b, width, 0.02, mats.yellow if k % 2 == 0 else mats.black)
            k += 1


# ---- Ramps -------------------------------------------------------------------------------

def kicker(mats, length=KICKER_LENGTH, angle=KICKER_ANGLE, width=KICKER_WIDTH):
    """A plank kicker: its top rises towards +Z, its back has chevrons."""
    a = math.radians(angle)
    top = (length * math.cos(a), length * math.sin(a))
    p = Part("Kicker")
    outline = [(0, 0), top, (top[0], 0)]
    prism(p, outline, -width / 2, width / 2, mats.orange, edge_mats=[mats.wood, None, mats.dark])
    chevrons(p, top[0], 0.05, top[1] - 0.05, width - 0.2, mats)
    for side in (-1, 1):
        edge_stripes(p, [(0, 0), top], side * (width / 2 - 0.15), 0.3, mats)
    lip = (top[0] - 0.3 * math.cos(a), top[1] - 0.3 * math.sin(a))
    for k in range(int(width / 0.5)):  # a band across the lip
        x0, x1 = -width / 2 + 0.5 * k, -width / 2 + 0.5 * (k + 1)
        box(p, ((x0 + x1) / 2, lip[1] + 0.012, lip[0]), (0.5, 0.02, 0.6),
            mats.yellow if k % 2 == 0 else mats.black, euler(-angle))
    for k in range(1, 5):  # the side's braces
        z = top[0] * k / 5
        h = z * math.tan(a)
        for side in (-1, 1):
            box(p, (side * (width / 2 + 0.02), h / 2, z), (0.04, h, 0.12), mats.cream)


def plank(mats):
    """The kicker's wooden plank alone: 6 m wide, 0.4 m thick, 10 m long, round its middle."""
    p = Part("Plank")
    w, t, length = KICKER_WIDTH, 0.4, KICKER_LENGTH
    box(p, (0, 0, 0), (w, t, length), mats.wood)
    for side in (-1, 1):
        edge_stripes(p, [(-length / 2, t / 2), (length / 2, t / 2)], side * (w / 2 - 0.15), 0.3, mats)
    box(p, (0, 0, length / 2 + 0.01), (w, t, 0.02), mats.yellow)


def quarter_pipe(mats, radius=4.0, width=8.0, deck=1.5):
    """A quarter pipe rising towards +Z to upright, with a deck and a coping on top."""
    p = Part("QuarterPipe")
    curve = [(radius * math.sin(t), radius * (1 - math.cos(t)))
             for t in (math.radians(90 * k / 12) for k in range(13))]
    outline = curve + [(radius + deck, radius), (radius + deck, 0)]
    n = len(outline)
    edge_mats = [mats.wood] * (len(curve) - 1) + [mats.steel, mats.orange, mats.dark]
    assert len(edge_mats) == n
    prism(p, outline, -width / 2, width / 2, mats.orange, edge_mats=edge_mats)
    cylinder(p, (-width / 2, radius, radius), (width / 2, radius, radius), 0.07, mats.chrome, 10)
    chevrons(p, radius + deck, 0.1, radius - 0.3, width - 0.3, mats, count=4)
    for side in (-1, 1):
        edge_stripes(p, curve, side * (width / 2 - 0.15), 0.3, mats, 0.8)
        cylinder(p, (side * width / 2, radius, radius + 0.2), (side * width / 2, radius + 1, radius + 0.2),
                 0.04, mats.steel, 8)
    cylinder(p, (-width / 2, radius + 1, radius + 0.2), (width / 2, radius + 1, radius + 0.2), 0.04,
             mats.steel, 8)


def tabletop(mats):
    """The test track's tabletop on the profile its collision mesh is made of (read from
    make_test_track): kicker, table, knuckle and landing each with a top and sides of their own,
    and bands across the table at the kicker's lip and before the knuckle, so that from the
    run-up the three read apart."""
    loader = importlib.machinery.SourceFileLoader("make_test_track",
                                                  os.path.join(SCRIPTS, "make_test_track"))
    sys.path.insert(0, SCRIPTS)
    spec = importlib.util.spec_from_loader("make_test_track", loader)
    track = importlib.util.module_from_spec(spec)
    loader.exec_module(track)
    sections = track.ramp_sections()
    width = track.RAMP_WIDTH
    p = Part("Tabletop")
    landing_top = material("wood_planks.landing", (0.6, 0.42, 0.26), 0.8)
    looks = [(mats.orange, mats.wood), (mats.cream, mats.concrete), (mats.orange, mats.yellow),
             (mats.cream, landing_top)]
    for section, (sides, top) in zip(sections, looks):
        outline = list(section) + [(section[-1][0], 0), (section[0][0], 0)]
        outline = [q for i, q in enumerate(outline) if i == 0 or q != outline[i - 1]]
        if outline[-1] == outline[0]:
            outline.pop()
        edge_mats = [top] * (len(section) - 1) + [None] * (len(outline) - len(section) + 1)
        prism(p, outline, -width / 2, width / 2, sides, edge_mats=edge_mats)
        for side in (-1, 1):
            edge_stripes(p, section, side * (width / 2 - 0.15), 0.3, mats, 2.5)
    table = sections[1]
    for z in (table[0][0] + 0.4, table[-1][0] - 0.4):
        cross_band(p, z, table[0][1], width - 0.6, mats)


def cross_band(part, z, y, width, mats, depth=0.5, piece=0.5):
    """Yellow and black pieces across a flat top at z: an edge to ride at or to land past."""
    pieces = int(width / piece)
    for k in range(pieces):
        x0 = -width / 2 + width * k / pieces
        x1 = -width / 2 + width * (k + 1) / pieces
        beam(part, (x0, y + 0.012, z), (x1, y + 0.012, z), depth, 0.02,
             mats.yellow if k % 2 == 0 else mats.black)


def mega_ramp_tower(mats, size=(20.0, 30.0, 20.0)):
    """A scaffold tower with a deck on top and a roll-in facing -Z."""
    w, h, d = size
    p = Part("MegaRampTower")
    for x in (-w / 2, w / 2):
        for z in (-d / 2, d / 2):
            box(p, (x, h / 2, z), (0.6, h, 0.6), mats.steel)
    levels = 6
    for k in range(1, levels + 1):
        y = h * k / levels
        for z in (-d / 2, d / 2):
            beam(p, (-w / 2, y, z), (w / 2, y, z), 0.3, 0.3, mats.steel)
        for x in (-w / 2, w / 2):
            beam(p, (x, y, -d / 2), (x, y, d / 2), 0.3, 0.3, mats.steel)
        y0 = h * (k - 1) / levels
        for z in (-d / 2, d / 2):
            beam(p, (-w / 2, y0, z), (w / 2, y, z), 0.2, 0.2, mats.dark)
        for x in (-w / 2, w / 2):
            beam(p, (x, y0, d / 2), (x, y, -d / 2), 0.2, 0.2, mats.dark)
    box(p, (0, h + 0.2, 0), (w + 1, 0.4, d + 1), mats.wood)
    for x in (-w / 2 - 0.5, w / 2 + 0.5):  # railings
        beam(p, (x, h + 1.2, -d / 2), (x, h + 1.2, d / 2), 0.08, 0.08, mats.yellow)
        for z in (-d / 2, 0, d / 2):
            beam(p, (x, h + 0.4, z), (x, h + 1.2, z), 0.08, 0.08, mats.yellow)
    # The roll-in: from the deck's front edge down the tower's face.
    drop = [(-d / 2 - 0.5, h + 0.4)] + [(-d / 2 - 0.5 - 8 * math.sin(t), h + 0.4 - 8 * (1 - math.cos(t)))
                                         for t in (math.radians(50 * k / 6) for k in range(1, 7))]
    outline = [(z, y) for z, y in drop] + [(drop[-1][0], drop[-1][1] - 0.6), (-d / 2 - 0.5, h - 0.2)]
    prism(p, outline, -4, 4, mats.orange, edge_mats=[mats.wood] * (len(drop) - 1) + [None] * 3)
    for side in (-1, 1):
        edge_stripes(p, drop, side * 3.85, 0.3, mats, 1.5)
    chevrons(p, d / 2 + 0.5, h - 3, h - 0.2, w, mats, count=6)


# ---- Gates and pick-ups ------------------------------------------------------------------

def gate_posts(p, paint, mats, width=GATE_WIDTH, height=GATE_HEIGHT):
    for side in (-1, 1):
        x = side * width / 2
        box(p, (x, height / 2, 0), (POST, height, POST), paint)
        box(p, (x, 0.05, 0), (0.8, 0.1, 0.8), mats.dark)
        for k in range(4):  # stripes round the post
            box(p, (x, 0.6 + 0.5 * k, 0), (POST + 0.02, 0.2, POST + 0.02), mats.white)


def finish_gate(mats):
    """The finish: blue posts, a blue banner on top and a chequered flag band under it."""
    p = Part("FinishGate")
    gate_posts(p, mats.gate_blue, mats)
    box(p, (0, GATE_HEIGHT, 0), (GATE_WIDTH + POST, 0.4, POST), mats.gate_blue)
    cell = 0.3
    columns = int(GATE_WIDTH / cell)
    for row in range(2):
        for c in range(columns):
            mat = mats.black if (row + c) % 2 == 0 else mats.white
            x = -GATE_WIDTH / 2 + cell * (c + 0.5)
            box(p, (x, GATE_HEIGHT - 0.35 - cell * row, 0), (cell, cell, 0.06), mat)


def checkpoint_arch(mats):
    """A checkpoint: a green arch over the street with white bands."""
    p = Part("CheckpointArch")
    gate_posts(p, mats.gate_green, mats, height=GATE_HEIGHT - 0.6)
    half = GATE_WIDTH / 2
    rise = 1.4
    radius = (half ** 2 + rise ** 2) / (2 * rise)
    base = GATE_HEIGHT - 0.6
    centre_y = base + rise - radius
    top = math.asin(half / radius)
    pts = [(radius * math.sin(t), centre_y + radius * math.cos(t))
           for t in (-top + 2 * top * k / 12 for k in range(13))]
    for k, (a, b) in enumerate(zip(pts, pts[1:])):
        beam(p, (a[0], a[1], 0), (b[0], b[1], 0), 0.5, POST * 1.3,
             mats.gate_green if k % 2 == 0 else mats.white)


def star(mats):
    p = Part("Star")
    star_solid(p, (0, 0, 0), 0.42, 0.18, 0.2, mats.gold)


def coin(mats):
    p = Part("Coin")
    ring(p, (0, 0, 0), 0.06, 0.35, 0.0, mats.gold, segments=24)
    ring(p, (0, 0, 0), 0.08, 0.35, 0.29, mats.gold, segments=24)
    star_solid(p, (0, 0, 0), 0.2, 0.09, 0.1, mats.gold)
    # The coin faces the game's X; turn it to face +Z like the star.
    p.obj.rotation_quaternion = kit.to_blender_rotation(euler(0, 90)).to_quaternion()


# ---- Machines ------------------------------------------------------------------------------

def helicopter_fan(mats, mast=4.0, blade=5.0):
    """A rotor on a mast: the "Blades" node turns about its Y axis."""
    base = Part("Mast")
    box(base, (0, 0.15, 0), (1.6, 0.3, 1.6), mats.dark)
    cylinder(base, (0, 0.3, 0), (0, mast, 0), 0.25, mats.steel, 12, radius_b=0.18)
    box(base, (0, mast + 0.3, 0), (0.9, 0.6, 1.6), mats.buoy, bevel=0.15)  # the gearbox housing
    blades = base.child("Blades", (0, mast + 0.75, 0))
    cylinder(blades, (0, -0.15, 0), (0, 0.25, 0), 0.3, mats.dark, 12)
    for k in range(4):
        t = math.radians(90 * k)
        d = (math.sin(t), 0, math.cos(t))
        box(blades, (d[0] * blade / 2, 0.05, d[2] * blade / 2), (0.4, 0.06, blade), mats.steel,
            euler(0, 90 * k, 0))
        box(blades, (d[0] * (blade - 0.3), 0.09, d[2] * (blade - 0.3)), (0.42, 0.02, 0.6), mats.yellow,
            euler(0, 90 * k, 0))


def rig(mats, deck=16.0, deck_height=8.0):
    """An offshore rig standing in the water: legs, a deck, a derrick, a crane and a helipad."""
    p = Part("Rig")
    half = deck / 2 - 1
    for x in (-half, half):
        for z in (-half, half):
            cylinder(p, (x, -6, z), (x, deck_height, z), 0.8, mats.buoy, 12)
    for y in (-1.0, 3.5):
        for z in (-half, half):
            beam(p, (-half, y, z), (half, y, z), 0.4, 0.4, mats.steel)
        for x in (-half, half):
            beam(p, (x, y, -half), (x, y, half), 0.4, 0.4, mats.steel)
    box(p, (0, deck_height + 0.5, 0), (deck, 1.0, deck), mats.steel)
    box(p, (4, deck_height + 2.5, -4), (6, 3, 6), mats.white)  # quarters
    for k in range(3):
        box(p, (4 + 3.01, deck_height + 2.5, -6 + 2 * k), (0.02, 0.6, 1.2), mats.glass)
    # The derrick: a tapering lattice.
    foot, top, height = 2.5, 0.6, 14
    corners = [(-1, -1), (1, -1), (1, 1), (-1, 1)]
    base_y = deck_height + 1
    for cx, cz in corners:
        beam(p, (-4 + cx * foot, base_y, 3 + cz * foot), (-4 + cx * top, base_y + height, 3 + cz * top),
             0.25, 0.25, mats.yellow)
    for k in range(1, 5):
        y = base_y + height * k / 5
        r = foot + (top - foot) * k / 5
        for i in range(4):
            (ax, az), (bx, bz) = corners[i], corners[(i + 1) % 4]
            beam(p, (-4 + ax * r, y, 3 + az * r), (-4 + bx * r, y, 3 + bz * r), 0.15, 0.15, mats.yellow)
    sphere(p, (-4, base_y + height + 0.3, 3), (0.3, 0.3, 0.3), mats.red_light, 8, 4)
    cylinder(p, (4.5, deck_height + 1, 4.5), (4.5, deck_height + 1.3, 4.5), 3, mats.dark, 20)  # helipad
    for x in (3.9, 5.1):  # the pad's H
        box(p, (x, deck_height + 1.32, 4.5), (0.3, 0.02, 2.2), mats.white)
    box(p, (4.5, deck_height + 1.32, 4.5), (1.2, 0.02, 0.3), mats.white)
    cylinder(p, (-6, deck_height + 1, -5), (-6, deck_height + 5, -5), 0.4, mats.yellow, 10)  # crane
    beam(p, (-6, deck_height + 5, -5), (-6 - 1, deck_height + 9, -5 - 9), 0.4, 0.4, mats.yellow)


# ---- Harbour -------------------------------------------------------------------------------

def container(mats, name, colour, size=CONTAINER_SIZE):
    """A shipping container lying along Z, its ribbed sides and doors at +Z."""
    paint = material("painted_steel.container_" + name, colour, 0.55, 0.4)
    w, h, d = size
    p = Part("Container")
    box(p, (0, h / 2, 0), (w - 0.1, h - 0.1, d - 0.1), paint)
    for x in (-w / 2, w / 2):  # corner posts and rails
        for z in (-d / 2, d / 2):
            box(p, (x * 0.98, h / 2, z * 0.99), (0.16, h, 0.16), mats.dark)
        for y in (0.08, h - 0.08):
            box(p, (x * 0.98, y, 0), (0.16, 0.16, d), mats.dark)
    for z in (-d / 2, d / 2):
        for y in (0.08, h - 0.08):
            box(p, (0, y, z * 0.99), (w, 0.16, 0.16), mats.dark)
    ribs = int(d / 0.5)
    for k in range(1, ribs):
        z = -d / 2 + d * k / ribs
        for x in (-w / 2, w / 2):
            box(p, (x * 0.99, h / 2, z), (0.06, h - 0.3, 0.2), paint)
    for k in range(1, int(w / 0.5)):
        x = -w / 2 + 0.5 * k
        box(p, (x, h - 0.02, 0), (0.2, 0.06, d - 0.3), paint)
    for x in (-w / 4 - 0.3, -w / 4 + 0.3, w / 4 - 0.3, w / 4 + 0.3):  # door bars
        cylinder(p, (x, 0.2, d / 2 + 0.03), (x, h - 0.2, d / 2 + 0.03), 0.03, mats.steel, 6)
    box(p, (0, h / 2, d / 2 + 0.01), (0.04, h - 0.3, 0.03), mats.dark)


def barrel(mats):
    p = Part("Barrel")
    cylinder(p, (0, 0, 0), (0, 0.88, 0), 0.29, mats.barrel, 20)
    for y in (0.02, 0.3, 0.58, 0.86):
        cylinder(p, (0, y - 0.02, 0), (0, y + 0.02, 0), 0.3, mats.barrel, 20)
    cylinder(p, (0.15, 0.88, 0), (0.15, 0.9, 0), 0.03, mats.steel, 8)
    cylinder(p, (0, 0.4, 0), (0, 0.48, 0), 0.295, mats.white, 20)


def buoy(mats):
    """A marker buoy at the waterline: a red and white float with a mast and a lamp."""
    p = Part("Buoy")
    sphere(p, (0, 0, 0), (0.6, 0.5, 0.6), mats.buoy, 16, 8)
    cylinder(p, (0, 0.2, 0), (0, 0.45, 0), 0.5, mats.white, 16, radius_b=0.38)
    cylinder(p, (0, 0.45, 0), (0, 1.6, 0), 0.06, mats.buoy, 8)
    box(p, (0, 1.3, 0), (0.35, 0.35, 0.04), mats.yellow, euler(0, 0, 45))
    sphere(p, (0, 1.7, 0), (0.1, 0.12, 0.1), mats.red_light, 8, 4)
    cylinder(p, (0, -0.12, 0), (0, 0.02, 0), 0.62, mats.rubber, 16)  # fender band


def bollard(mats):
    p = Part("Bollard")
    cylinder(p, (0, 0, 0), (0, 0.1, 0), 0.24, mats.dark, 14)
    cylinder(p, (0, 0.1, 0), (0, 0.5, 0), 0.15, mats.dark, 14, radius_b=0.13)
    sphere(p, (0, 0.52, 0), (0.2, 0.09, 0.2), mats.dark, 14, 6)
    box(p, (0, 0.4, 0), (0.42, 0.06, 0.08), mats.dark)


def crate(mats, size=1.2):
    p = Part("Crate")
    s = size
    box(p, (0, s / 2, 0), (s - 0.04, s - 0.04, s - 0.04), mats.crate)
    for a in (-1, 1):
        for b in (-1, 1):
            box(p, (a * (s / 2 - 0.05), s / 2, b * (s / 2 - 0.05)), (0.1, s, 0.1), mats.crate_frame)
            box(p, (a * (s / 2 - 0.05), b * (s / 2 - 0.05) + s / 2, 0), (0.1, 0.1, s), mats.crate_frame)
            box(p, (0, b * (s / 2 - 0.05) + s / 2, a * (s / 2 - 0.05)), (s, 0.1, 0.1), mats.crate_frame)
    for x in (-1, 1):  # diagonal braces on two faces
        beam(p, (x * (s / 2 + 0.005), 0.1, -s / 2 + 0.1), (x * (s / 2 + 0.005), s - 0.1, s / 2 - 0.1),
             0.02, 0.1, mats.crate_frame)


def lamp_post(mats, height=6.0):
    p = Part("LampPost")
    cylinder(p, (0, 0, 0), (0, 0.4, 0), 0.16, mats.dark, 12, radius_b=0.12)
    cylinder(p, (0, 0.4, 0), (0, height, 0), 0.08, mats.dark, 10, radius_b=0.05)
    tube(p, [(0, height, 0), (0, height + 0.3, 0.2), (0, height + 0.35, 1.0)], 0.045, mats.dark, 8)
    box(p, (0, height + 0.3, 1.1), (0.3, 0.12, 0.6), mats.dark, bevel=0.03)
    box(p, (0, height + 0.23, 1.1), (0.24, 0.02, 0.5), mats.lamp)


CONTAINER_COLOURS = {"red": (0.8, 0.2, 0.15), "blue": (0.15, 0.45, 0.8), "green": (0.2, 0.6, 0.3),
                     "yellow": (0.85, 0.6, 0.1)}

PROPS = {
    "kicker": kicker, "plank": plank, "quarter_pipe": quarter_pipe, "tabletop": tabletop,
    "mega_ramp_tower": mega_ramp_tower, "finish_gate": finish_gate,
    "checkpoint_arch": checkpoint_arch, "star": star, "coin": coin,
    "helicopter_fan": helicopter_fan, "rig": rig, "barrel": barrel, "buoy": buoy,
    "bollard": bollard, "crate": crate, "lamp_post": lamp_post,
}
for _name, _colour in CONTAINER_COLOURS.items():
    PROPS["container_" + _name] = (lambda n, c: lambda mats: container(mats, n, c))(_name, _colour)


def main():
    names = kit.script_args() or list(PROPS)
    for name in names:
        if name not in PROPS:
            raise SystemExit("no prop named %s (there are: %s)" % (name, ", ".join(PROPS)))
        kit.reset_scene()
        PROPS[name](Materials())
        kit.export(name + ".glb")


main()
