// Screen check of the cut modes with tasks of their own in the running
// program: the Cut module is entered through its button on a plate of three
// placements; the first part is cut by clicks, its cut is copied onto the
// second in Duplicate mode by a click, and the third is cut piecewise in
// Two-point mode by two clicks. Screenshots are taken ("import"), so run it
// under a display, e.g.
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/cut_modes_check <folder>
// It answers 0 when all three parts were cut.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "nc_fixture_order.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "autocut.h"
#include "corekit.h"
#include "cutlist.h"
#include "mainfrm.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "pathmod.h"
#include "prefkit.h"
#include "screen_check.h"
#include "vexoapp.h"
#include "vexoview.h"
#include "viewkit.h"

namespace fs = std::filesystem;

namespace {

std::string& g_out = screencheck::out_dir();
using screencheck::click_command;
using screencheck::shot;

CVexoView* view() {
  CMainFrame* f = GetMainFrame();
  return f ? f->findChild<CVexoView*>() : nullptr;
}

bool click_world(float x, float y) {
  CVexoView* v = view();
  if (!v) return false;
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(sx, sy));
  return true;
}

void report(const char* what) {
  cutl::Reader r;
  int sections = 0;
  for (const auto& e : r.elements()) sections += e.code == CC_CONTOUR;
  printf("%s: mode %d, sections %d, records %d, cut numbers %d %d %d\n", what, cut_get_Inout_mode(), sections,
         cut_inq_npct(), ord_inq_kutnum(0), ord_inq_kutnum(1), ord_inq_kutnum(2));
}

// Answers a message box that a step may open, printing its text.
void answer_messages() {
  if (QWidget* d = QApplication::activeModalWidget()) {
    for (QLabel* l : d->findChildren<QLabel*>()) printf("message: %s\n", l->text().toUtf8().constData());
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
      QTest::mouseClick(b, Qt::LeftButton);
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_out = argc > 1 ? argv[1] : "/tmp/cut_modes_check";
  fs::create_directories(g_out);
  screencheck::prepare_user();
  CVexoApp app(argc, argv);
  if (!screencheck::open_frame(app)) return 2;
  std::u16string name = u"PLATE3";
  ncfix::make_order(name, u"GCODE", false);
  // Two more placements of the same part beside the first (at 10, 10).
  for (float x : {130.f, 250.f}) {
    auto* np = new NPart;
    np->setLocin(1);
    np->setIn(x, 10);
    np->setKutnum(0);
    getCurOrder()->addNPart(np);
  }
  for (int i = 0; i < 3; ++i) ord_set_radpa(i, 120);
  printf("order written: %d\n", ncfix::write_and_free());
  krn_set_current_order_name(name.c_str());
  int rc = 1;
  QTimer::singleShot(1500, [] { printf("cut module button: %d\n", click_command(APP_CUT)); });
  QTimer::singleShot(2500, [] { answer_messages(); });
  QTimer::singleShot(3500, [] {
    if (CVexoView* v = view()) QTest::keyClick(v, Qt::Key_0);
    cg_set_window(0, -40, 370, 140);
    if (CVexoView* v = view()) v->update();
    QApplication::processEvents();
    // The first part by hand in the usual mode: its hole, then its outline.
    printf("click hole: %d\n", click_world(50, 29.5f));
    printf("click outline: %d\n", click_world(60, 10.3f));
  });
  QTimer::singleShot(4500, [] {
    report("first part cut");
    shot("1-first-part.png");
    // Its cut is the duplicate section; Duplicate mode from the menu's
    // command, then a click on the second placement.
    int flag = 0, first = 0, last = 0;
    float feeds[10];
    printf("section bounds: %d\n", cut_section_bounds(9, 9, &flag, &first, &last, feeds));
    cut_set_Locd1(first);
    cut_set_Locd2(last);
    cut_set_Ledup(flag);
    printf("duplicate mode: %d\n", gui_exec_msg(9134));
    printf("click second part: %d\n", click_world(180, 10.3f));
  });
  QTimer::singleShot(5500, [] {
    answer_messages();
    report("duplicated");
    shot("2-duplicate.png");
    printf("two-point mode: %d\n", gui_exec_msg(9132));
    printf("click first point: %d\n", click_world(270, 10.3f));
  });
  QTimer::singleShot(6500, [] {
    shot("3-two-point-first-pick.png");
    printf("click second point: %d\n", click_world(349.7f, 60));
  });
  QTimer::singleShot(7500, [&] {
    answer_messages();
    report("two-point piece");
    shot("4-two-point.png");
    rc = ord_inq_kutnum(0) > 0 && ord_inq_kutnum(1) > 0 && ord_inq_kutnum(2) > 0 ? 0 : 1;
    if (CMainFrame* f = GetMainFrame()) f->close();
    QCoreApplication::exit(rc);
  });
  app.exec();
  app.ExitInstance(rc);
  return rc;
}
