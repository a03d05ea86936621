// Screen check of what the Nest and Cut modules draw while they aim, search
// and copy, in the running program: a part is picked in Nest and its vector
// aimed (the rubber line), then hit; in Cut an automatic run with a pierce
// offset the lead-ins cannot reach marks them, and after a plain run the
// first cut, taken as the duplicate section, stays highlighted in Duplicate
// mode. Screenshots of the whole display are taken (ImageMagick's
// "import"), so run it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bin/marks_check <folder>
// It answers 0 when the vector, the hit, the marks and the highlight were
// all there.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include "nc_fixture_order.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "autocut_run.h"
#include "corekit.h"
#include "cutlist.h"
#include "leads.h"
#include "mainfrm.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "outlines.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "prefkit.h"
#include "runmarks.h"
#include "screen_check.h"
#include "vexoapp.h"
#include "vexoview.h"
#include "viewkit.h"

namespace fs = std::filesystem;

namespace {

using screencheck::click_command;
using screencheck::shot;

CVexoView* view() {
  CMainFrame* f = GetMainFrame();
  return f ? f->findChild<CVexoView*>() : nullptr;
}

void repaint() {
  if (CVexoView* v = view()) v->repaint();
}

// The steps run one after the other, each a second after the one before.
std::vector<std::function<void()>> g_steps;
void next_step(size_t i) {
  if (i >= g_steps.size()) return;
  QTimer::singleShot(1000, [i] {
    next_step(i + 1);  // first: a step may open a modal box that the next one answers
    g_steps[i]();
  });
}

void answer_messages() {
  if (QWidget* d = QApplication::activeModalWidget()) {
    for (QLabel* l : d->findChildren<QLabel*>()) printf("message: %s\n", l->text().toUtf8().constData());
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
      QTest::mouseClick(b, Qt::LeftButton);
      break;
    }
  }
}

bool click_world(float x, float y) {
  CVexoView* v = view();
  if (!v) return false;
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(sx, sy));
  return true;
}

int in_overlay(int overlay) {
  int n = 0;
  for (const vk::Item& it : vk::items()) n += it.overlay == overlay;
  return n;
}

