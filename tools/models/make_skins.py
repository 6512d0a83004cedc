#!/usr/bin/env python3
"""Writes the hero and weapon skins: their models, templates, materials, records and the catalogue.

A hero skin is a model whose parts are bound to the shared humanoid rig's bones
(tools/anim/make_rigs.py), so the hero's SkinnedMeshRenderer wears it and the
animation poses it. Each skin brings its own colours as the model's material
slots and its own silhouette: hats, capes, armour, coats. The hero is seen from
the side at about 150 pixels tall, so what tells skins apart must read in
profile: a brim, a plume, horns, a cape or coat tails behind, a beard in front.

A weapon skin is a template put in the hero's sword hand: the blade's look on
"Model" (materials named mat_weapon_*, which the after-reward panel outlines), the
additive glow's look on "Glow", drawn at sorting order 15, and a swing effect
template (particles in world space that trail the blade). Each look is one glTF
model of the engine's shapes (every part naming its shape, so drawing stays
instanced) drawn by one MeshRenderer with the model's materials in slot order.

Writes, under assets/:
  models/skins/Hero_<Name>.gltf          the hero skins' models (glTF, through tools/models/gltf.py)
  templates/skins/HeroSkin_<Name>.json   a SkinnedMeshRenderer naming the model
  models/weapons/WeaponLook_<Name>.gltf  a weapon's blade, grip and guard
  models/weapons/WeaponGlow_<Name>.gltf  its glow
  templates/skins/Weapon_<Name>.json     the weapons, drawing those two models
  templates/skins/WeaponVfx_<Name>.json  the swing effects
  templates/skins/SkinDisplayHero.json   the rig the reward panel and the portraits dress
  materials/skins/*.json                 every skin's materials
  config/skins/Skin_<Name>.json          the CharacterSkin and WeaponSkin records
  config/skins/SkinCatalogue.json        shop order, defaults and the offer sequence
Run: python3 tools/models/make_skins.py (--check: write nothing, fail if a committed file differs).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

sys.path.insert(0, os.path.join(HERE, "..", "anim"))
from make_rigs import BONES  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402
sys.path.insert(0, HERE)
import gltf  # noqa: E402

LIMB_KINDS = ("UpperArm", "LowerArm", "Hand", "UpperLeg", "LowerLeg", "Foot")


def kind_of(bone):
    for k in LIMB_KINDS:
        if bone.endswith(k):
            return k
    return bone


def P(name, mesh, pos, scale, slot, rot=None):
    """One model part: (name, mesh, position, scale, material slot, rotation)."""
    return (name, mesh, pos, scale, slot, rot)


# The body every hero skin starts from, by bone kind. Slots are names resolved
# through the skin's palette: suit, skin (face and hands), dark, accent, metal, glow.
def base_body(suit="suit", legs="dark", shins="suit", arms="suit", forearms="dark", feet="dark"):
    return {
        "Hips": [P("Pelvis", "RoundedBox(0.3)", [0, 0, 0], [0.33, 0.21, 0.22], suit),
                 P("Belt", "RoundedBox(0.3)", [0, 0.09, 0], [0.35, 0.06, 0.24], "dark")],
        "Spine": [P("Belly", "RoundedBox(0.3)", [0, 0.1, 0], [0.31, 0.22, 0.2], suit)],
        "Chest": [P("Torso", "RoundedBox(0.3)", [0, 0.13, 0], [0.44, 0.33, 0.25], suit)],
        "Head": [P("Neck", "Cylinder", [0, 0.03, 0], [0.09, 0.04, 0.09], "skin"),
                 P("Skull", "Sphere", [0, 0.15, 0], [0.25, 0.28, 0.26], "skin")],
        "UpperArm": [P("Arm", "Capsule", [0, -0.14, 0], [0.11, 0.15, 0.11], arms)],
        "LowerArm": [P("Forearm", "Capsule", [0, -0.13, 0], [0.09, 0.14, 0.09], forearms)],
        "Hand": [P("Hand", "Sphere", [0, -0.05, 0], [0.09, 0.11, 0.09], "skin")],
        "UpperLeg": [P("Thigh", "Capsule", [0, -0.21, 0], [0.15, 0.22, 0.15], legs)],
        "LowerLeg": [P("Shin", "Capsule", [0, -0.21, 0], [0.12, 0.22, 0.12], shins)],
        "Foot": [P("Foot", "RoundedBox(0.3)", [0, -0.03, 0.06], [0.12, 0.08, 0.26], feet)],
    }


def lit(color, gloss=0.35, rim=None, outline=0.02):
    m = {"shader": "lit", "color": color, "floats": {"_Glossiness": gloss, "_Fade": 1, "_Outline": outline}}
    if rim:
        m["colors"] = {"_RimColor": rim}
    return m


def unlit(color):
    return {"shader": "unlit", "color": color, "floats": {"_Fade": 1}}


def additive(rgba):
    return {"shader": "additive", "color": rgba}


# ---- hero skins ----------------------------------------------------------------------------------

HERO_SKINS = []


def hero_skin(name, skin_id, palette, body, extras, unlock):
    """palette: slot name -> material; body: bone kind -> parts; extras: bone (kind or exact) -> parts."""
    HERO_SKINS.append({"name": name, "id": skin_id, "palette": palette, "body": body, "extras": extras,
                       "unlock": unlock})


SKIN_RIM = [1.0, 0.9, 0.8, 0.35]

# The kestrel: the hero as the game introduces him (hooded, visor, scarf with a flying tail).
hero_skin("Kestrel", 1, {
    "suit": lit("#2f3650", rim=[0.75, 0.85, 1.0, 0.45]), "skin": lit("#f0c08c", 0.2, SKIN_RIM),
    "dark": lit("#1c1f2b", 0.5), "accent": lit("#ef476f", 0.4),
}, base_body(), {
    "Chest": [P("Scarf", "RoundedBox(0.4)", [0, 0.29, 0], [0.3, 0.08, 0.27], "accent"),
              P("ScarfTail", "RoundedBox(0.4)", [0.06, 0.2, -0.15], [0.09, 0.28, 0.04], "accent", [-30, 0, -12])],
    "Head": [P("Hood", "Sphere", [0, 0.2, -0.025], [0.27, 0.22, 0.28], "dark"),
             P("Visor", "RoundedBox(0.45)", [0, 0.15, 0.115], [0.2, 0.06, 0.05], "accent")],
}, {"default": True})

# The ronin: a wide straw hat, a brown kimono with wide sleeves and a red sash.
hero_skin("Ronin", 2, {
    "suit": lit("#6b5b4b", 0.2), "skin": lit("#e8b98a", 0.2, SKIN_RIM), "dark": lit("#2b2420", 0.3),
    "accent": lit("#c0392b", 0.35), "straw": lit("#d8b76a", 0.15, [1.0, 0.95, 0.7, 0.4]),
}, base_body(legs="suit", shins="dark", forearms="suit"), {
    "Hips": [P("Sash", "RoundedBox(0.3)", [0, 0.1, 0], [0.37, 0.1, 0.26], "accent"),
             P("SashTail", "RoundedBox(0.3)", [0.09, -0.04, -0.13], [0.07, 0.22, 0.03], "accent", [-15, 0, 8]),
             P("Hakama", "Cone", [0, -0.18, 0], [0.46, 0.46, 0.36], "dark")],
    "Chest": [P("Collar", "RoundedBox(0.3)", [0, 0.26, 0.05], [0.3, 0.08, 0.2], "skin", [20, 0, 0])],
    "LowerArm": [P("Sleeve", "Cylinder", [0, -0.06, 0], [0.17, 0.1, 0.17], "suit")],
    "Head": [P("Hair", "Sphere", [0, 0.19, -0.03], [0.26, 0.22, 0.27], "dark"),
             P("HatBrim", "Cone", [0, 0.3, 0], [0.66, 0.12, 0.66], "straw"),
             P("HatCrown", "Cone", [0, 0.37, 0], [0.26, 0.12, 0.26], "straw"),
             P("HatBand", "Cylinder", [0, 0.26, 0], [0.2, 0.012, 0.2], "accent")],
}, {"ForCoins": True, "Price": 500})

# The knight: steel plate and helmet with a plume, pauldrons, a long red cape.
hero_skin("Knight", 3, {
    "suit": lit("#5b6170", 0.4), "skin": lit("#f0c08c", 0.2, SKIN_RIM), "dark": lit("#2a2d36", 0.4),
    "accent": lit("#b3202a", 0.3), "metal": lit("#98a3b3", 0.85, [0.85, 0.92, 1.0, 0.5]),
    "glow": unlit("#fff2b0"),
}, base_body(suit="metal", legs="suit", shins="metal", arms="suit", forearms="metal", feet="metal"), {
    "Chest": [P("Breastplate", "RoundedBox(0.35)", [0, 0.13, 0.02], [0.47, 0.36, 0.29], "metal"),
              # A cape reads in profile only with depth: a flattened cone behind the back, flaring to the knees.
              P("Cape", "Cone", [0, -0.33, -0.13], [0.5, 0.98, 0.36], "accent", [8, 0, 0]),
              P("CapeClasp", "Sphere", [0, 0.27, -0.13], [0.36, 0.07, 0.09], "accent")],
    "UpperArm": [P("Pauldron", "Sphere", [0, -0.01, 0], [0.19, 0.14, 0.19], "metal")],
    "Head": [P("Helm", "Sphere", [0, 0.16, 0], [0.29, 0.31, 0.3], "metal"),
             P("Slit", "RoundedBox(0.4)", [0, 0.16, 0.14], [0.18, 0.035, 0.03], "dark"),
             P("Crest", "RoundedBox(0.3)", [0, 0.3, -0.01], [0.035, 0.06, 0.26], "metal"),
             P("Plume", "RoundedBox(0.45)", [0, 0.36, -0.1], [0.06, 0.12, 0.3], "accent", [-25, 0, 0])],
}, {"ForAds": True, "NeedViewCount": 3})

# The shadow: all black, a horned hood, glowing violet eyes and a long tattered cape.
hero_skin("Shadow", 4, {
    "suit": lit("#1a1624", 0.3, [0.6, 0.4, 0.9, 0.5]), "skin": lit("#7a6a8a", 0.2), "dark": lit("#0b0a10", 0.4),
    "accent": lit("#5b2a86", 0.4), "glow": unlit("#d9a6ff"),
}, base_body(legs="suit", shins="dark", forearms="suit"), {
    "Chest": [P("Cape", "Cone", [0, -0.36, -0.15], [0.54, 1.05, 0.42], "dark", [12, 0, 0]),
              P("CapeShred", "Cone", [-0.1, -0.95, -0.3], [0.14, 0.3, 0.12], "dark", [196, 0, 0]),
              P("CapeShred2", "Cone", [0.1, -0.9, -0.36], [0.12, 0.26, 0.1], "dark", [200, 0, 0]),
              P("Mantle", "RoundedBox(0.4)", [0, 0.25, -0.01], [0.5, 0.1, 0.3], "accent")],
    "Head": [P("Hood", "Sphere", [0, 0.18, -0.02], [0.3, 0.3, 0.31], "dark"),
             P("HoodPeak", "Cone", [0, 0.28, -0.12], [0.16, 0.3, 0.16], "dark", [-65, 0, 0]),
             P("Mask", "RoundedBox(0.4)", [0, 0.1, 0.12], [0.2, 0.12, 0.05], "suit"),
             P("EyeL", "Sphere", [-0.05, 0.17, 0.13], [0.06, 0.03, 0.03], "glow"),
             P("EyeR", "Sphere", [0.05, 0.17, 0.13], [0.06, 0.03, 0.03], "glow")],
}, {})

# The pirate: a tricorne, a long red coat with tails and gold buttons, an eye patch.
hero_skin("Pirate", 5, {
    "suit": lit("#8c1c2b", 0.3), "skin": lit("#e8b48a", 0.2, SKIN_RIM), "dark": lit("#24170f", 0.4),
    "accent": lit("#f2c14e", 0.7, [1.0, 0.95, 0.6, 0.5]), "leather": lit("#5a3b22", 0.3), "shirt": lit("#efe6d2", 0.2),
}, base_body(legs="shirt", shins="leather", forearms="suit", feet="leather"), {
    "Hips": [P("CoatTails", "Cone", [0, -0.24, -0.09], [0.4, 0.52, 0.34], "suit", [10, 0, 0]),
             P("Buckle", "RoundedBox(0.3)", [0, 0.09, 0.12], [0.08, 0.06, 0.02], "accent")],
    "Chest": [P("Shirt", "RoundedBox(0.3)", [0, 0.2, 0.11], [0.14, 0.18, 0.05], "shirt"),
              P("Button1", "Sphere", [0.1, 0.16, 0.13], [0.04, 0.04, 0.03], "accent"),
              P("Button2", "Sphere", [0.1, 0.06, 0.13], [0.04, 0.04, 0.03], "accent"),
              P("Lapels", "RoundedBox(0.3)", [0, 0.27, 0.02], [0.46, 0.08, 0.27], "suit")],
    "LowerArm": [P("Cuff", "Cylinder", [0, -0.2, 0], [0.12, 0.04, 0.12], "accent")],
    "Head": [P("Hair", "Sphere", [0, 0.15, -0.05], [0.26, 0.24, 0.24], "dark"),
             P("Brim", "Cylinder", [0, 0.27, 0], [0.44, 0.02, 0.38], "dark"),
             P("Crown", "Cylinder", [0, 0.32, 0], [0.25, 0.06, 0.25], "dark"),
             P("BrimFront", "RoundedBox(0.3)", [0, 0.3, 0.16], [0.3, 0.06, 0.05], "dark", [-30, 0, 0]),
             P("Trim", "Cylinder", [0, 0.285, 0], [0.27, 0.012, 0.27], "accent"),
             P("Patch", "RoundedBox(0.3)", [0.055, 0.17, 0.12], [0.07, 0.06, 0.03], "dark"),
             P("Strap", "RoundedBox(0.2)", [0, 0.2, 0.0], [0.27, 0.02, 0.27], "dark", [0, 0, -20])],
}, {"ForCoins": True, "Price": 1200})

# The cyber: white armour, a full helmet with a cyan visor and an antenna, jet pack.
hero_skin("Cyber", 6, {
    "suit": lit("#e8edf3", 0.6, [0.6, 0.95, 1.0, 0.5]), "skin": lit("#c9d3dc", 0.4), "dark": lit("#2a3340", 0.5),
    "accent": lit("#19c3d8", 0.5), "metal": lit("#8fa1b3", 0.8), "glow": unlit("#7ffaff"),
}, base_body(legs="dark", shins="suit", arms="dark", forearms="suit", feet="suit"), {
    "Chest": [P("ChestPlate", "RoundedBox(0.35)", [0, 0.14, 0.02], [0.46, 0.32, 0.28], "suit"),
              P("Core", "Sphere", [0, 0.16, 0.16], [0.08, 0.08, 0.03], "glow"),
              P("Pack", "RoundedBox(0.3)", [0, 0.12, -0.19], [0.32, 0.32, 0.13], "metal"),
              P("JetL", "Cylinder", [-0.09, -0.06, -0.22], [0.07, 0.08, 0.07], "dark"),
              P("JetR", "Cylinder", [0.09, -0.06, -0.22], [0.07, 0.08, 0.07], "dark"),
              P("FlameL", "Cone", [-0.09, -0.18, -0.22], [0.05, 0.08, 0.05], "glow", [180, 0, 0]),
              P("FlameR", "Cone", [0.09, -0.18, -0.22], [0.05, 0.08, 0.05], "glow", [180, 0, 0])],
    "UpperArm": [P("Shoulder", "RoundedBox(0.4)", [0, -0.03, 0], [0.16, 0.12, 0.16], "suit")],
    "Head": [P("Helmet", "Sphere", [0, 0.16, 0], [0.3, 0.31, 0.31], "suit"),
             P("Visor", "RoundedBox(0.45)", [0, 0.15, 0.12], [0.25, 0.08, 0.08], "glow"),
             P("EarL", "Cylinder", [-0.15, 0.15, 0], [0.06, 0.03, 0.06], "accent", [0, 0, 90]),
             P("EarR", "Cylinder", [0.15, 0.15, 0], [0.06, 0.03, 0.06], "accent", [0, 0, 90]),
             P("Antenna", "Cylinder", [0.1, 0.36, -0.06], [0.015, 0.09, 0.015], "metal"),
             P("AntennaTip", "Sphere", [0.1, 0.46, -0.06], [0.035, 0.035, 0.035], "glow")],
}, {"ForInApps": True})

# The viking: a horned iron helmet, a braided orange beard, a fur mantle and a green tunic.
hero_skin("Viking", 7, {
    "suit": lit("#5e7a4b", 0.2), "skin": lit("#f1c7a0", 0.2, SKIN_RIM), "dark": lit("#3b2a1e", 0.3),
    "accent": lit("#d66a1f", 0.3), "metal": lit("#a7adb3", 0.75), "fur": lit("#8a6a4a", 0.05, [1.0, 0.9, 0.7, 0.3]),
    "horn": lit("#efe3c8", 0.4),
}, base_body(legs="dark", shins="fur", forearms="dark"), {
    "Hips": [P("Kilt", "Cone", [0, -0.12, 0], [0.42, 0.32, 0.34], "suit")],
    "Chest": [P("Mantle", "RoundedBox(0.45)", [0, 0.24, -0.03], [0.62, 0.16, 0.36], "fur"),
              P("Cloak", "Cone", [0, -0.22, -0.12], [0.5, 0.7, 0.3], "fur", [8, 0, 0]),
              P("Strap", "RoundedBox(0.2)", [0, 0.12, 0.0], [0.46, 0.06, 0.27], "dark", [0, 0, 35])],
    "LowerArm": [P("Bracer", "Cylinder", [0, -0.12, 0], [0.11, 0.07, 0.11], "metal")],
    "Head": [P("Helm", "Sphere", [0, 0.2, 0], [0.29, 0.22, 0.3], "metal"),
             P("Nasal", "RoundedBox(0.3)", [0, 0.14, 0.14], [0.03, 0.1, 0.02], "metal"),
             # Up and a little forward, so the pair stands over the helmet in profile.
             P("HornL", "Cone", [-0.15, 0.36, 0.05], [0.08, 0.28, 0.08], "horn", [18, 0, 22]),
             P("HornR", "Cone", [0.15, 0.36, 0.05], [0.08, 0.28, 0.08], "horn", [18, 0, -22]),
             P("Beard", "RoundedBox(0.4)", [0, 0.04, 0.11], [0.21, 0.17, 0.11], "accent", [12, 0, 0]),
             P("Braid", "Capsule", [0, -0.08, 0.15], [0.05, 0.07, 0.05], "accent", [18, 0, 0])],
}, {"ForAds": True, "NeedViewCount": 5})

# The wizard: a tall pointed hat with a brim, a long blue robe with gold trim, a white beard.
hero_skin("Wizard", 8, {
    "suit": lit("#3a3fa8", 0.25, [0.7, 0.75, 1.0, 0.45]), "skin": lit("#efc6a0", 0.2, SKIN_RIM),
    "dark": lit("#262a5e", 0.3), "accent": lit("#f4d35e", 0.6), "beard": lit("#f4f4f0", 0.1),
    "glow": unlit("#b5e8ff"),
}, base_body(legs="dark", shins="dark", forearms="suit"), {
    "Hips": [P("Robe", "Cone", [0, -0.36, 0], [0.54, 0.84, 0.46], "suit"),
             P("Hem", "Cylinder", [0, -0.74, 0], [0.47, 0.015, 0.4], "accent")],
    "Chest": [P("Collar", "RoundedBox(0.4)", [0, 0.27, -0.02], [0.46, 0.1, 0.3], "accent")],
    "LowerArm": [P("Sleeve", "Cone", [0, -0.12, 0], [0.2, 0.2, 0.2], "suit", [180, 0, 0])],
    "Head": [P("Brim", "Cylinder", [0, 0.26, 0], [0.46, 0.016, 0.46], "suit"),
             P("Hat", "Cone", [0, 0.47, -0.05], [0.3, 0.5, 0.3], "suit", [-14, 0, 0]),
             P("HatBand", "Cylinder", [0, 0.28, 0], [0.22, 0.02, 0.22], "accent"),
             P("Star", "Sphere", [0.06, 0.46, 0.07], [0.05, 0.05, 0.02], "glow"),
             P("Beard", "Cone", [0, -0.02, 0.12], [0.2, 0.3, 0.12], "beard", [192, 0, 0]),
             P("Brows", "RoundedBox(0.3)", [0, 0.2, 0.12], [0.18, 0.03, 0.03], "beard")],
}, {"ForCoins": True, "Price": 2500})


def hero_model(skin):
    """The skin's body as a glTF model on the humanoid rig: each part rides on its bone."""
    slots = list(skin["palette"].keys())
    parts = []
    for bone, _parent, _pos in BONES:
        if bone == "RightHandSlot":
            continue
        kind = kind_of(bone)
        for group in (skin["body"].get(kind, []), skin["extras"].get(kind, []), skin["extras"].get(bone, []) if bone != kind else []):
            for name, mesh, pos, scale, slot, rot in group:
                parts.append((bone, bone + "." + name, mesh, pos, scale, material_name("player", skin["name"], slot), rot))
    doc = gltf.Document()
    doc.rigged_model(BONES, parts, [material_name("player", skin["name"], s) for s in slots])
    doc.gltf["asset"]["extras"] = {"comment": "Generated by tools/models/make_skins.py: the " + skin["name"] +
                                   " hero skin."}
    return doc.dumps()


