#!/usr/bin/env python3
"""SIGKILLs the game at random moments and at every save of a purchase and a payout; checks the store.

usage: kill_test.py BIN N [LANES]

Each random lane plays on one data folder of its own, run after run; every run is killed after a random
time (start-up and a few level ends fit in it). After each kill the store must parse, every entry must
be sound, nothing may have been set aside, and neither the levels won nor the attempts may go back.

Then the money lanes (a purchase, a plain payout, a claimed payout) each play one short script again and
again from the same store, killed right after its first save, then its second, and so on until a run
saves no more (FLOORFALL_KILL_AFTER_SAVE). After each kill the coins, the looks owned and the level must
be as before the script or as after it: never coins taken without the look, never a reward without the
level advance (the replay would pay it again).
"""
import glob
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

# Far beyond any short run here; a run that takes longer is stuck.
RUN_SECONDS = 60
# A hero of 10 facing one enemy of 9: one drag wins it.
LEVEL = "Tower 0,Tower 1\nPlayer=10,Normal=9\n"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHOP_KEY = "Tower Shop Data"


def damage(folder):
    """What is wrong with the store in `folder`, or None; and the progress it holds."""
    path = os.path.join(folder, "prefs.json")
    aside = glob.glob(path + ".corrupt-*") + glob.glob(path + ".rejected-*")
    if aside:
        return "set aside: " + ", ".join(aside), None
    if not os.path.exists(path):
        return None, (0, 0)
    try:
        with open(path, "rb") as f:
            store = json.loads(f.read().decode("utf-8"))
        for key, entry in store.items():
            if set(entry) != {"type", "value"} or entry["type"] not in ("int", "float", "string"):
                return "entry %r is not sound" % key, None
        record = json.loads(store["data"]["value"]) if "data" in store else {}
        attempts = store.get("LevelAttempts", {}).get("value", 0)
        return None, (record.get("levelLoop", 0), attempts)
    except (ValueError, KeyError, TypeError, AttributeError, UnicodeDecodeError) as problem:
        return "does not parse: %s" % problem, None


