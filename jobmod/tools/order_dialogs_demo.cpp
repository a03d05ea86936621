// Shows the plate selection dialog with a remnant chosen and the order
// attributes view, each for a moment, and takes a screenshot of the X
// display with "import" into <prefix>-<dialog>.png.
//   order_dialogs_demo /path/prefix
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dlg_orderattr.h"
#include "dlg_platesel.h"
#include "prefkit.h"

namespace {

std::string g_prefix;

void shot_and_close(QDialog* d, const char* name) {
  QTimer::singleShot(800, d, [d, name] {
    const std::string cmd = "import -window root '" + g_prefix + "-" + name + ".png'";
    std::fprintf(stderr, "shot %s: %d\n", name, std::system(cmd.c_str()));
    d->accept();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_prefix = argv[1];
  QApplication app(argc, argv);
  jobmod::PlateSelection sel;
  jobmod::PlateOption r;
  r.kind = 1;
  r.name = u"R9";
  r.material = u"ST37";
  r.thickness = 10;
  r.xsize = 900;
  r.ysize = 700;
  r.quantity = 1;
  r.outline = {{0, 0}, {900, 0}, {900, 400}, {300, 700}, {0, 700}, {0, 0}};
  sel.options.push_back(r);
  sel.x = 3000;
  sel.y = 1500;
  {
    CPlateSelDlg d(sel);
    QTimer::singleShot(300, &d, [&d] {
      static_cast<QComboBox*>(d.control(10540))->setCurrentIndex(1);
    });
    shot_and_close(&d, "platesel-remnant");
    d.run();
  }
  setUserDateFormat(2);
  jobmod::OrderValues v;
  v.name = u"DEMO1";
  v.material = u"ST37";
  v.thickness = 10;
  {
    COrdAttrParamDlg d(v);
    shot_and_close(&d, "orderattr-dates");
    d.run();
  }
  return 0;
}
