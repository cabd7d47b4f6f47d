"""Pieces of scene files shared by the scene generators (make_test_track, make_gameplay).

Lengths are written in metres and put out in world units, at the scale the game declares in
game/state/world_scale.h. Interface sizes are pixels of the 1280 x 720 reference screen.
"""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WORLD_SCALE = os.path.join(ROOT, "game", "state", "world_scale.h")


def units_per_metre():
    """The world's scale, as the game declares it."""
    with open(WORLD_SCALE) as f:
        found = re.search(r"UnitsPerMetre = ([0-9.]+)", f.read())
    if not found:
        raise SystemExit("no UnitsPerMetre in " + WORLD_SCALE)
    return float(found.group(1))


UNITS = units_per_metre()


def m(*metres):
    """Lengths in metres as world units: one number, or a list of them."""
    units = [round(x * UNITS, 3) for x in metres]
    units = [int(u) if u == int(u) else u for u in units]
    return units[0] if len(units) == 1 else units


# ---- The world ----------------------------------------------------------------------------

def mesh_renderer(color, emission=None, texture=None, tiling=None, normal_map=None, roughness=None,
                  tile_metres=None):
    """A material of a colour, optionally glowing, textured with one of content/textures (its
    name) repeated `tiling` times across each face, or laid in the world's axes once every
    `tile_metres`, with its normal map, and of a roughness."""
    material = {"color": color}
    if tile_metres:
        material["worldUv"] = True
        tiling = round(1 / m(tile_metres), 5)
    if emission:
        material["emission"] = emission
    if texture:
        material["texture"] = "textures/%s.png" % texture
    if tiling:
        material["tiling"] = tiling
    if normal_map:
        material["normalMap"] = "textures/%s.png" % normal_map
    if roughness is not None:
        material["roughness"] = roughness
    return {"type": "MeshRenderer", "material": material}


def asphalt():
    """The street's surface."""
    return mesh_renderer([1, 1, 1, 1], texture="asphalt", tile_metres=4, roughness=0.85)


def box(name, position, size, color, steel=False, **extra):
    """A box; of painted steel when `steel`."""
    look = mesh_renderer(color, texture="painted_steel", tile_metres=1.5, roughness=0.35) if steel \
        else mesh_renderer(color)
    obj = {"name": name, "position": position,
           "components": [{"type": "Primitive", "shape": "Box", "size": size}, look]}
    obj.update(extra)
    return obj


def model(path, **fields):
    """A ModelRenderer of one of content/models, in metres like the files."""
    return {"type": "ModelRenderer", "model": "models/%s.glb" % path, "scale": UNITS, **fields}


# The gate models by the gates' tags: checkpoints are green arches, finishes blue gates; both
# 12 m between their posts and standing 2 m below the trigger's middle.
GATE_MODELS = {"ResetObj": "checkpoint_arch", "win": "finish_gate"}


def gate(name, z, color, tag, x=0, width=12):
    """A trigger across the street at z, `width` metres wide, drawn as its model or as two posts
    and a banner."""
    obj = {"name": name, "tag": tag, "position": m(x, 2, z),
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": m(width, 4, 1)}]}
    if tag in GATE_MODELS and width == 12:
        obj["children"] = [{"name": "Look", "position": m(0, -2, 0), "components": [model(GATE_MODELS[tag])]}]
    else:
        obj["children"] = [box("PostLeft", m(-width / 2, 0, 0), m(0.3, 4, 0.3), color, steel=True),
                           box("PostRight", m(width / 2, 0, 0), m(0.3, 4, 0.3), color, steel=True),
                           box("Banner", m(0, 2, 0), m(width + 0.3, 0.4, 0.3), color, steel=True)]
    return obj


def checkpoint(name, z, x=0):
    return gate(name, z, [0.2, 0.9, 0.3, 1], "ResetObj", x)


def star(name, position):
    return {"name": name, "tag": "Star", "position": m(*position),
            "components": [{"type": "SphereCollider", "isTrigger": True, "radius": m(0.9)},
                           model("star", castShadows=False)]}


def sky(fog_start=120, fog_end=450):
    """Scattered clouds, and a haze over the lake that fades into the horizon's colour."""
    return {"name": "Sky", "components": [{"type": "RenderSettings", "ambientIntensity": 1, "fog": True,
                                            "fogMode": "Linear", "fogStartDistance": m(fog_start),
                                            "fogEndDistance": m(fog_end), "cloudCover": 0.45,
                                            "fogColor": [0.74, 0.82, 0.9, 1]}]}


def sun():
    # High on the left ahead of the start, so that it shows in the sky as the ride sets off.
    return {"name": "Sun", "rotation": [32, 150, 0],
            "components": [{"type": "Light", "lightType": "Directional", "color": [1, 0.96, 0.88, 1],
                            "intensity": 1.1, "shadows": True}]}


# Where a follow camera reads out speed, gear, revs and the power shift: the HUD that
# hud_readouts() builds.
BIKE_UI = {"tachometerNeedle": "/Canvas/HUD/Tachometer/Needle", "barShiftGUI": "/Canvas/HUD/ShiftBar/Fill",
           "speedText": "/Canvas/HUD/Speed", "GearText": "/Canvas/HUD/Gear"}


def main_camera(extra_components=()):
    """The follow camera with the landing thump, reading out on the HUD (BIKE_UI)."""
    return {"name": "Main Camera", "tag": "MainCamera", "position": m(0, 2.5, -5), "rotation": [20, 0, 0],
            "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": m(600)},
                           {"type": "AudioListener"},
                           {"type": "AudioSource", "playOnAwake": False},
                           {"type": "LandingThump", "thumpClip": "sounds/bike/landing.wav",
                            "hardLandingSpeed": m(6), "shakeStrength": m(0.15)},
                           {"type": "BikeCamera", "distance": m(5), "height": m(1), "Angle": 20, "smooth": 0.3,
                            "heightSmooth": 0.2, "maxHeightLag": m(2), "BikeUI": BIKE_UI},
                           *extra_components]}


