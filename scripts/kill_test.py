#!/usr/bin/env python3
"""SIGKILLs the game at random moments and at every save of a purchase and a payout; checks the store.

usage: kill_test.py BIN N [LANES] | kill_test.py BIN --every-write

Each random lane plays on one data folder of its own, run after run; every run is killed after a random
time (start-up and a few level ends fit in it). After each kill the store must parse, every entry must
be sound, nothing may have been set aside, and neither the levels won nor the attempts may go back; and
the coins must be what an undisturbed self-playing run held at the same level (a reward paid twice, or
lost, shows there).

Then the money lanes (a purchase, a plain payout, a claimed payout) each play one short script again and
again from the same store, killed right after its first save, then its second, and so on until a run
saves no more (FLOORFALL_KILL_AFTER_SAVE). After each kill the coins, the looks owned and the level must
be as before the script or as after it: never coins taken without the look, never a reward without the
level advance (the replay would pay it again).

--every-write plays one scripted visit (the consent question, a level's plain reward, a level's reward
claimed through an advert, two purchases, the settings, the consent asked again) once undisturbed, the
store copying each of its saves aside (FLOORFALL_TRACE_SAVES): the states the game passes through. Each
step between two saves must be one whole change (no coins without the level advance or the look). Then it
plays the visit once per save killed right after that save, and once killed in the middle of it
(FLOORFALL_KILL_IN_SAVE): the survivor must be the state of that save, or of the one before, exactly; and
a start on it must read it whole and keep it.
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
        # (levels won, coins) after each kill, for the undisturbed run to judge.
        self.balances = []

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
            store = read_store(os.path.join(self.folder, "prefs.json"))
            if store:
                coin, loop, _ = store_wallet(store)
                self.balances.append((n + 1, loop, coin))


def reference_coins(binary, levels):
    """The coins an undisturbed self-playing run holds at each count of levels won, up to `levels`."""
    work = tempfile.mkdtemp(prefix="floorfall-kill-reference-")
    trace = os.path.join(work, "trace")
    os.makedirs(trace)
    env = {k: v for k, v in os.environ.items() if k not in HOOKS}
    env["FLOORFALL_TRACE_SAVES"] = trace
    subprocess.run([binary, "play", "--autoplay", "--levels", str(levels), "--data-dir", os.path.join(work, "data")],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=RUN_SECONDS * 10)
    coins = {0: {0}}
    for name in os.listdir(trace):
        coin, loop, _ = store_wallet(read_store(os.path.join(trace, name)))
        coins.setdefault(loop, set()).add(coin)
    shutil.rmtree(work, ignore_errors=True)
    return coins


def balance_problems(workers, coins):
    """Each kill's coins against the undisturbed run's at the same levels won."""
    problems = []
    for w in workers:
        for kill, loop, coin in w.balances:
            if loop not in coins:
                problems.append("%s after kill %d: %d levels won, beyond the undisturbed run" % (w.folder, kill, loop))
            elif coin not in coins[loop]:
                problems.append("%s after kill %d: %d coins at %d levels won; the undisturbed run held %s"
                                % (w.folder, kill, coin, loop, sorted(coins[loop])))
    return problems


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


# --- every write of one visit ---

VISIT = """wait 1
tap ConsentYesButton
wait 0.5
tap PlayButton
drag-hero 1 0 0
wait 2.5
tap GetButton
wait 1.5
tap PlayButton
drag-hero 1 0 0
wait 2.5
tap ClaimButton
wait 6
tap AdCloseButton
wait 1.5
tap OpenShopButton
tap ShopTile:Wood
wait 1.1
tap BuyButton
wait 0.6
tap ShopTile:Brick
wait 1.1
tap BuyButton
wait 0.6
tap CloseShopButton
wait 0.2
tap SettingsButton
wait 0.5
tap VibrationButton
tap SoundButton
tap ManageDataButton
wait 0.5
tap ConsentNoButton
wait 0.5
tap CloseSettingsButton
wait 0.5
"""
VISIT_COINS = 1000
HOOKS = ("FLOORFALL_KILL_AFTER_SAVE", "FLOORFALL_KILL_IN_SAVE", "FLOORFALL_TRACE_SAVES")


def read_store(path):
    """The store at `path` as {key: value}, the record and the shop data parsed; None when missing."""
    if not os.path.exists(path):
        return None
    with open(path) as f:
        store = {key: entry["value"] for key, entry in json.load(f).items()}
    for key in ("data", SHOP_KEY):
        if key in store:
            store[key] = json.loads(store[key])
    return store


def store_wallet(store):
    record = store.get("data", {})
    shop = store.get(SHOP_KEY) or shipped_looks()
    owned = {item["towerName"]: item["price"] for item in shop["itemDatas"] if item["purchased"]}
    return record.get("coin", 0), record.get("levelLoop", 0), owned


def step_problem(before, after):
    """Why the change from one save to the next is not one whole change of the visit, or None."""
    coin0, loop0, owned0 = store_wallet(before)
    coin1, loop1, owned1 = store_wallet(after)
    bought = set(owned1) - set(owned0)
    if set(owned0) - set(owned1):
        return "looks lost: %s" % sorted(set(owned0) - set(owned1))
    if loop1 not in (loop0, loop0 + 1):
        return "levels won went from %d to %d" % (loop0, loop1)
    price = sum(owned1[look] for look in bought)
    if bought and (loop1 != loop0 or len(bought) > 1 or coin1 != coin0 - price):
        return "%s bought for %d coins (%d -> %d) with levels %d -> %d" % (
            sorted(bought), price, coin0, coin1, loop0, loop1)
    if not bought and loop1 == loop0 and coin1 != coin0:
        return "coins %d -> %d without a level won or a look bought" % (coin0, coin1)
    if not bought and loop1 == loop0 + 1 and (coin1 <= coin0):
        return "a level won without its reward (coins %d -> %d)" % (coin0, coin1)
    return None


class EveryWrite:
    """The visit killed at each of its saves in turn, each survivor held to the undisturbed run's saves."""

    def __init__(self, binary):
        self.binary = binary
        self.work = tempfile.mkdtemp(prefix="floorfall-kill-every-")
        self.level, self.script = os.path.join(self.work, "level.csv"), os.path.join(self.work, "visit.txt")
        with open(self.level, "w") as f:
            f.write(LEVEL)
        with open(self.script, "w") as f:
            f.write(VISIT)
        self.problems, self.kills, self.saves = [], 0, 0

    def seed(self, folder):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        record = {"coin": VISIT_COINS, "setABVarient": True}
        with open(os.path.join(folder, "prefs.json"), "w") as f:
            json.dump({"data": {"type": "string", "value": json.dumps(record)}}, f)

    def play(self, folder, hooks, script=None, seconds=None):
        env = {k: v for k, v in os.environ.items() if k not in HOOKS}
        env.update(hooks)
        command = [self.binary, "play", "--headless", "--level", self.level, "--data-dir", folder,
                   "--service", "consent.region=eea"]
        command += ["--script", script or self.script] if seconds is None else ["--max-seconds", str(seconds)]
        try:
            game = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired:
            return None, "still running after %d s" % RUN_SECONDS
        lines = game.stderr.decode("utf-8", "replace").strip().splitlines()
        return game.returncode, (lines[-1] if lines else "")

    def reference(self, folder):
        """The states the undisturbed visit passes through: the store it starts from, then each save."""
        trace = os.path.join(self.work, "trace")
        os.makedirs(trace)
        self.seed(folder)
        states = [read_store(os.path.join(folder, "prefs.json"))]
        status, last = self.play(folder, {"FLOORFALL_TRACE_SAVES": trace})
        if status != 0:
            self.problems.append("the undisturbed visit ended with %s: %s" % (status, last))
            return None
        for name in sorted(os.listdir(trace)):
            states.append(read_store(os.path.join(trace, name)))
        if len(states) < 2 or states[-1] != read_store(os.path.join(folder, "prefs.json")):
            self.problems.append("the saves copied aside do not end in the store the visit left")
            return None
        coin, loop, owned = store_wallet(states[-1])
        if loop != 2 or sorted(owned) != ["Brick", "Classic", "Wood"] or states[-1].get("consent_answer") != 0:
            self.problems.append("the undisturbed visit did not do what it should: %s" % (store_wallet(states[-1]),))
        for n in range(1, len(states)):
            problem = step_problem(states[n - 1], states[n])
            if problem:
                self.problems.append("save %d of the undisturbed visit is not one whole change: %s" % (n, problem))
        return states

    def survivor_problem(self, folder, expected):
        """Why the store a kill left in `folder` is not `expected`, or a start on it does not keep it."""
        store = os.path.join(folder, "prefs.json")
        aside = glob.glob(store + ".corrupt-*") + glob.glob(store + ".rejected-*")
        if aside:
            return "set aside: %s" % ", ".join(os.path.basename(a) for a in aside)
        try:
            left = read_store(store)
        except (ValueError, KeyError, TypeError) as problem:
            return "the store does not parse: %s" % problem
        if left != expected:
            return "the store is %s, not the state of the save (%s)" % (store_wallet(left), store_wallet(expected))
        status, last = self.play(folder, {}, seconds=0.2)
        if status != 0:
            return "a start on the survivor ended with %s: %s" % (status, last)
        again = read_store(store)
        if store_wallet(again) != store_wallet(expected) or glob.glob(store + ".*-*") or \
                os.path.exists(store + ".tmp"):
            return "a start on the survivor did not keep it: %s" % (store_wallet(again),)
        return None

    def run(self):
        folder = os.path.join(self.work, "data")
        states = self.reference(folder)
        if states is None:
            return
        self.saves = len(states) - 1
        for n in range(1, self.saves + 1):
            for hook, expected in (("FLOORFALL_KILL_IN_SAVE", states[n - 1]), ("FLOORFALL_KILL_AFTER_SAVE", states[n])):
                self.seed(folder)
                status, last = self.play(folder, {hook: str(n)})
                if status != -signal.SIGKILL:
                    self.problems.append("%s=%d: the visit ended with %s, not the kill: %s" % (hook, n, status, last))
                    continue
                self.kills += 1
                problem = self.survivor_problem(folder, expected)
                if problem:
                    self.problems.append("%s=%d: %s" % (hook, n, problem))


