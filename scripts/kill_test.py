#!/usr/bin/env python3
"""SIGKILLs the self-playing game at random moments and checks the store after each kill.

usage: kill_test.py BIN N [LANES]

Each lane plays on one data folder of its own, run after run; every run is killed after a random
time (start-up and a few level ends fit in it). After each kill the store must parse, every entry must
be sound, nothing may have been set aside, and neither the levels won nor the attempts may go back.
"""
import glob
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading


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
    if not damaged and not backwards:
        for w in workers:
            subprocess.run(["rm", "-rf", w.folder])
    return 1 if damaged or backwards else 0


if __name__ == "__main__":
    sys.exit(main())
