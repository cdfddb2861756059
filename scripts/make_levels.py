#!/usr/bin/env python3
"""Writes the shipped level sets and their curve. For each variant and level number it builds a design from
the elements below (docs/levels.md, "The shipped level sets"), generates the level with `floorfall level
generate` and keeps the first seed whose towers are shaped as designed and whose `level check --json` has
nothing to warn about and says what the design meant: the bot wins by the solver's order, and the obvious
rule wins or loses as planned. Designs, seeds, level files, the two lists, the curve (docs/levels-curve.svg)
and the table of docs/levels.md all land in the repository; running it again gives the same files.

    scripts/make_levels.py [--floorfall build/normal/floorfall] [--levels 100]
    scripts/make_levels.py --only control --levels 40   one variant's first levels, lists and docs left alone
    scripts/make_levels.py --report      only the table of the level files as they are, on stdout
"""
import argparse
import json
import math
import os
import random
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VARIANTS = ("control", "a")
SEEDS = 60     # seeds tried per attempt
ATTEMPTS = 40  # designs drawn again before giving up on a level

# The level that first shows each element, alone in a small level; later levels mix what came before.
INTRODUCED = {
    "pair": 6, "percent": 7, "boss": 10, "order": 11, "save": 16, "lock": 21, "save_percent": 26,
    "choice": 31, "trap": 41, "negative_trap": 51, "lock_save": 61, "choice_order": 71,
    "lock_percent": 81, "everything": 91,
}
# Tricks the obvious rule falls for; a level planned to beat it ends on a floor only the right order reaches.
TRICKS = ("order", "save", "save_percent", "choice", "lock_save", "lock_percent")


def truncated(value):
    return int(math.floor(value))


def upgraded(kind, value, power):
    if kind == "Add":
        return truncated(power + value)
    if kind == "Multiple":
        return truncated(power * value)
    return truncated(power + power * value / 100)


class Builder:
    """Towers priced along the route the design means, the hero's power P followed drag by drag."""

    def __init__(self, rng, start):
        self.rng = rng
        self.power = start
        self.start = [{"kind": "Start", "value": start}]
        self.towers = []

    def hand(self):
        """Where the upgrades for the next tower go: the last tower built, taken over before it."""
        return self.towers[-1]["upgrades"] if self.towers else self.start

    def give(self, kind, value, lock=0, take=True):
        floor = {"kind": kind, "value": value}
        if lock:
            floor["lock"] = lock
        self.hand().append(floor)
        if take:
            self.power = upgraded(kind, value, self.power)

    def loose_upgrade(self, kinds):
        kind = self.rng.choice(kinds)
        if kind == "Add":
            self.give("Add", max(2, truncated(self.power * self.rng.uniform(0.3, 0.8))))
        elif kind == "Multiple":
            self.give("Multiple", self.rng.choice((1.5, 2)))
        else:
            self.give("Percent", self.rng.choice((30, 40, 50, 60)))

    def trap(self, negative):
        if negative:
            self.give("Add", -max(2, truncated(self.power * self.rng.uniform(0.2, 0.5))), take=False)
        else:
            self.give("Multiple", self.rng.choice((0.5, 0.6, 0.8)), take=False)

    def small(self, low=0.3, high=0.7):
        value = max(1, truncated(self.power * self.rng.uniform(low, high)))
        self.power += value
        return value

    def gate(self, best, obvious):
        """A floor the route's power `best` beats and the obvious rule's `obvious` does not."""
        low = max(obvious * 1.05 + 1, best * 0.88)
        return truncated(self.rng.uniform(low, best * 0.97)) if low < best * 0.97 else None

    def close(self, smalls, obvious):
        """A tower of small floors, then the gate that takes it over, above two empty floors."""
        gate = self.gate(self.power, obvious)
        if gate is None:
            return False
        self.power += gate
        self.tower(smalls + [gate], 2)
        return True

    def tower(self, enemies, ends, pairs=False):
        floors = []
        for i, value in enumerate(enemies):
            floor = {"kind": "Enemy", "value": value}
            # A pair's two labels stand side by side: past three digits each they run into each other.
            if not pairs or i == len(enemies) - 1 or value >= 1000:
                floor["pair"] = False
            floors.append(floor)
        self.towers.append({"enemies": floors, "ends": ends, "upgrades": []})

    def tight_rest(self, gate, count):
        """Enemies after a gate, none weaker than it, so no one reaches the gate by going round it."""
        rest = []
        for _ in range(count):
            value = max(gate, truncated(self.power * self.rng.uniform(0.3, 0.7)))
            self.power += value
            rest.append(value)
        return rest


