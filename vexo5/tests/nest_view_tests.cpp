// The Nest module on the screen: the frame switches to it with an order,
// the view paints the plate, the placed part and the waiting part, and a
// part picked and located by clicks in the view lands on the plate.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QToolBar>
#include <algorithm>

#include "corekit.h"
#include "mainfrm.h"
#include "nestmod.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "shell.h"
#include "testapp.h"
#include "vexoview.h"
#include "viewkit.h"

namespace {

double dist(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}
// A pixel near p drawn in colour c (antialiased lines blend with the
// background).
bool near_colour(const QImage& img, QPoint p, QColor c, QColor bg) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      QColor got = img.pixelColor(p + QPoint(dx, dy));
      if (dist(got, c) < 0.6 * dist(bg, c)) return true;
    }
  return false;
}
QPoint screen(float x, float y) {
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  return {sx, sy};
}
PartInternal* square(float s) {
  auto* c = new PartInternal;
  for (RealPoint p : {RealPoint{0, 0}, RealPoint{s, 0}, RealPoint{s, s}, RealPoint{0, s}, RealPoint{0, 0}})
    c->AddXY(p.x, p.y);
  return c;
}

}  // namespace

TEST(NestView, PaintsPlatePlacedAndWaitingPartsAndNestsByClicks) {
  CMainFrame* f = test_frame();
  EXPECT_EQ(SwitchModule(APP_START), 1);
  std::u16string name = u"NESTV";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}, {0, 0}};
  o->setFrameP(5, plate);
  const float px[5] = {0, 2000, 2000, 0, 0}, py[5] = {0, 0, 1000, 1000, 0};
  ord_build_plate(px, py, 5);
  for (float s : {300.f, 200.f}) {
    auto* part = new UPart;
    part->setUPartName(s > 250 ? u"BIG" : u"SMALL");
    part->addInternal(square(s), square(s));
    o->addUPart(part);
  }
  ord_set_radpa(0, 430);
  ord_set_radpa(1, 290);
  auto* np = new NPart;
  np->setLocin(1);
  np->setIn(100, 100);
  o->addNPart(np);
  ord_set_numpa(0, 1);
  ord_set_numups(0, 0);
  ord_set_numpa(1, 2);
  ord_set_numups(1, 2);
  ord_set_offdrv(5);

  nestmod::register_nest_module();
  ASSERT_EQ(SwitchModule(APP_NEST), 1);
  ASSERT_EQ(nestmod::view().entered, 1);
  // The frame rebuilds its bars (the drive values) on the next turn of the
  // event loop, and the view takes its final size.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  CVexoView* v = f->drawingView();
  QImage img = v->grab().toImage();
  ASSERT_FALSE(img.isNull());
  const QColor bg = img.pixelColor(screen(1500, 700));
  EXPECT_TRUE(near_colour(img, screen(1000, 0), QColor(255, 255, 0), bg)) << "the plate's lower edge";
  EXPECT_TRUE(near_colour(img, screen(400, 250), QColor(255, 255, 255), bg)) << "the placed part's right edge";
  EXPECT_FALSE(near_colour(img, screen(250, 250), QColor(255, 255, 255), bg)) << "inside the placed part";
  ASSERT_EQ(nestmod::waiting_cells().size(), 2u);
  const nestmod::WaitingCell c = nestmod::waiting_cells()[1];
  EXPECT_GT(c.x0, 2000);

  // Pick the small part by a click in its cell, bring it beside the big one
  // and click again: it is set down there.
  QPoint p = screen((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
  QTest::mouseClick(v, Qt::LeftButton, {}, p);
  ASSERT_EQ(ord_inq_ndrive(), 2);
  QTest::mouseMove(v, screen(800, 300));
  QTest::mouseClick(v, Qt::LeftButton, {}, screen(800, 300));
  EXPECT_EQ(ord_inq_ndrive(), 0);
  ASSERT_EQ(ord_inq_nparts(), 2);
  float x0, y0, x1, y1;
  ord_getpin_lim(1, 0, &x0, &y0, &x1, &y1);
  EXPECT_NEAR((x0 + x1) / 2, 800, 3);
  EXPECT_NEAR((y0 + y1) / 2, 300, 3);
  img = v->grab().toImage();
  EXPECT_TRUE(near_colour(img, screen(900, 300), QColor(255, 255, 255), bg)) << "the new part's right edge";
  set_order_changed(0);
  EXPECT_EQ(SwitchModule(APP_START), 1);
  order_free();
}

#include "shapestore.h"

namespace {
struct Window {
  float x0, y0, w, h;
};
Window window_now() {
  Window v{};
  cg_inq_window(&v.x0, &v.y0, &v.w, &v.h);
  return v;
}
void expect_same(const Window& a, const Window& b, const char* what) {
  EXPECT_NEAR(a.x0, b.x0, 1e-2) << what;
  EXPECT_NEAR(a.y0, b.y0, 1e-2) << what;
  EXPECT_NEAR(a.w, b.w, 1e-2) << what;
}
}  // namespace

// The View bar's Full screen fits the module's drawing, and Previous
// Screen takes back a zoom, a wheel turn or a drag with the middle button,
// in Geometry, Nest and Cut; the middle button drags the picture in Nest.
TEST(NestView, FullScreenAndPreviousScreenInGeometryNestAndCut) {
  CMainFrame* f = test_frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  std::u16string name = u"VIEWS";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}, {0, 0}};
  o->setFrameP(5, plate);
  const float px[5] = {0, 2000, 2000, 0, 0}, py[5] = {0, 0, 1000, 1000, 0};
  ord_build_plate(px, py, 5);
  auto* part = new UPart;
  part->setUPartName(u"SQ");
  part->addInternal(square(300), square(300));
  o->addUPart(part);
  ord_set_radpa(0, 430);
  auto* np = new NPart;
  np->setLocin(1);
  np->setIn(100, 100);
  o->addNPart(np);
  ord_set_numpa(0, 1);
  ord_set_numups(0, 0);
  nestmod::register_nest_module();
  set_pref(0);  // the middle button pans
  for (int m : {int(APP_GEOMETRY), int(APP_NEST), int(APP_CUT)}) {
    SCOPED_TRACE(m);
    ASSERT_EQ(SwitchModule(m), 1);
    ASSERT_EQ(get_module(), m);
    if (m == APP_GEOMETRY) n_dataln1(0, 0, 500, 300, 1);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // The commands run from the View bar's buttons (doCommand answers
    // whether the menu changed, not whether the command ran).
    GuiToolBar* view = sessionMgr::GetToolBarByButton(604);
    ASSERT_NE(view, nullptr) << "Full screen is on a bar";
    ASSERT_NE(sessionMgr::GetToolBarByButton(606), nullptr) << "Previous Screen is on a bar";
    f->doCommand(604, view, 0);
    const Window fit = window_now();
    f->doCommand(607, sessionMgr::GetToolBarByButton(607), 0);  // double scale
    EXPECT_NEAR(window_now().w, fit.w / 2, 1e-2);
    f->doCommand(604, view, 0);
    expect_same(window_now(), fit, "Full screen brings the whole drawing back");
    DispatchMouseMove(0, 0, 0, fit.x0 + fit.w / 3, fit.y0 + fit.h / 3);
    DispatchWheel(3, 0, 120, 0, 0);
    DispatchWheel(3, 0, 120, 0, 0);
    ASSERT_LT(window_now().w, fit.w);
    f->doCommand(606, sessionMgr::GetToolBarByButton(606), 0);
    expect_same(window_now(), fit, "Previous Screen takes the wheel turn back");
    // A drag with the middle button moves the picture; Previous Screen
    // takes it back.
    CVexoView* v = f->drawingView();
    const QPoint from = screen(1000, 500), to = from + QPoint(80, 40);
    QTest::mousePress(v, Qt::MiddleButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), v->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::MiddleButton, {}, to);
    EXPECT_EQ(screen(1000, 500), to) << "the grabbed point followed the cursor";
    f->doCommand(606, sessionMgr::GetToolBarByButton(606), 0);
    expect_same(window_now(), fit, "Previous Screen takes the drag back");
  }
  set_order_changed(0);
  EXPECT_EQ(SwitchModule(APP_START), 1);
  order_free();
}