def every_write(binary):
    lane = EveryWrite(binary)
    lane.run()
    for line in lane.problems:
        print("kill-test: every write (%s): %s" % (lane.work, line), file=sys.stderr)
    print("kill-test: every write: %d saves in the visit, %d kills (in and after each save), %d problems"
          % (lane.saves, lane.kills, len(lane.problems)))
    if not lane.problems:
        shutil.rmtree(lane.work, ignore_errors=True)
    return 1 if lane.problems else 0


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    if sys.argv[2] == "--every-write":
        return every_write(sys.argv[1])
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
    most = max([loop for w in workers for _, loop, _ in w.balances] + [0])
    reference = reference_coins(binary, most + 1) if workers else {}
    balances = balance_problems(workers, reference)
    for line in damaged + backwards + balances:
        print("kill-test: " + line, file=sys.stderr)
    won = sum(w.best[0] for w in workers)
    checked = sum(len(w.balances) for w in workers)
    print("kill-test: %d kills, %d damaged stores, %d records gone backwards (%d levels won across %d lanes); "
          "coins after %d kills against an undisturbed run of %d levels: %d differ"
          % (sum(w.done for w in workers), len(damaged), len(backwards), won, len(workers), checked, most + 1,
             len(balances)))
    for i, w in enumerate(workers):
        if w.balances:
            _, loop, coin = w.balances[-1]
            print("kill-test: lane %d ended at %d levels won with %d coins; the undisturbed run held %s there"
                  % (i + 1, loop, coin, " or ".join(str(c) for c in sorted(reference.get(loop, [])))))
    money = money_lanes(binary)
    for lane in money:
        lane.run()
        for line in lane.problems:
            print("kill-test: %s lane (%s): %s" % (lane.name, lane.work, line), file=sys.stderr)
        print("kill-test: %s lane: %d kills, one after each save in turn, %d problems"
              % (lane.name, lane.kills, len(lane.problems)))
    failed = damaged or backwards or balances or any(lane.problems for lane in money)
    if not damaged and not backwards:
        for w in workers:
            subprocess.run(["rm", "-rf", w.folder])
    for lane in money:
        if not lane.problems:
            shutil.rmtree(lane.work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
