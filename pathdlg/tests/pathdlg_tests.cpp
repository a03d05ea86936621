// The Automatic cutting and Heads dialogs answered through the dialog script.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <functional>

#include "autocut.h"
#include "autocut_run.h"
#include "cut_fixture.h"
#include "qapp.h"
#include "orddefaults.h"
#include "outlines.h"
#include "pathdlg.h"
#include "pathmod.h"
#include "testsupport.h"
#include "vexodlg.h"

using namespace cuttest2;

namespace {

class PathDialogs : public CutTest {
 protected:
  void SetUp() override {
    ensure_qapp();
    CutTest::SetUp();
    vxw::DialogScript::clear();
    cut_autodlg_reset();
    cut_headsdlg_reset();
    CUTSETDSC d = dsc(2, {5}, 2, {5});
    ord_setExtern(&d);
    ord_setIntern(&d);
    ord_setHoles(&d);
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    cut_autodlg_reset();
    cut_headsdlg_reset();
    CutTest::TearDown();
  }
  static void step(int id, std::vector<std::pair<int, QString>> fields, bool ok = true) {
    vxw::DialogStep s;
    s.dialog_id = id;
    s.fields = std::move(fields);
    s.ok = ok;
    vxw::DialogScript::push(s);
  }
};

TEST_F(PathDialogs, AutomaticCuttingExecuteStoresTheValuesInTheOrder) {
  // The direction and corner boxes show named pictures: entries by number.
  step(5117, {{6101, "4"}, {6102, "2"}, {6106, "1"}, {6108, "1"}, {6114, "#2"}, {6113, "#3"}, {6124, "1"}});
  EXPECT_EQ(cut_run_autocut_dialog(), 1);
  ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
  EXPECT_EQ(vxw::DialogScript::outcomes().back().problem, "");
  float f1 = 0, f2 = 0, f3 = 0;
  int mode = -1, internals = -1, straight = -1, direction = -1, corner = -1, visual = -1, margin = -1;
  get_order_autocut_pars(&f1, &f2, &f3, &mode, &internals, &straight, &direction, &corner, &visual, &margin);
  EXPECT_EQ(f1, 4);
  EXPECT_EQ(f2, 2);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(internals, 1);
  EXPECT_EQ(direction, 2);
  EXPECT_EQ(corner, 3);
  EXPECT_EQ(margin, 1);
  // The next opening shows automatic cutting and no pierce in margin.
  step(5117, {});
  EXPECT_EQ(cut_run_autocut_dialog(), 1);
  double p = 0, l = 0, a = 0;
  GetAutoCutParams(&p, &l, &a, &mode, &internals, &straight, &direction, &corner, &visual, &margin);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(margin, 0);
  EXPECT_EQ(internals, 1);
}

// The dialog says where the run's leads come from: the order's outer and
// inner leads, kinds and values, which the order took from its machine.
TEST_F(PathDialogs, AutomaticCuttingShowsTheOrdersLeadsAndTheirMachine) {
  CUTSETDSC outer = dsc(4, {3, 12}, 2, {7}), inner = dsc(2, {5}, 1, {});
  ord_setExtern(&outer);
  ord_setIntern(&inner);
  ord_set_mac_type(u"PLASMA");
  wchar16 text[512] = {0};
  ASSERT_GT(cut_autodlg_leads_text(text, 512), 0);
  const std::u16string t = text;
  EXPECT_NE(t.find(u"PLASMA"), std::u16string::npos) << bk::to_utf8(t);
  EXPECT_NE(t.find(u"outer contours lead-in 4 (3, 12), lead-out 2 (7"), std::u16string::npos) << bk::to_utf8(t);
  EXPECT_NE(t.find(u"inner contours lead-in 2 (5)"), std::u16string::npos) << bk::to_utf8(t);
}

TEST_F(PathDialogs, AutomaticCuttingRefusedAndCancelled) {
  step(5117, {{6101, "1"}, {6102, "3"}});  // pierce offset below the lead offset
  EXPECT_EQ(cut_run_autocut_dialog(), -1);
  step(5117, {{6101, "x"}});  // not a number
  EXPECT_NE(cut_run_autocut_dialog(), 1);
  step(5117, {}, false);
  EXPECT_EQ(cut_run_autocut_dialog(), 2);
}

TEST_F(PathDialogs, HeadsDialog) {
  struct Case {
    const char* total;
    const char* below;
    bool ok;
    int answer, heads, under;
  } cases[] = {{"0", "2", true, 1, 1, 0}, {"1", "1", true, 1, 1, 0}, {"2", "1", true, 10, 2, 1},
               {"3", "1", false, 2, -1, -1}};
  for (const Case& c : cases) {
    step(5120, {{6131, c.total}, {6132, c.below}}, c.ok);
    int heads = -1, below = -1;
    EXPECT_EQ(GetHeadsNumber(nullptr, &heads, &below), c.answer) << c.total;
    EXPECT_EQ(heads, c.heads);
    EXPECT_EQ(below, c.under);
  }
}

TEST_F(PathDialogs, InteractiveAutomaticCutRunsOnTheWorkerAfterExecute) {
  add_part(nesttest::plate_part());
  for (int i = 0; i < 4; ++i) place(1, 20 + 120.f * i, 20);
  const RealPoint pl[] = {{0, 0}, {520, 0}, {520, 90}, {0, 90}, {0, 0}};
  ord_setopl_p(pl, 5);
  int cut = -1, failed = -1;
  step(5117, {}, false);
  EXPECT_EQ(cut_auto_interactive(&cut, &failed), 2) << "cancelled: nothing cut";
  EXPECT_EQ(cut, 0);
  step(5117, {{6101, "2"}, {6102, "1"}});
  EXPECT_EQ(cut_auto_interactive(&cut, &failed), 0);
  EXPECT_EQ(cut, 12);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(pathmod::automatic_cutting_busy());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ord_inq_kutnum(i), 3);
}

