// The drawing view: coordinates texts, button, wheel and key dispatch, the
// left+right chord, the start picture's name, and an order painted offscreen.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "corekit.h"
#include "mainfrm.h"
#include "ordflat.h"
#include "prefkit.h"
#include "shell.h"
#include "statusbar.h"
#include "testapp.h"
#include "vexoview.h"
#include "viewkit.h"

namespace {

std::vector<std::string> g_seen;

std::string pt(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }

class InputModule : public PlainModule {
 public:
  int appEnter(int id) override {
    gui_start_dialog(
        u"", id, nullptr,
        [](float x, float y, int b) { g_seen.push_back("down " + std::to_string(b) + " " + pt(x, y)); },
        [](float x, float y, int b) { g_seen.push_back("up " + std::to_string(b) + " " + pt(x, y)); },
        [](float, float, int b) { g_seen.push_back("dbl " + std::to_string(b)); },
        [](float, float, int k) { g_seen.push_back("key " + std::to_string(k)); },
        [](float x, float y, int d) { g_seen.push_back("wheel " + std::to_string(d) + " " + pt(x, y)); });
    return 0;
  }
};
InputModule g_input;

// The frame with the input module in place of Cut and Bevel, entered as id.
CMainFrame* frame_in(int id) {
  CMainFrame* f = test_frame();
  krn_add_app_cb(APP_CUT, [] { changeCurApp(&g_input); });
  krn_add_app_cb(APP_BEVEL, [] { changeCurApp(&g_input); });
  EXPECT_EQ(SwitchModule(id), 1);
  g_seen.clear();
  return f;
}

}  // namespace

TEST(View, CoordinatesTextsInMillimetresAndInches) {
  frame_in(APP_CUT);
  set_scale_xy(2, 4);
  struct Case {
    int module, milim;
    float x, y;
    const char16_t *xs, *ys;
  } cases[] = {
      {APP_CUT, 1, 1000, -25.44f, u"X=1000.0", u"Y=-25.4"},
      {APP_CUT, 0, 1000, 254, u"X=39.37", u"Y=10.00"},
      {APP_BEVEL, 1, 10, 10, u"X=5.0", u"Y=2.5"},
      {APP_BEVEL, 0, 10, 10, u"X=5.00", u"Y=2.50"},
      {APP_START, 1, 10, 10, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    if (get_module() != c.module) SwitchModule(c.module);
    set_UserMilim(c.milim);
    std::u16string xs, ys;
    CoordinateTexts(c.x, c.y, xs, ys);
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(ys, c.ys);
  }
  set_UserMilim(1);
  set_scale_xy(1, 1);
}

// The status bar shows where the cursor is, and keeps it when the frame is
// painted again.
TEST(View, StatusBarKeepsTheCursorCoordinates) {
  CMainFrame* f = frame_in(APP_CUT);
  set_UserMilim(1);
  DispatchMouseMove(0, 0, 0, 123.4f, -6.5f);
  EXPECT_EQ(f->statusBarEx()->paneText(5), QStringLiteral("X=123.4"));
  EXPECT_EQ(f->statusBarEx()->paneText(6), QStringLiteral("Y=-6.5"));
  f->repaint();
  f->InitStatusBarInd();
  EXPECT_EQ(f->statusBarEx()->paneText(5), QStringLiteral("X=123.4"));
  EXPECT_EQ(f->statusBarEx()->paneText(6), QStringLiteral("Y=-6.5"));
  // The Start module shows none.
  ASSERT_EQ(SwitchModule(APP_START), 1);
  DispatchMouseMove(0, 0, 0, 1, 2);
  EXPECT_TRUE(f->statusBarEx()->paneText(5).trimmed().isEmpty());
}

TEST(View, ButtonsWheelAndKeysReachTheModule) {
  frame_in(APP_CUT);
  set_pref(1);  // the middle button belongs to the module
  DispatchMouseMove(0, 0, 0, 10, 20);
  DispatchMouseButton(1, 1, 0, 5, 6);
  DispatchMouseButton(2, 1, 0, 5, 6);
  set_pref(0);  // the middle button pans: the module sees button 4
  DispatchMouseButton(2, 1, 0, 5, 6);
  DispatchMouseButton(2, 0, 0, 5, 6);
  set_pref(1);
  DispatchMouseButton(3, 2, 0, 5, 6);
  DispatchWheel(3, 0, 0xFF88, 400, 300);  // -120 as a 16-bit value, at the last move point
  for (unsigned k : {unsigned('7'), 27u, 112u, 65u, 70u, 13u}) DispatchKey(k, 1, 0);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"down 1 5,6", "down 2 5,6", "down 4 5,6", "up 4 5,6", "dbl 3",
                                              "wheel -120 10,20", "key 55", "key 27", "key 1112", "key 1070"}))
      << "key-down codes below 70 other than digits and Escape are dropped";
}

