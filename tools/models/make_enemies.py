#!/usr/bin/env python3
"""Writes the enemies' templates: the soldiers (one per weapon), the three
bosses, the shells they fire, the charge icon and the screen-edge warnings.

A soldier is the shared humanoid rig (bones from tools/anim/make_rigs.py) with
its own parts: a red uniform under a dark vest, a helmet with a yellow visor,
dark trousers and boots, so it never reads as the hero (navy, hood, scarf) and
stands out against every colour scheme's light walls. The gun is not in the
hand: it turns about a pivot at the chest, and two limb solvers keep the hands
on its grips; a loose copy in the right hand is shown once the body falls as a
ragdoll (kinematic bodies on "EnemyRagdoll" until then).
Each body (every part on the rig's bones) is one glTF model under
assets/models/enemies, drawn by one SkinnedMeshRenderer ("Model/Body"); the
guns, the dropped gun and the hats stay objects of their own, since they turn,
fall or fly off apart from the bones.
Run: python3 tools/models/make_enemies.py (--check: write nothing, fail if the
committed templates differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "templates"))

sys.path.insert(0, os.path.join(HERE, "..", "anim"))
from make_rigs import BONES, JOINT_PARENT, RAGDOLL  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

sys.path.insert(0, HERE)
import gltf  # noqa: E402

MODELS_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models", "enemies"))
# The bodies' glTF files by name, filled as the templates are made: several templates share one body.
MODELS = {}

VEST, HELMET, VISOR, SKIN = "EnemyVest", "EnemyHelmet", "EnemyVisor", "EnemySkin"
# A struck enemy takes an impulse of 100 on every body: heavy enough bodies fly a few metres, not
# across the stage (the rig's masses times this).
RAGDOLL_MASS_SCALE = 10.0


def parts(suit):
    """bone kind -> [(part, mesh, position, scale, material, rotation)]"""
    return {
        "Hips": [("Pelvis", "RoundedBox(0.3)", [0, 0, 0], [0.34, 0.22, 0.23], VEST, None),
                 ("Belt", "RoundedBox(0.3)", [0, 0.09, 0], [0.37, 0.07, 0.25], HELMET, None),
                 ("Pouch", "RoundedBox(0.3)", [0.14, 0.03, 0.1], [0.09, 0.1, 0.07], VEST, None)],
        "Spine": [("Belly", "RoundedBox(0.3)", [0, 0.1, 0], [0.32, 0.23, 0.21], suit, None)],
        "Chest": [("Torso", "RoundedBox(0.3)", [0, 0.13, 0], [0.46, 0.34, 0.26], suit, None),
                  ("Vest", "RoundedBox(0.35)", [0, 0.11, 0.01], [0.42, 0.3, 0.3], VEST, None),
                  ("Collar", "RoundedBox(0.4)", [0, 0.28, 0], [0.28, 0.07, 0.25], suit, None)],
        "Head": [("Neck", "Cylinder", [0, 0.03, 0], [0.09, 0.04, 0.09], SKIN, None),
                 ("Skull", "Sphere", [0, 0.15, 0], [0.24, 0.27, 0.25], SKIN, None),
                 ("Helmet", "Sphere", [0, 0.21, -0.01], [0.31, 0.24, 0.31], HELMET, None),
                 ("Brim", "RoundedBox(0.4)", [0, 0.16, 0.01], [0.33, 0.045, 0.33], HELMET, None),
                 ("Visor", "RoundedBox(0.45)", [0, 0.13, 0.12], [0.23, 0.07, 0.05], VISOR, None)],
        "UpperArm": [("Mesh", "Capsule", [0, -0.14, 0], [0.11, 0.15, 0.11], suit, None),
                     ("Pad", "Sphere", [0, -0.02, 0], [0.15, 0.12, 0.15], VEST, None)],
        "LowerArm": [("Mesh", "Capsule", [0, -0.13, 0], [0.09, 0.14, 0.09], suit, None)],
        "Hand": [("Mesh", "Sphere", [0, -0.05, 0], [0.1, 0.11, 0.1], HELMET, None)],
        "UpperLeg": [("Mesh", "Capsule", [0, -0.21, 0], [0.16, 0.22, 0.16], VEST, None)],
        "LowerLeg": [("Mesh", "Capsule", [0, -0.21, 0], [0.13, 0.22, 0.13], VEST, None)],
        "Foot": [("Mesh", "RoundedBox(0.3)", [0, -0.03, 0.06], [0.13, 0.1, 0.27], HELMET, None)],
    }


def path_of(bone):
    chain = []
    b = bone
    while b:
        chain.append(b)
        b = next(p for n, p, _ in BONES if n == b)
    return "Model/" + "/".join(reversed(chain))


def part_key(bone):
    for k in ("UpperArm", "LowerArm", "Hand", "UpperLeg", "LowerLeg", "Foot"):
        if bone.endswith(k):
            return k
    return bone


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [material]}


def mesh_part(name, mesh, pos, scale, material, rot=None):
    p = {"name": name, "position": pos, "scale": scale, "components": [renderer(mesh, material)]}
    if rot:
        p["rotation"] = rot
    return p


# ---- guns ----
# Each gun looks along +z from its pivot. GripR and GripL are where the hands hold it.
GUNS = {
    "Rifle": {
        "pivot": [0.06, 1.31, 0.16], "muzzle": [0, 0.02, 0.6], "grips": ([0, -0.06, 0.02], [0, -0.05, 0.27]),
        "parts": [("Stock", "RoundedBox(0.2)", [0, -0.02, -0.17], [0.06, 0.11, 0.2], "GunMetal", None),
                  ("Receiver", "RoundedBox(0.2)", [0, 0.0, 0.1], [0.08, 0.12, 0.36], "GunMetal", None),
                  ("Barrel", "Cylinder", [0, 0.02, 0.44], [0.035, 0.14, 0.035], "GunMetal", [90, 0, 0]),
                  ("Mag", "RoundedBox(0.2)", [0, -0.11, 0.12], [0.05, 0.14, 0.07], "GunAccent", [15, 0, 0]),
                  ("Sight", "RoundedBox(0.2)", [0, 0.08, 0.05], [0.03, 0.04, 0.12], "GunAccent", None)],
    },
    "Burst": {
        "pivot": [0.06, 1.3, 0.18], "muzzle": [0, 0.02, 0.44], "grips": ([0, -0.07, 0.0], [0, -0.05, 0.22]),
        "parts": [("Receiver", "RoundedBox(0.25)", [0, 0.0, 0.08], [0.1, 0.14, 0.3], "GunMetal", None),
                  ("Barrel", "Cylinder", [0, 0.02, 0.32], [0.05, 0.1, 0.05], "GunMetal", [90, 0, 0]),
                  ("Mag", "RoundedBox(0.2)", [0, -0.15, 0.1], [0.05, 0.22, 0.065], "GunAccent", None),
                  ("Stock", "RoundedBox(0.2)", [0, -0.01, -0.12], [0.05, 0.08, 0.14], "GunMetal", None)],
    },
    "Bazooka": {
        "pivot": [0.1, 1.52, 0.02], "muzzle": [0, 0.0, 0.62], "grips": ([0, -0.16, 0.02], [0, -0.16, 0.3]),
        "parts": [("Tube", "Cylinder", [0, 0.0, 0.12], [0.17, 0.48, 0.17], "RocketBody", [90, 0, 0]),
                  ("Mouth", "Cylinder", [0, 0.0, 0.58], [0.21, 0.05, 0.21], "GunAccent", [90, 0, 0]),
                  ("Back", "Cylinder", [0, 0.0, -0.36], [0.2, 0.05, 0.2], "GunMetal", [90, 0, 0]),
                  ("Grip", "RoundedBox(0.2)", [0, -0.12, 0.05], [0.05, 0.12, 0.06], "GunMetal", None),
                  ("Sight", "RoundedBox(0.2)", [-0.1, 0.07, 0.2], [0.05, 0.08, 0.08], "GunMetal", None)],
    },
    "Laser": {
        "pivot": [0.06, 1.31, 0.16], "muzzle": [0, 0.01, 0.42], "grips": ([0, -0.07, 0.0], [0, -0.06, 0.24]),
        "parts": [("Body", "RoundedBox(0.35)", [0, 0.0, 0.1], [0.1, 0.12, 0.42], "GunMetal", None),
                  ("CoilA", "Cylinder", [0, 0.0, 0.17], [0.13, 0.02, 0.13], "LaserBolt", [90, 0, 0]),
                  ("CoilB", "Cylinder", [0, 0.0, 0.25], [0.13, 0.02, 0.13], "LaserBolt", [90, 0, 0]),
                  ("Emitter", "Sphere", [0, 0.01, 0.36], [0.07, 0.07, 0.09], "LaserBolt", None),
                  ("Cell", "RoundedBox(0.3)", [0, -0.1, 0.02], [0.05, 0.12, 0.08], "GunAccent", None)],
    },
    "Sniper": {
        "pivot": [0.06, 1.32, 0.14], "muzzle": [0, 0.02, 0.9], "grips": ([0, -0.06, 0.02], [0, -0.04, 0.32]),
        "parts": [("Stock", "RoundedBox(0.2)", [0, -0.03, -0.2], [0.06, 0.12, 0.24], "GunMetal", None),
                  ("Receiver", "RoundedBox(0.2)", [0, 0.0, 0.1], [0.07, 0.1, 0.36], "GunMetal", None),
                  ("Barrel", "Cylinder", [0, 0.02, 0.62], [0.03, 0.28, 0.03], "GunMetal", [90, 0, 0]),
                  ("Scope", "Cylinder", [0, 0.1, 0.12], [0.05, 0.12, 0.05], "GunAccent", [90, 0, 0]),
                  ("Bipod", "RoundedBox(0.2)", [0, -0.07, 0.45], [0.02, 0.1, 0.02], "GunMetal", None)],
    },
}

# The weapon component, its shooter and the cycle's authored delays, per weapon.
ARMS = {
    "Rifle": ({"type": "Weapon", "shell": "Bullet", "Damage": 20}, {"type": "SinglesShooter"},
              {"BeforeAttackDelay": 0.15, "AfterAttackDelay": 0.7}),
    "Burst": ({"type": "Weapon", "shell": "Bullet", "Damage": 10},
              {"type": "BurstShooter", "ShotsCount": 3, "DelayBetweenShots": 0.16},
              {"BeforeAttackDelay": 0.15, "AfterAttackDelay": 0.8}),
    "Bazooka": ({"type": "Weapon", "shell": "Rocket", "Damage": 35}, {"type": "SinglesShooter"},
                {"BeforeAttackDelay": 0.35, "AfterAttackDelay": 1.1}),
    "Laser": ({"type": "LaserWeapon", "shell": "LaserBolt", "Damage": 25}, {"type": "SinglesShooter"},
              {"BeforeAttackDelay": 0.3, "AfterAttackDelay": 0.8}),
    # The sniper's barrel stops following the hero once the charge is full: the wind-up is the
    # player's moment to leave the line its laser shows.
    # The ninja's stars leave the hand at the end of its throw.
    "Shuriken": ({"type": "Weapon", "shell": "Shuriken", "Damage": 15}, {"type": "SinglesShooter"},
                 {"BeforeAttackDelay": 0.2, "AfterAttackDelay": 1.2}),
    "Sniper": ({"type": "RaycastWeapon", "Damage": 30, "Distance": 40, "PushForce": 5}, {"type": "SinglesShooter"},
               {"BeforeAttackDelay": 0.5, "AfterAttackDelay": 1.0}),
}


def flash():
    return {"name": "Flash", "position": [0, 0, 0.03],
            "components": [{"type": "ParticleSystem", "duration": 0.1, "looping": False, "playOnAwake": False,
                            "startLifetime": [0.06, 0.12], "startSpeed": [1.0, 3.5], "startSize": [0.16, 0.3],
                            "simulationSpace": "World", "rateOverTime": 0, "bursts": [{"time": 0, "count": 8}],
                            "shape": "Cone", "shapeAngle": 25, "shapeRadius": 0.02,
                            "sizeOverLifetime": [1.0, 0.4], "colorOverLifetime": [[1, 1, 1, 1], [1, 0.8, 0.4, 0]],
                            "materials": ["Sparks"]}]}


def line(name, width, material, color):
    return {"name": name, "components": [{"type": "LineRenderer", "startWidth": width, "endWidth": width * 0.6,
                                          "startColor": color, "endColor": color, "castShadows": False,
                                          "materials": [material]}]}


def gun(weapon):
    g = GUNS[weapon]
    comp, shooter, _ = ARMS[weapon]
    me = "Gun"  # right under the enemy's root
    comp = dict(comp, firePoint=me + "/Muzzle", baseWeapon=me, muzzleFlash=me + "/Muzzle/Flash")
    children = [mesh_part(n, m, p, s, mat, r) for n, m, p, s, mat, r in g["parts"]]
    children.append({"name": "Muzzle", "position": g["muzzle"], "children": [flash()]})
    children.append({"name": "GripR", "position": g["grips"][0]})
    children.append({"name": "GripL", "position": g["grips"][1]})
    comps = [comp, shooter]
    if weapon in ("Laser", "Sniper"):
        # The aiming laser shows where the barrel points, and blinks off after each shot.
        aim = line("AimLine", 0.035, "AimLaser", [1, 0.3, 0.3, 0.8])
        # As far as a screen shows around the hero: a longer line costs more and shows nothing more.
        aim["components"].append({"type": "Laser", "weapon": me, "distance": 24, "notShowAfterFireTime": 0.6,
                                  "lineRenderer": me + "/AimLine"})
        children.append(aim)
    if weapon == "Sniper":
        beam = line("Beam", 0.12, "BeamFlash", [1, 1, 0.85, 1])
        beam["components"].append({"type": "BeamEffect", "raycastWeapon": me, "lineRenderer": me + "/Beam",
                                   "beamDuration": 0.12})
        children.append(beam)
    return {"name": "Gun", "position": g["pivot"], "components": comps, "children": children}


def dropped_gun(weapon):
    """The loose copy in the right hand, shown while the body lies: the gun's look, no behaviour."""
    g = GUNS[weapon]
    offset = [-c for c in g["grips"][0]]
    return {"name": "DroppedGun", "active": False, "rotation": [90, 0, 0],
            "children": [{"name": "Look", "position": offset,
                          "children": [mesh_part(n, m, p, s, mat, r) for n, m, p, s, mat, r in g["parts"]]}]}


