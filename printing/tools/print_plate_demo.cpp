// Starts the program, loads a nested plate, enters the print module by its
// module button and prints the plate with "Print Screen", the way a user
// does; the program's own questions and key-ins are answered by a timer (the
// PDF file name for the printer key-in). Writes the PDF and a screenshot of
// the frame.
//   print_plate_demo out.pdf screen.png
#include <QFile>
#include <QPushButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <string>

#include "corekit.h"
#include "demo_start.h"
#include "mainfrm.h"
#include "basekit.h"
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

// Answers whatever modal window the program opens.
void answer_modals(const QString& pdf) {
  auto* t = new QTimer(qApp);
  QObject::connect(t, &QTimer::timeout, [pdf] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (auto* in = qobject_cast<QInputDialog*>(w)) {
      std::fprintf(stderr, "key-in: %s\n", qPrintable(in->labelText()));
      in->setTextValue(pdf);
      in->accept();
    } else {
      demo::answer_message_box(w);
    }
  });
  t->start(200);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: print_plate_demo out.pdf screen.png [order]\n");
    return 2;
  }
  QString pdf = QString::fromLocal8Bit(argv[1]), shot = QString::fromLocal8Bit(argv[2]);
  // A third argument "order" prints the order page of order printing.
  const bool order_page = argc > 3 && std::string(argv[3]) == "order";
  CVexoApp app(argc, argv);
  answer_modals(pdf);
  CMainFrame* f = demo::open_frame(app);
  if (!f) return app.ExitInstance(1);
  make_plate();
  prn::set_user_title(0, u"Vexo Steel");
  prn::set_user_title(1, u"Cutting shop - plate drawing");
  prn::set_user_title(2, u"Hall 3");
  int status = 1;
  QTimer::singleShot(300, [&] {
    f->doCommand(APP_PRINT, nullptr, 0);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // The user moves the lower bracket's name and turns it: Modify Name,
    // a click on the bracket, a click where the name goes, Rotate, and a
    // click up and to the right of it; then the second gusset gets one.
    auto click = [](float x, float y) {
      krn_input_button(1, 1, x, y);
      krn_input_button(0, 1, x, y);
    };
    f->doCommand(12018, nullptr, 0);
    click(1850, 80);
    click(1860, 200);
    click(1860, 200);
    f->doCommand(9017, nullptr, 0);
    click(1960, 300);
    click(300, 550);
    click(180, 600);
    act_cancel_task();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (order_page) {
      // Order printing: the module takes over the plate with its names;
      // its Print plots the page to the file.
      f->doCommand(12001, nullptr, 0);
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      std::fprintf(stderr, "module after Print Order: %d\n", get_module());
      f->grab().save(shot);
      f->doCommand(12060, nullptr, 0);
    } else {
      f->grab().save(shot);
      f->doCommand(12006, nullptr, 0);
    }
    status = QFile::exists(pdf) ? 0 : 1;
    std::fprintf(stderr, "module %d, pdf %s\n", get_module(), status == 0 ? "written" : "missing");
    app.quit();
  });
  app.exec();
  return app.ExitInstance(status);
}
