"""The bikes: a naked standard bike, a faired sprint bike and their colour variants.

blender --background --python scripts/models/bike.py [-- NAME...]

Game axes, metres, the origin on the rear axle. The numbers that the physics and the rider's
goals rely on follow content/prefabs/bike.json (4 units to the metre).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
from kit import (Part, arc, beam, box, cylinder, euler, loft, material, prism, ring, sphere,  # noqa: E402
                 tube)
from mathutils import Vector  # noqa: E402

WHEEL_RADIUS = 0.3
FORK_PIVOT = (0, 0.66, 1.22)
FORK_RAKE = -16  # degrees about X: the steering axis leans back
FRONT_AXLE_IN_FORK = (0, -0.695075, 0.02955)
HANDLEBAR_IN_FORK = (0, 0.08, 0)
GRIP_X = 0.3
FOOT_PEG = (0.2, 0.08, 0.64)
RIDER_SEAT = (0, 0.58, 0.52)
SWINGARM_PIVOT = (0, 0.2, 0.48)
EXHAUST_TIP = (0.2, 0.2, 0.02)

LOOKS = {
    "bike_standard": dict(style="naked", paint=(0.85, 0.12, 0.1), frame=(0.12, 0.12, 0.13),
                          rim=(0.1, 0.1, 0.1), spring=(0.95, 0.75, 0.1), wheel_spokes=6,
                          fork_slider=(0.15, 0.15, 0.16)),
    "bike_sprint": dict(style="faired", paint=(0.1, 0.3, 0.85), second=(0.95, 0.95, 0.97),
                        frame=(0.62, 0.63, 0.66), rim=(0.95, 0.75, 0.1), spring=(0.9, 0.1, 0.1),
                        wheel_spokes=3, fork_slider=(0.85, 0.65, 0.15)),
    "bike_green": dict(style="naked", paint=(0.2, 0.65, 0.15), frame=(0.1, 0.1, 0.1),
                       rim=(0.7, 0.7, 0.72), spring=(0.1, 0.1, 0.1), wheel_spokes=6,
                       fork_slider=(0.15, 0.15, 0.16)),
    "bike_black": dict(style="faired", paint=(0.08, 0.08, 0.09), second=(0.95, 0.45, 0.05),
                       frame=(0.1, 0.1, 0.1), rim=(0.95, 0.45, 0.05), spring=(0.95, 0.45, 0.05),
                       wheel_spokes=3, fork_slider=(0.15, 0.15, 0.16)),
    "bike_police": dict(style="faired", paint=(0.95, 0.95, 0.97), second=(0.05, 0.15, 0.55),
                        frame=(0.1, 0.1, 0.1), rim=(0.7, 0.7, 0.72), spring=(0.1, 0.1, 0.1),
                        wheel_spokes=6, fork_slider=(0.15, 0.15, 0.16), police=True),
}


class Materials:
    def __init__(self, look):
        self.paint = material("painted_steel.paint", look["paint"], 0.3, 0.4)
        self.second = material("painted_steel.stripe", look.get("second", look["paint"]), 0.3, 0.4)
        self.frame = material("painted_steel.frame", look["frame"], 0.4, 0.6)
        self.rim = material("painted_steel.rim", look["rim"], 0.35, 0.5)
        self.slider = material("plain.fork_slider", look["fork_slider"], 0.3, 0.7)
        self.spring = material("painted_steel.spring", look["spring"], 0.4, 0.3)
        self.tyre = material("rubber.tyre", (0.05, 0.05, 0.05), 0.9)
        self.seat = material("rubber.seat", (0.04, 0.04, 0.045), 0.75)
        self.plastic = material("plain.black_plastic", (0.04, 0.04, 0.045), 0.55)
        self.chrome = material("plain.chrome", (0.85, 0.85, 0.88), 0.15, 1.0)
        self.alu = material("plain.aluminium", (0.6, 0.6, 0.62), 0.35, 1.0)
        self.engine = material("plain.engine", (0.22, 0.22, 0.24), 0.5, 0.8)
        self.disc = material("plain.brake_disc", (0.5, 0.5, 0.52), 0.3, 1.0)
        self.pipe = material("plain.exhaust", (0.55, 0.55, 0.58), 0.25, 1.0)
        self.tip = material("plain.exhaust_tip", (0.08, 0.07, 0.07), 0.4, 0.8)
        self.head = material("plain.headlight", (1, 0.95, 0.75), 0.1, 0, emission=(1, 0.95, 0.75))
        self.brake = material("plain.brake_light", (0.7, 0.03, 0.03), 0.2, 0, emission=(0.25, 0, 0))
        self.amber = material("plain.indicator", (1, 0.5, 0.05), 0.2, 0)
        self.glass = material("plain.windscreen", (0.12, 0.16, 0.2), 0.05, 0.1)
        self.police_blue = material("plain.police_blue", (0.1, 0.3, 1), 0.2, 0, emission=(0.05, 0.1, 0.4))
        self.police_red = material("plain.police_red", (1, 0.08, 0.05), 0.2, 0, emission=(0.4, 0.02, 0))


# ---- Wheels -------------------------------------------------------------------------------

def tyre_section(width, height=0.075, steps=10):
    """The tyre's cross-section, (radius, across) points round a rounded oval."""
    mid = WHEEL_RADIUS - height / 2
    pts = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        c, s = math.cos(t), math.sin(t)
        pts.append((mid + height / 2 * math.copysign(abs(c) ** 0.7, c),
                    width / 2 * math.copysign(abs(s) ** 0.6, s)))
    return pts