def model(suit, weapon, table=None, hand_ik=True, controller="Enemy"):
    table = table if table is not None else parts(suit)
    nodes = {}
    for name, parent, pos in BONES:
        node = {"name": name, "position": pos, "children": []}
        if name in RAGDOLL:
            collider, mass, limits = RAGDOLL[name]
            node["layer"] = "EnemyRagdoll"
            node["components"] = [{"type": "Rigidbody", "mass": round(mass * RAGDOLL_MASS_SCALE, 3),
                                   "isKinematic": True, "angularDrag": 0.5}, dict(collider)]
            if limits:
                node["components"].append({"type": "CharacterJoint", "connectedBody": path_of(JOINT_PARENT[name]),
                                           "axis": [1, 0, 0], "swingAxis": [0, 0, 1],
                                           "lowTwistLimit": limits[0], "highTwistLimit": limits[1],
                                           "swing1Limit": limits[2], "swing2Limit": limits[3]})
        if name == "RightHandSlot":
            node["children"].append(dropped_gun(weapon))
        else:
            for pname, mesh, ppos, pscale, mat, rot in table.get(part_key(name), []):
                node["children"].append(mesh_part(pname, mesh, ppos, pscale, mat, rot))
        nodes[name] = node
        if parent:
            nodes[parent]["children"].append(node)
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    ra, la = path_of("RightUpperArm"), path_of("LeftUpperArm")
    comps = [{"type": "HumanoidRig"}, {"type": "Animator", "controller": controller}]
    if hand_ik:
        # The hands stay on the gun as it turns; the elbows point down and out.
        comps += [{"type": "TwoBoneIK", "root": ra, "mid": ra + "/RightLowerArm",
                   "tip": ra + "/RightLowerArm/RightHand", "target": "Gun/GripR", "hint": "Hints/ElbowR", "weight": 1},
                  {"type": "TwoBoneIK", "root": la, "mid": la + "/LeftLowerArm",
                   "tip": la + "/LeftLowerArm/LeftHand", "target": "Gun/GripL", "hint": "Hints/ElbowL", "weight": 1}]
    comps += [{"type": "RagdollRig"},
              {"type": "RagdollGetUp", "getUpState": "GetUp", "getUpFaceDownState": "GetUpFront"}]
    return {"name": "Model", "components": comps, "children": [nodes["Hips"]]}