def material_name(kind, skin, slot):
    return "mat_%s_%s_%s" % (kind, skin.lower(), slot)


# ---- weapon skins --------------------------------------------------------------------------------

WEAPON_SKINS = []


def weapon_skin(name, skin_id, palette, parts, glow, trail, unlock):
    """parts and glow: (name, mesh, position, scale, slot, rotation) along the blade (+y from the grip)."""
    WEAPON_SKINS.append({"name": name, "id": skin_id, "palette": palette, "parts": parts, "glow": glow,
                         "trail": trail, "unlock": unlock})


weapon_skin("Katana", 1, {
    "blade": lit("#dfe8f0", 0.9, [0.8, 0.95, 1.0, 0.6], 0.015), "grip": lit("#1c1f2b", 0.4, None, 0.015),
    "guard": lit("#ef476f", 0.5, None, 0.015), "glow": additive([0.55, 0.95, 1.0, 0.55]),
}, [P("Grip", "Cylinder", [0, 0, 0], [0.045, 0.16, 0.045], "grip"),
    P("Guard", "RoundedBox(0.3)", [0, 0.09, 0], [0.16, 0.025, 0.06], "guard"),
    P("Blade", "RoundedBox(0.2)", [0, 0.48, 0], [0.06, 0.72, 0.018], "blade")],
   [P("Edge", "RoundedBox(0.3)", [0, 0.5, 0], [0.1, 0.72, 0.03], "glow")],
   [0.55, 0.95, 1.0], {"default": True})

