// A user's walk through the geometry module's plate and remnant commands,
// driven by a timer under a real display, with a screenshot after each step
// (ImageMagick's import of the root window into the folder given):
//   1. automatic nesting on an L-shaped remnant with a hole (Nest, Auto),
//      the copies off the steel counted by a check of its own;
//   2. hatching the skeleton of that nested order (Geometry, 385 with its
//      dialog, 385 again, Yes) and on to the Cut module;
//   3. a remnant drawn, saved (409) and retrieved (408);
//   4. a part of the sample model retrieved (702).
// The save and retrieve dialogs are answered by their runners here (their
// own tests drive the dialogs); the hatching dialog and the questions are
// the program's own boxes, answered with their default buttons.
//   geo_walk_demo <shot folder> [prefix]
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "corekit.h"
#include "cutlist.h"
#include "demo_start.h"
#include "drawmod.h"
#include "geoedit.h"
#include "hatch.h"
#include "mainfrm.h"
#include "module_ids.h"
#include "nestmod.h"
#include "order.h"
#include "orddefaults.h"
#include "ordlife.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "outlines.h"
#include "partcmds.h"
#include "partkit.h"
#include "plates.h"
#include "shapestore.h"
#include "vexoapp.h"

namespace {

std::string g_dir = ".", g_prefix = "nest54";

void settle() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

void shot(const char* what) {
  settle();
  const std::string path = g_dir + "/" + g_prefix + "-" + what + ".png";
  const std::string cmd = "import -window root '" + path + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "screenshot %s failed\n", path.c_str());
  else std::fprintf(stderr, "screenshot %s\n", path.c_str());
}

PartInternal* contour(const std::vector<RealPoint>& pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

// The remnant: an L, 1000 long at the bottom, 800 high on the left, each leg
// 300 wide, with an octagonal burnt hole in its long leg.
const std::vector<RealPoint> kEll = {{0, 0}, {1000, 0}, {1000, 300}, {300, 300}, {300, 800}, {0, 800}, {0, 0}};
const std::vector<RealPoint> kHole = {{600, 100}, {580, 140}, {600, 180}, {640, 200}, {680, 180},
                                      {700, 140}, {680, 100}, {640, 80},  {600, 100}};

void remnant_order() {
  std::u16string name = u"LREMWALK";
  order_init(name.data());
  PlateEntry e;
  e.outline = kEll;
  e.inner = {kHole};
  const std::vector<RealPoint> pts = plates::nest_outline(e);
  ord_setopl_p(pts.data(), int(pts.size()));
  ord_set_forma(1, u"L-REMNANT");
  ord_set_frame(1000, 800);
  ord_set_offplt(10);
  ord_set_offdrv(5);
  ord_addplt(ord_get_ploff(), APP_ORDER);
  auto add = [](const char16_t* n, std::vector<RealPoint> c, int q) {
    auto* p = new UPart;
    p->setUPartName(n);
    p->addInternal(contour(c), contour(c));
    getCurOrder()->addUPart(p);
    const int u = ord_inq_npart() - 1;
    ord_set_numpa(u, q);
    ord_set_numups(u, q);
  };
  add(u"plate-150", {{0, 0}, {150, 0}, {150, 100}, {0, 100}, {0, 0}}, 12);
  add(u"gusset", {{0, 0}, {90, 0}, {0, 90}, {0, 0}}, 20);
  set_order_changed(1);
}

bool inside(RealPoint p, const std::vector<RealPoint>& q) {
  bool in = false;
  for (size_t i = 0, j = q.size() - 1; i < q.size(); j = i++)
    if ((q[i].y > p.y) != (q[j].y > p.y) && p.x < (q[j].x - q[i].x) * (p.y - q[i].y) / (q[j].y - q[i].y) + q[i].x)
      in = !in;
  return in;
}

// Vertices of placed outlines that are not on the steel (outside the L or
// inside its hole).
int vertices_off_steel() {
  int off = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    RealPoint* p = nullptr;
    const int n = ord_getpin(i, 0, &p);
    for (int k = 0; k < n; ++k)
      if (p[k].x < 1e24f && (!inside(p[k], kEll) || inside(p[k], kHole))) ++off;
    utl_free(p);
  }
  return off;
}

