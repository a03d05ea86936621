// Helpers of the nesting kernel's tests: outlines as marker lists and an
// order with a plate, parts and placements.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../orderstore/tests/order_test_util.h"
#include "nest_kernel.h"
#include "oto_nest.h"
#include "outlines.h"
#include "planekit.h"

namespace nesttest {

// A marker list as two arrays.
struct Ml {
  std::vector<float> x, y;
  int n() const { return int(x.size()); }
  void pt(float px, float py) {
    x.push_back(px);
    y.push_back(py);
  }
  // An arc from the last point to (ex, ey) about (cx, cy).
  void arc(float r, int dir, float cx, float cy, float ex, float ey) {
    pt(FLARC, 0);
    pt(r, float(dir));
    pt(cx, cy);
    pt(ex, ey);
  }
  Ml moved(float dx, float dy) const {
    Ml m = *this;
    for (int i = 0; i < n(); ++i) {
      if (i > 0 && x[size_t(i)] >= 1e24f) {
        i += 2;  // (radius, direction) stays, the centre moves
        m.x[size_t(i)] += dx;
        m.y[size_t(i)] += dy;
        continue;
      }
      m.x[size_t(i)] += dx;
      m.y[size_t(i)] += dy;
    }
    return m;
  }
  std::vector<float> flags() const {
    std::vector<float> f(x.size());
    packmod::contact_flags(x.data(), y.data(), n(), f.data());
    return f;
  }
};

// Closed rectangle, counter-clockwise from its lower left corner.
inline Ml rect(float x0, float y0, float x1, float y1) {
  Ml m;
  m.pt(x0, y0);
  m.pt(x1, y0);
  m.pt(x1, y1);
  m.pt(x0, y1);
  m.pt(x0, y0);
  return m;
}

inline Ml poly(std::initializer_list<RealPoint> pts) {
  Ml m;
  for (const RealPoint& p : pts) m.pt(p.x, p.y);
  m.pt(pts.begin()->x, pts.begin()->y);
  return m;
}

// A full circle of two counter-clockwise arcs, starting at its top.
inline Ml circle(float cx, float cy, float r) {
  Ml m;
  m.pt(cx, cy + r);
  m.arc(r, 1, cx, cy, cx, cy - r);
  m.arc(r, 1, cx, cy, cx, cy + r);
  return m;
}

inline packmod::Contact contact(int mode, const Ml& a, const Ml& b) {
  const std::vector<float> fa = a.flags(), fb = b.flags();
  return packmod::contact_distance(mode, a.x.data(), a.y.data(), a.n(), b.x.data(), b.y.data(), b.n(), fa.data(),
                                   fb.data());
}

inline PartInternal* contour_of(const std::vector<RealPoint>& pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

inline std::vector<RealPoint> square_pts(float x0, float y0, float w, float h) {
  return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}};
}

// An order on a plate of w x h with the nesting kernel's state reset.
class NestOrderTest : public ordtest::OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    packmod::nest_state_reset();
    packmod::nest_state().hooks.message = [this](int level, long number) { messages.push_back({level, number}); };
    packmod::placement_index().clear();
    new_order();
    plate(1000, 500);
  }
  void TearDown() override {
    packmod::nest_state_reset();
    packmod::placement_index().clear();
    OrderTest::TearDown();
  }
  void plate(float w, float h) {
    const float x[5] = {0, w, w, 0, 0}, y[5] = {0, 0, h, h, 0};
    ord_build_plate(x, y, 5);
  }
  // The plate of w x h as the order builds a nested-plate frame: clockwise.
  void box_plate(float w, float h) {
    RealPoint p[5];
    n_boxplt(w, h, p, 0);
    float x[5], y[5];
    for (int i = 0; i < 5; ++i) x[i] = p[i].x, y[i] = p[i].y;
    ord_build_plate(x, y, 5);
  }
  // A unique part from its contours (outer first); answers its number.
  int add_part(const std::vector<std::vector<RealPoint>>& contours) {
    auto* p = new UPart;
    p->setUPartName(u"P" + std::u16string(1, char16_t(u'A' + ord_inq_npart())));
    for (const auto& c : contours) p->addInternal(contour_of(c), contour_of(c));
    ord_AddPart(p);
    return ord_inq_npart();
  }
  // A placement of part number u at (x, y); answers its number.
  int place(int u, float x, float y, float angle = 0) {
    auto* p = new NPart;
    p->setLocin(u);
    p->setIn(x, y);
    p->setAngin(angle);
    ord_AddNestPart(p);
    return ord_inq_nparts();
  }
  // Drives placement n with the given drive outline (part coordinates).
  void drive(int n, const std::vector<RealPoint>& outline) {
    ord_set_ndrive(n);
    std::vector<float> x, y;
    for (const RealPoint& p : outline) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
    ord_set_drv(x.data(), y.data(), int(x.size()));
  }
  std::vector<std::pair<int, long>> messages;
};

// An automatic nesting run without drawing on one plate of 1000 x 500 with
// margin 10 and part distance 5, one head.
inline void one_plate_for_paving() {
  packmod::oto_callbacks() = packmod::OtoCallbacks{};
  packmod::oto_callbacks().draw = false;
  ord_set_nesheds(1);
  ord_set_nesplt(1);
  const float x[5] = {0, 1000, 1000, 0, 0}, y[5] = {0, 0, 500, 500, 0};
  ord_setopl(x, y, 5);
  ord_set_offplt(10);
  ord_set_offdrv(5);
  ord_addplt(5, 2107);
}

}  // namespace nesttest
