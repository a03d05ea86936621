#!/usr/bin/env python3
"""Draws the program's start picture (resources/Start_parts.bmp): a steel
plate with nested parts being cut out by a torch. Pure Python, 24-bit BMP."""
import math
import struct
import sys

W, H = 800, 600
img = bytearray(W * H * 3)


def put(x, y, c, a=1.0):
    if 0 <= x < W and 0 <= y < H:
        i = (y * W + x) * 3
        for k in range(3):
            img[i + k] = int(img[i + k] * (1 - a) + c[k] * a)


def fill(test, box, c, a=1.0):
    x0, y0, x1, y1 = (int(v) for v in box)
    for y in range(max(0, y0), min(H, y1 + 1)):
        for x in range(max(0, x0), min(W, x1 + 1)):
            if test(x + 0.5, y + 0.5):
                put(x, y, c, a)


def disc(cx, cy, r, c, a=1.0):
    fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r), c, a)


def rect(x0, y0, x1, y1, c, a=1.0):
    fill(lambda x, y: True, (x0, y0, x1, y1), c, a)


def poly(pts, c, a=1.0):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]

    def inside(x, y):
        n, r = len(pts), False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                r = not r
            j = i
        return r

    fill(inside, (min(xs), min(ys), max(xs), max(ys)), c, a)


def line(x0, y0, x1, y1, w, c, a=1.0):
    def near(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= w * w / 4

    fill(near, (min(x0, x1) - w, min(y0, y1) - w, max(x0, x1) + w, max(y0, y1) + w), c, a)


# Background: a dark blue gradient.
for y in range(H):
    t = y / H
    c = (int(40 + 30 * t), int(30 + 20 * t), int(20 + 10 * t))  # BGR order below is handled at write
    for x in range(W):
        i = (y * W + x) * 3
        img[i], img[i + 1], img[i + 2] = 120 - int(50 * t), 60 - int(20 * t), 30 - int(10 * t)

STEEL = (150, 150, 145)
HOLE = (60, 35, 25)
EDGE = (110, 110, 105)
# The plate, with a darker rim.
rect(60, 90, 740, 520, EDGE)
rect(64, 94, 736, 516, STEEL)
# Brushed steel: faint streaks.
for k in range(0, 420, 6):
    line(64, 96 + k, 736, 94 + k, 1, (165, 165, 160), 0.35)

# Nested parts already cut: their kerf shows dark.
def flange(cx, cy, r, hole, bolts):
    disc(cx, cy, r + 3, HOLE)
    disc(cx, cy, r, (175, 175, 170))
    disc(cx, cy, hole, HOLE)
    for k in range(bolts):
        a = 2 * math.pi * k / bolts
        disc(cx + (r + hole) / 2 * math.cos(a), cy + (r + hole) / 2 * math.sin(a), 7, HOLE)


flange(170, 200, 80, 30, 6)
flange(170, 395, 80, 30, 8)
# L brackets.
for ox, oy in ((290, 130), (290, 330)):
    pts = [(ox, oy), (ox + 170, oy), (ox + 170, oy + 50), (ox + 55, oy + 50), (ox + 55, oy + 160), (ox, oy + 160)]
    poly([(x - 3, y - 3) if i == 0 else (x + 3 if x > ox else x - 3, y + 3 if y > oy else y - 3) for i, (x, y) in enumerate(pts)], HOLE)
    poly(pts, (175, 175, 170))
    disc(ox + 25, oy + 130, 10, HOLE)
    disc(ox + 140, oy + 25, 10, HOLE)
# Gussets.
for ox, oy in ((480, 120), (600, 250)):
    poly([(ox - 4, oy - 4), (ox + 124, oy - 4), (ox - 4, oy + 124)], HOLE)
    poly([(ox, oy), (ox + 115, oy), (ox, oy + 115)], (175, 175, 170))
    disc(ox + 30, oy + 30, 9, HOLE)

# The cut in progress: a kerf line ending at the torch, glowing.
kerf = [(480, 400), (710, 400), (710, 495), (560, 495)]
for (x0, y0), (x1, y1) in zip(kerf, kerf[1:]):
    line(x0, y0, x1, y1, 5, HOLE)
    line(x0, y0, x1, y1, 2, (40, 120, 255), 0.7)  # BGR: orange glow
tx, ty = 560, 495
for r, a in ((38, 0.15), (26, 0.3), (16, 0.55), (9, 0.85)):
    disc(tx, ty, r, (60, 170, 255), a)
disc(tx, ty, 5, (220, 250, 255))
# Sparks.
for k in range(18):
    a = -math.pi / 2 + (k - 9) * 0.16
    L = 40 + (k * 37) % 50
    line(tx, ty, tx + L * math.cos(a) * (1 if k % 2 else -1), ty - abs(L * math.sin(a)), 1.5, (120, 220, 255), 0.8)
# The torch nozzle above the cut.
poly([(548, 435), (572, 435), (566, 481), (554, 481)], (70, 70, 75))
rect(542, 315, 578, 435, (90, 90, 95))
rect(546, 315, 552, 435, (130, 130, 135))


def write(path):
    row = (W * 3 + 3) & ~3
    size = 54 + row * H
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", size, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, row * H, 2835, 2835, 0, 0))
        pad = bytes(row - W * 3)
        for y in range(H - 1, -1, -1):
            f.write(bytes(img[y * W * 3:(y + 1) * W * 3]) + pad)


write(sys.argv[1] if len(sys.argv) > 1 else "Start_parts.bmp")
