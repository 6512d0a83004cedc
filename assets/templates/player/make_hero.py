#!/usr/bin/env python3
"""Writes assets/templates/player/Hero.json and HeroSword.json.

The hero: a capsule body (origin at the body's centre, feet 0.9 below) with
the physics, the aim and the health on the root, and a model under "Model"
whose bones are named and placed as the shared humanoid rig's
(assets/anim/rigs/Humanoid.json), so the hero's animation clips pose it. The
model parts carry the hero's materials; the sword goes into RightHandSlot.
Run: python3 assets/templates/player/make_hero.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The shared rig's bones: name, parent, local position (feet at 0).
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

SUIT, SKIN, DARK, ACCENT = "HeroSuit", "HeroSkin", "HeroDark", "HeroAccent"
# bone kind -> [(part, mesh, position, scale, material, rotation)]
PARTS = {
    "Hips": [("Pelvis", "RoundedBox(0.3)", [0, 0, 0], [0.33, 0.21, 0.22], SUIT, None),
             ("Belt", "RoundedBox(0.3)", [0, 0.09, 0], [0.35, 0.06, 0.24], DARK, None)],
    "Spine": [("Belly", "RoundedBox(0.3)", [0, 0.1, 0], [0.31, 0.22, 0.2], SUIT, None)],
    "Chest": [("Torso", "RoundedBox(0.3)", [0, 0.13, 0], [0.44, 0.33, 0.25], SUIT, None),
              ("Scarf", "RoundedBox(0.4)", [0, 0.29, 0], [0.3, 0.08, 0.27], ACCENT, None),
              ("ScarfTail", "RoundedBox(0.4)", [0.06, 0.2, -0.15], [0.09, 0.28, 0.04], ACCENT, [-30, 0, -12])],
    "Head": [("Neck", "Cylinder", [0, 0.03, 0], [0.09, 0.04, 0.09], SKIN, None),
             ("Skull", "Sphere", [0, 0.15, 0], [0.25, 0.28, 0.26], SKIN, None),
             ("Hood", "Sphere", [0, 0.2, -0.025], [0.27, 0.22, 0.28], DARK, None),
             ("Visor", "RoundedBox(0.45)", [0, 0.15, 0.115], [0.2, 0.06, 0.05], ACCENT, None)],
    "UpperArm": [("Mesh", "Capsule", [0, -0.14, 0], [0.11, 0.15, 0.11], SUIT, None)],
    "LowerArm": [("Mesh", "Capsule", [0, -0.13, 0], [0.09, 0.14, 0.09], DARK, None)],
    "Hand": [("Mesh", "Sphere", [0, -0.05, 0], [0.09, 0.11, 0.09], SKIN, None)],
    "UpperLeg": [("Mesh", "Capsule", [0, -0.21, 0], [0.15, 0.22, 0.15], DARK, None)],
    "LowerLeg": [("Mesh", "Capsule", [0, -0.21, 0], [0.12, 0.22, 0.12], SUIT, None)],
    "Foot": [("Mesh", "RoundedBox(0.3)", [0, -0.03, 0.06], [0.12, 0.08, 0.26], DARK, None)],
}

SLOT = "Model/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/RightHandSlot"


def part_key(bone):
    for k in ("UpperArm", "LowerArm", "Hand", "UpperLeg", "LowerLeg", "Foot"):
        if bone.endswith(k):
            return k
    return bone


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [material]}


def model():
    nodes = {}
    for name, parent, pos in BONES:
        node = {"name": name, "position": pos, "children": []}
        if name != "RightHandSlot":
            for pname, mesh, ppos, pscale, mat, rot in PARTS.get(part_key(name), []):
                child = {"name": pname, "position": ppos, "scale": pscale, "components": [renderer(mesh, mat)]}
                if rot:
                    child["rotation"] = rot
                node["children"].append(child)
        nodes[name] = node
        if parent:
            nodes[parent]["children"].append(node)
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    # Feet at the capsule's bottom; facing left to begin with (the facing sign starts at +1).
    return {"name": "Model", "position": [0, -0.9, 0], "rotation": [0, -90, 0],
            "components": [{"type": "HumanoidRig"}, {"type": "Animator", "controller": "Hero"}],
            "children": [nodes["Hips"]]}


def hero():
    return {"objects": [{
        "name": "Hero", "layer": "Player",
        "components": [
            {"type": "Rigidbody", "mass": 1.0, "drag": 0.0, "angularDrag": 0.05},
            {"type": "CapsuleCollider", "center": [0, 0, 0], "radius": 0.35, "height": 1.8, "direction": 1,
             "material": "HeroBody"},
            {"type": "ContactPhysics"},
            {"type": "TakeDamag"},
            {"type": "AnimationMaterial", "controller": "Model", "PlayerSkin": "Model", "PlayerCollider": ""},
            {"type": "Player", "_config": "PlayerConfig", "rigidbody": "", "contactPhysics": "",
             "groundDetect": "Feet", "animationMaterial": "", "EnemyAttackCollider": "AttackArea",
             "takeDamag": "", "SwordSlot": SLOT, "_defaultWeapon": "HeroSword"},
        ],
        "children": [
            {"name": "Feet", "position": [0, -0.65, 0],
             "components": [{"type": "GroundDetect", "mask": ["Map", "Breakable"], "point": "Feet", "radius": 0.25}]},
            # Only its size is read: the attack test's capsule, a little larger than the body.
            {"name": "AttackArea",
             "components": [{"type": "CapsuleCollider", "enabled": False, "isTrigger": True, "radius": 0.55,
                             "height": 2.0, "direction": 1}]},
            model(),
            # The flight line and its end marker ride with the hero, so every scene with the hero
            # shows them. Positions are world-space; line and marker are shown only while aiming.
            {"name": "Aim",
             "components": [{"type": "LineTrajectory", "baseLine": "Aim/FlightLine", "point": "Aim/FlightMarker"}],
             "children": [
                 {"name": "FlightLine", "active": False,
                  "components": [{"type": "LineRenderer", "startWidth": 0.11, "endWidth": 0.04,
                                  "startColor": [0.55, 0.95, 1.0, 0.95], "endColor": [0.55, 0.95, 1.0, 0.25],
                                  "materials": ["AimLine"]}]},
                 {"name": "FlightMarker", "active": False, "scale": [0.22, 0.22, 0.22],
                  "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["AimLine"]}]},
             ]},
        ],
    }]}


def sword():
    blade = {"type": "MeshRenderer", "mesh": "RoundedBox(0.2)", "materials": ["HeroBlade"]}
    return {"objects": [{
        "name": "HeroSword", "rotation": [90, 0, 0],
        "children": [
            {"name": "Grip", "position": [0, 0, 0], "scale": [0.045, 0.16, 0.045],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["HeroDark"]}]},
            {"name": "Guard", "position": [0, 0.09, 0], "scale": [0.16, 0.025, 0.06],
             "components": [{"type": "MeshRenderer", "mesh": "RoundedBox(0.3)", "materials": ["HeroAccent"]}]},
            {"name": "Blade", "position": [0, 0.48, 0], "scale": [0.06, 0.72, 0.018], "components": [blade]},
        ],
    }]}


if __name__ == "__main__":
    for name, data in (("Hero", hero()), ("HeroSword", sword())):
        with open(os.path.join(HERE, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