int failures = 0;
void check(bool ok, const char* what) {
  printf("%s: %s\n", what, ok ? "yes" : "NO");
  if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  screencheck::out_dir() = argc > 1 ? argv[1] : "/tmp/marks_check";
  fs::create_directories(screencheck::out_dir());
  screencheck::prepare_user();
  CVexoApp app(argc, argv);
  if (!screencheck::open_frame(app)) return 2;
  std::u16string name = u"PLATE4";
  ncfix::make_order(name, u"GCODE", false);
  for (float x : {130.f, 250.f}) {
    auto* np = new NPart;
    np->setLocin(1);
    np->setIn(x, 10);
    np->setKutnum(0);
    getCurOrder()->addNPart(np);
  }
  for (int i = 0; i < 3; ++i) ord_set_radpa(i, 120);
  ord_set_numpa(0, 5);
  ord_set_numups(0, 2);  // two copies wait
  const float fx[5] = {0, 3000, 3000, 0, 0}, fy[5] = {0, 0, 1500, 1500, 0};
  ord_build_plate(fx, fy, 5);  // the nested plate
  printf("order written: %d\n", ncfix::write_and_free());
  krn_set_current_order_name(name.c_str());
  int rc = 1;
  g_steps.push_back([] { printf("nest module button: %d\n", click_command(APP_NEST)); });
  g_steps.push_back([] {
    answer_messages();
    GuiDllOnRefresh();
    // A waiting copy picked from its cell and held over the plate.
    for (const nestmod::WaitingCell& c : nestmod::waiting_cells()) {
      const float x = (c.x0 + c.x1) / 2, y = (c.y0 + c.y1) / 2;
      krn_input_button(1, 1, x, y);
      krn_input_button(0, 1, x, y);
      break;
    }
    krn_input_move(900, 700);
    // "h": the part stops and its vector follows the cursor.
    krn_input_key(900, 700, 'h');
    krn_input_move(450, 712);  // 12 in 450: snapped to the horizontal
    GuiDllOnRefresh();
    repaint();
    check(n_get_kurmod() == 28 && in_overlay(13) == 1, "the vector's rubber line");
    shot("1-nest-vector.png");
  });
  g_steps.push_back([] {
    const int d = ord_inq_ndrive();
    const float x0 = d > 0 ? ord_xin(d - 1) : 0;
    krn_input_button(1, 1, 450, 712);
    krn_input_button(0, 1, 450, 712);
    GuiDllOnRefresh();
    repaint();
    check(d > 0 && ord_inq_ndrive() == d && ord_xin(d - 1) < x0 && in_overlay(13) == 0, "the hit ran the part left");
    shot("2-nest-hit.png");
    krn_input_button(1, 1, ord_xin(d - 1) + 50, ord_yin(d - 1) + 40);  // set down where it stands
    krn_input_button(0, 1, ord_xin(d - 1) + 50, ord_yin(d - 1) + 40);
  });
  g_steps.push_back([] { printf("cut module button: %d\n", click_command(APP_CUT)); });
  g_steps.push_back([] { answer_messages(); });
  g_steps.push_back([] {
    printf("placements %d:", ord_inq_nparts());
    for (int i = 0; i < ord_inq_nparts(); ++i) printf(" (%g %g cut %d)", ord_xin(i), ord_yin(i), ord_inq_kutnum(i));
    printf(", records %d\n", cut_inq_npct());
    // No plate margin (the parts stand at 10 from the edges); plain leads
    // (kind 2, 5 long) for every class.
    ord_set_ploff(0);
    CUTSETDSC d{};
    d.kin = 2, d.pin[0] = 5, d.kout = 2, d.pout[0] = 5, d.kkw = 1;
    ord_setExtern(&d);
    ord_setIntern(&d);
    ord_setHoles(&d);
    ord_setExtra(&d);
    cg_set_window(0, -40, 370, 140);
    repaint();
    // The first part cut by hand (its hole, then its outline); that cut
    // becomes the duplicate section, which the redraw keeps highlighted in
    // Duplicate mode.
    printf("click hole: %d\n", click_world(50, 29.5f));
    printf("click outline: %d\n", click_world(60, 10.3f));
    printf("records after the clicks: %d, cut number %d\n", cut_inq_npct(), ord_inq_kutnum(0));
    int flag = 0, first = 0, last = 0;
    float feeds[10];
    printf("section bounds: %d\n", cut_section_bounds(9, 9, &flag, &first, &last, feeds));
    cut_set_Locd1(first);
    cut_set_Locd2(last);
    cut_set_Ledup(flag);
    printf("duplicate mode: %d\n", gui_exec_msg(9134));
    cut_rfs();
    repaint();
    check(in_overlay(14) > 0, "the duplicate section highlighted after the redraw");
    shot("3-cut-duplicate-section.png");
  });
  g_steps.push_back([] {
    answer_messages();
    printf("plain mode: %d\n", gui_exec_msg(9131));
    // The cuts taken back; a run with a pierce offset no lead-in reaches.
    cut_undone(8, nullptr, nullptr);
    pathmod::AutoCutOptions o = pathmod::options_from_list();
    o.pierce_offset = 60;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    cut_rfs();
    repaint();
    printf("run with pierce offset 60: %d cut, %d failed, bits %d\n", s.contours, s.failed, s.error_bits);
    check(pathmod::run_mark_count() > 0 && in_overlay(pathmod::kRunMarkOverlay) > 0, "short lead-ins marked");
    shot("4-cut-short-leadins.png");
  });
  g_steps.push_back([&] {
    answer_messages();
    rc = failures == 0 ? 0 : 1;
    if (CMainFrame* f = GetMainFrame()) f->close();
    QCoreApplication::exit(rc);
  });
  next_step(0);
  app.exec();
  app.ExitInstance(rc);
  return rc;
}
