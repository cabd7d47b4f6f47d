"""Building blocks of the model scripts: parts, shapes, materials and the export.

Every number a model script passes in is in the game's axes and in metres: +X to the model's
right, +Y up, +Z forward (see README.md next to this file). The kit turns them into Blender's
axes (+Z up, -Y forward) so that Blender's glTF exporter writes the glTF axes the loader expects.
Shapes are made in Blender's own space and only placed through the conversion, so no mesh is
ever mirrored and every face keeps pointing outwards.
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

# Game axes (x right, y up, z forward) to Blender's (x left, z up, -y forward).
GAME_TO_BLENDER = Matrix(((-1, 0, 0), (0, 0, -1), (0, 1, 0)))

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MODELS_DIR = os.path.join(ROOT, "content", "models")


def point(p):
    """A game-space point as a Blender vector."""
    return GAME_TO_BLENDER @ Vector(p)


def euler(x=0.0, y=0.0, z=0.0):
    """The game's rotation by Euler angles in degrees (z first, then x, then y), as a game-space
    rotation matrix."""
    rx = Matrix.Rotation(math.radians(x), 3, "X")
    ry = Matrix.Rotation(math.radians(y), 3, "Y")
    rz = Matrix.Rotation(math.radians(z), 3, "Z")
    return ry @ rx @ rz


def to_blender_rotation(game_rotation):
    return GAME_TO_BLENDER @ game_rotation @ GAME_TO_BLENDER.transposed()


def placement(position=(0, 0, 0), rotation=None, scale=(1, 1, 1)):
    """A Blender matrix that places a shape made in Blender's space round its origin: scaled
    along the game's axes (x, y, z sizes), turned by a game rotation and moved to a game point."""
    sx, sy, sz = scale
    s = Matrix.Diagonal((sx, sz, sy, 1))  # game y is Blender z, game z is Blender -y
    r = to_blender_rotation(rotation if rotation is not None else Matrix.Identity(3)).to_4x4()
    return Matrix.Translation(point(position)) @ r @ s


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    PARTS.clear()


# ---- Materials ----------------------------------------------------------------------------

def material(name, color, roughness=0.6, metallic=0.0, emission=None):
    """A glTF PBR material. The name is "texture.what": the tiling texture the game lays on it
    ("plain" for none) and what it is."""
    found = bpy.data.materials.get(name)
    if found:
        return found
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    rgba = tuple(color) + (1.0,) * (4 - len(color))
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if emission:
        bsdf.inputs["Emission"].default_value = tuple(emission) + (1.0,)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    mat.diffuse_color = rgba  # what the preview's solid shading shows
    mat.roughness = roughness
    mat.metallic = metallic
    return mat


# ---- Parts --------------------------------------------------------------------------------

PARTS = []  # every part made since the scene was reset


class Part:
    """One named node of a model, with its own mesh (or none), placed in its parent's space."""

    def __init__(self, name, parent=None, position=(0, 0, 0), rotation=None, mesh=True):
        PARTS.append(self)
        self.name = name
        self.bm = bmesh.new() if mesh else None
        self.materials = []
        data = bpy.data.meshes.new(name) if mesh else None
        self.obj = bpy.data.objects.new(name, data)
        bpy.context.scene.collection.objects.link(self.obj)
        if parent is not None:
            self.obj.parent = parent.obj
        self.obj.rotation_mode = "QUATERNION"
        self.obj.location = point(position)
        r = rotation if rotation is not None else Matrix.Identity(3)
        self.obj.rotation_quaternion = to_blender_rotation(r).to_quaternion()

    def child(self, name, position=(0, 0, 0), rotation=None, mesh=True):
        return Part(name, self, position, rotation, mesh)

    def marker(self, name, position, rotation=None):
        """An empty node: a point the game places things at."""
        return Part(name, self, position, rotation, mesh=False)

    def slot(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def add(self, geometry, mat, smooth=True):
        """Adds freshly made faces (the "geom" of a bmesh operator) with a material."""
        index = self.slot(mat)
        for f in [g for g in geometry if isinstance(g, bmesh.types.BMFace)]:
            f.material_index = index
            f.smooth = smooth

    def finish(self):
        if self.bm is None:
            return
        # In a fixed order and with fixed splits, so that a rebuild writes the same file.
        canonical_order(self.bm)
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces[:], quad_method="FIXED",
                              ngon_method="EAR_CLIP")
        canonical_order(self.bm)
        box_uvs(self.bm)
        mesh = self.obj.data
        self.bm.to_mesh(mesh)
        self.bm.free()
        self.bm = None
        for mat in self.materials:
            mesh.materials.append(mat)
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(40)


def canonical_order(bm):
    """Vertices by position (then by their neighbours'), faces by material and corners: an order
    that does not depend on where Blender happened to keep them."""
    def rounded(v):
        return tuple(round(c, 5) for c in v)

    def vertex_key(v):
        return rounded(v.co), sorted(rounded(e.other_vert(v).co) for e in v.link_edges)

    def rank(seq, key):
        order = {elem: i for i, elem in enumerate(sorted(seq, key=key))}
        seq.sort(key=lambda elem: order[elem])
        seq.index_update()

    rank(bm.verts, vertex_key)
    rank(bm.faces, lambda f: (f.material_index, sorted(v.index for v in f.verts)))


