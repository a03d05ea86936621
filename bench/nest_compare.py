#!/usr/bin/python3
"""Nests the strip-packing instances with this engine (nest_bench) and with
libnest2d (Debian's python3-pynest2d, a benchmark-only comparator) on the same
plates, checks every layout of both with one independent overlap check, and
prints densities, times, unplaced copies and overlaps side by side with the
best-known densities of the literature.

  bench/nest_compare.py [--bench build/bin/nest_bench] [--dir DIR]
                        [--distance D] [--timeout S] [--repeat N]
                        [--steps K] [INSTANCE ...]

Both nesters get the same parts, orientations (no mirroring), plate height
(the strip height scaled to 1500 mm) and gap between parts (at least 0.5 mm,
this engine's smallest part distance), on one thread.

- This engine runs once without and once with paving (the operator's
  default); both lines are reported. Its plate is twice the length the parts
  need; density counts the length it used.
- libnest2d's placer handles convex shapes only: it nests the convex hulls of
  the parts (the parts themselves are then placed by the same moves). The
  shortest strip it fills is found by bisection (K steps) between the area
  bound and the length of all parts in a row; its density and time are those
  of its run on that strip.
- Every layout of both engines is checked with the same independent test
  (edges crossing, or a point just inside an edge of one part inside
  another); the overlapping pairs are counted.
- Instances whose items allow only 0 degrees are refused by this engine (no
  grain code keeps a part at 0 degrees alone; nest_bench says so and exits
  2): its cells stay empty and the line is marked so; libnest2d nests them
  at 0 degrees.
Each nester runs --repeat times and the median counts, both the wall-clock
time and the CPU time of the nesting itself (the machine may be shared:
the CPU time is the steadier measure there). Density = placed area / (used
length x height)."""
import argparse
import csv
import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HEIGHT = 1500.0
UNIT = 100  # libnest2d works in integers: 0.01 mm


def area(pts):
    a = 0.0
    for i in range(len(pts)):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % len(pts)]
        a += x0 * y1 - x1 * y0
    return a / 2


def hull(pts):
    p = sorted(set(pts))
    if len(p) < 3:
        return p

    def cr(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lo, up = [], []
    for q in p:
        while len(lo) >= 2 and cr(lo[-2], lo[-1], q) <= 0:
            lo.pop()
        lo.append(q)
    for q in reversed(p):
        while len(up) >= 2 and cr(up[-2], up[-1], q) <= 0:
            up.pop()
        up.append(q)
    return lo[:-1] + up[:-1]


def open_ring(pts):
    pts = [tuple(map(float, p)) for p in pts]
    if len(pts) > 1 and pts[0] == pts[-1]:
        pts = pts[:-1]
    return pts


# ---------------------------------------------------------------- independent overlap check

def _inside(x, y, poly):
    c = False
    n = len(poly)
    j = n - 1
    for i in range(n):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def _dist_seg(px, py, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - a[0]) * dx + (py - a[1]) * dy) / l2))
    return math.hypot(px - a[0] - t * dx, py - a[1] - t * dy)


def _dist_poly(px, py, poly):
    return min(_dist_seg(px, py, poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly)))


def _in_solid(x, y, part, tol):
    """Strictly inside the part's outer outline and outside its holes, more
    than tol from every boundary."""
    outer, holes = part
    if not _inside(x, y, outer) or _dist_poly(x, y, outer) <= tol:
        return False
    for h in holes:
        if _inside(x, y, h) or _dist_poly(x, y, h) <= tol:
            return False
    return True