def ends_for(count):
    # Two empty floors keep a tower of several enemies tall until its last one falls; one gives a lone
    # enemy's tower the second floor its upgrades come in over.
    return 2 if count >= 2 else 1


def role_loose(b, count, kinds, tight, pairs, obvious_gap=0.0):
    b.loose_upgrade(kinds)
    if tight and obvious_gap > 0:
        gate = b.gate(b.power, b.power - obvious_gap)
        if gate is None:
            return False
        b.power += gate
        b.tower([gate] + b.tight_rest(gate, count - 1), ends_for(count), pairs)
        return True
    b.tower([b.small() for _ in range(count)], ends_for(count), pairs)
    return True


def role_order(b, count, trap=None):
    """A + and a x on one tower: the + first gives k(P + a), the x first only kP + a."""
    k = b.rng.choice((1.5, 2, 2, 3))
    a = max(2, truncated((k - 1) * b.power * b.rng.uniform(0.4, 0.7)))
    obvious = upgraded("Add", a, upgraded("Multiple", k, b.power))
    b.give("Add", a)
    b.give("Multiple", k)
    if trap is not None:
        b.trap(trap)
    gate = b.gate(b.power, obvious)
    if gate is None:
        return False
    b.power += gate
    b.tower([gate] + b.tight_rest(gate, count - 1), ends_for(count))
    return True


def role_save(b, count, kind, lock=0):
    """A x or % kept back until the small floors are beaten, for the floor that takes the tower over."""
    mult = {"Multiple": b.rng.choice((2, 3)), "Percent": b.rng.choice((50, 60, 80, 100))}[kind]
    smalls = [b.small(0.2, 0.5) for _ in range(max(1, count - 1))]
    if lock and len(smalls) < 2:
        smalls.append(b.small(0.2, 0.5))
    before = b.power - sum(smalls)
    first = smalls[0] if lock else 0  # the obvious rule takes it the moment its key opens it
    obvious = upgraded(kind, mult, before + first) + sum(smalls) - first
    b.give(kind, mult, lock=lock)
    return b.close(smalls, obvious)


def role_lock(b, count):
    """A locked bonus whose key the small floors bring, and a floor that needs it."""
    kind = "Add"  # a locked x is the later lock_save's
    steps = b.rng.choice((1, 2))
    smalls = [b.small(0.2, 0.5) for _ in range(max(steps, count - 1))]
    without = b.power
    b.give(kind, max(2, truncated(b.power * b.rng.uniform(0.5, 0.8))), lock=steps)
    return b.close(smalls, without)


def role_choice(b, count, kinds):
    """No empty floor: the last fight takes the tower over, so the strong floor must come before it."""
    b.loose_upgrade(kinds)
    retire = max(1, count - 3)
    weak = sorted(truncated(b.power * b.rng.uniform(0.1, 0.3)) + i for i in range(retire + 2))
    weak = [max(1, w) for w in weak]
    reach = b.power + sum(weak[:retire])
    big = truncated(reach * b.rng.uniform(0.8, 0.95))
    if big <= weak[-1]:
        return False
    obvious = reach + weak[retire]
    b.power = reach + big
    b.tower(weak + [big], 0)
    return obvious


def role_finish(b, tight, obvious_gap, kinds):
    b.loose_upgrade(kinds)
    if tight:
        gate = b.gate(b.power, b.power - obvious_gap)
        if gate is None:
            return None
    else:
        gate = truncated(b.power * b.rng.uniform(0.6, 0.9))
    b.power += gate
    return gate


def middle_towers(variant, n):
    sooner = 2 if variant == "a" else 0  # the A list grows a tower a little sooner
    count = 1
    for limit in (31, 61, 91):
        if n >= limit - sooner:
            count += 1
    return count + (n % 10 == 0) + (n >= 95)


def enemies_per_tower(n, rng):
    top = 2 if n < 8 else 3 if n < 30 else 4  # six floors at most: the camera keeps a taller tower's labels clear
    return rng.randint(max(1, top - 2), top)


def known(n):
    return {name for name, first in INTRODUCED.items() if first <= n}


def tricks_for(n, rng):
    """The tricks of level n: an introduction alone, a breather after a boss, otherwise one or two tricks."""
    intro = [name for name, first in INTRODUCED.items() if first == n]
    if intro:
        return intro
    if n < 11 or n % 10 == 1:
        return []
    # Tricks the obvious rule falls for come twice as often as the lock and the traps it survives.
    pool = [t for t in 2 * TRICKS + ("lock", "trap", "negative_trap", "choice_order", "everything") if t in known(n)]
    picks = [rng.choice(pool)]
    if n >= INTRODUCED["choice_order"] and rng.random() < 0.5:
        second = rng.choice(pool)
        locks = {"lock", "lock_save", "lock_percent"}
        chosen = {picks[0], second}
        if n >= INTRODUCED["everything"] or not (chosen & locks and chosen & {"choice", "choice_order"}):
            picks.append(second)
    return picks


