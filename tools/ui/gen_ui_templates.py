#!/usr/bin/env python3
"""Writes the interface templates into assets/templates/ui: LevelMenu.json,
FailurePanel.json, StageCompleteScreen.json, NewSkinScreen.json, SkinRewardPanel.json, GameServices.json
(with the advertising waiting panel, the sound manager, the skin catalogue and
the skin portraits' studio), ConsentWindow.json, AdView.json (the local ad
service's full-screen test advertisement) and PurchaseDialog.json (the local
purchase service's dialog), and the store console's product catalogue
(assets/config/store/ProductCatalogue.json) that the shop's items sell.

The level menu and the failure panel are laid out on the 1920x1080 reference
canvas (matched to the screen height, so a wider phone only gets more room at
the sides). Every touch target is at least 150 canvas units: on a phone 1080
pixels tall that is about 9-10 mm, above the usual 48 dp minimum.
Run it again after changing the layout: python3 tools/ui/gen_ui_templates.py
(--check: write nothing, fail if the committed templates differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "templates", "ui"))
CATALOGUE = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "config", "store", "ProductCatalogue.json"))

# Writing or --check: see tools/common/generated.py.
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

# The display rig the reward panel and the portraits dress (its bones are the hero's).
sys.path.insert(0, os.path.join(HERE, "..", "models"))
import make_skins  # noqa: E402

BOLD = "DejaVuSans-Bold"
REG = "DejaVuSans"
WHITE = [1, 1, 1, 1]
INK = [0.11, 0.13, 0.27, 1]
GOLD = [1.0, 0.83, 0.36, 1]
GREEN = [0.24, 0.78, 0.36, 1]
ORANGE = [1.0, 0.58, 0.18, 1]
PURPLE = [0.52, 0.3, 0.86, 1]
STEEL = [0.3, 0.42, 0.66, 1]
RED = [0.9, 0.25, 0.3, 1]
NIGHT = [0.13, 0.15, 0.31, 1]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def safe_sides(o):
    """Keeps a piece at a side edge clear of a 20:9 phone's camera cut-out: it lays out in
    its (full-width) parent less the cut-out's strip at each side; 16:9 screens have none."""
    for c in o["components"]:
        if c["type"] == "RectTransform":
            c["safeSides"] = True
    return o


def image(sprite=None, color=WHITE, sliced=False, raycast=True, enabled=True, aspect=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite if sprite.startswith("skins/") else "loop/" + sprite
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    if not enabled:
        c["enabled"] = False
    return c


def text(s, size, color=WHITE, font=BOLD, align="MiddleCenter", code=False, wrap=False):
    """A caption, one line unless `wrap` (a box tall enough for two lines lets a long
    translation break instead of shrinking out of reading size). `code`: the game sets its
    words (through its translator), so the template only marks it as translated text for
    the font changer."""
    t = {"type": "Text", "text": s, "font": font, "fontSize": size, "alignment": align, "color": color,
         "wrap": wrap, "bestFit": True, "fontSizeMin": size * 0.5, "fontSizeMax": size}
    if code:
        t[CODE_SET] = True
    return t


def obj(name, comps, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def label(name, s, size, pos=(0, 0), box=(600, 120), color=WHITE, anchor=(0.5, 0.5), font=BOLD, shadow=True,
          code=False, wrap=False):
    kids = []
    if shadow:
        kids.append(obj(name + "Shadow", [rect(anchor, (pos[0] + 4, pos[1] - 6), box),
                                           text(s, size, [0, 0, 0, 0.35], font, code=code, wrap=wrap)]))
    kids.append(obj(name, [rect(anchor, pos, box), text(s, size, color, font, code=code, wrap=wrap)]))
    return kids


def icon(name, sprite, pos, size, color=WHITE, anchor=(0.5, 0.5)):
    return obj(name, [rect(anchor, pos, (size, size)), image(sprite, color, raycast=False, aspect=True)])


def button(name, anchor, pos, size, color, children, sprite="button", active=True, extra=None):
    comps = [rect(anchor, pos, size), image(sprite, color, sliced=(sprite == "button")),
             {"type": "Button", "pressedColor": [0.75, 0.75, 0.75, 1]}]
    if extra:
        comps += extra
    return obj(name, comps, children, active)


# The level map's bosses, in catalogue order (its first two also stand for the coming bosses).
MAP_BOSSES = [("BossCity", "boss_city"), ("BossIndustrial", "boss_industrial"), ("BossJapan", "boss_japan")]
MAP_STEP = 300  # the authored line width: the distance between two icons
MAP_TINTS = [[0.24, 0.36, 0.72, 0.55], [0.78, 0.44, 0.2, 0.55]]


def boss_map_icon(boss, portrait):
    """One boss on the map, 200 units round: a dim ring with a lock while it is to come, a gold
    ring around the portrait while it is the current one, a grey portrait struck through once beaten."""
    return {"objects": [obj("MapIcon_" + boss, [
        rect(size=(200, 200)),
        {"type": "BossProgressIcon", "BossImage": "Boss", "DeadBossImage": "DeadBoss",
         "CirclePrevBossImage": "CirclePrev", "CircleCurrBossImage": "CircleCurr",
         "CircleNextBossImage": "CircleNext", "KilledImage": "Killed", "StageProgressPanel": "Stage",
         "StageProgressText": "Stage/Text"}], [
        obj("CircleNext", [rect(size=(170, 170)), image("disc", [0.16, 0.19, 0.38, 1], raycast=False)],
            [icon("Lock", "lock", (0, 0), 70, [0.55, 0.6, 0.85, 1])]),
        obj("CirclePrev", [rect(size=(170, 170)), image("disc", [0.22, 0.23, 0.32, 1], raycast=False)]),
        obj("CircleCurr", [rect(size=(210, 210)), image("disc", GOLD, raycast=False)]),
        obj("Boss", [rect(size=(180, 180)), image(portrait, WHITE, raycast=False, aspect=True)]),
        obj("DeadBoss", [rect(size=(150, 150)), image(portrait, [0.5, 0.5, 0.56, 0.85], raycast=False, aspect=True)]),
        obj("Killed", [rect(size=(110, 110)), image("close", RED, raycast=False, aspect=True)]),
        obj("Stage", [rect(pos=(0, -128), size=(130, 58)), image("card", INK, sliced=True, raycast=False)],
            [obj("Text", [rect(size=(120, 54)), text("0/7", 40)])]),
    ])]}


# The level map's location pictures (the levels' "LevelMenuBackground"): each environment's
# skyline as silhouettes over the location's tint, a far layer and a near one, lowest where
# the road runs so the boss icons keep their contrast. 960x145: the strip's 1920x290 halved.
MAP_W, MAP_H = 960, 145


def skyline_svg(env):
    import random
    rnd = random.Random(env)  # the same picture on every run
    far, near, lit = [], [], []
    if env == "City":
        x = 0
        while x < MAP_W:
            w, h = rnd.randint(34, 70), rnd.randint(60, 118)
            far.append(f'<rect x="{x}" y="{MAP_H - h}" width="{w}" height="{h}"/>')
            if rnd.random() < 0.35:
                far.append(f'<rect x="{x + w // 2 - 2}" y="{MAP_H - h - 16}" width="4" height="16"/>')  # mast
            x += w + rnd.randint(2, 10)
        x = -10
        while x < MAP_W:
            w, h = rnd.randint(50, 96), rnd.randint(26, 62)
            near.append(f'<rect x="{x}" y="{MAP_H - h}" width="{w}" height="{h}"/>')
            for wy in range(MAP_H - h + 8, MAP_H - 8, 12):  # a few lit windows
                for wx in range(x + 6, x + w - 8, 12):
                    if rnd.random() < 0.16:
                        lit.append(f'<rect x="{wx}" y="{wy}" width="5" height="6"/>')
            x += w + rnd.randint(0, 6)
    elif env == "Industrial":
        x = 0
        while x < MAP_W:
            w, h = rnd.randint(110, 170), rnd.randint(40, 62)
            teeth = max(2, w // 36)
            tw = w / teeth
            pts = [f"{x},{MAP_H}"] + [p for i in range(teeth) for p in
                                      (f"{x + i * tw:.0f},{MAP_H - h}", f"{x + (i + 1) * tw:.0f},{MAP_H - h - 18}",
                                       f"{x + (i + 1) * tw:.0f},{MAP_H - h}")] + [f"{x + w},{MAP_H}"]
            near.append(f'<polygon points="{" ".join(pts)}"/>')
            x += w + rnd.randint(8, 30)
        for cx in range(60, MAP_W, 150):
            cx += rnd.randint(-30, 30)
            h = rnd.randint(95, 128)
            far.append(f'<rect x="{cx}" y="{MAP_H - h}" width="16" height="{h}"/>')
            far.append(f'<circle cx="{cx + 14}" cy="{MAP_H - h - 14}" r="{rnd.randint(9, 14)}"/>')  # smoke
            far.append(f'<circle cx="{cx + 32}" cy="{MAP_H - h - 26}" r="{rnd.randint(12, 18)}"/>')
        for x in range(0, MAP_W, 240):  # gas tanks
            x += rnd.randint(0, 80)
            far.append(f'<rect x="{x}" y="{MAP_H - 70}" width="64" height="70" rx="18"/>')
    else:  # Japan: the far mountain, pagodas and torii
        far.append(f'<polygon points="430,{MAP_H} 640,22 850,{MAP_H}"/>')
        far.append(f'<polygon points="-40,{MAP_H} 150,60 340,{MAP_H}"/>')
        for px in (140, 560, 830):
            y, w = MAP_H, 74
            for tier in range(4):
                near.append(f'<rect x="{px - w * 0.32:.0f}" y="{y - 16}" width="{w * 0.64:.0f}" height="16"/>')
                near.append(f'<polygon points="{px - w / 2:.0f},{y - 16} {px + w / 2:.0f},{y - 16} '
                            f'{px + w * 0.3:.0f},{y - 26} {px - w * 0.3:.0f},{y - 26}"/>')
                y, w = y - 26, w * 0.84
            near.append(f'<rect x="{px - 2}" y="{y - 16}" width="4" height="16"/>')
        for tx in (330, 700):
            near.append(f'<rect x="{tx}" y="{MAP_H - 52}" width="7" height="52"/>'
                        f'<rect x="{tx + 49}" y="{MAP_H - 52}" width="7" height="52"/>'
                        f'<rect x="{tx - 10}" y="{MAP_H - 58}" width="76" height="8" rx="3"/>'
                        f'<rect x="{tx - 2}" y="{MAP_H - 44}" width="60" height="5"/>')
        x = 0
        while x < MAP_W:
            r = rnd.randint(14, 26)
            near.append(f'<circle cx="{x}" cy="{MAP_H - 4}" r="{r}"/>')  # the blossoming trees' crowns
            x += r + rnd.randint(40, 90)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{MAP_W}" height="{MAP_H}" '
            f'viewBox="0 0 {MAP_W} {MAP_H}">\n'
            f'  <g fill="#dfe6ff" fill-opacity="0.2">{"".join(far)}</g>\n'
            f'  <g fill="#070a1c" fill-opacity="0.55">{"".join(near)}</g>\n'
            f'  <g fill="#ffd36a" fill-opacity="0.7">{"".join(lit)}</g>\n</svg>\n')


def skyline_outputs():
    return {os.path.join(SPRITES, env + "Menu.svg"): skyline_svg(env) for env in ("City", "Industrial", "Japan")}


def map_line():
    return {"objects": [obj("MapLine", [rect(size=(MAP_STEP, 16)), image(None, [0.85, 0.88, 1, 0.55], raycast=False)])]}


def level_map(path):
    """The boss road over the location strip, clipped to its card. The road's first slot sits
    150 units in from the left edge; the map moves the road and the strip itself."""
    # Drawn at two thirds of its size, under the title: the band between the title and the
    # boss's bubble is that high.
    m = obj("Map", [rect((0.5, 1), (0, -318), (1500, 290)),
                       image("card", [0.08, 0.1, 0.22, 1], sliced=True, raycast=False), {"type": "RectMask2D"},
                       {"type": "LevelProgressUI", "LocationProgressPanel": path + "/Locations",
                        "BossProgressPanel": path + "/Road/Bosses",
                        "Locations": [path + "/Locations/Location%d" % k for k in range(len(MAP_TINTS))],
                        "LevelBackgrounds": [{"LevelImage": path + "/Locations/Location%d/Picture" % k,
                                              "TopPattern": path + "/Locations/Location%d/Top" % k,
                                              "BottomPattern": path + "/Locations/Location%d/Bottom" % k}
                                             for k in range(len(MAP_TINTS))],
                        "BossIcons": [{"Boss": b, "Icon": "MapIcon_" + b} for b, _ in MAP_BOSSES],
                        "Line": "MapLine", "ScrollTime": 2.0}], [
        obj("Locations", [rect((0, 0.5), (0, 0), (0, 290), pivot=(0, 0.5))], [
            obj("Location%d" % k, [rect((0, 0.5), (1920 * k, 0), (1920, 290), pivot=(0, 0.5)),
                                   image(None, tint, raycast=False)], [
                # The level's picture (set by the map from the level's backdrop) and two thin
                # bands in the level's colour along the strip's edges.
                obj("Picture", [stretch(), image(None, WHITE, raycast=False, enabled=False)]),
                obj("Top", [rect((0, 1), (0, 0), (0, 14), anchor_max=(1, 1), pivot=(0.5, 1)),
                            image(None, [1, 1, 1, 0.5], raycast=False)]),
                obj("Bottom", [rect((0, 0), (0, 0), (0, 14), anchor_max=(1, 0), pivot=(0.5, 0)),
                               image(None, [1, 1, 1, 0.5], raycast=False)]),
            ])
            for k, tint in enumerate(MAP_TINTS)]),
        obj("Road", [rect((0, 0.5), (150, 12), (0, 0), pivot=(0, 0.5))], [
            obj("Bosses", [rect((0, 0.5), (0, 0), (0, 0), pivot=(0, 0.5))])]),
    ])
    m["scale"] = [0.64, 0.64, 1]
    return m


def dev_input(path, hint, x):
    return obj(path.rsplit("/", 1)[-1], [rect((0, 0.5), (x, 0), (120, 96)), image("card", [1, 1, 1, 0.9], sliced=True),
                                         {"type": "InputField", "textComponent": path + "/Text",
                                          "placeholder": path + "/Hint"}], [
        obj("Text", [rect(size=(110, 90)), text("", 44, INK, REG)]),
        obj("Hint", [rect(size=(110, 90)), text(hint, 30, [0.4, 0.4, 0.5, 1], REG)]),
    ])


def dev_level_panel(path):
    """The developer level switch (--dev): a level number and its button, a stage index and its."""
    return obj("DevLevel", [rect((1, 1), (-330, -230), (560, 120)), image("card", [0, 0, 0, 0.55], sliced=True),
                            {"type": "ChangedLevel", "goLevel": path + "/GoLevel", "goStage": path + "/GoStage",
                             "levelInput": path + "/Level", "stageInput": path + "/Stage"}], [
        dev_input(path + "/Level", "level", 75),
        button("GoLevel", (0, 0.5), (200, 0), (110, 96), STEEL, [obj("Caption", [rect(size=(100, 90)), text("GO", 44)])]),
        dev_input(path + "/Stage", "stage", 350),
        button("GoStage", (0, 0.5), (475, 0), (110, 96), STEEL, [obj("Caption", [rect(size=(100, 90)), text("GO", 44)])]),
    ])


def diagnostics():
    """The frame counter and the error list (--dev only), over everything."""
    return obj("Diagnostics", [stretch(), {"type": "Canvas", "sortingOrder": 900}], [
        obj("Fps", [rect((1, 1), (-760, -50), (260, 60)),
                    {"type": "Text", "text": "", "font": BOLD, "fontSize": 36, "alignment": "MiddleRight",
                     "color": [0.5, 1, 0.6, 1], "wrap": False},
                    {"type": "DiagnosticUI", "fpsText": "Diagnostics/Fps"}]),
        obj("Errors", [rect((0.5, 0), (0, 150), (1400, 260)),
                       {"type": "Text", "text": "", "font": REG, "fontSize": 28, "alignment": "LowerLeft",
                        "color": [1, 0.45, 0.45, 1], "wrap": True},
                       {"type": "ErrorLogUI", "text": "Diagnostics/Errors"}]),
    ])


def settings_panel(opener):
    """The settings card: the sound, music and vibration switches (a full disc when on, a
    ring with a dimmed icon when off), the two language toggles and the privacy link."""
    path = "MenuPanel/SettingsPanel"
    card = path + "/Card/"
    SWITCHES.append({"type": "PanelSwitch", "panel": path, "closeButton": card + "Close", "openButtons": [opener]})

    def switch(name, sprite_icon, caption, x):
        return obj(name + "Slot", [rect(pos=(x, 120), size=(300, 300))], [
            button(name, (0.5, 0.5), (0, 40), (190, 190), STEEL, [icon("Icon", sprite_icon, (0, 0), 104)],
                   sprite="circle"),
            *label("Caption", caption, 44, (0, -110), (300, 64), shadow=False),
        ])

    def language(name, caption, x):
        p = card + "Languages/" + name
        return obj(name, [rect(pos=(x, 0), size=(380, 120)), image("button", STEEL, sliced=True),
                          {"type": "CanvasGroup"},
                          {"type": "Toggle", "graphic": p + "/Check", "group": card + "Languages",
                           "pressedColor": [0.75, 0.75, 0.75, 1]},
                          {"type": "LocalizedToggle", "_checkmark": p + "/Check", "_canvasGroup": p,
                           "_disabledToggleCanvasAlpha": 0.45}], [
            icon("Check", "check", (-140, 0), 64, GOLD),
            obj("Caption", [rect(pos=(30, 0), size=(270, 90)), text(caption, 52)]),
        ])

    return obj("SettingsPanel", [stretch()], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.75])]),
        obj("Card", [rect(size=(1240, 800)), image("card", NIGHT, sliced=True)], [
            *label("Title", "SETTINGS", 84, (0, 310), (900, 120), GOLD),
            switch("Sounds", "sound", "SOUND", -360),
            switch("Music", "music", "MUSIC", 0),
            switch("Vibro", "vibro", "VIBRATION", 360),
            icon("Globe", "globe", (-480, -110), 84, [0.85, 0.88, 1, 1]),
            obj("Languages", [rect(pos=(40, -110), size=(820, 120)), {"type": "ToggleGroup"}], [
                language("English", "ENGLISH", -205),
                language("Russian", "РУССКИЙ", 205),
            ]),
            # Russian's "privacy policy" is two long words: the caption breaks onto two lines.
            button("Privacy", (0.5, 0.5), (0, -280), (620, 136), [0.2, 0.24, 0.45, 1],
                   [obj("Caption", [rect(size=(580, 118)), text("PRIVACY POLICY", 48, [0.75, 0.85, 1, 1],
                                                               wrap=True)])]),
            button("Close", (0.5, 0.5), (560, 340), (170, 170), RED, [icon("Icon", "close", (0, 4), 96)],
                   sprite="circle"),
        ]),
    ], active=False)


