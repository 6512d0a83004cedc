#!/usr/bin/env python3
"""Writes the wood chest, the chest items and the key (assets/templates/chests/),
the chests' materials (assets/materials/Chest*.json) and the drop table
(assets/config/ChestItemsDropChanceConfig.json).

A wood chest stands on the floor: a box of planks with dark bands and a gold
clasp, solid on the layer "Chest" (the hero's attack test finds it by touch, as it
finds glass), bursting into splinters and letting the hero through. A chest item is an inactive
object the chest holds: its root names what it releases, its child is the pickup
(templates/pickups/) or the key. The key is a small gold key that vanishes in a
golden burst the moment its chest breaks (the key itself goes to the profile).
Models face the camera (which looks along +z): the clasp is at -z.
Run: python3 tools/models/make_chests.py (--check: write nothing, fail if the
committed files differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
TEMPLATES = os.path.join(ASSETS, "templates", "chests")
MATERIALS = os.path.join(ASSETS, "materials")
CONFIG = os.path.join(ASSETS, "config")

sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

MATERIAL_DATA = {
    "ChestWood": {"shader": "lit", "color": "#b0703a", "floats": {"_Glossiness": 0.2, "_Outline": 0.02}},
    "ChestWoodDark": {"shader": "lit", "color": "#5e3518", "floats": {"_Glossiness": 0.15, "_Outline": 0.02}},
    "ChestSplinter": {"shader": "transparent", "color": [0.68, 0.44, 0.22, 0.9]},
    "KeySpark": {"shader": "transparent", "color": [1.0, 0.85, 0.35, 0.95]},
}

# The chest, about 1.1 units wide and 0.8 high, its origin on the floor.
W, H, D = 1.1, 0.8, 0.8


def part(name, mesh, material, pos, scale, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material]}]}
    if rot:
        o["rotation"] = rot
    return o


def burst(name, material, count, size, speed, color=None, gravity=1.2):
    ps = {"type": "ParticleSystem", "duration": 0.5, "looping": False, "playOnAwake": False,
          "startLifetime": [0.6, 1.2], "startSpeed": speed, "startSize": size,
          "startRotation": [0, 360], "rotationSpeed": [-540, 540], "gravityModifier": gravity,
          "simulationSpace": "World", "rateOverTime": 0, "bursts": [{"time": 0, "count": count}],
          "shape": "Box", "shapeBox": [W, H, 0.6],
          "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]], "materials": [material]}
    if color:
        ps["startColor"] = color
    return {"name": name, "position": [0, H / 2, 0], "components": [ps]}


def wood_chest():
    parts = [
        part("Box", "RoundedBox(0.08)", "ChestWood", [0, 0.3, 0], [W, 0.6, D]),
        part("Lid", "RoundedBox(0.12)", "ChestWood", [0, 0.7, 0], [W * 1.04, 0.24, D * 1.04]),
        part("Rim", "Box", "ChestWoodDark", [0, 0.585, 0], [W * 1.06, 0.05, D * 1.06]),
        part("BandLeft", "Box", "ChestWoodDark", [-W * 0.32, 0.42, 0], [0.1, 0.86, D * 1.08]),
        part("BandRight", "Box", "ChestWoodDark", [W * 0.32, 0.42, 0], [0.1, 0.86, D * 1.08]),
        part("Plank", "Box", "ChestWoodDark", [0, 0.3, -D / 2 - 0.005], [W * 0.9, 0.03, 0.02]),
        part("Clasp", "RoundedBox(0.3)", "PickupGold", [0, 0.56, -D / 2 - 0.05], [0.2, 0.24, 0.08]),
        part("Keyhole", "Box", "ChestWoodDark", [0, 0.53, -D / 2 - 0.095], [0.04, 0.09, 0.01]),
    ]
    renderers = ["Model/" + p["name"] for p in parts]
    return {"objects": [{
        "name": "WoodChest", "layer": "Chest",
        "components": [
            {"type": "BoxCollider", "center": [0, 0.42, 0], "size": [W * 1.1, 0.9, 1.6]},
            {"type": "WoodChest", "particleSystem": "Burst", "colliders": [""], "renderers": renderers},
        ],
        "children": [
            {"name": "Model", "children": parts},
            burst("Burst", "ChestSplinter", 30, [0.1, 0.26], [2.5, 6.0]),
        ],
    }]}


def key_model():
    return [part("Bow", "Cylinder", "PickupGold", [-0.16, 0, 0], [0.26, 0.06, 0.26], [90, 0, 0]),
            part("Hole", "Cylinder", "PickupGoldDark", [-0.16, 0, -0.035], [0.11, 0.02, 0.11], [90, 0, 0]),
            part("Shaft", "RoundedBox(0.3)", "PickupGold", [0.1, 0, 0], [0.34, 0.07, 0.06]),
            part("Tooth", "RoundedBox(0.3)", "PickupGold", [0.22, -0.07, 0], [0.06, 0.12, 0.06])]


def key_item():
    model = key_model()
    key = {"name": "Key", "layer": "Pickup",
           "components": [
               {"type": "SphereCollider", "isTrigger": True, "radius": 0.4, "enabled": False},
               {"type": "Key", "particleSystem": "Key/Sparks", "renderer": "Key/Model/Shaft", "collider": "Key"},
           ],
           "children": [
               {"name": "Model", "scale": [1.4, 1.4, 1.4], "children": model},
               {"name": "Sparks", "components": [{
                   "type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": False,
                   "startLifetime": [0.4, 0.9], "startSpeed": [2.0, 5.0], "startSize": [0.12, 0.3],
                   "startColor": [1, 0.86, 0.35, 1], "startColor2": [1, 1, 1, 1], "drag": 2.5,
                   "gravityModifier": -0.2, "simulationSpace": "World", "rateOverTime": 0,
                   "bursts": [{"time": 0, "count": 40}], "shape": "Sphere", "shapeRadius": 0.3,
                   "sizeOverLifetime": [1.0, 0.7, 0.1], "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]],
                   "materials": ["KeySpark"]}]},
           ]}
    return {"objects": [{"name": "KeyChestItem", "components": [{"type": "KeyChestItem", "Key": "Key"}],
                         "children": [key]}]}


# Chest item name -> (its component, the field naming the pickup, the pickup template).
ITEMS = {
    "HeartChestItem": ("HeartChestItem", "HeartPickup", "HeartPickup"),
    "CoinsChestItem": ("CoinsChestItem", "CoinsPickup", "CoinsPickup"),
    "HammerChestItem": ("HammerChestItem", "HammerPickup", "HammerPickup"),
    "MedKitChestItem": ("MedKitChestItem", "MedKitPickup", "MedKitPickup"),
    "ShieldChestItem": ("ShieldChestItem", "ShieldPickup", "ShieldPickup"),
}


def pickup_item(name):
    component, field, pickup = ITEMS[name]
    # The pickup floats a little above the chest's item point, where the lid was.
    return {"objects": [{"name": name, "components": [{"type": component, field: "Pickup"}],
                         "children": [{"name": "Pickup", "template": pickup, "position": [0, 0.5, 0]}]}]}


def drop_table():
    """Item weights and coin amounts per level and stage (stages 1 to 7; the opening has none).
    Early levels favour hearts and coins; boosters grow likelier with the level, and the
    boss stage drops one item more. Levels past 3 repeat level 3."""
    def stage(level, s):
        boost = 1 + 0.5 * (level - 1)
        return {"Stage": s, "Value": {
            "ChestItemDropChances": [
                {"ChestItemPrefab": "CoinsChestItem", "Chance": 40},
                {"ChestItemPrefab": "HeartChestItem", "Chance": 25},
                {"ChestItemPrefab": "MedKitChestItem", "Chance": 12 * boost},
                {"ChestItemPrefab": "ShieldChestItem", "Chance": 10 * boost},
                {"ChestItemPrefab": "HammerChestItem", "Chance": 8 * boost},
            ],
            "CoinsDropChances": [{"Coins": 10, "Chance": 60}, {"Coins": 25, "Chance": 30}, {"Coins": 50, "Chance": 10}],
            "ChestItemsDropsAmount": 3 if s == 7 else 2,
        }}
    levels = [{"Level": level, "ValuesOnStages": [stage(level, s) for s in range(0, 8)]} for level in (1, 2, 3)]
    return {"type": "ChestItemsDropChanceInGameConfig",
            "//": drop_table.__doc__.strip().replace("\n    ", " "),
            "RepeatFromLevel": 3, "ValuesOnLevels": levels}


def outputs(_args=None):
    out = {}
    templates = {"WoodChest": wood_chest(), "KeyChestItem": key_item()}
    for name in ITEMS:
        templates[name] = pickup_item(name)
    for name, data in templates.items():
        out[os.path.join(TEMPLATES, name + ".json")] = json.dumps(data, indent=1) + "\n"
    for name, data in MATERIAL_DATA.items():
        out[os.path.join(MATERIALS, name + ".json")] = json.dumps(data) + "\n"
    out[os.path.join(CONFIG, "ChestItemsDropChanceConfig.json")] = json.dumps(drop_table(), indent=1) + "\n"
    return out


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the wood chest, its items, the key and the drop table.")
