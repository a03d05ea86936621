// Sharp offsets of contours with arcs: the same region as the sharp offset
// of the contour with its arcs cut into fine chords (which the mitre-union
// check covers), but for what the chords' own slight corners add.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pk_test_util.h"

namespace {

// A marker list with every arc cut into chords of at most sag from it.
std::vector<float> chords(const std::vector<float>& v, double sag) {
  std::vector<float> out;
  for (size_t k = 0; k + 1 < v.size(); k += 2) {
    if (!vx_is_arc_marker(v[k])) {
      out.insert(out.end(), {v[k], v[k + 1]});
      continue;
    }
    const double dir = v[k + 3], cx = v[k + 4], cy = v[k + 5], ex = v[k + 6], ey = v[k + 7];
    const double sx = out[out.size() - 2], sy = out.back(), r = std::hypot(sx - cx, sy - cy);
    const double a0 = std::atan2(sy - cy, sx - cx);
    double sw = std::atan2(ey - cy, ex - cx) - a0;
    if (dir > 0)
      while (sw <= 0) sw += 2 * pkt::kPi;
    else
      while (sw >= 0) sw -= 2 * pkt::kPi;
    const int n = std::max(1, int(std::ceil(std::fabs(sw) / (2 * std::acos(1 - sag / r)))));
    for (int i = 1; i < n; ++i)
      out.insert(out.end(), {float(cx + r * std::cos(a0 + sw * i / n)), float(cy + r * std::sin(a0 + sw * i / n))});
    out.insert(out.end(), {float(ex), float(ey)});
    k += 6;
  }
  return out;
}

struct Result {
  int err = -1;
  double area = 0;
  int arcs = 0;
};

Result offset(const std::vector<float>& pairs, float d, bool grow) {
  pkt::XY a(pairs);
  int n = a.n(), on = 8 * n + 1000, err = -1, old = 1, code = 2;
  std::vector<float> ox(static_cast<size_t>(on)), oy(static_cast<size_t>(on));
  GET_KODTOL(&old);
  SET_KODTOL(&code);
  (grow ? TRYOFF : TRYIFF)(&d, a.x.data(), a.y.data(), &n, ox.data(), oy.data(), &on, &err);
  SET_KODTOL(&old);
  Result r;
  r.err = err;
  std::vector<float> p;
  for (int i = 0; i < on; ++i) {
    p.insert(p.end(), {ox[size_t(i)], oy[size_t(i)]});
    r.arcs += vx_is_arc_marker(ox[size_t(i)]) != 0;
  }
  if (on > 0) r.area = std::fabs(geo_clock(pkt::rp(p), on));
  return r;
}

// A gear of t teeth with arcs across their tips, gaps 3.5 wide at the tips.
std::vector<float> gear(int t) {
  const double rt = t * 9.5 / (2 * pkt::kPi), rr = rt - 6, step = 2 * pkt::kPi / t, tip = step * 6 / 9.5;
  std::vector<float> v;
  for (int k = 0; k < t; ++k) {
    const double a0 = k * step, a1 = a0 + tip;
    v.insert(v.end(), {float(rr * std::cos(a0)), float(rr * std::sin(a0)), float(rt * std::cos(a0)),
                       float(rt * std::sin(a0))});
    pkt::arc_to(v, float(rt), 1, 0, 0, float(rt * std::cos(a1)), float(rt * std::sin(a1)));
    v.insert(v.end(), {float(rr * std::cos(a1)), float(rr * std::sin(a1))});
  }
  v.insert(v.end(), {float(rr), 0});
  return v;
}

// A 60 x 30 plate with round corners of radius 5 and a half-round notch of
// radius 8 in its top side (a concave arc).
std::vector<float> notched_plate() {
  std::vector<float> v = {5, 0, 55, 0};
  pkt::arc_to(v, 5, 1, 55, 5, 60, 5);
  v.insert(v.end(), {60, 25});
  pkt::arc_to(v, 5, 1, 55, 25, 55, 30);
  v.insert(v.end(), {38, 30});
  pkt::arc_to(v, 8, -1, 30, 30, 22, 30);
  v.insert(v.end(), {5, 30});
  pkt::arc_to(v, 5, 1, 5, 25, 0, 25);
  v.insert(v.end(), {0, 5});
  pkt::arc_to(v, 5, 1, 5, 5, 5, 0);
  return v;
}

}  // namespace

TEST(OffsetMitreArcs, AsTheSameContourInFineChords) {
  struct Case {
    std::string name;
    std::vector<float> in;
    float d;
    bool grow;
  };
  const std::vector<Case> cases = {
      {"gear, tips' corners meeting across the gaps", gear(10), 2, true},
      {"gear grown past its teeth", gear(10), 7, true},
      {"gear of 40 teeth", gear(40), 2, true},
      {"gear shrunk", gear(10), 1, false},
      {"notched plate grown", notched_plate(), 3, true},
      {"notched plate shrunk", notched_plate(), 2, false},
      {"slot grown", pkt::slot(20, 5), 2, true},
  };
  for (const Case& c : cases)
    for (const bool reversed : {false, true}) {
      std::vector<float> in = c.in;
      if (reversed) {
        // The same contour the other way round (arcs turn the other way).
        geo_flipo(in.data(), int(in.size() / 2));
      }
      const Result arcs = offset(in, c.d, c.grow), fine = offset(chords(in, 2e-5), c.d, c.grow);
      const std::string what = c.name + (reversed ? ", clockwise" : "");
      ASSERT_EQ(arcs.err, 0) << what;
      ASSERT_EQ(fine.err, 0) << what;
      EXPECT_GT(arcs.arcs, 0) << what << ": the arcs stay arcs";
      EXPECT_NEAR(arcs.area, fine.area, 1e-3 * fine.area) << what;
    }
}

// Fine chords of small half circles shrunk by more than their radius: the
// moved chords cross each other many times over; the offset still answers.
TEST(OffsetMitreArcs, FineChordsShrunkPastTheirRadiusStillOffset) {
  std::vector<float> bumps;
  const int k = 24;
  const double R = 60;
  for (int i = 0; i < k; ++i) {
    const double a0 = 2 * pkt::kPi * i / k, a1 = 2 * pkt::kPi * (i + 1) / k;
    const double x0 = R * std::cos(a0), y0 = R * std::sin(a0), x1 = R * std::cos(a1), y1 = R * std::sin(a1);
    if (i == 0) bumps.insert(bumps.end(), {float(x0), float(y0)});
    pkt::arc_to(bumps, float(std::hypot(x1 - x0, y1 - y0) / 2), 1, float((x0 + x1) / 2), float((y0 + y1) / 2),
                float(x1), float(y1));
  }
  const std::vector<float> fine = chords(bumps, 1e-3);
  const double whole = std::fabs(geo_clock(pkt::rp(fine), int(fine.size() / 2)));
  const Result r = offset(fine, 12, false);
  ASSERT_EQ(r.err, 0);
  EXPECT_GT(r.area, 0.5 * whole);
  EXPECT_LT(r.area, whole);
}