def bake_body(model_node, look):
    """Moves every part on the bones (not the dropped gun's, nor a hat's) into the glTF model `look` and
    hangs one SkinnedMeshRenderer wearing it under the model: the parts keep their bone, place, size and
    material, so the body looks as before and rides the same bones. The renderer lists the model's
    materials in slot order, so a death or a flash can repaint each slot."""
    parts, mats = [], []

    def walk(node):
        if node["name"] == "RightHandSlot":
            return  # what the hand holds (a star, the dropped gun) shows and hides on its own
        kept = []
        for ch in node.get("children", []):
            comps = ch.get("components", [])
            if comps and comps[0].get("type") == "MeshRenderer" and not ch.get("children"):
                mat = comps[0]["materials"][0]
                if mat not in mats:
                    mats.append(mat)
                parts.append((node["name"], node["name"] + "." + ch["name"], comps[0]["mesh"], ch["position"],
                              ch["scale"], mat, ch.get("rotation")))
            else:
                if ch["name"] not in ("DroppedGun", "Hat"):
                    walk(ch)
                kept.append(ch)
        if kept:
            node["children"] = kept
        else:
            node.pop("children", None)

    walk(model_node)
    doc = gltf.Document()
    doc.rigged_model(BONES, parts, mats)
    doc.gltf["asset"]["extras"] = {"comment": "Generated by tools/models/make_enemies.py: the body " + look}
    text = doc.dumps()
    if MODELS.get(look, text) != text:
        raise ValueError("two different bodies named " + look)
    MODELS[look] = text
    model_node["children"].append({"name": "Body", "components": [
        {"type": "SkinnedMeshRenderer", "mesh": look, "rootBone": "Model", "materials": mats}]})
    return model_node


