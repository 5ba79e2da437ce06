"""Shared helpers for the Blender scripts of tools/art (run inside
`blender -b -P script.py`): an empty scene, low-poly parts with a flat
colour and a rigid bone binding, an armature, poses written as rotations
about the armature's own axes, and a deterministic glTF binary export.

Blender's axes: Z up, a character faces -Y, its right hand is at -X. The
glTF exporter turns this into glTF's +Y up and +Z forward.
"""

import math
import os

import bmesh
import bpy
from mathutils import Euler, Matrix, Quaternion, Vector


# The repository's root (RIFLEMAN_ROOT, else two folders above this file).
ROOT = os.environ.get("RIFLEMAN_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def hex_color(h):
    """0xRRGGBB to an RGBA tuple of 0-1 values, as the game shows them."""
    return (((h >> 16) & 255) / 255.0, ((h >> 8) & 255) / 255.0, (h & 255) / 255.0, 1.0)


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = 30
    return scene


class Part:
    """Triangles of one flat colour bound to one bone, gathered into a mesh.

    `detail` scales the segments of every tube and ball (a level of detail:
    1 as the scripts give them, 0.5 about half the triangles); `bevel`
    rounds each box's edges by that many metres (boxes too thin for it
    stay sharp; one segment a chamfer, more a round)."""

    def __init__(self, detail=1.0, bevel=0.0, bevel_segments=1):
        self.detail = detail
        self.bevel = bevel
        self.bevel_segments = bevel_segments
        self.bm = bmesh.new()
        self.col_layer = self.bm.faces.layers.int.new("col")
        self.grp_layer = self.bm.faces.layers.int.new("grp")
        self.colors = []  # palette
        self.bones = []   # bone names

    def _segments(self, n):
        return max(4, round(n * self.detail))

    def triangle_count(self):
        return sum(len(f.verts) - 2 for f in self.bm.faces)

    def _index(self, table, value):
        if value not in table:
            table.append(value)
        return table.index(value)

    def _add_faces(self, faces, color, bone):
        ci = self._index(self.colors, tuple(color))
        gi = self._index(self.bones, bone)
        for f in faces:
            if f.is_valid:
                f[self.col_layer] = ci
                f[self.grp_layer] = gi

    def box(self, center, size, color, bone, rot=None):
        """An axis box (size x, y, z) at center, optionally turned by an Euler (degrees)."""
        m = Matrix.Translation(Vector(center))
        if rot:
            m = m @ Euler([math.radians(a) for a in rot]).to_matrix().to_4x4()
        m = m @ Matrix.Diagonal((size[0], size[1], size[2], 1.0))
        res = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)
        verts = res["verts"]
        if self.bevel > 0 and min(size) > 3 * self.bevel:
            edges = sorted({e for v in verts for e in v.link_edges}, key=lambda e: sorted(tuple(v.co) for v in e.verts))
            out = bmesh.ops.bevel(self.bm, geom=edges, offset=self.bevel, offset_type='OFFSET', segments=self.bevel_segments,
                                  profile=0.5, affect='EDGES', clamp_overlap=True)
            verts = list(out["verts"]) + [v for v in verts if v.is_valid]
        faces = list({f for v in verts if v.is_valid for f in v.link_faces})
        self._add_faces(faces, color, bone)

    def tube(self, p0, p1, r0, r1, color, bone, segments=8, caps=True, squash=1.0):
        """A tapered cylinder from p0 (radius r0) to p1 (radius r1)."""
        segments = self._segments(segments)
        p0, p1 = Vector(p0), Vector(p1)
        axis = p1 - p0
        length = axis.length
        z = axis.normalized()
        x = Vector((1, 0, 0)) if abs(z.x) < 0.9 else Vector((0, 1, 0))
        y = z.cross(x).normalized()
        x = y.cross(z).normalized()
        ring0, ring1 = [], []
        for i in range(segments):
            a = 2 * math.pi * i / segments
            d = x * math.cos(a) + y * math.sin(a) * squash
            ring0.append(self.bm.verts.new(p0 + d * r0))
            ring1.append(self.bm.verts.new(p0 + axis + d * r1))
        faces = []
        for i in range(segments):
            j = (i + 1) % segments
            faces.append(self.bm.faces.new((ring0[i], ring0[j], ring1[j], ring1[i])))
        if caps:
            faces.append(self.bm.faces.new(list(reversed(ring0))))
            faces.append(self.bm.faces.new(ring1))
        self._add_faces(faces, color, bone)
        return length

    def ball(self, center, radius, color, bone, segments=10, rings=6, scale=(1, 1, 1), top_only=False):
        """A UV sphere (or its top half, closed) scaled per axis."""
        segments = self._segments(segments)
        rings = max(4, 2 * round(rings * self.detail / 2))
        m = Matrix.Translation(Vector(center)) @ Matrix.Diagonal((scale[0], scale[1], scale[2], 1.0))
        res = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings, radius=radius, matrix=m)
        verts = res["verts"]
        if top_only:
            cz = center[2]
            low = [v for v in verts if v.co.z < cz - 1e-5]
            bmesh.ops.delete(self.bm, geom=low, context='VERTS')
            verts = [v for v in verts if v.is_valid]
            rim = {v for v in verts for e in v.link_edges if len(e.link_faces) == 1}
            if len(rim) >= 3:
                # The cap below, facing down: its corners clockwise seen from
                # above, from the same corner each run (a fill of the rim's
                # edges starts wherever memory order puts it, and the face's
                # normal changes in its last bits with the corner).
                cx = sum(v.co.x for v in rim) / len(rim)
                cy = sum(v.co.y for v in rim) / len(rim)
                ring = sorted(rim, key=lambda v: -math.atan2(v.co.y - cy, v.co.x - cx))
                self.bm.faces.new(ring)
        faces = list({f for v in verts if v.is_valid for f in v.link_faces})
        faces.sort(key=lambda f: min(v.index for v in f.verts) if f.is_valid else 0)
        self._add_faces(faces, color, bone)

    def build(self, name, armature=None):
        """The mesh object: flat-shaded, one vertex colour a face, one vertex group a bone."""
        self.bm.faces.ensure_lookup_table()
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        # Faces in an order of their own: bmesh's sphere welds its seam
        # through tables keyed by memory address, so the order it leaves
        # (and the exporter's triangle order after it) changes from run to run.
        col, grp = self.col_layer, self.grp_layer
        self.bm.faces.index_update()
        order = sorted(self.bm.faces, key=lambda f: (f[grp], f[col], tuple(tuple(l.vert.co) for l in f.loops)))
        rank = {f.index: i for i, f in enumerate(order)}
        self.bm.faces.sort(key=lambda f: rank[f.index])
        self.bm.faces.index_update()
        mesh = bpy.data.meshes.new(name)
        self.bm.faces.ensure_lookup_table()
        face_colors = [self.colors[f[self.col_layer]] for f in self.bm.faces]
        face_groups = [self.bones[f[self.grp_layer]] for f in self.bm.faces]
        self.bm.to_mesh(mesh)
        self.bm.free()
        # One colour a vertex (the parts share no vertices), written linear
        # as glTF holds colours (the game turns them back to what shows).
        layer = mesh.color_attributes.new("Col", 'BYTE_COLOR', 'POINT')
        for poly in mesh.polygons:
            col = face_colors[poly.index]
            lin = (srgb_to_linear(col[0]), srgb_to_linear(col[1]), srgb_to_linear(col[2]), col[3])
            for vi in poly.vertices:
                layer.data[vi].color = lin
        mesh.color_attributes.active_color = layer
        mesh.color_attributes.render_color_index = 0
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        if armature is not None:
            groups = {}
            for poly in mesh.polygons:
                bone = face_groups[poly.index]
                if bone not in groups:
                    groups[bone] = obj.vertex_groups.new(name=bone)
                groups[bone].add(list(poly.vertices), 1.0, 'REPLACE')
            obj.parent = armature
            mod = obj.modifiers.new("Armature", 'ARMATURE')
            mod.object = armature
        # A material whose base colour is white, so the vertex colours show.
        mat = bpy.data.materials.new(name + "Mat")
        mat.use_nodes = True
        bsdf = mat.node_tree.nodes.get("Principled BSDF")
        bsdf.inputs["Base Color"].default_value = (1, 1, 1, 1)
        bsdf.inputs["Roughness"].default_value = 0.9
        vc = mat.node_tree.nodes.new("ShaderNodeVertexColor")
        vc.layer_name = "Col"
        mat.node_tree.links.new(vc.outputs["Color"], bsdf.inputs["Base Color"])
        mesh.materials.append(mat)
        return obj