// The Nest module's bars stand alike on every visit, also the bar of the
// drive values, whichever module was visited in between (NC makes none of
// that number, Print makes a bar of its own under it).
TEST(NestView, BarsStandAlikeOnEveryVisit) {
  CMainFrame* f = test_frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  std::u16string name = u"BARS";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}, {0, 0}};
  o->setFrameP(5, plate);
  const float px[5] = {0, 2000, 2000, 0, 0}, py[5] = {0, 0, 1000, 1000, 0};
  ord_build_plate(px, py, 5);
  nestmod::register_nest_module();
  auto rows = [f] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    std::vector<std::pair<std::pair<int, int>, int>> placed;
    for (GuiToolBar* b : krn::shown_bars())
      if (QToolBar* tb = f->toolBar(b->GetBarId()); tb && tb->isVisible())
        placed.push_back({{tb->geometry().y(), tb->geometry().x()}, b->GetBarId()});
    std::sort(placed.begin(), placed.end());
    std::vector<int> ids;
    for (const auto& p : placed) ids.push_back(p.second);
    return ids;
  };
  ASSERT_EQ(SwitchModule(APP_NEST), 1);
  const std::vector<int> first = rows();
  ASSERT_GE(first.size(), 3u);
  for (int between : {int(APP_CUT), int(APP_NC), int(APP_PRINT)}) {
    ASSERT_EQ(SwitchModule(between), 1);
    rows();
    ASSERT_EQ(SwitchModule(APP_NEST), 1);
    EXPECT_EQ(rows(), first) << "after " << between;
  }
  set_order_changed(0);
  EXPECT_EQ(SwitchModule(APP_START), 1);
  order_free();
}