def wheel(part, mats, look, width, front):
    ring(part, (0, 0, 0), width, 0, 0, mats.tyre, segments=32, cross=tyre_section(width))
    ring(part, (0, 0, 0), width * 0.75, 0.232, 0.21, mats.rim, segments=32)
    cylinder(part, (-width * 0.45, 0, 0), (width * 0.45, 0, 0), 0.045, mats.alu, 12)
    n = look["wheel_spokes"]
    for k in range(n):
        t = 2 * math.pi * k / n
        d = Vector((0, math.cos(t), math.sin(t)))
        spoke_w = 0.06 if n == 3 else 0.028
        spoke_r = euler(-math.degrees(t))
        for side in ((-0.012, 0.012) if n == 3 else (0,)):
            base = d * 0.04 + Vector((side, 0, 0))
            tip = d * 0.215 + Vector((side * 1.5, 0, 0))
            mid = (base + tip) / 2
            box(part, mid, (0.02, (tip - base).length, spoke_w), mats.rim, spoke_r)
    if front:
        for side in (-1, 1):
            ring(part, (side * 0.055, 0, 0), 0.006, 0.16, 0.1, mats.disc, segments=24)
    else:
        ring(part, (0.07, 0, 0), 0.006, 0.11, 0.06, mats.disc, segments=24)
        ring(part, (-0.075, 0, 0), 0.008, 0.1, 0.06, mats.engine, segments=24)


# ---- Fork and handlebar -------------------------------------------------------------------

def fork(body, mats, look):
    f = body.child("Fork", FORK_PIVOT, euler(FORK_RAKE))
    axle = Vector(FRONT_AXLE_IN_FORK)
    for x in (-0.1, 0.1):
        cylinder(f, (x, 0.05, 0), (x, -0.38, axle.z * 0.5), 0.022, mats.chrome, 12)
        cylinder(f, (x, -0.34, axle.z * 0.5), (x, axle.y - 0.03, axle.z), 0.031, mats.slider, 12)
        box(f, (x, axle.y, axle.z), (0.05, 0.06, 0.07), mats.slider)
        box(f, (x * 0.75, axle.y + 0.1, axle.z - 0.09), (0.03, 0.09, 0.06), mats.alu)  # caliper
    box(f, (0, 0.02, -0.01), (0.27, 0.035, 0.09), mats.alu, bevel=0.01)
    box(f, (0, -0.16, -0.01), (0.27, 0.045, 0.09), mats.alu, bevel=0.01)
    arc(f, axle, 0.335, 0.13, 0.012, 10, 125, mats.paint if look["style"] == "naked" else mats.second)
    if look["style"] == "naked":
        cylinder(f, (0, -0.07, 0.06), (0, -0.07, 0.15), 0.09, mats.plastic, 20, radius_b=0.085)
        cylinder(f, (0, -0.07, 0.15), (0, -0.07, 0.16), 0.078, mats.head, 20)
        box(f, (0, 0.08, -0.03), (0.16, 0.05, 0.09), mats.plastic, euler(-30), bevel=0.01)
        for x in (-0.14, 0.14):
            cylinder(f, (x, -0.12, 0.05), (x * 1.5, -0.12, 0.08), 0.008, mats.plastic, 6)
            sphere(f, (x * 1.55, -0.12, 0.085), (0.02, 0.015, 0.025), mats.amber, 8, 4)
    f.marker("Headlight", (0, -0.07, 0.16))
    handlebar(f, mats, look)
    w = f.child("WheelFront", FRONT_AXLE_IN_FORK, euler(-FORK_RAKE))
    wheel(w, mats, look, 0.12, front=True)
    return f


