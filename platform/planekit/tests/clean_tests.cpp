#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basekit.h"
#include "pk_test_util.h"

using pkt::arc_to;
using pkt::kPi;

namespace {

// Runs an in-place clean-up on arrays made from pairs and answers the pairs.
std::vector<float> run(void (*f)(float*, float*, int*), const std::vector<float>& in) {
  pkt::XY a(in);
  int n = a.n();
  f(a.x.data(), a.y.data(), &n);
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), {a.x[i], a.y[i]});
  return out;
}

}  // namespace

TEST(Clean, DoubledPointsStraightRunsAndArcs) {
  std::vector<float> arc_after_double = {0, 0, 10, 0, 10.0002f, 0};
  arc_to(arc_after_double, 5, 1, 10, 5, 10, 10);
  std::vector<float> arc_after_double_want = {0, 0, 10, 0};
  arc_to(arc_after_double_want, 5, 1, 10, 5, 10, 10);
  std::vector<float> flat_arc = {0, 0, 10, 0};
  arc_to(flat_arc, 5, 1, 10, 5, 10, 0);
  std::vector<float> tiny_arc = {0, 0, 10, 0};
  arc_to(tiny_arc, 0.0005f, 1, 10.0005f, 0, 10.001f, 0);
  std::vector<float> off_radius = {0, 0, 10, 0};
  arc_to(off_radius, 4, 1, 10, 5, 10, 10);
  std::vector<float> off_radius_want = {0, 0, 10, 0};
  arc_to(off_radius_want, 5, 1, 10, 5, 10, 10);
  struct Case {
    const char* name;
    void (*f)(float*, float*, int*);
    std::vector<float> in, want;
  };
  const Case cases[] = {
      {"doubled points go", geo_double2, {0, 0, 0, 0, 5, 0, 5.0005f, 0, 10, 0}, {0, 0, 5, 0, 10, 0}},
      {"all one point", geo_double2, {1, 1, 1, 1, 1, 1}, {1, 1}},
      {"a doubled arc start", geo_double2, arc_after_double, arc_after_double_want},
      {"a full circle stays", geo_double2, {13, 0, FLARC, 0, 3, 0, 10, 0, 13, 0}, {13, 0, FLARC, 0, 3, 0, 10, 0, 13, 0}},
      {"a flat arc stays in double2", geo_double2, flat_arc, flat_arc},
      {"a flat arc goes in double_a", geo_double_a, flat_arc, {0, 0, 10, 0}},
      {"straight runs", geo_strait, {0, 0, 5, 0, 10, 0, 10, 5, 10, 10, 10.0001f, 15}, {0, 0, 10, 0, 10.0001f, 15}},
      {"a turn back is kept", geo_strait, {0, 0, 10, 0, 5, 0}, {0, 0, 10, 0, 5, 0}},
      {"arcs break straight runs", geo_strait, arc_after_double_want, arc_after_double_want},
      {"tiny arc becomes a segment", geo_chkcir, tiny_arc, {0, 0, 10, 0, 10.001f, 0}},
      {"radius follows the centre", geo_chkcir, off_radius, off_radius_want},
  };
  for (const Case& c : cases) {
    const std::vector<float> out = run(c.f, c.in);
    ASSERT_EQ(out.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.want[i], 1e-5) << c.name << " value " << i;
  }
  // Pairs: geo_strait_p straightens arcs into chords first.
  std::vector<float> p = {0, 0, 10, 0};
  arc_to(p, 5, 1, 15, 0, 20, 0);
  int n = int(p.size() / 2);
  geo_strait_p(p.data(), &n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(p[2], 20);
}

TEST(Clean, KernelEntriesKeepPieceSeparators) {
  pkt::XY a({0, 0, 0, 0, 5, 0, 10, 0, -999, -999, 20, 0, 25, 0, 30, 0, 30, 0});
  int n = a.n();
  DOUBLED(a.x.data(), a.y.data(), &n);
  STRAIT(a.x.data(), a.y.data(), &n);
  const std::vector<float> want = {0, 0, 10, 0, -999, -999, 20, 0, 30, 0};
  ASSERT_EQ(n, 5);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(a.x[i], want[2 * i]);
    EXPECT_EQ(a.y[i], want[2 * i + 1]);
  }
}

