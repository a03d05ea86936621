// The main road as a new user walks it, through the program's frame: a fresh
// workspace, the sample model, a new order with quantities, automatic
// nesting, automatic cutting, the NC program with the shipped G-code post,
// and the printout to PDF. Buttons and combos are used as the user uses them;
// dialogs, questions and key-ins are answered by script as a lesson plays
// them back. Every message box the road shows fails it.
#include <gtest/gtest.h>

// The NC writer names a function like a Qt macro: it comes before Qt.
#include "nc_test_util.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "autocut_run.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "cutlist.h"
#include "corekit.h"
#include "mainfrm.h"
#include "menus.h"
#include "ncmod.h"
#include "ncpost.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "outlines.h"
#include "ordlife.h"
#include "ordmodule.h"
#include "ordsummary.h"
#include "partkit.h"
#include "planekit.h"
#include "prefkit.h"
#include "testapp.h"
#include "vexodlg.h"
#include "vexoview.h"
#include "drawmod.h"
#include "savepart.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

namespace fs = std::filesystem;

// Every step waits on the state the next one needs, never on a time: the
// frame builds its bars anew on a zero timer, paints and deletions are posted
// events. A step that does not come about in this (generous) time fails with
// its name.
constexpr int kStepMs = 30000;

template <class Ready>
bool wait_for(Ready ready) {
  return QTest::qWaitFor(ready, kStepMs);
}