def handlebar(f, mats, look):
    h = f.child("Handlebar", HANDLEBAR_IN_FORK)
    naked = look["style"] == "naked"
    rise = 0.05 if naked else -0.02
    if naked:
        tube(h, [(-0.24, rise, -0.04), (-0.1, rise, 0), (0.1, rise, 0), (0.24, rise, -0.04)], 0.012,
             mats.chrome, 8)
        for x in (-0.05, 0.05):
            cylinder(h, (x, -0.03, 0), (x, rise, 0), 0.014, mats.alu, 8)
        for x in (-0.17, 0.17):  # mirrors
            cylinder(h, (x, rise, -0.02), (x * 1.2, rise + 0.14, -0.05), 0.006, mats.plastic, 6)
            sphere(h, (x * 1.22, rise + 0.16, -0.05), (0.05, 0.035, 0.012), mats.plastic, 10, 5)
    else:
        for side in (-1, 1):
            cylinder(h, (side * 0.1, -0.02, 0), (side * 0.24, rise, -0.03), 0.013, mats.alu, 8)
    for side in (-1, 1):
        cylinder(h, (side * 0.22, rise * 0.6, -0.035), (side * (GRIP_X + 0.02), 0, -0.02), 0.018,
                 mats.plastic, 10)
        cylinder(h, (side * 0.2, rise * 0.7, -0.02), (side * 0.31, 0.0, 0.05), 0.006, mats.alu, 6)
    h.marker("GripL", (-GRIP_X, 0, 0))
    h.marker("GripR", (GRIP_X, 0, 0))


# ---- Body -------------------------------------------------------------------------------

def frame(b, mats):
    head = Vector(FORK_PIVOT)
    axis = euler(FORK_RAKE) @ Vector((0, 1, 0))
    cylinder(b, head - axis * 0.17, head + axis * 0.0, 0.042, mats.frame, 14)
    for side in (-1, 1):
        x = side * 0.12
        pts = [(x * 0.4, 0.56, 1.2), (x * 1.1, 0.42, 0.92), (x, 0.36, 0.6), (x, 0.2, 0.48)]
        for p, q in zip(pts, pts[1:]):
            beam(b, p, q, 0.04, 0.1, mats.frame, 0.008)
        beam(b, (x * 0.4, 0.5, 1.15), (x, 0.2, 0.98), 0.03, 0.05, mats.frame)  # down tube
        beam(b, (x, 0.38, 0.62), (x * 0.8, 0.46, 0.1), 0.025, 0.03, mats.frame)  # subframe
        beam(b, (x, 0.3, 0.5), (x * 0.8, 0.46, 0.15), 0.02, 0.025, mats.frame)
    cylinder(b, (-0.14, 0.2, 0.48), (0.14, 0.2, 0.48), 0.025, mats.alu, 10)  # swingarm spindle


