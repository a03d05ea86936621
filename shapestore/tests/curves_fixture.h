// Small geometries for the tests of the curve operations.
#pragma once
#include <cmath>
#include <functional>

#include "corekit.h"
#include "fixture.h"

namespace curves {

constexpr double kPi = 3.14159265358979323846;

inline int line(float x1, float y1, float x2, float y2) { return n_dataln1(x1, y1, x2, y2, -1); }
// Counter-clockwise arc (dir +1) or clockwise (dir -1); dir 0 a full circle from (cx + r, cy).
inline int arc(float r, int dir, float cx, float cy, float sx, float sy, float ex, float ey) {
  return n_dataar1(r, dir, cx, cy, sx, sy, ex, ey, -1);
}
inline int circle(float r, float cx, float cy) { return n_dataar1(r, 0, cx, cy, cx + r, cy, cx + r, cy, -1); }
inline int polyline(std::vector<float> pairs) { return n_datast1(pairs.data(), int(pairs.size() / 2), -1); }
inline int point(float x, float y) { return n_datapt1(x, y, -1); }

// The square (0, 0)-(10, 10) as four lines, counter-clockwise from the origin.
inline void square_lines() {
  line(0, 0, 10, 0);
  line(10, 0, 10, 10);
  line(10, 10, 0, 10);
  line(0, 10, 0, 0);
}

// A slot: lines from (0, 0) to (20, 0) and (20, 10) to (0, 10) joined by half
// circles of radius 5, counter-clockwise. Area 200 + 25π, length 40 + 10π.
inline void slot_items() {
  line(0, 0, 20, 0);
  arc(5, 1, 20, 5, 20, 0, 20, 10);
  line(20, 10, 0, 10);
  arc(5, 1, 0, 5, 0, 10, 0, 0);
}

inline std::vector<int> live_kinds() {
  std::vector<int> r;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_kodgm(i) > 0) r.push_back(n_inq_intgm(i));
  return r;
}

inline std::vector<int> live_items() {
  std::vector<int> r;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_kodgm(i) > 0) r.push_back(i);
  return r;
}

// Runs the body as if the given module were current.
inline void in_module(int id, const std::function<void()>& body) {
  krn_add_app_cb(id, [] {});
  krn_do_app_cb(id);
  body();
  krn::reset_for_tests();
}

}  // namespace curves
