#!/usr/bin/env python3
"""Plays LEVELS levels by itself in one run and samples its resident memory as it goes.

usage: soak.py BIN LEVELS [SAMPLES]

Prints one line per sample (levels done, resident MiB) and a last line with the run's summary and the
growth from the first tenth of the run to its end; fails when the run does not end cleanly.
"""
import os
import subprocess
import sys
import tempfile
import threading
import time


def resident_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    binary, levels = sys.argv[1], int(sys.argv[2])
    samples = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    folder = tempfile.mkdtemp(prefix="floorfall-soak-")
    game = subprocess.Popen([binary, "play", "--autoplay", "--levels", str(levels), "--data-dir", folder],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    done = [0]
    summary = [""]

    def read():
        for line in game.stdout:
            if line.startswith("level "):
                done[0] += 1
            elif line.startswith("autoplay:"):
                summary[0] = line.strip()

    reader = threading.Thread(target=read)
    reader.start()
    curve = []
    step = max(1, levels // samples)
    next_mark = 0
    while game.poll() is None:
        if done[0] >= next_mark:
            kib = resident_kib(game.pid)
            if kib:
                curve.append((done[0], kib))
                print("soak: %6d levels  %7.1f MiB" % (done[0], kib / 1024), flush=True)
            next_mark = done[0] + step
        time.sleep(0.02)
    reader.join()
    status = game.wait()
    subprocess.run(["rm", "-rf", folder])
    if len(curve) >= 2:
        # The first levels load the shared data; growth is measured from there.
        early = next((kib for levels_done, kib in curve if levels_done >= levels // 10), curve[-1][1])
        print("soak: %s; resident %.1f MiB after the first tenth, %.1f MiB at the end, peak %.1f MiB"
              % (summary[0] or "no summary", early / 1024, curve[-1][1] / 1024,
                 max(kib for _, kib in curve) / 1024))
    if status != 0:
        print("soak: the run ended with status %d" % status, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