def round_button(name, anchor, pos, size, color, sprite_icon, caption):
    kids = [icon("Icon", sprite_icon, (0, 22 if caption else 4), int(size * 0.5))]
    if caption:
        kids += label("Caption", caption, 40, (0, -size * 0.3), (size, 60))
    return button(name, anchor, pos, (size, size), color, kids)


HAMMER_BLUE = [0.36, 0.45, 0.7, 1]
MEDKIT_RED = [0.85, 0.3, 0.36, 1]
SHIELD_CYAN = [0.2, 0.62, 0.8, 1]


def booster_counter(name, sprite_icon, x, color):
    """One owned-booster counter of the row over PLAY, `x` from the right edge."""
    path = "MenuPanel/Content/Boosters/" + name
    return obj(name, [rect((1, 0), (x, 368), (170, 170)), image("circle", color),
                      {"type": "Button"},
                      {"type": "BoosterBtnMenuUI", "Button": path, "CounterText": path + "/Badge/Count",
                       "CounterPanel": path + "/Badge", "CounterAnim": path + "/Badge"}], [
        icon("Icon", sprite_icon, (0, 6), 96),
        obj("Badge", [rect((1, 0), (-22, 22), (76, 76)), image("circle", INK, raycast=False),
                      {"type": "Animator", "controller": "UiPulse", "updateMode": "UnscaledTime"}], [
            obj("Count", [rect(size=(76, 70)), text("0", 44)])]),
    ])


