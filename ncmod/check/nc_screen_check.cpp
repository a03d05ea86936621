// Screen check of the NC module in the running program: a cut fixture order
// is put into the Orders folder and made the current order (as the Order
// module leaves it), then the program's own frame runs and the check clicks
// as a user would: the NC module button, "Create NC File", the dialog's
// fields and OK. Screenshots of the whole display are taken on the way
// (ImageMagick's "import"), so run it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bin/nc_screen_check <folder>
// It answers 0 when the NC file was written.
#include <stdlib.h>

#include <filesystem>
#include <string>

// Before Qt: the NC writer has a function named like a Qt macro.
#include "nc_fixture_order.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "corekit.h"
#include "screen_check.h"
#include "mainfrm.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "prefkit.h"
#include "vexoapp.h"

namespace fs = std::filesystem;

namespace {

std::string& g_out = screencheck::out_dir();
using screencheck::click_command;
using screencheck::shot;

void make_fixture_order() {
  std::u16string name = u"PLATE1";
  ncfix::make_order(name, u"GCODE");
  printf("order written: %d\n", ncfix::write_and_free());
  krn_set_current_order_name(name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  g_out = argc > 1 ? argv[1] : "/tmp/nc_screen_check";
  fs::create_directories(g_out);
  fs::create_directories(g_out + "/nc");
  screencheck::prepare_user();
  CVexoApp app(argc, argv);
  if (!screencheck::open_frame(app)) return 2;
  make_fixture_order();
  const std::string file = g_out + "/nc/PLATE1.NC";
  int rc = 1;
  QTimer::singleShot(1500, [] { click_command(APP_NC); });
  QTimer::singleShot(3500, [] { shot("1-nc-module.png"); });
  QTimer::singleShot(4000, [&] {
    // The dialog is modal: its fields are filled while it shows.
    QTimer::singleShot(1500, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d) return;
      auto edits = d->findChildren<QLineEdit*>();
      for (QLineEdit* e : edits)
        if (e->isEnabled() && e->text() != QStringLiteral("PLATE1")) {
          e->selectAll();
          QTest::keyClicks(e, QString::fromStdString(g_out + "/nc"));
          break;
        }
      QApplication::processEvents();
      shot("2-create-nc-file.png");
      // "..." opens the folder browser at the folder typed; it is cancelled.
      QTimer::singleShot(1500, [] {
        shot("2a-browse.png");
        if (QWidget* b = QApplication::activeModalWidget()) QTest::keyClick(b, Qt::Key_Escape);
      });
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("...") && b->isEnabled()) {
          QTest::mouseClick(b, Qt::LeftButton);
          break;
        }
      QApplication::processEvents();
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text().remove('&') == QStringLiteral("OK")) QTest::mouseClick(b, Qt::LeftButton);
    });
    click_command(10601);
  });
  QTimer::singleShot(9000, [&] {
    shot("3-written.png");
    rc = fs::exists(file) ? 0 : 1;
    printf("%s %s\n", file.c_str(), rc == 0 ? "written" : "missing");
    // Display NC File: the speed is keyed in, then the path is drawn step by
    // step while the screen keeps answering.
    QTimer::singleShot(1000, [] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d) return;
      for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("5"));
      }
      QTimer::singleShot(1500, [] { shot("4-drawing.png"); });
      QTest::keyClick(d, Qt::Key_Return);
    });
    click_command(10602);
    shot("5-drawn.png");
    if (CMainFrame* f = GetMainFrame()) f->close();
    QCoreApplication::exit(rc);
  });
  app.exec();
  app.ExitInstance(rc);
  return rc;
}
