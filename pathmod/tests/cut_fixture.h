// A small nest for the cutting module's tests and a checker of the lists they
// produce, read back with the typed cutting-list reader.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "leads.h"
#include "module_ids.h"
#include "nest_fixture.h"
#include "order.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_internal.h"
#include "planekit.h"
#include "testsupport.h"
#include "viewkit.h"

namespace cuttest2 {

// How many times the message of this number was shown (its text, or
// "Message N" where the message file has none).
inline int times_shown(long number) {
  const wchar16* t = GetVexoMessage(number);
  std::u16string want = *t ? std::u16string(t) : std::u16string();
  if (want.empty())
    for (char c : "Message " + std::to_string(number)) want.push_back(char16_t(c));
  int n = 0;
  for (const auto& m : vxtest::host().shown) n += m.text == want;
  return n;
}

// Takes the cut that starts at the list's first contour (record 9) as the
// duplicate section.
inline void take_first_cut_as_section() {
  int flag = 0, first = 0, last = 0;
  float feeds[10];
  ASSERT_EQ(cut_section_bounds(9, 9, &flag, &first, &last, feeds), 0);
  cut_set_Locd1(first);
  cut_set_Locd2(last);
  cut_set_Ledup(flag);
}

// The order's plate framed as the box from lo to hi.
inline void frame_plate(RealPoint lo, RealPoint hi) {
  const RealPoint frame[] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}, {lo.x, lo.y}};
  getCurOrder()->setFrameP(5, frame);
}

// The Cut module entered on an 800 x 600 window that shows lo to hi.
inline void enter_cut_module(RealPoint lo = {-20, -20}, RealPoint hi = {420, 220}) {
  cg_resize(800, 600);
  cg_set_window(lo.x, lo.y, hi.x, hi.y);
  Cut();
  ASSERT_EQ(krn_do_app_cb(APP_CUT), 1);
  ASSERT_EQ(krn_app_start(APP_CUT), 1);
}

// The order's plate framed from (-20, -20) to (400, 200), seen at about 1.9
// pixels a millimetre, and the Cut module entered on it.
inline void enter_framed_cut_module() {
  frame_plate({-20, -20}, {400, 200});
  enter_cut_module();
}

// Lead descriptor of kinds and values.
inline CUTSETDSC dsc(int kin, std::initializer_list<float> pin, int kout, std::initializer_list<float> pout,
                     int direction = 1) {
  CUTSETDSC d{};
  d.kin = kin;
  int k = 0;
  for (float v : pin) d.pin[k++] = v;
  d.kout = kout;
  k = 0;
  for (float v : pout) d.pout[k++] = v;
  d.kkw = direction;
  return d;
}

// The same leads for outer contours, holes and extra contours.
inline void set_leads(const CUTSETDSC& d) {
  ord_setExtern(&d);
  ord_setIntern(&d);
  ord_setExtra(&d);
}

// A hole of a rectangle part: its corners (x0, y0) and (x1, y1).
struct HoleBox {
  float x0, y0, x1, y1;
};

