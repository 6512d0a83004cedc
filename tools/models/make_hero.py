#!/usr/bin/env python3
"""Writes assets/templates/player/Hero.json, HeroHammer.json and HammerAppear.json.

The hero: a capsule body (origin at the body's centre, feet 0.9 below) with
the physics, the aim and the health on the root, and a model under "Model"
whose bones are named and placed as the shared humanoid rig's
(assets/anim/rigs/Humanoid.json), so the hero's animation clips pose it. The
body is one SkinnedMeshRenderer ("Model/Body") wearing a hero skin's model
(tools/models/make_skins.py), so a skin change swaps what the player sees; the
weapon skin goes into RightHandSlot, its swing effect under RightHand/WeaponVfx.
The hammer booster's model (HeroHammer) flies into the same slot after its
appearance effect (HammerAppear); its look is one glTF model of the engine's
shapes (assets/models/weapons/WeaponLook_Hammer.gltf) drawn by the MeshRenderer
on HeroHammer/Model. The shield booster shows the "Shield" bubble.
Run: python3 tools/models/make_hero.py (--check: write nothing, fail if the
committed templates differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "templates", "player"))

# The shared rig's bones (name, parent, local position; feet at 0) come from the
# rig generator itself (tools/anim/make_rigs.py), so the hero's body always matches
# the animated rig.
sys.path.insert(0, os.path.join(HERE, "..", "anim"))
from make_rigs import BONES  # noqa: E402

# Writing or --check: see tools/common/generated.py.
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

# What the hero wears before the skin service dresses it: the default skins
# of the catalogue (make_skins.py).
DEFAULT_BODY = "Hero_Kestrel"
DEFAULT_WEAPON = "Weapon_Katana"

HAND = "Model/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand"
SLOT = HAND + "/RightHandSlot"
VFX = HAND + "/WeaponVfx"

# The ragdoll that takes over a dead hero (as the shared HumanoidRagdoll rig has it): bone ->
# (collider, mass, joint limits [twist low, high, swing1, swing2] in degrees). Kinematic while
# the animation plays, on the layer "PlayerRagdoll", which the hero's body never touches.
RAGDOLL = {
    "Hips": ({"type": "BoxCollider", "center": [0, 0.0, 0], "size": [0.32, 0.2, 0.21]}, 3.0, None),
    "Chest": ({"type": "BoxCollider", "center": [0, 0.08, 0], "size": [0.4, 0.44, 0.24]}, 3.0, [-20, 30, 20, 25]),
    "Head": ({"type": "SphereCollider", "center": [0, 0.15, 0], "radius": 0.13}, 1.0, [-40, 40, 30, 40]),
    "LeftUpperArm": ({"type": "CapsuleCollider", "center": [0, -0.14, 0], "radius": 0.05, "height": 0.3, "direction": 1}, 0.8, [-70, 20, 80, 60]),
    "LeftLowerArm": ({"type": "CapsuleCollider", "center": [0, -0.15, 0], "radius": 0.045, "height": 0.32, "direction": 1}, 0.6, [-120, 0, 10, 10]),
    "RightUpperArm": ({"type": "CapsuleCollider", "center": [0, -0.14, 0], "radius": 0.05, "height": 0.3, "direction": 1}, 0.8, [-70, 20, 80, 60]),
    "RightLowerArm": ({"type": "CapsuleCollider", "center": [0, -0.15, 0], "radius": 0.045, "height": 0.32, "direction": 1}, 0.6, [-120, 0, 10, 10]),
    "LeftUpperLeg": ({"type": "CapsuleCollider", "center": [0, -0.21, 0], "radius": 0.075, "height": 0.44, "direction": 1}, 1.5, [-20, 70, 30, 20]),
    "LeftLowerLeg": ({"type": "CapsuleCollider", "center": [0, -0.23, 0], "radius": 0.06, "height": 0.48, "direction": 1}, 1.0, [0, 120, 10, 10]),
    "RightUpperLeg": ({"type": "CapsuleCollider", "center": [0, -0.21, 0], "radius": 0.075, "height": 0.44, "direction": 1}, 1.5, [-20, 70, 30, 20]),
    "RightLowerLeg": ({"type": "CapsuleCollider", "center": [0, -0.23, 0], "radius": 0.06, "height": 0.48, "direction": 1}, 1.0, [0, 120, 10, 10]),
}
JOINT_PARENT = {
    "Chest": "Hips", "Head": "Chest",
    "LeftUpperArm": "Chest", "LeftLowerArm": "LeftUpperArm",
    "RightUpperArm": "Chest", "RightLowerArm": "RightUpperArm",
    "LeftUpperLeg": "Hips", "LeftLowerLeg": "LeftUpperLeg",
    "RightUpperLeg": "Hips", "RightLowerLeg": "RightUpperLeg",
}


def path_of(bone):
    chain = []
    b = bone
    while b:
        chain.append(b)
        b = next(p for n, p, _ in BONES if n == b)
    return "Model/" + "/".join(reversed(chain))


def model():
    nodes = {}
    for name, parent, pos in BONES:
        node = {"name": name, "position": pos, "children": []}
        if name in RAGDOLL:
            collider, mass, limits = RAGDOLL[name]
            node["layer"] = "PlayerRagdoll"
            node["components"] = [{"type": "Rigidbody", "mass": mass, "isKinematic": True, "angularDrag": 0.5},
                                  dict(collider)]
            if limits:
                node["components"].append({"type": "CharacterJoint", "connectedBody": path_of(JOINT_PARENT[name]),
                                           "lowTwistLimit": limits[0], "highTwistLimit": limits[1],
                                           "swing1Limit": limits[2], "swing2Limit": limits[3]})
        if name == "RightHand":
            # The swing effect's parent, a sibling of the slot (the slot holds the weapon alone),
            # half a blade out from the grip.
            node["children"].append({"name": "WeaponVfx", "position": [0, -0.08, 0.48]})
        nodes[name] = node
        if parent:
            nodes[parent]["children"].append(node)
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    # Feet at the capsule's bottom; facing left to begin with (the facing sign starts at +1).
    return {"name": "Model", "position": [0, -0.9, 0], "rotation": [0, -90, 0],
            "components": [{"type": "HumanoidRig"}, {"type": "Animator", "controller": "Hero"}, {"type": "RagdollRig"}],
            "children": [nodes["Hips"],
                         # The body: its parts follow the bones by name (the skin's model swaps in here).
                         {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": DEFAULT_BODY,
                                                          "rootBone": "Model"}]}]}


def hero():
    return {"objects": [{
        # Pickups take only a collider tagged "Player".
        "name": "Hero", "layer": "Player", "tag": "Player",
        "components": [
            # Interpolated: the body steps 50 times a second, the screen shows 60 frames.
            {"type": "Rigidbody", "mass": 1.0, "drag": 0.0, "angularDrag": 0.05, "interpolation": "Interpolate"},
            {"type": "CapsuleCollider", "center": [0, 0, 0], "radius": 0.35, "height": 1.8, "direction": 1,
             "material": "HeroBody"},
            {"type": "ContactPhysics"},
            {"type": "TakeDamag"},
            {"type": "AnimationMaterial", "controller": "Model", "PlayerSkin": "Model", "PlayerCollider": ""},
            {"type": "Player", "_config": "PlayerConfig", "rigidbody": "", "contactPhysics": "",
             "groundDetect": "Feet", "animationMaterial": "", "EnemyAttackCollider": "AttackArea",
             "takeDamag": "", "meshRenderer": "Model/Body", "SwordSlot": SLOT, "_defaultWeapon": DEFAULT_WEAPON,
             "weaponVfx": "", "jumpExplosion": "JumpDust", "_shield": "Shield", "_healEffect": "HealHearts"},
            {"type": "WeaponVFX", "player": "", "weaponVFXParent": VFX},
            # Level geometry between the camera and the hero opens around his whole body: from his
            # feet (0.9 under the middle) to a raised arm or sword over his head, and no lower, or
            # the face of a platform he stands on would be bitten under his feet.
            {"type": "CutawayFocus", "offset": [0, 0.45, 0], "size": [2.0, 2.7], "softness": 0.25,
             "depthMargin": 0.6},
        ],
        "children": [
            {"name": "Feet", "position": [0, -0.65, 0],
             "components": [{"type": "GroundDetect", "mask": ["Map", "Breakable"], "point": "Feet", "radius": 0.25}]},
            # Only its size is read: the attack test's capsule, a little larger than the body.
            {"name": "AttackArea",
             "components": [{"type": "CapsuleCollider", "enabled": False, "isTrigger": True, "radius": 0.55,
                             "height": 2.0, "direction": 1}]},
            model(),
            # A puff of dust at the feet on every launch, in world space so it stays behind.
            {"name": "JumpDust", "position": [0, -0.85, 0], "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "duration": 0.4, "looping": False, "playOnAwake": False,
                             "startLifetime": [0.35, 0.7], "startSpeed": [1.0, 2.6], "startSize": [0.18, 0.4],
                             "gravityModifier": -0.05, "drag": 2.5, "simulationSpace": "World",
                             "rateOverTime": 0, "bursts": [{"time": 0, "count": 14}],
                             "shape": "Hemisphere", "shapeRadius": 0.3,
                             "sizeOverLifetime": [0.6, 1.0, 1.3], "colorOverLifetime": [[1, 1, 1, 0.8], [1, 1, 1, 0]],
                             "materials": ["Dust"]}]},
            # The shield booster's bubble: a translucent shell around the whole body, with a
            # brighter rim so it reads against any background; shown only while the shield runs.
            {"name": "Shield", "active": False, "scale": [2.1, 2.4, 2.1],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["HeroShield"]}],
             "children": [
                 {"name": "Glow", "rotation": [-90, 0, 0], "scale": [0.5, 0.5, 0.5],
                  "components": [{"type": "ParticleSystem", "duration": 1.0, "looping": True, "playOnAwake": True,
                                  "startLifetime": [0.5, 0.9], "startSpeed": [0.1, 0.4], "startSize": [0.12, 0.25],
                                  "startColor": [0.5, 0.9, 1.0, 0.8], "startColor2": [0.8, 1.0, 1.0, 0.6],
                                  "rateOverTime": 18, "shape": "Sphere", "shapeRadius": 1.0,
                                  "colorOverLifetime": [[1, 1, 1, 0], [1, 1, 1, 1], [1, 1, 1, 0]]}]}]},
            # A med kit's heal: red and pink sparks rising from the chest.
            {"name": "HealHearts", "position": [0, 0.2, 0], "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": False,
                             "startLifetime": [0.6, 1.1], "startSpeed": [1.2, 2.6], "startSize": [0.16, 0.34],
                             "startColor": [1.0, 0.3, 0.4, 1.0], "startColor2": [1.0, 0.7, 0.8, 1.0],
                             "gravityModifier": -0.1, "drag": 1.5, "simulationSpace": "World",
                             "rateOverTime": 0, "bursts": [{"time": 0, "count": 22}],
                             "shape": "Cone", "shapeAngle": 35, "shapeRadius": 0.35,
                             "sizeOverLifetime": [1.0, 1.2, 0.4],
                             "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0.9], [1, 1, 1, 0]]}]},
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


# ---- the hero's effects: ragdoll, shield, heal number, blood, the level's dust ----

# The dust poof of each stage colour scheme (tools/models/make_effects.py writes them).
sys.path.insert(0, HERE)
from make_effects import DUST_POOFS  # noqa: E402
import gltf  # noqa: E402

MODELS_DIR = os.path.normpath(os.path.join(OUT, "..", "..", "models", "weapons"))
# The hammer's glTF file by model name, filled as its template is made.
MODELS = {}

SHIELD_RADIUS = 1.4  # shells are turned just outside the bubble (about 1.1 across the body)


def heal_hearts():
    """A med kit's heal: hearts rise from the chest, the amount riding the first one. The hearts live in the
    system's own space, so the number (a child) can sit on a heart by its local position."""
    label = {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "+0", "font": "DejaVuSans-Bold", "fontSize": 64, "alignment": "MiddleCenter",
         "color": [1, 1, 1, 1], "wrap": False},
        {"type": "Outline", "effectColor": [0.55, 0.05, 0.15, 1], "effectDistance": [3, -3]}]}
    text = {"name": "HealText", "active": False, "scale": [0.1, 0.1, 0.1], "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [220, 110]},
        {"type": "Canvas", "renderMode": "WorldSpace", "unitsPerWorldUnit": 40, "sortingOrder": 6}],
        "children": [label]}
    ps = {"type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": False,
          "startLifetime": [1.0, 1.4], "startSpeed": [0.2, 0.6], "startSize": [0.34, 0.52],
          "startColor": [1.0, 0.35, 0.45, 1.0], "startColor2": [1.0, 0.6, 0.7, 1.0],
          "gravityModifier": -0.22, "drag": 1.2, "simulationSpace": "Local",
          "rateOverTime": 0, "bursts": [{"time": 0, "count": 1}, {"time": 0.12, "count": 3}, {"time": 0.3, "count": 3}],
          "shape": "Sphere", "shapeRadius": 0.35, "sizeOverLifetime": [0.6, 1.2, 1.0, 0.3],
          "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 0]], "materials": ["HealHeart"]}
    return {"name": "HealHearts", "position": [0, 0.3, 0],
            "components": [ps, {"type": "HealEffect", "_ps": "HealHearts", "_healValueText": "HealHearts/HealText/Label",
                                "_healValueTextOffsetFromHeart": [0, 0.05, -0.1]}],
            "children": [text]}


def blood():
    """The hero's blood when it dies: a red burst at the chest."""
    ps = {"type": "ParticleSystem", "duration": 0.3, "looping": False, "playOnAwake": False,
          "startLifetime": [0.4, 0.9], "startSpeed": [2.0, 5.5], "startSize": [0.08, 0.22],
          "gravityModifier": 1.4, "simulationSpace": "World", "rateOverTime": 0,
          "bursts": [{"time": 0, "count": 30}], "shape": "Sphere", "shapeRadius": 0.2,
          "sizeOverLifetime": [1.0, 0.5], "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]], "materials": ["Blood"]}
    return {"name": "Blood", "position": [0, 0.3, 0],
            "components": [ps, {"type": "EntityBlood", "bloodEffect": "Blood"}]}


def add_effects(template):
    """The effect components and objects on top of the hero's body and model."""
    root = template["objects"][0]
    comps = {c["type"]: c for c in root["components"]}
    player = comps["Player"]
    player["bloodEffect"] = "Blood"
    player["colorSchemesDustPoof"] = [{"ColorScheme": scheme, "dustPoof": poof} for scheme, poof in DUST_POOFS.items()]
    player["dustPoofParent"] = "DustPoof"
    children = root["children"]
    by_name = {c["name"]: c for c in children}
    by_name["Model"]["components"].append({"type": "Ragdoll"})
    by_name["JumpDust"]["components"].append({"type": "JumpExplosion", "JumpEffect": "JumpDust"})
    by_name["Shield"]["components"].append({"type": "Game.Shield", "_player": "", "_radius": SHIELD_RADIUS})
    at = children.index(by_name["HealHearts"])
    children[at] = heal_hearts()
    children.insert(at + 1, blood())
    # Where the level's dust poof is placed: at the feet, turned (as the plain dust) to puff upwards and out.
    children.insert(children.index(by_name["JumpDust"]) + 1,
                    {"name": "DustPoof", "position": [0, -0.85, 0], "rotation": [-90, 0, 0]})
    return template


def hammer():
    """The hammer booster's model: a dark grip, a steel head with gold bands; held like a weapon skin."""
    steel = {"type": "MeshRenderer", "mesh": "RoundedBox(0.25)", "materials": ["HammerHead"]}
    parts = [
        {"name": "Grip", "position": [0, 0.22, 0], "scale": [0.06, 0.42, 0.06],
         "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": ["HeroDark"]}]},
        {"name": "Head", "position": [0, 0.66, 0], "scale": [0.52, 0.26, 0.28], "components": [steel]},
        {"name": "BandLeft", "position": [-0.17, 0.66, 0], "scale": [0.05, 0.28, 0.3],
         "components": [{"type": "MeshRenderer", "mesh": "RoundedBox(0.3)", "materials": ["HammerBand"]}]},
        {"name": "BandRight", "position": [0.17, 0.66, 0], "scale": [0.05, 0.28, 0.3],
         "components": [{"type": "MeshRenderer", "mesh": "RoundedBox(0.3)", "materials": ["HammerBand"]}]},
    ]
    look = gltf.shape_look("WeaponLook_Hammer", parts, "Generated by tools/models/make_hero.py: the hammer booster's"
                           " look", MODELS)
    # "Model" is the one renderer whatever holds the hammer hides (the hammer pickup names it).
    return {"objects": [{
        "name": "HeroHammer", "rotation": [90, 0, 0],
        "children": [{"name": "Model", "components": [look]}],
    }]}