TEST(Clean, ShuffleStartsAClosedListAnywhere) {
  struct Case {
    const char* name;
    std::vector<float> in;
    int seg1, insert;
    float t;
    float px, py;
    int n;
  };
  std::vector<float> with_arc = {0, -5, 10, -5};
  arc_to(with_arc, 5, 1, 10, 0, 10, 5);
  with_arc.insert(with_arc.end(), {0, 5, 0, -5});
  const Case cases[] = {
      {"middle of a side", pkt::square(0, 0, 10), 2, 1, 0.5f, 10, 5, 6},
      {"no insert: nearer end", pkt::square(0, 0, 10), 2, 0, 0.7f, 10, 10, 5},
      {"at a vertex", pkt::square(0, 0, 10), 3, 1, 0, 10, 10, 5},
      {"inside an arc: split in two", with_arc, 2, 1, 0.5f, 15, 0, 12},
  };
  for (const Case& c : cases) {
    std::vector<float> v = c.in;
    v.resize(v.size() + 10, 0);
    int n = int(c.in.size() / 2);
    const double len = geo_lenst_p(c.in.data(), n), area = geo_clock(pkt::rp(c.in), n);
    float px, py;
    geo_shuffl_p(v.data(), &n, c.seg1, c.insert, c.t, &px, &py);
    EXPECT_EQ(n, c.n) << c.name;
    EXPECT_NEAR(px, c.px, 1e-5) << c.name;
    EXPECT_NEAR(py, c.py, 1e-5) << c.name;
    EXPECT_NEAR(v[0], c.px, 1e-5) << c.name;
    EXPECT_NEAR(v[2 * n - 2], c.px, 1e-5) << c.name << ": ends on its start";
    EXPECT_NEAR(v[2 * n - 1], c.py, 1e-5) << c.name;
    EXPECT_NEAR(geo_lenst_p(v.data(), n), len, 1e-4) << c.name;
    EXPECT_NEAR(geo_clock(pkt::rp(v), n), area, 1e-3) << c.name;
  }
}

TEST(Clean, ArcsIntoPoints) {
  std::vector<float> v = pkt::slot(20, 5);
  const int n = int(v.size() / 2);
  RealPoint* out = nullptr;
  const int m = geo_ucrtoor_tol(0.01f, 2108, pkt::rp(v), n, &out);
  ASSERT_GT(m, 10);
  ASSERT_NE(out, nullptr);
  for (int i = 0; i < m; ++i) EXPECT_FALSE(out[i].x > 1e24f) << "no marker left";
  EXPECT_EQ(out[0].x, out[m - 1].x) << "closed stays closed";
  EXPECT_EQ(out[0].y, out[m - 1].y);
  EXPECT_NEAR(geo_clock(out, m), 200 + 25 * kPi, 0.01 * geo_perim(pkt::rp(v), n));
  utl_free(out);
  pkt::XY a(v);
  float *ox, *oy;
  int on;
  EXPECT_EQ(geo_crtoor(0.01f, 2119, a.x.data(), a.y.data(), &n, &ox, &oy, &on), m);
  EXPECT_EQ(on, m);
  utl_free(ox);
  utl_free(oy);
  EXPECT_EQ(geo_ucrtoor_tol(0.01f, 2108, pkt::rp(v), 0, &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST(Clean, KernelEntries) {
  int code = 0;
  GET_KODTOL(&code);
  EXPECT_EQ(code, 2) << "normal at load";
  int c3 = 3, bad = 7;
  SET_KODTOL(&c3);
  SET_KODTOL(&bad);
  GET_KODTOL(&code);
  EXPECT_EQ(code, 3);
  pkt::XY a({0, 0, 0.005f, 0, 10, 0});
  int n = 3;
  DOUBLED(a.x.data(), a.y.data(), &n);
  EXPECT_EQ(n, 2) << "the coarse code merges within 0.01";
  int c2 = 2;
  SET_KODTOL(&c2);

  float x1 = 0, y1 = 0, x2 = 10, y2 = 10, x3 = 0, y3 = 10, x4 = 10, y4 = 0, tol = 0, x, y;
  int cnt;
  LINEX(&tol, &x1, &y1, &x2, &y2, &x3, &y3, &x4, &y4, &x, &y, &cnt);
  EXPECT_EQ(cnt, 1);
  XLNLN(&x1, &y1, &x2, &y2, &x3, &y3, &x4, &y4, &x, &y, &cnt);
  EXPECT_EQ(cnt, 1);
  EXPECT_FLOAT_EQ(x, 5);
  pkt::XY sq(pkt::square(0, 0, 10));
  int ns = sq.n(), in;
  float px = 5, py = 5;
  INPOLY(&px, &py, sq.x.data(), sq.y.data(), &ns, &in);
  EXPECT_EQ(in, 1);
  float cx, cy, area;
  CEGRAV(sq.x.data(), sq.y.data(), &ns, &cx, &cy, &area);
  EXPECT_FLOAT_EQ(area, 100);
  EXPECT_FLOAT_EQ(cx, 5);
  float l, b, r, t;
  PARBOX(sq.x.data(), sq.y.data(), &ns, &l, &b, &r, &t);
  EXPECT_EQ(r, 10);
  float ux, uy, len;
  VECTOR(&x1, &y1, &x4, &y4, &ux, &uy, &len);
  EXPECT_FLOAT_EQ(len, 10);
  float ccx = 0, ccy = 0, rr = 10, dir = -1, sx = 10, sy = 0, ex = 0, ey = 10, bx0, by0, bx1, by1;
  BOXARC(&ccx, &ccy, &rr, &dir, &sx, &sy, &ex, &ey, &bx0, &by0, &bx1, &by1);
  EXPECT_EQ(bx0, -10) << "clockwise the long way round";
  EXPECT_EQ(by1, 10);
}
