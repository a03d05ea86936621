#!/usr/bin/python3
"""Nests the strip-packing instances with this engine (nest_bench) and with
libnest2d (Debian's python3-pynest2d, a benchmark-only comparator) on the same
plates, and prints both densities and times side by side with the best-known
densities of the literature.

  bench/nest_compare.py [--bench build/bin/nest_bench] [--dir DIR]
                        [--distance D] [--timeout S] [INSTANCE ...]

Both nesters get the same parts, orientations (no mirroring), plate of the
strip height (scaled to 1500 mm) and length (total area / height x 2), and a
0.5 mm gap between parts (the engine's smallest part distance), on one thread.
Each nester runs --repeat times; the fastest run counts (the machine may be
shared).
Density = placed area / (used length x height)."""
import argparse
import csv
import json
import math
import os
import re
import subprocess
import sys
import time

HEIGHT = 1500.0
UNIT = 100  # libnest2d works in integers: 0.01 mm


def area(pts):
    a = 0.0
    for i in range(len(pts)):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % len(pts)]
        a += x0 * y1 - x1 * y0
    return abs(a) / 2


def ours(bench, path, length, distance, timeout):
    cmd = [bench, path, "--plate-length", repr(length), "--distance", repr(distance)]
    try:
        out = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return None
    m = re.search(r"placed (\d+) plates (\d+) .*density ([\d.]+)% time ([\d.]+) s overlaps (\d+)", out)
    if not m:
        return None
    return dict(placed=int(m.group(1)), plates=int(m.group(2)), density=float(m.group(3)),
                time=float(m.group(4)), overlaps=int(m.group(5)))


def libnest(inst, length, gap_mm):
    import pynest2d as pn
    s = HEIGHT / inst["strip_height"]
    W = int(length * s * UNIT)
    H = int(HEIGHT * UNIT)
    items, total = [], 0.0
    rotations = None
    for it in inst["items"]:
        pts = [(p[0] * s, p[1] * s) for p in it["shape"]["data"]]
        if len(pts) > 1 and pts[0] == pts[-1]:
            pts = pts[:-1]
        rot = sorted(set(math.radians(a) for a in it.get("allowed_orientations", [0.0])))
        rotations = rot if rotations is None or len(rot) < len(rotations) else rotations
        for _ in range(int(it["demand"])):
            items.append(pn.Item([pn.Point(int(round(x * UNIT)), int(round(y * UNIT))) for x, y in pts]))
            total += area(pts)
    cfg = pn.NfpConfig()
    cfg.rotations = rotations or [0.0]
    cfg.parallel = False
    try:
        cfg.alignment = pn.NfpConfig.Alignment.BOTTOM_LEFT
        cfg.starting_point = pn.NfpConfig.Alignment.BOTTOM_LEFT
    except AttributeError:
        pass
    t0 = time.perf_counter()
    bins = pn.nest(items, pn.Box(W, H), max(1, int(gap_mm * UNIT)), cfg)
    t = time.perf_counter() - t0
    # used length: the last bin's extent along x, full length for the others
    last = max(i.binId() for i in items)
    xs_min, xs_max = [], []
    for i in items:
        if i.binId() != last:
            continue
        sh = i.transformedShape()
        xs = [sh.vertex(k).x() for k in range(sh.vertexCount())]
        xs_min.append(min(xs))
        xs_max.append(max(xs))
    ext = (max(xs_max) - min(xs_min)) / UNIT if xs_max else 0
    used = (last * length * s + ext) * HEIGHT
    return dict(plates=last + 1, density=100 * total / used if used > 0 else 0, time=t)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--bench", default=os.path.join(here, "..", "build", "bin", "nest_bench"))
    ap.add_argument("--dir", default="/work/shared/nesting/esicup")
    ap.add_argument("--distance", type=float, default=0.0)
    ap.add_argument("--timeout", type=float, default=600)
    ap.add_argument("--repeat", type=int, default=3, help="runs per nester; the fastest counts")
    ap.add_argument("instances", nargs="*")
    a = ap.parse_args()
    best = {}
    bk = os.path.join(a.dir, "best_known.csv")
    if os.path.exists(bk):
        with open(bk) as f:
            for row in csv.DictReader(f):
                best[row["instance"]] = float(row["best_known_density_pct"])
    names = a.instances or sorted(f[:-5] for f in os.listdir(a.dir) if f.endswith(".json"))
    print("| instance | ours density % | ours time s | libnest2d density % | libnest2d time s | speed-up | "
          "best known % | ours below best |")
    print("|---|---|---|---|---|---|---|---|")
    for n in names:
        path = os.path.join(a.dir, n + ".json")
        with open(path) as f:
            inst = json.load(f)
        total = sum(area([tuple(p) for p in it["shape"]["data"]]) * it["demand"] for it in inst["items"])
        length = total / inst["strip_height"] * 2
        o = ln = None
        for _ in range(max(1, a.repeat)):
            r = ours(a.bench, path, length, a.distance, a.timeout)
            if r and (o is None or r["time"] < o["time"]):
                o = r
            try:
                r = libnest(inst, length, max(0.5, a.distance * HEIGHT / inst["strip_height"]))
            except Exception as e:  # the comparator failing is reported, not fatal
                print(f"libnest2d failed on {n}: {e}", file=sys.stderr)
                r = None
            if r and (ln is None or r["time"] < ln["time"]):
                ln = r
        od = f"{o['density']:.2f}" if o else "-"
        ot = f"{o['time']:.3f}" if o else "-"
        ld = f"{ln['density']:.2f}" if ln else "-"
        lt = f"{ln['time']:.3f}" if ln else "-"
        sp = f"{ln['time'] / max(o['time'], 1e-4):.0f}x" if o and ln else "-"
        b = best.get(n)
        gap = f"{b - o['density']:.1f}" if o and b else "-"
        print(f"| {n} | {od} | {ot} | {ld} | {lt} | {sp} | {b if b else '-'} | {gap} |", flush=True)


if __name__ == "__main__":
    main()