def blood():
    return {"name": "Blood", "position": [0, 1.3, 0],
            "components": [{"type": "ParticleSystem", "duration": 0.3, "looping": False, "playOnAwake": False,
                            "startLifetime": [0.35, 0.8], "startSpeed": [2.0, 5.5], "startSize": [0.08, 0.2],
                            "gravityModifier": 1.4, "simulationSpace": "World", "rateOverTime": 0,
                            "bursts": [{"time": 0, "count": 26}], "shape": "Sphere", "shapeRadius": 0.2,
                            "sizeOverLifetime": [1.0, 0.5], "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]],
                            "materials": ["Blood"]}]}


def renderer_paths(node, prefix, out, skip=()):
    """Every MeshRenderer's object path under `node`, but not under the subtrees named in `skip`."""
    here = prefix + node["name"]
    if node["name"] in skip:
        return out
    if any(c.get("type") in ("MeshRenderer", "SkinnedMeshRenderer") for c in node.get("components", [])):
        out.append(here)
    for ch in node.get("children", []):
        renderer_paths(ch, here + "/", out, skip)
    # The body's one renderer comes first: it is the enemy's "renderer" (what the hand holds is not).
    out.sort(key=lambda p: not p.endswith("/Body"))
    return out


def soldier(name, weapon, suit="EnemySuit", scale=None, icon=""):
    _, _, delays = ARMS[weapon]
    m = bake_body(model(suit, weapon), "Enemy_Soldier" if suit == "EnemySuit" else "Enemy_" + suit)
    body = renderer_paths(m, "", [], skip=("DroppedGun",))
    enemy = {"type": "Enemy", "Health": 1, "weapon": "Gun",
             "weaponForRagdoll": path_of("RightHandSlot") + "/DroppedGun",
             "attackTarget": dict(delays, AttackPlayerIfNear=False, needSetWeaponDir=True,
                                  speedAttack=1.0, StartAttackDelay=1.5),
             "attackIconPrefab": "AttackIcon", "posAttackIcon": [0, 2.35, 0], "baseRoot": "Model",
             "blood": "Blood", "deadMaterial": "EnemyDead", "renderer": body[0], "deadRenderers": body[1:],
             "RightFinger": path_of("RightHandSlot"), "EnemyIcon": icon}
    root = {"name": name, "layer": "Enemy", "rotation": [0, -90, 0],
            "components": [enemy,
                           # The body the hero's attack test and its aim see; feet at the origin.
                           {"type": "CapsuleCollider", "center": [0, 0.95, 0], "radius": 0.4, "height": 1.9,
                            "direction": 1}],
            "children": [m, gun(weapon),
                         {"name": "Hints", "children": [{"name": "ElbowR", "position": [0.55, 0.9, -0.1]},
                                                        {"name": "ElbowL", "position": [-0.55, 0.9, 0.1]}]},
                         blood()]}
    if scale:
        root["scale"] = [scale, scale, scale]
    return {"objects": [root]}



# ---- the other kinds: each the soldier's rig with its own proportions and colours ----

def restyle(table, changes):
    """The part table with some bone kinds' parts replaced."""
    out = dict(table)
    out.update(changes)
    return out


def enemy_root(name, comps, model_node, children, scale=None, height=1.9):
    root = {"name": name, "layer": "Enemy", "rotation": [0, -90, 0],
            "components": comps + [{"type": "CapsuleCollider", "center": [0, height / 2, 0], "radius": 0.4,
                                    "height": height, "direction": 1}],
            "children": [model_node] + children + [blood()]}
    if scale:
        root["scale"] = [scale, scale, scale]
    return {"objects": [root]}


def enemy_fields(model_node, weapon, look, icon="", ragdoll_gun=True):
    _, _, delays = ARMS[weapon]
    bake_body(model_node, look)
    body = renderer_paths(model_node, "", [], skip=("DroppedGun", "Hat"))
    fields = {"Health": 1, "weapon": "Gun",
              "attackTarget": dict(delays, AttackPlayerIfNear=False, needSetWeaponDir=weapon != "Shuriken",
                                   speedAttack=1.0, StartAttackDelay=1.5),
              "attackIconPrefab": "AttackIcon", "posAttackIcon": [0, 2.35, 0], "baseRoot": "Model",
              "blood": "Blood", "deadMaterial": "EnemyDead", "renderer": body[0], "deadRenderers": body[1:],
              "RightFinger": path_of("RightHandSlot"), "EnemyIcon": icon}
    if ragdoll_gun:
        fields["weaponForRagdoll"] = path_of("RightHandSlot") + "/DroppedGun"
    return fields