// Lets the frame finish what the last step started: the rebuilt bars and the
// events posted meanwhile.
void settle() {
  CMainFrame* f = GetMainFrame();
  if (f && !wait_for([f] { return !f->barsPending(); })) ADD_FAILURE() << "the bars were not built anew";
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// The shown tool button of a command on the frame's bars, or null.
QWidget* bar_button(int id) {
  CMainFrame* f = GetMainFrame();
  if (!f) return nullptr;
  for (QToolBar* tb : f->findChildren<QToolBar*>())
    for (QAction* a : tb->actions())
      if (a->data().toInt() == id && a->isVisible())
        if (QWidget* w = tb->widgetForAction(a); w && w->isVisible()) return w;
  return nullptr;
}

// The combo box a bar shows now (a bar keeps the combos of earlier builds,
// hidden, among its children).
QComboBox* bar_combo(int bar) {
  CMainFrame* f = GetMainFrame();
  QToolBar* tb = f ? f->toolBar(bar) : nullptr;
  if (!tb) return nullptr;
  for (QAction* a : tb->actions())
    if (auto* c = qobject_cast<QComboBox*>(tb->widgetForAction(a))) return c;
  return nullptr;
}

// Presses the tool button of a command as the user presses it, once the
// button is on the bars.
::testing::AssertionResult press(int id) {
  settle();
  QWidget* button = nullptr;
  if (!wait_for([&] { return (button = bar_button(id)) != nullptr; }))
    return ::testing::AssertionFailure() << "no shown button carries command " << id;
  QTest::mouseClick(button, Qt::LeftButton);
  settle();
  return ::testing::AssertionSuccess();
}

// The bar's combo, once it offers the entry; its index in *index.
::testing::AssertionResult offered(int bar, const QString& text, QComboBox** combo, int* index) {
  *combo = nullptr;
  *index = -1;
  if (wait_for([&] {
        *combo = bar_combo(bar);
        *index = *combo ? (*combo)->findText(text, Qt::MatchFixedString) : -1;
        return *index >= 0;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "bar " << bar << (*combo ? " offers no " : " shows no combo for ")
                                       << text.toStdString();
}

// Waits until the bar's combo (built anew after a choice) shows the entry.
::testing::AssertionResult shows(int bar, const QString& text) {
  QComboBox* c = nullptr;
  if (wait_for([&] {
        c = bar_combo(bar);
        return c && !GetMainFrame()->barsPending() && c->currentText().compare(text, Qt::CaseInsensitive) == 0;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the combo of bar " << bar << " shows \""
                                       << (c ? c->currentText().toStdString() : std::string("(none)"))
                                       << "\" after choosing " << text.toStdString();
}

// Chooses the entry of a bar's combo box through the widget, as a choice
// reaches the program (where the click itself is not what a step tests).
::testing::AssertionResult choose(int bar, const QString& text) {
  settle();
  QComboBox* c = nullptr;
  int i = -1;
  if (auto r = offered(bar, text, &c, &i); !r) return r;
  c->setCurrentIndex(i);
  emit c->activated(i);
  settle();
  return shows(bar, text);
}

// Right-clicks the order view on a model part as the user does; false when
// the part is not drawn there.
bool right_click_part(const wchar16* name) {
  settle();
  CMainFrame* f = GetMainFrame();
  CVexoView* view = f ? f->drawingView() : nullptr;
  const int mp = mod_part_number(name);
  if (!view || mp < 0) return false;
  for (const jobmod::ViewPart& vp : jobmod::view_parts()) {
    if (vp.part != mp) continue;
    for (int i = 1; i < 10; ++i)
      for (int j = 1; j < 10; ++j) {
        const float x = vp.box[0] + (vp.box[2] - vp.box[0]) * float(i) / 10.f;
        const float y = vp.box[1] + (vp.box[3] - vp.box[1]) * float(j) / 10.f;
        int sx = 0, sy = 0;
        cg_scrnxyf(x, y, &sx, &sy);
        float wx = 0, wy = 0;
        cg_findwf(sx, sy, &wx, &wy);
        if (jobmod::n_getdetInModel(wx, wy) != mp) continue;
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(sx, sy));
        settle();
        return true;
      }
  }
  return false;
}

// Counts the paintings of a widget.
struct PaintCount : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The placements of the order: unique part, position and angle, in order.
std::vector<std::array<float, 4>> placements() {
  std::vector<std::array<float, 4>> v;
  for (int i = 0; i < ord_inq_nparts(); ++i)
    v.push_back({float(ord_inq_locin(i)), ord_xin(i), ord_yin(i), ord_get_angin(i)});
  return v;
}

// What the view draws on the plate against what the order holds: the
// contours of placements not drawn where the order holds them, and the
// paths drawn on the plate that are no contour of a placement.
struct NestView {
  int missing = 0, extra = 0;
};
NestView compare_nest_view() {
  using Box = std::array<float, 4>;
  auto same = [](const Box& a, const Box& b) {
    for (int k = 0; k < 4; ++k)
      if (std::fabs(a[k] - b[k]) > 0.5f) return false;
    return true;
  };
  Box plate{};
  ord_getplt_lim(&plate[0], &plate[1], &plate[2], &plate[3]);
  std::vector<Box> drawn;
  for (const vk::Item& it : vk::items()) {
    if (it.kind != vk::Kind::Path || it.segs.empty()) continue;
    Box b = {1e30f, 1e30f, -1e30f, -1e30f};
    auto add = [&b](float x, float y) {
      b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
      b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
    };
    for (const vk::Seg& g : it.segs) {
      add(g.x0, g.y0);
      add(g.x1, g.y1);
      if (!g.arc) continue;
      // The arc's extreme points that lie on its sweep.
      for (int q = -8; q <= 8; ++q) {
        const double a = q * M_PI / 2;
        const double t = g.sweep >= 0 ? a - g.a0 : g.a0 - a;
        if (t >= 0 && t <= std::fabs(g.sweep)) add(g.cx + g.r * float(std::cos(a)), g.cy + g.r * float(std::sin(a)));
      }
    }
    // Paths on the plate, the plate's own outline left out.
    if (b[0] >= plate[0] - 0.5f && b[2] <= plate[2] + 0.5f && b[1] >= plate[1] - 0.5f && b[3] <= plate[3] + 0.5f &&
        !same(b, plate))
      drawn.push_back(b);
  }
  std::vector<Box> held;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    const int contours = ord_inq_locin(i) > 0 ? ord_intpa(ord_inq_locin(i) - 1) + 1 : 1;
    for (int k = 0; k < contours; ++k) {
      Box b{};
      ord_getpin_lim(i, k, &b[0], &b[1], &b[2], &b[3]);
      held.push_back(b);
    }
  }
  NestView v;
  for (const Box& h : held)
    v.missing += std::none_of(drawn.begin(), drawn.end(), [&](const Box& d) { return same(d, h); }) ? 1 : 0;
  for (const Box& d : drawn)
    v.extra += std::none_of(held.begin(), held.end(), [&](const Box& h) { return same(d, h); }) ? 1 : 0;
  return v;
}

// Chooses the entry of a bar's combo box with the mouse: a click opens its
// list; the pointer moves onto the entry and a click chooses it. An open list
// ignores a click at the opening click's place for a double click's time;
// the pointer's move away from it ends that wait, so no step waits on a time.
::testing::AssertionResult choose_by_mouse(int bar, const QString& text) {
  settle();
  QComboBox* c = nullptr;
  int i = -1;
  if (auto r = offered(bar, text, &c, &i); !r) return r;
  const QPoint opened_at = c->rect().center();
  QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, opened_at);
  QAbstractItemView* list = c->view();
  if (!wait_for([&] { return list->isVisible(); }))
    return ::testing::AssertionFailure() << "the list of bar " << bar << "'s combo did not open on a click";
  // The end of the entry farthest from where the list was opened.
  QWidget* port = list->viewport();
  const QRect r = list->visualRect(c->model()->index(i, 0));
  const QPoint from = c->mapToGlobal(opened_at);
  QPoint at;
  int far = -1;
  // (The entry may be wider than the list shows: its ends are taken where
  // the list shows them, where a user can click.)
  const int right = std::min(r.right(), port->width() - 1) - 2;
  for (const QPoint p : {QPoint(r.left() + 2, r.center().y()), QPoint(right, r.center().y())})
    if (const int d = (port->mapToGlobal(p) - from).manhattanLength(); d > far) far = d, at = p;
  QPointer<QComboBox> guard(c);
  QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  if (list->currentIndex().row() != i)
    return ::testing::AssertionFailure() << "the pointer on " << text.toStdString() << " does not mark it in the list";
  // Should the list still ignore the click (the pointer moved too little),
  // the user clicks again.
  if (!wait_for([&] {
        if (guard && list->isVisible()) QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, at);
        return !guard || !list->isVisible();
      }))
    return ::testing::AssertionFailure() << "the list of bar " << bar << "'s combo takes no click on "
                                         << text.toStdString();
  settle();
  return shows(bar, text);
}

// What the road showed since the last look: boxes fail it, questions and
// key-ins must be the ones the script answered.
struct Shown {
  int boxes = 0, questions = 0, keyins = 0;
  std::string texts;
};
Shown take_shown() {
  Shown s;
  for (const auto& m : vxtest::host().shown) {
    if (m.level >= 1) {
      ++s.boxes;
      s.texts += "box: " + vxtest::u8(m.text) + "\n";
    } else if (m.level == -1) {
      ++s.questions;
      s.texts += "question: " + vxtest::u8(m.text) + "\n";
    } else if (m.level == -2) {
      ++s.keyins;
      s.texts += "key-in: " + vxtest::u8(m.text) + "\n";
    }
  }
  vxtest::host().shown.clear();
  return s;
}

int total_contours() {
  int n = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    int total = 0, inner = 0;
    n_get_maxns(i, &total, &inner);
    n += inner + 1;
  }
  return n;
}

// Cut contour sections per (placement, contour).
std::multiset<std::pair<int, int>> cut_sections() {
  std::multiset<std::pair<int, int>> s;
  cutl::Reader r;
  for (const cutl::Element& e : r.elements())
    if (e.code == CC_CONTOUR && !e.heads.empty()) s.insert({e.heads[0].part, e.heads[0].second});
  return s;
}

}  // namespace

TEST(Road, FreshWorkspaceToPrintedPlate) {
  CMainFrame* f = test_frame();
  ASSERT_NE(f, nullptr);
  bk::ScriptedUiHost& host = vxtest::host();
  vxw::DialogScript::clear();
  // The first start asks for the unit system: millimetres.
  host.answers = {1};
  Init_Settings();
  EXPECT_EQ(get_UserMilim(), 1);
  Shown s = take_shown();
  EXPECT_EQ(s.boxes, 0) << s.texts;

  // Order: the sample model, a new order on the stock plate, two model units.
  ASSERT_TRUE(press(APP_ORDER));
  ASSERT_TRUE(choose(10, QStringLiteral("SAMPLES"))) << "the sample model is offered";
  ASSERT_TRUE(mod_is_model());
  vxw::DialogScript::push({5138, {{10508, QStringLiteral("ROAD1")}}, true});
  vxw::DialogScript::push({5171, {{10540, QStringLiteral("P3000X1500")}}, true});
  ASSERT_TRUE(press(11523));
  ASSERT_TRUE(ord_is_order());
  EXPECT_EQ(vxw::DialogScript::pending(), 0u);
  host.keyins = {u"2"};
  ASSERT_TRUE(press(10454));
  ASSERT_EQ(ord_inq_npart(), 4);
  int copies = 0;
  for (int u = 0; u < ord_inq_npart(); ++u) copies += ord_numpa(u);
  EXPECT_EQ(copies, 2 * (4 + 2 + 1 + 4));
  s = take_shown();
  EXPECT_EQ(s.boxes, 0) << s.texts;

  // The part's right-button menu, Quantity: asked once, applied once.
  krn::set_popup_chooser([](const std::vector<KrnPopupItem>&) { return 9027; });
  host.keyins = {u"3", u"5"};
  ASSERT_TRUE(right_click_part(u"BRACKET"));
  krn::set_popup_chooser(nullptr);
  s = take_shown();
  EXPECT_EQ(s.keyins, 1) << "the quantity is asked once\n" << s.texts;
  EXPECT_EQ(s.boxes, 0) << s.texts;
  const int bracket = jobmod::n_getdetInOrder(mod_part_number(u"BRACKET"));
  ASSERT_GE(bracket, 0);
  EXPECT_EQ(ord_numpa(bracket), 3);
  copies = 0;
  for (int u = 0; u < ord_inq_npart(); ++u) copies += ord_numpa(u);
  host.keyins.clear();

  // Nest: Auto places every part.
  ASSERT_TRUE(press(APP_NEST));
  ASSERT_EQ(get_module(), APP_NEST) << take_shown().texts;
  ASSERT_TRUE(press(410));
  for (int u = 0; u < ord_inq_npart(); ++u) EXPECT_EQ(ord_numups(u), 0) << "part " << u << " waits";
  EXPECT_EQ(ord_inq_nparts(), copies);
  // The view shows the nest the order holds, and that nest is the one kept.
  // The runs of the fill styles paint the view as they go: the screen must
  // show the drawing as the command left it, not the last run painted.
  EXPECT_TRUE(wait_for([f] { return f->drawingView()->paintedGeneration() == vk::generation(); }))
      << "the screen shows a drawing of before the end of Auto (painted " << f->drawingView()->paintedGeneration()
      << ", drawn " << vk::generation() << ")";
  const NestView view = compare_nest_view();
  EXPECT_EQ(view.missing, 0) << "contours of the order's placements the view does not show";
  EXPECT_EQ(view.extra, 0) << "contours the view shows that the order does not hold";
  const std::vector<std::array<float, 4>> nested = placements();
  s = take_shown();
  EXPECT_EQ(s.boxes, 0) << s.texts;

  // Cut: the automatic cutting order with the dialog's values. Leaving the
  // Nest module wrote the finished nest into the order file.
  ASSERT_TRUE(press(APP_CUT));
  ASSERT_EQ(get_module(), APP_CUT);
  {
    std::u16string name = u"ROAD1";
    name.resize(80, 0);
    ASSERT_EQ(inf_reorder(name.data(), APP_START), INF_READ);
    EXPECT_EQ(inf_ord_inq_nparts(), copies) << "the placements are in the order file";
    inf_order_free();
  }
  EXPECT_EQ(placements(), nested) << "the nest the view showed after Auto is the one kept";
  vxw::DialogScript::push({5117, {}, true});
  PaintCount painted;
  f->drawingView()->installEventFilter(&painted);
  ASSERT_TRUE(press(9114));
  EXPECT_EQ(vxw::DialogScript::pending(), 0u) << "the automatic cutting dialog was shown";
  EXPECT_TRUE(wait_for([&painted] { return painted.paints > 0; })) << "the view shows the new path";
  f->drawingView()->removeEventFilter(&painted);
  {
    // What the view shows is the plate drawn afresh with its path, nothing
    // of the drawing before the run.
    const size_t shown = vk::items().size();
    CutArrangeScreen();
    EXPECT_EQ(vk::items().size(), shown) << "the drawing before the run stays under the new one";
  }
  const auto cuts = cut_sections();
  EXPECT_EQ(int(cuts.size()), total_contours());
  for (const auto& c : cuts) EXPECT_EQ(cuts.count(c), 1u) << "placement " << c.first << " contour " << c.second;
  int diff = -1;
  n_cutnum(APP_NC, &diff, 0);
  EXPECT_EQ(diff, 0) << "every placement's cut number counts its sections";
  s = take_shown();
  EXPECT_EQ(s.boxes, 0) << s.texts;
  EXPECT_EQ(s.questions, 0) << s.texts;
  const nctest::Tot want = nctest::list_totals();

  // NC: the shipped G-code post, Create NC File into the NC folder.
  ASSERT_TRUE(press(APP_NC));
  ASSERT_EQ(get_module(), APP_NC);
  ASSERT_TRUE(choose_by_mouse(24, QStringLiteral("GCODE"))) << "the post combo opens and chooses with the mouse";
  vxw::DialogScript::push({5146, {}, true});
  host.answers = {1};  // the origin question, when asked
  ASSERT_TRUE(press(10601));
  wchar16 nc_path[VX_MAX_PATH] = {0};
  nc_file_name(nc_path);
  const std::string nc_file = bk::path8(nc_path);
  ASSERT_TRUE(fs::exists(nc_file)) << nc_file << "\n" << take_shown().texts;
  s = take_shown();
  // One box: where the program went.
  EXPECT_EQ(s.boxes, 1) << s.texts;
  EXPECT_NE(s.texts.find("The NC file was written to " + nc_file), std::string::npos) << s.texts;
  if (nctest::have_rs274()) {
    const nctest::Rs274 r = nctest::run_rs274(nc_file);
    ASSERT_TRUE(r.ok) << r.output;
    EXPECT_EQ(r.tot.starts, total_contours()) << "a torch start per contour";
    EXPECT_NEAR(r.tot.cut, want.cut, 0.01) << "the cut length of the cutting list";
  } else {
    EXPECT_FALSE(nctest::in_ci()) << "rs274 is installed in CI";
  }

  // Print: Print Screen writes the plate to a PDF in the Listings folder.
  ASSERT_TRUE(press(APP_PRINT));
  ASSERT_EQ(get_module(), APP_PRINT);
  host.keyins = {u"ROAD1"};
  ASSERT_TRUE(press(12006));
  const fs::path pdf = fs::path(bk::path8(get_global_path(VXF_LISTINGS))) / "ROAD1.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << take_shown().texts;
  s = take_shown();
  EXPECT_EQ(s.boxes, 1) << "where the PDF went is said once\n" << s.texts;
  if (system("command -v pdfinfo >/dev/null 2>&1") == 0) {
    FILE* p = popen(("pdfinfo '" + pdf.string() + "' 2>&1").c_str(), "r");
    std::string info;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) info += buf;
    if (p) pclose(p);
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    // The page shows the plate: plenty of drawn (dark) pixels.
    const std::string png = (pdf.parent_path() / "road-page").string();
    ASSERT_EQ(system(("pdftoppm -r 30 -png -singlefile '" + pdf.string() + "' '" + png + "'").c_str()), 0);
    QImage img(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(img.isNull());
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, img.width() * 2) << "lines of the plate, its parts and the title block";
  }
  ASSERT_TRUE(press(APP_START));
}

