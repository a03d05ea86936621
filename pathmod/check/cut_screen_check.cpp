// Screen check of cutting by hand in the running program: a nested plate
// without a cutting list is made the current order, the Cut module is
// entered through its button, and the part's outline and hole are clicked in
// the view as a user does. Screenshots of the whole display are taken
// (ImageMagick's "import"), so run it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bin/cut_screen_check <folder>
// It answers 0 when both contours were cut.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "nc_fixture_order.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "autocut.h"
#include "corekit.h"
#include "screen_check.h"
#include "cutlist.h"
#include "mainfrm.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "prefkit.h"
#include "vexoapp.h"
#include "vexoview.h"
#include "viewkit.h"

namespace fs = std::filesystem;

namespace {

std::string& g_out = screencheck::out_dir();
using screencheck::click_command;
using screencheck::shot;

// A left click in the view at a world point.
bool click_world(float x, float y) {
  CMainFrame* f = GetMainFrame();
  CVexoView* v = f ? f->findChild<CVexoView*>() : nullptr;
  if (!v) return false;
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(sx, sy));
  return true;
}

int sections() {
  cutl::Reader r;
  int n = 0;
  for (const auto& e : r.elements()) n += e.code == CC_CONTOUR;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  g_out = argc > 1 ? argv[1] : "/tmp/cut_screen_check";
  fs::create_directories(g_out);
  screencheck::prepare_user();
  CVexoApp app(argc, argv);
  if (!screencheck::open_frame(app)) return 2;
  std::u16string name = u"PLATE2";
  ncfix::make_order(name, u"GCODE", false);
  ord_set_radpa(0, 120);  // the part's radius for the point searches, as nesting leaves it
  printf("order written: %d\n", ncfix::write_and_free());
  krn_set_current_order_name(name.c_str());
  int rc = 1;
  // A message shown on entering (e.g. no cutting list yet) is answered.
  QTimer::singleShot(2500, [] {
    if (QWidget* d = QApplication::activeModalWidget()) {
      for (QLabel* l : d->findChildren<QLabel*>()) printf("message: %s\n", l->text().toUtf8().constData());
      shot("0-message.png");
      for (QPushButton* b : d->findChildren<QPushButton*>()) {
        QTest::mouseClick(b, Qt::LeftButton);
        break;
      }
    }
  });
  QTimer::singleShot(1500, [] { printf("cut module button: %d\n", click_command(APP_CUT)); });
  QTimer::singleShot(3500, [] {
    // The whole plate in the view, as the "0" key does.
    if (CMainFrame* f = GetMainFrame())
      if (CVexoView* v = f->findChild<CVexoView*>()) QTest::keyClick(v, Qt::Key_0);
    cg_set_window(0, 0, 130, 100);  // the part close up
    if (CMainFrame* f = GetMainFrame())
      if (CVexoView* v = f->findChild<CVexoView*>()) v->update();
    QApplication::processEvents();
    shot("1-cut-module.png");
    int c = 0;
    float d = 0, fx = 0, fy = 0;
    printf("placements %d, pick finds %d\n", ord_inq_nparts(), cut_pikpar(60, 10.5f, &c, &d, &fx, &fy));
    printf("click outline: %d\n", click_world(60, 10.5f));
  });
  QTimer::singleShot(4500, [] { printf("click hole: %d\n", click_world(50, 29.5f)); });
  QTimer::singleShot(6000, [&] {
    shot("2-cut-by-hand.png");
    const int n = sections();
    printf("sections %d, records %d, cut number %d\n", n, cut_inq_npct(), ord_inq_kutnum(0));
    rc = n == 2 ? 0 : 1;
    if (CMainFrame* f = GetMainFrame()) f->close();
    QCoreApplication::exit(rc);
  });
  app.exec();
  app.ExitInstance(rc);
  return rc;
}