def hints():
    return {"name": "Hints", "children": [{"name": "ElbowR", "position": [0.55, 0.9, -0.1]},
                                          {"name": "ElbowL", "position": [-0.55, 0.9, 0.1]}]}


def find_node(node, name):
    if node["name"] == name:
        return node
    for ch in node.get("children", []):
        found = find_node(ch, name)
        if found:
            return found
    return None


def hat(parts_list, size, center):
    """A hat on the head that can leave with a body of its own (kinematic until then)."""
    return {"name": "Hat", "layer": "EnemyRagdoll",
            "components": [{"type": "Rigidbody", "mass": 2.0, "isKinematic": True, "angularDrag": 0.5},
                           {"type": "BoxCollider", "center": center, "size": size}],
            "children": [mesh_part(n, m, p, sc, mat, r) for n, m, p, sc, mat, r in parts_list]}


# The ninja: black, slim, a red headband and sash, a star in the right hand.
NINJA, SASH = "NinjaSuit", "NinjaSash"


def ninja_parts():
    return restyle(parts(NINJA), {
        "Hips": [("Pelvis", "RoundedBox(0.3)", [0, 0, 0], [0.3, 0.2, 0.2], NINJA, None),
                 ("Sash", "RoundedBox(0.3)", [0, 0.08, 0], [0.33, 0.07, 0.22], SASH, None),
                 ("SashTail", "RoundedBox(0.3)", [0.08, -0.05, -0.1], [0.06, 0.22, 0.04], SASH, [0, 0, 15])],
        "Spine": [("Belly", "RoundedBox(0.3)", [0, 0.1, 0], [0.28, 0.22, 0.18], NINJA, None)],
        "Chest": [("Torso", "RoundedBox(0.3)", [0, 0.13, 0], [0.4, 0.32, 0.22], NINJA, None),
                  ("Strap", "RoundedBox(0.3)", [0, 0.13, 0.02], [0.08, 0.4, 0.25], SASH, [0, 0, 35])],
        "Head": [("Neck", "Cylinder", [0, 0.03, 0], [0.09, 0.04, 0.09], NINJA, None),
                 ("Skull", "Sphere", [0, 0.15, 0], [0.25, 0.28, 0.26], NINJA, None),
                 ("Eyes", "RoundedBox(0.45)", [0, 0.17, 0.11], [0.2, 0.06, 0.05], SKIN, None),
                 ("Band", "RoundedBox(0.4)", [0, 0.23, 0], [0.27, 0.05, 0.27], SASH, None),
                 ("BandTail", "RoundedBox(0.3)", [0, 0.2, -0.17], [0.05, 0.04, 0.2], SASH, [30, 0, 0])],
        "UpperArm": [("Mesh", "Capsule", [0, -0.14, 0], [0.09, 0.15, 0.09], NINJA, None)],
        "LowerArm": [("Mesh", "Capsule", [0, -0.13, 0], [0.08, 0.14, 0.08], NINJA, None),
                     ("Wrap", "Cylinder", [0, -0.2, 0], [0.09, 0.04, 0.09], SASH, None)],
        "Hand": [("Mesh", "Sphere", [0, -0.05, 0], [0.09, 0.1, 0.09], NINJA, None)],
        "UpperLeg": [("Mesh", "Capsule", [0, -0.21, 0], [0.14, 0.22, 0.14], NINJA, None)],
        "LowerLeg": [("Mesh", "Capsule", [0, -0.21, 0], [0.11, 0.22, 0.11], NINJA, None)],
        "Foot": [("Mesh", "RoundedBox(0.3)", [0, -0.03, 0.05], [0.11, 0.08, 0.24], NINJA, None)],
    })


def star(name, scale):
    return {"name": name, "scale": [scale, scale, scale],
            "children": [mesh_part("BladeA", "RoundedBox(0.1)", [0, 0, 0], [0.5, 0.08, 0.02], "GunMetal", [0, 0, 45]),
                         mesh_part("BladeB", "RoundedBox(0.1)", [0, 0, 0], [0.5, 0.08, 0.02], "GunMetal", [0, 0, -45]),
                         mesh_part("Hub", "Cylinder", [0, 0, 0], [0.14, 0.02, 0.14], "GunAccent", [90, 0, 0])]}