weapon_skin("Broadsword", 2, {
    "blade": lit("#f2f2ea", 0.9, [1.0, 0.95, 0.8, 0.6], 0.015), "grip": lit("#5a3b22", 0.3, None, 0.015),
    "guard": lit("#e8b53a", 0.8, [1.0, 0.9, 0.5, 0.5], 0.015), "glow": additive([1.0, 0.8, 0.3, 0.5]),
}, [P("Grip", "Cylinder", [0, 0, 0], [0.05, 0.17, 0.05], "grip"),
    P("Pommel", "Sphere", [0, -0.18, 0], [0.09, 0.09, 0.09], "guard"),
    P("Guard", "RoundedBox(0.3)", [0, 0.11, 0], [0.34, 0.045, 0.08], "guard"),
    P("Blade", "RoundedBox(0.15)", [0, 0.56, 0], [0.15, 0.82, 0.03], "blade"),
    P("Tip", "Cone", [0, 1.02, 0], [0.15, 0.12, 0.03], "blade"),
    P("Fuller", "RoundedBox(0.3)", [0, 0.5, 0], [0.03, 0.6, 0.035], "guard")],
   [P("Halo", "RoundedBox(0.3)", [0, 0.58, 0], [0.24, 0.9, 0.04], "glow")],
   [1.0, 0.8, 0.35], {"ForCoins": True, "Price": 600})