class Lane(threading.Thread):
    def __init__(self, binary, kills, seed):
        super().__init__()
        self.binary, self.kills = binary, kills
        self.random = random.Random(seed)
        self.folder = tempfile.mkdtemp(prefix="floorfall-kill-")
        self.damaged, self.backwards, self.done = [], [], 0
        self.best = (0, 0)

    def run(self):
        for n in range(self.kills):
            game = subprocess.Popen(
                [self.binary, "play", "--autoplay", "--levels", "1000", "--seed", str(n), "--data-dir", self.folder],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                game.wait(timeout=self.random.uniform(0.0, 0.3))
            except subprocess.TimeoutExpired:
                pass
            game.send_signal(signal.SIGKILL)
            game.wait()
            self.done += 1
            problem, progress = damage(self.folder)
            if problem:
                self.damaged.append("%s after kill %d: %s" % (self.folder, n + 1, problem))
                break
            if progress[0] < self.best[0] or progress[1] < self.best[1]:
                self.backwards.append("%s after kill %d: %s after %s" % (self.folder, n + 1, progress, self.best))
            self.best = max(self.best, progress)


# --- the money lanes ---

def shipped_looks():
    with open(os.path.join(ROOT, "data", "shop", "tower_shop.json")) as f:
        return json.load(f)


def wallet(folder):
    """Coins, levels won, level position and the looks owned in the store of `folder`."""
    with open(os.path.join(folder, "prefs.json")) as f:
        store = json.load(f)
    record = json.loads(store["data"]["value"])
    shop = json.loads(store[SHOP_KEY]["value"]) if SHOP_KEY in store else shipped_looks()
    owned = tuple(sorted(item["towerName"] for item in shop["itemDatas"] if item["purchased"]))
    return {"coin": record.get("coin", 0), "levelLoop": record.get("levelLoop", 0),
            "level": record.get("level", 0), "owned": owned}


class MoneyLane:
    """One script played from the same store, killed after each of its saves in turn."""

    def __init__(self, binary, name, coin, script, paid):
        self.binary, self.name, self.script, self.paid = binary, name, script, paid
        self.record = {"coin": coin, "setABVarient": True}
        self.work = tempfile.mkdtemp(prefix="floorfall-kill-%s-" % name)
        self.problems, self.kills = [], 0

    def seed(self, folder):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(folder, "prefs.json"), "w") as f:
            json.dump({"data": {"type": "string", "value": json.dumps(self.record)}}, f)

    def play(self, folder, kill_after):
        level, script = os.path.join(self.work, "level.csv"), os.path.join(self.work, "script.txt")
        with open(level, "w") as f:
            f.write(LEVEL)
        with open(script, "w") as f:
            f.write(self.script)
        env = dict(os.environ)
        env.pop("FLOORFALL_KILL_AFTER_SAVE", None)
        if kill_after:
            env["FLOORFALL_KILL_AFTER_SAVE"] = str(kill_after)
        try:
            game = subprocess.run([self.binary, "play", "--headless", "--level", level, "--script", script,
                                   "--data-dir", folder], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired:
            return None, ["still running after %d s" % RUN_SECONDS]
        return game.returncode, game.stderr.decode("utf-8", "replace").strip().splitlines()

    def run(self):
        folder = os.path.join(self.work, "data")
        self.seed(folder)
        before = wallet(folder)
        status, errors = self.play(folder, 0)
        if status != 0:
            self.problems.append("the run without a kill ended with %d: %s" % (status, errors[-1:]))
            return
        after = wallet(folder)
        if not self.paid(before, after):
            self.problems.append("the run without a kill did not pay as it should: %s -> %s" % (before, after))
            return
        for n in range(1, 200):
            self.seed(folder)
            status, errors = self.play(folder, n)
            if status == 0:
                return
            if status != -signal.SIGKILL:
                self.problems.append("the run killed after save %d ended with %d: %s" % (n, status, errors[-1:]))
                return
            self.kills += 1
            problem, _ = damage(folder)
            state = wallet(folder) if not problem else None
            if problem:
                self.problems.append("killed after save %d: %s" % (n, problem))
            elif state not in (before, after):
                self.problems.append("killed after save %d: %s, neither %s nor %s" % (n, state, before, after))
        self.problems.append("still saving after 200 saves")


def money_lanes(binary):
    start = "wait 1\ntap PlayButton\ndrag-hero 1 0 0\nwait 2.5\n"

    def bought(before, after):
        return after == dict(before, coin=before["coin"] - 300, owned=tuple(sorted(before["owned"] + ("Wood",))))

    def won(multipliers):
        def paid(before, after):
            advanced = dict(before, levelLoop=before["levelLoop"] + 1, level=before["level"] + 1)
            return any(after == dict(advanced, coin=before["coin"] + 50 * m) for m in multipliers)
        return paid

    return [
        MoneyLane(binary, "purchase", 500, "wait 1.2\ntap OpenShopButton\ntap ShopTile:Wood\nwait 1.1\n"
                  "tap BuyButton\nwait 0.6\ntap CloseShopButton\nwait 0.2\n", bought),
        MoneyLane(binary, "payout", 100, start + "tap GetButton\nwait 0.5\n", won([1])),
        # The house advert pays out within 6 s and then closes by its button.
        MoneyLane(binary, "claim", 100, start + "tap ClaimButton\nwait 6\ntap AdCloseButton\nwait 1.5\n",
                  won([2, 3, 4, 5])),
    ]


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    binary, kills = sys.argv[1], int(sys.argv[2])
    lanes = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    share = [kills // lanes + (1 if i < kills % lanes else 0) for i in range(lanes)]
    workers = [Lane(binary, share[i], i) for i in range(lanes) if share[i]]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    damaged = sum((w.damaged for w in workers), [])
    backwards = sum((w.backwards for w in workers), [])
    for line in damaged + backwards:
        print("kill-test: " + line, file=sys.stderr)
    won = sum(w.best[0] for w in workers)
    print("kill-test: %d kills, %d damaged stores, %d records gone backwards (%d levels won across %d lanes)"
          % (sum(w.done for w in workers), len(damaged), len(backwards), won, len(workers)))
    money = money_lanes(binary)
    for lane in money:
        lane.run()
        for line in lane.problems:
            print("kill-test: %s lane (%s): %s" % (lane.name, lane.work, line), file=sys.stderr)
        print("kill-test: %s lane: %d kills, one after each save in turn, %d problems"
              % (lane.name, lane.kills, len(lane.problems)))
    failed = damaged or backwards or any(lane.problems for lane in money)
    if not damaged and not backwards:
        for w in workers:
            subprocess.run(["rm", "-rf", w.folder])
    for lane in money:
        if not lane.problems:
            shutil.rmtree(lane.work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
