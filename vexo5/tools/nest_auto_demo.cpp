// Starts the program, loads an order whose plate is too short for one of
// its parts, enters the Nest module and presses Auto the way a user does.
// The box that lists the copies left waiting stays open from the first
// second to the given one (a screenshot can be taken meanwhile), then is
// answered and the program ends.
//   nest_auto_demo [seconds]
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "corekit.h"
#include "demo_start.h"
#include "mainfrm.h"
#include "nestmod.h"
#include "order.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "outlines.h"
#include "vexoapp.h"

namespace {

PartInternal* contour(std::initializer_list<RealPoint> pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

void add(VexoOrder* o, const char16_t* name, std::initializer_list<RealPoint> pts, int count) {
  auto* p = new UPart;
  p->setUPartName(name);
  p->addInternal(contour(pts), contour(pts));
  o->addUPart(p);
  const int u = ord_inq_npart() - 1;
  ord_set_numpa(u, count);
  ord_set_numups(u, count);
}

void make_order() {
  std::u16string name = u"AUTO1";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {2500, 0}, {2500, 1250}, {0, 1250}, {0, 0}};
  o->setFrameP(5, plate);
  const float px[5] = {0, 2500, 2500, 0, 0}, py[5] = {0, 0, 1250, 1250, 0};
  ord_build_plate(px, py, 5);
  // A beam longer than the plate, brackets, and more gussets than the
  // plate holds.
  add(o, u"beam-3000", {{0, 0}, {3000, 0}, {3000, 200}, {0, 200}, {0, 0}}, 2);
  add(o, u"bracket", {{0, 0}, {500, 0}, {500, 120}, {120, 120}, {120, 300}, {0, 300}, {0, 0}}, 6);
  add(o, u"gusset", {{0, 0}, {350, 0}, {0, 350}, {0, 0}}, 40);
  ord_set_offdrv(5);
  set_order_changed(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  CVexoApp app(argc, argv);
  // The program's own start questions are answered; the nesting's box is
  // left open until the end.
  bool answering = true;
  auto* t = new QTimer(qApp);
  QObject::connect(t, &QTimer::timeout, [&] {
    if (answering) demo::answer_message_box(QApplication::activeModalWidget());
  });
  t->start(200);
  CMainFrame* f = demo::open_frame(app);
  if (!f) return app.ExitInstance(1);
  make_order();
  QTimer::singleShot(300, [&] {
    f->doCommand(APP_NEST, nullptr, 0);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  });
  QTimer::singleShot(900, [&] { answering = false; });
  QTimer::singleShot(1000, [&] {
    f->doCommand(nestmod::kCmdAuto, nullptr, 0);
    std::fprintf(stderr, "auto: %d placed, %d waiting, %zu parts left waiting\n", packmod::oto_last_summary().placed,
                 packmod::oto_last_summary().waiting, packmod::oto_last_summary().unplaced.size());
  });
  QTimer::singleShot((seconds - 1) * 1000, [&] { answering = true; });
  QTimer::singleShot(seconds * 1000, [&] { app.quit(); });
  app.exec();
  return app.ExitInstance(0);
}
