// One part, one cut: an order of the sample parts cut by a fully automatic
// batch run and again by the Cut module's automatic cut, and each part cut
// in Geocut, give every contour the same direction of travel.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "basekit.h"
#include "batchmod.h"
#include "corekit.h"
#include "cutlist.h"
#include "gecstate.h"
#include "lessonkit.h"
#include "ncpost.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "outlines.h"
#include "partkit.h"
#include "pathdlg.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "planekit.h"
#include "plates.h"
#include "prefkit.h"
#include "qtapp.h"
#include "run_engine.h"
#include "shapestore.h"
#include "testsupport.h"
#include "tracemod.h"
#include "vexodlg.h"
#include "viewkit.h"

namespace fs = std::filesystem;

namespace {

// (unique part, contour) -> sense of travel of its cut (+1 counter-clockwise,
// -1 clockwise), for every contour section of the current cutting list; a
// part cut in two placements must be cut the same way in both.
using Senses = std::map<std::pair<int, int>, int>;

Senses cut_senses() {
  Senses m;
  const RealPoint* l = cut_get_ct_list();
  for (const cutl::Element& e : cutl::Reader().elements()) {
    if (e.code != CC_CONTOUR || e.heads.empty() || e.path_begin < 0) continue;
    const int placement = e.heads[0].part - 1;
    const int sense = geo_clock(l + e.path_begin, e.path_end - e.path_begin) > 0 ? 1 : -1;
    const std::pair<int, int> key{ord_inq_locin(placement), e.heads[0].second};
    const auto [at, fresh] = m.emplace(key, sense);
    EXPECT_TRUE(fresh || at->second == sense) << "part " << key.first << " contour " << key.second
                                              << " cut both ways on one plate";
  }
  return m;
}

class SameCut : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    set_UserMilim(1);
    JournApiSetMode(0);
    batchmod::reset_for_tests();
    clear_ao_lists();
    ASSERT_EQ(n_rmodel(u"SAMPLES", 2115), MOD_READ);
    const fs::path orders(bk::path8(get_global_path(VXF_ORDERS)));
    for (const auto& e : fs::directory_iterator(orders))
      if (e.path().filename().string().rfind("SAME", 0) == 0) fs::remove(e.path());
  }
  void TearDown() override {
    order_free();
    clear_ao_lists();
    krn_set_auto_run(0);
    gec::index_detach();
    n_geomet_free();
    cut_freect();
  }
};

// The contours of a model part as drawing items: lines, arcs and circles.
void draw_part(const ModelPart& p) {
  for (int k = 0; k < p.getContourCount(); ++k) {
    const std::vector<RealPoint>& q = p.getContour(k)->points();
    for (size_t i = 0; i + 1 < q.size(); ++i) {
      if (vx_is_arc_marker(q[i + 1].x) && i + 4 < q.size()) {
        const RealPoint rd = q[i + 2], c = q[i + 3], e = q[i + 4];
        n_dataar1(rd.x, int(rd.y), c.x, c.y, q[i].x, q[i].y, e.x, e.y, -1);
        i += 3;
        continue;
      }
      if (std::hypot(q[i + 1].x - q[i].x, q[i + 1].y - q[i].y) > 1e-4f)
        n_dataln1(q[i].x, q[i].y, q[i + 1].x, q[i + 1].y, -1);
    }
  }
}