def radial_filled(sprite, color):
    """A radially filled image that starts full and drains clockwise from the top."""
    c = image(sprite, color, raycast=False)
    c.update({"imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 1})
    return c


def booster_button(path, booster_type, data, sprite_icon, color, pos, price):
    """An in-level booster button, 200 units round. The owned state is the kind's colour with
    the count on a badge; with none owned a full-size offer covers it: orange with the coin
    price, or purple with the video sign for an advertisement. A running hammer or shield
    dims the button and drains a gold ring around it."""
    size = 200
    name = path.rsplit("/", 1)[-1]
    return obj(name, [rect((0, 0.5), pos, (size, size)), image("circle", color),
                      {"type": "Button", "pressedColor": [0.75, 0.75, 0.75, 1]},
                      {"type": "BoosterBtnUI", "Button": path, "GetBoosterForAdsBtn": path + "/ForAds",
                       "GetBoosterForSoftBtn": path + "/ForSoft", "_getBoosterForSoftText": path + "/ForSoft/Price",
                       "BoosterTypeName": booster_type, "BoosterData": data, "CounterText": path + "/Badge/Count",
                       "CounterPanel": path + "/Badge", "CounterAnim": path + "/Badge",
                       "ProgressPanel": path + "/Progress", "ProgressImage": path + "/Progress/Ring",
                       "BoosterPrice": price}], [
        obj("Progress", [rect(size=(size, size))], [
            obj("Dim", [rect(size=(size - 12, size - 12)), image("disc", [0.02, 0.03, 0.1, 0.5], raycast=False)]),
            obj("Ring", [rect(size=(size, size)), radial_filled("ring", GOLD)]),
        ], active=False),
        icon("Icon", sprite_icon, (0, 4), 116),
        obj("Badge", [rect((1, 0), (-20, 20), (84, 84)), image("circle", INK, raycast=False),
                      {"type": "Animator", "controller": "UiPulse", "updateMode": "UnscaledTime"}], [
            obj("Count", [rect(size=(84, 76)), text("0", 48)])], active=False),
        button("ForSoft", (0.5, 0.5), (0, 0), (size, size), ORANGE, [
            icon("Icon", sprite_icon, (0, 42), 72),
            icon("Coin", "coin", (-60, -40), 44),
            obj("Price", [rect(pos=(22, -42), size=(104, 58)), text(str(price), 48)]),
        ], sprite="circle", active=False),
        button("ForAds", (0.5, 0.5), (0, 0), (size, size), PURPLE, [
            icon("Icon", sprite_icon, (0, 40), 76),
            icon("Video", "video", (0, -42), 70),
        ], sprite="circle", active=False),
    ], active=False)


SWITCHES = []  # the panels' switches live on the (active) menu panel


def coin_counter(path, anchor, pos, pivot):
    """The player's coins, as the heads-up display shows them in play (its look and size)."""
    return obj("Coins", [rect(anchor, pos, (330, 112), pivot=pivot), image("card", INK, sliced=True, raycast=False),
                         {"type": "CoinsUI", "coinsText": path + "/Count"}], [
        icon("Icon", "coin", (58, 0), 96, anchor=(0, 0.5)),
        obj("Count", [rect((1, 0.5), (-24, 0), (200, 84), pivot=(1, 0.5)), text("0", 64, align="MiddleRight")]),
    ])


def level_menu():
    # Laid out around the floor behind the menu. On level 1's first floor the hero and the boss
    # stand a little left and right of the screen's middle, feet on the bottom bar, and their
    # bubbles open above and beside them (the hero's to the left, the boss's up to the right,
    # held at the screen's edge). So the title, the level and a compact road map keep the top
    # band; PLAY and the owned boosters keep the lower right, over the end of the floor; Settings,
    # Skins and Shop keep the left edge. Nothing but the translucent backdrop covers the middle.
    # Anchored at the edges, the pieces move apart on wider screens and the middle only grows.
    content = [
        *label("Title", "KESTREL FALL", 96, (0, -82), (1100, 120), GOLD, anchor=(0.5, 1)),
        obj("Level", [rect((0.5, 1), (0, -184), (700, 76))],
            [obj("LevelText", [rect(size=(700, 76)), text("LEVEL 1", 52, code=True)])]),
        level_map("MenuPanel/Content/Map"),
        button("Play", (1, 0), (-310, 175), (540, 190), GREEN, [
            icon("Icon", "play", (-190, 4), 100),
            *label("Caption", "PLAY", 100, (60, 0), (350, 140)),
        ]),
        # The left column's three buttons share their left edge.
        # They and the purse and the boosters keep clear of a camera cut-out (PLAY, already
        # clear of the corner, keeps its place beside the figures).
        safe_sides(round_button("Settings", (0, 1), (160, -130), 170, STEEL, "gear", None)),
        safe_sides(round_button("Skins", (0, 0.5), (190, 140), 230, PURPLE, "shirt", "SKINS")),
        safe_sides(round_button("Shop", (0, 0), (190, 170), 230, ORANGE, "cart", "SHOP")),
        # Where the heads-up display keeps its counter in play: the purse stays in one place.
        safe_sides(coin_counter("MenuPanel/Content/Coins", (1, 1), (-40, -40), (1, 1))),
        safe_sides(obj("Boosters", [stretch(), {"type": "BoostersMenuUI", "_medKitBtn": "MenuPanel/Content/Boosters/MedKit",
                                                "_hammerBtn": "MenuPanel/Content/Boosters/Hammer",
                                                "_shieldBtn": "MenuPanel/Content/Boosters/Shield"}], [
            booster_counter("Hammer", "hammer", -480, HAMMER_BLUE),
            booster_counter("MedKit", "medkit", -300, MEDKIT_RED),
            booster_counter("Shield", "shield", -120, SHIELD_CYAN),
        ])),
    ]
    c = "MenuPanel/Content/"
    # The skin shop, then the shop over it (a skin cell's store button opens the shop on top).
    skin_window, skin_shop, skin_stand = skin_shop_window()
    shop, shop_items = shop_window()
    menu_panel = obj("MenuPanel", [stretch(), {"type": "Animator", "controller": "LevelMenu", "updateMode": "UnscaledTime"}], [
        # Translucent: the floor about to be played stands lit behind the menu.
        obj("Backdrop", [stretch(), image("gradient", [1, 1, 1, 0.62])]),
        obj("Content", [stretch()], content),
        settings_panel(c + "Settings"),
        skin_window,
        shop,
    ])
    menu_panel["components"] += SWITCHES
    b = "PlayMode/Boosters/"
    # The in-level booster buttons down the left edge, in thumb reach and clear of the
    # pause button; the hero's play area keeps the middle and the right.
    boosters = safe_sides(obj("Boosters", [stretch()], [
        booster_button(b + "Hammer", "HammerBooster", "Hammer", "hammer", HAMMER_BLUE, (150, 110), 100),
        booster_button(b + "MedKit", "MedKitBooster", "MedKit", "medkit", MEDKIT_RED, (150, -125), 80),
        booster_button(b + "Shield", "ShieldBooster", "Shield", "shield", SHIELD_CYAN, (150, -360), 120),
        # The first-time tutorial's finger on the hammer button, pointing at it from the right.
        obj("FingerFtue", [stretch(), {"type": "TutorialFinger", "Hand": b + "FingerFtue/Hand",
                                       "Direction": [-1, 0], "Travel": 34, "Period": 0.9}], [
            obj("Hand", [rect((0, 0.5), (370, 110), (170, 170)), image("finger_left", raycast=False, aspect=True)]),
            hint_pill("Hint", "TAP THE HAMMER", (690, 110), (440, 86), anchor=(0, 0.5)),
        ], active=False),
    ]))
    play_mode = obj("PlayMode", [stretch()], [
        boosters,
        safe_sides(button("PauseButton", (0, 1), (120, -120), (160, 160), [0.1, 0.12, 0.26, 0.8],
                          [icon("Icon", "pause", (0, 4), 84)], sprite="circle")),
        obj("DevDifficulty", [rect((1, 1), (-330, -230), (560, 120)), image("card", [0, 0, 0, 0.55], sliced=True),
                              {"type": "ChangeDifficulty", "set": "PlayMode/DevDifficulty/Set",
                              "difficultyInputField": "PlayMode/DevDifficulty/Input"}], [
            obj("Input", [rect((0, 0.5), (170, 0), (300, 96)), image("card", [1, 1, 1, 0.9], sliced=True),
                          {"type": "InputField", "textComponent": "PlayMode/DevDifficulty/Input/Text",
                           "placeholder": "PlayMode/DevDifficulty/Input/Hint"}], [
                obj("Text", [rect(size=(280, 90)), text("", 44, INK, REG)]),
                obj("Hint", [rect(size=(280, 90)), text("difficulty", 36, [0.4, 0.4, 0.5, 1], REG)]),
            ]),
            button("Set", (1, 0.5), (-110, 0), (190, 96), STEEL, [obj("Caption", [rect(size=(180, 90)), text("SET", 44)])]),
        ]),
        dev_level_panel("PlayMode/DevLevel"),
    ], active=False)
    arrow = obj("Arrow", [rect((0.5, 0.5), (0, 120), (170, 170)), image("arrow", [1, 0.9, 0.4, 1], raycast=False, enabled=False),
                          {"type": "ArrowToElevator", "arrow": "Arrow", "arrowSprite": "Arrow"}])
    S = "MenuPanel/SettingsPanel/Card/"
    first_launch_hidden = ["MenuPanel/Content/Settings", "MenuPanel/Content/Skins", "MenuPanel/Content/Shop",
                           "MenuPanel/Content/Boosters", "MenuPanel/Content/Coins"]
    root = obj("LevelMenu", [
        stretch(), {"type": "Canvas", "sortingOrder": 10},
        {"type": "MenuUI", "_animator": "MenuPanel", "MenuPanel": "MenuPanel", "_canvas": "",
         "DisableOnFirstLaunchGOs": first_launch_hidden, "_playButton": "MenuPanel/Content/Play",
         "_openMenuButton": "PlayMode/PauseButton", "_playModeObjects": "PlayMode",
         "_levelText": "MenuPanel/Content/Level/LevelText"},
        {"type": "WindowChange"},
        {"type": "SettingsUI", "settingsButton": c + "Settings", "settingsButtonImage": c + "Settings",
         "settingsPanel": "MenuPanel/SettingsPanel", "soundsButton": S + "SoundsSlot/Sounds",
         "musicButton": S + "MusicSlot/Music", "vibroButton": S + "VibroSlot/Vibro",
         "buttonSprite": "loop/circle", "buttonFrameSprite": "loop/ring",
         "_enLangToggle": S + "Languages/English", "_ruLangToggle": S + "Languages/Russian",
         "privacyButton": S + "Privacy", "_privacy": "PrivacySettings"},
        {"type": "BoostersUI", "_panel": "PlayMode/Boosters", "_medKitBtns": [b + "MedKit"],
         "_hammerBtn": b + "Hammer", "_shieldBtn": b + "Shield", "_gameConfig": "GameConfig",
         "_fingerFtue": b + "FingerFtue", "_boostersPriceConfig": "BoostersPriceConfig"},
        skin_shop,
    ], [arrow, play_mode, aim_hint(), menu_panel, skin_stand,
        # The in-app store: every shop item of the scene, granted through it.
        obj("Store", [{"type": "StorePurchaser", "_shopItems": shop_items}])])
    return {"objects": [root]}


def aim_hint():
    """The sign that control has passed to the player: shown by the start elevator the moment the
    hero steps out (a drag before then is not taken), hidden again after a few seconds. Low, over
    the front of the floor, a little right of the middle: the top of the play field (enemies on
    upper platforms, the tutorial's hand over a raised chest) stays in view, the hero stepping out
    of the start elevator at the left keeps clear of it, the booster buttons keep the left edge,
    and the card is translucent so a figure behind it still shows."""
    panel = obj("Panel", [rect((0.5, 0), (220, 96), (860, 132)), image("card", [0.06, 0.07, 0.18, 0.6], sliced=True,
                                                                     raycast=False)], [
        icon("Arrow", "arrow", (-350, 0), 84, GOLD),
        *label("Title", "DRAG TO AIM", 54, (44, 24), (680, 70), GOLD),
        *label("Body", "release to launch", 38, (44, -34), (680, 50), WHITE, font=REG, shadow=False),
    ], active=False)
    return obj("AimHint", [stretch(), {"type": "DragToAim", "uiObject": "AimHint/Panel"}], [panel])


def failure_panel():
    M = "Panel/Card/MedKit"
    medkit = button("MedKit", (0.5, 0.5), (0, -60), (720, 200), GREEN, [
        icon("Icon", "medkit", (-240, 4), 130),
        *label("Caption", "CONTINUE", 78, (60, 0), (460, 120)),
        button("ForSoft", (0.5, 0.5), (0, 0), (720, 200), ORANGE, [
            # The price and the word are two captions with a gap, never one run of text.
            icon("Coin", "coin", (-285, 4), 100),
            obj("Price", [rect(pos=(-175, 0), size=(110, 110)), text("80", 70)]),
            *label("Caption", "CONTINUE", 66, (125, 0), (430, 110)),
        ], active=False),
        button("ForAds", (0.5, 0.5), (0, 0), (720, 200), PURPLE, [
            icon("Video", "video", (-240, 4), 120),
            *label("Caption", "CONTINUE", 78, (60, 0), (460, 120)),
        ], active=False),
        # Last, so the count sits on top of the purchase offers.
        obj("Badge", [rect((1, 1), (-10, -10), (90, 90)), image("circle", INK, raycast=False),
                      {"type": "Animator", "controller": "UiPulse", "updateMode": "UnscaledTime"}], [
            obj("Count", [rect(size=(90, 80)), text("0", 48)])]),
    ], extra=[{"type": "BoosterBtnUI", "Button": M, "GetBoosterForAdsBtn": M + "/ForAds",
               "GetBoosterForSoftBtn": M + "/ForSoft", "_getBoosterForSoftText": M + "/ForSoft/Price",
               "BoosterTypeName": "MedKitBooster", "BoosterData": "MedKit",
               "CounterText": M + "/Badge/Count", "CounterPanel": M + "/Badge", "CounterAnim": M + "/Badge",
               "BoosterPrice": 80}], active=True)
    card = obj("Card", [rect(size=(1160, 860)), image("card", NIGHT, sliced=True)], [
        icon("Skull", "skull", (0, 330), 170, [1, 0.92, 0.85, 1]),
        *label("Title", "DEFEATED", 104, (0, 170), (1000, 140), GOLD),
        obj("Subtitle", [rect(pos=(0, 92), size=(1000, 80)), text("Get back up right here?", 50, [0.85, 0.88, 1, 1], REG)]),
        medkit,
        button("Skip", (0.5, 0), (0, 140), (720, 160), STEEL, [
            icon("Icon", "skip", (-265, 4), 86),
            # Between the two icons; a long translation breaks onto a second line.
            *label("Caption", "SKIP STAGE", 58, (2, 0), (430, 136), wrap=True),
            icon("Video", "video", (270, 4), 80),
        ]),
        button("Close", (0.5, 0.5), (560, 410), (180, 180), RED, [icon("Icon", "close", (0, 4), 100)],
               sprite="circle", active=False),
    ])
    root = obj("FailurePanel", [
        stretch(), {"type": "Canvas", "sortingOrder": 20},
        {"type": "SkipLevelUI", "panel": "Panel", "ClosePanelButton": "Panel/Card/Close",
         "SkipLevelButton": "Panel/Card/Skip", "MedKitButton": "Panel/Card/MedKit"},
    ], [obj("Panel", [stretch()], [
        obj("Dim", [stretch(), image(None, [0.05, 0.02, 0.08, 0.78])]),
        card,
    ], active=False)])
    return {"objects": [root]}


ROULETTE = [(2, GREEN), (3, STEEL), (5, ORANGE), (3, STEEL), (2, GREEN)]
CELL_W = 190


def roulette_cell(i, multiplier, color):
    path = "Panel/Card/Roulette/Cell%d" % i
    # The glow comes first so it lies behind the cell's face.
    # The cell's extent is the whole pitch, so the sweeping cursor is always over a cell;
    # its face is drawn a little narrower, which leaves a gap to the eye.
    return obj("Cell%d" % i, [rect(pos=((i - 2) * (CELL_W + 10), 0), size=(CELL_W + 10, 120)),
                              {"type": "RouletteCellUI", "Multiplier": multiplier,
                               "MultiplierText": path + "/Value", "Shadow": path + "/Glow"}], [
        obj("Glow", [rect(size=(CELL_W + 28, 148)), image("card", GOLD, sliced=True, raycast=False)]),
        obj("Face", [rect(size=(CELL_W, 120)), image("card", color, sliced=True, raycast=False)]),
        obj("Value", [rect(size=(CELL_W - 20, 100)), dict(text("x%d" % multiplier, 64), _setFromCode=True)]),
    ])


def reward_row(name, y, left_icon, left_text, left_size):
    return obj(name, [rect(pos=(0, y), size=(1040, 130)), image("card", INK, sliced=True, raycast=False),
                      {"type": "MoneyTransfer", "_moneyImage": "Panel/Card/%s/Coin" % name,
                       "_senderMoneyText": "Panel/Card/%s/Reward" % name,
                       "_receiverMoneyText": "Panel/Coins/Count", "_targetRect": "Panel/Coins/Icon",
                       "_transferTime": 1.2, "_animTime": 0.4}], [
        icon("Icon", left_icon, (-430, 0), 96, [1, 0.92, 0.85, 1]),
        obj("Left", [rect(pos=(-230, 0), size=(300, 110)),
                     dict(text(left_text, left_size), _setFromCode=not any(ch.isalpha() for ch in left_text[1:]))]),
        icon("Coin", "coin", (150, 0), 96),
        obj("Reward", [rect(pos=(340, 0), size=(280, 110)), text("+0", 72, GOLD)]),
    ])


def stage_complete_screen():
    """Between two stages: the rewards, the multiplier roulette, claim and continue."""
    cells = [roulette_cell(i, m, c) for i, (m, c) in enumerate(ROULETTE)]
    half = len(ROULETTE) * (CELL_W + 10) / 2
    roulette = obj("Roulette", [rect(pos=(0, -95), size=(1040, 170)),
                                {"type": "RouletteUI", "_cells": ["Panel/Card/Roulette/Cell%d" % i for i in range(len(cells))],
                                 "_cursor": "Panel/Card/Roulette/Cursor", "_minCursorPos": -half + 1,
                                 "_maxCursorPos": half - 1, "_cursorSpeed": 760}], cells + [
        obj("Cursor", [rect(size=(14, 160)), image(None, WHITE, raycast=False)], [
            dict(obj("Tip", [rect(pos=(0, 96), size=(64, 64)), image("arrow", GOLD, raycast=False, aspect=True)]),
                 rotation=[0, 0, -90]),
        ]),
    ])
    # Even gaps between the rows, the buttons apart; narrow enough to keep clear of the coin
    # counter in the top right of a 16:9 screen.
    card = obj("Card", [rect(size=(1160, 1000)), image("card", NIGHT, sliced=True)], [
        # One text object (no painted shadow copy): the screen rewrites the title.
        obj("Title", [rect(pos=(0, 390), size=(1060, 140)), dict(text("STAGE COMPLETE", 100, GOLD), _setFromCode=True)]),
        reward_row("Kills", 230, "skull", "x0", 70),
        reward_row("Finish", 75, "check", "FINISH", 56),
        roulette,
        button("Claim", (0.5, 0.5), (0, -270), (640, 150), PURPLE, [
            icon("Video", "video", (-240, 2), 100),
            obj("Caption", [rect(pos=(-10, 0), size=(260, 110)), text("CLAIM", 66)]),
            obj("Multiplier", [rect(pos=(190, 0), size=(140, 110)), dict(text("x2", 66), _setFromCode=True)]),
        ]),
        obj("ContinuePanel", [rect(pos=(0, -420), size=(480, 110))], [
            button("Continue", (0.5, 0.5), (0, 0), (480, 110), STEEL, [
                obj("Caption", [rect(size=(440, 90)), text("CONTINUE", 54)])]),
        ], active=False),
    ])
    # Exactly over the heads-up display's coin counter (same place, size, icon and figures; see
    # tools/ui/gen_hud_templates.py), which the dim lets show through: one counter, not two.
    coins = safe_sides(obj("Coins", [rect((1, 1), (-40, -40), (330, 112), pivot=(1, 1)), image("card", INK, sliced=True, raycast=False)], [
        icon("Icon", "coin", (58, 0), 96, anchor=(0, 0.5)),
        obj("Count", [rect((1, 0.5), (-24, 0), (200, 84), pivot=(1, 0.5)), text("0", 64, align="MiddleRight")]),
    ], active=False))
    root = obj("StageCompleteScreen", [
        stretch(), {"type": "Canvas", "sortingOrder": 22},
        {"type": "StageCompleteUI", "_stageCompletePanel": "Panel", "_finalStageDelay": 1.2,
         "_roulette": "Panel/Card/Roulette", "_claimButton": "Panel/Card/Claim",
         "_claimBtnText": "Panel/Card/Claim/Multiplier", "_closeBtn": "Panel/Card/ContinuePanel/Continue",
         "_stageCompleteText": "Panel/Card/Title", "_moneyForEnemiesTransfer": "Panel/Card/Kills",
         "_moneyForFinishTransfer": "Panel/Card/Finish", "_killedEnemiesCountText": "Panel/Card/Kills/Left",
         "_killsRewardText": "Panel/Card/Kills/Reward", "_finishRewardText": "Panel/Card/Finish/Reward",
         "_continueBtnShowDelay": 1.5, "_continuePanel": "Panel/Card/ContinuePanel",
         "_audioSource": "Sound", "_coinRewardSound": "coin", "_coinsUi": "Panel/Coins",
         "_coinsText": "Panel/Coins/Count"},
    ], [sound_source("Sound", None, "UISound", volume=0.8),
        obj("Panel", [stretch()], [
            obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.78])]),
            card, coins,
        ], active=False)])
    return {"objects": [root]}


