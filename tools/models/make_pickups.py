#!/usr/bin/env python3
"""Writes the pickup templates (assets/templates/pickups/) and the coin amounts
(assets/config/pickups/).

A pickup is a trigger sphere on the layer "Pickup" that the hero (tagged
"Player") flies into, a small model made of the engine's primitive meshes that
turns slowly, the burst of sparks it gives when taken and its sound. Models face
the camera (which looks along +z), so the side with the emblem is at -z. Booster
pickups sit on a coloured halo in their button's colour, so a player reads the
kind from afar before reading the shape.
Run: python3 tools/models/make_pickups.py (--check: write nothing, fail if the
committed files differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
TEMPLATES = os.path.join(ASSETS, "templates", "pickups")
CONFIG = os.path.join(ASSETS, "config", "pickups")

sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

# The colours of the booster buttons (tools/ui/gen_ui_templates.py), for the halos.
HAMMER_BLUE = [0.3, 0.45, 1.0, 0.45]
MEDKIT_RED = [1.0, 0.25, 0.35, 0.45]
SHIELD_CYAN = [0.2, 0.75, 1.0, 0.45]
GOLD = [1.0, 0.82, 0.3, 0.5]
HEART_PINK = [1.0, 0.4, 0.55, 0.5]

# The coin amounts a coin pickup can carry (a chest may roll another for its own coin).
COINS = {"CoinsSmall": 10, "CoinsBig": 25}


def part(name, mesh, material, pos, scale, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material]}]}
    if rot:
        o["rotation"] = rot
    return o


def halo(color):
    # One soft disc behind the model, always there while the pickup waits.
    return {"name": "Halo", "position": [0, 0, 0.35],
            "components": [{"type": "ParticleSystem", "duration": 1.0, "looping": True, "playOnAwake": True,
                            "startLifetime": [1.0, 1.0], "startSpeed": [0, 0], "startSize": [1.5, 1.5],
                            "startColor": color, "rateOverTime": 2, "maxParticles": 3, "shape": "Point",
                            "sizeOverLifetime": [0.9, 1.05, 0.9],
                            "colorOverLifetime": [[1, 1, 1, 0], [1, 1, 1, 1], [1, 1, 1, 0]],
                            "simulationSpace": "Local"}]}


def sparks(color):
    return {"name": "Sparks", "rotation": [-90, 0, 0],
            "components": [{"type": "ParticleSystem", "duration": 0.5, "looping": False, "playOnAwake": False,
                            "startLifetime": [0.35, 0.7], "startSpeed": [2.5, 5.5], "startSize": [0.12, 0.28],
                            "startColor": color[:3] + [1.0], "startColor2": [1, 1, 1, 1],
                            "drag": 3.0, "gravityModifier": 0.3, "simulationSpace": "World", "rateOverTime": 0,
                            "bursts": [{"time": 0, "count": 26}], "shape": "Sphere", "shapeRadius": 0.25,
                            "sizeOverLifetime": [1.0, 0.6, 0.1], "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]]}]}


def pickup(name, component, model_parts, color, sound, spin=0):
    # Models are built about 0.6 units across and shown a third larger, so they read at phone size.
    model = {"name": "Model", "scale": [1.35, 1.35, 1.35], "children": model_parts}
    children = [model]
    renderers = ["Model/" + p["name"] for p in model_parts if p.get("components")]
    children.append(halo(color))
    renderers.append("Halo")
    children.append(sparks(color))
    comp = dict(component)
    # Coins turn while they wait, so they glint; the others keep their emblem to the camera.
    comp.update({"renderers": renderers, "_audioSource": "", "_pickupSound": sound, "particleEffect": "Sparks",
                 "spinSpeed": spin})
    return {"objects": [{
        "name": name, "layer": "Pickup",
        "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.65},
            {"type": "AudioSource", "playOnAwake": False, "volume": 0.9},
            comp,
        ],
        "children": children,
    }]}


def heart():
    parts = [part("LeftLobe", "Sphere", "PickupHeart", [-0.14, 0.08, 0], [0.34, 0.34, 0.26]),
             part("RightLobe", "Sphere", "PickupHeart", [0.14, 0.08, 0], [0.34, 0.34, 0.26]),
             part("Point", "RoundedBox(0.25)", "PickupHeart", [0, -0.1, 0], [0.33, 0.33, 0.24], [0, 0, 45]),
             part("Shine", "Sphere", "PickupShine", [-0.16, 0.16, -0.1], [0.09, 0.07, 0.05])]
    return pickup("HeartPickup", {"type": "HeartPickup", "HeartAmount": 20}, parts, HEART_PINK, "booster")


def coins(name, data, size):
    s = size
    parts = [part("Coin", "Cylinder", "PickupGold", [0, 0, 0], [0.5 * s, 0.05 * s, 0.5 * s], [90, 0, 0]),
             part("Face", "Cylinder", "PickupGoldDark", [0, 0, -0.02 * s], [0.36 * s, 0.05 * s, 0.36 * s], [90, 0, 0]),
             part("Mark", "RoundedBox(0.3)", "PickupGold", [0, 0, -0.05 * s], [0.08 * s, 0.22 * s, 0.04 * s])]
    return pickup(name, {"type": "CoinsPickup", "Data": data, "_animTime": 0.6}, parts, GOLD, "coin", spin=120)


def hammer():
    parts = [{"name": "Hammer", "template": "HeroHammer", "position": [-0.26, -0.31, 0], "rotation": [0, 0, -40],
              "scale": [0.95, 0.95, 0.95]}]
    t = pickup("HammerPickup", {"type": "HammerPickup", "HammerData": "Hammer", "_boosterAnimTime": 0.7},
               parts, HAMMER_BLUE, "booster")
    # The nested hammer's own renderers hide with the pickup.
    comp = t["objects"][0]["components"][2]
    comp["renderers"] = ["Model/Hammer/Grip", "Model/Hammer/Head", "Model/Hammer/BandLeft", "Model/Hammer/BandRight",
                         "Halo"]
    return t


def medkit():
    parts = [part("Case", "RoundedBox(0.3)", "PickupWhite", [0, 0, 0], [0.6, 0.44, 0.24]),
             part("Handle", "RoundedBox(0.4)", "PickupRed", [0, 0.26, 0], [0.24, 0.08, 0.08]),
             part("CrossBar", "RoundedBox(0.2)", "PickupRed", [0, 0, -0.12], [0.3, 0.09, 0.04]),
             part("CrossPost", "RoundedBox(0.2)", "PickupRed", [0, 0, -0.12], [0.09, 0.3, 0.04])]
    return pickup("MedKitPickup", {"type": "MedKitPickup", "MedKitData": "MedKit", "_medKitAnimTime": 0.7},
                  parts, MEDKIT_RED, "booster")


def shield():
    parts = [part("Rim", "Cylinder", "PickupGold", [0, 0, 0.02], [0.62, 0.05, 0.7], [90, 0, 0]),
             part("Face", "Cylinder", "PickupBlue", [0, 0, -0.01], [0.54, 0.05, 0.62], [90, 0, 0]),
             part("Boss", "Sphere", "PickupGold", [0, 0.02, -0.05], [0.16, 0.16, 0.08]),
             part("Stripe", "RoundedBox(0.2)", "PickupWhite", [0, 0, -0.04], [0.07, 0.5, 0.03])]
    return pickup("ShieldPickup", {"type": "ShieldPickup", "ShieldData": "Shield", "_boosterAnimTime": 0.7},
                  parts, SHIELD_CYAN, "booster")


def outputs(_args=None):
    out = {}
    for name, data in (("HeartPickup", heart()), ("CoinsPickup", coins("CoinsPickup", "CoinsSmall", 1.0)),
                       ("CoinsPickupBig", coins("CoinsPickupBig", "CoinsBig", 1.3)),
                       ("HammerPickup", hammer()), ("MedKitPickup", medkit()), ("ShieldPickup", shield())):
        out[os.path.join(TEMPLATES, name + ".json")] = json.dumps(data, indent=1) + "\n"
    for name, n in COINS.items():
        out[os.path.join(CONFIG, name + ".json")] = json.dumps({"type": "CoinsPickupData", "Coins": n}, indent=1) + "\n"
    return out


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the pickup templates and their coin amounts.")