def box_uvs(bm):
    """Box-projected texture coordinates, one unit a metre, from each face's main axis."""
    uv = bm.loops.layers.uv.verify()
    for f in bm.faces:
        n = f.normal
        axis = max(range(3), key=lambda i: abs(n[i]))
        u_axis, v_axis = [(1, 2), (0, 2), (0, 1)][axis]
        for loop in f.loops:
            co = loop.vert.co
            loop[uv].uv = (co[u_axis], co[v_axis])


# ---- Shapes (game space, metres) ----------------------------------------------------------

def _faces_of(bm, verts):
    vs = set(verts)
    return [f for f in bm.faces if all(v in vs for v in f.verts)]


def box(part, centre, size, mat, rotation=None, bevel=0.0):
    """A box of `size` (x, y, z) round `centre`; `bevel` rounds its edges by that many metres."""
    bm = part.bm
    verts = bmesh.ops.create_cube(bm, size=1.0)["verts"]
    bmesh.ops.transform(bm, matrix=placement(scale=size), verts=verts)
    if bevel > 0:
        bm.edges.index_update()
        edges = sorted({e for v in verts for e in v.link_edges}, key=lambda e: e.index)
        out = bmesh.ops.bevel(bm, geom=edges, offset=bevel, segments=2, affect="EDGES", profile=0.5)
        verts = [v for f in out["faces"] for v in f.verts]
    verts = _connected(bm, verts)
    bmesh.ops.transform(bm, matrix=placement(centre, rotation), verts=verts)
    part.add(_faces_of(bm, verts), mat, smooth=bevel > 0)


def beam(part, a, b, width, height, mat, bevel=0.0):
    """A box-section bar from game point a to b, `width` across and `height` up."""
    a, b = Vector(a), Vector(b)
    z = (b - a).normalized()
    if abs(z.y) > 0.999:  # upright: "across" is the game's X
        x = Vector((1, 0, 0))
        y = z.cross(x)
    else:
        x = Vector((0, 1, 0)).cross(z).normalized()
        y = z.cross(x)
    rotation = Matrix((x, y, z)).transposed()
    box(part, (a + b) / 2, (width, height, (b - a).length), mat, rotation, bevel)


def _connected(bm, seeds):
    """Every vertex linked to the seeds: one freshly made shape."""
    seen = set()
    todo = [v for v in seeds if v.is_valid]
    while todo:
        v = todo.pop()
        if v in seen:
            continue
        seen.add(v)
        for e in v.link_edges:
            todo.append(e.other_vert(v))
    bm.verts.index_update()
    return sorted(seen, key=lambda v: v.index)  # in a fixed order, so that a rebuild is the same


def cylinder(part, a, b, radius, mat, segments=16, radius_b=None, smooth=True):
    """A cylinder (or cone, with `radius_b`) from game point a to game point b."""
    bm = part.bm
    pa, pb = point(a), point(b)
    d = pb - pa
    made = bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segments,
                                 radius1=radius, radius2=radius if radius_b is None else radius_b,
                                 depth=d.length, matrix=Matrix.Identity(4))
    turn = Vector((0, 0, 1)).rotation_difference(d.normalized()).to_matrix().to_4x4()
    m = Matrix.Translation((pa + pb) / 2) @ turn
    bmesh.ops.transform(bm, matrix=m, verts=made["verts"])
    faces = _faces_of(bm, made["verts"])
    part.add(faces, mat, smooth)
    return faces