# The chest screen's coin chests, in the order a showing shuffles: eight coin
# steps fit in a cycle of nine, so eight amounts cover every screen.
CHEST_COINS = [50, 75, 100, 100, 150, 200, 250, 300]
CHEST_PITCH = (250, 196)


def iron_chest(i):
    col, row = i % 3, i // 3
    path = "Panel/Card/Chests/Chest%d" % i
    return obj("Chest%d" % i, [
        rect(pos=((col - 1) * CHEST_PITCH[0], (1 - row) * CHEST_PITCH[1]), size=(230, 180)),
        image(None, [0, 0, 0, 0]), {"type": "Button", "pressedColor": [0.75, 0.75, 0.75, 1]},
        {"type": "IronChest"},
        {"type": "IronChestUI", "ironChest": path, "image": path + "/Closed", "openedStatePanel": path + "/Opened",
         "coinsItemOpenedState": path + "/Opened/Coins", "coinsItemText": path + "/Opened/Coins/Amount",
         "skinItemOpenedState": path + "/Opened/Skin", "skinItemImage": path + "/Opened/Skin/Image",
         "closedSprite": "loop/iron_chest", "openedSprite": "loop/iron_chest_open", "button": path},
    ], [
        obj("Closed", [rect(size=(200, 170)), image("iron_chest", raycast=False, aspect=True)]),
        obj("Opened", [rect(size=(230, 180))], [
            obj("Box", [rect(pos=(0, -20), size=(200, 140)), image("iron_chest_open", raycast=False, aspect=True)]),
            obj("Coins", [rect(pos=(0, 40), size=(220, 90))], [
                icon("Coin", "coin", (-62, 0), 72),
                obj("Amount", [rect(pos=(40, 0), size=(140, 80)), text("0", 58, GOLD)]),
            ], active=False),
            obj("Skin", [rect(pos=(0, 50), size=(130, 130)), image("circle", [0.2, 0.24, 0.48, 1], raycast=False)], [
                obj("Image", [rect(size=(112, 112)), image("skins/hero", raycast=False, aspect=True)]),
            ], active=False),
        ], active=False),
    ])


def chest_screen():
    """After a stage with three keys: nine iron chests, a key each, and the cycle's best prize."""
    P = "Panel/Card/"
    slots = []
    for i in range(3):
        slots.append(obj("Key%d" % i, [rect(pos=((i - 1) * 84, 0), size=(72, 72)),
                                        {"type": "Image", "color": [1, 1, 1, 0.28], "raycastTarget": False,
                                         "sprite": "hud/key", "preserveAspect": True},
                                        {"type": "Outline", "effectColor": [0.02, 0.03, 0.08, 0.8],
                                         "effectDistance": [3, 3]},
                                        {"type": "KeyUI", "noKeyColor": [1, 1, 1, 0.28], "keyColor": GOLD,
                                         "_noKeyEffect": P + "Keys/Key%d" % i, "image": P + "Keys/Key%d" % i}]))
    keys = obj("Keys", [rect(pos=(150, -392), size=(290, 100)), image("card", INK, sliced=True, raycast=False),
                        {"type": "KeysUI", "keysUI": [P + "Keys/Key%d" % i for i in range(3)]}], slots)
    prize = obj("Prize", [rect(pos=(-520, -10), size=(330, 440)), image("card", INK, sliced=True, raycast=False)], [
        obj("Caption", [rect(pos=(0, 160), size=(300, 80)), text("BEST PRIZE", 44, GOLD)]),
        obj("Frame", [rect(pos=(0, -20), size=(250, 250)), image("circle", [0.2, 0.24, 0.48, 1], raycast=False)], [
            obj("Image", [rect(size=(210, 210)), image("coin", raycast=False, aspect=True)]),
        ]),
        icon("SparkA", "sparkle", (-110, 90), 56, GOLD),
        icon("SparkB", "sparkle", (115, -120), 44, GOLD),
    ])
    card = obj("Card", [rect(size=(1500, 1000)), image("card", NIGHT, sliced=True)], [
        *label("Title", "IRON CHESTS", 96, (0, 410), (1100, 130), GOLD),
        obj("Prompt", [rect(pos=(150, 308), size=(800, 70)), text("CHOOSE A CHEST", 50, [0.85, 0.88, 1, 1])]),
        prize,
        obj("Chests", [rect(pos=(150, -30), size=(760, 600))], [iron_chest(i) for i in range(9)]),
        keys,
        button("GetKeys", (0.5, 0.5), (-10, -392), (520, 130), PURPLE, [
            icon("Video", "video", (-190, 2), 90),
            obj("Caption", [rect(pos=(20, 0), size=(260, 100)), text("+3", 66)]),
            obj("Key", [rect(pos=(150, 0), size=(80, 80)), {"type": "Image", "color": GOLD, "raycastTarget": False,
                                                              "sprite": "hud/key", "preserveAspect": True}]),
        ], active=False),
        button("Close", (0.5, 0.5), (420, -392), (300, 110), STEEL, [
            obj("Caption", [rect(size=(270, 90)), text("CONTINUE", 50)])], active=False),
    ])
    root = obj("ChestScreen", [
        stretch(), {"type": "Canvas", "sortingOrder": 24},
        {"type": "ChestOpenningUI", "chooseBoxText": P + "Prompt", "keysUI": P + "Keys",
         "adsGetKeysButton": P + "GetKeys", "parent": "Panel",
         "ironChestsUI": [P + "Chests/Chest%d" % i for i in range(9)], "closePanelButton": P + "Close",
         "bestPrizeImage": P + "Prize/Frame/Image", "coinSprite": "loop/coin", "Coins": CHEST_COINS},
    ], [obj("Panel", [stretch()], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.8])]),
        card,
    ], active=False)])
    return {"objects": [root]}


def wrapped(s, size, color=WHITE, font=REG, align="MiddleCenter"):
    return {"type": "Text", "text": s, "font": font, "fontSize": size, "alignment": align, "color": color,
            "wrap": True, "bestFit": True, "fontSizeMin": size * 0.6, "fontSizeMax": size}