def ninja(name="NinjaShuriken"):
    m = model(NINJA, "Rifle", table=ninja_parts(), hand_ik=False, controller="Ninja")
    slot = find_node(m, "RightHandSlot")
    slot["children"] = [star("Star", 0.5)]
    comp, shooter, _ = ARMS["Shuriken"]
    gun_node = {"name": "Gun", "position": [0.1, 1.35, 0.1],
                "components": [dict(comp, firePoint=path_of("RightHandSlot"), baseWeapon="Gun"), shooter]}
    fields = enemy_fields(m, "Shuriken", "Enemy_" + name, ragdoll_gun=False)
    # The throwing arm is on the ninja's own root (".").
    fields.update({"ShurikenIk": ".", "jumpExplosion": "JumpDust", "delayBetweenJumps": 1.5})
    comps = [dict({"type": "EnemyNinja"}, **fields),
             {"type": "ShurikenIK", "animator": "Model", "rightHandAttackPos1": "ThrowRest"},
             # Its own body: a quarter of gravity is added by the ninja itself, turns are its own.
             # The jump's impulse is 1200/9 per unit of distance (aimed half a unit above a perch
             # that stands half a unit above its floor): at this mass, under a quarter of gravity,
             # the feet come down on the floor right below the perch (drop 0.5 g'/k^2 = 1, k = 1200/9/m).
             # Not interpolated: the pose between two steps would start from where the template
             # stood before the stage placed the ninja.
             {"type": "Rigidbody", "mass": 120.0, "useGravity": False, "constraints": 120}]
    dust = {"name": "JumpDust", "position": [0, 0.05, 0],
            "components": [{"type": "ParticleSystem", "duration": 0.3, "looping": False, "playOnAwake": False,
                            "startLifetime": [0.3, 0.6], "startSpeed": [1.0, 2.5], "startSize": [0.2, 0.4],
                            "simulationSpace": "World", "rateOverTime": 0, "bursts": [{"time": 0, "count": 14}],
                            "shape": "Sphere", "shapeRadius": 0.3, "sizeOverLifetime": [1.0, 1.6],
                            "colorOverLifetime": [[1, 1, 1, 0.8], [1, 1, 1, 0]], "materials": ["Dust"]}]}
    # A body a little shorter than a soldier's: the leap between two platforms clears the floor above.
    return enemy_root(name, comps, m, [gun_node, {"name": "ThrowRest", "position": [0.25, 1.25, 0.25]}, dust],
                      scale=0.95, height=1.7)


# The flying soldier: the soldier in purple with a jet pack and its flames.
FLY = "FlySuit"


def fly_parts():
    table = parts(FLY)
    table["Chest"] = table["Chest"] + [
        ("Pack", "RoundedBox(0.3)", [0, 0.1, -0.24], [0.34, 0.4, 0.16], "GunMetal", None),
        ("NozzleL", "Cylinder", [-0.1, -0.12, -0.26], [0.1, 0.08, 0.1], "GunAccent", None),
        ("NozzleR", "Cylinder", [0.1, -0.12, -0.26], [0.1, 0.08, 0.1], "GunAccent", None)]
    return table


def soldier_fly(name, weapon):
    m = model(FLY, weapon, table=fly_parts())
    flames = {"name": "Flames", "position": [0, 1.05, -0.26], "rotation": [90, 0, 0],
              "components": [{"type": "ParticleSystem", "looping": True, "playOnAwake": True,
                              "startLifetime": [0.15, 0.3], "startSpeed": [2.0, 3.5], "startSize": [0.12, 0.22],
                              "simulationSpace": "World", "rateOverTime": 40, "shape": "Cone", "shapeAngle": 12,
                              "shapeRadius": 0.06, "sizeOverLifetime": [1.0, 0.2],
                              "colorOverLifetime": [[1, 0.9, 0.5, 1], [1, 0.3, 0.1, 0]], "castShadows": False,
                              "materials": ["ShellGlow"]}]}
    comps = [dict({"type": "EnemySoldierFly"}, **enemy_fields(m, weapon, "Enemy_" + name), moveTrajectory={"speedMove": 2.5})]
    return enemy_root(name, comps, m, [gun(weapon), hints(), flames])


# The tank: broad and heavy in olive armour, a peaked cap that flies off at the first hit.
TANK = "TankArmor"


def tank_parts(suit):
    table = parts(suit)
    table["Chest"] = [("Torso", "RoundedBox(0.3)", [0, 0.13, 0], [0.6, 0.4, 0.34], suit, None),
                      ("Plate", "RoundedBox(0.35)", [0, 0.12, 0.04], [0.54, 0.34, 0.34], VEST, None),
                      ("ShoulderL", "Sphere", [-0.3, 0.24, 0], [0.22, 0.18, 0.24], suit, None),
                      ("ShoulderR", "Sphere", [0.3, 0.24, 0], [0.22, 0.18, 0.24], suit, None)]
    table["Head"] = [("Neck", "Cylinder", [0, 0.03, 0], [0.12, 0.04, 0.12], SKIN, None),
                     ("Skull", "Sphere", [0, 0.15, 0], [0.25, 0.27, 0.25], SKIN, None),
                     ("Jaw", "RoundedBox(0.4)", [0, 0.07, 0.04], [0.22, 0.09, 0.2], SKIN, None)]
    table["UpperLeg"] = [("Mesh", "Capsule", [0, -0.21, 0], [0.2, 0.22, 0.2], VEST, None)]
    table["LowerLeg"] = [("Mesh", "Capsule", [0, -0.21, 0], [0.17, 0.22, 0.17], VEST, None)]
    return table


def tank_hat(material):
    return hat([("Crown", "Cylinder", [0, 0.27, -0.01], [0.3, 0.07, 0.3], material, None),
                ("Peak", "RoundedBox(0.3)", [0, 0.23, 0.13], [0.26, 0.03, 0.14], HELMET, [-10, 0, 0]),
                ("Badge", "RoundedBox(0.3)", [0, 0.27, 0.15], [0.06, 0.05, 0.02], VISOR, None)],
               [0.32, 0.14, 0.34], [0, 0.26, 0.02])


def tank(name, weapon, suit=TANK, scale=1.15, icon="", health=2):
    m = model(suit, weapon, table=tank_parts(suit))
    find_node(m, "Head").setdefault("children", []).append(tank_hat(suit))
    hat_path = path_of("Head") + "/Hat"
    fields = enemy_fields(m, weapon, "Enemy_" + name, icon)
    fields.update({"Health": health, "layDuration": 2.5, "hat": hat_path})
    comps = [dict({"type": "EnemyTank"}, **fields)]
    return enemy_root(name, comps, m, [gun(weapon), hints()], scale=scale)


# The robot: boxy steel, glowing eyes, a head plate that dies with it; a hit pushes the hero off.
ROBOT, ROBOT_DARK = "RobotPlate", "RobotDark"


