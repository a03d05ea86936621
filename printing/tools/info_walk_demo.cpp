// A walk for screenshots of the information input and the order tree: the
// Info folder's record asks for its texts when the Print module is entered
// (the dialog shot, a customer typed, OK), then the Order module's tree row
// of a part whose model is not loaded draws the part from the order.
//   info_walk_demo /path/prefix
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "basekit.h"
#include "corekit.h"
#include "demo_plate.h"
#include "datafree.h"
#include "demo_start.h"
#include "inforecord.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "paneservices.h"
#include "tlviewview.h"
#include "vexoapp.h"
#include "viewkit.h"

namespace {

std::string g_prefix;

void settle() {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void shot(const char* stage) {
  settle();
  const std::string cmd = "import -window root '" + g_prefix + "-" + stage + ".png'";
  std::fprintf(stderr, "shot %s: %d\n", stage, std::system(cmd.c_str()));
}

// The information dialog: shot as filled, a customer typed, shot, OK.
void answer_modals() {
  auto* t = new QTimer(qApp);
  QObject::connect(t, &QTimer::timeout, [] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (demo::answer_message_box(w)) return;
    auto* d = qobject_cast<QDialog*>(w);
    if (!d) return;
    shot("info-dialog");
    const auto edits = d->findChildren<QLineEdit*>();
    if (!edits.isEmpty()) edits.front()->setText(QStringLiteral("Harbour Works Ltd"));
    shot("info-typed");
    d->accept();
  });
  t->start(700);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: info_walk_demo prefix\n");
    return 2;
  }
  g_prefix = argv[1];
  CVexoApp app(argc, argv);
  answer_modals();
  CMainFrame* f = demo::open_frame(app);
  if (!f) return app.ExitInstance(1);
  f->show();
  const std::string info = bk::path8(inforec::file_path());
  std::filesystem::create_directories(std::filesystem::path(info).parent_path());
  std::ofstream(info, std::ios::binary) << "VEXO5 INFO 1\r\nREQUEST 1\r\nFIELD CUST\tCustomer\t\r\n"
                                           "FIELD JOB\tJob number\tJ-2026-17\r\nFIELD OPER\tOperator\tKim\r\n";
  info_free();
  demo::make_plate();
  QTimer::singleShot(500, [&] {
    f->doCommand(APP_PRINT, nullptr, 0);
    shot("print-after");
    std::ifstream in(info, std::ios::binary);
    std::fprintf(stderr, "INFO.VXO now:\n%s\n", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
    f->doCommand(APP_ORDER, nullptr, 0);
    shot("order");
    CTLViewView* tree = side_panes().tree;
    if (tree && tree->tree()->topLevelItemCount() > 0 && tree->tree()->topLevelItem(0)->childCount() > 1) {
      tree->tree()->setCurrentItem(tree->tree()->topLevelItem(0)->child(1));
      int order_tree = 0;
      call_pane_service(6, &order_tree);
      float wx = 0, wy = 0, ww = 0, wh = 0;
      cg_inq_window(&wx, &wy, &ww, &wh);
      std::fprintf(stderr, "items %zu window %g %g %g %g\n", vk::items().size(), wx, wy, ww, wh);
      f->repaintView();
      shot("order-part");
      cg_inq_window(&wx, &wy, &ww, &wh);
      std::fprintf(stderr, "after: items %zu window %g %g %g %g\n", vk::items().size(), wx, wy, ww, wh);
    } else {
      std::fprintf(stderr, "no order tree rows\n");
    }
    app.quit();
  });
  app.exec();
  return app.ExitInstance(0);
}
