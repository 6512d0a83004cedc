#!/usr/bin/env python3
"""Writes assets/scenes/AnimDemo.json: the hero and an enemy cycling through
their clips on a small stage and, with ragdoll=True, a ragdoll that is knocked
over and gets up. Run: python3 tools/anim/make_demo.py (--check: write nothing,
fail if the committed scene differs; --no-ragdoll: leave the ragdoll out)."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "scenes", "AnimDemo.json"))

# Writing or --check: see tools/common/generated.py.
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

CH = "Hips/Spine/Chest"
LIMBS = {
    "arms": [f"{CH}/{s}UpperArm/Mesh" for s in ("Left", "Right")] +
            [f"{CH}/{s}UpperArm/{s}LowerArm/Mesh" for s in ("Left", "Right")],
    "hands": [f"{CH}/{s}UpperArm/{s}LowerArm/{s}Hand/Mesh" for s in ("Left", "Right")],
    "legs": [f"Hips/{s}UpperLeg/Mesh" for s in ("Left", "Right")] +
            [f"Hips/{s}UpperLeg/{s}LowerLeg/Mesh" for s in ("Left", "Right")],
    "feet": [f"Hips/{s}UpperLeg/{s}LowerLeg/{s}Foot/Mesh" for s in ("Left", "Right")],
    "body": ["Hips/Pelvis", "Hips/Spine/Belly", f"{CH}/Torso"],
    "head": [f"{CH}/Head/Skull", f"{CH}/Head/Neck"],
    "visor": [f"{CH}/Head/Visor"],
}


def paint(scheme):
    s = {}
    for group, material in scheme.items():
        for path in LIMBS[group]:
            s[path + ":MeshRenderer"] = {"materials": [material]}
    return s


HERO = {"body": "HeroSuit", "arms": "HeroSuit", "legs": "HeroDark", "feet": "HeroDark", "hands": "HeroSkin",
        "head": "HeroSkin", "visor": "HeroAccent"}
ENEMY = {"body": "EnemyBody", "arms": "EnemyBody", "legs": "DemoMetal", "feet": "DemoMetal", "hands": "HeroSkin",
         "head": "HeroSkin", "visor": "DemoMetal"}


def character(name, rig, controller, x, facing, scheme):
    s = {"Animator": {"controller": controller}}
    s.update(paint(scheme))
    return {"template": rig, "name": name, "position": [x, 0, 0], "rotation": [0, facing, 0], "set": s}


def box(name, pos, scale, material, collider=False):
    comps = [{"type": "MeshRenderer", "mesh": "Box", "materials": [material]}]
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    return {"name": name, "position": pos, "scale": scale, "components": comps}


def scene(ragdoll):
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.3, -7.6], "rotation": [4, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 42, "nearClipPlane": 0.3, "farClipPlane": 100}]},
        {"name": "Sun", "position": [0, 10, 0], "rotation": [38, 35, 0],
         "components": [{"type": "Light", "color": "#fff0da", "intensity": 0.95}]},
        {"name": "Render Settings", "components": [
            {"type": "RenderSettings", "fog": True, "fogMode": "Linear", "fogColor": "#e9cfb6",
             "fogStartDistance": 18, "fogEndDistance": 95, "skybox": "DemoSky"}]},
        {"name": "Stage", "children": [
            box("Floor", [0, -0.2, 0.5], [18, 0.4, 5], "DemoFloor", collider=ragdoll),
            box("Back Wall", [0, 2.6, 3.2], [18, 5.6, 0.4], "DemoWall"),
            box("Stripe", [0, 1.1, 2.98], [18, 0.14, 0.06], "DemoWallStripe"),
        ]},
        character("Hero", "Humanoid", "AnimDemoHero", -3.0 if ragdoll else -1.8, 90, HERO),
        character("Enemy", "Humanoid", "AnimDemoEnemy", 0.0 if ragdoll else 1.8, -90, ENEMY),
    ]
    if ragdoll:
        objects.append(character("Ragdoll", "HumanoidRagdoll", "AnimDemoRagdoll", 3.0, -90, ENEMY))
        objects.append({"name": "Ragdoll Demo", "components": [
            {"type": "RagdollDemo", "target": "Ragdoll", "impulse": [-2.2, 1.2, 0]}]})
    return {"objects": objects}


def outputs(args):
    return {OUT: json.dumps(scene(not args.no_ragdoll), indent=1) + "\n"}


def arguments(parser):
    parser.add_argument("--no-ragdoll", action="store_true", help="leave the ragdoll out of the scene")


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes assets/scenes/AnimDemo.json.", arguments)