TEST(View, KeyboardLayoutsMapLetters) {
  frame_in(APP_CUT);
  struct Case {
    int language;
    unsigned ch, want;
  } cases[] = {
      {25, 0x0410, 'F'}, {25, 0x0430, 'F'}, {25, 0x042F, 'Z'}, {13, 'f', 'F'},   {13, 0x05DB, 'F'},
      {13, 0x002F, 'Q'}, {4, 0x963F, 'A'},  {4, 0x55C4, 'A'},  {9, 'f', 'f'},    {25, 'x', 'x'},
  };
  for (const Case& c : cases) EXPECT_EQ(MapLayoutChar(c.ch, c.language), c.want) << c.language << " " << c.ch;
  SetKeyboardLanguage(25);
  DispatchKey(0x0430, 0, 0);
  DispatchKey(1, 0, 0);  // Ctrl+A
  SetKeyboardLanguage(9);
  DispatchKey('f', 0, 0);
  SetKeyboardLanguage(-1);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"key 70", "key 1", "key 102"}));
}

TEST(View, LeftAndRightTogetherActAsOneMiddleRelease) {
  CMainFrame* f = frame_in(APP_CUT);
  set_pref(1);  // the middle button reaches the module as button 2
  CVexoView* v = f->drawingView();
  const QPoint p(50, 50);
  QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, p);
  QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, p);
  QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, p);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].substr(0, 6), "down 1");
  EXPECT_EQ(g_seen[1].substr(0, 4), "up 2") << "the chord, and its releases swallowed";
  // A release long after a chord reaches the module.
  g_seen.clear();
  QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, p);
  QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, p);
  QTest::qWait(600);
  QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, p);
  QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, p);
  ASSERT_EQ(g_seen.size(), 4u);
  EXPECT_EQ(g_seen[1].substr(0, 4), "up 2");
  EXPECT_EQ(g_seen[2].substr(0, 4), "up 3");
  EXPECT_EQ(g_seen[3].substr(0, 4), "up 1");
}

TEST(View, StartPictureStaysInTheProgramFolder) {
  test_frame();
  const QString program = QString::fromStdU16String(get_global_path(VXF_PROGRAM)) + QLatin1Char('/');
  struct Case {
    const char* chosen;
    const char* want;
  } cases[] = {
      {"", "Start_parts.bmp"},          {"  Boat.bmp ", "Boat.bmp"},       {"C:\\pics\\Sea.bmp", "Sea.bmp"},
      {"../../etc/passwd", "passwd"},   {"..", "Start_parts.bmp"},         {"/tmp/x/", "Start_parts.bmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVexoView::StartPicturePath(QString::fromUtf8(c.chosen)), program + QString::fromUtf8(c.want))
        << c.chosen;
  setPictureFile(u"../secret/x.bmp");
  EXPECT_EQ(std::u16string(getPictureFile()), u"x.bmp");
  setPictureFile(u"a..b");
  EXPECT_EQ(std::u16string(getPictureFile()), u"");
}

namespace {
// Is a pixel near p drawn in colour c on the background bg (antialiased
// lines blend with it: nearer to c than the background is, by a margin)?
double dist(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}
bool near_colour(const QImage& img, QPoint p, QColor c, QColor bg = QColor(192, 192, 192)) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      QColor got = img.pixelColor(p + QPoint(dx, dy));
      if (dist(got, c) < 0.6 * dist(bg, c)) return true;
    }
  return false;
}
}  // namespace

TEST(View, PaintsTheOrdersPlateAndPlacedParts) {
  CMainFrame* f = frame_in(APP_START);
  std::u16string name = u"ORD1";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}};
  o->setFrameP(5, plate);
  // A half disc of radius 200: the diameter, then the arc over the top.
  auto contour = [](std::initializer_list<RealPoint> pts) {
    auto* c = new PartInternal;
    for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
    return c;
  };
  auto* part = new UPart;
  part->setUPartName(u"HALF");
  part->addInternal(contour({{0, 0}, {400, 0}, {FLARC, 0}, {200, 1}, {200, 0}, {0, 0}}),
                    contour({{0, 0}, {400, 0}, {200, 200}, {0, 0}}));
  o->addUPart(part);
  auto* np = new NPart;
  np->setLocin(1);
  np->setIn(1000, 500);
  o->addNPart(np);

  CVexoView* v = f->drawingView();
  QImage img = v->grab().toImage();
  ASSERT_FALSE(img.isNull());
  int sx, sy;
  cg_scrnxyf(1500, 0, &sx, &sy);  // the plate's lower edge
  EXPECT_TRUE(near_colour(img, {sx, sy}, QColor(255, 255, 0))) << sx << "," << sy;
  cg_scrnxyf(1500, 750, &sx, &sy);  // inside the plate: background
  EXPECT_EQ(img.pixelColor(sx, sy), QColor(192, 192, 192));
  EXPECT_FALSE(near_colour(img, {sx, sy}, QColor(255, 255, 0)));
  // The arc's top and a point on the arc at 45 degrees.
  for (auto [wx, wy] : {std::pair{1200.f, 700.f}, {1200 + 141.42f, 500 + 141.42f}}) {
    cg_scrnxyf(wx, wy, &sx, &sy);
    EXPECT_TRUE(near_colour(img, {sx, sy}, QColor(255, 255, 255))) << wx << "," << wy;
  }
  cg_scrnxyf(1200, 600, &sx, &sy);  // inside the half disc
  EXPECT_FALSE(near_colour(img, {sx, sy}, QColor(255, 255, 255)));
  order_free();
}