weapon_skin("Axe", 3, {
    "blade": lit("#8d96a3", 0.85, [0.9, 0.9, 1.0, 0.5], 0.015), "grip": lit("#7a4e2a", 0.2, None, 0.015),
    "band": lit("#2a2d36", 0.5, None, 0.015), "glow": additive([1.0, 0.35, 0.15, 0.55]),
}, [P("Haft", "Cylinder", [0, 0.28, 0], [0.05, 0.48, 0.05], "grip"),
    P("Band", "Cylinder", [0, 0.66, 0], [0.065, 0.05, 0.065], "band"),
    P("Head", "RoundedBox(0.25)", [0.14, 0.68, 0], [0.26, 0.2, 0.035], "blade"),
    P("Bit", "RoundedBox(0.3)", [0.27, 0.68, 0], [0.06, 0.34, 0.03], "blade"),
    P("Spike", "Cone", [-0.1, 0.68, 0], [0.07, 0.16, 0.05], "band", [0, 0, 90])],
   [P("Edge", "RoundedBox(0.3)", [0.3, 0.68, 0], [0.08, 0.38, 0.05], "glow")],
   [1.0, 0.45, 0.2], {"ForAds": True, "NeedViewCount": 3})

weapon_skin("Scythe", 4, {
    "blade": lit("#cfd2e6", 0.9, [0.8, 0.7, 1.0, 0.6], 0.015), "grip": lit("#2b2233", 0.4, None, 0.015),
    "band": lit("#7b3fb0", 0.5, None, 0.015), "glow": additive([0.75, 0.4, 1.0, 0.55]),
}, [P("Snath", "Cylinder", [0, 0.38, 0], [0.04, 0.62, 0.04], "grip"),
    P("Band", "Cylinder", [0, 0.96, 0], [0.055, 0.04, 0.055], "band"),
    P("Blade1", "RoundedBox(0.3)", [0.13, 1.0, 0], [0.26, 0.07, 0.02], "blade", [0, 0, -8]),
    P("Blade2", "RoundedBox(0.3)", [0.34, 0.95, 0], [0.2, 0.06, 0.02], "blade", [0, 0, -28]),
    P("Blade3", "RoundedBox(0.3)", [0.48, 0.84, 0], [0.14, 0.045, 0.02], "blade", [0, 0, -55])],
   [P("Arc", "RoundedBox(0.3)", [0.3, 0.96, 0], [0.46, 0.12, 0.04], "glow", [0, 0, -22])],
   [0.75, 0.45, 1.0], {"ForCoins": True, "Price": 1500})