def ad_loading_panel():
    """The waiting panel every rewarded advertisement goes through (kept across scenes)."""
    card = obj("Card", [rect(size=(980, 560)), image("card", NIGHT, sliced=True)], [
        icon("Video", "video", (0, 140), 170, [0.72, 0.55, 1, 1]),
        *label("Title", "LOADING VIDEO", 80, (0, -10), (860, 120), GOLD),
        obj("Hint", [rect(pos=(0, -110), size=(860, 80)), text("Your reward is on its way", 48, [0.85, 0.88, 1, 1], REG)]),
        button("Close", (0.5, 0.5), (470, 260), (170, 170), RED, [icon("Icon", "close", (0, 4), 96)], sprite="circle"),
    ])
    # No video to show: a short notice along the bottom edge, below the windows' buttons (the
    # one just tapped stays in sight). It takes no touches: that button can be tried again.
    notice = obj("NoVideoNotice", [rect((0.5, 0), (0, 62), (1160, 108)),
                                   image("card", [0.07, 0.08, 0.18, 0.94], sliced=True, raycast=False)], [
        icon("Video", "video", (80, 0), 80, [0.72, 0.55, 1, 1], anchor=(0, 0.5)),
        obj("Text", [rect((0.5, 0.5), (55, 0), (980, 90)), text("No video right now — try again later", 52)]),
    ], active=False)
    return obj("AdLoadingPanel", [
        stretch(), {"type": "Canvas", "sortingOrder": 40},
        {"type": "AdLoadingPanel", "panel": "AdLoadingPanel/Panel", "CloseAdButton": "AdLoadingPanel/Panel/Card/Close",
         "noVideoNotice": "AdLoadingPanel/NoVideoNotice"},
    ], [obj("Panel", [stretch()], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.82])]),
        card,
    ], active=False), notice])


def sound_source(name, clip, kind, volume=1.0, loop=False):
    source = {"type": "AudioSource", "volume": volume, "loop": loop, "playOnAwake": clip is not None}
    if clip:
        source["clip"] = clip
    return obj(name, [source, {"type": "TypedAudioSource", "_type": kind}])


def audio_manager():
    """The level scene's sound: three sources (music, gameplay, interface) and the effects."""
    return obj("AudioManager", [{
        "type": "AudioManager",
        "playerAttackSounds": ["attack_1", "attack_2", "attack_3"], "attackSoundsVolume": 0.9,
        "playerJumpSound": "jump", "playerJumpVolume": 0.8,
        "enemyPreAttackSound": "enemy_charge", "enemyPreAttackVolume": 0.7,
        "enemyAttackSound": "shot", "enemyAttackVolume": 0.8,
        # A wall bursting under the hammer; a glass pane or a door shattering.
        "wallBreakSound": "wall_break", "wallBreakVolume": 0.9,
        "glassBreakSound": "glass", "glassBreakVolume": 0.8,
        "clickButtonSound": "button_click", "clickButtonVolume": 0.9,
        "loseSound": "lose", "loseSoundVolume": 1.0,
        "winSound": "win", "winSoundVolume": 1.0,
        "_musicAudioSource": "AudioManager/Music", "_gameplayAudioSource": "AudioManager/Gameplay",
        "_uiAudioSource": "AudioManager/Interface",
        "MusicInLobbyVolume": 0.35, "MusicInGameVolume": 0.6, "SlowPitch": 0.6,
    }], [
        # The music starts silent; the menu fades it up to the lobby volume.
        sound_source("Music", "music_play", "Music", volume=0.0, loop=True),
        sound_source("Gameplay", None, "GameplaySound"),
        sound_source("Interface", None, "UISound"),
    ])


def filled(sprite, color, method, origin, amount=1.0, raycast=False):
    """A filled image; a picture keeps its aspect, a plain bar fills its whole rect."""
    c = image(sprite, color, raycast=raycast, aspect=bool(sprite))
    if sprite and not sprite.startswith("loop/"):
        c["sprite"] = sprite
    c.update({"imageType": "Filled", "fillMethod": method, "fillOrigin": origin, "fillAmount": amount})
    return c


def new_skin_screen():
    """Between stages: the bar towards the next skin, then keep it (an advertisement) or lose it."""
    P = "Panel/Card/"
    skin_frame = obj("SkinFrame", [rect(pos=(0, 150), size=(400, 400)), image("circle", [0.2, 0.24, 0.48, 1],
                                                                            raycast=False)], [
        # The locked picture: the skin's silhouette, shrinking from the top as the bar grows.
        obj("Lock", [rect(size=(350, 350)), filled("skins/hero", [0.06, 0.07, 0.16, 1], "Vertical", 1)]),
        # The skin in colour, rising from the bottom with the bar.
        obj("SkinImage", [rect(size=(350, 350)), filled("skins/hero", WHITE, "Vertical", 0)]),
    ])
    bar = obj("Bar", [rect(pos=(0, -110), size=(820, 84)), image("button", [0.05, 0.06, 0.15, 1], sliced=True,
                                                                  raycast=False)], [
        obj("Fill", [rect(size=(796, 60)), filled(None, GOLD, "Horizontal", 0, 0.0)]),
        # White over the dark track and over the gold fill alike: a dark outline keeps it readable
        # where the fill runs under it.
        obj("Percent", [rect(size=(400, 76)), text("0%", 60, WHITE),
                        {"type": "Outline", "effectColor": [0.05, 0.06, 0.15, 0.9], "effectDistance": [3, 3]}]),
    ])
    in_progress = obj("InProgress", [stretch()], [
        obj("Hint", [rect(pos=(0, -200), size=(1000, 70)), text("Finish stages to unlock it", 46,
                                                                [0.85, 0.88, 1, 1], REG)]),
        button("Continue", (0.5, 0), (0, 170), (560, 170), GREEN, [*label("Caption", "CONTINUE", 74, (0, 0), (480, 120))],
               extra=None),
    ])
    available = obj("Available", [stretch()], [
        button("KeepIt", (0.5, 0), (0, 210), (640, 180), PURPLE, [
            icon("Video", "video", (-215, 4), 110),
            *label("Caption", "KEEP IT", 82, (50, 0), (400, 130)),
        ]),
        button("LoseIt", (0.5, 0), (0, 60), (460, 120), [0, 0, 0, 0], [
            obj("Caption", [rect(size=(440, 100)), text("No, thanks", 52, [0.8, 0.82, 0.95, 1], REG)])],
               sprite=None, active=False),
    ], active=False)
    card = obj("Card", [rect(size=(1180, 1000)), image("card", NIGHT, sliced=True)], [
        *label("Header", "NEW HERO", 96, (0, 400), (1000, 140), GOLD, code=True),
        skin_frame, bar, in_progress, available,
    ])
    root = obj("NewSkinScreen", [
        stretch(), {"type": "Canvas", "sortingOrder": 25},
        {"type": "NewSkinUI", "newSkinPanel": "Panel", "inProgressPanel": P + "InProgress",
         "skinAvailablePanel": P + "Available", "headersText": [P + "Header", P + "HeaderShadow"],
         "skinImages": [P + "SkinFrame/SkinImage"], "progressImages": [P + "Bar/Fill"],
         "lockSkinImage": P + "SkinFrame/Lock", "progressTexts": [P + "Bar/Percent"],
         "loseItButton": P + "Available/LoseIt", "_continueButton": P + "InProgress/Continue",
         "_getSkinBtn": P + "Available/KeepIt"},
    ], [obj("Panel", [stretch()], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.8])]),
        card,
    ], active=False)])
    return {"objects": [root]}


# The display hero stands far below every stage; the panel's camera draws only its layer.
REWARD_STAND = [0, -600, 0]


def display_rig(path):
    """The display rig placed at `path` inside a template (its body finds the bones under its Model)."""
    rig = make_skins.display_hero()["objects"][0]
    rig["name"] = path.split("/")[-1]
    model = rig["children"][0]
    body = next(c for c in model["children"] if c["name"] == "Body")
    body["components"][0]["rootBone"] = path + "/Model"
    return rig


def skin_reward_panel():
    rig = display_rig("RewardHero/Hero")
    rig["rotation"] = [0, 180, 0]
    rig["active"] = False
    shadow = {"name": "Shadow", "layer": "UI", "active": False, "position": [0, 0.01, 0], "scale": [0.9, 0.02, 0.55],
              "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["RewardShadow"],
                              "castShadows": False}]}
    camera = {"name": "Camera", "layer": "UI", "position": [0, 1.0, -5.6],
              "components": [{"type": "Camera", "fieldOfView": 30, "depth": 1, "clearFlags": "Depth",
                              "cullingMask": 1 << 5, "rect": [0.2, 0.18, 0.6, 0.64], "enabled": False}]}
    stand = {"name": "RewardHero", "layer": "UI", "active": False, "position": REWARD_STAND,
             "children": [rig, shadow, camera]}
    card = obj("Card", [rect(size=(1180, 960)), image("card", NIGHT, sliced=True)], [
        obj("Glow", [rect(pos=(0, 50), size=(640, 640)), image("circle", [0.32, 0.36, 0.75, 0.55], raycast=False)]),
        *label("Header", "NEW HERO UNLOCK", 90, (0, 390), (1080, 130), GOLD, code=True),
        button("Continue", (0.5, 0), (0, 115), (560, 160), GREEN, [*label("Caption", "GREAT!", 76, (0, 0), (480, 120))]),
    ])
    slot = "RewardHero/Hero/" + make_skins.DISPLAY_SLOT
    root = obj("SkinRewardPanel", [
        stretch(), {"type": "Canvas", "sortingOrder": 40},
        {"type": "AfterSkinRewardUI", "hero": "RewardHero/Hero", "shadowUnderHero": "RewardHero/Shadow",
         "_rewardHeroParent": "RewardHero", "heroRender": "RewardHero/Hero/Model/Body", "heroOutline": 0.03,
         "weaponSlot": slot, "headerText": "Panel/Card/Header", "panel": "Panel",
         "_continueButton": "Panel/Card/Continue", "rewardCamera": "RewardHero/Camera"},
    ], [obj("Panel", [stretch()], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.82])]),
        card,
    ], active=False), stand])
    return {"objects": [root]}


def skin_portraits():
    """The studio where the game draws its skins' pictures (inactive except while drawing)."""
    rig = display_rig("SkinPortraits/Studio/Rig")
    rig["rotation"] = [0, 152, 0]
    studio = {"name": "Studio", "layer": "UI", "active": False, "children": [
        rig,
        # A weapon lies in the hand along its holder's z with its flat up; the stand turns that
        # into the picture's plane, the blade rising to the right.
        {"name": "WeaponStand", "layer": "UI", "position": [-0.36, 0.16, 0], "rotation": [0, 0, 45],
         "children": [{"name": "Upright", "layer": "UI", "rotation": [0, 90, 0]}]},
        {"name": "Camera", "layer": "UI", "position": [0, 1.05, -3.7],
         "components": [{"type": "Camera", "fieldOfView": 34, "clearFlags": "Nothing", "cullingMask": 1 << 5,
                         "depth": -10, "enabled": False}]},
    ]}
    return obj("SkinPortraits", [{"type": "SkinPortraits", "studio": "SkinPortraits/Studio",
                                  "portraitCamera": "SkinPortraits/Studio/Camera",
                                  "body": "SkinPortraits/Studio/Rig/Model/Body",
                                  "weaponStand": "SkinPortraits/Studio/WeaponStand/Upright"}], [studio])


# The fonts of each language, style for style (regular, bold): Russian words run
# longer, so Russian captions use the condensed cut of the same family.
LANGUAGE_FONTS = [{"Language": "English", "Fonts": [REG, BOLD]},
                  {"Language": "Russian", "Fonts": ["DejaVuSansCondensed", "DejaVuSansCondensed-Bold"]}]


def game_services():
    return {"objects": [obj("GameServices", [], [
        # The scene's translated texts: their fonts per language, and the way to a phrase.
        obj("Localization", [{"type": "LocalizedFontChanger", "_languageFonts": LANGUAGE_FONTS},
                             {"type": "LocalizationWrapper"}]),
        obj("DifficultyRepository", [{"type": "DifficultyRepository", "_settings": "DifficultySettings"}]),
        obj("MainThreadDispatcher", [{"type": "MainThreadDispatcher"}]),
        # Kept across scene loads: the first level scene's copies stay, later ones go.
        obj("Ads", [{"type": "AdsComp", "_appKey": ""}]),
        obj("Analytics", [{"type": "AnalyticsManager"}]),
        ad_loading_panel(),
        audio_manager(),
        # The developer panel (--dev, F1): the boosters it adds are the shipped ones.
        obj("Dev", [{"type": "Dev", "_hammerData": "Hammer", "_medKitData": "MedKit", "_shieldData": "Shield"}]),
        obj("SkinRepository", [{"type": "SkinRepository", "_catalogue": "SkinCatalogue"}]),
        # The wood chests: the opened-chests record (kept across loads) and the stage's filling.
        obj("ChestsRepository", [{"type": "ChestsRepository"}]),
        obj("StageChestController", [{"type": "StageChestController", "KeyChestItemPrefab": "KeyChestItem",
                                      "ChestItemsDropChanceConfig": "ChestItemsDropChanceConfig"}]),
        diagnostics(),
        dict(skin_portraits(), position=[0, -800, 0]),
    ])]}


