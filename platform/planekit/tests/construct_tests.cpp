#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basekit.h"
#include "pk_test_util.h"

namespace {

void expect_vals(const float* got, const std::vector<float>& want, const char* name, const char* what) {
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 2e-3) << name << ": " << what << " " << i;
}

}  // namespace

TEST(Constructions, FilletsOfLinesAndArcs) {
  const float c45 = 3.605551f;  // sqrt(13)
  struct Case {
    const char* name;
    int kinds;  // 0 line-line, 1 line-arc, 2 arc-arc
    std::vector<float> a;
    float pax, pay;
    std::vector<float> b;
    float pbx, pby, r;
    int result;
    std::vector<float> arc, a_out, b_out;
  };
  const Case cases[] = {
      {"square corner", 0, {0, 0, 10, 0}, 5, 0, {10, 0, 10, 10}, 10, 5, 2, 0,
       {2, 1, 8, 2, 8, 0, 10, 2}, {0, 0, 8, 0}, {10, 2, 10, 10}},
      {"lines that stop short are lengthened", 0, {0, 0, 8, 0}, 5, 0, {10, 2, 10, 10}, 10, 5, 1, 0,
       {1, 1, 9, 1, 9, 0, 10, 1}, {0, 0, 9, 0}, {10, 1, 10, 10}},
      {"radius too large", 0, {0, 0, 10, 0}, 5, 0, {10, 0, 10, 10}, 10, 5, 20, -1, {}, {}, {}},
      {"parallel lines", 0, {0, 0, 10, 0}, 5, 0, {0, 5, 10, 5}, 5, 5, 1, -1, {}, {}, {}},
      {"line and arc", 1, {0, 0, 20, 0}, 2, 0, {5, 1, 10, 8, 5, 8, 15, 8}, 6, 5, 2, 0,
       {2, 1, 6.394449f, 2, 6.394449f, 0, 7.424f, 3.714f}, {0, 0, 6.394449f, 0},
       {5, 1, 10, 8, 5, 8, 7.424f, 3.714f}},
      {"two arcs from outside", 2, {5, 1, 0, 0, 5, 0, -5, 0}, 0, 5, {5, 1, 12, 0, 17, 0, 7, 0}, 12, 5, 2, 0,
       {2, 1, 6, c45, 4.285714f, 2.575394f, 7.714286f, 2.575394f},
       {5, 1, 0, 0, 4.285714f, 2.575394f, -5, 0}, {5, 1, 12, 0, 17, 0, 7.714286f, 2.575394f}},
  };
  for (const Case& c : cases) {
    float arc[8] = {}, ao[8] = {}, bo[8] = {};
    int res;
    if (c.kinds == 0)
      res = geo_flnln(c.a.data(), c.pax, c.pay, c.b.data(), c.pbx, c.pby, c.r, arc, ao, bo);
    else if (c.kinds == 1)
      res = geo_flnar(c.a.data(), c.pax, c.pay, c.b.data(), c.pbx, c.pby, c.r, arc, ao, bo);
    else
      res = geo_farar(c.a.data(), c.pax, c.pay, c.b.data(), c.pbx, c.pby, c.r, arc, ao, bo);
    ASSERT_EQ(res, c.result) << c.name;
    if (res != 0) continue;
    expect_vals(arc, c.arc, c.name, "arc");
    expect_vals(ao, c.a_out, c.name, "first item");
    expect_vals(bo, c.b_out, c.name, "second item");
  }
}

TEST(Constructions, FilletsWithPolylines) {
  const float ln[4] = {0, 0, 10, 0};
  pkt::XY pl({10, -5, 10, 5, 20, 5});
  for (bool at_end : {false, true}) {
    float arc[8], lo[4], *ox = nullptr, *oy = nullptr;
    int on = 0;
    const int res = (at_end ? geo_alntst : geo_flnst)(ln, 2, 0, pl.x.data(), pl.y.data(), pl.n(), 10, 3, 1, arc,
                                                      lo, &ox, &oy, &on);
    ASSERT_EQ(res, 0) << at_end;
    expect_vals(arc, {1, 1, 9, 1, 9, 0, 10, 1}, "line and polyline", "arc");
    expect_vals(lo, {0, 0, 9, 0}, "line and polyline", "line");
    ASSERT_EQ(on, 3);
    EXPECT_NEAR(ox[0], 10, 1e-5);
    EXPECT_NEAR(oy[0], 1, 1e-5);
    EXPECT_NEAR(ox[2], 20, 1e-5);
    utl_free(ox);
    utl_free(oy);
  }
  // Two polylines meeting at a corner.
  pkt::XY a({0, 10, 0, 0, 10, 0}), b({10, 0, 10, 10, 20, 10});
  float arc[8], *x1, *y1, *x2, *y2;
  int n1, n2;
  ASSERT_EQ(geo_fstst(a.x.data(), a.y.data(), 3, 5, 0, b.x.data(), b.y.data(), 3, 10, 5, 2, arc, &x1, &y1, &n1,
                      &x2, &y2, &n2),
            0);
  expect_vals(arc, {2, 1, 8, 2, 8, 0, 10, 2}, "two polylines", "arc");
  ASSERT_EQ(n1, 3);
  EXPECT_NEAR(x1[2], 8, 1e-5);
  ASSERT_EQ(n2, 3);
  EXPECT_NEAR(y2[0], 2, 1e-5);
  for (float* p : {x1, y1, x2, y2}) utl_free(p);
  float *z = reinterpret_cast<float*>(1), *w = nullptr;
  int nz = 7, nw = 7;
  EXPECT_EQ(geo_fstst(a.x.data(), a.y.data(), 3, 5, 0, b.x.data(), b.y.data(), 3, 10, 5, 50, arc, &z, &w, &nz, &x2,
                      &y2, &n2),
            -1)
      << "a radius that does not fit";
  EXPECT_EQ(z, nullptr);
  EXPECT_EQ(nz, 0);
  (void)nw;
}