// A w x h rectangle part with its corner at the origin and rectangular
// holes (anything with x0, y0, x1, y1).
template <class Holes = std::vector<HoleBox>>
UPart* rect_part(const std::u16string& name, float w, float h, const Holes& holes = {}) {
  auto* p = new UPart;
  p->setUPartName(name);
  auto rc = [](float x0, float y0, float x1, float y1) {
    return ordtest::contour({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  };
  p->addInternal(rc(0, 0, w, h), rc(0, 0, w, h));
  for (const auto& r : holes) p->addInternal(rc(r.x0, r.y0, r.x1, r.y1), rc(r.x0, r.y0, r.x1, r.y1));
  return p;
}

// The plate test part with a stored cut path from (10, 40) to (90, 40).
inline UPart* plate_part_with_stored_path() {
  UPart* u = nesttest::plate_part();
  auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  const float v[] = {0, 0, 0, 0, 10, 40, 90, 40};
  g->intgm = GK_CUT;
  g->kodgm = 1;
  g->npts = 4;
  g->pts = static_cast<float*>(utl_malloc(sizeof v));
  std::memcpy(g->pts, v, sizeof v);
  u->addGeo(g);
  return u;
}

// Distance of a point from a marker list (arcs kept).
inline double dist_to(const std::vector<RealPoint>& path, RealPoint p) {
  int seg = 0;
  float t = 0, fx = 0, fy = 0;
  return geo_closst(&path[0].x, int(path.size()), p.x, p.y, &seg, &t, &fx, &fy);
}

inline bool near(RealPoint a, RealPoint b, double tol = 1e-3) {
  return std::hypot(double(a.x) - b.x, double(a.y) - b.y) < tol;
}

// A contour cut as read back from the list.
struct ReadCut {
  cutl::Element in, section, out;
  std::vector<RealPoint> in_pts, path, out_pts;
};

class CutTest : public nesttest::NestTest {
 protected:
  void SetUp() override {
    NestTest::SetUp();
    cut_set_extra(0);
    ResetCornerCutParam();
  }

  // The outline of the plate part's contour (0 outer, 1 the square hole)
  // moved to a placement at (px, py), as the part defines it.
  static std::vector<RealPoint> outline(int contour, float px, float py) {
    std::vector<RealPoint> r;
    if (contour == 0)
      r = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
    else
      r = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    for (auto& p : r) p = {p.x + px, p.y + py};
    return r;
  }

  // Reads the cuts written from record `from` on; checks their layout: lead-in,
  // section, lead-out closed by 9, each piece meeting the next. With
  // `skip_material` stand-alone material records between cuts are passed over.
  static std::vector<ReadCut> read_cuts(int from, bool skip_material = false) {
    cutl::Reader r;
    std::vector<ReadCut> cuts;
    std::vector<cutl::Element> els;
    for (const auto& e : r.elements())
      if (e.begin >= from && !(skip_material && (e.code == CC_MAT_ABOVE || e.code == CC_MAT_IN))) els.push_back(e);
    EXPECT_EQ(els.size() % 3, 0u) << "lead-in, section, lead-out";
    for (size_t k = 0; k + 2 < els.size(); k += 3) {
      ReadCut c{els[k], els[k + 1], els[k + 2], {}, {}, {}};
      EXPECT_EQ(c.in.code, CC_LEAD_IN);
      EXPECT_EQ(c.section.code, CC_CONTOUR);
      EXPECT_EQ(c.out.code, CC_LEAD_OUT);
      EXPECT_TRUE(c.in.complete && c.section.complete && c.out.complete);
      EXPECT_GE(c.out.close, 0) << "lead-out closed by 9";
      auto pts = [&](const cutl::Element& e) {
        std::vector<RealPoint> v;
        for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i) v.push_back(r.at(i));
        return v;
      };
      c.in_pts = pts(c.in);
      c.path = pts(c.section);
      c.out_pts = pts(c.out);
      for (const auto* v : {&c.in_pts, &c.path, &c.out_pts}) expect_arcs_whole(*v);
      EXPECT_FALSE(c.in_pts.empty());
      EXPECT_GE(c.path.size(), 2u);
      EXPECT_FALSE(c.out_pts.empty());
      if (!c.in_pts.empty() && c.path.size() >= 2 && !c.out_pts.empty()) {
        EXPECT_TRUE(near(c.in_pts.back(), c.path.front())) << "lead-in ends where the section starts";
        EXPECT_TRUE(near(c.out_pts.front(), c.path.back()) || c.out_pts.size() == 1)
            << "lead-out starts where the section ends";
      }
      cuts.push_back(c);
    }
    return cuts;
  }

  // Every arc of a path: start and end at its radius from its centre.
  static void expect_arcs_whole(const std::vector<RealPoint>& v) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (!vx_is_arc_marker(v[i].x)) continue;
      ASSERT_GE(i, 1u);
      ASSERT_LT(i + 3, v.size());
      const float r = v[i + 1].x;
      const RealPoint c = v[i + 2];
      EXPECT_NEAR(std::hypot(v[i - 1].x - c.x, v[i - 1].y - c.y), r, 1e-2) << "arc start";
      EXPECT_NEAR(std::hypot(v[i + 3].x - c.x, v[i + 3].y - c.y), r, 1e-2) << "arc end";
      EXPECT_EQ(std::fabs(v[i + 1].y), 1.0f) << "arc direction";
      i += 3;
    }
  }

  // The section's path is the outline: closed, every point on it, every
  // outline vertex on the path, and of the outline's length.
  static void expect_path_is_outline(const std::vector<RealPoint>& path, const std::vector<RealPoint>& outline) {
    ASSERT_GE(path.size(), 2u);
    EXPECT_TRUE(near(path.front(), path.back())) << "closed";
    for (size_t i = 0; i < path.size(); ++i) {
      if (vx_is_arc_marker(path[i].x)) {
        i += 2;
        continue;
      }
      EXPECT_LT(dist_to(outline, path[i]), 1e-3) << "path point " << i << " on the outline";
    }
    for (size_t i = 0; i < outline.size(); ++i) {
      if (vx_is_arc_marker(outline[i].x)) {
        i += 2;
        continue;
      }
      EXPECT_LT(dist_to(path, outline[i]), 1e-3) << "outline vertex " << i << " on the path";
    }
    EXPECT_NEAR(geo_lenst_p(&path[0].x, int(path.size())), geo_lenst_p(&outline[0].x, int(outline.size())), 1e-2);
  }
 protected:
  // The Cut module entered on the framed plate holding two plate test parts,
  // at (0, 0) and (150, 0), drawn as they are cut, without corner cuts.
  static void two_parts_in_cut_module() {
    ASSERT_NO_FATAL_FAILURE(enter_framed_cut_module());
    set_end_cut_dro(1);
    SetCornerCutParam(0, 0, 0);
    add_part(nesttest::plate_part());
    place(1, 0, 0);
    place(1, 150, 0);
  }
};

}  // namespace cuttest2