def robot_parts(plate):
    box = "RoundedBox(0.12)"
    return restyle(parts(plate), {
        "Hips": [("Pelvis", box, [0, 0, 0], [0.36, 0.2, 0.24], ROBOT_DARK, None)],
        "Spine": [("Belly", "Cylinder", [0, 0.1, 0], [0.22, 0.12, 0.2], ROBOT_DARK, None)],
        "Chest": [("Torso", box, [0, 0.13, 0], [0.52, 0.38, 0.3], plate, None),
                  ("Core", "Sphere", [0, 0.15, 0.15], [0.12, 0.12, 0.05], "LaserBolt", None)],
        "Head": [("Neck", "Cylinder", [0, 0.03, 0], [0.1, 0.05, 0.1], ROBOT_DARK, None),
                 ("Skull", box, [0, 0.14, 0], [0.26, 0.22, 0.24], plate, None),
                 ("Eyes", box, [0, 0.15, 0.12], [0.2, 0.05, 0.03], "LaserBolt", None)],
        "UpperArm": [("Mesh", box, [0, -0.14, 0], [0.11, 0.26, 0.11], plate, None),
                     ("Pad", box, [0, -0.01, 0], [0.17, 0.1, 0.16], ROBOT_DARK, None)],
        "LowerArm": [("Mesh", box, [0, -0.13, 0], [0.1, 0.24, 0.1], ROBOT_DARK, None)],
        "Hand": [("Mesh", box, [0, -0.05, 0], [0.1, 0.1, 0.1], plate, None)],
        "UpperLeg": [("Mesh", box, [0, -0.21, 0], [0.15, 0.4, 0.15], plate, None)],
        "LowerLeg": [("Mesh", box, [0, -0.21, 0], [0.13, 0.4, 0.13], ROBOT_DARK, None)],
        "Foot": [("Mesh", box, [0, -0.03, 0.06], [0.15, 0.08, 0.28], plate, None)],
    })


def robot_hat(plate):
    return hat([("Plate", "RoundedBox(0.12)", [0, 0.27, 0], [0.29, 0.05, 0.27], ROBOT_DARK, None),
                ("Antenna", "Cylinder", [0.08, 0.36, -0.04], [0.02, 0.08, 0.02], plate, None),
                ("Tip", "Sphere", [0.08, 0.45, -0.04], [0.05, 0.05, 0.05], "LaserBolt", None)],
               [0.3, 0.1, 0.28], [0, 0.29, 0])


def robot(name, weapon, plate=ROBOT, scale=1.05, icon=""):
    m = model(plate, weapon, table=robot_parts(plate))
    find_node(m, "Head").setdefault("children", []).append(robot_hat(plate))
    fields = enemy_fields(m, weapon, "Enemy_" + name, icon)
    fields["hat"] = path_of("Head") + "/Hat"
    comps = [dict({"type": "EnemyRobot"}, **fields),
             {"type": "PushUpPlayer", "Time": 0.3, "Radius": 3.0, "Force": 12.0}]
    return enemy_root(name, comps, m, [gun(weapon), hints()], scale=scale)


# The level bosses, one silhouette each: the City's general (a tank in orange with his cap), the
# Industrial foreman (a big robot with a bazooka), the Japan master (a ninja giant with a laser).
def boss(name):
    if name == "BossCity":
        return tank(name, "Burst", suit="BossSuitCity", scale=1.3, icon=name, health=1)
    if name == "BossIndustrial":
        return robot(name, "Bazooka", plate="BossSuitIndustrial", scale=1.35, icon=name)
    # The master stands and shoots: a boss on the last stage has no perches to jump between.
    m = model("BossSuitJapan", "Laser", table=restyle(ninja_parts(), {}))
    for part in ("Torso", "Skull", "Belly", "Pelvis"):
        node = find_node(m, part)
        if node:
            node["components"][0]["materials"] = ["BossSuitJapan"]
    comps = [dict({"type": "Enemy"}, **enemy_fields(m, "Laser", "Enemy_" + name, name))]
    return enemy_root(name, comps, m, [gun("Laser"), hints()], scale=1.3)

# ---- shells ----

def shell_template(name, kind, velocity, push, look, trail, impact_material):
    comp = {"type": kind, "shellData": {"Phys": "", "Velocity": velocity,
                                        "Mask": ["Player", "Map", "Border", "Breakable"]},
            "impactFX": "Impact", "PushForce": push}
    children = list(look)
    if kind == "LaserShell":
        comp["TrailRenderer"] = ""
    else:
        comp["trailPS"] = "Trail"
        children.append(trail)
    children.append({"name": "Impact",
                     "components": [{"type": "ParticleSystem", "duration": 0.2, "looping": False,
                                     "playOnAwake": False, "startLifetime": [0.12, 0.3], "startSpeed": [1.5, 4.5],
                                     "startSize": [0.08, 0.18], "gravityModifier": 0.6, "simulationSpace": "World",
                                     "rateOverTime": 0, "bursts": [{"time": 0, "count": 12}], "shape": "Sphere",
                                     "shapeRadius": 0.05, "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]],
                                     "materials": [impact_material]}]})
    # No collider: a shell meets things only through its own casts, never by bumping into them.
    comps = [comp, {"type": "Rigidbody", "mass": 1.0, "useGravity": False, "constraints": 120,
                    "interpolation": "Interpolate"}]
    if kind == "LaserShell":
        comps.append({"type": "TrailRenderer", "time": 0.06, "startWidth": 0.14, "endWidth": 0.05,
                      "startColor": [1, 0.45, 0.6, 1], "endColor": [1, 0.2, 0.45, 0.2], "minVertexDistance": 0.05,
                      "castShadows": False, "materials": ["LaserBolt"]})
    return {"objects": [{"name": name, "layer": "Shell", "components": comps, "children": children}]}


