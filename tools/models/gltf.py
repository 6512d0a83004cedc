"""The model generators' one way out: glTF 2.0 files the game loads and any
modelling tool opens (the rules: assets/models/README.md).

A generator describes a model the way the game thinks of it -- bones of the
humanoid rig, parts made of the engine's shapes placed on them, material
names -- in the engine's axes (left-handed, +y up, facing +z). This module
writes it in glTF's axes (right-handed: x mirrored), with the geometry of
every shape, so the file stands on its own; each shape's mesh also names the
engine shape in its extras ("primitive": "RoundedBox(0.3)"), which the game
draws with its own copy (its coarser versions, its shadow proxy, one
instanced draw per shape). A rig's parts ride on their bones as child nodes;
the bones are listed in a skin, so tools see an armature.

    doc = Document()
    doc.rigged_model(BONES, parts, materials)      # or doc.shape_model(parts, materials)
    text = doc.dumps()

Buffers are embedded (base64), so one model is one file, and the output is
the same byte for byte on every run.
"""
import base64
import json
import math
import struct

# ---- small vector helpers (engine axes unless said) ----


def quat_from_euler(deg):
    """The engine's Euler angles (applied z, then x, then y) as (x, y, z, w)."""
    x, y, z = (math.radians(a) * 0.5 for a in deg)
    qx = (math.sin(x), 0.0, 0.0, math.cos(x))
    qy = (0.0, math.sin(y), 0.0, math.cos(y))
    qz = (0.0, 0.0, math.sin(z), math.cos(z))
    return quat_mul(quat_mul(qy, qx), qz)


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_rotate(q, v):
    x, y, z, w = q
    vx, vy, vz = v
    # v + 2w(q x v) + 2 q x (q x v)
    cx, cy, cz = y * vz - z * vy, z * vx - x * vz, x * vy - y * vx
    ccx, ccy, ccz = y * cz - z * cy, z * cx - x * cz, x * cy - y * cx
    return (vx + 2 * (w * cx + ccx), vy + 2 * (w * cy + ccy), vz + 2 * (w * cz + ccz))


def mirror_v(v):
    return (-v[0], v[1], v[2])


def mirror_q(q):
    return (q[0], -q[1], -q[2], q[3])