// A point 0.3 mm off contour k of the part, on the part's side: inside the
// outer contour, outside a hole.
RealPoint part_side_pick(const ModelPart& p, int k) {
  const std::vector<RealPoint>& q = p.getContour(k)->points();
  const std::vector<RealPoint>& outer = p.getContour(0)->points();
  for (size_t i = 0; i + 1 < q.size(); ++i) {
    const RealPoint a = q[i], b = q[i + 1];
    float nx = 0, ny = 0;
    RealPoint m{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
    if (vx_is_arc_marker(b.x)) {
      // The middle of the arc, pushed along its radius.
      if (i + 4 >= q.size()) break;
      const RealPoint c = q[i + 3], e = q[i + 4];
      const double r = std::hypot(a.x - c.x, a.y - c.y);
      if (r < 1e-3) continue;
      const double a0 = std::atan2(a.y - c.y, a.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
      double sweep = a1 - a0;
      if (q[i + 2].y < 0) {
        while (sweep >= 0) sweep -= 2 * M_PI;
      } else {
        while (sweep <= 0) sweep += 2 * M_PI;
      }
      const double mid = a0 + sweep / 2;
      nx = float(std::cos(mid)), ny = float(std::sin(mid));
      m = RealPoint{float(c.x + r * nx), float(c.y + r * ny)};
      i += 3;
    } else {
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      if (len < 1) continue;
      nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
    }
    for (float s : {0.3f, -0.3f}) {
      const RealPoint t{m.x + s * nx, m.y + s * ny};
      const bool in_contour = geo_inpoly(t.x, t.y, q.data(), int(q.size())) != 0;
      const bool in_part = geo_inpoly(t.x, t.y, outer.data(), int(outer.size())) != 0;
      if (k == 0 ? in_contour : (!in_contour && in_part)) return t;
    }
  }
  ADD_FAILURE() << "no pick beside contour " << k;
  return {0, 0};
}

// The sense of each geocut contour (30) ... (32) of the cutting list, in order.
std::vector<int> geocut_senses() {
  std::vector<int> v;
  std::vector<RealPoint> path;
  bool in = false;
  for (int i = 0; i < cut_inq_npct(); ++i) {
    const RealPoint r{cut_xct(i), cut_yct(i)};
    if (r.x == CUT23) {
      const int code = int(r.y);
      if (code == 30) in = true, path.clear();
      if (code == 30 || code == 31) ++i;  // the (item, kerf) pair
      if (code == 32 && in) {
        v.push_back(geo_clock(path.data(), int(path.size())) > 0 ? 1 : -1);
        in = false;
      }
      continue;
    }
    if (in) path.push_back(r);
  }
  return v;
}

TEST_F(SameCut, OneOrderCutsEveryContourOneWayOnEveryRoad) {
  // The batch road: every sample part, one copy each, fully automatic.
  ASSERT_GE(model_ndets(), 2);
  for (int i = 0; i < model_ndets(); ++i) {
    ModelPart* p = mod_part(i);
    BatchEntry e;
    e.name = p->getPartName();
    e.model = u"SAMPLES";
    e.material = p->getPartMaterial();
    e.thickness = p->getPartThickness();
    e.quantity = 1;
    e.index = i;
    ASSERT_EQ(add_ao_info(&e, AO_RIGHT_PARTS), i + 1);
    if (i == 0) ASSERT_EQ(add_def_plate(u"SHEET", e.material.c_str(), e.thickness, 1, 3000, 1500), 1);
  }
  AutordSettings& s = batchmod::settings();
  wchar16 post[70] = {0};
  n_repost(1, post);
  s.list = u"SAME";
  s.base = u"";
  s.post = post;
  s.post_number = 1;
  s.run_mode = 1;
  s.view = 0;
  s.heads[0] = 1;
  s.heads[1] = 0;
  int out = 0;
  run_au_order(u"SAME", &out);
  ASSERT_EQ(out, 2115);
  std::u16string name = u"SAME01";
  name.resize(70, 0);
  ASSERT_EQ(reorder(name.data(), 1, 2108), 0);
  ASSERT_EQ(ord_inq_nparts(), model_ndets()) << "every part nested";
  const Senses batch = cut_senses();
  int contours = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    int total = 0, inner = 0;
    n_get_maxns(i, &total, &inner);
    contours += inner + 1;
  }
  ASSERT_EQ(int(batch.size()), contours) << "every contour cut";
  // The order the run wrote says the direction it was cut in: the outer and
  // inner classes counter-clockwise, as the Cut module shows an order whose
  // direction was never set.
  EXPECT_EQ(ord_getExtern()->kkw, 1);
  EXPECT_EQ(ord_getIntern()->kkw, 1);
  for (const auto& [key, sense] : batch) EXPECT_EQ(sense, 1) << "part " << key.first << " contour " << key.second;

  // The Cut module's road: the same order cut again by its Auto Cut (its
  // dialog lives in the Cut module's dialog library, which the program links).
  int (*volatile keep_dialogs)(void) = cut_run_autocut_dialog;
  ASSERT_NE(keep_dialogs, nullptr);
  krn_set_auto_run(0);
  vxtest::host().answers = {1};  // restart the cut
  ASSERT_EQ(app_cut(), 0);
  restart_cutt();
  ASSERT_LT(cut_inq_npct(), 9) << "the batch's cut taken back";
  vxw::DialogScript::push({5117, {}, true});
  int failed = 0, errors = 0, bits = 0, close = 0;
  automatic_cutting(0, &failed, &errors, &bits, &close);  // the Auto Cut command's road
  EXPECT_EQ(vxw::DialogScript::pending(), 0u) << "the Automatic cutting dialog ran";
  EXPECT_EQ(failed, 0);
  const Senses cut = cut_senses();
  EXPECT_EQ(cut, batch) << "the Cut module cuts every contour as the batch run did";

  // Geocut: each part drawn; each contour picked on the part's side with the
  // kerf on the side the Cut module's path leaves it (the waste side: right
  // of a counter-clockwise outer contour, left of a counter-clockwise hole).
  std::map<int, int> unique_of_model;
  for (int u = 0; u < ord_inq_npart(); ++u) {
    wchar16 part[80] = {0};
    ord_get_detpa(u, part);
    unique_of_model[mod_part_number(part)] = u;
  }
  order_free();
  cut_freect();
  set_koges(17);
  cg_resize(800, 600);
  for (int i = 0; i < model_ndets(); ++i) {
    const ModelPart& p = *mod_part(i);
    SCOPED_TRACE(bk::to_utf8(p.getPartName()));
    n_geomet_free();
    cut_freect();
    gec::reset_state();
    gec::index_attach();
    set_gec_end_draw(1);
    draw_part(p);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    n_limgeo(&x0, &y0, &x1, &y1);
    cg_set_window(x0 - 10, y0 - 10, x1 + 10, y1 + 10);
    gec::saved_renew();
    Set_Cec_Pre_Attr(1, 3, 1, 2);
    ASSERT_TRUE(unique_of_model.count(i));
    const int u = unique_of_model[i];
    for (int k = 0; k < p.getContourCount(); ++k) {
      const int sense = cut.at({u + 1, k});
      gec::st().kerf_sel = (k == 0) == (sense > 0) ? 1 : 0;
      const RealPoint pick = part_side_pick(p, k);
      geocut_pick(pick.x, pick.y);
      end_selection();
    }
    const std::vector<int> got = geocut_senses();
    for (int k = 0; k < p.getContourCount(); ++k)
      EXPECT_EQ(got[size_t(k)], cut.at({u + 1, k})) << "contour " << k << " in Geocut";
    gec::index_detach();
  }
}

}  // namespace