def smoke_trail(material, rate, size, life):
    return {"name": "Trail", "components": [{"type": "ParticleSystem", "looping": True, "playOnAwake": True,
                                             "startLifetime": life, "startSpeed": [0, 0.2], "startSize": size,
                                             "simulationSpace": "World", "rateOverTime": rate, "shape": "Point",
                                             "sizeOverLifetime": [1.0, 0.2],
                                             "colorOverLifetime": [[1, 1, 1, 0.9], [1, 1, 1, 0]],
                                             "castShadows": False, "materials": [material]}]}


def shells():
    bullet = shell_template(
        "Bullet", "Shell", 16, 3,
        [mesh_part("Glow", "Capsule", [0, 0, 0], [0.1, 0.13, 0.1], "ShellGlow", [90, 0, 0])],
        smoke_trail("ShellTrail", 90, [0.07, 0.12], [0.12, 0.2]), "Sparks")
    rocket = shell_template(
        "Rocket", "Shell", 9, 8,
        [mesh_part("Body", "Cylinder", [0, 0, 0], [0.13, 0.2, 0.13], "RocketBody", [90, 0, 0]),
         mesh_part("Nose", "Sphere", [0, 0, 0.2], [0.13, 0.13, 0.18], "GunAccent"),
         mesh_part("Fins", "RoundedBox(0.2)", [0, 0, -0.17], [0.26, 0.03, 0.1], "GunMetal"),
         mesh_part("Flame", "Sphere", [0, 0, -0.27], [0.1, 0.1, 0.16], "ShellGlow")],
        smoke_trail("RocketSmoke", 45, [0.18, 0.34], [0.4, 0.7]), "Sparks")
    bolt = shell_template(
        "LaserBolt", "LaserShell", 20, 2,
        [mesh_part("Core", "Capsule", [0, 0, 0], [0.09, 0.18, 0.09], "LaserBolt", [90, 0, 0])],
        None, "LaserBolt")
    look = star("Star", 0.6)
    look["components"] = [{"type": "Rotation", "RotationVec": [0, 0, 900]}]
    shuriken = shell_template("Shuriken", "Shell", 12, 2, [look],
                              smoke_trail("ShellTrail", 60, [0.05, 0.09], [0.1, 0.16]), "Sparks")
    return {"Bullet": bullet, "Rocket": rocket, "LaserBolt": bolt, "Shuriken": shuriken}


# ---- the charge icon and the screen-edge warnings ----

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def attack_icon():
    # A world-space panel kept 13 units from the camera: about 70 pixels on a 720-pixel-high screen.
    return {"objects": [{"name": "AttackIcon",
                         "components": [{"type": "AttackIcon", "baseIcon": "Icon", "circleRed": "Icon/Ring"}],
                         "children": [{"name": "Icon", "active": False, "components": [
                             rect(size=(64, 64)),
                             {"type": "Canvas", "renderMode": "WorldSpace", "unitsPerWorldUnit": 100,
                              "sortingOrder": 3}],
                             "children": [
                                 {"name": "Back", "components": [stretch(), {
                                     "type": "Image", "sprite": "enemies/charge_back", "raycastTarget": False}]},
                                 {"name": "Ring", "components": [stretch(), {
                                     "type": "Image", "sprite": "enemies/charge_ring", "color": [1, 0.18, 0.22, 1],
                                     "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
                                     "fillClockwise": True, "fillAmount": 0, "raycastTarget": False}]}]}]}]}


def warnings():
    marker = {"name": "Marker", "active": False, "components": [rect(size=(0, 0))],
              "children": [{"name": "Arrow", "components": [rect(size=(104, 104)), {
                  "type": "Image", "sprite": "enemies/warning_arrow", "preserveAspect": True,
                  "raycastTarget": False}]}]}
    return {"objects": [{"name": "EnemyWarnings",
                         "components": [stretch(), {"type": "Canvas", "sortingOrder": 4},
                                        {"type": "WarningAttackEnemyUI", "markerTemplate": "Marker",
                                         "activeOnStart": True}],
                         "children": [marker]}]}


# ---- what is written ----

SOLDIERS = ["Rifle", "Burst", "Bazooka", "Laser", "Sniper"]
BOSSES = ["BossCity", "BossIndustrial", "BossJapan"]
# The other kinds, by the template name a stage mark places (kind and weapon).
KINDS = {"NinjaShuriken": ninja, "SoldierFlyRifle": lambda: soldier_fly("SoldierFlyRifle", "Rifle"),
         "TankBazooka": lambda: tank("TankBazooka", "Bazooka"), "RobotLaser": lambda: robot("RobotLaser", "Laser")}


def dump(data):
    return json.dumps(data, indent=1) + "\n"


def outputs(_args=None):
    out = {}
    for w in SOLDIERS:
        name = "Soldier" + w
        out[os.path.join(ASSETS, "enemies", name + ".json")] = dump(soldier(name, w))
    for name in BOSSES:
        out[os.path.join(ASSETS, "bosses", name + ".json")] = dump(boss(name))
    for name, t in KINDS.items():
        out[os.path.join(ASSETS, "enemies", name + ".json")] = dump(t())
    for name, t in shells().items():
        out[os.path.join(ASSETS, "enemies", name + ".json")] = dump(t)
    out[os.path.join(ASSETS, "enemies", "AttackIcon.json")] = dump(attack_icon())
    out[os.path.join(ASSETS, "enemies", "EnemyWarnings.json")] = dump(warnings())
    for look, text in sorted(MODELS.items()):
        out[os.path.join(MODELS_DIR, look + ".gltf")] = text
    return out


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the soldiers, bosses, shells, charge icon and warnings templates.")
