#!/usr/bin/env python3
"""Writes the humanoid rig templates under assets/anim/rigs.

Humanoid.json: the bone hierarchy with HumanoidRig, an Animator and the
aiming solvers (gun arm, head) on the root, and primitive model parts as
children of the bones. HumanoidRagdoll.json
is the same with one rigid body, collider and joint per main bone, kinematic
while the animation plays. Run: python3 tools/anim/make_rigs.py
(--check: write nothing, fail if the committed rigs differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "anim", "rigs"))

# Writing or --check: see tools/common/generated.py.
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

# name, parent, local position
BONES = [
    ("Hips", None, [0, 0.95, 0]),
    ("Spine", "Hips", [0, 0.1, 0]),
    ("Chest", "Spine", [0, 0.2, 0]),
    ("Head", "Chest", [0, 0.3, 0]),
    ("LeftUpperArm", "Chest", [-0.21, 0.22, 0]),
    ("LeftLowerArm", "LeftUpperArm", [0, -0.28, 0]),
    ("LeftHand", "LeftLowerArm", [0, -0.26, 0]),
    ("RightUpperArm", "Chest", [0.21, 0.22, 0]),
    ("RightLowerArm", "RightUpperArm", [0, -0.28, 0]),
    ("RightHand", "RightLowerArm", [0, -0.26, 0]),
    ("RightHandSlot", "RightHand", [0, -0.08, 0.02]),
    ("LeftUpperLeg", "Hips", [-0.1, -0.05, 0]),
    ("LeftLowerLeg", "LeftUpperLeg", [0, -0.42, 0]),
    ("LeftFoot", "LeftLowerLeg", [0, -0.42, 0]),
    ("RightUpperLeg", "Hips", [0.1, -0.05, 0]),
    ("RightLowerLeg", "RightUpperLeg", [0, -0.42, 0]),
    ("RightFoot", "RightLowerLeg", [0, -0.42, 0]),
]

# bone -> [(part name, mesh, position, scale)]
PARTS = {
    "Hips": [("Pelvis", "RoundedBox(0.3)", [0, 0.0, 0], [0.32, 0.2, 0.21])],
    "Spine": [("Belly", "RoundedBox(0.3)", [0, 0.1, 0], [0.3, 0.22, 0.19])],
    "Chest": [("Torso", "RoundedBox(0.25)", [0, 0.13, 0], [0.42, 0.32, 0.24])],
    "Head": [("Neck", "Cylinder", [0, 0.03, 0], [0.09, 0.04, 0.09]),
             ("Skull", "Sphere", [0, 0.15, 0.0], [0.24, 0.27, 0.25]),
             ("Visor", "RoundedBox(0.4)", [0, 0.16, 0.11], [0.18, 0.06, 0.06])],
    "UpperArm": [("Mesh", "Capsule", [0, -0.14, 0], [0.1, 0.15, 0.1])],
    "LowerArm": [("Mesh", "Capsule", [0, -0.13, 0], [0.085, 0.14, 0.085])],
    "Hand": [("Mesh", "Sphere", [0, -0.05, 0], [0.09, 0.11, 0.09])],
    "UpperLeg": [("Mesh", "Capsule", [0, -0.21, 0], [0.15, 0.22, 0.15])],
    "LowerLeg": [("Mesh", "Capsule", [0, -0.21, 0], [0.12, 0.22, 0.12])],
    "Foot": [("Mesh", "RoundedBox(0.3)", [0, -0.03, 0.06], [0.11, 0.07, 0.25])],
}

# Colliders of bodies that are not joined must not overlap in the rest pose:
# the solver would push them apart against the joints and jam the body.
# The ragdoll: bone -> (collider, mass, joint limits or None for the root body).
# Joint limits are [low twist, high twist, swing 1, swing 2] in degrees. The
# twist axis is the bone's x (the way the limb swings forward and back: -x
# forward, so a knee bends over [0, 130] and an elbow over [-130, 0]); swing 1
# turns about z (sideways), swing 2 about y (along the bone).
def capsule(y, radius, height):
    return {"type": "CapsuleCollider", "center": [0, y, 0], "radius": radius, "height": height, "direction": 1}


RAGDOLL = {
    "Hips": ({"type": "BoxCollider", "center": [0, 0.0, 0], "size": [0.32, 0.2, 0.21]}, 3.0, None),
    "Chest": ({"type": "BoxCollider", "center": [0, 0.1, 0], "size": [0.32, 0.36, 0.24]}, 3.0, [-15, 35, 15, 20]),
    "Head": ({"type": "SphereCollider", "center": [0, 0.15, 0], "radius": 0.13}, 1.0, [-40, 40, 30, 40]),
    "LeftUpperArm": (capsule(-0.14, 0.05, 0.3), 0.8, [-140, 50, 70, 30]),
    "LeftLowerArm": (capsule(-0.13, 0.04, 0.24), 0.6, [-130, 0, 5, 10]),
    "RightUpperArm": (capsule(-0.14, 0.05, 0.3), 0.8, [-140, 50, 70, 30]),
    "RightLowerArm": (capsule(-0.13, 0.04, 0.24), 0.6, [-130, 0, 5, 10]),
    "LeftUpperLeg": (capsule(-0.21, 0.075, 0.44), 1.5, [-90, 25, 25, 15]),
    "LeftLowerLeg": (capsule(-0.23, 0.06, 0.48), 1.0, [0, 130, 5, 5]),
    "RightUpperLeg": (capsule(-0.21, 0.075, 0.44), 1.5, [-90, 25, 25, 15]),
    "RightLowerLeg": (capsule(-0.23, 0.06, 0.48), 1.0, [0, 130, 5, 5]),
}
# Which body each ragdoll bone hangs from (the next main bone up).
JOINT_PARENT = {
    "Chest": "Hips", "Head": "Chest",
    "LeftUpperArm": "Chest", "LeftLowerArm": "LeftUpperArm",
    "RightUpperArm": "Chest", "RightLowerArm": "RightUpperArm",
    "LeftUpperLeg": "Hips", "LeftLowerLeg": "LeftUpperLeg",
    "RightUpperLeg": "Hips", "RightLowerLeg": "RightUpperLeg",
}


def part_key(bone):
    for k in ("UpperArm", "LowerArm", "Hand", "UpperLeg", "LowerLeg", "Foot"):
        if bone.endswith(k) and bone != "RightHandSlot":
            return k
    return bone


def path_of(bone):
    chain = []
    b = bone
    while b:
        chain.append(b)
        b = next(p for n, p, _ in BONES if n == b)
    return "/".join(reversed(chain))


def build(ragdoll):
    nodes = {}
    for name, parent, pos in BONES:
        node = {"name": name, "position": pos, "children": []}
        comps = []
        if ragdoll and name in RAGDOLL:
            collider, mass, limits = RAGDOLL[name]
            comps.append({"type": "Rigidbody", "mass": mass, "isKinematic": True, "angularDrag": 0.5})
            comps.append(dict(collider))
            if limits:
                comps.append({"type": "CharacterJoint", "connectedBody": path_of(JOINT_PARENT[name]),
                              "axis": [1, 0, 0], "swingAxis": [0, 0, 1], "lowTwistLimit": limits[0], "highTwistLimit": limits[1],
                              "swing1Limit": limits[2], "swing2Limit": limits[3]})
        if comps:
            node["components"] = comps
        for pname, mesh, ppos, pscale in PARTS.get(part_key(name), []):
            node["children"].append({"name": pname, "position": ppos, "scale": pscale,
                                     "components": [{"type": "MeshRenderer", "mesh": mesh}]})
        nodes[name] = node
        if parent:
            nodes[parent]["children"].append(node)
    # The aiming solvers every character carries: the gun arm and the head.
    # They do nothing until code gives them a target (and the ragdoll turns
    # them off while it has the body).
    arm = path_of("RightUpperArm")
    root_comps = [{"type": "HumanoidRig"}, {"type": "Animator"},
                  {"type": "TwoBoneIK", "root": arm, "mid": arm + "/RightLowerArm",
                   "tip": arm + "/RightLowerArm/RightHand", "weight": 1},
                  {"type": "LookAtIK", "bone": path_of("Head"), "axis": [0, 0, 1], "maxAngle": 60, "weight": 0.8}]
    if ragdoll:
        root_comps.append({"type": "RagdollRig"})
        root_comps.append({"type": "RagdollGetUp", "getUpState": "GetUp", "getUpFaceDownState": "GetUpFront"})
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    root = {"name": "HumanoidRagdoll" if ragdoll else "Humanoid", "components": root_comps,
            "children": [nodes["Hips"]]}
    return {"objects": [root]}


def outputs(_args=None):
    return {os.path.join(OUT, name + ".json"): json.dumps(build(ragdoll), indent=1) + "\n"
            for ragdoll, name in ((False, "Humanoid"), (True, "HumanoidRagdoll"))}


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the humanoid rig templates under assets/anim/rigs.")
