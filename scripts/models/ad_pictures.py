"""The house ads' pictures: the game's own models staged and rendered into PNG sprites.

blender --background --python scripts/models/ad_pictures.py -- OUT_DIR [NAME...]

For each picture writes OUT_DIR/NAME_full.png (900x540: the interstitial and the rewarded
card), NAME_mrec.png (300x250) and NAME_thumb.png (96x96: the banner's square picture).
Positions are in the game's axes and metres, as in the model scripts.
"""
import os
import sys

import bpy
import numpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
import preview  # noqa: E402

RIDER_SEAT = (0, 0.58, 0.52)  # the bikes' RiderSeat
SIZES = [("full", 900, 540), ("mrec", 300, 250), ("thumb", 96, 96)]


def load(name, offset=(0, 0, 0)):
    """Imports content/models/NAME.glb, its roots moved by a game offset; the new objects."""
    before = set(bpy.context.scene.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(kit.MODELS_DIR, name + ".glb"))
    imported = set(bpy.context.scene.objects) - before
    for obj in imported:
        if obj.parent is None:
            obj.location += kit.point(offset)
    return imported


def model(name, position=(0, 0, 0), yaw=0.0, pitch=0.0, grounded=False, ridden=False):
    """A model under one parent placed at a game point and turned; a ridden bike carries the
    rider on its seat, and a grounded model is lifted until its lowest point stands at the
    point's height."""
    imported = load(name)
    if ridden:
        imported |= load("rider", RIDER_SEAT)
    holder = bpy.data.objects.new(name + ".holder", None)
    bpy.context.scene.collection.objects.link(holder)
    for obj in imported:
        if obj.parent is None:
            obj.parent = holder
    holder.matrix_world = kit.placement(position, kit.euler(x=pitch, y=yaw))
    bpy.context.view_layer.update()
    if grounded:
        lowest = min((obj.matrix_world @ Vector(c)).z for obj in imported if obj.type == "MESH"
                     for c in obj.bound_box)
        holder.location.z += kit.point(position).z - lowest
        bpy.context.view_layer.update()
    return [obj for obj in imported if obj.type == "MESH"]


def slab(name, position, size, color):
    """A flat box for ground, water and road markings."""
    bpy.ops.mesh.primitive_cube_add(size=1)
    obj = bpy.context.active_object
    obj.name = name
    obj.matrix_world = kit.placement(position, None, size)
    obj.data.materials.append(kit.material("plain.ad_" + name, color, 0.8))


def stage(background):
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.display.shading.light = "STUDIO"
    scene.display.shading.color_type = "MATERIAL"
    scene.display.shading.show_shadows = True
    scene.display.shading.shadow_intensity = 0.35
    scene.display.shading.show_cavity = True
    scene.display.shading.show_object_outline = False
    scene.display.render_aa = "8"
    scene.world = bpy.data.worlds.new("Backdrop")
    scene.world.color = background
    scene.view_settings.view_transform = "Standard"
    scene.render.film_transparent = False
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    scene.render.image_settings.compression = 100
    cam_data = bpy.data.cameras.new("AdCamera")
    cam = bpy.data.objects.new("AdCamera", cam_data)
    scene.collection.objects.link(cam)
    scene.camera = cam
    return cam


def subject_bounds(objects):
    corners = [obj.matrix_world @ Vector(c) for obj in objects for c in obj.bound_box]
    lo = Vector(map(min, *corners))
    hi = Vector(map(max, *corners))
    return (lo + hi) / 2, (hi - lo).length


def look(cam, shot, size):
    """The full picture frames the whole scene; the small ones close in on the subject from
    the same side."""
    subject, eye, target, lens = shot
    offset = kit.point(eye) - kit.point(target)
    cam.data.lens = lens
    cam.data.shift_y = -0.18 if size == "mrec" else 0  # the MREC's lower part is under its text
    if size == "full":
        preview.aim(cam, kit.point(target), offset, offset.length)
    else:
        centre, extent = subject_bounds(subject)
        cam.data.lens = 35
        preview.aim(cam, centre, offset, extent * (1.5 if size == "mrec" else 0.95))


def sprint_bike():
    """The sprint bike in a three-quarter view on a studio floor."""
    stage((0.1, 0.11, 0.14))
    slab("floor", (0, -0.05, 0), (14, 0.1, 14), (0.32, 0.33, 0.37))
    bike = model("bike_sprint", yaw=-15, grounded=True)
    return bike, (3.4, 1.3, 3.2), (0, 0.1, -0.1), 38


def mega_ramp():
    """A bike in the air off the mega-ramp tower, high over the lake."""
    stage((0.45, 0.7, 0.95))
    slab("lake", (0, -0.5, -40), (400, 1, 400), (0.05, 0.3, 0.55))
    model("mega_ramp_tower", (0, 0, 0), yaw=0)
    bike = model("bike_sprint", (0, 23, -26), yaw=180, pitch=-10, ridden=True)
    return bike, (7.5, 21.5, -31), (-1, 24, -18), 24


def free_ride():
    """A bike on the street between containers and lamp posts."""
    stage((0.6, 0.75, 0.9))
    slab("road", (0, -0.05, 0), (10, 0.1, 200), (0.22, 0.22, 0.24))
    for side in (-1, 1):
        slab("kerb%d" % side, (side * 7, 0.05, 0), (4, 0.3, 200), (0.6, 0.6, 0.58))
    for z in range(-40, 40, 6):
        slab("stripe%d" % z, (0, 0.005, z), (0.2, 0.02, 3), (0.95, 0.9, 0.6))
    for z in (-14, -2, 10):
        model("lamp_post", (-5.6, 0.2, z))
    model("container_red", (-8, 0.2, -22), yaw=90)
    model("container_yellow", (-8, 0.2, 22), yaw=90)
    model("bollard", (-5.4, 0.2, 3))
    model("bollard", (-5.4, 0.2, -5))
    bike = model("bike_standard", (1.5, 0, 0), yaw=-25, grounded=True, ridden=True)
    return bike, (4.8, 1.4, 4.2), (0.8, 0.8, 0), 32


PICTURES = {"sprint_bike": sprint_bike, "mega_ramp": mega_ramp, "free_ride": free_ride}


def render(out_dir, name):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    shot = PICTURES[name]()
    scene = bpy.context.scene
    for size, width, height in SIZES:
        look(scene.camera, shot, size)
        scene.render.resolution_x, scene.render.resolution_y = width, height
        scene.render.resolution_percentage = 100
        scene.render.filepath = os.path.join(out_dir, "%s_%s.png" % (name, size))
        bpy.ops.render.render(write_still=True)
        posterize(scene.render.filepath)


def posterize(path, levels=64):
    """Rounds every channel to fewer levels, which the eye does not see on these flat-shaded
    pictures and which halves their files."""
    image = bpy.data.images.load(path)
    pixels = numpy.empty(len(image.pixels), dtype=numpy.float32)
    image.pixels.foreach_get(pixels)
    image.pixels.foreach_set(numpy.round(pixels * (levels - 1)) / (levels - 1))
    image.save()
    bpy.data.images.remove(image)


def main():
    if not hasattr(numpy, "bool"):
        numpy.bool = bool  # the glTF importer of Blender 3.4 still uses the old alias
    out_dir, *names = kit.script_args()
    os.makedirs(out_dir, exist_ok=True)
    for name in names or PICTURES:
        render(out_dir, name)


if __name__ == "__main__":
    main()