def _cross(a, b, c, d, tol):
    def o(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    d1, d2, d3, d4 = o(a, b, c), o(a, b, d), o(c, d, a), o(c, d, b)
    la = math.hypot(b[0] - a[0], b[1] - a[1]) or 1
    lc = math.hypot(d[0] - c[0], d[1] - c[1]) or 1
    # proper crossing, each end clearly off the other's line
    return (d1 / la > tol and d2 / la < -tol or d1 / la < -tol and d2 / la > tol) and \
           (d3 / lc > tol and d4 / lc < -tol or d3 / lc < -tol and d4 / lc > tol)


def _samples(part, step):
    """Points just inside each edge of the outer outline (at its middle and
    quarters) and the vertices nudged inwards."""
    outer = part[0]
    s = 1 if area(outer) > 0 else -1
    out = []
    n = len(outer)
    for i in range(n):
        a, b = outer[i], outer[(i + 1) % n]
        dx, dy = b[0] - a[0], b[1] - a[1]
        L = math.hypot(dx, dy)
        if L < 4 * step:
            continue
        nx, ny = -s * dy / L * step, s * dx / L * step
        for t in (0.25, 0.5, 0.75):
            out.append((a[0] + t * dx + nx, a[1] + t * dy + ny))
    return out


def count_overlaps(parts, scale):
    """parts: list of (outer, holes) in millimetres. Pairs whose solids
    share a point (crossing edges, or a point just inside one lying inside
    the other)."""
    tol = 1e-3 * scale
    step = 0.02 * scale
    boxes = []
    for k, (outer, holes) in enumerate(parts):
        xs = [p[0] for p in outer]
        ys = [p[1] for p in outer]
        boxes.append((min(xs), min(ys), max(xs), max(ys), k))
    boxes.sort()
    samples = [None] * len(parts)
    found = 0
    for i in range(len(boxes)):
        ax0, ay0, ax1, ay1, a = boxes[i]
        for j in range(i + 1, len(boxes)):
            bx0, by0, bx1, by1, b = boxes[j]
            if bx0 > ax1:
                break
            if by0 > ay1 or ay0 > by1:
                continue
            A, B = parts[a], parts[b]
            hit = False
            for p in range(len(A[0])):
                p0, p1 = A[0][p], A[0][(p + 1) % len(A[0])]
                for q in range(len(B[0])):
                    if _cross(p0, p1, B[0][q], B[0][(q + 1) % len(B[0])], tol):
                        hit = True
                        break
                if hit:
                    break
            if not hit:
                for k, other in ((a, B), (b, A)):
                    if samples[k] is None:
                        samples[k] = _samples(parts[k], step)
                    if any(_in_solid(x, y, other, tol) for x, y in samples[k]):
                        hit = True
                        break
            if hit:
                # a part wholly in another's hole shares no solid
                found += 1
    return found


# ---------------------------------------------------------------- this engine

LINE = re.compile(r"^(unpaved|paved)\s+instance \S+ copies (\d+) placed (\d+) plates (\d+) length ([\d.]+) "
                  r"used ([\d.]+) density ([\d.]+)% time ([\d.]+) s overlaps (\d+).* cpu ([\d.]+) s")


def ours(bench, path, length, distance, timeout, s, repeat):
    with tempfile.TemporaryDirectory() as tmp:
        lay = os.path.join(tmp, "layout.json")
        cmd = [bench, path, "--plate-length", repr(length), "--distance", repr(distance), "--layout", lay,
               "--allow-unplaced", "--repeat", str(max(1, repeat))]
        try:
            out = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout).stdout
        except subprocess.TimeoutExpired:
            return None
        res = {}
        for line in out.splitlines():
            m = LINE.match(line)
            if not m:
                continue
            kind = m.group(1)
            r = dict(copies=int(m.group(2)), placed=int(m.group(3)), plates=int(m.group(4)),
                     density=float(m.group(7)), time=float(m.group(8)), own_overlaps=int(m.group(9)),
                     cpu=float(m.group(10)))
            f = lay if kind == "unpaved" else os.path.join(tmp, "layout-paved.json")
            try:
                with open(f) as fh:
                    placed = json.load(fh)
                parts = []
                for p in placed:
                    if p["plate"] != 1:
                        continue
                    parts.append(([(x * s, y * s) for x, y in p["outer"]],
                                  [[(x * s, y * s) for x, y in h] for h in p["holes"]]))
                r["overlaps"] = count_overlaps(parts, 1.0)
            except (OSError, ValueError, KeyError):
                r["overlaps"] = None
            res[kind] = r
        return res or None


# ---------------------------------------------------------------- libnest2d

def libnest_once(pn, shapes, rotations, length_mm, gap_mm):
    W = int(length_mm * UNIT)
    H = int(HEIGHT * UNIT)
    items = []
    for pts in shapes:
        h = hull(pts)
        items.append(pn.Item([pn.Point(int(round(x * UNIT)), int(round(y * UNIT))) for x, y in h]))
    cfg = pn.NfpConfig()
    cfg.rotations = rotations
    cfg.parallel = False
    try:
        cfg.alignment = pn.NfpConfig.Alignment.BOTTOM_LEFT
        cfg.starting_point = pn.NfpConfig.Alignment.BOTTOM_LEFT
    except AttributeError:
        pass
    t0, c0 = time.perf_counter(), time.process_time()
    bins = pn.nest(items, pn.Box(W, H), max(1, int(gap_mm * UNIT)), cfg)
    t, c = time.perf_counter() - t0, time.process_time() - c0
    return items, bins, (t, c)


def place(pts, item):
    """The part's own outline moved as libnest2d moved its hull."""
    rot = item.rotation()
    tr = item.translation()
    c, s = math.cos(rot), math.sin(rot)
    out = []
    for x, y in pts:
        X, Y = x * UNIT, y * UNIT
        out.append(((X * c - Y * s + tr.x()) / UNIT, (X * s + Y * c + tr.y()) / UNIT))
    return out


