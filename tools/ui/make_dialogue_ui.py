#!/usr/bin/env python3
"""Writes the dialogue screen and its speech bubbles into assets/templates/ui:
DialoguePanel.json (the panel over the stage while the hero and the boss talk:
letterbox bars, a tap anywhere to show the line being typed at once, the skip
button), PlayerReplica.json and BossReplica.json (the two speakers' bubbles),
and the bubbles' sprites under assets/ui/sprites/dialogue.

A bubble's pivot is the tip of its tail, so the level flow's offset from the
speaker puts the tip there: the hero's bubble rises to the upper left with its
tail on the right, the boss's to the upper right with its tail on the left.
The panel's bubble container covers the whole canvas with its centre as the
origin, which is what the bubbles' placement reckons with. Laid out on the
1920x1080 reference canvas; the skip button is a 170-unit touch target in the
bottom-right corner.
Run: python3 tools/ui/make_dialogue_ui.py (--check: write nothing, fail if the
committed files differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
OUT = os.path.join(ASSETS, "templates", "ui")
SPRITES = os.path.join(ASSETS, "ui", "sprites", "dialogue")

sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

BOLD = "DejaVuSans-Bold"
WHITE = [1, 1, 1, 1]
INK = [0.1, 0.12, 0.24, 1]
# The hero speaks on white with dark ink; the boss on deep red with white.
PLAYER_BUBBLE = [1, 1, 1, 0.97]
BOSS_BUBBLE = [0.62, 0.08, 0.12, 0.97]
BUBBLE_SIZE = (660, 200)
TAIL = 56
ARROW = 56


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def image(sprite=None, color=WHITE, sliced=False, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    return c


def obj(name, comps, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def bubble(name, fill, ink, tail_right):
    """One speaker's bubble. The root's pivot is the tail's tip; the body stands above it."""
    w, h = BUBBLE_SIZE
    # The tip lies under the body's lower corner on the tail's side, a tail's height below the body.
    pivot = ((w - TAIL * 1.4) / w if tail_right else TAIL * 1.4 / w, -TAIL / h)
    body = obj("Body", [stretch(), image("dialogue/bubble", fill, sliced=True)])
    tail_x = w * pivot[0] - w / 2
    tail = obj("Tail", [rect((0.5, 0), (tail_x, -TAIL / 2 + 4), (TAIL, TAIL + 8)),
                        image("dialogue/tail_right" if tail_right else "dialogue/tail_left", fill)])
    text = obj("Text", [rect((0, 0), (0, 0), (-56, -40), anchor_max=(1, 1)),
                        {"type": "Text", "text": "", "font": BOLD, "fontSize": 42, "alignment": "MiddleCenter",
                         "color": ink, "wrap": True, "bestFit": True, "fontSizeMin": 28, "fontSizeMax": 42,
                         "lineSpacing": 1.05}])
    shadow = obj("Shadow", [rect((0, 0), (6, -8), (0, 0), anchor_max=(1, 1)),
                            image("dialogue/bubble", [0, 0, 0, 0.25], sliced=True)])
    # A speaker out of the camera's view: no tail (it would point at whoever stands by the
    # screen's edge) but an arrow at the bubble's side toward where the speaker is.
    arrows = [obj("To" + side, [rect((x, 0.5), (dx, 0), (ARROW, ARROW)),
                                image("loop/chevron_" + side.lower(), ink)],
                  active=False)
              for side, x, dx in (("Left", 0, ARROW * 0.55), ("Right", 1, -ARROW * 0.55))]
    text["components"][0]["sizeDelta"] = [-56 - 2 * ARROW * 0.6, -40]
    root = {"name": name,
            "components": [rect((0.5, 0.5), (0, 0), (w, h), pivot=pivot),
                           {"type": "ReplicaUI", "dialogueText": "Text", "DelayBetweenChars": 0.03,
                            "tail": "Tail", "toLeft": "ToLeft", "toRight": "ToRight"}],
            "children": [shadow, tail, body, text] + arrows}
    return {"objects": [root]}


def panel():
    # Bottom right, clear of the HUD's coin counter at the top right (which shows through the
    # letterbox) and of the small level numbers in the bottom corner, where a thumb rests; far
    # enough in for a 20:9 phone's rounded corners and cut-out.
    skip = obj("Skip", [rect((1, 0), (-180, 170), (170, 170)), image("loop/circle", [0.1, 0.12, 0.24, 0.8], raycast=True),
                        {"type": "Button", "pressedColor": [0.75, 0.75, 0.75, 1]}],
               [obj("Icon", [rect((0.5, 0.5), (4, 0), (84, 84)), image("loop/skip", WHITE)])])
    # A tap anywhere else shows the line being typed at once.
    tap = obj("Tap", [stretch(), image(None, [0, 0, 0, 0], raycast=True),
                      {"type": "Button", "onClick": [{"target": "", "action": "DialogueUI.SkipCurrentReplica"}]}])
    bars = [obj("BarTop", [rect((0, 1), (0, 0), (0, 110), anchor_max=(1, 1), pivot=(0.5, 1)),
                           image(None, [0.02, 0.02, 0.05, 0.85])]),
            obj("BarBottom", [rect((0, 0), (0, 0), (0, 110), anchor_max=(1, 0), pivot=(0.5, 0)),
                              image(None, [0.02, 0.02, 0.05, 0.85])])]
    replicas = obj("Replicas", [stretch()])
    p = obj("Panel", [stretch()], [tap] + bars + [replicas, skip], active=False)
    root = {"name": "DialoguePanel",
            "components": [stretch(), {"type": "Canvas", "sortingOrder": 7},
                           {"type": "DialogueUI", "panel": "Panel", "ReplicasContainer": "Panel/Replicas",
                            "_skipDialogueBtn": "Panel/Skip"}],
            "children": [p]}
    return {"objects": [root]}


BUBBLE_SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <rect x="0" y="0" width="128" height="128" rx="44" fill="#ffffff"/>
</svg>
"""


def tail_svg(right):
    # The tail's tip at the bottom, on the bubble's side; its base joins the body's lower edge.
    pts = "8,0 64,0 52,64" if right else "0,0 56,0 12,64"
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <polygon points="{pts}" fill="#ffffff"/>
</svg>
"""


def dump(data):
    return json.dumps(data, indent=1) + "\n"


def outputs(_args=None):
    return {
        os.path.join(OUT, "DialoguePanel.json"): dump(panel()),
        os.path.join(OUT, "PlayerReplica.json"): dump(bubble("PlayerReplica", PLAYER_BUBBLE, INK, True)),
        os.path.join(OUT, "BossReplica.json"): dump(bubble("BossReplica", BOSS_BUBBLE, WHITE, False)),
        os.path.join(SPRITES, "bubble.svg"): BUBBLE_SVG,
        os.path.join(SPRITES, "bubble.json"): json.dumps({"size": [128, 128], "border": [48, 48, 48, 48]}) + "\n",
        os.path.join(SPRITES, "tail_left.svg"): tail_svg(False),
        os.path.join(SPRITES, "tail_right.svg"): tail_svg(True),
    }


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the dialogue panel, the speech bubbles and their sprites.")