def hammer_appear():
    """Where the hammer appears above the hero: a flash of gold sparks and a short glow."""
    return {"objects": [{
        "name": "HammerAppear",
        "components": [{"type": "ParticleSystem", "duration": 0.5, "looping": False, "playOnAwake": True,
                        "startLifetime": [0.35, 0.8], "startSpeed": [2.0, 5.0], "startSize": [0.12, 0.3],
                        "startColor": [1.0, 0.85, 0.35, 1.0], "startColor2": [1.0, 1.0, 0.8, 1.0],
                        "drag": 3.0, "simulationSpace": "World", "rateOverTime": 0,
                        "bursts": [{"time": 0, "count": 30}], "shape": "Sphere", "shapeRadius": 0.3,
                        "sizeOverLifetime": [1.0, 0.7, 0.2], "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]]}],
        "children": [
            {"name": "Flash",
             "components": [{"type": "ParticleSystem", "duration": 0.3, "looping": False, "playOnAwake": True,
                             "startLifetime": [0.3, 0.3], "startSpeed": [0, 0], "startSize": [1.6, 1.6],
                             "startColor": [1.0, 0.9, 0.5, 0.7], "rateOverTime": 0,
                             "bursts": [{"time": 0, "count": 1}], "shape": "Point",
                             "sizeOverLifetime": [0.4, 1.2], "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]]}]},
        ],
    }]}


def outputs(_args=None):
    out = {os.path.join(OUT, name + ".json"): json.dumps(data, indent=1) + "\n"
           for name, data in (("Hero", add_effects(hero())), ("HeroHammer", hammer()))}
    out[os.path.join(OUT, "..", "effects", "HammerAppear.json")] = json.dumps(hammer_appear(), indent=1) + "\n"
    for look, text in sorted(MODELS.items()):
        out[os.path.join(MODELS_DIR, look + ".gltf")] = text
    return {os.path.normpath(k): v for k, v in out.items()}


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the hero, its hammer and the hammer's appearance effect.")