def consent_window():
    """The privacy consent, over everything (the loading screen too) until accepted."""
    W = "Window/Card/"
    card = obj("Card", [rect(size=(1300, 860)), image("card", NIGHT, sliced=True)], [
        icon("Lock", "lock", (0, 300), 150, GOLD),
        *label("Title", "YOUR PRIVACY", 88, (0, 170), (1100, 130), GOLD),
        obj("Body", [rect(pos=(0, 0), size=(1120, 220)), wrapped(
            "We show ads and count how the game is played, so that Kestrel Fall stays free "
            "and gets better. Read how in our privacy policy.", 50, [0.88, 0.9, 1, 1])]),
        button("Privacy", (0.5, 0), (-300, 150), (540, 160), STEEL, [
            *label("Caption", "PRIVACY POLICY", 50, (0, 0), (516, 136), wrap=True),
        ]),
        button("Accept", (0.5, 0), (300, 150), (540, 160), GREEN, [
            *label("Caption", "ACCEPT", 70, (0, 0), (500, 110)),
        ]),
    ])
    root = obj("ConsentWindow", [
        stretch(), {"type": "Canvas", "sortingOrder": 200},
        {"type": "GDPR", "gdprWindow": "Window", "acceptButton": W + "Accept", "privacyButton": W + "Privacy",
         "_privacy": "PrivacySettings", "showUntilAccepted": True},
    ], [obj("Window", [stretch()], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.9])]),
        card,
    ], active=False)])
    return {"objects": [root]}


def ad_view():
    """The local ad service's full-screen test advertisement (a made-up game's poster)."""
    poster = obj("Poster", [stretch(), image("adsky", WHITE)], [
        icon("GemLeft", "gem", (-640, 250), 260, [0.35, 0.85, 1, 1]),
        icon("GemMid", "gem", (0, 330), 190, [1, 0.85, 0.3, 1]),
        icon("GemRight", "gem", (640, 250), 260, [0.5, 1, 0.55, 1]),
        icon("SparkA", "sparkle", (-300, 360), 90),
        icon("SparkB", "sparkle", (330, 390), 70),
        *label("Title", "GEM CASCADE", 150, (0, 120), (1300, 200)),
        obj("Tagline", [rect(pos=(0, -10), size=(1400, 90)), text("Match three. Win big. Play free!", 62)]),
        button("LearnMore", (0.5, 0.5), (0, -170), (680, 170), GREEN, [
            *label("Caption", "LEARN MORE", 76, (0, 0), (620, 130)),
        ]),
    ])
    top = [
        obj("Badge", [rect((0, 1), (300, -90), (520, 100)), image("button", [0, 0, 0, 0.55], sliced=True, raycast=False)],
            [obj("Kind", [rect(size=(490, 90)), text("TEST AD", 42, GOLD)])]),
        obj("Countdown", [rect((1, 1), (-290, -110), (150, 150)), image("circle", [0, 0, 0, 0.6], raycast=False)],
            [obj("Seconds", [rect(size=(140, 120)), text("5", 76)])]),
        button("Close", (1, 1), (-110, -110), (150, 150), [0.08, 0.08, 0.12, 0.85],
               [icon("Icon", "close", (0, 2), 80)], sprite="circle"),
    ]
    bottom = [
        obj("Note", [rect((0.5, 0), (0, 190), (1400, 80)), text("Reward in 5 s", 54)]),
        obj("Track", [rect((0.5, 0), (0, 110), (1400, 36)), image("bar", [0, 0, 0, 0.45], sliced=True, raycast=False)], [
            obj("Fill", [rect((0, 0), (0, 0), (-16, -16), anchor_max=(1, 1)),
                         {"type": "Image", "color": [1, 1, 1, 0.95], "raycastTarget": False,
                          "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0}]),
        ]),
    ]
    root = obj("AdView", [
        stretch(), {"type": "Canvas", "sortingOrder": 1000},
        {"type": "AdView", "kindText": "Badge/Kind", "countdownText": "Countdown/Seconds", "countdownBadge": "Countdown",
         "rewardNote": "Note", "progressFill": "Track/Fill", "closeButton": "Close",
         "learnMoreButton": "Poster/LearnMore"},
    ], [obj("Backdrop", [stretch(), image(None, [0.02, 0.02, 0.05, 1])]), poster, *top, *bottom])
    return {"objects": [root]}


# ---- the store: products, the shop window, the skin shop, the store's own dialog ----------------

# The store console's products (the purchase service's catalogue). The shop items below carry
# the same identifiers; ids with "mega_pack" are equipped at once when restored.
PRODUCTS = [
    ("coins_1000", "consumable", 0.99, "1000 Coins"),
    ("coins_5000", "consumable", 3.99, "5000 Coins"),
    ("hammer_3", "consumable", 0.99, "3 Hammers"),
    ("medkit_3", "consumable", 0.99, "3 Med Kits"),
    ("shield_3", "consumable", 0.99, "3 Shields"),
    ("remove_ads", "non-consumable", 2.99, "No Ads"),
    ("mega_pack_1", "non-consumable", 4.99, "Mega Pack I"),
    ("mega_pack_2", "non-consumable", 9.99, "Mega Pack II"),
    ("mega_pack_3", "non-consumable", 19.99, "Mega Pack III"),
    ("skin_pack_cyber", "non-consumable", 2.99, "Cyber Hero Pack"),
    ("skin_pack_plasma", "non-consumable", 2.99, "Plasma Blade Pack"),
]
PRICE = {pid: "$%.2f" % price for pid, _, price, _ in PRODUCTS}

# Mega packs in offering order: (id, skin or None, coins, boosters of each kind).
MEGA_PACKS = [("mega_pack_1", "Skin_Cyber", 3000, 3), ("mega_pack_2", "Skin_Plasma", 10000, 5),
              ("mega_pack_3", None, 30000, 10)]
# Skin offers in offering order: (id, skin, coins, header).
SKIN_OFFERS = [("skin_pack_cyber", "Skin_Cyber", 1000, "HERO OFFER"),
               ("skin_pack_plasma", "Skin_Plasma", 1000, "BLADE OFFER")]
COIN_PRODUCTS = [("coins_1000", 1000), ("coins_5000", 5000)]
BOOSTER_PRODUCTS = [("hammer_3", "Hammer", "hammer", HAMMER_BLUE), ("medkit_3", "MedKit", "medkit", MEDKIT_RED),
                    ("shield_3", "Shield", "shield", SHIELD_CYAN)]
FREE_COINS = 50
TILE = [0.17, 0.2, 0.42, 1]
TILE_DARK = [0.1, 0.12, 0.27, 1]
SOFT = [0.85, 0.88, 1, 1]


def product_catalogue():
    return {"type": "ProductCatalogue",
            "//": "Written by tools/ui/gen_ui_templates.py: the store console's products in test mode.",
            "products": [{"id": pid, "kind": kind, "price": price, "priceText": PRICE[pid], "currency": "USD",
                          "title": title} for pid, kind, price, title in PRODUCTS]}


def price_button(path, pid, pos, size, color=GREEN, font_size=56):
    """A purchase button of the store bound to a product; its label gets the store's price."""
    return button("Buy", (0.5, 0.5), pos, size, color, [
        obj("Price", [rect(size=(size[0] - 30, size[1] - 16)), text(PRICE[pid], font_size)]),
    ], extra=[{"type": "PurchaseButton", "productId": pid, "button": path + "/Buy", "priceText": path + "/Buy/Price"},
              {"type": "StorePurchaseRequestHandler"}])


def chip(name, sprite_icon, count, pos, size=110, color=WHITE):
    """An icon with the number it gives beneath (the number is its own text)."""
    return obj(name, [rect(pos=pos, size=(size + 40, size + 60))], [
        icon("Icon", sprite_icon, (0, 24), size, color),
        obj("Count", [rect(pos=(0, -size / 2 - 8), size=(size + 60, 56)), text(str(count), 46)]),
    ])


def skin_prefix(skin):
    return skin.replace("Skin_", "")


def mega_pack_tile(base, pid, skin, coins, boosters, active):
    path = base + "/" + pid
    items = [path + "/Goods/Coins"] + [path + "/Goods/" + b for b in ("Hammer", "MedKit", "Shield")]
    goods_x = 120 if skin else 0
    goods = [obj("Coins", [{"type": "CoinsShopItem", "Name": pid + ".coins", "Amount": coins,
                            "AmountText": path + "/Goods/Coins/Count"}, rect(pos=(goods_x, 85), size=(300, 110))], [
        icon("Icon", "coin", (-95, 0), 96),
        obj("Count", [rect(pos=(40, 0), size=(190, 90)), text(str(coins), 64, GOLD)]),
    ])]
    for i, (bname, sprite_icon, color) in enumerate((("Hammer", "hammer", HAMMER_BLUE), ("MedKit", "medkit", MEDKIT_RED),
                                                    ("Shield", "shield", SHIELD_CYAN))):
        x = goods_x + (i - 1) * 120
        goods.append(obj(bname, [{"type": "BoosterShopItem", "Name": pid + "." + bname.lower(), "BoosterName": bname,
                                  "BoosterData": bname, "Amount": boosters,
                                  "AmountText": path + "/Goods/" + bname + "/Count"},
                                 rect(pos=(x, -33), size=(110, 150))], [
            obj("Back", [rect(pos=(0, 16), size=(100, 100)), image("circle", color, raycast=False)]),
            icon("Icon", sprite_icon, (0, 16), 70),
            obj("Count", [rect(pos=(0, -56), size=(110, 50)), text(str(boosters), 42)]),
        ]))
    kids = [*label("Header", "MEGA PACK", 62, (0, 170), (540, 90), GOLD),
            obj("Goods", [rect(size=(560, 300))], goods)]
    if skin:
        items.insert(0, path + "/Skin")
        kids.insert(1, obj("Skin", [{"type": "SkinShopItem", "Name": pid + ".skin", "Skin": skin,
                                     "Picture": path + "/Skin/Picture"},
                                    rect(pos=(-165, 15), size=(210, 210)), image("circle", [0.3, 0.35, 0.7, 1],
                                                                                  raycast=False)], [
            obj("Picture", [rect(size=(200, 200)), image("skins/hero" if "Cyber" in skin else "skins/weapon",
                                                         raycast=False, aspect=True)]),
        ]))
    kids.append(price_button(path, pid, (0, -165), (340, 100)))
    return obj(pid, [rect(size=(600, 460)), image("card", TILE, sliced=True, raycast=False),
                     {"type": "ShopItemsPack", "Name": pid, "ShopItems": items}], kids, active=active)


def skin_offer_tile(base, pid, skin, coins, header, active):
    path = base + "/" + pid
    sprite = "skins/hero" if skin in ("Skin_Cyber",) else "skins/weapon"
    return obj(pid, [rect(size=(560, 460)), image("card", TILE, sliced=True, raycast=False),
                     {"type": "ShopItemsPack", "Name": pid, "ShopItems": [path + "/Skin", path + "/Coins"]}], [
        *label("Header", header, 62, (0, 170), (520, 90), GOLD),
        obj("Skin", [{"type": "SkinShopItem", "Name": pid + ".skin", "Skin": skin, "Picture": path + "/Skin/Picture"},
                     rect(pos=(-110, 10), size=(230, 230)), image("circle", [0.3, 0.35, 0.7, 1], raycast=False)], [
            obj("Picture", [rect(size=(220, 220)), image(sprite, raycast=False, aspect=True)]),
        ]),
        obj("Name", [rect(pos=(150, 70), size=(240, 70)), text(skin_prefix(skin).upper(), 54)]),
        obj("Coins", [{"type": "CoinsShopItem", "Name": pid + ".coins", "Amount": coins,
                       "AmountText": path + "/Coins/Count"}, rect(pos=(150, -30), size=(240, 90))], [
            icon("Icon", "coin", (-70, 0), 70),
            obj("Count", [rect(pos=(35, 0), size=(140, 70)), text(str(coins), 50, GOLD)]),
        ]),
        price_button(path, pid, (0, -165), (340, 100)),
    ], active=active)


def small_tile(base, name, pid, comps, kids):
    path = base + "/" + name
    return obj(name, [rect(size=(320, 290)), image("card", TILE, sliced=True, raycast=False)] + comps,
               kids + [price_button(path, pid, (0, -95), (260, 90), font_size=48)])


def shop_window():
    W = "MenuPanel/ShopWindow"
    C = W + "/Card"
    offers = C + "/Offers"
    megas = [mega_pack_tile(offers + "/MegaPacks", pid, skin, coins, n, i == 0)
             for i, (pid, skin, coins, n) in enumerate(MEGA_PACKS)]
    skin_offers = [skin_offer_tile(offers + "/SkinOffers", pid, skin, coins, header, i == 0)
                   for i, (pid, skin, coins, header) in enumerate(SKIN_OFFERS)]
    ra = offers + "/AdsSlot/RemoveAds"
    remove_ads = obj("RemoveAds", [rect(size=(420, 460)), image("card", TILE, sliced=True, raycast=False),
                                   {"type": "RemoveAdsShopItem", "Name": "remove_ads"}], [
        *label("Header", "NO ADS", 62, (0, 170), (380, 90), GOLD),
        icon("Icon", "noads", (0, 45), 160),
        obj("Note", [rect(pos=(0, -70), size=(380, 80)), wrapped("No ads between stages", 40, SOFT)]),
        price_button(ra, "remove_ads", (0, -165), (320, 100)),
    ])
    fc = offers + "/AdsSlot/FreeCoins"
    free_coins = button("FreeCoins", (0.5, 0.5), (0, 0), (420, 460), [0.36, 0.22, 0.66, 1], [
        *label("Header", "FREE COINS", 58, (0, 170), (380, 90), GOLD),
        icon("Video", "video", (0, 55), 140),
        icon("Coin", "coin", (-60, -55), 80),
        obj("Amount", [rect(pos=(50, -55), size=(160, 80)), text("+%d" % FREE_COINS, 60, GOLD)]),
        obj("Watch", [rect(pos=(0, -165), size=(320, 100)), image("button", GREEN, sliced=True, raycast=False)], [
            obj("Caption", [rect(size=(290, 80)), text("WATCH", 54)])]),
    ], sprite="card", active=False)
    products = C + "/Products"
    small = []
    for pid, amount in COIN_PRODUCTS:
        name = "Coins%d" % amount
        small.append(small_tile(products, name, pid, [
            {"type": "CoinsShopItem", "Name": pid, "Amount": amount, "AmountText": products + "/" + name + "/Count"}], [
            icon("Icon", "coin", (0, 55), 110),
            obj("Count", [rect(pos=(0, -22), size=(280, 60)), text(str(amount), 52, GOLD)]),
        ]))
    for pid, bname, sprite_icon, color in BOOSTER_PRODUCTS:
        small.append(small_tile(products, bname, pid, [
            {"type": "BoosterShopItem", "Name": pid, "BoosterName": bname, "BoosterData": bname, "Amount": 3,
             "AmountText": products + "/" + bname + "/Badge/Count"}], [
            obj("Back", [rect(pos=(0, 45), size=(140, 140)), image("circle", color, raycast=False)]),
            icon("Icon", sprite_icon, (0, 45), 96),
            obj("Badge", [rect(pos=(58, 0), size=(70, 70)), image("circle", INK, raycast=False)], [
                obj("Count", [rect(size=(70, 62)), text("3", 42)])]),
        ]))
    for i, t in enumerate(small):
        t["components"][0]["anchoredPosition"] = [(i - 2) * 340, 0]
    card = obj("Card", [rect(size=(1800, 960)), image("card", NIGHT, sliced=True)], [
        *label("Title", "SHOP", 84, (0, 405), (800, 120), GOLD),
        # The purse the prices are paid into, across the card from the close button.
        coin_counter(C + "/Coins", (0.5, 0.5), (-690, 405), (0.5, 0.5)),
        button("Close", (0.5, 0.5), (810, 400), (150, 150), RED, [icon("Icon", "close", (0, 4), 84)], sprite="circle"),
        # The offers' row spans the products' row below it, edge to edge, 50 units apart.
        obj("Offers", [rect(pos=(0, 100), size=(1680, 460))], [
            obj("MegaPacks", [rect(pos=(-540, 0), size=(600, 460))], megas),
            obj("SkinOffers", [rect(pos=(90, 0), size=(560, 460))], skin_offers),
            obj("AdsSlot", [rect(pos=(630, 0), size=(420, 460))], [remove_ads, free_coins]),
        ]),
        obj("Products", [rect(pos=(0, -310), size=(1700, 290))], small),
    ])
    shop = {"type": "ShopUI", "_panel": W, "_shopBtn": "MenuPanel/Content/Shop", "_closeShopBtn": C + "/Close",
            "_animator": W, "_canvasGroup": W,
            "_megaPackSequence": [offers + "/MegaPacks/" + p[0] for p in MEGA_PACKS],
            "_skinShopItemsSequence": [offers + "/SkinOffers/" + p[0] for p in SKIN_OFFERS],
            "_removeAdsShopItem": ra, "_coinsForAdsBtn": fc, "_coinsForAds": FREE_COINS,
            "_coinsForAdsText": fc + "/Amount", "_coinsForAdsTextFormat": "+{Coins}"}
    window = obj("ShopWindow", [stretch(), {"type": "CanvasGroup"},
                                {"type": "Animator", "controller": "ShopWindow", "updateMode": "UnscaledTime"}, shop], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.8])]),
        card,
    ])
    items = ([offers + "/MegaPacks/" + p[0] for p in MEGA_PACKS] + [offers + "/SkinOffers/" + p[0] for p in SKIN_OFFERS]
             + [ra] + [products + "/" + n for n in ["Coins%d" % a for _, a in COIN_PRODUCTS] +
                       [b for _, b, _, _ in BOOSTER_PRODUCTS]])
    return window, items