TEST(Constructions, ChamfersAndNotches) {
  const float l1[4] = {0, 0, 10, 0}, l2[4] = {10, 0, 10, 10}, par[4] = {0, 5, 10, 5};
  struct Case {
    const char* name;
    int (*f)(const float*, float, float, const float*, float, float, float, float, float*, float*, float*);
    const float* b;
    float v1, v2;
    int result;
    std::vector<float> cut, a_out, b_out;
  };
  auto notch = [](const float* a, float pax, float pay, const float* b, float pbx, float pby, float r, float,
                  float* arc, float* ao, float* bo) { return geo_notch(a, pax, pay, b, pbx, pby, r, arc, ao, bo); };
  const Case cases[] = {
      {"chamfer by distances", geo_chamfd, l2, 2, 3, 0, {8, 0, 10, 3}, {0, 0, 8, 0}, {10, 3, 10, 10}},
      {"chamfer by angle", geo_chamfa, l2, 2, float(pkt::kPi / 4), 0, {8, 0, 10, 2}, {0, 0, 8, 0}, {10, 2, 10, 10}},
      {"notch", notch, l2, 2, 0, 0, {2, -1, 10, 0, 8, 0, 10, 2}, {0, 0, 8, 0}, {10, 2, 10, 10}},
      {"chamfer longer than the line", geo_chamfd, l2, 11, 3, -1, {}, {}, {}},
      {"parallel lines", geo_chamfd, par, 2, 3, -1, {}, {}, {}},
      {"angle that closes no triangle", geo_chamfa, l2, 2, float(pkt::kPi / 2), -1, {}, {}, {}},
  };
  for (const Case& c : cases) {
    float cut[8], ao[4], bo[4];
    const int res = c.f(l1, 2, 0, c.b, 10, 8, c.v1, c.v2, cut, ao, bo);
    ASSERT_EQ(res, c.result) << c.name;
    if (res != 0) continue;
    expect_vals(cut, c.cut, c.name, "cut");
    expect_vals(ao, c.a_out, c.name, "first line");
    expect_vals(bo, c.b_out, c.name, "second line");
  }
}

TEST(Constructions, TangentCircles) {
  float r = 0, cx = 0, cy = 0, t1x, t1y, t2x, t2y;
  // Triangle with legs 12 and 9: its incircle has radius 3 at (3, 3).
  const float a[4] = {0, 0, 12, 0}, b[4] = {12, 0, 0, 9}, c[4] = {0, 9, 0, 0};
  ASSERT_EQ(geo_ar3lin(a, b, c, 3, 2, &r, &cx, &cy), 0);
  EXPECT_NEAR(r, 3, 1e-4);
  EXPECT_NEAR(cx, 3, 1e-4);
  EXPECT_NEAR(cy, 3, 1e-4);
  const float par[4] = {0, 5, 10, 5};
  EXPECT_EQ(geo_ar3lin(a, par, par, 3, 2, &r, &cx, &cy), -1);

  const float c1[8] = {5, 0, 0, 0, 5, 0, 5, 0}, c2[8] = {5, 0, 12, 0, 17, 0, 17, 0};
  ASSERT_EQ(geo_ta2cir(c1, c2, 2, 6, 4, &cx, &cy, &t1x, &t1y, &t2x, &t2y), 0);
  EXPECT_NEAR(cx, 6, 1e-4);
  EXPECT_NEAR(cy, 3.605551, 1e-4);
  EXPECT_NEAR(t1x, 4.285714, 1e-4);
  EXPECT_NEAR(t2x, 7.714286, 1e-4);
  EXPECT_EQ(geo_ta2cir(c1, c2, 0.5f, 6, 4, &cx, &cy, &t1x, &t1y, &t2x, &t2y), -1) << "the gap is wider";

  const float arc[8] = {5, 1, 10, 8, 5, 8, 15, 8};
  ASSERT_EQ(geo_talncr(a, arc, 2, 6, 2, &cx, &cy, &t1x, &t1y, &t2x, &t2y), 0);
  EXPECT_NEAR(cx, 6.394449, 1e-4);
  EXPECT_NEAR(cy, 2, 1e-4);

  ASSERT_EQ(geo_arptln(5, a, 0, 10, 1, 5, &cx, &cy, &t1x, &t1y), 0);
  EXPECT_NEAR(cx, 0, 1e-3);
  EXPECT_NEAR(cy, 5, 1e-4);
  EXPECT_NEAR(t1y, 0, 1e-4);
  ASSERT_EQ(geo_arptar(2, c1, 0, 9, 0, 7, &cx, &cy, &t1x, &t1y), 0);
  EXPECT_NEAR(cx, 0, 1e-3);
  EXPECT_NEAR(cy, 7, 1e-4);

  // Three unit circles on an equilateral triangle of side 4: the small circle
  // between them.
  const float s3 = float(2 * std::sqrt(3.0));
  const float u1[8] = {1, 0, 0, 0, 1, 0, 1, 0}, u2[8] = {1, 0, 4, 0, 5, 0, 5, 0}, u3[8] = {1, 0, 2, s3, 3, s3, 3, s3};
  const double rc = 4 / std::sqrt(3.0);
  ASSERT_EQ(geo_ta3cir(u1, u2, u3, 2, 1.2f, &r, &cx, &cy), 0);
  EXPECT_NEAR(r, rc - 1, 1e-4);
  EXPECT_NEAR(cx, 2, 1e-4);
  EXPECT_NEAR(cy, rc / 2, 1e-4);
}