// ---------------------------------------------------------------- kerf

namespace {

// Feed moves of an interpreter run: (start, end) of every straight cut.
std::vector<std::pair<RealPoint, RealPoint>> straight_feeds(const std::string& canon) {
  std::vector<std::pair<RealPoint, RealPoint>> v;
  std::istringstream in(canon);
  std::string line;
  RealPoint at{0, 0};
  while (std::getline(in, line)) {
    const bool feed = line.find("STRAIGHT_FEED(") != std::string::npos;
    if (!feed && line.find("STRAIGHT_TRAVERSE(") == std::string::npos && line.find("ARC_FEED(") == std::string::npos)
      continue;
    std::string a = line.substr(line.find('(') + 1);
    for (char& c : a)
      if (c == ',' || c == ')') c = ' ';
    std::istringstream s(a);
    double x = 0, y = 0;
    s >> x >> y;
    const RealPoint to{float(x), float(y)};
    if (feed) v.push_back({at, to});
    at = to;
  }
  return v;
}

}  // namespace

// The half kerf of an order made from a model reaches the torch exactly once:
// a 100 x 50 rectangle with a 20 x 20 hole, half kerf 1, comes out of the
// G-code (run through the interpreter) at its drawn size, with the
// controller's compensation off and on.
TEST(Road, KerfIsAppliedOnceAndThePartComesOutAtItsDrawnSize) {
  test_frame();
  ASSERT_TRUE(press(APP_START));
  // The model.
  {
    VexoModel m;
    m.name = u"KERF.mod";
    auto p = std::make_unique<ModelPart>();
    p->setPartName(u"RECT");
    p->setPartMaterial(u"STEEL");
    p->setPartThickness(10);
    p->setPartQuantity(1);
    PartInternal outer, hole;
    for (RealPoint q : {RealPoint{0, 0}, RealPoint{100, 0}, RealPoint{100, 50}, RealPoint{0, 50}, RealPoint{0, 0}})
      outer.AddXY(q.x, q.y);
    for (RealPoint q : {RealPoint{40, 15}, RealPoint{40, 35}, RealPoint{60, 35}, RealPoint{60, 15}, RealPoint{40, 15}})
      hole.AddXY(q.x, q.y);
    p->addContour(outer);
    p->addContour(hole);
    m.parts.push_back(std::move(p));
    ASSERT_TRUE(partkit::write_file(bk::global_name(m.name, VXF_MODELS), m));
  }
  ASSERT_TRUE(press(APP_ORDER));
  ASSERT_TRUE(choose(10, QStringLiteral("KERF")));
  vxw::DialogScript::push({5138, {{10508, QStringLiteral("KERF1")}, {10503, QStringLiteral("1")}}, true});
  vxw::DialogScript::push({5171, {{10540, QStringLiteral("P3000X1500")}}, true});
  ASSERT_TRUE(press(11523));
  ASSERT_TRUE(ord_is_order());
  EXPECT_FLOAT_EQ(ord_get_floff(), 1);
  vxtest::host().keyins = {u"1"};
  ASSERT_TRUE(press(10454));
  ASSERT_EQ(ord_inq_npart(), 1);
  ASSERT_TRUE(press(APP_NEST));
  ASSERT_TRUE(press(410));
  ASSERT_EQ(ord_inq_nparts(), 1);
  ASSERT_TRUE(press(APP_CUT));
  vxw::DialogScript::push({5117, {}, true});
  ASSERT_TRUE(press(9114));
  ASSERT_TRUE(press(APP_NC));
  ASSERT_TRUE(choose(24, QStringLiteral("GCODE")));
  float ix = 0, iy = 0;
  ord_getpin_lim(0, 0, &ix, &iy, &ix, &iy);
  for (int comp : {0, 1}) {
    int fram = 0, entr = 0, mark = 0, c = 0, sens = 0, dril = 0;
    ord_get_mac_opt(&fram, &entr, &mark, &c, &sens, &dril);
    ord_set_mac_opt(fram, entr, mark, comp, sens, u"GCODE", dril);
    set_KKCOMP(comp);
    vxw::DialogScript::push({5146, {}, true});
    vxtest::host().answers = {1};
    ASSERT_TRUE(press(10601));
    wchar16 nc_path[VX_MAX_PATH] = {0};
    nc_file_name(nc_path);
    const std::string file = bk::path8(nc_path);
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string text = vxtest::read_bytes(file);
    EXPECT_EQ(text.find("G41"), std::string::npos) << "the path carries the kerf: no compensation (comp " << comp << ")";
    EXPECT_EQ(text.find("G42"), std::string::npos);
    if (!nctest::have_rs274()) {
      EXPECT_FALSE(nctest::in_ci());
      continue;
    }
    const nctest::Rs274 r = nctest::run_rs274(file);
    ASSERT_TRUE(r.ok) << r.output;
    // The long straight cuts are the rectangle's and the hole's sides.
    // The sides of the rectangle and of its hole: the distinct lines that
    // straight cuts run along (the leads are arcs and short).
    std::vector<float> xs, ys;
    auto add = [](std::vector<float>& v, float c) {
      for (float e : v)
        if (std::fabs(e - c) < 1e-3) return;
      v.push_back(c);
    };
    for (const auto& [a, b] : straight_feeds(r.output)) {
      if (std::fabs(a.x - b.x) < 1e-3 && std::fabs(a.y - b.y) > 6) add(xs, a.x);
      if (std::fabs(a.y - b.y) < 1e-3 && std::fabs(a.x - b.x) > 6) add(ys, a.y);
    }
    ASSERT_EQ(xs.size(), 4u) << ::testing::PrintToString(xs) << r.output;
    ASSERT_EQ(ys.size(), 4u) << ::testing::PrintToString(ys);
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const float half = 1;
    // Outer: the torch runs a half kerf outside; hole: a half kerf inside.
    // The nest may lay the rectangle turned a quarter: its longer side is
    // the 100.
    const float w = xs[3] - xs[0], h = ys[3] - ys[0];
    EXPECT_NEAR(std::max(w, h) - 2 * half, 100, 0.01) << "outer length";
    EXPECT_NEAR(std::min(w, h) - 2 * half, 50, 0.01) << "outer width";
    EXPECT_NEAR((xs[2] - xs[1]) + 2 * half, 20, 0.01) << "hole width";
    EXPECT_NEAR((ys[2] - ys[1]) + 2 * half, 20, 0.01) << "hole height";
  }
  vxtest::host().shown.clear();
  ASSERT_TRUE(press(APP_START));
}

