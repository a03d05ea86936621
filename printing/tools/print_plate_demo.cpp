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
#include "demo_plate.h"
#include "demo_start.h"
#include "mainfrm.h"
#include "basekit.h"
#include "orddefaults.h"
#include "order.h"
#include "ordflat.h"
#include "printsheet.h"
#include "vexoapp.h"

namespace {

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
  demo::make_plate();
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