weapon_skin("Plasma", 5, {
    "core": unlit("#fff0fb"), "grip": lit("#3a3f4a", 0.8, None, 0.015), "emitter": lit("#9aa4b8", 0.9, None, 0.015),
    "glow": additive([1.0, 0.25, 0.8, 0.7]),
}, [P("Hilt", "Cylinder", [0, 0, 0], [0.055, 0.15, 0.055], "grip"),
    P("Emitter", "Cylinder", [0, 0.16, 0], [0.075, 0.03, 0.075], "emitter"),
    P("Core", "Capsule", [0, 0.56, 0], [0.035, 0.4, 0.035], "core")],
   [P("Beam", "Capsule", [0, 0.56, 0], [0.09, 0.44, 0.09], "glow"),
    P("Flare", "Sphere", [0, 0.17, 0], [0.14, 0.06, 0.14], "glow")],
   [1.0, 0.3, 0.85], {"ForInApps": True})

weapon_skin("Trident", 6, {
    "blade": lit("#e9c46a", 0.85, [1.0, 0.95, 0.6, 0.5], 0.015), "grip": lit("#1f6f6b", 0.4, None, 0.015),
    "band": lit("#e9c46a", 0.85, None, 0.015), "glow": additive([0.3, 1.0, 0.85, 0.55]),
}, [P("Shaft", "Cylinder", [0, 0.4, 0], [0.04, 0.66, 0.04], "grip"),
    P("Cross", "RoundedBox(0.3)", [0, 1.02, 0], [0.24, 0.04, 0.04], "band"),
    P("Middle", "Cone", [0, 1.2, 0], [0.07, 0.32, 0.04], "blade"),
    P("Left", "Cone", [-0.11, 1.14, 0], [0.06, 0.22, 0.035], "blade", [0, 0, 8]),
    P("Right", "Cone", [0.11, 1.14, 0], [0.06, 0.22, 0.035], "blade", [0, 0, -8])],
   [P("Tips", "RoundedBox(0.4)", [0, 1.16, 0], [0.34, 0.3, 0.05], "glow")],
   [0.3, 1.0, 0.85], {"ForAds": True, "NeedViewCount": 4})