def respawn_manager():
    return {"name": "GameManager", "components": [{"type": "ResetManager",
                                                   "CheckPointText": "/Canvas/CheckPointText"}]}


def narrator():
    """The voice-over object with its clips."""
    return {"prefab": "prefabs/voice_over.json"}


def skidmarks():
    return {"name": "Skidmarks",
            "components": [{"type": "MeshFilter"},
                           {"type": "MeshRenderer", "castShadows": False,
                            "material": {"color": [0.05, 0.05, 0.05, 1], "renderMode": "Transparent"}},
                           {"type": "Skidmarks", "markWidth": m(0.275), "groundOffset": m(0.02)}]}


def water(centre_z, size):
    """The lake's water, `size` (x, z) metres round (0, centre_z): a trigger volume below its
    surface."""
    return {"name": "Water", "position": m(0, -1.5, centre_z),
            "components": [{"type": "Water", "size": m(*size), "waveHeight": m(0.25), "waveLength": m(8),
                            "waveSpeed": m(1.2)},
                           {"type": "BoxCollider", "isTrigger": True, "center": m(0, -1, 0),
                            "size": m(size[0], 3, size[1])}]}


def lake_bed(centre_z, size):
    return {"name": "LakeBed", "position": m(0, -5.5, centre_z),
            "components": [{"type": "BoxCollider", "size": m(size[0], 1, size[1])},
                           {"type": "Primitive", "shape": "Box", "size": m(size[0], 1, size[1])},
                           mesh_renderer([0.75, 0.7, 0.6, 1], texture="sand", tile_metres=6)]}


def lake(centre_z, size):
    """The water and the lake bed under it."""
    return [water(centre_z, size), lake_bed(centre_z, size)]


def sea_wall(cz, half_x, half_z, street_end_z, street_width):
    """A wall round the lake (centred on z = cz, half_x by half_z metres), from its bed to above
    the water, so that a bike that rides on along the bed stops at the lake's edge instead of
    dropping off it; and one across the whole width of the street with its face at
    street_end_z, so that a bike ridden flat out down the street stops there instead of in the
    lake."""
    cx = 0
    bottom, top, thick = -5.0, 2.0, 2.0
    y, height = (bottom + top) / 2, top - bottom
    street_y, street_height = (top - 1) / 2, top + 1  # from 1 m down in the street's box
    sides = [("North", [cx, y, cz + half_z + thick / 2], [2 * (half_x + thick), height, thick]),
             ("South", [cx, y, cz - half_z - thick / 2], [2 * (half_x + thick), height, thick]),
             ("East", [cx + half_x + thick / 2, y, cz], [thick, height, 2 * half_z]),
             ("West", [cx - half_x - thick / 2, y, cz], [thick, height, 2 * half_z]),
             ("StreetEnd", [0, street_y, street_end_z + thick / 2], [street_width, street_height, thick])]
    return {"name": "SeaWall", "children": [
        {"name": name, "position": m(*position),
         "components": [{"type": "BoxCollider", "size": m(*size)},
                        {"type": "Primitive", "shape": "Box", "size": m(*size)},
                        mesh_renderer([0.9, 0.9, 0.88, 1], texture="concrete", tile_metres=4, roughness=0.8)]}
        for name, position, size in sides]}


def world_bounds(center, size):
    """Past the sea wall or under the lake bed the bike is out of the level: it is put back at
    its last checkpoint. The box (metres) reaches a little beyond the wall on every side."""
    return {"name": "WorldBounds",
            "components": [{"type": "WorldBounds", "floorHeight": m(-15),
                            "center": m(*center), "size": m(*size)}]}


# ---- The interface ------------------------------------------------------------------------

def rect(anchor_min, anchor_max, position, size, pivot=None):
    r = {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max,
         "anchoredPosition": position, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def image(color):
    return {"type": "Image", "color": color, "raycastTarget": False}


def text(value, size, alignment, color=None):
    """A HUD label with a dark outline, thicker for larger text, so that it reads on the pale
    ramps and the sky alike."""
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "raycastTarget": False,
         "outlineColor": [0, 0, 0, 0.85], "outlineWidth": round(max(1.5, size / 22), 1)}
    if color:
        t["color"] = color
    return t