def _normalize(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


def _r(x):
    """Rounded so the files do not change with the last bits of a float."""
    v = round(x, 6)
    return 0.0 if v == 0 else v


# ---- the engine's shapes (sizes as the engine's: a unit box, a sphere of diameter 1,
# capsule and cylinder 2 tall and 1 wide, a cone 1 tall, a 1x1 quad, a 10x10 plane) ----


def _grid_sphere(seg, rings, radius, half_height=0.0):
    """A uv sphere (or, with half_height, a capsule's caps pulled apart)."""
    verts, tris = [], []
    cols = seg + 1
    for r in range(rings + 1):
        phi = math.pi * r / rings
        y = math.cos(phi)
        s = math.sin(phi)
        for c in range(cols):
            th = 2 * math.pi * c / seg
            n = (s * math.cos(th), y, s * math.sin(th))
            shift = half_height if y > 0 else (-half_height if y < 0 else 0.0)
            verts.append(((n[0] * radius, n[1] * radius + shift, n[2] * radius), n, (c / seg, 1 - r / rings)))
    for r in range(rings):
        for c in range(seg):
            a, b = r * cols + c, r * cols + c + 1
            d, e = a + cols, b + cols
            tris += [(a, b, d), (b, e, d)]
    return verts, tris


def _cylinder(seg, radius, bottom, top, top_radius=None):
    top_radius = radius if top_radius is None else top_radius
    verts, tris = [], []
    slope = (radius - top_radius) / max(top - bottom, 1e-6)
    for c in range(seg + 1):
        th = 2 * math.pi * c / seg
        n = _normalize((math.cos(th), slope, math.sin(th)))
        verts.append(((math.cos(th) * radius, bottom, math.sin(th) * radius), n, (c / seg, 0)))
        verts.append(((math.cos(th) * top_radius, top, math.sin(th) * top_radius), n, (c / seg, 1)))
    for c in range(seg):
        a = 2 * c
        tris += [(a, a + 2, a + 1), (a + 1, a + 2, a + 3)]
    for y, rad, ny in ((bottom, radius, -1.0), (top, top_radius, 1.0)):
        if rad <= 0:
            continue
        centre = len(verts)
        verts.append(((0, y, 0), (0, ny, 0), (0.5, 0.5)))
        for c in range(seg + 1):
            th = 2 * math.pi * c / seg
            verts.append(((math.cos(th) * rad, y, math.sin(th) * rad), (0, ny, 0),
                          (0.5 + 0.5 * math.cos(th), 0.5 + 0.5 * math.sin(th))))
        for c in range(seg):
            tris.append((centre, centre + 1 + c, centre + 2 + c))
    return verts, tris


def _rounded_box(radius, n=4):
    """A unit box with its edges rounded by `radius` (0..0.5): a cube grid pushed onto the rounding."""
    radius = min(max(radius, 0.0), 0.5)
    verts, tris = [], []
    inner = 0.5 - radius
    for axis in range(3):
        for sign in (-1.0, 1.0):
            base = len(verts)
            u_axis, v_axis = [a for a in range(3) if a != axis]
            for i in range(n + 1):
                for j in range(n + 1):
                    p = [0.0, 0.0, 0.0]
                    p[axis] = 0.5 * sign
                    p[u_axis] = -0.5 + i / n
                    p[v_axis] = -0.5 + j / n
                    core = [max(-inner, min(inner, c)) for c in p]
                    d = [p[k] - core[k] for k in range(3)]
                    if radius > 0 and any(abs(c) > 1e-9 for c in d):
                        nrm = _normalize(d)
                        pos = tuple(core[k] + nrm[k] * radius for k in range(3))
                    else:
                        nrm = tuple(1.0 * sign if k == axis else 0.0 for k in range(3))
                        pos = tuple(p)
                    verts.append((pos, nrm, (i / n, j / n)))
            for i in range(n):
                for j in range(n):
                    a = base + i * (n + 1) + j
                    tris += [(a, a + n + 1, a + 1), (a + 1, a + n + 1, a + n + 2)]
    return verts, tris


def shape(name):
    """(vertices [(position, normal, uv)], triangles) of an engine shape name, in engine axes."""
    base, param = name, None
    if "(" in name and name.endswith(")"):
        base, param = name[:name.index("(")], float(name[name.index("(") + 1:-1])
    key = base.lower()
    if key == "box":
        return _rounded_box(0.0, 1)
    if key == "roundedbox":
        return _rounded_box(0.1 if param is None else param)
    if key == "sphere":
        return _grid_sphere(16, 10, 0.5)
    if key == "capsule":
        return _grid_sphere(14, 8, 0.5, 0.5)
    if key == "cylinder":
        return _cylinder(16, 0.5, -1.0, 1.0)
    if key == "cone":
        return _cylinder(16, 0.5, 0.0, 1.0, 0.0)
    if key in ("quad", "plane"):
        s = 0.5 if key == "quad" else 5.0
        nrm = (0, 0, -1) if key == "quad" else (0, 1, 0)
        if key == "quad":
            pts = [(-s, -s, 0), (s, -s, 0), (s, s, 0), (-s, s, 0)]
        else:
            pts = [(-s, 0, -s), (s, 0, -s), (s, 0, s), (-s, 0, s)]
        uvs = [(0, 0), (1, 0), (1, 1), (0, 1)]
        return [(p, nrm, uv) for p, uv in zip(pts, uvs)], [(0, 1, 2), (0, 2, 3)]
    raise ValueError("no engine shape named " + name)


# ---- the document ----

class Document:
    def __init__(self):
        self.gltf = {"asset": {"version": "2.0", "generator": "Kestrel Fall tools/models/gltf.py"},
                     "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
                     "accessors": [], "bufferViews": [], "buffers": []}
        self.blob = bytearray()
        self.material_index = {}
        self.shape_mesh = {}

    # buffers
    def _view(self, data, target=None):
        while len(self.blob) % 4:
            self.blob.append(0)
        view = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.blob += data
        self.gltf["bufferViews"].append(view)
        return len(self.gltf["bufferViews"]) - 1

    def _accessor(self, values, kind, ctype=5126, target=None, bounds=False, normalized=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        fmt = {5126: "f", 5125: "I", 5123: "H", 5121: "B"}[ctype]
        flat = [c for v in values for c in (v if isinstance(v, (tuple, list)) else (v,))]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        acc = {"bufferView": self._view(data, target), "componentType": ctype, "count": len(values), "type": kind}
        if normalized:
            acc["normalized"] = True
        if bounds:
            acc["min"] = [_r(min(v[i] for v in values)) for i in range(width)]
            acc["max"] = [_r(max(v[i] for v in values)) for i in range(width)]
        self.gltf["accessors"].append(acc)
        return len(self.gltf["accessors"]) - 1

    def material(self, name, rgba=(0.8, 0.8, 0.8, 1.0)):
        """A material slot by the game's material name (the game uses its own material of that name)."""
        if name not in self.material_index:
            self.gltf["materials"].append({"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": [_r(c) for c in rgba], "metallicFactor": 0.0, "roughnessFactor": 0.8}})
            self.material_index[name] = len(self.gltf["materials"]) - 1
        return self.material_index[name]

    def mesh(self, name, verts, tris, material, extras=None, joints=None, weights=None):
        """A mesh from engine-axes vertices [(position, normal, uv)] and triangles (any winding: each is
        turned to face along its vertices' normals). joints/weights: four per vertex, for a skin."""
        pos = [tuple(_r(c) for c in mirror_v(p)) for p, _, _ in verts]
        nrm = [tuple(_r(c) for c in _normalize(mirror_v(n))) for _, n, _ in verts]
        uv = [(_r(u), _r(1 - v)) for _, _, (u, v) in verts]
        idx = []
        for a, b, c in tris:
            pa, pb, pc = pos[a], pos[b], pos[c]
            e1 = [pb[i] - pa[i] for i in range(3)]
            e2 = [pc[i] - pa[i] for i in range(3)]
            cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
            n = [nrm[a][i] + nrm[b][i] + nrm[c][i] for i in range(3)]
            # glTF's front faces wind counter-clockwise.
            idx += [a, b, c] if sum(cr[i] * n[i] for i in range(3)) >= 0 else [a, c, b]
        attrs = {"POSITION": self._accessor(pos, "VEC3", target=34962, bounds=True),
                 "NORMAL": self._accessor(nrm, "VEC3", target=34962),
                 "TEXCOORD_0": self._accessor(uv, "VEC2", target=34962)}
        if joints is not None:
            attrs["JOINTS_0"] = self._accessor([tuple(j) for j in joints], "VEC4", 5123, target=34962)
            attrs["WEIGHTS_0"] = self._accessor([tuple(_r(x) for x in w) for w in weights], "VEC4", target=34962)
        prim = {"attributes": attrs, "indices": self._accessor(idx, "SCALAR", 5125, target=34963),
                "material": material}
        m = {"name": name, "primitives": [prim]}
        if extras:
            m["extras"] = extras
        self.gltf["meshes"].append(m)
        return len(self.gltf["meshes"]) - 1

    def shape_mesh_of(self, shape_name, material_name):
        key = (shape_name, material_name)
        if key not in self.shape_mesh:
            verts, tris = shape(shape_name)
            self.shape_mesh[key] = self.mesh(shape_name + " " + material_name, verts, tris,
                                             self.material(material_name), {"primitive": shape_name})
        return self.shape_mesh[key]

    def node(self, name, position=(0, 0, 0), rotation=None, scale=None, mesh=None, parent=None):
        """A node in engine axes (rotation: the engine's Euler degrees or an (x, y, z, w) quaternion)."""
        n = {"name": name}
        if any(position):
            n["translation"] = [_r(c) for c in mirror_v(position)]
        if rotation is not None and any(rotation[:3]):
            q = quat_from_euler(rotation) if len(rotation) == 3 else tuple(rotation)
            n["rotation"] = [_r(c) for c in mirror_q(q)]
        if scale is not None and tuple(scale) != (1, 1, 1):
            n["scale"] = [_r(c) for c in scale]
        if mesh is not None:
            n["mesh"] = mesh
        self.gltf["nodes"].append(n)
        index = len(self.gltf["nodes"]) - 1
        if parent is None:
            self.gltf["scenes"][0]["nodes"].append(index)
        else:
            self.gltf["nodes"][parent].setdefault("children", []).append(index)
        return index

    def skin(self, joints, world_positions, name="Armature"):
        """Lists bones as a skin (bind pose: each bone at its world position, unrotated)."""
        ibm = []
        for x, y, z in world_positions:
            gx, gy, gz = mirror_v((x, y, z))
            ibm.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, _r(-gx), _r(-gy), _r(-gz), 1))
        self.gltf.setdefault("skins", []).append({"name": name, "joints": joints,
                                                  "inverseBindMatrices": self._accessor(ibm, "MAT4")})
        return len(self.gltf["skins"]) - 1

    def rigged_model(self, bones, parts, materials=()):
        """bones: [(name, parent or None, local position)] in parent-first order (the rig's table).
        parts: [(bone, part name, shape, position, scale, material name, rotation or None)].
        Returns {bone name: node index}."""
        for m in materials:
            self.material(m)
        index, world = {}, {}
        for name, parent, pos in bones:
            index[name] = self.node(name, pos, parent=index.get(parent) if parent else None)
            base = world.get(parent, (0, 0, 0)) if parent else (0, 0, 0)
            world[name] = tuple(base[i] + pos[i] for i in range(3))
        for bone, pname, shp, pos, scale, mat, rot in parts:
            self.node(pname, pos, rot, scale, self.shape_mesh_of(shp, mat), parent=index[bone])
        self.skin([index[b[0]] for b in bones], [world[b[0]] for b in bones])
        return index

    def shape_model(self, parts, materials=()):
        """A model without bones: parts [(name, shape, position, scale, material name, rotation or None)]."""
        for m in materials:
            self.material(m)
        for pname, shp, pos, scale, mat, rot in parts:
            self.node(pname, pos, rot, scale, self.shape_mesh_of(shp, mat))

    def animation(self, name, channels):
        """channels: [(node index, "translation"|"rotation"|"scale", times, values)] in engine axes
        (rotations as (x, y, z, w)); linear keys."""
        samplers, chans = [], []
        for node, path, times, values in channels:
            if path == "translation":
                vals = [tuple(_r(c) for c in mirror_v(v)) for v in values]
                kind = "VEC3"
            elif path == "rotation":
                vals = [tuple(_r(c) for c in mirror_q(v)) for v in values]
                kind = "VEC4"
            else:
                vals = [tuple(_r(c) for c in v) for v in values]
                kind = "VEC3"
            samplers.append({"input": self._accessor([_r(t) for t in times], "SCALAR", bounds=False),
                             "output": self._accessor(vals, kind), "interpolation": "LINEAR"})
            self.gltf["accessors"][samplers[-1]["input"]]["min"] = [_r(min(times))]
            self.gltf["accessors"][samplers[-1]["input"]]["max"] = [_r(max(times))]
            chans.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self.gltf.setdefault("animations", []).append({"name": name, "samplers": samplers, "channels": chans})

    def dumps(self):
        g = dict(self.gltf)
        g["buffers"] = [{"byteLength": len(self.blob),
                         "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(self.blob)).decode()}]
        for key in ("materials", "meshes", "accessors", "bufferViews"):
            if not g[key]:
                del g[key]
        return json.dumps(g, indent=1, sort_keys=False) + "\n"


def shape_look(look, model_parts, comment, models):
    """Writes template parts (each an object with one MeshRenderer of one engine shape and material)
    as the glTF model `look` into `models` (name -> file text) and returns the one MeshRenderer that
    draws it, its materials in the model's slot order. The parts keep their place, turn, size and
    material, so the look is as before; two different looks under one name are refused. The parts'
    other renderer settings (castShadows, sortingOrder) go onto the one renderer, so they must agree."""
    parts, mats = [], []
    settings = None
    for p in model_parts:
        comp = p["components"][0]
        mat = comp["materials"][0]
        if mat not in mats:
            mats.append(mat)
        parts.append((p["name"], comp["mesh"], p["position"], p["scale"], mat, p.get("rotation")))
        own = {k: v for k, v in comp.items() if k not in ("type", "mesh", "materials")}
        if settings is not None and own != settings:
            raise ValueError("the parts of %s draw differently (%s, %s): one renderer cannot" % (look, settings, own))
        settings = own
    doc = Document()
    doc.shape_model(parts, mats)
    doc.gltf["asset"]["extras"] = {"comment": comment}
    text = doc.dumps()
    if models.get(look, text) != text:
        raise ValueError("two different looks named " + look)
    models[look] = text
    renderer = {"type": "MeshRenderer", "mesh": look, "materials": mats}
    renderer.update(settings or {})
    return renderer