def libnest(inst, rotations_deg, gap_mm, steps, repeat):
    import pynest2d as pn
    s = HEIGHT / inst["strip_height"]
    shapes = []
    total = 0.0
    for it in inst["items"]:
        pts = [(x * s, y * s) for x, y in open_ring(it["shape"]["data"])]
        for _ in range(int(it["demand"])):
            shapes.append(pts)
            total += abs(area(pts))
    rotations = [math.radians(a) for a in rotations_deg]
    widths = sum(max(p[0] for p in pts) - min(p[0] for p in pts) for pts in shapes)
    lo, hi = total / HEIGHT, max(total / HEIGHT, widths + len(shapes) * gap_mm) * 1.05

    def fits(L):
        items, bins, t = libnest_once(pn, shapes, rotations, L, gap_mm)
        ok = all(i.binId() == 0 for i in items)
        return ok, items, t

    ok, items, t = fits(hi)
    if not ok:
        return None
    best = (hi, items, t)
    for _ in range(steps):
        mid = (lo + hi) / 2
        ok, items2, t2 = fits(mid)
        if ok:
            hi = mid
            best = (mid, items2, t2)
        else:
            lo = mid
    L, items, t = best
    walls, cpus = [t[0]], [t[1]]
    for _ in range(max(0, repeat - 1)):
        _, items2, t2 = fits(L)
        walls.append(t2[0])
        cpus.append(t2[1])
    t = statistics.median(walls)
    cpu = statistics.median(cpus)
    parts = []
    x0, x1 = float("inf"), -float("inf")
    placed_area = 0.0
    unplaced = 0
    for pts, item in zip(shapes, items):
        if item.binId() != 0:
            unplaced += 1
            continue
        q = place(pts, item)
        parts.append((q, []))
        x0 = min(x0, min(p[0] for p in q))
        x1 = max(x1, max(p[0] for p in q))
        placed_area += abs(area(q))
    # The bin is centred on the origin: the strip used runs from the
    # leftmost part to the rightmost.
    used = x1 - x0 if parts else 0
    return dict(density=100 * placed_area / (used * HEIGHT) if used > 0 else 0, time=t, cpu=cpu, length=L,
                unplaced=unplaced, overlaps=count_overlaps(parts, 1.0))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--bench", default=os.path.join(here, "..", "build", "bin", "nest_bench"))
    ap.add_argument("--dir", default="/work/shared/nesting/esicup")
    ap.add_argument("--distance", type=float, default=0.0)
    ap.add_argument("--timeout", type=float, default=600)
    ap.add_argument("--repeat", type=int, default=5, help="runs per nester; the median time counts")
    ap.add_argument("--steps", type=int, default=8, help="bisection steps of libnest2d's strip length")
    ap.add_argument("instances", nargs="*")
    a = ap.parse_args()
    best = {}
    bk = os.path.join(a.dir, "best_known.csv")
    if os.path.exists(bk):
        with open(bk) as f:
            for row in csv.DictReader(f):
                best[row["instance"]] = float(row["best_known_density_pct"])
    names = a.instances or sorted(f[:-5] for f in os.listdir(a.dir) if f.endswith(".json"))
    print("| instance | ours unpaved % | ours paved % | ours time s (unpaved / paved) | ours CPU s (paved) | "
          "ours unplaced | ours overlaps | libnest2d % | libnest2d time s | libnest2d CPU s | libnest2d unplaced | "
          "libnest2d overlaps | speed-up paved (time / CPU) | best known % | paved below best |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for n in names:
        path = os.path.join(a.dir, n + ".json")
        with open(path) as f:
            inst = json.load(f)
        s = HEIGHT / inst["strip_height"]
        total = sum(abs(area(open_ring(it["shape"]["data"]))) * it["demand"] for it in inst["items"])
        length = total / inst["strip_height"] * 2
        rot = sorted({float(x) % 360 for it in inst["items"] for x in it.get("allowed_orientations", [0.0])})
        only0 = rot == [0.0]
        o = None if only0 else ours(a.bench, path, length, a.distance, a.timeout, s, a.repeat)
        gap = max(0.5, a.distance * s)
        try:
            ln = libnest(inst, rot, gap, a.steps, a.repeat)
        except Exception as e:  # the comparator failing is reported, not fatal
            print(f"libnest2d failed on {n}: {e}", file=sys.stderr)
            ln = None
        u = o.get("unpaved") if o else None
        p = o.get("paved") if o else None
        cell = lambda r, k, fmt: (fmt.format(r[k]) if r and r.get(k) is not None else "-")
        ours_t = f"{cell(u, 'time', '{:.4f}')} / {cell(p, 'time', '{:.4f}')}"
        unpl = f"{u['copies'] - u['placed'] if u else '-'} / {p['copies'] - p['placed'] if p else '-'}"
        ovl = f"{cell(u, 'overlaps', '{}')} / {cell(p, 'overlaps', '{}')}"
        sp = (f"{ln['time'] / max(p['time'], 1e-4):.0f}x / {ln['cpu'] / max(p['cpu'], 1e-4):.0f}x"
              if p and ln else "-")
        b = best.get(n)
        below = f"{b - p['density']:.1f}" if p and b else "-"
        name = n + (" (0 degrees only: refused by this engine)" if only0 else "")
        print(f"| {name} | {cell(u, 'density', '{:.2f}')} | {cell(p, 'density', '{:.2f}')} | {ours_t} | "
              f"{cell(p, 'cpu', '{:.4f}')} | {unpl} | {ovl} | {cell(ln, 'density', '{:.2f}')} | "
              f"{cell(ln, 'time', '{:.3f}')} | {cell(ln, 'cpu', '{:.3f}')} | {cell(ln, 'unplaced', '{}')} | "
              f"{cell(ln, 'overlaps', '{}')} | {sp} | {b if b else '-'} | {below} |", flush=True)


if __name__ == "__main__":
    main()