def renderer(mesh, material, order=None):
    r = {"type": "MeshRenderer", "mesh": mesh, "materials": [material], "castShadows": order is None}
    if order is not None:
        r["sortingOrder"] = order
    return r


def part_object(name, mesh, pos, scale, material, rot=None, order=None):
    o = {"name": name, "position": pos, "scale": scale, "components": [renderer(mesh, material, order)]}
    if rot:
        o["rotation"] = rot
    return o


GLOW_ORDER = 15

# The weapons' glTF files by model name, filled as the templates are made.
WEAPON_MODELS = {}


def weapon_look(look, parts):
    return gltf.shape_look(look, parts, "Generated by tools/models/make_skins.py: the " + look, WEAPON_MODELS)


def weapon_template(w):
    mat = lambda slot: material_name("weapon", w["name"], slot)  # noqa: E731
    parts = [part_object(n, m, p, s, mat(slot), r) for n, m, p, s, slot, r in w["parts"]]
    # The glow: additive, drawn after the blade's swing trail and every other blended thing.
    glow = [part_object(n, m, p, s, mat(slot), r, GLOW_ORDER) for n, m, p, s, slot, r in w["glow"]]
    model = weapon_look("WeaponLook_" + w["name"], parts)
    glow_model = weapon_look("WeaponGlow_" + w["name"], glow)
    # The hand holds the grip with the blade pointing forward; the blade's flat (the parts' x) is
    # turned to face the side-on camera, so a blade's width, an axe's head or a trident's prongs
    # show in profile instead of edge-on.
    return {"objects": [{"name": "Weapon_" + w["name"], "rotation": [90, 0, 0],
                         "children": [{"name": "Model", "rotation": [0, 90, 0], "components": [model]},
                                      {"name": "Glow", "rotation": [0, 90, 0], "components": [glow_model]}]}]}


