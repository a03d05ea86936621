// Starts the program, loads an order with a plate, one placed part and
// waiting parts, enters the Nest module by its command and nests parts by
// hand with mouse clicks and keys in the view, the way a user does. Stays
// open for the given number of seconds so that a screenshot can be taken.
//   nest_hand_demo [seconds]
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "corekit.h"
#include "demo_start.h"
#include "mainfrm.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "vexoapp.h"
#include "vexoview.h"
#include "viewkit.h"

namespace {

PartInternal* contour(std::initializer_list<RealPoint> pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

void make_order() {
  std::u16string name = u"HAND1";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {2500, 0}, {2500, 1250}, {0, 1250}, {0, 0}};
  o->setFrameP(5, plate);
  const float px[5] = {0, 2500, 2500, 0, 0}, py[5] = {0, 0, 1250, 1250, 0};
  ord_build_plate(px, py, 5);
  auto* plate_part = new UPart;
  plate_part->setUPartName(u"base");
  plate_part->addInternal(contour({{0, 0}, {600, 0}, {600, 400}, {0, 400}, {0, 0}}),
                          contour({{0, 0}, {600, 0}, {600, 400}, {0, 400}, {0, 0}}));
  o->addUPart(plate_part);
  auto* bracket = new UPart;
  bracket->setUPartName(u"bracket");
  bracket->addInternal(contour({{0, 0}, {500, 0}, {500, 120}, {120, 120}, {120, 300}, {0, 300}, {0, 0}}),
                       contour({{0, 0}, {500, 0}, {500, 120}, {120, 120}, {120, 300}, {0, 300}, {0, 0}}));
  o->addUPart(bracket);
  auto* gusset = new UPart;
  gusset->setUPartName(u"gusset");
  gusset->addInternal(contour({{0, 0}, {350, 0}, {0, 350}, {0, 0}}), contour({{0, 0}, {350, 0}, {0, 350}, {0, 0}}));
  o->addUPart(gusset);
  ord_set_radpa(0, 730);
  ord_set_radpa(1, 600);
  ord_set_radpa(2, 500);
  auto* np = new NPart;
  np->setLocin(1);
  np->setIn(50, 50);
  o->addNPart(np);
  ord_set_numpa(0, 1);
  ord_set_numups(0, 0);
  ord_set_numpa(1, 4);
  ord_set_numups(1, 4);
  ord_set_numpa(2, 3);
  ord_set_numups(2, 3);
  ord_set_offdrv(5);
  set_order_changed(0);
}

QPoint screen(float x, float y) {
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  return {sx, sy};
}

// Answers the program's questions (first start: millimetres) with their
// default button.
void answer_modals() {
  auto* t = new QTimer(qApp);
  QObject::connect(t, &QTimer::timeout, [] { demo::answer_message_box(QApplication::activeModalWidget()); });
  t->start(200);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
  CVexoApp app(argc, argv);
  answer_modals();
  CMainFrame* f = demo::open_frame(app);
  if (!f) return app.ExitInstance(1);
  make_order();
  QTimer::singleShot(300, [&] {
    f->doCommand(APP_NEST, nullptr, 0);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  });
  QTimer::singleShot(1200, [&] {
    CVexoView* v = f->drawingView();
    auto cell_of = [](int part) {
      for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
        if (c.part == part) return screen((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
      return QPoint();
    };
    auto report = [](const char* step) {
      const int d = ord_inq_ndrive();
      float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (d > 0) ord_getpin_lim(d - 1, 0, &x0, &y0, &x1, &y1);
      std::fprintf(stderr, "%s: driven %d box %.1f %.1f %.1f %.1f message %ld\n", step, d, x0, y0, x1, y1,
                   nestmod::last_message());
    };
    // A bracket: picked, turned, run left onto the base part, set down.
    QTest::mouseClick(v, Qt::LeftButton, {}, cell_of(2));
    report("pick");
    QTest::mouseMove(v, screen(1200, 300));
    report("move");
    QTest::keyClick(v, Qt::Key_T);
    report("turn");
    QTest::keyClick(v, Qt::Key_H);  // hold: the cursor aims
    QTest::mouseMove(v, screen(0, 300));
    QTest::keyClick(v, Qt::Key_H);  // the run goes towards the cursor
    report("run");
    QTest::mouseClick(v, Qt::LeftButton, {}, screen(0, 300));
    report("locate");
    // A gusset: picked, mirrored and set down.
    QTest::mouseClick(v, Qt::LeftButton, {}, cell_of(3));
    QTest::keyClick(v, Qt::Key_M);
    QTest::mouseMove(v, screen(1500, 300));
    QTest::mouseClick(v, Qt::LeftButton, {}, screen(1500, 300));
    report("gusset");
    // A bracket paved: picked, placed in the upper left, the Pave command
    // (its dialog answered: rows and columns, horizontal first) and the
    // preview of the matrix up to the cursor.
    nestmod::dialogs().pave = [](int* kind, int* priority, int* group) {
      *kind = 1, *priority = 1, *group = 1;
      return 1;
    };
    QTest::mouseClick(v, Qt::LeftButton, {}, cell_of(2));
    QTest::mouseMove(v, screen(350, 1050));
    krn_set_current_context_cursor_loc(350, 1050);
    f->doCommand(nestmod::kCmdPave, nullptr, 0);
    QTest::mouseMove(v, screen(1800, 1100));
    const nestmod::PaveView& pv = nestmod::pave_view();
    int preview = 0;
    for (const vk::Item& it : vk::items()) preview += it.overlay == nestmod::kPaveOverlay;
    std::fprintf(stderr, "pave: mode %d, %d x %d, pitches %.1f %.1f, limit %d, copies shown %d\n", n_get_kurmod(),
                 pv.cols, pv.rows, pv.along, pv.across, pv.limit, preview);
    std::fprintf(stderr, "placements %d, driven %d, bracket left %d, gusset left %d, message %ld\n",
                 ord_inq_nparts(), ord_inq_ndrive(), ord_numups(1), ord_numups(2), nestmod::last_message());
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      float x0, y0, x1, y1;
      ord_getpin_lim(i, 0, &x0, &y0, &x1, &y1);
      std::fprintf(stderr, "  placement %d: %.1f %.1f %.1f %.1f\n", i + 1, x0, y0, x1, y1);
    }
  });
  QTimer::singleShot(3000, [] {
    int preview = 0;
    for (const vk::Item& it : vk::items()) {
      preview += it.overlay == nestmod::kPaveOverlay;
      if (it.overlay == nestmod::kPaveOverlay && !it.segs.empty())
        std::fprintf(stderr, "  copy from %.1f %.1f colour %d segs %zu\n", it.segs[0].x0, it.segs[0].y0, it.color,
                     it.segs.size());
    }
    std::fprintf(stderr, "later: pave mode %d, copies shown %d, items %zu\n", get_pave_mode(), preview,
                 vk::items().size());
  });
  QTimer::singleShot(seconds * 1000, [&] { app.quit(); });
  app.exec();
  return app.ExitInstance(0);
}