def key_columns(keys, size, line, key_width, gap, top, width, height):
    """A two-column key list: the keys right-aligned in yellow, what they do beside them."""
    left = 12 + key_width + gap
    return [
        {"name": "Keys", "components": [rect([0, 1], [0, 1], [12, -top], [key_width, height - top], [0, 1]),
                                        text("\n".join(k for k, _ in keys), size, "UpperRight",
                                             [1, 0.85, 0.3, 1])]},
        {"name": "Actions", "components": [rect([0, 1], [0, 1], [left, -top], [width - left - 8, height - top],
                                                [0, 1]),
                                           text("\n".join(a for _, a in keys), size, "UpperLeft", [1, 1, 1, 1])]}]


def tachometer():
    """A round dial ringed in white with a tick every 500 rpm and the thousands, behind the
    needle."""
    return {"name": "Tachometer",
            "components": [rect([0, 0], [0, 0], [130, 130], [200, 200]),
                           {"type": "TachometerDial", "color": [0.05, 0.06, 0.08, 0.72], "raycastTarget": False,
                            "rimColor": [0.85, 0.9, 1, 0.9], "rimWidth": 0.04,
                            "maxRPM": 5000, "tickStep": 500, "labelStep": 1000, "redZoneRPM": 4500,
                            "fontSize": 22, "caption": "x1000 rpm"}],
            "children": [{"name": "Needle", "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [90, 6], [0, 0.5]),
                                                           image([1, 0.25, 0.1, 1])]}]}


def shift_bar():
    """The power-shift gauge, labelled above its bar."""
    return {"name": "ShiftBar", "components": [rect([0.5, 0], [0.5, 0], [0, 40], [300, 18]), image([0, 0, 0, 0.45])],
            "children": [{"name": "Fill", "components": [rect([0, 0], [1, 1], [0, 0], [0, 0], [0, 0.5]),
                                                         image([0.2, 0.7, 1, 1])]},
                         {"name": "Label", "components": [rect([0, 1], [1, 1], [0, 4], [0, 26], [0.5, 0]),
                                                          text("POWER SHIFT  (Shift)", 18, "LowerCenter",
                                                               [0.75, 0.9, 1, 1])]}]}


def hud_readouts():
    """Speed, gear, rev counter and power-shift gauge: what the follow camera reads out."""
    # Speed and gear on a dark panel of their own, readable over sky, street and ramps.
    return [{"name": "SpeedPanel", "components": [rect([1, 0], [1, 0], [-24, 22], [330, 150], [1, 0]),
                                                  image([0, 0, 0, 0.55])],
             "children": [{"name": "GearLabel",
                           "components": [rect([0, 0], [0, 0], [18, 14], [120, 50], [0, 0]),
                                          text("GEAR", 20, "MiddleLeft", [0.75, 0.9, 1, 1])]}]},
            {"name": "Speed", "components": [rect([1, 0], [1, 0], [-40, 90], [360, 80], [1, 0]),
                                             text("0", 64, "MiddleRight", [1, 1, 1, 1])]},
            {"name": "Gear", "components": [rect([1, 0], [1, 0], [-40, 30], [220, 60], [1, 0]),
                                            text("N", 44, "MiddleRight")]},
            tachometer(),
            shift_bar()]


def checkpoint_label():
    """The notice of a passed checkpoint, shown by the respawn manager."""
    return {"name": "CheckPointText", "active": False,
            "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 170], [600, 80]),
                           text("CHECKPOINT", 56, "MiddleCenter", [0.3, 1, 0.4, 1])]}


# ---- Output -------------------------------------------------------------------------------

def dump(value, indent=0):
    """JSON with objects broken over lines and short arrays of plain values kept on one line."""
    pad = "  " * indent
    flat = json.dumps(value, separators=(", ", ": "))
    if isinstance(value, (dict, list)) and len(flat) + len(pad) <= 96 and "[[" not in flat:
        return flat
    if isinstance(value, dict):
        items = ['%s  %s: %s' % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) and len(value) <= 8:
            return json.dumps(value)
        if all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in value) \
                or all(not isinstance(v, (dict, list)) for v in value):
            rows = [value[i:i + 8] for i in range(0, len(value), 8)] if not isinstance(value[0], list) \
                else [value[i:i + 4] for i in range(0, len(value), 4)]
            body = ",\n".join(pad + "  " + ", ".join(json.dumps(v) for v in row) for row in rows)
            return "[\n" + body + "\n" + pad + "]"
        return "[\n" + ",\n".join(pad + "  " + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


def write_scene(path, scene):
    """Writes the scene file and says so."""
    with open(path, "w") as f:
        f.write(dump(scene) + "\n")
    print("wrote", os.path.relpath(path, ROOT))


def png(width, height, raw):
    """A PNG file of 8-bit RGBA rows, each row led by its filter byte."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
