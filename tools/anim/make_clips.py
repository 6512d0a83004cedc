#!/usr/bin/env python3
"""Writes the character and interface clips under assets/anim/clips.

Poses are tables of local Euler rotations (degrees, applied Z, X, Y) for the
humanoid rig's bones. The rig faces +z with arms and legs hanging, so:
  - Spine, Chest, Head: +x leans forward;
  - arms and legs: -x swings forward, +x backward; a knee bends with +x on the
    lower leg, an elbow with -x on the lower arm;
  - the right arm lifts sideways with +z, the left with -z.
Run it after changing a pose: python3 tools/anim/make_clips.py
(--check: write nothing, fail if a committed clip differs).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "anim", "clips"))

# Writing or --check: see tools/common/generated.py.
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import generated  # noqa: E402

# The clips made so far, path -> text: clip() and scale_clip() add to it, outputs() starts it afresh.
CLIPS = {}


def emit(name, data):
    path = os.path.join(OUT, name + ".json")
    # A second clip of one name would silently replace the first.
    if path in CLIPS:
        raise ValueError(f"two clips are named {name}")
    CLIPS[path] = compact(data)

PATHS = {
    "Hips": "Hips",
    "Spine": "Hips/Spine",
    "Chest": "Hips/Spine/Chest",
    "Head": "Hips/Spine/Chest/Head",
    "LUA": "Hips/Spine/Chest/LeftUpperArm",
    "LLA": "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm",
    "LH": "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand",
    "RUA": "Hips/Spine/Chest/RightUpperArm",
    "RLA": "Hips/Spine/Chest/RightUpperArm/RightLowerArm",
    "RH": "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand",
    "LUL": "Hips/LeftUpperLeg",
    "LLL": "Hips/LeftUpperLeg/LeftLowerLeg",
    "LF": "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot",
    "RUL": "Hips/RightUpperLeg",
    "RLL": "Hips/RightUpperLeg/RightLowerLeg",
    "RF": "Hips/RightUpperLeg/RightLowerLeg/RightFoot",
}
HIPS_REST = [0, 0.95, 0]

# The neutral standing pose every clip starts from.
STAND = {
    "Hips": (0, 0, 0), "Spine": (2, 0, 0), "Chest": (2, 0, 0), "Head": (-2, 0, 0),
    "LUA": (4, 0, -7), "LLA": (-10, 0, 0), "LH": (0, 0, 0),
    "RUA": (4, 0, 7), "RLA": (-10, 0, 0), "RH": (0, 0, 0),
    "LUL": (-2, 0, -3), "LLL": (4, 0, 0), "LF": (-2, 0, 0),
    "RUL": (-2, 0, 3), "RLL": (4, 0, 0), "RF": (-2, 0, 0),
}

# An enemy holding its gun forward with both hands.
GUN_READY = dict(STAND, **{
    "RUA": (-45, 0, 5), "RLA": (-45, 0, 0), "LUA": (-50, 0, -28), "LLA": (-70, 0, 0),
    "LUL": (-4, 0, -7), "RUL": (2, 0, 7), "LLL": (6, 0, 0), "RLL": (6, 0, 0), "LF": (-2, 0, 7), "RF": (-8, 0, -7),
})
AIM = dict(GUN_READY, **{
    "RUA": (-88, 0, 2), "RLA": (-4, 0, 0), "RH": (0, 0, 0), "LUA": (-78, 0, -32), "LLA": (-28, 0, 0),
    "Chest": (0, 8, 0), "Head": (4, -8, 0), "Spine": (0, 4, 0),
    "LUL": (-16, 0, -5), "LLL": (14, 0, 0), "LF": (2, 0, 0), "RUL": (14, 0, 5), "RLL": (8, 0, 0), "RF": (-22, 0, 0),
})


def pose(base, **bones):
    p = dict(base)
    for k, v in bones.items():
        p[k] = v
    return p


def clip(name, length, keys, loop=False, interp="smooth", hips=None):
    """keys: [(time, pose)], hips: [(time, [x, y, z])]."""
    bones = [b for b in PATHS if any(b in k[1] for k in keys)]
    curves = []
    if hips:
        curves.append({"path": "Hips", "position": [[round(t, 4), [round(c, 4) for c in p]] for t, p in hips]})
    for b in bones:
        vals = []
        for t, p in keys:
            r = p.get(b, STAND.get(b, (0, 0, 0)))
            vals.append([round(t, 4), [round(float(c), 2) for c in r]])
        curves.append({"path": PATHS[b], "rotation": vals})
    emit(name, {"length": length, "loop": loop, "interpolation": interp, "curves": curves})


def compact(data):
    """JSON with one curve per line: readable in a diff, small on disk."""
    head = {k: v for k, v in data.items() if k != "curves"}
    text = json.dumps(head)[:-1] + ', "curves": [\n'
    text += ",\n".join("  " + json.dumps(c, separators=(", ", ": ")) for c in data["curves"])
    return text + "\n]}\n"


def hips_y(*pairs):
    return [(t, [0, y, 0]) for t, y in pairs]


def mirror(p):
    """Swaps left and right (a stride's second half)."""
    m = dict(p)
    for l, r in (("LUA", "RUA"), ("LLA", "RLA"), ("LH", "RH"), ("LUL", "RUL"), ("LLL", "RLL"), ("LF", "RF")):
        a, b = p.get(l), p.get(r)
        if b is not None:
            m[l] = (b[0], -b[1], -b[2])
        if a is not None:
            m[r] = (a[0], -a[1], -a[2])
    for k in ("Spine", "Chest", "Head", "Hips"):
        if k in p:
            m[k] = (p[k][0], -p[k][1], -p[k][2])
    return m


# ---------------- hero ----------------

def hero():
    # Stay: slow breathing, weight shifting a little.
    breathe_in = pose(STAND, Chest=(4, 0, 0), Head=(-4, 0, 0), LUA=(2, 0, -9), RUA=(2, 0, 9),
                      LLA=(-14, 0, 0), RLA=(-14, 0, 0), LLL=(6, 0, 0), RLL=(6, 0, 0), LUL=(-4, 0, -3), RUL=(-4, 0, 3))
    clip("HeroStay", 2.4, [(0, STAND), (1.2, breathe_in), (2.4, STAND)], loop=True,
         hips=hips_y((0, 0.95), (1.2, 0.935), (2.4, 0.95)))

    # Run: contact, passing, contact (mirrored), passing; the body leans into it.
    contact = pose(STAND, Spine=(14, -6, 0), Chest=(4, -8, 0), Head=(-12, 10, 0),
                   LUL=(-38, 0, -3), LLL=(14, 0, 0), LF=(-12, 0, 0),
                   RUL=(26, 0, 3), RLL=(44, 0, 0), RF=(28, 0, 0),
                   LUA=(34, 0, -8), LLA=(-50, 0, 0), RUA=(-46, 0, 8), RLA=(-88, 0, 0))
    passing = pose(STAND, Spine=(16, 0, 0), Chest=(4, 0, 0), Head=(-13, 0, 0),
                   LUL=(-4, 0, -3), LLL=(12, 0, 0), LF=(-6, 0, 0),
                   RUL=(-28, 0, 3), RLL=(104, 0, 0), RF=(20, 0, 0),
                   LUA=(6, 0, -8), LLA=(-70, 0, 0), RUA=(-8, 0, 8), RLA=(-74, 0, 0))
    clip("HeroRun", 0.6, [(0, contact), (0.15, passing), (0.3, mirror(contact)), (0.45, mirror(passing)), (0.6, contact)],
         loop=True, hips=hips_y((0, 0.9), (0.15, 0.97), (0.3, 0.9), (0.45, 0.97), (0.6, 0.9)))

    # Take-off (JumpT): a quick crouch, then everything extends upward.
    crouch = pose(STAND, Spine=(30, 0, 0), Chest=(12, 0, 0), Head=(-26, 0, 0),
                  LUL=(-62, 0, -5), RUL=(-62, 0, 5), LLL=(104, 0, 0), RLL=(104, 0, 0), LF=(-40, 0, 0), RF=(-40, 0, 0),
                  LUA=(48, 0, -10), RUA=(48, 0, 10), LLA=(-20, 0, 0), RLA=(-20, 0, 0))
    extend = pose(STAND, Spine=(-6, 0, 0), Chest=(-6, 0, 0), Head=(-8, 0, 0),
                  LUL=(4, 0, -3), RUL=(8, 0, 3), LLL=(4, 0, 0), RLL=(10, 0, 0), LF=(38, 0, 0), RF=(34, 0, 0),
                  LUA=(-160, 0, -14), RUA=(-168, 0, 10), LLA=(-8, 0, 0), RLA=(-8, 0, 0))
    rise = pose(extend, LUL=(-30, 0, -3), LLL=(50, 0, 0), RUL=(12, 0, 3), RLL=(36, 0, 0),
                LUA=(-120, 0, -20), RUA=(-130, 0, 12), Spine=(6, 0, 0))
    clip("HeroJump", 0.42, [(0, STAND), (0.11, crouch), (0.24, extend), (0.42, rise)],
         hips=hips_y((0, 0.95), (0.11, 0.7), (0.24, 1.02), (0.42, 0.98)))

    # Flight: weapon arm leading, the other trailing, one knee up, a slow flutter.
    fly_a = pose(STAND, Spine=(24, 0, 0), Chest=(8, -10, 0), Head=(-22, 8, 0),
                 RUA=(-104, 0, 14), RLA=(-12, 0, 0), LUA=(44, 0, -34), LLA=(-26, 0, 0),
                 LUL=(-56, 0, -4), LLL=(82, 0, 0), LF=(18, 0, 0),
                 RUL=(22, 0, 4), RLL=(58, 0, 0), RF=(36, 0, 0))
    fly_b = pose(fly_a, Spine=(20, 0, 0), Chest=(6, -6, 0), RUA=(-98, 0, 16), LUA=(52, 0, -40),
                 LUL=(-48, 0, -4), LLL=(74, 0, 0), RUL=(28, 0, 4), RLL=(66, 0, 0))
    clip("HeroFly", 0.9, [(0, fly_a), (0.45, fly_b), (0.9, fly_a)], loop=True,
         hips=hips_y((0, 0.95), (0.45, 0.97), (0.9, 0.95)))

    # Somersault (SaltoFly): a tight forward tuck turning once round the hips.
    tuck = dict(Spine=(34, 0, 0), Chest=(16, 0, 0), Head=(26, 0, 0),
                LUL=(-118, 0, -6), RUL=(-118, 0, 6), LLL=(136, 0, 0), RLL=(136, 0, 0), LF=(10, 0, 0), RF=(10, 0, 0),
                LUA=(-64, 0, -16), RUA=(-64, 0, 16), LLA=(-104, 0, 0), RLA=(-104, 0, 0))
    keys = [(0, pose(fly_a))]
    for i, (t, a) in enumerate([(0.08, 60), (0.17, 150), (0.26, 240), (0.35, 320)]):
        keys.append((t, pose(STAND, Hips=(a, 0, 0), **tuck)))
    keys.append((0.5, pose(fly_a, Hips=(360, 0, 0))))
    clip("HeroSalto", 0.5, keys, hips=hips_y((0, 0.95), (0.17, 1.12), (0.35, 1.1), (0.5, 0.95)))

    # Landing: the impact goes down through the knees, then up to standing.
    impact = pose(STAND, Spine=(36, 0, 0), Chest=(12, 0, 0), Head=(-30, 0, 0),
                  LUL=(-78, 0, -8), RUL=(-74, 0, 8), LLL=(112, 0, 0), RLL=(108, 0, 0), LF=(-34, 0, 0), RF=(-34, 0, 0),
                  LUA=(-42, 0, -38), RUA=(-36, 0, 40), LLA=(-34, 0, 0), RLA=(-30, 0, 0))
    recover = pose(STAND, Spine=(14, 0, 0), Chest=(6, 0, 0), Head=(-12, 0, 0),
                   LUL=(-30, 0, -4), RUL=(-28, 0, 4), LLL=(48, 0, 0), RLL=(46, 0, 0), LF=(-18, 0, 0), RF=(-18, 0, 0),
                   LUA=(-8, 0, -16), RUA=(-6, 0, 16))
    reach = pose(STAND, LUL=(-22, 0, -3), RUL=(-14, 0, 3), LLL=(24, 0, 0), RLL=(20, 0, 0), LF=(10, 0, 0), RF=(10, 0, 0),
                 LUA=(-90, 0, -30), RUA=(-100, 0, 30), Spine=(4, 0, 0))
    clip("HeroLanding", 0.45, [(0, reach), (0.08, impact), (0.24, recover), (0.45, STAND)],
         hips=hips_y((0, 0.95), (0.08, 0.66), (0.24, 0.86), (0.45, 0.95)))

    # Wall landing: back to the wall, legs folded against it, crouched to spring off.
    squash = pose(STAND, Spine=(36, 0, 0), Chest=(14, 0, 0), Head=(-30, 0, 0),
                  LUL=(54, 0, -12), RUL=(46, 0, 12), LLL=(96, 0, 0), RLL=(104, 0, 0), LF=(-60, 0, 0), RF=(-60, 0, 0),
                  LUA=(62, 0, -46), LLA=(-20, 0, 0), RUA=(-70, 0, 30), RLA=(-40, 0, 0))
    cling = pose(squash, Spine=(22, 0, 0), Chest=(8, 0, 0), Head=(-20, 0, 0),
                 LUL=(40, 0, -10), RUL=(34, 0, 10), LLL=(74, 0, 0), RLL=(80, 0, 0), LF=(-50, 0, 0), RF=(-50, 0, 0))
    clip("HeroWallLanding", 0.35, [(0, reach), (0.1, squash), (0.35, cling)],
         hips=hips_y((0, 0.95), (0.1, 0.72), (0.35, 0.8)))

    # Slide: low, leaning back, lead leg out, arms out for balance, small bumps.
    slide_a = pose(STAND, Spine=(-18, 0, 0), Chest=(-6, 0, 0), Head=(16, 0, 0),
                   LUL=(-72, 0, -6), LLL=(18, 0, 0), LF=(20, 0, 0),
                   RUL=(-22, 0, 8), RLL=(128, 0, 0), RF=(-20, 0, 0),
                   LUA=(34, 0, -54), LLA=(-30, 0, 0), RUA=(-34, 0, 46), RLA=(-36, 0, 0))
    slide_b = pose(slide_a, Chest=(-3, 0, 0), Head=(14, 0, 0), LUA=(30, 0, -60), RUA=(-30, 0, 52))
    clip("HeroSlide", 0.6, [(0, slide_a), (0.3, slide_b), (0.6, slide_a)], loop=True,
         hips=hips_y((0, 0.52), (0.3, 0.545), (0.6, 0.52)))

    # Attack (upper-body layer): wind up overhead, strike down and across, follow through.
    windup = pose(STAND, Spine=(-4, -10, 0), Chest=(-10, -24, 0), Head=(-4, 18, 0),
                  RUA=(-172, 0, 22), RLA=(-56, 0, 0), RH=(-20, 0, 0), LUA=(-40, 0, -30), LLA=(-40, 0, 0))
    strike = pose(STAND, Spine=(12, 10, 0), Chest=(22, 26, 0), Head=(-16, -16, 0),
                  RUA=(-42, 0, 10), RLA=(-4, 0, 0), RH=(10, 0, 0), LUA=(32, 0, -22), LLA=(-30, 0, 0))
    follow = pose(strike, Chest=(26, 32, 0), RUA=(8, 0, 6), RLA=(-12, 0, 0))
    settle = pose(STAND, Chest=(6, 4, 0), RUA=(-40, 0, 10), RLA=(-40, 0, 0))
    clip("HeroAttack", 0.4, [(0, windup), (0.07, pose(windup, RUA=(-178, 0, 24))), (0.15, strike), (0.25, follow),
                             (0.4, settle)])


# ---------------- enemies ----------------

def enemy():
    idle_in = pose(GUN_READY, Chest=(4, 0, 0), Head=(-4, 0, 0), RUA=(-48, 0, 5), LUA=(-52, 0, -28))
    clip("EnemyIdle", 2.0, [(0, GUN_READY), (1.0, idle_in), (2.0, GUN_READY)], loop=True,
         hips=hips_y((0, 0.94), (1.0, 0.93), (2.0, 0.94)))

    contact = pose(GUN_READY, Spine=(10, -4, 0), Chest=(2, 6, 0), Head=(-8, -2, 0),
                   LUL=(-32, 0, -3), LLL=(12, 0, 0), LF=(-10, 0, 0),
                   RUL=(22, 0, 3), RLL=(40, 0, 0), RF=(24, 0, 0),
                   RUA=(-36, 0, 6), RLA=(-62, 0, 0), LUA=(-40, 0, -26), LLA=(-84, 0, 0))
    passing = pose(contact, Spine=(12, 0, 0), Chest=(2, 0, 0),
                   LUL=(-4, 0, -3), LLL=(10, 0, 0), LF=(-4, 0, 0),
                   RUL=(-24, 0, 3), RLL=(96, 0, 0), RF=(18, 0, 0),
                   RUA=(-30, 0, 6), LUA=(-34, 0, -26))
    run_c2 = pose(mirror(contact), RUA=(-30, 0, 6), RLA=(-62, 0, 0), LUA=(-34, 0, -26), LLA=(-84, 0, 0))
    run_p2 = pose(mirror(passing), RUA=(-36, 0, 6), RLA=(-62, 0, 0), LUA=(-40, 0, -26), LLA=(-84, 0, 0))
    clip("EnemyRun", 0.7, [(0, contact), (0.175, passing), (0.35, run_c2), (0.525, run_p2), (0.7, contact)], loop=True,
         hips=hips_y((0, 0.9), (0.175, 0.96), (0.35, 0.9), (0.525, 0.96), (0.7, 0.9)))

    aim_b = pose(AIM, RUA=(-89.5, 0, 1), Chest=(1, 9, 0), LUA=(-79, 0, -31))
    clip("EnemyAim", 1.2, [(0, AIM), (0.6, aim_b), (1.2, AIM)], loop=True,
         hips=hips_y((0, 0.92), (0.6, 0.915), (1.2, 0.92)))

    kick = pose(AIM, RUA=(-108, 0, 2), RLA=(-16, 0, 0), RH=(-14, 0, 0), LUA=(-92, 0, -32), Chest=(-9, 8, 0),
                Head=(-4, -8, 0), Spine=(-4, 4, 0))
    clip("EnemyFire", 0.35, [(0, AIM), (0.04, kick), (0.12, pose(kick, RUA=(-96, 0, 2), Chest=(-3, 8, 0))), (0.35, AIM)],
         hips=[(0, [0, 0.92, 0]), (0.04, [0, 0.92, -0.04]), (0.35, [0, 0.92, 0])])

    # Fall: the hit snaps the head and arms back, the body goes over backwards and lands flat.
    jolt = pose(GUN_READY, Spine=(-16, 0, 0), Chest=(-30, 0, 0), Head=(-32, 0, 0),
                RUA=(-140, 0, 34), LUA=(-140, 0, -34), RLA=(-20, 0, 0), LLA=(-20, 0, 0),
                LUL=(-14, 0, -4), RUL=(-6, 0, 4), LLL=(20, 0, 0), RLL=(10, 0, 0))
    tipping = pose(jolt, Hips=(-48, 0, 0), Spine=(-10, 0, 0), Chest=(-16, 0, 0), Head=(10, 0, 0),
                   LUL=(-56, 0, -6), RUL=(-40, 0, 6), LLL=(40, 0, 0), RLL=(24, 0, 0),
                   RUA=(-160, 0, 50), LUA=(-150, 0, -50))
    flat = pose(STAND, Hips=(-90, 0, 0), Spine=(-4, 0, 0), Chest=(0, 0, 0), Head=(-16, 6, 0),
                LUL=(-22, 0, -14), RUL=(-10, 0, 12), LLL=(24, 0, 0), RLL=(14, 0, 0), LF=(30, 0, 0), RF=(26, 0, 0),
                RUA=(-150, 0, 66), LUA=(-164, 0, -58), RLA=(-10, 0, 0), LLA=(-16, 0, 0))
    rest = pose(flat, Head=(-6, 10, 0), LUL=(-16, 0, -12), RUL=(-6, 0, 10), LLL=(14, 0, 0), RLL=(8, 0, 0),
                RUA=(-140, 0, 70), LUA=(-150, 0, -62))
    clip("EnemyFall", 0.8, [(0, GUN_READY), (0.08, jolt), (0.32, tipping), (0.56, flat), (0.8, rest)],
         hips=[(0, [0, 0.94, 0]), (0.08, [0, 0.9, -0.06]), (0.32, [0, 0.6, -0.35]), (0.56, [0, 0.14, -0.62]),
               (0.64, [0, 0.19, -0.64]), (0.8, [0, 0.15, -0.65])])

    # Get-up, from lying on the back where the hips lie: sit up, fold the legs,
    # roll forward onto the feet, rise.
    lying = pose(STAND, Hips=(-90, 0, 0), Spine=(-4, 0, 0), Head=(-10, 0, 0),
                 LUL=(-6, 0, -8), RUL=(-4, 0, 8), LLL=(8, 0, 0), RLL=(6, 0, 0), LF=(30, 0, 0), RF=(30, 0, 0),
                 LUA=(-10, 0, -24), RUA=(-10, 0, 24))
    sit = pose(STAND, Hips=(-52, 0, 0), Spine=(32, 0, 0), Chest=(22, 0, 0), Head=(12, 0, 0),
               LUL=(-86, 0, -10), RUL=(-92, 0, 10), LLL=(128, 0, 0), RLL=(132, 0, 0), LF=(-10, 0, 0), RF=(-10, 0, 0),
               LUA=(34, 0, -30), RUA=(28, 0, 32), LLA=(-6, 0, 0), RLA=(-6, 0, 0))
    roll = pose(STAND, Hips=(12, 0, 0), Spine=(42, 0, 0), Chest=(22, 0, 0), Head=(-28, 0, 0),
                LUL=(-118, 0, -8), RUL=(-112, 0, 8), LLL=(142, 0, 0), RLL=(138, 0, 0), LF=(-34, 0, 0), RF=(-30, 0, 0),
                LUA=(-48, 0, -20), RUA=(-40, 0, 22), LLA=(-30, 0, 0), RLA=(-30, 0, 0))
    rising = pose(GUN_READY, Hips=(4, 0, 0), Spine=(26, 0, 0), Chest=(10, 0, 0), Head=(-22, 0, 0),
                  LUL=(-62, 0, -6), RUL=(-56, 0, 6), LLL=(92, 0, 0), RLL=(88, 0, 0), LF=(-30, 0, 0), RF=(-30, 0, 0))
    clip("EnemyGetUp", 1.4, [(0, lying), (0.32, sit), (0.66, roll), (0.98, rising), (1.4, GUN_READY)],
         hips=[(0, [0, 0.14, 0]), (0.32, [0, 0.2, 0.02]), (0.66, [0, 0.42, 0.12]), (0.98, [0, 0.74, 0.04]),
               (1.4, [0, 0.94, 0])])


    # Get-up from lying on the front: push up on the arms, knees under, rise.
    prone = pose(STAND, Hips=(88, 0, 0), Spine=(-6, 0, 0), Chest=(-4, 0, 0), Head=(-34, 0, 0),
                 LUL=(4, 0, -8), RUL=(2, 0, 8), LLL=(10, 0, 0), RLL=(8, 0, 0), LF=(40, 0, 0), RF=(40, 0, 0),
                 LUA=(-70, 0, -34), RUA=(-70, 0, 34), LLA=(-80, 0, 0), RLA=(-80, 0, 0))
    push = pose(prone, Hips=(68, 0, 0), Spine=(8, 0, 0), Chest=(8, 0, 0), Head=(-40, 0, 0),
                LUA=(-92, 0, -16), RUA=(-92, 0, 16), LLA=(-6, 0, 0), RLA=(-6, 0, 0),
                LUL=(-44, 0, -8), RUL=(-50, 0, 8), LLL=(96, 0, 0), RLL=(100, 0, 0), LF=(-10, 0, 0), RF=(-10, 0, 0))
    kneel = pose(STAND, Hips=(30, 0, 0), Spine=(30, 0, 0), Chest=(14, 0, 0), Head=(-36, 0, 0),
                 LUL=(-104, 0, -8), RUL=(-96, 0, 8), LLL=(140, 0, 0), RLL=(134, 0, 0), LF=(-36, 0, 0), RF=(-30, 0, 0),
                 LUA=(-52, 0, -20), RUA=(-46, 0, 20), LLA=(-30, 0, 0), RLA=(-30, 0, 0))
    clip("EnemyGetUpFront", 1.4, [(0, prone), (0.34, push), (0.68, kneel), (0.98, rising), (1.4, GUN_READY)],
         hips=[(0, [0, 0.14, 0]), (0.34, [0, 0.3, 0.04]), (0.68, [0, 0.46, 0.06]), (0.98, [0, 0.74, 0.04]),
               (1.4, [0, 0.94, 0])])


# ---------------- interface ----------------

def ui():
    NONE = 0.001  # not 0: a zero scale has no inverse, and hit tests divide by it
    def scale_clip(name, length, keys, extra=None, loop=False):
        curves = [{"path": "", "scale": [[t, [s, s, 1]] for t, s in keys]}]
        if extra:
            curves += extra
        emit(name, {"length": length, "loop": loop, "interpolation": "smooth", "curves": curves})

    scale_clip("UiPulse", 0.35, [(0, 1), (0.12, 1.18), (0.35, 1)])
    scale_clip("UiShow", 0.3, [(0, NONE), (0.18, 1.15), (0.3, 1)])
    scale_clip("UiHide", 0.2, [(0, 1), (0.07, 1.08), (0.2, NONE)])
    scale_clip("UiShown", 1, [(0, 1)])
    scale_clip("UiHidden", 1, [(0, NONE)])
    scale_clip("UiIdle", 1.6, [(0, 1), (0.8, 1.04), (1.6, 1)], loop=True)
    scale_clip("UiPlayPulse", 0.9, [(0, 1), (0.25, 1.14), (0.5, 1), (0.9, 1)], loop=True)
    fade_in = [{"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 0], [0.25, 1]]}]
    fade_out = [{"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 1], [0.25, 0]]}]
    scale_clip("StageProgressShow", 0.35, [(0, 0.6), (0.22, 1.06), (0.35, 1)], fade_in)
    scale_clip("StageProgressHide", 0.3, [(0, 1), (0.3, 0.7)], fade_out)


def outputs(_args=None):
    CLIPS.clear()
    hero()
    enemy()
    ui()
    return dict(CLIPS)


if __name__ == "__main__":
    generated.main(__file__, outputs, "Writes the character and interface clips under assets/anim/clips.")