// A key pressed while the run goes on stops it at once, with the bell rung
// twice; a key pressed before the run does not.
TEST_F(PathDialogs, AKeyDuringTheInteractiveRunStopsIt) {
  add_part(nesttest::plate_part());
  for (int i = 0; i < 4; ++i) place(1, 20 + 120.f * i, 20);
  const RealPoint pl[] = {{0, 0}, {520, 0}, {520, 90}, {0, 90}, {0, 0}};
  ord_setopl_p(pl, 5);
  reset_cut_draw();  // a key left from before
  pathmod::hold_automatic_cutting(true);
  std::function<void()> press = [&] {
    if (!pathmod::automatic_cutting_busy()) {
      QTimer::singleShot(1, press);
      return;
    }
    reset_cut_draw();  // what a key does during an automatic cut
    QTimer::singleShot(20, [] { pathmod::hold_automatic_cutting(false); });
  };
  QTimer::singleShot(0, press);
  const int bells = vxtest::host().bells;
  int cut = -1, failed = -1;
  step(5117, {{6101, "2"}, {6102, "1"}});
  EXPECT_EQ(cut_auto_interactive(&cut, &failed), 1) << "stopped";
  pathmod::hold_automatic_cutting(false);
  EXPECT_LT(cut, 12);
  EXPECT_EQ(vxtest::host().bells, bells + 2);
  EXPECT_FALSE(pathmod::automatic_cutting_busy());
}

// The Auto Cut command (report flag 0) outside a batch run opens the
// dialog and cuts with its values.
TEST_F(PathDialogs, AutoCutCommandRunsTheDialogRoad) {
  add_part(nesttest::plate_part());
  for (int i = 0; i < 4; ++i) place(1, 20 + 120.f * i, 20);
  const RealPoint pl[] = {{0, 0}, {520, 0}, {520, 90}, {0, 90}, {0, 0}};
  ord_setopl_p(pl, 5);
  int failed = -1, errors = -1, bits = -1, closed = -1;
  auto sections = [] {
    int n = 0;
    {
      cutl::Reader rd_;
      for (const cutl::Element& e : rd_.elements()) n += e.code == CC_CONTOUR;
    }
    return n;
  };
  step(5117, {}, false);
  EXPECT_EQ(automatic_cutting(0, &failed, &errors, &bits, &closed), 0);
  EXPECT_EQ(sections(), 0) << "cancelled";
  step(5117, {{6101, "2"}, {6102, "1"}});
  EXPECT_EQ(automatic_cutting(0, &failed, &errors, &bits, &closed), 0);
  EXPECT_EQ(sections(), 12);
  EXPECT_EQ(failed, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ord_inq_kutnum(i), 3);
}

// Fix Auto Cut: the dialog ends with 10, the core's fix run cuts with the
// order's values, the button stays off when nothing is left to fix, and the
// run with the values of the last Execute follows.
TEST_F(PathDialogs, FixAutoCutRunsTheCoreFixRunThenTheRun) {
  add_part(nesttest::plate_part());
  for (int i = 0; i < 2; ++i) place(1, 20 + 120.f * i, 20);
  const RealPoint pl[] = {{0, 0}, {280, 0}, {280, 90}, {0, 90}, {0, 0}};
  ord_setopl_p(pl, 5);
  set_enable_fix(1);
  bool pressed = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<VexoDlg*>(w); d && d->isVisible())
        if (auto* b = qobject_cast<QAbstractButton*>(d->control(6115)); b && b->isEnabled()) {
          pressed = true;
          b->click();
        }
  });
  int cut = -1, failed = -1;
  EXPECT_EQ(cut_auto_interactive(&cut, &failed), 0);
  EXPECT_TRUE(pressed) << "the button is on while the switch is set";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ord_inq_kutnum(i), 3) << "cut once, by the fix run";
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(cut_autodlg_fix_enabled(), 0) << "nothing left to fix";
}

}  // namespace
