#!/usr/bin/env python3
"""The game is killed at the worst moments of a purchase and started again: a
purchase is granted exactly once.

A headless run taps SHOP, the 1000-coin product and the store dialog's BUY; the
environment names a crash point at which the process kills itself (SIGKILL, no
clean-up): right after the store took the payment ("store-paid"), or right after
the grant was stored and before the store was told ("store-granted"). A second
run, without a crash, starts the store again. Either way the player ends with
1000 coins, one recorded purchase, a consumed receipt, and one payment report.

Usage: store_crash.py EXE WORKDIR
"""
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys

EXE, WORK = sys.argv[1], sys.argv[2]

# 1280x720, top-left origin: the consent's ACCEPT, the menu's SHOP, the 1000-coin
# product's price button, the store dialog's BUY.
FIRST_RUN = [(30, 840, 547)]
BUY = [(200, 127, 607), (240, 187, 630), (270, 807, 507)]


def script(path, taps, quit_frame):
    with open(path, "w") as f:
        for frame, x, y in taps:
            f.write(json.dumps({"frame": frame, "do": "down", "x": x, "y": y}) + "\n")
            f.write(json.dumps({"frame": frame + 2, "do": "up", "x": x, "y": y}) + "\n")
        f.write(json.dumps({"frame": quit_frame, "do": "quit"}) + "\n")


def run(data, taps, frames, crash=None):
    path = os.path.join(data, "input.script")
    script(path, taps, frames)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    env.pop("KF_CRASH_POINT", None)
    if crash:
        env["KF_CRASH_POINT"] = crash
    p = subprocess.run([EXE, "--headless", "--data-dir", data, "--frames", str(frames + 10), "--script", path],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=240)
    return p.returncode, p.stderr


def prefs(data):
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
    try:
        return {k: v for k, v in db.execute("SELECT key, value FROM prefs")}
    finally:
        db.close()


def receipts(data):
    with open(os.path.join(data, "store_receipts.json")) as f:
        return json.load(f)["transactions"]


def payments(data):
    path = os.path.join(data, "analytics.jsonl")
    if not os.path.exists(path):
        return 0
    with open(path) as f:
        return sum(1 for line in f if json.loads(line).get("event") == "payment_succeed")


failures = []
passed = 0


def check(what, ok):
    global passed
    print(("ok   " if ok else "FAIL ") + what)
    if ok:
        passed += 1
    else:
        failures.append(what)


for crash in ("store-paid", "store-granted"):
    data = os.path.join(WORK, crash)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    rc, err = run(data, FIRST_RUN, 240)
    check(crash + ": the first launch ends cleanly", rc == 0)

    rc, err = run(data, BUY, 320, crash)
    check(crash + ": the process is killed at the crash point (exit %d)" % rc, rc == -signal.SIGKILL)
    check(crash + ": it died where it was told", ('crash point "%s"' % crash) in err)
    t = receipts(data)
    check(crash + ": the store kept the paid transaction pending", len(t) == 1 and t[0]["state"] == 0)
    coins = int(prefs(data).get("SoftCoins", 0))
    check(crash + ": coins before the restart: %d" % coins, coins == (0 if crash == "store-paid" else 1000))

    for restart in (1, 2):
        rc, err = run(data, [], 60)
        check("%s: restart %d ends cleanly" % (crash, restart), rc == 0)
        p = prefs(data)
        check("%s: restart %d: 1000 coins (%s)" % (crash, restart, p.get("SoftCoins")), int(p.get("SoftCoins", 0)) == 1000)
        items = json.loads(p.get("PurchasedItems", "[]"))
        check("%s: restart %d: granted once %s" % (crash, restart, items), items == [{"Name": "coins_1000", "Count": 1}])
        t = receipts(data)
        check("%s: restart %d: the receipt is consumed" % (crash, restart), len(t) == 1 and t[0]["state"] == 2)
        check("%s: restart %d: one payment reported" % (crash, restart), payments(data) == 1)

print("%d passed, %d failed" % (passed, len(failures)))
sys.exit(1 if failures else 0)
