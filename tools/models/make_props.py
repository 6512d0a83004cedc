#!/usr/bin/env python3
"""Writes the environment props (assets/templates/props/) and their materials
(assets/materials/props/).

Each environment has its own shapes so that a screenshot names it at a glance:
the City its towers outside and, in the office rooms, light panels, potted plants,
vending machines and framed pictures; Japan its pagodas, torii, cherry trees and far mountain against the sky, and in
the room paper lanterns and shoji panels; Industrial its chimneys, gas holders
and gantry cranes outside, and in the room pipe runs, tanks, girders and hazard
stripes. stagegen nests these templates into the stage templates it writes.

Two kinds of prop, and the difference matters:
- skyline props ("...Far") stand under the stage's Background; the level's colour
  scheme repaints every renderer there with one material, so they are made to read
  as silhouettes: wide, distinct outlines, no detail that needs a second colour;
- room props stand under the stage's Props object, which no colour scheme touches,
  so they keep the materials written here. They have no colliders: they are
  scenery behind the play plane and never change a flight.

Each prop's look is one glTF model under assets/models/props (Prop_<Name>.gltf,
through tools/models/gltf.py), drawn by the one MeshRenderer on the prop's
"Model"; every part names its engine shape, so drawing stays instanced with the
engine's copy, and the model's materials are the renderer's slots in order (a
skyline prop has the one slot the colour scheme repaints).
Models face the camera, which looks along +z: the front of a prop is at -z.
The primitives: Box 1 x 1 x 1, Sphere 1 across, Cylinder 1 across and 2 tall
(along y), Cone 1 across at its base and 1 tall, all centred on the origin.
Run: python3 tools/models/make_props.py (--check: write nothing, fail if the
committed files differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
TEMPLATES = os.path.join(ASSETS, "templates", "props")
MATERIALS = os.path.join(ASSETS, "materials", "props")

sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

sys.path.insert(0, HERE)
import gltf  # noqa: E402

MODELS_DIR = os.path.join(ASSETS, "models", "props")
# The props' glTF files by model name, filled as the templates are made.
MODELS = {}

# The props' own materials (room props only; the skyline is repainted).
MATERIAL_SET = {
    "PropJapanWoodDark": {"shader": "lit", "color": "#3b221b", "floats": {"_Glossiness": 0.2}},
    "PropJapanVermilion": {"shader": "lit", "color": "#c8372d", "floats": {"_Glossiness": 0.25}},
    "PropJapanPaper": {"shader": "lit", "color": "#f3e9d2", "floats": {"_Glossiness": 0.05}},
    # The lanterns glow: unlit, so they stay bright in the dark Japan rooms.
    "PropJapanLanternGlow": {"shader": "unlit", "color": "#ff7a3d"},
    "PropJapanGold": {"shader": "lit", "color": "#d8a640", "floats": {"_Glossiness": 0.6}},
    # The office lights are unlit: bright strips under the ceiling.
    "PropCityLight": {"shader": "unlit", "color": "#f4fbff"},
    "PropCityHousing": {"shader": "lit", "color": "#c9ccd0", "floats": {"_Glossiness": 0.4}},
    "PropCityPot": {"shader": "lit", "color": "#b8643c", "floats": {"_Glossiness": 0.2}},
    "PropCityLeaf": {"shader": "lit", "color": "#3f8f4a", "floats": {"_Glossiness": 0.2}},
    "PropCityVending": {"shader": "lit", "color": "#d8323c", "floats": {"_Glossiness": 0.5}},
    "PropCityScreen": {"shader": "unlit", "color": "#9fd8ff"},
    "PropCityFrame": {"shader": "lit", "color": "#2b2d33", "floats": {"_Glossiness": 0.3}},
    "PropCityArt": {"shader": "lit", "color": "#3a7bd5", "floats": {"_Glossiness": 0.2}},
    "PropSteel": {"shader": "lit", "color": "#8d949a", "floats": {"_Glossiness": 0.55}},
    "PropSteelDark": {"shader": "lit", "color": "#4b5157", "floats": {"_Glossiness": 0.4}},
    "PropPipeGreen": {"shader": "lit", "color": "#4f7a5a", "floats": {"_Glossiness": 0.45}},
    "PropTankRust": {"shader": "lit", "color": "#a5623a", "floats": {"_Glossiness": 0.3}},
    # The hazard bands lie on the platforms' front faces: they open with the platform in front
    # of the hero ("_Cutaway"), or they would hang over the opening.
    "PropHazardYellow": {"shader": "lit", "color": "#f2c230", "floats": {"_Glossiness": 0.3, "_Cutaway": 1}},
    "PropHazardBlack": {"shader": "lit", "color": "#24221f", "floats": {"_Glossiness": 0.3, "_Cutaway": 1}},
}

# The skyline's placeholder: the environment's own background material (the colour scheme
# replaces it when the stage loads), set per prop in outputs().
FAR = "@far"


def part(name, mesh, material, pos, scale, rot=None):
    o = {"name": name, "position": [round(v, 4) for v in pos], "scale": [round(v, 4) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [material]}]}
    if rot:
        o["rotation"] = rot
    return o


def environment(name):
    return "Japan" if name.startswith("Japan") else "City" if name.startswith("City") else "Industrial"


def prop(name, comment, parts):
    # The skyline's placeholder becomes the environment's background material before the look is baked,
    # so the model's one slot is the material the colour scheme repaints.
    far = environment(name) + "Background"
    for p in parts:
        mats = p["components"][0]["materials"]
        mats[:] = [far if m == FAR else m for m in mats]
    look = gltf.shape_look("Prop_" + name, parts, "Generated by tools/models/make_props.py: " + comment, MODELS)
    return {"//": "made by tools/models/make_props.py: " + comment,
            "objects": [{"name": name, "children": [{"name": "Model", "components": [look]}]}]}


# ---- City: the room ----

def ceiling_light():
    parts = [part("Housing", "Box", "PropCityHousing", [0, 0, 0], [2.6, 0.14, 0.9]),
             part("Panel", "Box", "PropCityLight", [0, -0.08, 0], [2.4, 0.04, 0.75])]
    return prop("CityLight", "an office light panel; its top is at y 0.07, hung against the ceiling", parts)


def plant():
    parts = [part("Pot", "Cylinder", "PropCityPot", [0, 0.35, 0], [0.6, 0.35, 0.6]),
             part("Rim", "Cylinder", "PropCityPot", [0, 0.72, 0], [0.68, 0.04, 0.68]),
             part("Stem", "Cylinder", "PropJapanWoodDark", [0, 1.0, 0], [0.08, 0.35, 0.08])]
    for i, (x, y, w) in enumerate(((0, 1.55, 0.9), (-0.3, 1.25, 0.6), (0.32, 1.3, 0.6), (0.05, 1.95, 0.55))):
        parts.append(part(f"Leaves_{i}", "Sphere", "PropCityLeaf", [x, y, 0], [w, w * 0.9, w]))
    return prop("CityPlant", "a potted plant, about 2.2 tall, standing on y 0", parts)


def vending():
    parts = [part("Body", "RoundedBox(0.06)", "PropCityVending", [0, 1.1, 0], [1.2, 2.2, 0.8]),
             part("Window", "Box", "PropCityScreen", [-0.12, 1.35, -0.41], [0.75, 1.3, 0.03]),
             part("Slot", "Box", "PropCityFrame", [-0.12, 0.35, -0.41], [0.7, 0.25, 0.03]),
             part("Panel", "Box", "PropCityFrame", [0.42, 1.3, -0.41], [0.22, 0.8, 0.03])]
    for k in range(4):
        parts.append(part(f"Shelf_{k}", "Box", "PropCityHousing", [-0.12, 0.85 + 0.3 * k, -0.43], [0.72, 0.04, 0.02]))
    return prop("CityVending", "a vending machine, 1.2 wide and 2.2 tall, standing on y 0", parts)


def picture():
    parts = [part("Frame", "Box", "PropCityFrame", [0, 0, 0], [1.6, 1.1, 0.06]),
             part("Art", "Box", "PropCityArt", [0, 0, -0.035], [1.4, 0.9, 0.02]),
             part("Sun", "Sphere", "PropHazardYellow", [0.35, 0.15, -0.05], [0.3, 0.3, 0.02]),
             part("Hill", "Box", "PropCityLeaf", [-0.2, -0.3, -0.05], [1.0, 0.3, 0.02], [0, 0, 12])]
    return prop("CityPicture", "a framed picture, 1.6 by 1.1, centred on its origin", parts)


# ---- Japan: the skyline ----

def pagoda():
    # Five storeys, each a little narrower, each under a wide eave whose tips turn up.
    parts = [part("Base", "Box", FAR, [0, 0.4, 0], [7.0, 0.8, 7.0])]
    y = 0.8
    for i in range(5):
        w = 4.6 - 0.6 * i
        h = 1.7 - 0.1 * i
        parts.append(part(f"Storey_{i}", "Box", FAR, [0, y + h / 2, 0], [w, h, w]))
        y += h
        eave = w + 2.6
        parts.append(part(f"Eave_{i}", "Box", FAR, [0, y + 0.15, 0], [eave, 0.3, eave]))
        parts.append(part(f"EaveRoof_{i}", "Box", FAR, [0, y + 0.45, 0], [eave - 1.2, 0.35, eave - 1.2]))
        for side, sign in (("L", -1), ("R", 1)):
            parts.append(part(f"Tip{side}_{i}", "Box", FAR, [sign * (eave / 2 + 0.15), y + 0.35, 0],
                              [0.9, 0.22, eave * 0.9], [0, 0, sign * 24]))
        y += 0.6
    parts.append(part("Spire", "Cylinder", FAR, [0, y + 1.4, 0], [0.22, 1.4, 0.22]))
    for k in range(4):
        parts.append(part(f"Ring_{k}", "Cylinder", FAR, [0, y + 0.6 + 0.45 * k, 0], [0.6, 0.06, 0.6]))
    parts.append(part("Jewel", "Sphere", FAR, [0, y + 2.95, 0], [0.45, 0.6, 0.45]))
    return prop("JapanPagodaFar", "a five-storey pagoda, about 18 units tall, for the skyline", parts)


def torii(name, material_post, material_beam, far):
    # Two posts, the upper lintel (kasagi) with upturned ends over a second beam (shimaki),
    # the tie beam (nuki) below it and the tablet between them.
    m_post = FAR if far else material_post
    m_beam = FAR if far else material_beam
    parts = [
        part("PostL", "Cylinder", m_post, [-2.3, 2.6, 0], [0.55, 2.6, 0.55], [0, 0, -2]),
        part("PostR", "Cylinder", m_post, [2.3, 2.6, 0], [0.55, 2.6, 0.55], [0, 0, 2]),
        part("FootL", "Cylinder", m_beam, [-2.3, 0.2, 0], [0.75, 0.2, 0.75]),
        part("FootR", "Cylinder", m_beam, [2.3, 0.2, 0], [0.75, 0.2, 0.75]),
        part("Nuki", "Box", m_post, [0, 4.0, 0], [6.2, 0.38, 0.38]),
        part("Shimaki", "Box", m_post, [0, 5.05, 0], [6.9, 0.42, 0.6]),
        part("Kasagi", "Box", m_beam, [0, 5.45, 0], [6.6, 0.42, 0.7]),
        part("KasagiTipL", "Box", m_beam, [-3.75, 5.62, 0], [1.3, 0.4, 0.7], [0, 0, -12]),
        part("KasagiTipR", "Box", m_beam, [3.75, 5.62, 0], [1.3, 0.4, 0.7], [0, 0, 12]),
        part("Tablet", "Box", m_beam, [0, 4.55, 0], [0.5, 0.75, 0.3]),
    ]
    return prop(name, "a torii gate, about 6 units tall", parts)


def cherry_tree(name, far):
    # A leaning trunk with two limbs under a broad, lumpy crown of blossom.
    bark = FAR if far else "PropJapanWoodDark"
    bloom = FAR if far else "PropCherryBlossom"
    parts = [
        part("Trunk", "Cylinder", bark, [0, 1.6, 0], [0.55, 1.6, 0.55], [0, 0, 6]),
        part("LimbL", "Cylinder", bark, [-1.0, 3.4, 0], [0.3, 1.1, 0.3], [0, 0, 48]),
        part("LimbR", "Cylinder", bark, [0.9, 3.6, 0], [0.3, 1.0, 0.3], [0, 0, -42]),
    ]
    crown = [(-2.0, 4.3, 2.6, 1.8), (-0.6, 5.0, 3.0, 2.2), (1.1, 4.8, 2.8, 2.0), (2.3, 4.1, 2.0, 1.5),
             (0.2, 4.0, 3.4, 1.8), (-1.2, 5.8, 2.0, 1.4), (0.8, 5.9, 2.0, 1.3)]
    for i, (x, y, w, h) in enumerate(crown):
        parts.append(part(f"Bloom_{i}", "Sphere", bloom, [x, y, 0], [w, h, w * 0.8]))
    return prop(name, "a cherry tree in bloom, about 7 units tall", parts)


def mountain():
    # A far snow-capped cone: the skyline's widest shape, behind everything else.
    parts = [part("Slope", "Cone", FAR, [0, 9, 0], [46, 18, 20]),
             part("Shoulder", "Cone", FAR, [-14, 5, 2], [26, 10, 14])]
    return prop("JapanMountainFar", "a far mountain, about 18 units tall and 46 wide", parts)


# ---- Japan: the room ----

def lantern():
    # A paper lantern on a cord: dark caps, a glowing body, ribs and a tassel.
    parts = [
        part("Cord", "Cylinder", "PropJapanWoodDark", [0, 0.75, 0], [0.04, 0.75, 0.04]),
        part("CapTop", "Cylinder", "PropJapanWoodDark", [0, -0.05, 0], [0.42, 0.06, 0.42]),
        part("Body", "Sphere", "PropJapanLanternGlow", [0, -0.55, 0], [0.78, 0.95, 0.78]),
        part("CapBottom", "Cylinder", "PropJapanWoodDark", [0, -1.05, 0], [0.4, 0.06, 0.4]),
        part("Tassel", "Cone", "PropJapanGold", [0, -1.3, 0], [0.16, 0.35, 0.16], [180, 0, 0]),
    ]
    for k in range(3):
        y = -0.55 + (k - 1) * 0.27
        r = 0.8 if k == 1 else 0.7
        parts.append(part(f"Rib_{k}", "Cylinder", "PropJapanWoodDark", [0, y, 0], [r, 0.012, r]))
    return prop("JapanLantern", "a hanging paper lantern; its top (the cord's end) is at y 1.5", parts)


def shoji():
    # A sliding paper screen, 2.4 wide and 3 tall, standing on the floor: a dark frame, the paper,
    # and a lattice of laths in front of it.
    w, h = 2.4, 3.0
    parts = [
        part("Paper", "Box", "PropJapanPaper", [0, h / 2, 0], [w - 0.1, h - 0.1, 0.06]),
        part("FrameTop", "Box", "PropJapanWoodDark", [0, h - 0.06, -0.04], [w, 0.14, 0.12]),
        part("FrameBottom", "Box", "PropJapanWoodDark", [0, 0.1, -0.04], [w, 0.2, 0.12]),
        part("FrameLeft", "Box", "PropJapanWoodDark", [-w / 2 + 0.06, h / 2, -0.04], [0.12, h, 0.12]),
        part("FrameRight", "Box", "PropJapanWoodDark", [w / 2 - 0.06, h / 2, -0.04], [0.12, h, 0.12]),
        part("Rail", "Box", "PropJapanWoodDark", [0, h / 2, -0.05], [0.1, h, 0.08]),
    ]
    for k in range(1, 5):
        parts.append(part(f"Row_{k}", "Box", "PropJapanWoodDark", [0, 0.2 + k * (h - 0.3) / 5, -0.05],
                          [w - 0.1, 0.04, 0.05]))
    for k, x in enumerate((-0.8, -0.4, 0.4, 0.8)):
        parts.append(part(f"Col_{k}", "Box", "PropJapanWoodDark", [x, h / 2, -0.05], [0.04, h - 0.2, 0.05]))
    return prop("JapanShoji", "a shoji screen, 2.4 wide and 3 tall, standing on y 0", parts)


def eave_beam():
    # A roof beam under the ceiling with bracket blocks: the inside of a temple hall.
    parts = [part("Beam", "Box", "PropJapanVermilion", [0, 0, 0], [8.0, 0.4, 0.4])]
    for k, x in enumerate((-3.0, -1.0, 1.0, 3.0)):
        parts.append(part(f"Bracket_{k}", "Box", "PropJapanWoodDark", [x, -0.32, -0.05], [0.5, 0.26, 0.36]))
        parts.append(part(f"Cap_{k}", "Box", "PropJapanGold", [x, -0.5, -0.1], [0.26, 0.1, 0.2]))
    return prop("JapanBeam", "a vermilion roof beam, 8 long, hung under the ceiling", parts)


# ---- Industrial: the skyline ----

def chimney():
    parts = [part("Stack", "Cylinder", FAR, [0, 11, 0], [2.2, 11, 2.2]),
             part("Foot", "Box", FAR, [0, 1.2, 0], [4.4, 2.4, 4.4]),
             part("Lip", "Cylinder", FAR, [0, 22.2, 0], [2.7, 0.25, 2.7])]
    for k in range(3):
        parts.append(part(f"Band_{k}", "Cylinder", FAR, [0, 8 + 5 * k, 0], [2.45, 0.2, 2.45]))
    return prop("IndustrialChimneyFar", "a factory chimney, about 22 units tall", parts)


def gas_holder():
    parts = [part("Drum", "Cylinder", FAR, [0, 4, 0], [10, 4, 10]),
             part("Dome", "Sphere", FAR, [0, 8, 0], [10, 3, 10])]
    for k in range(6):
        x = -5 + 2 * k
        parts.append(part(f"Frame_{k}", "Box", FAR, [x, 5, -5.2], [0.35, 10, 0.35]))
    parts.append(part("Ring", "Box", FAR, [0, 9.8, -5.2], [10.6, 0.35, 0.35]))
    return prop("IndustrialGasHolderFar", "a gas holder in its frame, about 11 units tall and 10 wide", parts)


def gantry():
    # A gantry crane: two legs, the bridge, the trolley and its hook line.
    parts = [part("LegL", "Box", FAR, [-6, 6, 0], [0.8, 12, 0.8]),
             part("LegR", "Box", FAR, [6, 6, 0], [0.8, 12, 0.8]),
             part("BraceL", "Box", FAR, [-4.8, 9.6, 0], [0.35, 4.5, 0.35], [0, 0, -35]),
             part("BraceR", "Box", FAR, [4.8, 9.6, 0], [0.35, 4.5, 0.35], [0, 0, 35]),
             part("Bridge", "Box", FAR, [0, 12.3, 0], [16, 1.0, 1.0]),
             part("Trolley", "Box", FAR, [2, 11.4, 0], [1.6, 0.9, 1.2]),
             part("Line", "Box", FAR, [2, 8.8, 0], [0.12, 4.4, 0.12]),
             part("Hook", "Box", FAR, [2, 6.5, 0], [0.8, 0.4, 0.4])]
    return prop("IndustrialGantryFar", "a gantry crane, about 13 units tall and 16 wide", parts)


# ---- Industrial: the room ----

def pipe_run():
    # Three pipes along the wall, 8 long, with flanges and wall brackets.
    parts = []
    for i, (y, d, mat) in enumerate(((0.0, 0.5, "PropPipeGreen"), (0.62, 0.34, "PropSteel"),
                                      (1.1, 0.28, "PropTankRust"))):
        parts.append(part(f"Pipe_{i}", "Cylinder", mat, [0, y, 0], [d, 4.0, d], [0, 0, 90]))
        for k, x in enumerate((-2.6, 0.0, 2.6)):
            parts.append(part(f"Flange_{i}_{k}", "Cylinder", "PropSteelDark", [x + 0.4 * i, y, 0],
                              [d + 0.14, 0.07, d + 0.14], [0, 0, 90]))
    for k, x in enumerate((-3.4, 3.4)):
        parts.append(part(f"Bracket_{k}", "Box", "PropSteelDark", [x, 0.55, 0.2], [0.16, 1.6, 0.3]))
    parts.append(part("Valve", "Cylinder", "PropHazardYellow", [1.3, 0.0, -0.4], [0.5, 0.05, 0.5], [90, 0, 0]))
    return prop("IndustrialPipes", "three pipes along a wall, 8 long, the lowest at y 0", parts)


def tank():
    # A standing tank, 2.4 across and about 3.5 tall, on legs, with bands, a ladder and a
    # hazard band at its foot.
    parts = [part("Shell", "Cylinder", "PropTankRust", [0, 2.0, 0], [2.4, 1.3, 2.4]),
             part("Top", "Sphere", "PropTankRust", [0, 3.3, 0], [2.4, 0.7, 2.4])]
    for k, x in enumerate((-0.9, 0.9)):
        parts.append(part(f"Leg_{k}", "Box", "PropSteelDark", [x, 0.35, -0.6], [0.2, 0.7, 0.2]))
    for k, y in enumerate((1.2, 2.8)):
        parts.append(part(f"Band_{k}", "Cylinder", "PropSteelDark", [0, y, 0], [2.5, 0.06, 2.5]))
    for k in range(6):
        parts.append(part(f"Hazard_{k}", "Box", "PropHazardYellow" if k % 2 == 0 else "PropHazardBlack",
                          [-0.75 + 0.3 * k, 1.95, -1.22], [0.3, 0.4, 0.05]))
    parts.append(part("LadderL", "Box", "PropSteel", [1.0, 2.0, -0.95], [0.06, 2.8, 0.06]))
    parts.append(part("LadderR", "Box", "PropSteel", [1.35, 2.0, -0.8], [0.06, 2.8, 0.06]))
    for k in range(6):
        parts.append(part(f"Rung_{k}", "Box", "PropSteel", [1.17, 0.9 + 0.45 * k, -0.88], [0.4, 0.05, 0.05],
                          [0, -22, 0]))
    return prop("IndustrialTank", "a standing tank, about 3.6 tall, standing on y 0", parts)


def girder():
    # A truss under the ceiling: two chords and diagonals between them, 8 long and 1 deep.
    parts = [part("ChordTop", "Box", "PropSteelDark", [0, 0.45, 0], [8.0, 0.16, 0.3]),
             part("ChordBottom", "Box", "PropSteelDark", [0, -0.45, 0], [8.0, 0.16, 0.3])]
    for k in range(8):
        x = -3.5 + k
        parts.append(part(f"Diagonal_{k}", "Box", "PropSteel", [x, 0, 0], [0.1, 1.3, 0.2],
                          [0, 0, 45 if k % 2 == 0 else -45]))
    for k, x in enumerate((-4.0, 0.0, 4.0)):
        parts.append(part(f"Post_{k}", "Box", "PropSteelDark", [x, 0, 0], [0.18, 1.0, 0.3]))
    return prop("IndustrialGirder", "a steel truss, 8 long and 1 deep, hung under the ceiling", parts)


def outputs(_args=None):
    out = {}
    props = [ceiling_light(), plant(), vending(), picture(), pagoda(), torii("JapanToriiFar", None, None, True), cherry_tree("JapanCherryFar", True), mountain(),
             lantern(), shoji(), eave_beam(), torii("JapanTorii", "PropJapanVermilion", "PropJapanWoodDark", False),
             cherry_tree("JapanCherryTree", False), chimney(), gas_holder(), gantry(), pipe_run(), tank(), girder()]
    for data in props:
        name = data["objects"][0]["name"]
        out[os.path.join(TEMPLATES, name + ".json")] = json.dumps(data, indent=1) + "\n"
    for look, text in sorted(MODELS.items()):
        out[os.path.join(MODELS_DIR, look + ".gltf")] = text
    mats = dict(MATERIAL_SET)
    mats["PropCherryBlossom"] = {"shader": "lit", "color": "#f4a9c0", "floats": {"_Glossiness": 0.1}}
    for name, m in sorted(mats.items()):
        out[os.path.join(MATERIALS, name + ".json")] = json.dumps(m) + "\n"
    return out


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the environment props and their materials.")