def vfx_template(w):
    r, g, b = w["trail"]
    return {"objects": [{
        "name": "WeaponVfx_" + w["name"],
        "components": [{"type": "ParticleSystem", "duration": 0.3, "looping": False, "playOnAwake": False,
                        "startLifetime": [0.18, 0.32], "startSpeed": [0.1, 0.6], "startSize": [0.14, 0.3],
                        "gravityModifier": 0, "drag": 3.0, "simulationSpace": "World", "maxParticles": 80,
                        "rateOverTime": 140, "bursts": [{"time": 0, "count": 6}],
                        "shape": "Sphere", "shapeRadius": 0.18,
                        "sizeOverLifetime": [1.0, 0.7, 0.2],
                        "colorOverLifetime": [[r, g, b, 0.9], [r, g, b, 0.5], [r, g, b, 0]],
                        "materials": [material_name("weapon", w["name"], "trail")]}],
    }]}


# ---- the display hero ----------------------------------------------------------------------------

def display_hero():
    nodes = {}
    for name, parent, pos in BONES:
        nodes[name] = {"name": name, "layer": "UI", "position": pos, "children": []}
        if parent:
            nodes[parent]["children"].append(nodes[name])
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    return {"objects": [{
        "name": "SkinDisplayHero", "layer": "UI",
        "children": [{"name": "Model", "layer": "UI",
                      "components": [{"type": "HumanoidRig"}, {"type": "Animator", "controller": "Hero",
                                                               "updateMode": "UnscaledTime"}],
                      "children": [nodes["Hips"],
                                   {"name": "Body", "layer": "UI",
                                    "components": [{"type": "SkinnedMeshRenderer", "mesh": "Hero_Kestrel",
                                                    "rootBone": "Model"}]}]}],
    }]}


