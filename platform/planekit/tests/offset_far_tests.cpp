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

// Bumps whose inner half circles shrink to arcs of about 0.02 mm: at their
// joints the offsets miss each other by the rounding of the coordinates, so
// the circle about the joint is laid in, and a bridge may leave a spur of a
// few micrometres. Judged within that rounding the contour still shrinks
// as a whole.
TEST(OffsetsFarOut, TinyArcsLeftByTheShrinkStillClose) {
  const std::vector<float> in = bumps(300, 100, 700, 700);
  const int n = int(in.size() / 2);
  const double area = std::fabs(geo_clock(pkt::rp(in), n));
  const double per = geo_lenst_p(in.data(), n);
  for (float d : {0.49f, 0.5f, 0.51f}) {
    const double want = area - d * per + pkt::kPi * d * d;
    for (int code : {1, 2}) {
      const Shrunk s = shrink(in, d, code);
      ASSERT_EQ(s.err, 0) << "d " << d << " code " << code;
      EXPECT_NEAR(s.area, want, 0.01 * d * per) << "d " << d << " code " << code;
    }
  }
}

// The same bumps as an open chain, offset to the inside: its offset runs
// on to the chain's last element, as the offset of the closed chain does,
// where the crossing of two offsets at a joint is lost in the rounding of
// the coordinates.
TEST(OffsetsFarOut, OpenChainOfSmallArcsRunsToItsEnd) {
  const std::vector<float> in = bumps(500, 1500, 0, 0);
  pkt::XY a(in);
  for (int corner : {0, 1}) {
    std::vector<float> len;
    for (int closed : {0, 1}) {
      int n = a.n(), on = 40 * n, err = -1, side = -1;
      float d = 2;
      std::vector<float> ox(static_cast<size_t>(on)), oy(static_cast<size_t>(on));
      OFFSET(a.x.data(), a.y.data(), &n, &closed, &corner, &side, &d, ox.data(), oy.data(), &on, &err);
      ASSERT_EQ(err, 0) << "corner " << corner << " closed " << closed;
      std::vector<float> p;
      for (int i = 0; i < on; ++i) p.insert(p.end(), {ox[size_t(i)], oy[size_t(i)]});
      len.push_back(float(geo_lenst_p(p.data(), on)));
    }
    EXPECT_NEAR(len[0], len[1], 0.01 * len[1]) << "corner " << corner;
  }
}

