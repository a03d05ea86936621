// Display Order on the screen: a timer on the UI thread draws one element of
// the cutting order a step, the screen keeping its events between steps, so
// a click or a key stops it at once.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "pathmod_dispatch.h"
#include "pathdlg.h"

extern "C" int cut_display_order_interactive(int speed) {
  const int delay = cut_display_order_start(speed);
  if (delay <= 0) return 0;
  if (!QCoreApplication::instance()) {
    while (cut_display_order_step()) {
    }
    return cut_display_order_drawn();
  }
  QEventLoop loop;
  QTimer timer;
  timer.setInterval(delay);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] {
    if (get_end_cut_dro() != 0 || !cut_display_order_step()) loop.quit();
  });
  timer.start();
  loop.exec();
  return cut_display_order_drawn();
}

namespace {
const bool g_installed = [] {
  cut_set_display_runner(cut_display_order_interactive);
  return true;
}();
}  // namespace
