"""The rider: helmet, suit, gloves and boots on a jointed body, one node per limb.

blender --background --python scripts/models/rider.py

Game axes, metres, facing +Z. The joints, their rest rotations and the limbs' lengths are those
the rider's animation and ragdoll work with (content/prefabs/rider.json, 4 units to the metre):
the rest pose sits on the bike, the origin at the bike's RiderSeat. Every limb hangs along its
node's -Y, from the joint at the node's origin to the next joint.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
from kit import Part, box, cylinder, euler, material, sphere  # noqa: E402

HIPS = (0, 0.05, 0)
SPINE = (0, 0.066, 0)
SPINE_LEAN = 45
HEAD = (0, 0.459, 0)
HEAD_TILT = -30
SHOULDER = (0.172, 0.377, 0)
UPPER_ARM = 0.29
LOWER_ARM = 0.27
HIP_JOINT = (0.082, -0.016, 0)
THIGH = 0.344
SHIN = 0.344

# Rest rotations (x, y, z degrees) of the left limbs; the right ones mirror them (z turns round).
UPPER_ARM_REST = (-76.9, 0, -28.9)
LOWER_ARM_REST = (-59.2, 0, 18.7)
THIGH_REST = (-49.3, 0, -16.5)
SHIN_REST = (71.4, 0, 2)


class Materials:
    def __init__(self):
        self.suit = material("plain.suit", (0.12, 0.28, 0.75), 0.55, 0.05)
        self.trim = material("plain.suit_trim", (0.92, 0.92, 0.95), 0.5, 0.05)
        self.armour = material("plain.armour", (0.98, 0.78, 0.1), 0.4)
        self.glove = material("rubber.glove", (0.05, 0.05, 0.06), 0.7)
        self.boot = material("rubber.boot", (0.06, 0.06, 0.07), 0.6)
        self.sole = material("rubber.sole", (0.02, 0.02, 0.02), 0.9)
        self.helmet = material("painted_steel.helmet", (0.98, 0.78, 0.1), 0.25, 0.2)
        self.stripe = material("painted_steel.helmet_stripe", (0.12, 0.28, 0.75), 0.25, 0.2)
        self.visor = material("plain.visor", (0.05, 0.07, 0.1), 0.05, 0.6)


def side_rest(rest, side):
    x, y, z = rest
    return euler(x, -y if side > 0 else y, -z if side > 0 else z)


def limb(part, length, r_top, r_bottom, mat, segments=12):
    cylinder(part, (0, 0.01, 0), (0, -length, 0), r_top, mat, segments, radius_b=r_bottom)


def torso(hips, mats):
    box(hips, (0, -0.005, 0), (0.25, 0.12, 0.17), mats.suit, bevel=0.04)
    cylinder(hips, (-0.128, 0.045, 0), (0.128, 0.045, 0), 0.09, mats.suit, 16)  # belt line
    spine = hips.child("Spine", SPINE, euler(SPINE_LEAN))
    sphere(spine, (0, 0.1, 0), (0.13, 0.13, 0.085), mats.suit, 16, 8)
    sphere(spine, (0, 0.26, 0), (0.15, 0.16, 0.095), mats.suit, 18, 10)
    sphere(spine, (0, 0.25, -0.06), (0.11, 0.16, 0.05), mats.trim, 14, 8)  # back protector
    box(spine, (0, 0.24, -0.112), (0.09, 0.09, 0.006), mats.armour)  # race number plate
    box(spine, (0.012, 0.24, -0.116), (0.014, 0.07, 0.004), mats.sole)  # its "1"
    box(spine, (-0.004, 0.267, -0.116), (0.02, 0.012, 0.004), mats.sole, euler(0, 0, -35))
    for side in (-1, 1):
        sphere(spine, (side * 0.09, 0.3, 0.06), (0.05, 0.07, 0.03), mats.trim, 10, 6)  # chest panel
    return spine


def head(spine, mats):
    h = spine.child("Head", HEAD, euler(HEAD_TILT))
    cylinder(h, (0, -0.06, 0), (0, 0.04, 0), 0.045, mats.suit, 12)
    sphere(h, (0, 0.1, -0.005), (0.118, 0.125, 0.13), mats.helmet, 20, 12)
    sphere(h, (0, 0.107, -0.005), (0.03, 0.13, 0.135), mats.stripe, 12, 10)
    sphere(h, (0, 0.035, 0.06), (0.098, 0.06, 0.08), mats.helmet, 16, 8)  # chin guard
    sphere(h, (0, 0.105, 0.045), (0.102, 0.05, 0.1), mats.visor, 16, 8)
    return h


def arm(spine, mats, side):
    tag = "L" if side < 0 else "R"
    sx, sy, sz = SHOULDER
    upper = spine.child("UpperArm." + tag, (side * sx, sy, sz), side_rest(UPPER_ARM_REST, side))
    sphere(upper, (0, -0.01, 0), (0.055, 0.055, 0.055), mats.suit, 12, 6)
    limb(upper, UPPER_ARM, 0.047, 0.039, mats.suit)
    lower = upper.child("LowerArm." + tag, (0, -UPPER_ARM, 0), side_rest(LOWER_ARM_REST, side))
    sphere(lower, (0, 0, 0), (0.044, 0.044, 0.044), mats.armour, 10, 6)  # elbow pad
    limb(lower, LOWER_ARM - 0.06, 0.039, 0.033, mats.trim)
    cylinder(lower, (0, -LOWER_ARM + 0.075, 0), (0, -LOWER_ARM + 0.005, 0), 0.04, mats.glove, 12,
             radius_b=0.036)
    hand = lower.child("Hand." + tag, (0, -LOWER_ARM, 0))
    box(hand, (0, -0.04, 0.005), (0.06, 0.085, 0.085), mats.glove, bevel=0.02)
    box(hand, (-side * 0.03, -0.03, 0.035), (0.02, 0.05, 0.022), mats.glove, euler(0, 0, side * 25))


def leg(hips, mats, side):
    tag = "L" if side < 0 else "R"
    hx, hy, hz = HIP_JOINT
    thigh = hips.child("Thigh." + tag, (side * hx, hy, hz), side_rest(THIGH_REST, side))
    limb(thigh, THIGH, 0.068, 0.052, mats.suit, 14)
    shin = thigh.child("Shin." + tag, (0, -THIGH, 0), side_rest(SHIN_REST, side))
    sphere(shin, (0, 0, 0.01), (0.055, 0.06, 0.06), mats.armour, 12, 6)  # knee slider
    limb(shin, 0.14, 0.05, 0.046, mats.suit)
    cylinder(shin, (0, -0.12, 0), (0, -SHIN + 0.01, 0), 0.052, mats.boot, 12, radius_b=0.046)
    box(shin, (0, -0.2, 0.045), (0.05, 0.16, 0.015), mats.trim)  # shin plate
    foot = shin.child("Foot." + tag, (0, -SHIN, 0))
    box(foot, (0, -0.02, 0.045), (0.085, 0.06, 0.19), mats.boot, bevel=0.02)
    box(foot, (0, -0.055, 0.045), (0.09, 0.015, 0.2), mats.sole)


def build():
    kit.reset_scene()
    mats = Materials()
    root = Part("Rider", mesh=False)
    hips = root.child("Hips", HIPS)
    spine = torso(hips, mats)
    head(spine, mats)
    for side in (-1, 1):
        arm(spine, mats, side)
        leg(hips, mats, side)
    return kit.export("rider.glb")


build()
