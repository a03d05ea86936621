// The road of a bevelled part, through the program's frame: a plate with a
// square hole and bevel marks is drawn, its hole bevelled at 30 degrees
// and its outline stretch by stretch (30, 20 and 25 degrees, the tilt
// changing at straight joins and at open corners), saved into a model,
// ordered twice, nested (one copy mirrored), cut automatically and written
// through the shipped G-code post. The interpreter runs the program: its
// moves have the cutting list's lengths and torch starts, and each feed
// move's tilt is its stretch's angle (0 elsewhere, negated on the mirrored
// copy). Through ESSI, which cannot tilt the torch, the program is refused.
// With VEXO_SHOTS set to a folder the screen is taken at the main steps
// (import -window root; run under Xvfb with the xcb platform).
#include <gtest/gtest.h>

// The NC writer names a function like a Qt macro: it comes before Qt.
#include "nc_test_util.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autocut.h"
#include "bevel.h"
#include "bevelrun.h"
#include "corekit.h"
#include "cutlist.h"
#include "drawmod.h"
#include "mainfrm.h"
#include "ncmod.h"
#include "ordflat.h"
#include "outlines.h"
#include "partkit.h"
#include "prefkit.h"
#include "savepart.h"
#include "geoedit.h"
#include "krngeo.h"
#include "shapestore.h"
#include "testapp.h"
#include "vexodlg.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStepMs = 30000;

void settle() {
  CMainFrame* f = GetMainFrame();
  if (f && !QTest::qWaitFor([f] { return !f->barsPending(); }, kStepMs)) ADD_FAILURE() << "the bars were not built";
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

QWidget* bar_button(int id) {
  CMainFrame* f = GetMainFrame();
  if (!f) return nullptr;
  for (QToolBar* tb : f->findChildren<QToolBar*>())
    for (QAction* a : tb->actions())
      if (a->data().toInt() == id && a->isVisible())
        if (QWidget* w = tb->widgetForAction(a); w && w->isVisible()) return w;
  return nullptr;
}

::testing::AssertionResult press(int id) {
  settle();
  QWidget* button = nullptr;
  if (!QTest::qWaitFor([&] { return (button = bar_button(id)) != nullptr; }, kStepMs))
    return ::testing::AssertionFailure() << "no shown button carries command " << id;
  QTest::mouseClick(button, Qt::LeftButton);
  settle();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult choose(int bar, const QString& text) {
  settle();
  QComboBox* c = nullptr;
  int i = -1;
  const bool found = QTest::qWaitFor(
      [&] {
        CMainFrame* f = GetMainFrame();
        QToolBar* tb = f ? f->toolBar(bar) : nullptr;
        c = nullptr;
        if (tb)
          for (QAction* a : tb->actions())
            if (auto* cb = qobject_cast<QComboBox*>(tb->widgetForAction(a))) c = cb;
        i = c ? c->findText(text, Qt::MatchFixedString) : -1;
        return i >= 0;
      },
      kStepMs);
  if (!found) return ::testing::AssertionFailure() << "bar " << bar << " offers no " << text.toStdString();
  c->setCurrentIndex(i);
  emit c->activated(i);
  settle();
  return ::testing::AssertionSuccess();
}

// The screen taken into the shots folder, when one is given.
void shot(const std::string& what) {
  const char* dir = getenv("VEXO_SHOTS");
  if (!dir || !*dir) return;
  settle();
  const std::string cmd = "import -window root '" + std::string(dir) + "/nc52-" + what + ".png' 2>/dev/null";
  if (system(cmd.c_str()) != 0) ADD_FAILURE() << "no screen taken: " << cmd;
}

std::string boxes() {
  std::string s;
  for (const auto& m : vxtest::host().shown)
    if (m.level >= 1) s += vxtest::u8(m.text) + "\n";
  vxtest::host().shown.clear();
  return s;
}

// A click of the left button at a drawing point.
void click(float x, float y) {
  krn_input_move(x + 1, y + 1);
  krn_input_move(x, y);
  krn_input_button(1, 1, x, y);
  krn_input_button(0, 1, x, y);
  settle();
}

// The tilt each feed move of the cutting list asks for, in order (moves
// with a length only): 0 but on the bevel paths, where the stored bevel item
// of the placement's part says it (negated on a mirrored placement).
std::vector<double> wanted_tilts() {
  std::vector<double> out;
  cutl::Reader r;
  double x = r.at(0).x, y = r.at(0).y;
  bool on = false;
  for (const cutl::Element& e : r.elements()) {
    std::vector<double> tilt;  // by the path record's index from path_begin
    if (e.code == CC_ITEM && e.item_records[0].x >= 1 && !e.heads.empty()) {
      const int u = cutl::as_int(e.item_records[1].x), k = cutl::as_int(e.item_records[2].x);
      const bool mirror = ord_inq_mirin(e.heads[0].part - 1) != 0;
      const GEOITEM* g = ord_spart(u)->getUPartGeoItem(k - 1);
      double cur = 0;
      for (int j = 2; j < g->npts; ++j) {
        const float px = g->pts[2 * j], py = g->pts[2 * j + 1];
        if (px == BEVSTART) {
          cur = std::fabs(py) >= 1000 ? py - 1400 : py;
          if (mirror) cur = -cur;
        } else if (px == BEVEND) {
          cur = 0;
        } else if (px != BEVPOS) {
          tilt.push_back(cur);
        }
      }
    }
    const bool pierce_first = e.code == CC_LEAD_IN || e.code == CC_PATH || e.code == CC_ITEM ||
                              ((e.code == CC_CONTOUR || e.code == CC_COMMON) && !on);
    if (e.code == CC_LEAD_IN || e.code == CC_CONTOUR || e.code == CC_COMMON || e.code == CC_ITEM ||
        e.code == CC_LEAD_OUT) {
      bool first = true;
      for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i) {
        const size_t j = size_t(i - e.path_begin);
        if (r.kind(i) == cutl::Kind::ArcOpen) {
          out.push_back(j + 3 < tilt.size() ? tilt[j + 3] : 0);
          x = r.at(i + 3).x;
          y = r.at(i + 3).y;
          i += 3;
          first = false;
          continue;
        }
        if (r.kind(i) != cutl::Kind::Point) continue;
        const RealPoint p = r.at(i);
        if (!(first && pierce_first) && std::hypot(p.x - x, p.y - y) > 1e-6) out.push_back(j < tilt.size() ? tilt[j] : 0);
        first = false;
        x = p.x;
        y = p.y;
      }
      on = e.code != CC_LEAD_OUT;
    }
  }
  return out;
}

}  // namespace

