#!/usr/bin/env python3
"""Writes the hero's effects that are content of their own: the heart the med
kit's heal sends up (a texture and its material) and the dust a launch kicks
up, one template per stage colour scheme (grit in the city, soot and sparks in
the factory, petals in the Japanese towers). The hero (make_hero.py) names them.
Run: python3 tools/models/make_effects.py (--check: write nothing, fail if the
committed files differ).
"""
import json
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

# The colour schemes of config/stages and the dust each one's stages kick up.
DUST_POOFS = {
    "CityColorScheme": "DustPoofCity",
    "IndustrialColorScheme": "DustPoofIndustrial",
    "Japan3ColorScheme": "DustPoofJapan",
    # The repeat level's stage sets keep their environment's dust.
    "RepeatCityTowers": "DustPoofCity",
    "RepeatFactory": "DustPoofIndustrial",
    "RepeatPagoda": "DustPoofJapan",
}


def png(width, height, pixel):
    """An RGBA PNG; pixel(x, y) -> (r, g, b, a) in 0..255, y down."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    head = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def heart_texture(size=64, samples=4):
    """A white heart with a soft, anti-aliased edge and a brighter upper left (the material tints it)."""
    def inside(u, v):
        # The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, over [-1.3, 1.3].
        x, y = u * 1.3, v * 1.3 + 0.1
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0

    def pixel(px, py):
        hit = 0
        for sy in range(samples):
            for sx in range(samples):
                u = ((px + (sx + 0.5) / samples) / size) * 2 - 1
                v = 1 - ((py + (sy + 0.5) / samples) / size) * 2
                hit += inside(u, v)
        a = hit / (samples * samples)
        u, v = (px + 0.5) / size * 2 - 1, 1 - (py + 0.5) / size * 2
        shine = max(0.0, 1.0 - ((u + 0.35) ** 2 + (v - 0.35) ** 2) * 3.0)
        c = int(round(205 + 50 * shine))
        return (c, c, c, int(round(255 * a)))

    return png(size, size, pixel)


def material(shader, color, texture=None):
    m = {"shader": shader, "color": color}
    if texture:
        m["texture"] = texture
    return json.dumps(m) + "\n"


def burst(name, count, life, speed, size, colors, material_name=None, gravity=0.0, drag=2.0, shape="Hemisphere",
          radius=0.3, rotation=None, spin=None):
    ps = {"type": "ParticleSystem", "duration": 0.4, "looping": False, "playOnAwake": False,
          "startLifetime": life, "startSpeed": speed, "startSize": size,
          "startColor": colors[0], "startColor2": colors[1], "gravityModifier": gravity, "drag": drag,
          "simulationSpace": "World", "rateOverTime": 0, "bursts": [{"time": 0, "count": count}],
          "shape": shape, "shapeRadius": radius, "sizeOverLifetime": [0.6, 1.0, 1.3],
          "colorOverLifetime": [[1, 1, 1, 0.9], [1, 1, 1, 0]]}
    if rotation:
        ps["startRotation"] = rotation
    if spin:
        ps["rotationSpeed"] = spin
    if material_name:
        ps["materials"] = [material_name]
    return {"name": name, "components": [ps]}


def dust_poof(name):
    """The dust of one scheme at the hero's feet."""
    if name == "DustPoofCity":
        main = burst("Grit", 16, [0.35, 0.7], [1.0, 2.8], [0.2, 0.42], [[0.86, 0.8, 0.72, 0.85], [0.7, 0.66, 0.6, 0.8]],
                     "DustCity")
        extra = [burst("Chips", 8, [0.25, 0.5], [2.5, 4.5], [0.06, 0.12], [[0.5, 0.46, 0.42, 1], [0.65, 0.6, 0.55, 1]],
                       "DustCity", gravity=1.5, drag=0.5)]
    elif name == "DustPoofIndustrial":
        main = burst("Soot", 16, [0.4, 0.8], [0.9, 2.4], [0.24, 0.46], [[0.32, 0.3, 0.3, 0.85], [0.45, 0.42, 0.4, 0.8]],
                     "DustIndustrial")
        extra = [burst("Sparks", 10, [0.2, 0.45], [3.0, 5.5], [0.05, 0.1], [[1.0, 0.7, 0.25, 1], [1.0, 0.9, 0.5, 1]],
                       "Sparks", gravity=1.2, drag=0.8)]
    else:
        main = burst("Puff", 12, [0.35, 0.65], [0.8, 2.2], [0.2, 0.38], [[0.96, 0.9, 0.92, 0.8], [0.9, 0.85, 0.9, 0.75]],
                     "DustJapan")
        extra = [burst("Petals", 12, [0.7, 1.2], [1.5, 3.2], [0.1, 0.18], [[1.0, 0.62, 0.75, 1], [1.0, 0.8, 0.88, 1]],
                       "PetalPink", gravity=0.15, drag=1.5, rotation=[0, 360], spin=[-360, 360])]
    # Placed with no turn of its own under the hero's "DustPoof", which is turned to puff upwards and out.
    root = {"name": name, "components": main["components"], "children": extra}
    return {"objects": [root]}


def dump(data):
    return json.dumps(data, indent=1) + "\n"


def outputs(_args=None):
    out = {
        os.path.join(ASSETS, "textures", "Heart.png"): heart_texture(),
        os.path.join(ASSETS, "materials", "HealHeart.json"): material("transparent", [1.0, 0.32, 0.42, 1.0], "Heart"),
        os.path.join(ASSETS, "materials", "DustCity.json"): material("transparent", [1.0, 0.97, 0.9, 0.45]),
        os.path.join(ASSETS, "materials", "DustIndustrial.json"): material("transparent", [0.55, 0.52, 0.5, 0.55]),
        os.path.join(ASSETS, "materials", "DustJapan.json"): material("transparent", [1.0, 0.96, 0.98, 0.4]),
        os.path.join(ASSETS, "materials", "PetalPink.json"): material("transparent", [1.0, 0.72, 0.82, 0.95]),
    }
    for name in sorted(set(DUST_POOFS.values())):
        out[os.path.join(ASSETS, "templates", "effects", name + ".json")] = dump(dust_poof(name))
    return out


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the heal heart and the dust poofs of the colour schemes.")
