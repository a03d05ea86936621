// Screen check of a post made in the Post module: in a workspace where the
// user made the post "SHOP" (from GCODE, extension NGC, a start line with
// the order's name), a cut fixture order for the
// machine SHOP becomes the current order; the program's frame runs and the
// check clicks as a user would: the NC module, "Create NC File", OK. The NC
// module picks the post of the order's machine and writes the program with
// it. Screenshots go to the folder given; run it under a display, e.g.
//   DISPLAY=:22 VEXO5_HOME=<workspace> build/bin/post_screen_check <folder>
// It answers 0 when PLATE1.NGC was written through SHOP.
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Before Qt: the NC writer has a function named like a Qt macro.
#include "nc_fixture_order.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "corekit.h"
#include "mainfrm.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "prefkit.h"
#include "screen_check.h"
#include "vexoapp.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string& out = screencheck::out_dir();
  out = argc > 1 ? argv[1] : "/tmp/post_screen_check";
  fs::create_directories(out + "/nc");
  screencheck::prepare_user();
  CVexoApp app(argc, argv);
  if (!screencheck::open_frame(app)) return 2;
  if (get_post_number(0, u"SHOP") <= 0) {
    printf("no post SHOP in this workspace\n");
    return 3;
  }
  utl_set_ai_char("GEN1", u"PLATE1", -1);
  ncfix::make_order(u"PLATE1", u"SHOP");
  printf("order written: %d\n", ncfix::write_and_free());
  krn_set_current_order_name(u"PLATE1");
  const std::string file = out + "/nc/PLATE1.NGC";
  fs::remove(file);
  int rc = 1;
  QTimer::singleShot(1500, [] { screencheck::click_command(APP_NC); });
  QTimer::singleShot(3500, [] { screencheck::shot("posteditor-nc-module.png"); });
  QTimer::singleShot(4000, [&] {
    QTimer::singleShot(1500, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d) return;
      for (QLineEdit* e : d->findChildren<QLineEdit*>())
        if (e->isEnabled() && e->text() != QStringLiteral("PLATE1")) {
          e->selectAll();
          QTest::keyClicks(e, QString::fromStdString(out + "/nc"));
          break;
        }
      QApplication::processEvents();
      screencheck::shot("posteditor-nc-create.png");
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text().remove('&') == QStringLiteral("OK")) QTest::mouseClick(b, Qt::LeftButton);
    });
    screencheck::click_command(10601);
  });
  QTimer::singleShot(9000, [&] {
    screencheck::shot("posteditor-nc-written.png");
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    // The post's own start line with the order's name; the machine options
    // (entries and the rest) are the order's.
    const bool shop = text.find("(SHOP PLATE1)") != std::string::npos;
    rc = !text.empty() && shop ? 0 : 1;
    printf("%s %s%s\n%s\n", file.c_str(), text.empty() ? "missing" : "written",
           shop ? " through SHOP" : " (not through SHOP)", text.substr(0, 400).c_str());
    if (CMainFrame* f = GetMainFrame()) f->close();
    QCoreApplication::exit(rc);
  });
  app.exec();
  app.ExitInstance(rc);
  return rc;
}