def engine(b, mats):
    box(b, (0, 0.05, 0.68), (0.27, 0.2, 0.38), mats.engine, bevel=0.02)
    box(b, (0, 0.25, 0.86), (0.29, 0.2, 0.17), mats.engine, euler(-28), bevel=0.01)
    for k in range(4):  # cooling fins on the cylinders
        box(b, (0, 0.2 + 0.045 * k, 0.86 + 0.02 * k), (0.31, 0.012, 0.19), mats.alu, euler(-28))
    box(b, (0, 0.37, 0.92), (0.27, 0.06, 0.15), mats.engine, euler(-28), bevel=0.015)
    for side in (-1, 1):
        cylinder(b, (side * 0.13, 0.06, 0.62), (side * 0.165, 0.06, 0.62), 0.085, mats.alu, 16)
    box(b, (0, -0.07, 0.7), (0.2, 0.06, 0.26), mats.engine)
    box(b, (0, 0.33, 1.09), (0.3, 0.24, 0.035), mats.plastic, euler(-15))  # radiator


def exhausts(b, mats):
    for side in (-1, 1):
        x = side * EXHAUST_TIP[0]
        tube(b, [(side * 0.06, 0.22, 1.0), (side * 0.08, -0.05, 1.0), (side * 0.1, -0.14, 0.72),
                 (side * 0.14, -0.1, 0.45), (x, 0.08, 0.3)], 0.022, mats.pipe, 8)
        cylinder(b, (x, 0.08, 0.34), (x, EXHAUST_TIP[1], EXHAUST_TIP[2] + 0.02), 0.055, mats.pipe, 16)
        cylinder(b, (x, EXHAUST_TIP[1], EXHAUST_TIP[2] + 0.02), (x, EXHAUST_TIP[1] + 0.004,
                 EXHAUST_TIP[2]), 0.045, mats.tip, 16)
    b.marker("Exhaust1", (EXHAUST_TIP[0], EXHAUST_TIP[1], EXHAUST_TIP[2]), euler(-10, 180))
    b.marker("Exhaust2", (-EXHAUST_TIP[0], EXHAUST_TIP[1], EXHAUST_TIP[2]), euler(-10, 180))


def tank_seat_tail(b, mats, look):
    sphere(b, (0, 0.53, 0.92), (0.165, 0.12, 0.25), mats.paint, 20, 10, euler(8))
    box(b, (0, 0.47, 0.9), (0.3, 0.1, 0.36), mats.paint, bevel=0.04)
    cylinder(b, (0, 0.63, 0.98), (0, 0.655, 0.99), 0.03, mats.alu, 12)
    if look["style"] == "faired":
        box(b, (0, 0.6, 0.9), (0.05, 0.06, 0.42), mats.second, euler(8))  # stripe on the tank
    box(b, (0, 0.555, 0.44), (0.25, 0.07, 0.44), mats.seat, euler(-4), bevel=0.025)
    tail = [(0.3, 0.42), (-0.12, 0.47), (-0.17, 0.55), (-0.1, 0.58), (0.2, 0.54)]
    prism(b, tail, -0.1, 0.1, mats.paint)
    box(b, (0, 0.525, -0.168), (0.12, 0.04, 0.015), mats.brake)
    b.marker("BrakeLight", (0, 0.525, -0.176))
    box(b, (0, 0.38, -0.2), (0.17, 0.11, 0.006), mats.chrome, euler(25))  # number plate
    beam(b, (0, 0.45, -0.08), (0, 0.4, -0.19), 0.06, 0.01, mats.plastic)
    for side in (-1, 1):
        sphere(b, (side * 0.09, 0.44, -0.15), (0.02, 0.015, 0.025), mats.amber, 8, 4)