namespace {

// Outlines a remnant search grows at plate coordinates (a few thousand):
// polygons with a few slight corners. Their offsets close with the exact
// tolerances; judging pieces within the rounding of the coordinates kept
// pieces that lie nearer to the outline than the distance, which changed
// the sharp result of the first and left nothing of the second.
const std::vector<float> kPlateOutlineA = {
      0x1.9b69fep+11f, 0x1.7513f8p+10f, 0x1.ec07d8p+2f, 0x1.7513f8p+10f, 0x1.ec07d8p+2f, 0x1.55b2e6p+10f,
      0x1.c097aap+9f, 0x1.55a354p+10f, 0x1.c097aap+9f, 0x1.2d2b78p+10f, 0x1.c097a2p+9f, 0x1.2d2788p+10f,
      0x1.c2f036p+10f, 0x1.2d10e8p+10f, 0x1.c2f036p+10f, 0x1.c117a8p+9f, 0x1.24fd2p+9f, 0x1.bfd58cp+9f,
      0x1.2047cep+9f, 0x1.ba84f8p+9f, 0x1.ec07d8p+2f, 0x1.b94e78p+9f, 0x1.ec07d8p+2f, 0x1.b3f1dep+9f,
      0x1.2f7e48p+8f, 0x1.b3c3d2p+9f, 0x1.2f7e48p+8f, 0x1.9e7b7p+9f, 0x1.1d319cp+10f, 0x1.9d48p+9f,
      0x1.1d319cp+10f, 0x1.2776f8p+9f, 0x1.1b508ep+10f, 0x1.2306dap+9f, 0x1.750852p+10f, 0x1.22e94p+9f,
      0x1.7689e6p+10f, 0x1.219b4ap+9f, 0x1.c0bf8p+10f, 0x1.2087f2p+9f, 0x1.c0bf8p+10f, 0x1.99351ep+8f,
      0x1.7a65ap+10f, 0x1.96a1dcp+8f, 0x1.780dc4p+10f, 0x1.8c4ae2p+8f, 0x1.0fc886p+10f, 0x1.89e4c8p+8f,
      0x1.0fc886p+10f, 0x1.2e350ap+8f, 0x1.bb70cep+10f, 0x1.2d732ep+8f, 0x1.bb70cep+10f, 0x1.e77a04p+6f,
      0x1.f56508p+9f, 0x1.dd7a04p+6f, 0x1.f56508p+9f, 0x1.ed85c8p+3f, 0x1.f2f7d2p+9f, 0x1.ec07d8p+2f,
      0x1.9b69fep+11f, 0x1.ec07d8p+2f, 0x1.9b69fep+11f, 0x1.7513f8p+10f,
};
const std::vector<float> kPlateOutlineB = {
      0x1.9aaeacp+11f, 0x1.739d58p+10f, 0x1.6ec2cp+10f, 0x1.739d58p+10f, 0x1.6f9d8p+10f, 0x1.71d2ep+10f,
      0x1.6f9d8p+10f, 0x1.2bb9c8p+10f, 0x1.90b23cp+9f, 0x1.2b704ep+10f, 0x1.91bddep+9f, 0x1.2b0086p+10f,
      0x1.91c41ap+9f, 0x1.2afde6p+10f, 0x1.7d2e34p+10f, 0x1.2ab19ap+10f, 0x1.7d2e34p+10f, 0x1.af60bcp+9f,
      0x1.322f2ep+10f, 0x1.af2136p+9f, 0x1.325026p+10f, 0x1.ada4c4p+9f, 0x1.325026p+10f, 0x1.84273ap+9f,
      0x1.76fe8p+10f, 0x1.840852p+9f, 0x1.76fe8p+10f, 0x1.372cb2p+9f, 0x1.325026p+10f, 0x1.35ecb2p+9f,
      0x1.325026p+10f, 0x1.3258fcp+9f, 0x1.321e1ap+10f, 0x1.3086f8p+9f, 0x1.6244d8p+10f, 0x1.30642cp+9f,
      0x1.6244d8p+10f, 0x1.23fd12p+8f, 0x1.9a487cp+9f, 0x1.215854p+8f, 0x1.98111ap+9f, 0x1.1f5f38p+8f,
      0x1.932614p+9f, 0x1.1bc486p+8f, 0x1.8c1c94p+9f, 0x1.17eb58p+8f, 0x1.7e8b18p+9f, 0x1.14ef04p+8f,
      0x1.201b82p+9f, 0x1.145646p+8f, 0x1.21b68cp+9f, 0x1.11282cp+8f, 0x1.242576p+9f, 0x1.0b1cccp+8f,
      0x1.2619eep+9f, 0x1.05146p+8f, 0x1.27aa4cp+9f, 0x1.fe1ad6p+7f, 0x1.28e484p+9f, 0x1.f20f2cp+7f,
      0x1.29d1dp+9f, 0x1.e604c4p+7f, 0x1.2a7842p+9f, 0x1.d9fad8p+7f, 0x1.2ad198p+9f, 0x1.cf2a02p+7f,
      0x1.2ada46p+9f, 0x1.cd78d2p+7f, 0x1.18d8a2p+10f, 0x1.cab38cp+7f, 0x1.1f0b74p+10f, 0x1.c3b7e6p+7f,
      0x1.2254cep+10f, 0x1.ba770ep+7f, 0x1.235d46p+10f, 0x1.b68caep+7f, 0x1.6e1cc2p+10f, 0x1.b1c68cp+7f,
      0x1.6e1cc2p+10f, 0x1.01533ep+4f, 0x1.6e04ccp+10f, 0x1.b153d8p+3f, 0x1.9aaeacp+11f, 0x1.b153d8p+3f,
      0x1.9aaeacp+11f, 0x1.739d58p+10f,
};
// Their sharp growth (tolerance code 2), point for point.
const std::vector<float> kGrownA = {
    0x1.9f64ap+11f, 0x1.7d093cp+10f, -0x1.824efcp+4f, 0x1.7d093cp+10f, -0x1.824efcp+4f, 0x1.4dbe3p+10f,
    0x1.b0ad22p+9f, 0x1.4dae9ep+10f, 0x1.b0ad22p+9f, 0x1.2d2f82p+10f, 0x1.b09ce8p+9f, 0x1.25331p+10f,
    0x1.bafaf2p+10f, 0x1.251c7p+10f, 0x1.bafaf2p+10f, 0x1.d0f9c6p+9f, 0x1.1dcfecp+9f, 0x1.cfbc4ap+9f,
    0x1.19170ap+9f, 0x1.ca67bp+9f, -0x1.824efcp+4f, 0x1.c927aap+9f, -0x1.824efcp+4f, 0x1.a40c4ap+9f,
    0x1.0fa938p+8f, 0x1.a3de3ep+9f, 0x1.0fa938p+8f, 0x1.8e9c94p+9f, 0x1.153c58p+10f, 0x1.8d6924p+9f,
    0x1.153c58p+10f, 0x1.2d4c6cp+9f, 0x1.11f55p+10f, 0x1.258edep+9f, 0x1.163a94p+10f, 0x1.131ep+9f,
    0x1.73618p+10f, 0x1.12ff44p+9f, 0x1.74dca6p+10f, 0x1.11b6ep+9f, 0x1.b8ca3cp+10f, 0x1.10bad6p+9f,
    0x1.b8ca3cp+10f, 0x1.b8bff2p+8f, 0x1.76d72ep+10f, 0x1.b655eep+8f, 0x1.748218p+10f, 0x1.ac0b32p+8f,
    0x1.07d342p+10f, 0x1.a98b1cp+8f, 0x1.07d342p+10f, 0x1.0e68f6p+8f, 0x1.b37b8ap+10f, 0x1.0da71ap+8f,
    0x1.b37b8ap+10f, 0x1.33325cp+7f, 0x1.e57a8p+9f, 0x1.2e325cp+7f, 0x1.e57a8p+9f, 0x1.8951e2p+4f,
    0x1.e07f74p+9f, 0x1.16a012p+3f, 0x1.e9952ep+9f, -0x1.824efcp+4f, 0x1.9f64ap+11f, -0x1.824efcp+4f,
    0x1.9f64ap+11f, 0x1.7d093cp+10f
};
const std::vector<float> kGrownB = {
    0x1.9f140cp+11f, 0x1.7c6818p+10f, 0x1.60d306p+10f, 0x1.7c6818p+10f, 0x1.66d2cp+10f, 0x1.6fd56ep+10f,
    0x1.66d2cp+10f, 0x1.3480acp+10f, 0x1.8459b2p+9f, 0x1.343858p+10f, 0x1.7bf8bp+9f, 0x1.28a38ep+10f,
    0x1.867122p+9f, 0x1.244404p+10f, 0x1.8b55fap+9f, 0x1.223482p+10f, 0x1.746374p+10f, 0x1.21ea92p+10f,
    0x1.746374p+10f, 0x1.c0eeccp+9f, 0x1.27bd8cp+10f, 0x1.c0addep+9f, 0x1.298566p+10f, 0x1.ac219p+9f,
    0x1.298566p+10f, 0x1.7295aep+9f, 0x1.6e33cp+10f, 0x1.7276c6p+9f, 0x1.6e33cp+10f, 0x1.48996ap+9f,
    0x1.298566p+10f, 0x1.47596ap+9f, 0x1.298566p+10f, 0x1.3436f6p+9f, 0x1.273d7p+10f, 0x1.1ef954p+9f,
    0x1.597a18p+10f, 0x1.1ed506p+9f, 0x1.597a18p+10f, 0x1.470042p+8f, 0x1.96825ap+9f, 0x1.447adap+8f,
    0x1.91758p+9f, 0x1.3ffbe6p+8f, 0x1.8dcb9cp+9f, 0x1.3d4c8ep+8f, 0x1.88cf92p+9f, 0x1.3a92bap+8f,
    0x1.7d8d1ep+9f, 0x1.381874p+8f, 0x1.144ab4p+9f, 0x1.376e34p+8f, 0x1.0b60dap+9f, 0x1.0be60ep+8f,
    0x1.14a316p+9f, 0x1.f31f2ap+7f, 0x1.15e1e6p+9f, 0x1.ecef3ep+7f, 0x1.16e262p+9f, 0x1.e6c04ap+7f,
    0x1.17afbp+9f, 0x1.e091d2p+7f, 0x1.1850e8p+9f, 0x1.da63aap+7f, 0x1.18cab2p+9f, 0x1.d435bap+7f,
    0x1.19201ep+9f, 0x1.ce07fep+7f, 0x1.19532ep+9f, 0x1.c7d94ap+7f, 0x1.1a9e3ep+9f, 0x1.874e92p+7f,
    0x1.1837fcp+10f, 0x1.8460ep+7f, 0x1.1cf3aap+10f, 0x1.7f0bd8p+7f, 0x1.1efb0ep+10f, 0x1.79557cp+7f,
    0x1.215a8ep+10f, 0x1.7056fcp+7f, 0x1.655202p+10f, 0x1.6bffbap+7f, 0x1.655202p+10f, 0x1.2a8cdap+4f,
    0x1.63d62cp+10f, -0x1.5a061p+4f, 0x1.9f140cp+11f, -0x1.5a061p+4f, 0x1.9f140cp+11f, 0x1.7c6818p+10f
};

struct Grown {
  int err = -1;
  std::vector<float> pairs;
};

Grown grow(const std::vector<float>& pairs, float d, int code) {
  pkt::XY a(pairs);
  int n = a.n(), on = 40 * n, err = -1, old = 1;
  std::vector<float> ox(static_cast<size_t>(on)), oy(static_cast<size_t>(on));
  GET_KODTOL(&old);
  SET_KODTOL(&code);
  TRYOFF(&d, a.x.data(), a.y.data(), &n, ox.data(), oy.data(), &on, &err);
  SET_KODTOL(&old);
  Grown g;
  g.err = err;
  for (int i = 0; i < on; ++i) g.pairs.insert(g.pairs.end(), {ox[size_t(i)], oy[size_t(i)]});
  return g;
}

}  // namespace

// The tolerance for far-out contours leaves contours that offset with the
// exact tolerances as they were: sharp results point for point, round ones
// by their number of points and area.
TEST(OffsetsFarOut, ContoursThatCloseExactlyKeepTheirResult) {
  struct Case {
    const char* name;
    const std::vector<float>* in;
    float d;
    const std::vector<float>* sharp;
    int round_n;
    double round_area;
  };
  for (const Case& c : {Case{"A", &kPlateOutlineA, 0x1.fd50f2p+4f, &kGrownA, 90, 3529813.906},
                        Case{"B", &kPlateOutlineB, 0x1.1957fep+5f, &kGrownB, 93, 3127402.509}}) {
    const Grown s = grow(*c.in, c.d, 2);
    ASSERT_EQ(s.err, 0) << c.name;
    EXPECT_EQ(s.pairs, *c.sharp) << c.name;
    const Grown r = grow(*c.in, c.d, 1);
    ASSERT_EQ(r.err, 0) << c.name;
    EXPECT_EQ(int(r.pairs.size() / 2), c.round_n) << c.name;
    EXPECT_NEAR(std::fabs(geo_clock(pkt::rp(r.pairs), c.round_n)), c.round_area, 1e-6 * c.round_area) << c.name;
  }
}
