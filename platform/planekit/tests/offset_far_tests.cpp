// Offsets of contours far from the origin, where the float rounding of the
// coordinates is larger than the offset's own small tolerances.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pk_test_util.h"

namespace {

// k bumps round a circle of radius R about (ox, oy), counter-clockwise: each
// bump a half circle bulging out, then one bulging in, on the chords of the
// circle. Consecutive bumps meet at a slight corner.
std::vector<float> bumps(int k, double R, double ox, double oy) {
  std::vector<float> v;
  for (int i = 0; i < k; ++i) {
    const double a0 = 2 * pkt::kPi * i / k, a1 = 2 * pkt::kPi * (i + 0.5) / k, a2 = 2 * pkt::kPi * (i + 1) / k;
    const double x0 = R * std::cos(a0), y0 = R * std::sin(a0), x1 = R * std::cos(a1), y1 = R * std::sin(a1);
    const double x2 = R * std::cos(a2), y2 = R * std::sin(a2), r = std::hypot(x1 - x0, y1 - y0) / 2;
    if (i == 0) v.insert(v.end(), {float(ox + x0), float(oy + y0)});
    pkt::arc_to(v, float(r), 1, float(ox + (x0 + x1) / 2), float(oy + (y0 + y1) / 2), float(ox + x1), float(oy + y1));
    pkt::arc_to(v, float(r), -1, float(ox + (x1 + x2) / 2), float(oy + (y1 + y2) / 2), float(ox + x2), float(oy + y2));
  }
  return v;
}

struct Shrunk {
  int err = -1;
  double area = 0;
};

Shrunk shrink(const std::vector<float>& pairs, float d, int code) {
  pkt::XY a(pairs);
  int n = a.n(), on = 40 * n, err = -1, old = 1;
  std::vector<float> ox(static_cast<size_t>(on)), oy(static_cast<size_t>(on));
  GET_KODTOL(&old);
  SET_KODTOL(&code);
  TRYIFF(&d, a.x.data(), a.y.data(), &n, ox.data(), oy.data(), &on, &err);
  SET_KODTOL(&old);
  Shrunk s;
  s.err = err;
  std::vector<float> p;
  for (int i = 0; i < on; ++i) p.insert(p.end(), {ox[size_t(i)], oy[size_t(i)]});
  if (on > 0) s.area = std::fabs(geo_clock(pkt::rp(p), on));
  return s;
}

}  // namespace

// Small S-shaped bumps far from the origin shrunk a little: the result is
// the whole contour moved in, with the area a smooth closed curve keeps
// (A - d P + pi d^2), not "nothing left".
TEST(OffsetsFarOut, SmallArcsFarFromTheOriginShrink) {
  struct Case {
    int k;
    double R, o;
    float d;
  };
  for (const Case& c : {Case{300, 900, 0, 0.5f}, Case{300, 900, 500, 0.5f}, Case{300, 300, 1500, 0.5f},
                        Case{600, 1800, 0, 0.5f}, Case{300, 900, 0, 0.1f}, Case{100, 300, 0, 0.5f}}) {
    const std::vector<float> in = bumps(c.k, c.R, c.o, c.o);
    const int n = int(in.size() / 2);
    const double area = std::fabs(geo_clock(pkt::rp(in), n));
    const double per = geo_lenst_p(in.data(), n);
    const double want = area - c.d * per + pkt::kPi * c.d * c.d;
    for (int code : {1, 2}) {
      const Shrunk s = shrink(in, c.d, code);
      ASSERT_EQ(s.err, 0) << c.k << " bumps on R " << c.R << " at " << c.o << " code " << code;
      EXPECT_NEAR(s.area, want, 0.01 * c.d * per) << c.k << " bumps on R " << c.R << " at " << c.o << " code " << code;
    }
  }
}