// ---------------------------------------------------------------- commands

// A command chosen from a pop-up menu or run by gui_exec_msg goes through the
// frame's command road once (the part menu's Quantity asked twice).
TEST(Road, AChosenMenuCommandRunsOnce) {
  ASSERT_NE(test_frame(), nullptr);
  static int runs = 0;
  mbm_add_item_to_table(4713, [](int) {
    ++runs;
    return 1;
  });
  runs = 0;
  EXPECT_EQ(gui_exec_msg(4713), 1);
  EXPECT_EQ(runs, 1) << "gui_exec_msg";
  krn::set_popup_chooser([](const std::vector<KrnPopupItem>&) { return 4713; });
  const int menu = mbm_create_menu();
  ASSERT_NE(menu, 0);
  mbm_append_item(menu, 4713, u"Run", 0);
  EXPECT_EQ(mbm_show_menu(menu, 1, 0, 0), 4713);
  krn::set_popup_chooser(nullptr);
  EXPECT_EQ(runs, 2) << "the menu's choice";
}

// ---------------------------------------------------------------- drawn part

// A part drawn with the drawing tools goes the whole road: a 200 x 100 plate
// with four R10 corners, a 30 mm hole and a slot drawn by commands, clicks
// and fields, saved into a model, ordered, nested and cut: its path has one
// outer contour and two inner ones.
TEST(Road, APartDrawnWithTheToolsIsNestedAndCut) {
  test_frame();
  ASSERT_TRUE(press(APP_START));
  // The sizes below are typed in millimetres.
  const int unit = get_UserMilim();
  set_UserMilim(1);
  {
    VexoModel m;
    m.name = u"DRAWN.mod";
    ASSERT_TRUE(partkit::write_file(bk::global_name(m.name, VXF_MODELS), m));
  }
  ASSERT_TRUE(press(APP_GEOMETRY));
  ASSERT_EQ(get_module(), APP_GEOMETRY);
  ASSERT_TRUE(choose(10, QStringLiteral("DRAWN"))) << "the new model is offered";
  n_geomet_free();
  auto command = [](int id) {
    int menu = -1;
    return GuiDllOnCommand(&id, &menu);
  };
  auto click = [](float x, float y) {
    krn_input_move(x + 1, y + 1);
    krn_input_move(x, y);
    krn_input_button(1, 1, x, y);
    krn_input_button(0, 1, x, y);
  };
  auto escape = [] { krn_input_key(0, 0, 27); };
  krn_set_current_context_id(2301);
  ASSERT_EQ(command(904), 1);
  click(0, 0);
  click(200, 100);
  escape();
  ASSERT_EQ(command(1401), 1);
  prm_set_real_text(1, "Radius", u"10");
  const float corners[4][4] = {{50, 0, 0, 50}, {150, 0, 200, 50}, {200, 50, 150, 100}, {50, 100, 0, 50}};
  for (const auto& p : corners) {
    click(p[0], p[1]);
    click(p[2], p[3]);
  }
  escape();
  ASSERT_EQ(command(1313), 1);  // the hole by its diameter
  prm_set_real_text(1, "Diameter", u"30");
  click(50, 50);
  escape();
  ASSERT_EQ(command(1312), 1);
  prm_set_real_text(1, "Radius", u"10");
  click(120, 50);
  click(160, 50);
  escape();
  {
    const Shown drawn = take_shown();
    EXPECT_EQ(drawn.boxes, 0) << drawn.texts;
  }
  set_part_nameTB(u"DRAWN1");
  drawmod::set_save_part_runner([] {
    SavePartState& s = drawmod::save_state();
    s.name = u"DRAWN1";
    s.material = u"STEEL";
    s.thickness = 10;
    s.quantity = 1;
    return 1;
  });
  vxtest::host().answers = {0};
  ASSERT_EQ(command(701), 1);
  drawmod::set_save_part_runner(nullptr);
  ASSERT_TRUE(press(APP_ORDER));
  ASSERT_TRUE(choose(10, QStringLiteral("DRAWN")));
  ASSERT_GE(mod_part_number(u"DRAWN1"), 0) << "the part is in the model";
  {
    // The plate as drawn: 200 x 100 with rounded corners, three contours.
    const ModelPart* part = mod_part(mod_part_number(u"DRAWN1"));
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(part->limits(&x0, &y0, &x1, &y1));
    EXPECT_NEAR(x1 - x0, 200, 0.01);
    EXPECT_NEAR(y1 - y0, 100, 0.01);
    EXPECT_EQ(part->getContourCount(), 3);
    const PartInternal* outer = part->getContour(0);
    EXPECT_NEAR(geo_clock(outer->points().data(), outer->getInternalSize()), 20000 - 4 * (100 - 25 * 3.14159265), 1)
        << "four R10 corners";
  }
  vxw::DialogScript::push({5138, {{10508, QStringLiteral("DRAWN1")}}, true});
  vxw::DialogScript::push({5171, {{10540, QStringLiteral("P3000X1500")}}, true});
  ASSERT_TRUE(press(11523));
  ASSERT_TRUE(ord_is_order());
  vxtest::host().keyins = {u"1"};
  ASSERT_TRUE(press(10454));
  ASSERT_EQ(ord_inq_npart(), 1);
  ASSERT_TRUE(press(APP_NEST));
  ASSERT_TRUE(press(410));
  ASSERT_EQ(ord_inq_nparts(), 1) << "the drawn part is placed";
  int total = 0, inner = 0;
  n_get_maxns(0, &total, &inner);
  EXPECT_EQ(inner, 2) << "the hole and the slot";
  ASSERT_TRUE(press(APP_CUT));
  vxw::DialogScript::push({5117, {}, true});
  ASSERT_TRUE(press(9114));
  const auto cuts = cut_sections();
  EXPECT_EQ(cuts, (std::multiset<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}}))
      << "one cut of the outer contour and one of each inner one";
  Shown s = take_shown();
  EXPECT_EQ(s.boxes, 0) << s.texts;
  ASSERT_TRUE(press(APP_START));
  set_UserMilim(unit);
}
