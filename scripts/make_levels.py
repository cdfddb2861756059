#!/usr/bin/env python3
"""Writes the shipped level sets: a design per level from the difficulty curve below, then the level file
the generator makes of it with the first seed whose level is shaped right and passes `level check` without a
warning (the self-playing player wins it, no enemy has power 0). Designs, seeds, level files and the two lists
all land in data/; running it again gives the same files.

    scripts/make_levels.py [--floorfall build/normal/floorfall] [--levels 100]
"""
import argparse
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VARIANTS = {"control": "control", "a": "a"}
LOOKS = ["Normal", "Muscle", "Fat"]


def tower_count(variant, n):
    early = 1 if variant == "a" else 0  # the A list grows a tower a little sooner
    if n <= 1:
        return 2
    for limit, towers in ((6, 3), (25, 4), (60, 5)):
        if n <= limit - early * 2:
            return towers
    return 6


def upgrade(variant, n, t):
    kind = ["Add", "Multiple", "Percent"][(n + t) % 3]
    if kind == "Add":
        return {"kind": "Add", "value": 5 + n}
    if kind == "Multiple":
        return {"kind": "Multiple", "value": 2 if (n + t) % 2 else 1.5}
    return {"kind": "Percent", "value": 30 + (n % 5) * 5 + (10 if variant == "a" else 0)}


def design(variant, n):
    """The curve: more towers, more enemies per tower, upgrades from level 3 on."""
    towers = [{"floors": [{"kind": "Start", "value": 10 if variant == "control" else 12}]}]
    count = tower_count(variant, n)
    for t in range(1, count - 1):
        enemies = 1 + ((n + t) % 3 == 0) + (n > 12) + (n > 45)
        floors = [{"kind": "Enemy"} for _ in range(min(enemies, 4))]
        has_upgrade = n >= 3 or enemies >= 2
        if enemies >= 2:
            # Two empty floors keep the tower tall until its last enemy floor falls, then it is taken over.
            floors += [{"kind": "End"}, {"kind": "End"}]
        elif has_upgrade:
            # A tower is given its upgrade floors above its second floor: it needs one.
            floors.append({"kind": "End"})
        if has_upgrade:
            floors.append(upgrade(variant, n, t))
        towers.append({"floors": floors})
    towers.append({"floors": [{"kind": "Enemy"}]})
    return {"towers": towers}


def cells(text):
    lines = [line.split(",") for line in text.strip("\n").split("\n")]
    return lines[0], lines[1:]


def shaped_right(text):
    """Every middle tower is taken over exactly when its last enemy floor is cleared."""
    header, rows = cells(text)
    for c in range(1, len(header) - 1):
        column = [row[c] for row in rows]
        while column and column[-1] == "":
            column.pop()
        floors = [cell for cell in column if not cell.startswith("Upgrade=")]
        upgrades = len(column) - len(floors)
        enemies = sum(1 for cell in floors if cell)
        if enemies == 0:
            return False
        if enemies == 1 and not (2 if upgrades else 1) <= len(floors) <= 3:
            return False
        if enemies >= 2 and len(floors) != enemies + 2:
            return False
    return True


def hand_touches(text, n):
    """What a designer adds by hand: a boss every tenth level, a chest in the middle of each ten, locks."""
    header, rows = cells(text)
    last = len(header) - 1
    if n % 10 != 0:
        for row in rows:
            if row[last].startswith("Boss="):
                row[last] = LOOKS[n % 3] + "=" + row[last][len("Boss="):]
    if n % 10 == 5:
        for row in rows:
            if row[1] and not row[1].startswith("Upgrade="):
                row[1] += "/Chest=" + str(20 + 2 * n)
                break
    if n >= 15 and n % 3 == 0 and len(header) >= 4:
        # A locked bonus pickup on the first middle tower, on top of what the level needs: a floor retired
        # from the next tower brings its key.
        top = max(r for r, row in enumerate(rows) if row[1])
        if top + 1 == len(rows):
            rows.append([""] * len(header))
        rows[top + 1][1] = "Upgrade=+=" + str(5 + n) + "/Lock=1"
    return ",".join(header) + "\n" + "\n".join(",".join(row) for row in rows) + "\n"


def passes_check(floorfall, path):
    """`level check` finds nothing to warn about: the bot wins it, no enemy of power 0, no skippable boss."""
    run = subprocess.run([floorfall, "level", "check", path], capture_output=True, text=True, timeout=120)
    return run.returncode == 0 and run.stderr == "" and ": ok, the bot won" in run.stdout


def make_level(floorfall, variant, n, design_path, level_path):
    for seed in range(1, 400):
        run = subprocess.run([floorfall, "level", "generate", design_path, "--seed", str(seed)],
                             capture_output=True, text=True, check=True)
        if not shaped_right(run.stdout):
            continue
        with open(level_path, "w") as f:
            f.write(hand_touches(run.stdout, n))
        if passes_check(floorfall, level_path):
            return seed
    sys.exit(f"{design_path}: no seed below 400 gives a level that passes the check")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--floorfall", default=os.path.join(ROOT, "build/normal/floorfall"))
    parser.add_argument("--levels", type=int, default=100)
    args = parser.parse_args()
    seeds = []
    for variant, list_name in VARIANTS.items():
        names = []
        for n in range(1, args.levels + 1):
            name = f"{variant}_{n:03d}"
            design_path = os.path.join(ROOT, "data/designs", name + ".json")
            with open(design_path, "w") as f:
                json.dump(design(variant, n), f, indent=1)
                f.write("\n")
            seed = make_level(args.floorfall, variant, n, design_path, os.path.join(ROOT, "data/levels", name + ".csv"))
            seeds.append(f"{name} {seed}")
            names.append(name)
            print(name, "seed", seed, flush=True)
        with open(os.path.join(ROOT, "data/levels", list_name + ".txt"), "w") as f:
            f.write("# Level names in play order; generated by scripts/make_levels.py\n")
            f.write("\n".join(names) + "\n")
    with open(os.path.join(ROOT, "data/designs/seeds.txt"), "w") as f:
        f.write("# The generator's seed of each shipped level (scripts/make_levels.py)\n")
        f.write("\n".join(seeds) + "\n")


if __name__ == "__main__":
    main()