def tube(part, points, radius, mat, segments=10):
    """A bent tube through game points: cylinders with a ball at each bend."""
    for a, b in zip(points, points[1:]):
        cylinder(part, a, b, radius, mat, segments)
    for p in points[1:-1]:
        sphere(part, p, (radius, radius, radius), mat, segments, max(4, segments // 2))


def sphere(part, centre, radii, mat, segments=16, rings=8, rotation=None):
    """An ellipsoid with half-axes `radii` (x, y, z) round `centre`."""
    bm = part.bm
    made = bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=1.0,
                                     matrix=Matrix.Identity(4))
    bmesh.ops.transform(bm, matrix=placement(centre, rotation, radii), verts=made["verts"])
    part.add(_faces_of(bm, made["verts"]), mat)


def prism(part, profile, x0, x1, mat, smooth=False, edge_mats=None):
    """A solid from a (z, y) outline in the game's side view, from x0 to x1 across. `edge_mats`
    gives the face along each outline edge (from point i to i + 1) a material of its own."""
    bm = part.bm
    left = [bm.verts.new(point((x0, y, z))) for z, y in profile]
    right = [bm.verts.new(point((x1, y, z))) for z, y in profile]
    caps = [bm.faces.new(left), bm.faces.new(list(reversed(right)))]
    sides = []
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        sides.append(bm.faces.new((left[i], left[j], right[j], right[i])))
    bmesh.ops.recalc_face_normals(bm, faces=caps + sides)
    part.add(caps, mat, smooth)
    for i, face in enumerate(sides):
        part.add([face], edge_mats[i] if edge_mats and edge_mats[i] else mat, smooth)
    return caps + sides


def loft(part, sections, mat, points=16, squareness=0.6):
    """A closed hull through rounded cross-sections (z, y, half width, half height) along the
    game's Z, capped at both ends."""
    bm = part.bm
    rings = []
    for z, y, w, h in sections:
        ring_verts = []
        for k in range(points):
            t = 2 * math.pi * k / points
            c, s = math.cos(t), math.sin(t)
            x = w * math.copysign(abs(c) ** squareness, c)
            up = h * math.copysign(abs(s) ** squareness, s)
            ring_verts.append(bm.verts.new(point((x, y + up, z))))
        rings.append(ring_verts)
    faces = [bm.faces.new(rings[0]), bm.faces.new(list(reversed(rings[-1])))]
    for a, b in zip(rings, rings[1:]):
        for k in range(points):
            j = (k + 1) % points
            faces.append(bm.faces.new((a[k], a[j], b[j], b[k])))
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    part.add(faces, mat)


def star_solid(part, centre, outer, inner, depth, mat, points=5):
    """A faceted star facing +Z: an outline of `points` tips, raised to a point front and back."""
    bm = part.bm
    cx, cy, cz = centre
    rim = []
    for k in range(2 * points):
        t = math.pi / 2 + math.pi * k / points
        r = outer if k % 2 == 0 else inner
        rim.append(bm.verts.new(point((cx + r * math.cos(t), cy + r * math.sin(t), cz))))
    front = bm.verts.new(point((cx, cy, cz + depth / 2)))
    back = bm.verts.new(point((cx, cy, cz - depth / 2)))
    faces = []
    for k in range(2 * points):
        a, b = rim[k], rim[(k + 1) % (2 * points)]
        faces += [bm.faces.new((a, b, front)), bm.faces.new((b, a, back))]
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    part.add(faces, mat, smooth=False)


def ring(part, centre, axis_x_width, r_outer, r_inner, mat, segments=32, cross=None):
    """A ring round the game X axis (a wheel's axle) at `centre`: a rim, a disc or a tyre.
    `cross` gives the tyre's section as (radial, across) points; without it the ring is flat-sided."""
    bm = part.bm
    if cross is None:
        w = axis_x_width / 2
        cross = [(r_inner, -w), (r_outer, -w), (r_outer, w), (r_inner, w)]
    rings = []
    for k in range(segments):
        t = 2 * math.pi * k / segments
        c, s = math.cos(t), math.sin(t)
        rings.append([bm.verts.new(point((centre[0] + x, centre[1] + r * c, centre[2] + r * s)))
                      for r, x in cross])
    faces = []
    m = len(cross)
    for k in range(segments):
        a, b = rings[k], rings[(k + 1) % segments]
        for i in range(m):
            j = (i + 1) % m
            faces.append(bm.faces.new((a[i], a[j], b[j], b[i])))
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    part.add(faces, mat)
    return faces


def arc(part, centre, radius, width, thickness, start_deg, end_deg, mat, segments=10):
    """A curved strip round the game X axis (a mudguard): angles from +Z (forward) towards +Y."""
    pts = []
    for k in range(segments + 1):
        t = math.radians(start_deg + (end_deg - start_deg) * k / segments)
        pts.append((math.cos(t), math.sin(t)))
    w = width / 2
    bm = part.bm
    outer, inner = radius + thickness / 2, radius - thickness / 2
    rows = []
    for c, s in pts:
        rows.append([bm.verts.new(point((centre[0] + x, centre[1] + r * s, centre[2] + r * c)))
                     for r, x in ((inner, -w), (outer, -w), (outer, w), (inner, w))])
    faces = []
    for a, b in zip(rows, rows[1:]):
        for i in range(4):
            j = (i + 1) % 4
            faces.append(bm.faces.new((a[i], a[j], b[j], b[i])))
    faces.append(bm.faces.new(rows[0]))
    faces.append(bm.faces.new(list(reversed(rows[-1]))))
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    part.add(faces, mat)


# ---- Export -------------------------------------------------------------------------------

def export(file_name):
    """Finishes every part and writes content/models/FILE_NAME as glTF binary."""
    parts = PARTS
    for p in parts:
        p.finish()
    os.makedirs(MODELS_DIR, exist_ok=True)
    path = os.path.join(MODELS_DIR, file_name)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True,
                              export_apply=True, export_texcoords=True, export_normals=True,
                              export_materials="EXPORT", export_colors=False, export_cameras=False,
                              export_lights=False, export_animations=False, export_extras=False,
                              export_skins=False, export_morph=False)
    triangles = sum(len(p.obj.data.polygons) for p in parts if p.obj.data is not None)
    print("wrote %s (%d triangles)" % (os.path.relpath(path, ROOT), triangles))
    return triangles


def script_args():
    """Arguments after Blender's "--"."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