def colors(*hexes):
    """hex_color of each 0xRRGGBB value, in order (OLIVE, RED = colors(0x4B5A3C, 0x9C2E22))."""
    return [hex_color(h) for h in hexes]


def export_model(filename):
    """A static model (no animation) into assets/models/FILENAME, and a line saying so."""
    export_glb(os.path.join(ROOT, "assets", "models", filename), animations=False)
    print(f"{os.path.splitext(filename)[0]}: written")


def make_armature(name, bones):
    """bones: list of (name, parent or None, head xyz, tail xyz)."""
    arm = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode='EDIT')
    for bname, parent, head, tail in bones:
        b = arm.edit_bones.new(bname)
        b.head = Vector(head)
        b.tail = Vector(tail)
        b.roll = 0.0
        if parent:
            b.parent = arm.edit_bones[parent]
            b.use_connect = False
    bpy.ops.object.mode_set(mode='OBJECT')
    for pb in obj.pose.bones:
        pb.rotation_mode = 'QUATERNION'
    return obj


def world_rotation(deg):
    """Degrees about the armature's X, Y, Z (applied X, then Y, then Z)."""
    return Euler([math.radians(a) for a in deg], 'XYZ').to_quaternion()


def key_pose(arm, frame, pose, offset=(0, 0, 0)):
    """Keys every bone at `frame`: pose maps a bone name to degrees about the
    armature's axes (relative to rest, about the bone's head); `offset` moves
    the root bone (in armature axes)."""
    for pb in arm.pose.bones:
        rest = pb.bone.matrix_local.to_quaternion()
        rot = world_rotation(pose.get(pb.name, (0, 0, 0)))
        q = rest.inverted() @ rot @ rest
        pb.rotation_quaternion = q
        pb.keyframe_insert("rotation_quaternion", frame=frame)
        if pb.parent is None:
            pb.location = rest.inverted() @ Vector(offset)
            pb.keyframe_insert("location", frame=frame)


def make_action(arm, name, keys, fps=30):
    """keys: list of (seconds, pose, root offset). The action goes on an NLA
    track of its own so the exporter writes it as one animation."""
    action = bpy.data.actions.new(name)
    arm.animation_data_create()
    arm.animation_data.action = action
    for t, pose, off in keys:
        key_pose(arm, round(t * fps), pose, off)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = 'LINEAR'
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, int(action.frame_range[0]), action)
    strip.name = name
    arm.animation_data.action = None
    return action


def export_glb(path, animations=True):
    bpy.ops.export_scene.gltf(
        filepath=path, export_format='GLB', export_yup=True, export_apply=False,
        export_animations=animations, export_nla_strips=True, export_force_sampling=False,
        export_frame_range=False, export_colors=True, export_skins=True, export_all_influences=False,
        export_def_bones=False, export_materials='EXPORT', export_extras=False, export_cameras=False,
        export_lights=False, export_texcoords=True, export_normals=True, export_tangents=False,
        export_optimize_animation_size=False, export_current_frame=False, export_morph=False,
        use_selection=False, check_existing=False)