drawmod::RemnantSaveData g_save;
int save_runner(drawmod::RemnantSaveData& d) {
  d = g_save;
  return 1;
}
int retrieve_remnant_runner(drawmod::RemnantPick& p) {
  p.name = u"WALK-L";
  p.index = -1;
  std::vector<PlateEntry> list;
  int kind = -1;
  if (plates::read_file(plates::library_path(1), kind, list) == 0)
    for (size_t k = 0; k < list.size(); ++k)
      if (list[k].name == p.name) p.index = int(k);
  std::fprintf(stderr, "retrieve remnant %s at %d\n", "WALK-L", p.index);
  return p.index >= 0 ? 1 : 2;
}
int retrieve_part_runner(drawmod::PartPick& p) {
  p.name = u"PLATE_4H";
  p.index = mod_part_number(p.name.c_str());
  p.replace = 1;
  std::fprintf(stderr, "retrieve part PLATE_4H at %d\n", p.index);
  return p.index >= 0 ? 1 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_dir = argv[1];
  if (argc > 2) g_prefix = argv[2];
  CVexoApp app(argc, argv);
  // Modal boxes: a screenshot when one is wanted, then the default button.
  std::string want_modal;
  auto* t = new QTimer(qApp);
  QObject::connect(t, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (!want_modal.empty()) {
      shot(want_modal.c_str());
      want_modal.clear();
    }
    if (demo::answer_message_box(w)) return;
    if (auto* d = qobject_cast<QDialog*>(w)) {
      std::fprintf(stderr, "dialog: %s\n", qPrintable(d->windowTitle()));
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible()) {
          b->click();
          return;
        }
      d->accept();
    }
  });
  t->start(400);
  CMainFrame* f = demo::open_frame(app);
  if (!f) return app.ExitInstance(1);
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    remnant_order();
    f->doCommand(APP_NEST, nullptr, 0);
  });
  steps.push_back([&] {
    f->doCommand(nestmod::kCmdAuto, nullptr, 0);
    std::fprintf(stderr, "auto on the L: %d placed, %d vertices off the steel\n", ord_inq_nparts(),
                 vertices_off_steel());
  });
  steps.push_back([&] {
    shot("remnant-auto");
    wchar16 n[80] = {};
    get_order_name(n, 80);
    wrorder(1, APP_NEST);
    f->doCommand(APP_GEOMETRY, nullptr, 0);
  });
  steps.push_back([&] {
    drawmod::hatch_values() = drawmod::HatchValues{4, 3, 0, 0};
    want_modal = "hatch-dialog";
    f->doCommand(385, nullptr, 0);
  });
  steps.push_back([&] {
    shot("hatch-skeleton");
    want_modal = "hatch-question";
    f->doCommand(385, nullptr, 0);
  });
  steps.push_back([&] {
    std::fprintf(stderr, "after hatching: list %d records\n", cut_inq_npct());
    shot("hatch-cut");
    f->doCommand(APP_GEOMETRY, nullptr, 0);
  });
  steps.push_back([&] {
    n_geomet_free();
    // An L drawn line by line with a round hole.
    for (size_t k = 0; k + 1 < kEll.size(); ++k)
      n_dataln1(kEll[k].x, kEll[k].y, kEll[k + 1].x, kEll[k + 1].y, k == 0 ? 1 : 0);
    n_dataar1(40, 0, 150, 150, 190, 150, 190, 150, 0);
    FULL_Func();
    n_drogeo_w();
    shot("remnant-drawn");
    g_save = drawmod::RemnantSaveData{};
    g_save.name = u"WALK-L";
    g_save.material = u"ST37";
    g_save.thickness = 10;
    g_save.number = 1;
    g_save.loc[0] = u"Rack 1";
    drawmod::set_save_remnant_runner(save_runner);
    want_modal = "remnant-saved-question";
    f->doCommand(409, nullptr, 0);
  });
  steps.push_back([&] {
    shot("remnant-saved");
    drawmod::set_retrieve_remnant_runner(retrieve_remnant_runner);
    f->doCommand(408, nullptr, 0);
  });
  steps.push_back([&] {
    shot("remnant-retrieved");
    n_rmodel(u"SAMPLES", APP_GEOMETRY);
    drawmod::set_retrieve_part_runner(retrieve_part_runner);
    f->doCommand(702, nullptr, 0);
  });
  steps.push_back([&] { shot("part-retrieved"); });
  steps.push_back([&] { app.quit(); });
  for (size_t k = 0; k < steps.size(); ++k) QTimer::singleShot(int(1500 + 1500 * k), [&, k] { steps[k](); });
  app.exec();
  return app.ExitInstance(0);
}
