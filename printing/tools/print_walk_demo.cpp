// A walk through the printing screens for screenshots: the nested plate in
// the print module with its title bars and information line, a name turned
// with the mouse, the Info List dialog and its display, and the order print
// sheet in its screen modes (the drawing with room around, the bare paper
// behind the Print Frame dialog). Each stage is taken with "import" from the
// X display into <prefix>-<stage>.png; modal windows are shown for a moment
// and closed.
//   print_walk_demo /path/prefix
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "demo_plate.h"
#include "demo_start.h"
#include "mainfrm.h"
#include "orddefaults.h"
#include "order.h"
#include "ordflat.h"
#include "printsheet.h"
#include "vexoapp.h"

namespace {

std::string g_prefix;

void settle() {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void shot(const char* stage) {
  settle();
  const std::string cmd = "import -window root '" + g_prefix + "-" + stage + ".png'";
  std::fprintf(stderr, "shot %s: %d\n", stage, std::system(cmd.c_str()));
}

// Modal windows: each is shot under the next stage name of the queue, then
// closed (key-ins cancelled, dialogs accepted).
std::vector<std::string> g_modal_stages;

void answer_modals() {
  auto* t = new QTimer(qApp);
  QObject::connect(t, &QTimer::timeout, [] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (!g_modal_stages.empty()) {
      shot(g_modal_stages.front().c_str());
      g_modal_stages.erase(g_modal_stages.begin());
    }
    if (demo::answer_message_box(w)) return;
    if (auto* in = qobject_cast<QInputDialog*>(w)) {
      in->reject();
      return;
    }
    if (auto* d = qobject_cast<QDialog*>(w)) d->accept();
  });
  t->start(600);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: print_walk_demo prefix\n");
    return 2;
  }
  g_prefix = argv[1];
  CVexoApp app(argc, argv);
  answer_modals();
  CMainFrame* f = demo::open_frame(app);
  if (!f) return app.ExitInstance(1);
  f->show();
  demo::make_plate();
  prn::set_user_title(0, u"Vexo Steel");
  prn::set_user_title(1, u"Cutting shop - plate drawing");
  prn::set_user_title(2, u"Hall 3");
  QTimer::singleShot(500, [&] {
    auto click = [](float x, float y) {
      krn_input_button(1, 1, x, y);
      krn_input_button(0, 1, x, y);
    };
    f->doCommand(APP_PRINT, nullptr, 0);
    shot("plate");
    // Modify Name: the lower bracket's name picked, placed, and turned
    // with the mouse towards the upper right.
    f->doCommand(12018, nullptr, 0);
    click(1850, 80);
    click(1860, 200);
    click(1860, 200);
    f->doCommand(9017, nullptr, 0);
    krn_input_move(1960, 330);
    shot("name-turning");
    click(1960, 330);
    act_cancel_task();
    shot("names-placed");
    // Info List: the dialog, then the list displayed.
    g_modal_stages = {"infolist-dialog", "infolist-display"};
    f->doCommand(12005, nullptr, 0);
    settle();
    // Order printing: the sheet, the window gesture's view, the paper.
    f->doCommand(12001, nullptr, 0);
    shot("order-sheet");
    krn_input_key(0, 0, 'W');
    shot("order-mode11");
    krn_input_key(0, 0, 27);
    g_modal_stages = {"order-mode12-frame"};
    f->doCommand(12056, nullptr, 0);
    shot("order-after-frame");
    app.quit();
  });
  app.exec();
  return app.ExitInstance(0);
}