def tutorial(n, variant):
    """Levels 1 to 5 each teach one thing: a drag, a weaker floor first, a pickup, a take-over, a chest."""
    start = 10 if variant == "control" else 12
    enemy = lambda v, **extra: dict({"kind": "Enemy", "value": v, "pair": False}, **extra)
    hero = {"floors": [{"kind": "Start", "value": start}]}
    if n == 1:
        towers = [hero, {"floors": [enemy(start - 3)]}]
    elif n == 2:
        towers = [hero, {"floors": [enemy(start // 2 - 1)]}, {"floors": [enemy(start + 2)]}]
    elif n == 3:
        hero["floors"].append({"kind": "Add", "value": 8})
        towers = [hero, {"floors": [enemy(start + 6)]}]
    elif n == 4:
        towers = [hero, {"floors": [enemy(start // 2 + 1), {"kind": "End"}, {"kind": "Multiple", "value": 2}]},
                  {"floors": [enemy(3 * start - 4)]}]
    else:
        towers = [hero, {"floors": [enemy(start // 2 + 1, chest=30), {"kind": "End"}, {"kind": "Add", "value": 10}]},
                  {"floors": [enemy(2 * start + 2)]}]
    return {"boss": False, "towers": towers}


def middle_tower(b, trick, count, kinds, pairs, gap):
    """One middle tower of the trick; what the obvious rule is left behind by after it, None on a failed draw."""
    loose = lambda: role_loose(b, count, kinds, gap > 0, pairs, gap)
    roles = {
        "order": lambda: role_order(b, count),
        "order_trap": lambda: role_order(b, count, trap=True),
        "save": lambda: role_save(b, count, "Multiple"),
        "save_percent": lambda: role_save(b, count, "Percent"),
        "lock": lambda: role_lock(b, count),
        "lock_save": lambda: role_save(b, count, "Multiple", lock=1),
        "lock_percent": lambda: role_save(b, count, "Percent", lock=1),
    }
    if trick == "choice":
        obvious = role_choice(b, max(count, 4), kinds)
        return None if obvious is False else b.power - obvious
    if not roles.get(trick, loose)():
        return None
    if trick in ("trap", "negative_trap"):
        b.trap(trick == "negative_trap")
    if trick == "pair":
        b.towers[-1]["enemies"][0]["pair"] = True
    return 0


def design(variant, n, attempt):
    """The design of level n and whether the obvious rule is meant to lose it; None when the draw fails."""
    if n <= 5:
        return tutorial(n, variant), False
    rng = random.Random(f"{variant}-{n}-{attempt}")
    b = Builder(rng, (10 if variant == "control" else 12) + rng.randint(0, 8 * (n // 10)))
    have = known(n)
    kinds = ["Add", "Multiple"] + (["Percent"] if "percent" in have else [])
    pairs = "pair" in have
    towers = middle_towers(variant, n)
    tricks = tricks_for(n, rng)
    sequence = expand(tricks)
    if n in INTRODUCED.values() and n % 10:
        towers = max(1, len(sequence))  # a new element comes alone, in a small level
    elif n in INTRODUCED.values():
        towers = max(towers, len(sequence))
    if n == INTRODUCED["percent"]:
        kinds = ["Percent"]
    sequence = sequence[:towers]
    offset = rng.randint(0, towers - len(sequence))
    plan = {offset + i: trick for i, trick in enumerate(sequence)}
    gap = 0  # how far the obvious rule falls behind the route, carried to the next gate
    for t in range(towers):
        gap = middle_tower(b, plan.get(t), enemies_per_tower(n, rng), kinds, pairs, gap)
        if gap is None:
            return None, False
    boss = role_finish(b, gap > 0, gap, kinds)
    if boss is None:
        return None, False
    floors = []
    for tower in b.towers:
        floors.append({"floors": tower["enemies"] + [{"kind": "End"}] * tower["ends"] + tower["upgrades"]})
    if n % 10 == 5 and floors:
        floors[0]["floors"][0]["chest"] = 20 + 2 * n
    floors.append({"floors": [{"kind": "Enemy", "value": boss, "pair": False}]})
    planned_loss = any(t in TRICKS or t == "order_trap" for t in sequence)
    return {"boss": n % 10 == 0, "towers": [{"floors": b.start}] + floors}, planned_loss


def expand(tricks):
    """Combinations as the towers that make them, in play order."""
    out = []
    for trick in tricks:
        if trick == "choice_order":
            out += ["choice", "order"]
        elif trick == "everything":
            out += ["choice", "lock_save", "order_trap"]
        else:
            out.append(trick)
    return out


# ---- reading what the game says --------------------------------------------------------------------------

def rows_of(text):
    lines = [line.split(",") for line in text.strip("\n").split("\n")]
    return lines[0], lines[1:]


def column(rows, c):
    cells = [row[c].strip() for row in rows]
    while cells and cells[-1] == "":
        cells.pop()
    return cells


def shaped_as_designed(text, plan):
    """Every middle tower has the floors its design counts on: the shuffle can put an empty floor above
    every upgrade of its tower, where it makes no floor."""
    header, rows = rows_of(text)
    for c in range(1, len(header) - 1):
        tower = plan["towers"][c]["floors"]
        want = sum(1 for f in tower if f["kind"] in ("Enemy", "End"))
        floors = [cell for cell in column(rows, c) if not cell.startswith("Upgrade=")]
        if len(floors) != want:
            return False
    return True


def layout(text, numbers=False):
    """What a level looks like with its enemies' looks left out (and its numbers too, unless asked)."""
    header, rows = rows_of(text)
    shape = []
    for c in range(len(header)):
        cells = []
        for cell in column(rows, c):
            parts = []
            for part in cell.split("/") if cell else []:
                key, _, value = part.rpartition("=")
                if key in ("Normal", "Fat", "Muscle"):
                    key = "E"
                parts.append(key + ("=" + value if numbers else ""))
            cells.append("/".join(parts))
        shape.append("|".join(cells))
    return ",".join(shape)


def check(floorfall, paths):
    run = subprocess.run([floorfall, "level", "check", *paths, "--json"], capture_output=True, text=True,
                         timeout=600)
    return [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]


def passes(report, planned_loss):
    solver, bot = report.get("solver", {}), report.get("bot", {})
    return (not report["errors"] and not report["warnings"] and solver.get("winnable") and bot.get("won")
            and not bot.get("hint") and bot.get("followedSolver")
            and solver.get("obviousRuleWins") == (not planned_loss))


def stronger(report, before):
    """A boss level ends stronger and takes more drags than each of the two levels before it."""
    hero, drags = report["solver"]["hero"], len(report["solver"]["order"])
    return all(hero > b["solver"]["hero"] and drags > len(b["solver"]["order"]) for b in before)


def make_level(floorfall, variant, n, design_path, level_path, before):
    for attempt in range(ATTEMPTS):
        plan, planned_loss = design(variant, n, attempt)
        if plan is None:
            continue
        with open(design_path, "w") as f:
            json.dump(plan, f, indent=1)
            f.write("\n")
        for seed in range(SEEDS):
            run = subprocess.run([floorfall, "level", "generate", design_path, "--seed", str(seed)],
                                 capture_output=True, text=True)
            if run.returncode != 0 or not shaped_as_designed(run.stdout, plan):
                continue
            with open(level_path, "w") as f:
                f.write(run.stdout)
            report = check(floorfall, [level_path])[0]
            if passes(report, planned_loss) and (n % 10 or stronger(report, before[-2:])):
                return seed, report
    sys.exit(f"{design_path}: no design of {ATTEMPTS} attempts gives a level that passes the check")


# ---- the table and the curve -----------------------------------------------------------------------------

def level_files(variant, levels):
    return [os.path.join(ROOT, "data/levels", f"{variant}_{n:03d}.csv") for n in range(1, levels + 1)]


def figures(floorfall, levels):
    """Per variant, the check's report of every level file in play order, its layout beside it."""
    out = {}
    for variant in VARIANTS:
        paths = level_files(variant, levels)
        reports = check(floorfall, paths)
        for path, report in zip(paths, reports):
            with open(path) as f:
                report["layout"] = layout(f.read())
        out[variant] = reports
    return out


def band_table(reports, levels):
    lines = ["| levels | lost by the obvious rule | distinct layouts |", "|---|---|---|"]
    for first in range(1, levels + 1, 10):
        band = [r for variant in VARIANTS for r in reports[variant][first - 1:first + 9]]
        lost = sum(1 for r in band if r["solver"].get("winnable") and not r["solver"]["obviousRuleWins"])
        shapes = len({r["layout"] for r in band})
        lines.append(f"| {first}–{first + 9} | {lost} of {len(band)} | {shapes} of {len(band)} |")
    every = [r["layout"] for variant in VARIANTS for r in reports[variant]]
    lines.append(f"| all | | {len(set(every))} of {len(every)} |")
    return "\n".join(lines)


def curve_svg(reports, levels):
    """Three panels per list: the hero's power at the end (log scale), drags, and the decisions: the share
    of first drags that still win, a dot where the obvious rule loses."""
    width, panel, left, gap = 900, 120, 60, 30
    height = 2 * (3 * (panel + gap)) + 40
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">', '<rect width="100%" height="100%" fill="white"/>']
    x = lambda n: left + (n - 1) * (width - left - 20) / max(1, levels - 1)
    top = 20
    for variant in VARIANTS:
        rs = reports[variant]
        series = [
            ("hero at the end (log10)", [math.log10(max(1, r["solver"]["hero"])) for r in rs], "#c0392b"),
            ("drags", [len(r["solver"]["order"]) for r in rs], "#2c7fb8"),
            ("first drags that win", [r["solver"]["winningFirstDrags"] / max(1, r["solver"]["firstDrags"])
                                      for r in rs], "#27ae60"),
        ]
        for title, values, colour in series:
            high = max(values) or 1
            y = lambda v: top + panel - v / high * panel
            out.append(f'<text x="{left}" y="{top - 5}">{variant}: {title} (0 to {high:.3g})</text>')
            out.append(f'<rect x="{left}" y="{top}" width="{width - left - 20}" height="{panel}" '
                       'fill="none" stroke="#ccc"/>')
            for n in range(10, levels + 1, 10):
                out.append(f'<text x="{x(n):.1f}" y="{top + panel + 12}" text-anchor="middle">{n}</text>')
            points = " ".join(f"{x(i + 1):.1f},{y(v):.1f}" for i, v in enumerate(values))
            out.append(f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="1.5"/>')
            if title.startswith("first"):
                for i, r in enumerate(rs):
                    if not r["solver"]["obviousRuleWins"]:
                        out.append(f'<circle cx="{x(i + 1):.1f}" cy="{top + panel - 4}" r="2.5" fill="#8e44ad"/>')
            top += panel + gap
    out.append(f'<text x="{left}" y="{height - 8}">purple dots: levels the obvious rule loses</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def write_docs(reports, levels):
    with open(os.path.join(ROOT, "docs/levels-curve.svg"), "w") as f:
        f.write(curve_svg(reports, levels))
    path = os.path.join(ROOT, "docs/levels.md")
    with open(path) as f:
        text = f.read()
    begin, end = "<!-- curve table: scripts/make_levels.py -->", "<!-- end of the curve table -->"
    table = begin + "\n" + band_table(reports, levels) + "\n" + end
    if begin in text:
        text = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda _: table, text, flags=re.S)
    else:
        text += "\n" + table + "\n"
    with open(path, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--floorfall", default=os.path.join(ROOT, "build/normal/floorfall"))
    parser.add_argument("--levels", type=int, default=100)
    parser.add_argument("--report", action="store_true", help="print the table of the files as they are")
    parser.add_argument("--only", help="make the levels of one variant, up to --levels, and stop")
    args = parser.parse_args()
    if args.report:
        print(band_table(figures(args.floorfall, args.levels), args.levels))
        return
    seeds = []
    for variant in [args.only] if args.only else VARIANTS:
        names, made = [], []
        for n in range(1, args.levels + 1):
            name = f"{variant}_{n:03d}"
            design_path = os.path.join(ROOT, "data/designs", name + ".json")
            level_path = os.path.join(ROOT, "data/levels", name + ".csv")
            seed, report = make_level(args.floorfall, variant, n, design_path, level_path, made)
            made.append(report)
            seeds.append(f"{name} {seed}")
            names.append(name)
            print(name, "seed", seed, "hero", report["solver"]["hero"], "drags", len(report["solver"]["order"]),
                  "obvious", "wins" if report["solver"]["obviousRuleWins"] else "loses", flush=True)
        if args.only:
            return
        with open(os.path.join(ROOT, "data/levels", variant + ".txt"), "w") as f:
            f.write("# Level names in play order; generated by scripts/make_levels.py\n")
            f.write("\n".join(names) + "\n")
    with open(os.path.join(ROOT, "data/designs/seeds.txt"), "w") as f:
        f.write("# The generator's seed of each shipped level (scripts/make_levels.py)\n")
        f.write("\n".join(seeds) + "\n")
    write_docs(figures(args.floorfall, args.levels), args.levels)


if __name__ == "__main__":
    main()
