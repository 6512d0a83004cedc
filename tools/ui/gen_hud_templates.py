#!/usr/bin/env python3
"""Writes the in-level HUD into assets/templates/ui: Hud.json (the canvas with the
health bar, the key slots, the coin counter, the level title and its stage strip,
the boss bar and the small level, stage and difficulty numbers), StageIcon.json
(one stage of the strip), HeroHearts.json (the row of hearts that floats above
the hero) and Heartbreak.json (one of those hearts).

The HUD is laid out on the 1920x1080 reference canvas like the level menu
(tools/ui/gen_ui_templates.py), matched to the screen height: the health bar
and keys sit at the top left beside the pause button, the coins at the top
right, the level title and the strip at the top centre, the boss bar right of the title.
It draws under the level menu (sorting order 5 < 10), so the menu covers it,
and lets every tap through but the coin counter's (a developer's +500).
Texts are English for now, every number in a text of its own.
Run it again after changing the layout: python3 tools/ui/gen_hud_templates.py
(--check: write nothing, fail if the committed templates differ).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_ui_templates as ui  # noqa: E402  (the shared layout helpers and colours)

sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

OUT = ui.OUT
obj, rect, stretch, text, safe_sides = ui.obj, ui.rect, ui.stretch, ui.text, ui.safe_sides
WHITE, GOLD, INK, NIGHT, RED = ui.WHITE, ui.GOLD, ui.INK, ui.NIGHT, ui.RED
HEALTH_GREEN = [0.3, 0.85, 0.4, 1]
KEY_GOLD = [1.0, 0.83, 0.36, 1]
EMPTY_SLOT = [1, 1, 1, 0.28]
SHADE = [0.04, 0.05, 0.12, 0.72]


def img(sprite, color=WHITE, sliced=False, aspect=False, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    return c


def shadow(dist=(3, -4), alpha=0.45):
    return {"type": "Shadow", "effectColor": [0, 0, 0, alpha], "effectDistance": list(dist)}


def pulse():
    return {"type": "Animator", "controller": "UiPulse", "updateMode": "UnscaledTime"}


def health_panel():
    """Portrait, bar and keys beside the pause button (which ends at x = 200)."""
    P = "Health/"
    bar = obj("Bar", [rect((0, 1), (160, -16), (380, 66), pivot=(0, 1)), img("loop/bar", SHADE, sliced=True),
                      {"type": "Slider", "interactable": False, "fillRect": P + "Bar/Fill", "minValue": 0,
                       "maxValue": 100, "value": 100}, pulse()], [
        obj("Fill", [rect((0, 0), (0, 0), (-14, -14), anchor_max=(1, 1)), img("loop/bar", HEALTH_GREEN, sliced=True)]),
        obj("Value", [rect(size=(340, 58)), text("100/100", 44), shadow(), pulse()]),
    ])
    slots = []
    for i in range(3):
        slots.append(obj("Key%d" % i, [rect((0, 0.5), (36 + i * 68, 0), (56, 56)), img("hud/key", EMPTY_SLOT, aspect=True),
                                        {"type": "Outline", "effectColor": [0.02, 0.03, 0.08, 0.8],
                                         "effectDistance": [3, 3]},
                                        {"type": "KeyUI", "noKeyColor": EMPTY_SLOT, "keyColor": KEY_GOLD,
                                         "_noKeyEffect": P + "Keys/Key%d" % i, "image": P + "Keys/Key%d" % i}]))
    keys = obj("Keys", [rect((0, 1), (166, -96), (210, 70), pivot=(0, 1)), img("loop/bar", [0.04, 0.05, 0.12, 0.5], sliced=True),
                        {"type": "KeysUI", "keysUI": [P + "Keys/Key%d" % i for i in range(3)], "updateStateDelay": 0.4}],
               slots)
    portrait = obj("Portrait", [rect((0, 1), (0, 0), (150, 150), pivot=(0, 1)), img("loop/circle", NIGHT)], [
        obj("Ring", [rect(size=(150, 150)), img("loop/ring", GOLD)]),
        obj("Skin", [rect(size=(120, 120)), img("skins/hero", WHITE, aspect=True)]),
    ])
    return obj("Health", [rect((0, 1), (226, -44), (540, 170), pivot=(0, 1)),
                          {"type": "HealthUI", "currSkinImage": P + "Portrait/Skin", "_healthbar": P + "Bar",
                           "_healthbarText": P + "Bar/Value", "_healthbarAnimTime": 0.35,
                           "_healthTextAnim": P + "Bar/Value", "_healthbarAnim": P + "Bar"}],
               [portrait, bar, keys])


def coins_panel():
    return obj("Coins", [rect((1, 1), (-40, -40), (330, 112), pivot=(1, 1)), img("loop/bar", SHADE, sliced=True, raycast=True),
                         {"type": "Button", "pressedColor": [0.8, 0.8, 0.8, 1]},
                         {"type": "CoinsUI", "coinsText": "Coins/Count"}], [
        obj("Icon", [rect((0, 0.5), (58, 0), (96, 96)), img("loop/coin", aspect=True)]),
        obj("Count", [rect((1, 0.5), (-24, 0), (200, 84), pivot=(1, 0.5)), text("0", 64, align="MiddleRight"), shadow()]),
    ], active=False)


def level_panel():
    L = "Level/"
    title = obj("Title", [rect((0.5, 1), (0, -30), (340, 76), pivot=(0.5, 1)), text("LEVEL 1", 56, GOLD, code=True), shadow((4, -5))])
    strip = obj("StagesCount", [rect((0.5, 1), (0, -134), (660, 90), pivot=(0.5, 1))], [
        obj("Progress", [stretch(), {"type": "CanvasGroup", "alpha": 0},
                         {"type": "Animator", "controller": "StageProgressPanel", "updateMode": "UnscaledTime"}], [
            obj("Back", [stretch(), img("loop/bar", [0.04, 0.05, 0.12, 0.55], sliced=True)]),
            obj("Icons", [stretch(), {"type": "HorizontalLayoutGroup", "spacing": 8, "childAlignment": "MiddleCenter",
                                      "padding": [14, 0, 14, 0]}]),
        ]),
    ])
    numbers = [
        obj("LevelStage", [rect((1, 0), (-120, 18), (150, 48), pivot=(1, 0)), text("1.1", 34, [1, 1, 1, 0.7], ui.REG, "MiddleRight")]),
        obj("Config", [rect((1, 0), (-36, 18), (70, 48), pivot=(1, 0)), text("1", 34, [1, 1, 1, 0.7], ui.REG, "MiddleRight")]),
    ]
    return obj("Level", [stretch(),
                         {"type": "LevelInfoUI", "levelInfo": L + "Title", "iconStage": L + "StagesCount/Progress/Icons",
                          "iconPrefab": "StageIcon", "stagesCountPanel": L + "StagesCount",
                          "stageProgressPanelAnimator": L + "StagesCount/Progress", "stageProgressParent": L + "StagesCount",
                          "currLvlAndStageText": L + "LevelStage", "currConfigText": L + "Config",
                          "keysPanel": "Health/Keys", "showKeysPanelDuration": 2.0}],
               [title, strip, *numbers])


def boss_bar():
    B = "Boss/Panel/"
    # In the top row, between the level title and the coins, so that the top band stays as
    # thin as the portrait: below the title it lay over the boss's head on a 20:9 phone.
    panel = obj("Panel", [rect((0.5, 1), (180, -34), (390, 72), pivot=(0, 1))], [
        obj("Back", [rect((0, 0), (50, 0), (-70, -12), anchor_max=(1, 1)), img("hud/bossbar", SHADE, sliced=True)]),
        obj("Fill", [rect((0, 0), (50, 0), (-90, -32), anchor_max=(1, 1)),
                     {"type": "Image", "color": RED, "raycastTarget": False, "imageType": "Filled",
                      "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 1}]),
        obj("Skull", [rect((0, 0.5), (46, 0), (88, 88)), img("loop/circle", NIGHT)], [
            obj("Icon", [rect(size=(62, 62)), img("loop/skull", [1, 0.9, 0.85, 1], aspect=True)])]),
    ], active=False)
    return obj("Boss", [stretch(), {"type": "BossUI", "HealthbarImage": B + "Fill"}], [panel])


def enemy_count():
    E = "EnemyCount/"
    return obj("EnemyCount", [rect((1, 1), (-40, -170), (220, 90), pivot=(1, 1)), img("loop/bar", SHADE, sliced=True),
                              {"type": "EnemyCountUI", "text": E + "Count", "soldierIcon": "loop/skull",
                               "enemyImage": E + "Icon"}], [
        obj("Icon", [rect((0, 0.5), (50, 0), (64, 64)), img("loop/skull", aspect=True)]),
        obj("Count", [rect((1, 0.5), (-24, 0), (110, 70), pivot=(1, 0.5)), text("0", 52, align="MiddleRight")]),
    ], active=False)


def hud():
    root = obj("Hud", [
        stretch(), {"type": "Canvas", "sortingOrder": 5},
        {"type": "GameplayUI", "_coinsUi": "Coins", "MoneyPanelCoinImage": "Coins/Icon", "_levelInfo": "Level",
         "_bossUi": "Boss"},
    # The pieces at the side edges keep clear of a 20:9 phone's camera cut-out, beside the
    # pause button (the level menu's) that does the same.
    ], [safe_sides(level_panel()), boss_bar(), safe_sides(health_panel()), safe_sides(coins_panel()),
        safe_sides(enemy_count())])
    return {"objects": [root]}


def stage_icon():
    return {"objects": [obj("StageIcon", [
        rect(size=(80, 90)),
        {"type": "StageIconUI", "bonusSprite": "hud/star", "bossSprite": "loop/skull", "skinSprite": "loop/shirt",
         "progressLongSprite": "hud/segment_long", "progressShortSprite": "hud/segment_short",
         "progressImage": "Progress", "additionalIcon": "Icon",
         "completedColor": GOLD, "currentColor": WHITE, "incompletedColor": [0.42, 0.46, 0.66, 1]},
    ], [
        obj("Progress", [rect((0.5, 0), (0, 14), (76, 22), pivot=(0.5, 0)), img("hud/segment_long", WHITE)]),
        obj("Icon", [rect((0.5, 1), (0, -4), (46, 46), pivot=(0.5, 1)), img("loop/skull", WHITE, aspect=True)]),
    ])]}


def heartbreak():
    """One heart of the row above the hero: 0.4 units wide once the row's 0.1 scale applies."""
    burst = {"type": "ParticleSystem", "duration": 0.4, "looping": False, "playOnAwake": False,
             "startLifetime": [0.35, 0.7], "startSpeed": [1.5, 3.5], "startSize": [0.06, 0.14],
             "startColor": [1, 0.25, 0.32, 1], "startColor2": [1, 0.8, 0.8, 1], "gravityModifier": 0.8,
             "simulationSpace": "World", "rateOverTime": 0, "bursts": [{"time": 0, "count": 18}],
             "shape": "Sphere", "shapeRadius": 0.1, "sizeOverLifetime": [1.0, 0.6, 0.1],
             "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]], "materials": ["Sparks"]}
    return {"objects": [{"name": "Heartbreak", "components": [
        {"type": "SpriteRenderer", "sprite": "hud/heart", "size": [4, 3.6], "sortingOrder": 5},
        {"type": "HeartbreakUI", "heartSprite": "", "particleSystem": "Burst"},
    ], "children": [{"name": "Burst", "components": [burst]}]}]}


def hero_hearts():
    # 20 health points a heart: the hero's 100 are five hearts.
    return {"objects": [{"name": "HeroHearts", "scale": [0.1, 0.1, 0.1], "components": [
        {"type": "HeartsUI", "heartPrefab": "Heartbreak", "OnHealthChangedHandlerActive": True, "HealthPerHeart": 20,
         "offsetFromHero": [0, 1.9, 0]}]}]}


def outputs(_args=None):
    # Captions with words get their phrases as the menu's do (see gen_ui_templates.localize).
    names = ui.phrase_names()
    return {os.path.join(OUT, name + ".json"): json.dumps(ui.localized(name, data, names), indent=1) + "\n"
            for name, data in (("Hud", hud()), ("StageIcon", stage_icon()), ("HeroHearts", hero_hearts()),
                               ("Heartbreak", heartbreak()))}


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the in-level HUD templates into assets/templates/ui.")