TEST(RoadBevel, ABevelledPartIsCutWithItsTorchTilted) {
  CMainFrame* f = test_frame();
  ASSERT_NE(f, nullptr);
  bk::ScriptedUiHost& host = vxtest::host();
  vxw::DialogScript::clear();
  host.answers = {1};  // millimetres
  Init_Settings();
  boxes();
  ASSERT_TRUE(press(APP_START));
  {
    VexoModel m;
    m.name = u"BEVROAD.mod";
    ASSERT_TRUE(partkit::write_file(bk::global_name(m.name, VXF_MODELS), m));
  }
  ASSERT_TRUE(press(APP_GEOMETRY));
  ASSERT_TRUE(choose(10, QStringLiteral("BEVROAD")));
  n_geomet_free();
  // A plate 200 x 100 with a square hole of side 30, a bevel mark on the
  // hole, two at x 150 on the outline's bottom and top edges and two on its
  // right-hand corners.
  n_dataln1(0, 0, 200, 0, 1);
  n_dataln1(200, 0, 200, 100, 1);
  n_dataln1(200, 100, 0, 100, 1);
  n_dataln1(0, 100, 0, 0, 1);
  n_dataln1(45, 35, 75, 35, 1);
  n_dataln1(75, 35, 75, 65, 1);
  n_dataln1(75, 65, 45, 65, 1);
  n_dataln1(45, 65, 45, 35, 1);
  n_datapt1(60, 35, 1);
  n_datapt1(150, 0, 1);
  n_datapt1(150, 100, 1);
  n_datapt1(200, 0, 1);
  n_datapt1(200, 100, 1);
  {
    // The view fitted to the drawing, as Full Screen does.
    float l[4];
    n_limgeo(&l[0], &l[1], &l[2], &l[3]);
    FULL_Func();
    n_drogeo_w();
  }
  set_part_nameTB(u"BEVEL1");
  // The part bevel's settings: thickness 10 (in the thickness list), leads
  // 1 of 5, turn radius 5.
  bool listed = false;
  for (int i = 0; i < get_UserThick_Num(); ++i) listed = listed || std::fabs(get_UserThick(i) - 10) < 0.01f;
  if (!listed) add_UserThick(10);
  set_UserReal(71, 10);
  set_UserInt(27, 1);
  set_UserInt(28, 1);
  set_UserInt(29, 1);
  set_UserReal(67, 5);
  set_UserReal(68, 5);
  set_UserReal(69, 5);
  set_UserReal(70, 30);
  set_UserInt(51, 0);
  set_UserReal(83, 2);     // run-off and minimum turn radius
  set_UserReal(84, 150);   // turn limit
  set_UserReal(40, 0.01f); // mark tolerance
  shot("drawn");

  // Bevel: the hole first (a mark on it), then the outline, its three
  // stretches at 30, 20 and 30 degrees.
  // Contour 0 finishes the part.
  auto command = [](int id) {
    int menu = -1;
    return GuiDllOnCommand(&id, &menu);
  };
  vxw::DialogScript::push({5109, {{311, "30"}}, true});
  ASSERT_EQ(command(912), 1) << boxes();
  // The hole: from the pick to its mark at the run's values, the stretch
  // after the mark asked (30); then the Bevel dialog again.
  vxw::DialogScript::push({5116, {{351, "30"}}, true});
  vxw::DialogScript::push({5109, {{311, "30"}}, true});
  click(61, 35);  // on the side that carries the hole's mark
  EXPECT_EQ(drawmod::bevel_run().done, 1) << boxes();
  // The outline: its stretches asked from the mark at (150, 100): 30 round
  // the left to the mark at (150, 0), 20 to the corner, 25 up the
  // right-hand side, 30 along the top back to the mark (the tilt changes
  // at the straight joins with a turn and at the two open corners with
  // run-offs).
  vxw::DialogScript::push({5116, {{351, "30"}}, true});
  vxw::DialogScript::push({5116, {{351, "20"}}, true});
  vxw::DialogScript::push({5116, {{351, "25"}}, true});
  vxw::DialogScript::push({5116, {{351, "30"}}, true});
  drawmod::set_save_part_runner([] {
    SavePartState& s = drawmod::save_state();
    s.name = u"BEVEL1";
    s.material = u"STEEL";
    s.quantity = 1;
    return 1;
  });
  host.answers = {0};
  click(100, 0);
  drawmod::set_save_part_runner(nullptr);
  EXPECT_EQ(vxw::DialogScript::pending(), 0u) << "every stretch asked";
  shot("bevelled");
  EXPECT_EQ(drawmod::bevel_run_busy(), 0) << boxes();
  ASSERT_TRUE(press(APP_ORDER));
  ASSERT_TRUE(choose(10, QStringLiteral("BEVROAD")));
  const int mp = mod_part_number(u"BEVEL1");
  ASSERT_GE(mp, 0) << "the part is in the model";
  int kind19 = 0;
  for (int k = 0; k < mod_part(mp)->getItemCount(); ++k) kind19 += mod_part(mp)->getItem(k)->kind == GK_BEVELCUT;
  EXPECT_EQ(kind19, 2) << "the hole's and the outline's bevel paths";
  {
    // The outline's 25 degree stretch begins after the link at the corner
    // with a run-off point 2 (UserReal 83) along its piece, and its piece is
    // split 2 before the open corner where it ends.
    int checked = 0;
    for (int k = 0; k < mod_part(mp)->getItemCount(); ++k) {
      const ModelItem* m = mod_part(mp)->getItem(k);
      if (m->kind != GK_BEVELCUT || m->pairs.size() < 4 || m->pairs[1] != 0) continue;  // the outline's (contour 0)
      const std::vector<float>& pts = m->pairs;
      const int npts = int(pts.size() / 2);
      std::vector<int> plain;
      int start = -1, end = -1;
      for (int j = 2; j < npts; ++j) {
        const float px = pts[2 * size_t(j)];
        if (px == BEVSTART && pts[2 * size_t(j) + 1] == 25) start = int(plain.size());
        if (px == BEVEND && start >= 0 && end < 0) end = int(plain.size());
        if (vx_is_arc_marker(px)) j += 2;  // (radius, direction) and centre
        else if (!vx_is_bevel_marker(px)) plain.push_back(j);
      }
      ASSERT_GT(start, 0);
      ASSERT_GE(end, start + 2);
      auto dist = [&](int a, int b) {
        const size_t i = 2 * size_t(plain[size_t(a)]), j = 2 * size_t(plain[size_t(b)]);
        return std::hypot(pts[i] - pts[j], pts[i + 1] - pts[j + 1]);
      };
      EXPECT_EQ(pts[2 * size_t(plain[size_t(start - 1)] + 1)], BEVPOS) << "the piece's first point marked";
      EXPECT_NEAR(dist(start - 1, start), 2, 1e-3) << "run-off point";
      EXPECT_NEAR(dist(end - 2, end - 1), 2, 1e-3) << "split before the corner";
      ++checked;
    }
    EXPECT_EQ(checked, 1);
  }
  vxw::DialogScript::push({5138, {{10508, QStringLiteral("BEVROAD1")}}, true});
  vxw::DialogScript::push({5171, {{10540, QStringLiteral("P3000X1500")}}, true});
  ASSERT_TRUE(press(11523));
  ASSERT_TRUE(ord_is_order());
  host.keyins = {u"2"};
  ASSERT_TRUE(press(10454));
  host.keyins.clear();
  ASSERT_EQ(ord_inq_npart(), 1);
  ASSERT_TRUE(press(APP_NEST));
  ASSERT_TRUE(press(410));
  ASSERT_EQ(ord_inq_nparts(), 2) << boxes();
  // The second copy turned over (mirrored the other way from the first),
  // moved back into the box it held.
  float b0[4], b1[4];
  ord_getpin_lim(1, 0, &b0[0], &b0[1], &b0[2], &b0[3]);
  const int mirrored = ord_inq_mirin(0) ? 0 : 1;
  ord_set_mirin(1, mirrored);
  ord_getpin_lim(1, 0, &b1[0], &b1[1], &b1[2], &b1[3]);
  ord_set_xin(1, ord_xin(1) + b0[0] - b1[0], ord_yin(1) + b0[1] - b1[1]);
  ASSERT_NE(ord_inq_mirin(0), ord_inq_mirin(1));
  shot("nested");

  ASSERT_TRUE(press(APP_CUT));
  vxw::DialogScript::push({5117, {}, true});
  ASSERT_TRUE(press(9114));
  int contours = 0, items = 0;
  {
    cutl::Reader r;
    for (const cutl::Element& e : r.elements()) {
      contours += e.code == CC_CONTOUR;
      items += e.code == CC_ITEM;
    }
  }
  ASSERT_NE(ord_inq_mirin(0), ord_inq_mirin(1)) << "one copy turned over";
  EXPECT_EQ(contours, 0) << "no contour is cut square as well";
  EXPECT_EQ(items, 4) << "two bevel paths per copy";
  const nctest::Tot want = nctest::list_totals();
  const std::vector<double> tilts = wanted_tilts();
  shot("cut");

  // NC through ESSI: refused with its message, nothing written.
  ASSERT_TRUE(press(APP_NC));
  ASSERT_TRUE(choose(24, QStringLiteral("ESSI")));
  boxes();
  vxw::DialogScript::push({5146, {}, true});
  host.answers = {1};
  ASSERT_TRUE(press(10601));
  const std::string refused = boxes();
  EXPECT_NE(refused.find("cannot tilt the torch"), std::string::npos) << refused;

  // NC through GCODE: the interpreter runs it.
  ASSERT_TRUE(choose(24, QStringLiteral("GCODE")));
  vxw::DialogScript::push({5146, {}, true});
  host.answers = {1};
  ASSERT_TRUE(press(10601));
  wchar16 nc_path[VX_MAX_PATH] = {0};
  nc_file_name(nc_path);
  const std::string nc_file = bk::path8(nc_path);
  ASSERT_TRUE(fs::exists(nc_file)) << nc_file << "\n" << boxes();
  const std::string text = vxtest::read_bytes(nc_file);
  // The copies tilt the torch to opposite sides.
  EXPECT_NE(text.find("(BEVEL 30.000"), std::string::npos) << text;
  EXPECT_NE(text.find("(BEVEL -30.000"), std::string::npos) << text;
  if (getenv("VEXO_SHOTS")) {
    // The program's text on the screen, in the NC module's text view.
    QTimer::singleShot(1500, [] {
      shot("program");
      if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->accept();
    });
    const bool automatic = vxw::DialogScript::automatic();
    vxw::DialogScript::setAutomatic(false);
    krn_set_ascii_file(nc_path);
    DispASCII(100672);
    krn_set_ascii_file(u"");
    vxw::DialogScript::setAutomatic(automatic);
  }
  if (!nctest::have_rs274()) {
    EXPECT_FALSE(nctest::in_ci()) << "rs274 is installed in CI";
    return;
  }
  const nctest::Rs274 r = nctest::run_rs274(nc_file);
  ASSERT_TRUE(r.ok) << r.output;
  EXPECT_EQ(r.tot.starts, want.starts);
  EXPECT_NEAR(r.tot.cut, want.cut, 0.01);
  EXPECT_EQ(r.tot.arcs, want.arcs);
  std::vector<nctest::FeedMove> moves;
  for (const nctest::FeedMove& m : r.feeds)
    if (m.length > 1e-6) moves.push_back(m);
  ASSERT_EQ(moves.size(), tilts.size());
  int tilted = 0;
  for (size_t i = 0; i < moves.size(); ++i) {
    EXPECT_NEAR(moves[i].tilt, tilts[i], 0.001) << "feed move " << i << " to " << moves[i].x << ", " << moves[i].y;
    tilted += tilts[i] != 0;
  }
  EXPECT_GT(tilted, 8) << "both copies' outlines are cut tilted";
  ASSERT_TRUE(press(APP_START));
}