SKIN_STAND = [0, -700, 0]
CELLS_PER_PAGE = 4


def skin_cell(path, kind, skin):
    """One cell: frame, picture, name, padlock, the selection check and the unlock buttons."""
    field = "CharacterSkin" if kind == "HeroSkinUI" else "WeaponSkin"
    # A locked skin is dimmed, not blacked out: the padlock and the shade say it is locked,
    # and the player still sees what they would buy (the dark suits read at all only so).
    cell = {"type": kind, field: "Skin_" + skin["name"], "image": path + "/Picture", "borderImage": path + "/Border",
            "selectedFX": path + "/Selected", "Button": path, "skinForAdsButton": path + "/ForAds",
            "_skinForInAppsBtn": path + "/ForInApps", "buyButton": path + "/Buy",
            "adsViewCountText": path + "/ForAds/Count", "_skinPriceText": path + "/Buy/Price",
            "buyButtonGraphics": [path + "/Buy"], "buyButtonActiveColor": ORANGE,
            "buyButtonInactiveColor": [0.42, 0.42, 0.5, 1], "_lockedSkinColor": [0.62, 0.66, 0.86, 1],
            "_unlockedSkinColor": WHITE, "_lockedSkinEffect": path + "/Shade", "_lockImage": path + "/Lock"}
    sprite = "skins/weapon" if kind == "WeaponSkinUI" else "skins/hero"
    return obj(path.rsplit("/", 1)[-1], [rect(size=(360, 330)), image("card", TILE, sliced=True),
                                         {"type": "Button", "pressedColor": [0.8, 0.8, 0.8, 1]}, cell], [
        obj("Border", [rect(size=(372, 342)), image("card", GOLD, sliced=True, raycast=False)], [
            obj("Inner", [rect(size=(344, 314)), image("card", TILE, sliced=True, raycast=False)])], active=False),
        obj("Picture", [rect(pos=(0, 30), size=(220, 220)), image(sprite, raycast=False, aspect=True)]),
        obj("Shade", [rect(pos=(0, 30), size=(220, 220)), image("circle", [0.02, 0.03, 0.1, 0.35], raycast=False)],
            active=False),
        # The name has the cell's whole top row (inside the gold frame of the selected cell);
        # the padlock and the worn check sit below it at the picture's corners, never on a letter.
        obj("Name", [rect(pos=(0, 126), size=(316, 50)), text(skin["name"].upper(), 40, SOFT)]),
        icon("Lock", "lock", (136, 62), 56, GOLD),
        obj("Selected", [rect(pos=(-134, 62), size=(64, 64)), image("circle", GREEN, raycast=False)], [
            icon("Check", "check", (0, 0), 42)], active=False),
        button("Buy", (0.5, 0.5), (0, -112), (280, 84), ORANGE, [
            icon("Coin", "coin", (-85, 0), 58),
            obj("Price", [rect(pos=(30, 0), size=(170, 70)), text("0", 48)]),
        ], active=False),
        button("ForAds", (0.5, 0.5), (0, -112), (280, 84), PURPLE, [
            icon("Video", "video", (-85, 0), 62),
            obj("Count", [rect(pos=(30, 0), size=(170, 70)), text("0/0", 48)]),
        ], active=False),
        button("ForInApps", (0.5, 0.5), (0, -112), (280, 84), GREEN, [
            icon("Cart", "cart", (-85, 0), 58),
            obj("Caption", [rect(pos=(30, 0), size=(170, 70)), text("SHOP", 46)]),
        ], active=False),
    ])


