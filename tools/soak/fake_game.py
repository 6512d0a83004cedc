#!/usr/bin/env python3
# A stand-in for the game that changes the stored coins by KF_FAKE_COINS and
# quits, as a save bug would: the crash soak must report it.
import os
import sqlite3
import sys

args = sys.argv[1:]
data = args[args.index("--data-dir") + 1]
db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
db.execute("UPDATE prefs SET value = value + ? WHERE key = 'SoftCoins'", (int(os.environ["KF_FAKE_COINS"]),))
db.commit()
db.close()
