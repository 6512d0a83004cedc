#!/usr/bin/env python3
"""Writes tests/platform/render/fixtures/SkinnedArm.gltf, the glTF file the
model loader's test reads: two bones ("UpperArm" at the origin, "LowerArm"
one unit up), a column two units tall whose middle ring of vertices blends
both bones half and half (a real skin, deformed on the CPU), a box riding on
LowerArm as a bone-parented part, and one clip, "Bend": LowerArm turns 90
degrees about z over one second while UpperArm rises by 0.5.
Run: python3 tools/models/make_test_models.py (--check: write nothing, fail if
the committed file differs).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "platform", "render", "fixtures"))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402
sys.path.insert(0, HERE)
import gltf  # noqa: E402


def column():
    """A square column from y = 0 to 2 in rings at y = 0, 1, 2; ring 0 on UpperArm, 1 blended, 2 on LowerArm."""
    verts, joints, weights = [], [], []
    corners = [(-0.2, -0.2), (0.2, -0.2), (0.2, 0.2), (-0.2, 0.2)]
    for ring in range(3):
        for x, z in corners:
            n = gltf._normalize((x, 0, z))
            verts.append(((x, float(ring), z), n, (0, ring / 2)))
            joints.append((0, 1, 0, 0))
            weights.append(((1, 0, 0, 0), (0.5, 0.5, 0, 0), (0, 1, 0, 0))[ring])
    tris = []
    for ring in range(2):
        for c in range(4):
            a, b = ring * 4 + c, ring * 4 + (c + 1) % 4
            tris += [(a, b, a + 4), (b, b + 4, a + 4)]
    return verts, tris, joints, weights


def arm():
    doc = gltf.Document()
    mat = doc.material("TestArm", (0.8, 0.3, 0.2, 1))
    upper = doc.node("UpperArm")
    lower = doc.node("LowerArm", (0, 1, 0), parent=upper)
    doc.node("Hand", (0, 1, 0), scale=(0.3, 0.3, 0.3), mesh=doc.shape_mesh_of("Box", "TestArm"), parent=lower)
    verts, tris, joints, weights = column()
    doc.gltf["nodes"].append({"name": "Column", "mesh": doc.mesh("Column", verts, tris, mat, joints=joints,
                                                                   weights=weights), "skin": 0})
    doc.gltf["scenes"][0]["nodes"].append(len(doc.gltf["nodes"]) - 1)
    doc.skin([upper, lower], [(0, 0, 0), (0, 1, 0)])
    quarter = gltf.quat_from_euler((0, 0, 90))
    doc.animation("Bend", [(lower, "rotation", [0, 1], [(0, 0, 0, 1), quarter]),
                           (upper, "translation", [0, 1], [(0, 0, 0), (0, 0.5, 0)])])
    return doc.dumps()


def outputs(_args=None):
    return {os.path.join(OUT, "SkinnedArm.gltf"): arm()}


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the glTF fixture of the model loader's test.")