def fairing(b, mats, look):
    """The sprint bike's nose, flanks and screen (the lights sit in the nose)."""
    nose = [(1.66, 0.47, 0.02, 0.02), (1.62, 0.48, 0.09, 0.06), (1.54, 0.5, 0.15, 0.11),
            (1.44, 0.52, 0.18, 0.15), (1.34, 0.53, 0.195, 0.17), (1.27, 0.53, 0.2, 0.17)]
    loft(b, nose, mats.paint, 16)
    box(b, (0, 0.43, 1.56), (0.13, 0.04, 0.06), mats.plastic, euler(20), bevel=0.01)  # air intake
    for side in (-1, 1):
        sphere(b, (side * 0.065, 0.505, 1.59), (0.055, 0.036, 0.05), mats.head, 12, 6, euler(0, side * 25))
        outline = [(1.36, 0.5), (1.3, 0.2), (1.05, -0.02), (0.62, -0.02), (0.55, 0.2), (0.75, 0.45),
                   (1.1, 0.52)]
        x0, x1 = (0.15, 0.175) if side > 0 else (-0.175, -0.15)
        prism(b, outline, x0, x1, mats.paint)
        stripe = [(1.2, 0.36), (1.1, 0.2), (0.72, 0.2), (0.8, 0.3)]
        xs = (0.175, 0.18) if side > 0 else (-0.18, -0.175)
        prism(b, stripe, xs[0], xs[1], mats.second)
    box(b, (0, 0.71, 1.34), (0.26, 0.2, 0.008), mats.glass, euler(-62))
    box(b, (0, -0.08, 0.8), (0.24, 0.06, 0.5), mats.paint, bevel=0.02)  # belly pan
    if look.get("police"):
        box(b, (-0.06, 0.82, 1.3), (0.08, 0.03, 0.04), mats.police_red)
        box(b, (0.06, 0.82, 1.3), (0.08, 0.03, 0.04), mats.police_blue)
        for side, m in ((-1, mats.police_red), (1, mats.police_blue)):
            sphere(b, (side * 0.16, 0.6, -0.08), (0.03, 0.03, 0.03), m, 8, 4)


def pegs_and_shock(b, mats, look):
    px, py, pz = FOOT_PEG
    for side in (-1, 1):
        cylinder(b, (side * 0.13, py, pz), (side * (px + 0.04), py, pz), 0.014, mats.alu, 8)
        box(b, (side * 0.13, py + 0.08, pz - 0.03), (0.012, 0.2, 0.08), mats.alu, euler(15))
    b.marker("FootPegL", (-px, py, pz))
    b.marker("FootPegR", (px, py, pz))
    cylinder(b, (0, 0.44, 0.52), (0, 0.14, 0.3), 0.012, mats.chrome, 8)
    cylinder(b, (0, 0.4, 0.49), (0, 0.2, 0.35), 0.036, mats.spring, 12)


def swingarm(b, mats):
    s = b.child("Swingarm", SWINGARM_PIVOT)
    back = Vector((0, 0, 0)) - Vector(SWINGARM_PIVOT)
    for side in (-1, 1):
        x = side * 0.11
        beam(s, (x, 0, 0), (x, back.y, back.z - 0.03), 0.035, 0.07, mats.frame, 0.006)
    beam(s, (-0.11, -0.02, -0.1), (0.11, -0.02, -0.1), 0.05, 0.05, mats.frame)
    box(s, (0.08, back.y + 0.07, back.z + 0.06), (0.03, 0.06, 0.06), mats.alu)  # caliper
    for y in (0.035, -0.035):  # the chain's top and bottom runs
        beam(s, (-0.135, y * 1.2, 0.02), (-0.135, back.y + y * 2.6, back.z), 0.012, 0.012,
             mats.engine)
    return s


def build(name, look):
    kit.reset_scene()
    mats = Materials(look)
    b = Part("Body")
    frame(b, mats)
    engine(b, mats)
    exhausts(b, mats)
    tank_seat_tail(b, mats, look)
    pegs_and_shock(b, mats, look)
    if look["style"] == "faired":
        fairing(b, mats, look)
    b.marker("RiderSeat", RIDER_SEAT)
    swingarm(b, mats)
    rear = b.child("WheelRear")
    wheel(rear, mats, look, 0.16, front=False)
    fork(b, mats, look)
    return kit.export(name + ".glb")


def main():
    names = kit.script_args() or list(LOOKS)
    for name in names:
        if name not in LOOKS:
            raise SystemExit("no bike named %s (there are: %s)" % (name, ", ".join(LOOKS)))
        build(name, LOOKS[name])


main()
