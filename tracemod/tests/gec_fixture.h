// Common start of the geocut module's tests: an empty drawing and cutting
// list, the default settings, a 100 x 75 mm window on 800 x 600 pixels (the
// pick aperture is 1.5 mm), and readers of the records the module writes.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "corekit.h"
#include "cutlist.h"
#include "gecstate.h"
#include "prefkit.h"
#include "shapestore.h"
#include "testsupport.h"
#include "tracemod.h"
#include "viewkit.h"

namespace gectest {

// One record of the cutting list, with a readable form for failures.
struct Rec {
  float x, y;
};
inline std::ostream& operator<<(std::ostream& o, const Rec& r) {
  if (r.x == CUT23) return o << "(" << int(r.y) << ")";
  if (r.x == FLARC) return o << "arc";
  return o << "(" << r.x << ", " << r.y << ")";
}

inline std::vector<Rec> records() {
  std::vector<Rec> r;
  for (int i = 0; i < cut_inq_npct(); ++i) r.push_back({cut_xct(i), cut_yct(i)});
  return r;
}

inline std::string dump() {
  std::ostringstream o;
  for (const Rec& r : records()) o << r << " ";
  return o.str();
}

// The control codes of the list in order (30, 31, 32).
inline std::vector<int> codes() {
  std::vector<int> c;
  for (const Rec& r : records())
    if (r.x == CUT23) c.push_back(int(r.y));
  return c;
}

// The item named after each (30) and (31) marker.
inline std::vector<int> items_named() {
  std::vector<int> v;
  const auto r = records();
  for (size_t k = 0; k + 1 < r.size(); ++k)
    if (r[k].x == CUT23 && (int(r[k].y) == 30 || int(r[k].y) == 31)) v.push_back(int(r[k + 1].x));
  return v;
}

inline int line(float x1, float y1, float x2, float y2) { return n_dataln1(x1, y1, x2, y2, -1); }
inline int arc(float r, int dir, float cx, float cy, float sx, float sy, float ex, float ey) {
  return n_dataar1(r, dir, cx, cy, sx, sy, ex, ey, -1);
}
inline int circle(float r, float cx, float cy) { return n_dataar1(r, 0, cx, cy, cx + r, cy, cx + r, cy, -1); }
inline int polyline(std::vector<float> pairs) { return n_datast1(pairs.data(), int(pairs.size() / 2), -1); }

inline bool near(float ax, float ay, float bx, float by, double tol = 1e-3) {
  return std::hypot(double(ax) - bx, double(ay) - by) < tol;
}

class GecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    n_geomet_free();
    free_undo();
    cut_freect();
    set_koges(17);
    gec::reset_state();
    gec::index_attach();
    set_gec_end_draw(1);
    cg_resize(800, 600);
    cg_set_window(-10, -10, 100, 75);
    vxtest::host().shown.clear();
    vxtest::host().answers.clear();
  }
  void TearDown() override {
    gec::index_detach();
    gec::saved_drop();
    cut_freect();
    n_geomet_free();
    free_undo();
    user_defaults();
  }

  // Leads of the kinds and lengths, kerf box selection (0 left, 1 right, 2 none).
  static void leads(int in_kind, float in_len, int out_kind, float out_len) {
    Set_Cec_Pre_Attr(in_kind, in_len, out_kind, out_len);
  }
  static void no_leads() { Set_Cec_Pre_Attr(1, 0, 0, 0); }
  static void kerf(int selection) { gec::st().kerf_sel = selection; }
  // The drawing as it stands is the saved drawing (as after a load).
  static void loaded() { gec::saved_renew(); }

  // How many times the message of this number was shown.
  static int shown(long number) {
    const std::u16string want = GetVexoMessage(number);
    int n = 0;
    for (const auto& m : vxtest::host().shown) n += !want.empty() && m.text == want;
    return n;
  }
};

}  // namespace gectest
