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
#include "demo_start.h"
#include "mainfrm.h"
#include "orddefaults.h"
#include "order.h"
#include "ordflat.h"
#include "printsheet.h"
#include "vexoapp.h"

namespace {

PartInternal* contour(std::initializer_list<RealPoint> pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

// A polygon of a circle for the outline of a round part.
PartInternal* circle_poly(float cx, float cy, float r) {
  auto* c = new PartInternal;
  for (int i = 0; i <= 36; ++i) {
    float a = float(i) * 6.2831853f / 36;
    c->AddXY(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return c;
}

void make_plate() {
  std::u16string name = u"DEMO1";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {2500, 0}, {2500, 1250}, {0, 1250}, {0, 0}};
  o->setFrameP(5, plate);
  o->setOrderThickness(12);
  o->setOrderMaterial(u"S355");
  // A flange: a disc of radius 200 with a hole of radius 80.
  auto* flange = new UPart;
  flange->setUPartName(u"flange");
  flange->addInternal(contour({{400, 200}, {FLARC, 1}, {200, 0}, {200, 200}, {400, 200}}), circle_poly(200, 200, 200));
  flange->addInternal(contour({{280, 200}, {FLARC, 1}, {80, 0}, {200, 200}, {280, 200}}), circle_poly(200, 200, 80));
  o->addUPart(flange);
  // A bracket: an L of 500 x 300 with a rounded outer corner.
  auto* bracket = new UPart;
  bracket->setUPartName(u"bracket");
  bracket->addInternal(contour({{0, 0}, {450, 0}, {FLARC, 0}, {50, 1}, {450, 50}, {500, 50}, {500, 120},
                                {120, 120}, {120, 300}, {0, 300}, {0, 0}}),
                       contour({{0, 0}, {500, 0}, {500, 120}, {120, 120}, {120, 300}, {0, 300}, {0, 0}}));
  o->addUPart(bracket);
  // A gusset: a right triangle.
  auto* gusset = new UPart;
  gusset->setUPartName(u"gusset");
  gusset->addInternal(contour({{0, 0}, {350, 0}, {0, 350}, {0, 0}}), contour({{0, 0}, {350, 0}, {0, 350}, {0, 0}}));
  o->addUPart(gusset);
  ord_set_radpa(0, 400);
  ord_set_radpa(1, 600);
  ord_set_radpa(2, 500);
  struct P {
    int part;
    float x, y, a;
  } at[] = {{1, 40, 40, 0},     {1, 480, 40, 0},    {1, 920, 40, 0},  {1, 1360, 40, 0},  {2, 1800, 40, 0},
            {2, 1800, 400, 0},  {3, 60, 500, 0},    {3, 480, 900, 3.14159265f}, {3, 500, 500, 0},
            {1, 900, 480, 0},   {2, 1340, 500, 0},  {2, 1300, 850, 0}, {3, 2100, 800, 0}};
  for (const P& p : at) {
    auto* np = new NPart;
    np->setLocin(p.part);
    np->setIn(p.x, p.y);
    np->setAngin(p.a);
    np->setKutnum(1);
    o->addNPart(np);
  }
  ord_setComment(u"shift 2, plate 1 of 1");
  std::u16string date(ss_get_date()), time(ss_get_time());
  ord_setDateTime(date.substr(0, 8).c_str(), time.substr(0, 8).c_str());
  set_order_changed(0);
}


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
  make_plate();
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
