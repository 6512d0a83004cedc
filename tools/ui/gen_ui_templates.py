#!/usr/bin/env python3
"""Writes the interface templates into assets/templates/ui: LevelMenu.json,
FailurePanel.json, NewSkinScreen.json, SkinRewardPanel.json, GameServices.json
(with the advertising waiting panel, the sound manager, the skin catalogue and
the skin portraits' studio), ConsentWindow.json and AdView.json (the local ad
service's full-screen test advertisement).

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


def image(sprite=None, color=WHITE, sliced=False, raycast=True, enabled=True, aspect=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = "loop/" + sprite
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    if not enabled:
        c["enabled"] = False
    return c


def text(s, size, color=WHITE, font=BOLD, align="MiddleCenter"):
    return {"type": "Text", "text": s, "font": font, "fontSize": size, "alignment": align, "color": color,
            "wrap": False, "bestFit": True, "fontSizeMin": size * 0.5, "fontSizeMax": size}


def obj(name, comps, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def label(name, s, size, pos=(0, 0), box=(600, 120), color=WHITE, anchor=(0.5, 0.5), font=BOLD, shadow=True):
    kids = []
    if shadow:
        kids.append(obj(name + "Shadow", [rect(anchor, (pos[0] + 4, pos[1] - 6), box),
                                           text(s, size, [0, 0, 0, 0.35], font)]))
    kids.append(obj(name, [rect(anchor, pos, box), text(s, size, color, font)]))
    return kids


def icon(name, sprite, pos, size, color=WHITE, anchor=(0.5, 0.5)):
    return obj(name, [rect(anchor, pos, (size, size)), image(sprite, color, raycast=False, aspect=True)])


def button(name, anchor, pos, size, color, children, sprite="button", active=True, extra=None):
    comps = [rect(anchor, pos, size), image(sprite, color, sliced=(sprite == "button")),
             {"type": "Button", "pressedColor": [0.75, 0.75, 0.75, 1]}]
    if extra:
        comps += extra
    return obj(name, comps, children, active)


def empty_panel(name, title, body, openers):
    """A screen that a later part of the game fills: a dimmed backdrop, a card, its title and a close button."""
    path = "MenuPanel/" + name
    SWITCHES.append({"type": "PanelSwitch", "panel": path, "closeButton": path + "/Card/Close",
                     "openButtons": openers})
    return obj(name, [stretch()], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.75])]),
        obj("Card", [rect(size=(1240, 780)), image("card", NIGHT, sliced=True)], [
            *label("Title", title, 84, (0, 280), (1000, 130), GOLD),
            obj("Body", [rect(pos=(0, -20), size=(1000, 300)), text(body, 52, [0.85, 0.88, 1, 1], REG)]),
            button("Close", (0.5, 0.5), (560, 330), (170, 170), RED, [icon("Icon", "close", (0, 4), 96)],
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


def booster_counter(name, sprite_icon, y, color):
    path = "MenuPanel/Content/Boosters/" + name
    return obj(name, [rect((1, 0.5), (-130, y), (170, 170)), image("circle", color),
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


def level_menu():
    content = [
        *label("Title", "KESTREL FALL", 120, (0, -130), (1500, 170), GOLD, anchor=(0.5, 1)),
        obj("Level", [rect((0.5, 0.5), (0, 120), (820, 150)), image("card", [0.08, 0.1, 0.22, 0.85], sliced=True,
                                                                        raycast=False)],
            [obj("LevelText", [rect(size=(780, 130)), text("LEVEL 1", 88)])]),
        button("Play", (0.5, 0), (0, 250), (640, 210), GREEN, [
            icon("Icon", "play", (-200, 4), 120),
            *label("Caption", "PLAY", 110, (50, 0), (380, 150)),
        ]),
        round_button("Settings", (0, 1), (130, -130), 170, STEEL, "gear", None),
        round_button("Skins", (0, 0), (200, 200), 250, PURPLE, "shirt", "SKINS"),
        round_button("Shop", (1, 0), (-200, 200), 250, ORANGE, "cart", "SHOP"),
        obj("Boosters", [stretch(), {"type": "BoostersMenuUI", "_medKitBtn": "MenuPanel/Content/Boosters/MedKit",
                                     "_hammerBtn": "MenuPanel/Content/Boosters/Hammer",
                                     "_shieldBtn": "MenuPanel/Content/Boosters/Shield"}], [
            booster_counter("Hammer", "hammer", 330, HAMMER_BLUE),
            booster_counter("MedKit", "medkit", 140, MEDKIT_RED),
            booster_counter("Shield", "shield", -50, SHIELD_CYAN),
        ]),
    ]
    c = "MenuPanel/Content/"
    menu_panel = obj("MenuPanel", [stretch(), {"type": "Animator", "controller": "LevelMenu", "updateMode": "UnscaledTime"}], [
        obj("Backdrop", [stretch(), image("gradient", [1, 1, 1, 1])]),
        obj("Content", [stretch()], content),
        empty_panel("SettingsPanel", "SETTINGS", "Music, sound and vibration\nswitches live here.", [c + "Settings"]),
        empty_panel("SkinShopPanel", "SKINS", "Hero and weapon skins\narrive here soon.", [c + "Skins"]),
        empty_panel("ShopPanel", "SHOP", "Coins, boosters and packs\narrive here soon.",
                    [c + "Shop", c + "Boosters/Hammer", c + "Boosters/MedKit", c + "Boosters/Shield"]),
    ])
    menu_panel["components"] += SWITCHES
    b = "PlayMode/Boosters/"
    # The in-level booster buttons down the left edge, in thumb reach and clear of the
    # pause button; the hero's play area keeps the middle and the right.
    boosters = obj("Boosters", [stretch()], [
        booster_button(b + "Hammer", "HammerBooster", "Hammer", "hammer", HAMMER_BLUE, (150, 110), 100),
        booster_button(b + "MedKit", "MedKitBooster", "MedKit", "medkit", MEDKIT_RED, (150, -125), 80),
        booster_button(b + "Shield", "ShieldBooster", "Shield", "shield", SHIELD_CYAN, (150, -360), 120),
    ])
    play_mode = obj("PlayMode", [stretch()], [
        boosters,
        button("PauseButton", (0, 1), (120, -120), (160, 160), [0.1, 0.12, 0.26, 0.8],
               [icon("Icon", "pause", (0, 4), 84)], sprite="circle"),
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
    ], active=False)
    arrow = obj("Arrow", [rect((0.5, 0.5), (0, 120), (170, 170)), image("arrow", [1, 0.9, 0.4, 1], raycast=False, enabled=False),
                          {"type": "ArrowToElevator", "arrow": "Arrow", "arrowSprite": "Arrow"}])
    first_launch_hidden = ["MenuPanel/Content/Settings", "MenuPanel/Content/Skins", "MenuPanel/Content/Shop",
                           "MenuPanel/Content/Boosters"]
    root = obj("LevelMenu", [
        stretch(), {"type": "Canvas", "sortingOrder": 10},
        {"type": "MenuUI", "_animator": "MenuPanel", "MenuPanel": "MenuPanel", "_canvas": "",
         "DisableOnFirstLaunchGOs": first_launch_hidden, "_playButton": "MenuPanel/Content/Play",
         "_openMenuButton": "PlayMode/PauseButton", "_playModeObjects": "PlayMode",
         "_levelText": "MenuPanel/Content/Level/LevelText"},
        {"type": "WindowChange"},
        {"type": "BoostersUI", "_panel": "PlayMode/Boosters", "_medKitBtns": [b + "MedKit"],
         "_hammerBtn": b + "Hammer", "_shieldBtn": b + "Shield", "_gameConfig": "GameConfig",
         "_fingerFtue": None, "_boostersPriceConfig": "BoostersPriceConfig"},
    ], [arrow, play_mode, menu_panel])
    return {"objects": [root]}


def failure_panel():
    M = "Panel/Card/MedKit"
    medkit = button("MedKit", (0.5, 0.5), (0, -60), (720, 200), GREEN, [
        icon("Icon", "medkit", (-240, 4), 130),
        *label("Caption", "CONTINUE", 78, (60, 0), (460, 120)),
        button("ForSoft", (0.5, 0.5), (0, 0), (720, 200), ORANGE, [
            icon("Coin", "coin", (-250, 4), 110),
            obj("Price", [rect(pos=(-120, 0), size=(170, 110)), text("80", 70)]),
            *label("Caption", "CONTINUE", 70, (120, 0), (400, 110)),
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
            *label("Caption", "SKIP STAGE", 58, (-15, 0), (380, 100)),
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
    return obj("AdLoadingPanel", [
        stretch(), {"type": "Canvas", "sortingOrder": 40},
        {"type": "AdLoadingPanel", "panel": "AdLoadingPanel/Panel", "CloseAdButton": "AdLoadingPanel/Panel/Card/Close"},
    ], [obj("Panel", [stretch()], [
        obj("Dim", [stretch(), image(None, [0.03, 0.04, 0.1, 0.82])]),
        card,
    ], active=False)])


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
        obj("Percent", [rect(size=(400, 76)), text("0%", 60, WHITE)]),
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
        *label("Header", "NEW HERO", 96, (0, 400), (1000, 140), GOLD),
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
        *label("Header", "NEW HERO UNLOCK", 90, (0, 390), (1080, 130), GOLD),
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


def game_services():
    return {"objects": [obj("GameServices", [], [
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
            *label("Caption", "PRIVACY POLICY", 54, (0, 0), (500, 100)),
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


def outputs(_args=None):
    # level_menu() collects the panels' switches as it makes them; start from none.
    SWITCHES.clear()
    return {os.path.join(OUT, name + ".json"): json.dumps(data, indent=1) + "\n"
            for name, data in (("LevelMenu", level_menu()), ("FailurePanel", failure_panel()),
                               ("NewSkinScreen", new_skin_screen()), ("SkinRewardPanel", skin_reward_panel()),
                               ("GameServices", game_services()), ("ConsentWindow", consent_window()),
                               ("AdView", ad_view()))}


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the interface templates into assets/templates/ui.")