DISPLAY_SLOT = "Model/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/RightHandSlot"

# ---- records -------------------------------------------------------------------------------------


def skin_record(kind, s, template, extra):
    u = s["unlock"]
    rec = {"type": kind, "Id": s["id"], "Name": s["name"], "SkinPrefab": template,
           "Sprite": "skins/" + ("weapon" if kind == "WeaponSkin" else "hero"),
           "Available": bool(u.get("default")), "Skipped": False,
           "ForAds": bool(u.get("ForAds")), "ForInApps": bool(u.get("ForInApps")),
           "NeedViewCount": u.get("NeedViewCount", 0), "CurrentViewCount": 0,
           "ForCoins": bool(u.get("ForCoins")), "Price": u.get("Price", 0)}
    rec.update(extra)
    return rec


# Which skin the new-skin screen offers where: a hero skin at stage 3, a weapon at
# stage 6 of each of the first levels; later levels offer whatever of this
# sequence is left at the same two stages (SkinStage1, SkinStage2).
OFFERS = [(1, 3, "Ronin"), (1, 6, "Broadsword"), (2, 3, "Knight"), (2, 6, "Axe"), (3, 3, "Shadow"),
          (3, 6, "Scythe"), (4, 3, "Pirate"), (4, 6, "Trident"), (5, 3, "Viking"), (5, 6, "Wizard")]


def catalogue():
    return {"type": "SkinCatalogue",
            "//": "Generated by tools/models/make_skins.py. Shop order; the first hero and weapon skin among the"
                  " defaults are worn on a first launch; stages count from 0 as the level's stage index does.",
            "characterSkins": ["Skin_" + s["name"] for s in HERO_SKINS],
            "weaponSkins": ["Skin_" + w["name"] for w in WEAPON_SKINS],
            "defaultSkins": ["Skin_" + s["name"] for s in HERO_SKINS + WEAPON_SKINS if s["unlock"].get("default")],
            "SkinsOpenInfo": [{"Level": lv, "Stage": st, "Skin": "Skin_" + n} for lv, st, n in OFFERS],
            "SkinStage1": 3, "SkinStage2": 6}


def dump(data, indent=1):
    return json.dumps(data, indent=indent) + "\n"


def outputs(_args=None):
    out = {}
    mats = {}
    for s in HERO_SKINS:
        out[os.path.join(ASSETS, "models", "skins", "Hero_%s.gltf" % s["name"])] = hero_model(s)
        out[os.path.join(ASSETS, "templates", "skins", "HeroSkin_%s.json" % s["name"])] = dump({"objects": [{
            "name": "HeroSkin_" + s["name"],
            "components": [{"type": "SkinnedMeshRenderer", "mesh": "Hero_" + s["name"]}]}]})
        for slot, m in s["palette"].items():
            mats[material_name("player", s["name"], slot)] = m
        out[os.path.join(ASSETS, "config", "skins", "Skin_%s.json" % s["name"])] = dump(
            skin_record("CharacterSkin", s, "HeroSkin_" + s["name"], {"IconSprite": "skins/hero"}))
    for w in WEAPON_SKINS:
        out[os.path.join(ASSETS, "templates", "skins", "Weapon_%s.json" % w["name"])] = dump(weapon_template(w))
        out[os.path.join(ASSETS, "templates", "skins", "WeaponVfx_%s.json" % w["name"])] = dump(vfx_template(w))
        for slot, m in w["palette"].items():
            mats[material_name("weapon", w["name"], slot)] = m
        r, g, b = w["trail"]
        mats[material_name("weapon", w["name"], "trail")] = additive([r, g, b, 0.8])
        out[os.path.join(ASSETS, "config", "skins", "Skin_%s.json" % w["name"])] = dump(
            skin_record("WeaponSkin", w, "Weapon_" + w["name"], {"VFXPrefab": "WeaponVfx_" + w["name"]}))
    for name, m in sorted(mats.items()):
        out[os.path.join(ASSETS, "materials", "skins", name + ".json")] = json.dumps(m) + "\n"
    for look, text in sorted(WEAPON_MODELS.items()):
        out[os.path.join(ASSETS, "models", "weapons", look + ".gltf")] = text
    out[os.path.join(ASSETS, "templates", "skins", "SkinDisplayHero.json")] = dump(display_hero())
    out[os.path.join(ASSETS, "config", "skins", "SkinCatalogue.json")] = dump(catalogue())
    return out


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the hero and weapon skins and the skin catalogue under assets/.")