def skin_pages(base, kind, skins, handler_type):
    """Pages of four cells (two rows of two), the arrows, the dots and the swipe area on top."""
    pages, cells = [], []
    for p in range(0, len(skins), CELLS_PER_PAGE):
        page_name = "Page%d" % (p // CELLS_PER_PAGE)
        kids = []
        for i, s in enumerate(skins[p:p + CELLS_PER_PAGE]):
            cp = base + "/Pages/" + page_name + "/" + s["name"]
            c = skin_cell(cp, kind, s)
            c["components"][0]["anchoredPosition"] = [-190 + 380 * (i % 2), 175 - 355 * (i // 2)]
            kids.append(c)
            cells.append(cp)
        pages.append(obj(page_name, [stretch()], kids, active=p == 0))
    panel = obj(base.rsplit("/", 1)[-1], [rect(pos=(330, -70), size=(1060, 760))], [
        obj("Pages", [rect(pos=(0, 20), size=(760, 700))], pages),
        # The swipe and tap area lies over the cells and takes every press.
        obj("Swipe", [rect(pos=(0, 20), size=(760, 700)), image(None, [1, 1, 1, 0]), {"type": handler_type}]),
        button("Left", (0.5, 0.5), (-460, 20), (130, 130), STEEL, [icon("Icon", "chevron_left", (-4, 0), 70)],
               sprite="circle"),
        button("Right", (0.5, 0.5), (460, 20), (130, 130), STEEL, [icon("Icon", "chevron_right", (4, 0), 70)],
               sprite="circle"),
        obj("Dots", [rect(pos=(0, -355), size=(300, 40))]),
    ])
    return panel, [base + "/Pages/Page%d" % i for i in range(len(pages))], cells


def skin_shop_window():
    W = "MenuPanel/SkinShopWindow"
    C = W + "/Card"
    heroes, hero_pages, hero_cells = skin_pages(C + "/Heroes", "HeroSkinUI", make_skins.HERO_SKINS, "HeroPointerHandler")
    weapons, weapon_pages, weapon_cells = skin_pages(C + "/Weapons", "WeaponSkinUI", make_skins.WEAPON_SKINS,
                                                     "WeaponPointerHandler")

    def tab(name, caption, x):
        return button(name, (0.5, 0.5), (x, 395), (380, 110), STEEL, [
            obj("On", [rect(size=(380, 110)), image("button", GOLD, sliced=True, raycast=False)], active=False),
            *label("Caption", caption, 54, (0, 0), (340, 90)),
        ])
    card = obj("Card", [rect(size=(1800, 960)), image("card", NIGHT, sliced=True)], [
        *label("Title", "SKINS", 84, (-700, 395), (290, 120), GOLD),
        # The purse, as the shop shows it: a player choosing a skin to buy sees what they have.
        coin_counter(C + "/Coins", (0.5, 0.5), (-355, 395), (0.5, 0.5)),
        tab("HeroesTab", "HEROES", 120),
        tab("WeaponsTab", "WEAPONS", 530),
        button("Close", (0.5, 0.5), (810, 400), (150, 150), RED, [icon("Icon", "close", (0, 4), 84)], sprite="circle"),
        # The 3D preview draws into this area.
        obj("Preview", [rect(pos=(-560, -60), size=(560, 780)), image("card", TILE_DARK, sliced=True, raycast=False)], [
            obj("Floor", [rect(pos=(0, -300), size=(420, 90)), image("circle", [0.3, 0.36, 0.75, 0.6], raycast=False)]),
        ]),
        heroes, weapons,
        obj("DotTemplate", [rect(size=(30, 30)), image("circle", WHITE, raycast=False)], active=False),
    ])
    rig = display_rig("ShopHero/Hero")
    rig["rotation"] = [0, 160, 0]
    shadow = {"name": "Shadow", "layer": "UI", "position": [0, 0.01, 0], "scale": [0.9, 0.02, 0.55],
              "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["RewardShadow"],
                              "castShadows": False}]}
    camera = {"name": "Camera", "layer": "UI", "position": [0, 1.0, -5.2],
              "components": [{"type": "Camera", "fieldOfView": 30, "depth": 1, "clearFlags": "Depth",
                              "cullingMask": 1 << 5, "enabled": False}]}
    stand = {"name": "ShopHero", "layer": "UI", "active": False, "position": SKIN_STAND,
             "children": [rig, shadow, camera]}
    shop = {"type": "SkinShopUI", "hero": "ShopHero/Hero", "shadowUnderHero": "ShopHero/Shadow",
            "heroesSkinShopPanel": C + "/Heroes", "weaponsSkinShopPanel": C + "/Weapons",
            "_shopHeroParent": "ShopHero", "heroRender": "ShopHero/Hero/Model/Body", "heroMatOutline": 0.03,
            "heroPages": hero_pages, "weaponPages": weapon_pages,
            "heroPagesIconParent": C + "/Heroes/Dots", "weaponPagesIconParent": C + "/Weapons/Dots",
            "pageDotTemplate": C + "/DotTemplate", "activePageIconColor": GOLD,
            "inactivePageIconColor": [1, 1, 1, 0.3],
            "HeroPointerHandler": C + "/Heroes/Swipe", "WeaponPointerHandler": C + "/Weapons/Swipe",
            "weaponSlot": "ShopHero/Hero/" + make_skins.DISPLAY_SLOT, "skinShopPanel": W,
            "heroSkinsUI": hero_cells, "weaponSkinsUI": weapon_cells,
            "leftArrowsHeroSkins": [C + "/Heroes/Left"], "rightArrowsHeroSkins": [C + "/Heroes/Right"],
            "leftArrowsWeaponSkins": [C + "/Weapons/Left"], "rightArrowsWeaponSkins": [C + "/Weapons/Right"],
            "_skinsHeaderText": C + "/HeroesTab/Caption", "_weaponsHeaderText": C + "/WeaponsTab/Caption",
            "_shopAnimator": W, "_canvasGroup": W, "_openButtons": ["MenuPanel/Content/Skins"],
            "_closeButton": C + "/Close", "_heroesTabButton": C + "/HeroesTab", "_weaponsTabButton": C + "/WeaponsTab",
            "_heroesTabOn": [C + "/HeroesTab/On"], "_weaponsTabOn": [C + "/WeaponsTab/On"],
            "previewCamera": "ShopHero/Camera", "previewArea": C + "/Preview"}
    window = obj("SkinShopWindow", [stretch(), {"type": "CanvasGroup"},
                                    {"type": "Animator", "controller": "SkinShopWindow", "updateMode": "UnscaledTime"}], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.8])]),
        card,
    ])
    return window, shop, stand


def purchase_dialog():
    """The purchase service's own dialog (test mode): the product, its price, buy or cancel."""
    card = obj("Card", [rect(size=(1100, 660)), image("card", [0.96, 0.97, 1, 1], sliced=True)], [
        obj("Badge", [rect(pos=(0, 250), size=(460, 80)), image("button", [0.2, 0.6, 0.35, 1], sliced=True,
                                                                 raycast=False)], [
            obj("Text", [rect(size=(430, 64)), text("TEST STORE", 44)])]),
        obj("Title", [rect(pos=(0, 130), size=(1000, 110)), text("", 72, INK)]),
        obj("Price", [rect(pos=(0, 20), size=(600, 110)), text("", 90, [0.16, 0.5, 0.3, 1])]),
        obj("Note", [rect(pos=(0, -80), size=(1000, 70)), text("Test mode: no payment is taken", 42,
                                                                [0.35, 0.38, 0.5, 1], REG)]),
        button("Cancel", (0.5, 0.5), (-250, -220), (440, 140), [0.55, 0.58, 0.7, 1], [
            obj("Caption", [rect(size=(400, 110)), text("CANCEL", 60)])]),
        button("Buy", (0.5, 0.5), (250, -220), (440, 140), GREEN, [
            obj("Caption", [rect(size=(400, 110)), text("BUY", 66)])]),
    ])
    root = obj("PurchaseDialog", [
        stretch(), {"type": "Canvas", "sortingOrder": 500},
        {"type": "PurchaseDialog", "titleText": "Card/Title", "priceText": "Card/Price", "buyButton": "Card/Buy",
         "cancelButton": "Card/Cancel"},
    ], [obj("Dim", [stretch(), image(None, [0, 0, 0, 0.7])]), card])
    return {"objects": [root]}


# The first-time tutorial's pointing hand: a white glove with a dark outline and an
# orange cuff, the index finger out. It reads against any floor colour and at phone size.
SPRITES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "ui", "sprites", "loop"))
FINGER_INK = "#1c2140"


def finger_svg(rotate):
    """The hand pointing down (rotate 0) or turned by `rotate` degrees about the middle."""
    shapes = [
        '<rect x="34" y="4" width="62" height="24" rx="6"/>',          # cuff
        '<rect x="28" y="22" width="74" height="56" rx="20"/>',        # fist
        '<ellipse cx="30" cy="52" rx="13" ry="19"/>',                  # thumb
        '<rect x="50" y="54" width="26" height="70" rx="13"/>',        # index finger
    ]
    fills = ["#ff9d2e", "#ffffff", "#ffffff", "#ffffff"]
    outline = "".join(sh.replace("/>", f' fill="{FINGER_INK}" stroke="{FINGER_INK}" stroke-width="9" '
                                  'stroke-linejoin="round"/>') for sh in shapes)
    body = "".join(sh.replace("/>", f' fill="{c}"/>') for sh, c in zip(shapes, fills))
    folds = ('<path d="M78 40 v26 M90 40 v22" stroke="#b9c0dd" stroke-width="5" stroke-linecap="round" fill="none"/>'
             '<rect x="40" y="8" width="50" height="6" rx="3" fill="#ffc878"/>'
             '<ellipse cx="63" cy="112" rx="7" ry="5" fill="#e6e9f5"/>')
    turn = f' transform="rotate({rotate} 64 64)"' if rotate else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
            f'  <g{turn}>{outline}{body}{folds}</g>\n</svg>\n')


def hint_pill(name, s, pos, box, anchor=(0.5, 0.5), align="MiddleCenter"):
    """A short hint on a dark pill, readable over any scenery."""
    return obj(name, [rect(anchor, pos, box), image("card", [0.06, 0.07, 0.16, 0.82], sliced=True, raycast=False)], [
        obj("Text", [rect(size=(box[0] - 40, box[1] - 14)), text(s, int(box[1] * 0.56), GOLD, align=align)])])


def tutorial_finger(name, hint, hint_pos):
    """A finger of the tutorial over a stage object: a world-space canvas 3 units wide whose
    hand bobs down onto the point below the anchor. `hint_pos` keeps the hint clear of the
    ceiling above a high target (the wall's: left of the hand) and of the aim hint that covers
    the middle of the screen while a new player's first drag is due (the chest's: below it).
    Wherever the camera puts the target, TutorialFinger keeps the hand and the hint on screen,
    moving the hint to the hand's other side when its own side has no room."""
    return {"objects": [obj(name, [{"type": "TutorialFinger", "Hand": "Canvas/Hand", "Direction": [0, -1],
                                    "Travel": 34, "Period": 0.9, "Hint": "Canvas/Hint"}], [
        obj("Canvas", [rect(size=(300, 300)),
                       {"type": "Canvas", "renderMode": "WorldSpace", "unitsPerWorldUnit": 100, "sortingOrder": 4}], [
            hint_pill("Hint", hint, hint_pos, (440, 80)),
            obj("Hand", [rect(pos=(0, -10), size=(150, 150)), image("finger", raycast=False, aspect=True)]),
        ])])]}


def tutorial_outputs():
    return {os.path.join(SPRITES, "finger.svg"): finger_svg(0),
            os.path.join(SPRITES, "finger_left.svg"): finger_svg(90)} | skyline_outputs()


# Translation. Every caption with words gets a LocalizedText naming its phrase in the
# tables (assets/resources/Localization/<Language>.json), found by its English wording;
# a caption the game sets from code is marked DynamicTranslated instead. A new caption
# needs one line in each table, then a run of this script.
TABLES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "resources", "Localization"))
CODE_SET = "_setFromCode"
# The outside services' own windows (the test advertisement, the test store's
# dialog) stand for screens the phone's services draw; the game does not translate them.
UNTRANSLATED = {"AdView", "PurchaseDialog"}


def phrase_names():
    with open(os.path.join(TABLES, "English.json"), encoding="utf-8") as f:
        table = json.load(f)
    names = {}
    for name, english in table.items():
        names.setdefault(english, name)
    return names


def localize(template, objects, names, path=""):
    for o in objects:
        where = path + o["name"]
        comps = o.get("components", [])
        for i, c in enumerate(list(comps)):
            if c.get("type") != "Text":
                continue
            code = c.pop(CODE_SET, False)
            if template in UNTRANSLATED or not any(ch.isalpha() for ch in c["text"]):
                continue
            if code:
                comps.insert(comps.index(c) + 1, {"type": "DynamicTranslated"})
                continue
            name = names.get(c["text"])
            if name is None:
                sys.exit(f"{template}: {where}: \"{c['text']}\" has no phrase in {shown_tables()}/English.json")
            comps.insert(comps.index(c) + 1, {"type": "LocalizedText", "Term": name})
        localize(template, o.get("children", []), names, where + "/")
    return objects


def shown_tables():
    return generated.shown(TABLES)


def localized(name, data, names):
    localize(name, data["objects"], names)
    return data


def outputs(_args=None):
    # level_menu() collects the panels' switches as it makes them; start from none.
    SWITCHES.clear()
    names = phrase_names()
    return {os.path.join(OUT, name + ".json"): json.dumps(localized(name, data, names), indent=1) + "\n"
            for name, data in (("LevelMenu", level_menu()), ("FailurePanel", failure_panel()),
                               ("NewSkinScreen", new_skin_screen()), ("SkinRewardPanel", skin_reward_panel()),
                               ("GameServices", game_services()), ("ConsentWindow", consent_window()),
                               ("AdView", ad_view()), ("PurchaseDialog", purchase_dialog()),
                               ("StageCompleteScreen", stage_complete_screen()), ("ChestScreen", chest_screen()),
                               ("FingerOnChest", tutorial_finger("FingerOnChest", "BREAK THE CHEST", (0, -330))),
                               ("FingerOnWall", tutorial_finger("FingerOnWall", "SMASH THE WALL", (-330, 20))))} | tutorial_outputs() | {
        os.path.join(OUT, "map", "MapIcon_" + b + ".json"): json.dumps(boss_map_icon(b, portrait), indent=1) + "\n"
        for b, portrait in MAP_BOSSES} | {
        os.path.join(OUT, "map", "MapLine.json"): json.dumps(map_line(), indent=1) + "\n"} | {
        CATALOGUE: json.dumps(product_catalogue(), indent=1) + "\n"}


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the interface templates into assets/templates/ui.")
