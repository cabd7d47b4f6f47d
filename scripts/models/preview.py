"""A look at model files: imports .glb files and renders them from a few sides into PNGs.

blender --background --python scripts/models/preview.py -- OUT_DIR NAME MODEL.glb[@X,Y,Z]...

Each model goes to its game-space position in metres (default the origin). Writes
OUT_DIR/NAME_front.png, _side.png and _back.png (Workbench, the materials' colours).
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

# (name, direction from the model to the camera in the game's axes: x right, y up, z forward)
VIEWS = [("front", (0.8, 0.45, 1.0)), ("side", (1.0, 0.15, 0.0)), ("back", (-0.7, 0.5, -1.0))]


def bounds():
    lo = Vector((math.inf,) * 3)
    hi = -lo
    for obj in bpy.context.scene.objects:
        if obj.type != "MESH":
            continue
        for corner in obj.bound_box:
            p = obj.matrix_world @ Vector(corner)
            lo = Vector(map(min, lo, p))
            hi = Vector(map(max, hi, p))
    return lo, hi


def stage(lo, hi):
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.display.shading.light = "STUDIO"
    scene.display.shading.color_type = "MATERIAL"
    scene.display.shading.show_shadows = True
    scene.display.shading.show_cavity = True
    scene.display.shading.show_object_outline = True
    scene.render.resolution_x, scene.render.resolution_y = 800, 560
    scene.render.film_transparent = False
    bpy.ops.mesh.primitive_plane_add(size=1, location=((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, lo.z))
    ground = bpy.context.active_object
    ground.scale = (max(hi - lo) * 4,) * 3
    ground.data.materials.append(kit.material("plain.preview_ground", (0.45, 0.5, 0.45), 0.9))
    cam_data = bpy.data.cameras.new("Preview")
    cam_data.lens = 50
    cam = bpy.data.objects.new("Preview", cam_data)
    scene.collection.objects.link(cam)
    scene.camera = cam
    return cam


def aim(cam, target, direction, distance):
    cam.location = target + direction.normalized() * distance
    cam.rotation_euler = (target - cam.location).to_track_quat("-Z", "Y").to_euler()


def place(model):
    path, _, at = model.partition("@")
    before = set(bpy.context.scene.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    offset = kit.point([float(v) for v in at.split(",")]) if at else None
    for obj in set(bpy.context.scene.objects) - before:
        if offset is not None and obj.parent is None:
            obj.location += offset


def main():
    if not hasattr(numpy, "bool"):
        numpy.bool = bool  # the glTF importer of Blender 3.4 still uses the old alias
    out_dir, name, *models = kit.script_args()
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for model in models:
        place(model)
    lo, hi = bounds()
    centre = (lo + hi) / 2
    size = (hi - lo).length
    cam = stage(lo, hi)
    os.makedirs(out_dir, exist_ok=True)
    for view, direction in VIEWS:
        aim(cam, centre, kit.point(direction), size * 1.6 + 0.5)
        bpy.context.scene.render.filepath = os.path.join(out_dir, "%s_%s.png" % (name, view))
        bpy.ops.render.render(write_still=True)


if __name__ == "__main__":
    main()
