// The Modes and Stitch Cut dialogs answered through the dialog script.
#include <QApplication>
#include <QPushButton>

#include "cut_fixture.h"
#include "qapp.h"
#include "pathdlg.h"
#include "pathmod.h"
#include "pieces.h"
#include "prefkit.h"
#include "vexodlg.h"
#include "vexowidgets.h"

using namespace cuttest2;

namespace {

// Drives the Modes dialog (5137) and the Stitch Cut dialog (5184) that opens from it when the
// stitch button is chosen. Both keep state between openings, the chosen index, the chain gap and
// the confirmed stitch lengths, so they are reset before and after each test. Steps are queued in
// the order the dialogs open: 5137 first, then 5184.
class ModesDialog : public CutTest {
 protected:
  void SetUp() override {
    ensure_qapp();
    CutTest::SetUp();
    vxw::DialogScript::clear();
    cut_modes_dialog_reset();
    cut_stitch_reset_dialog();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    cut_modes_dialog_reset();
    cut_stitch_reset_dialog();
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

TEST_F(ModesDialog, ChosenButtonGivesTheModeAndStitchNeedsItsDialog) {
  // The mode is the button's number less 10470, whatever mode the dialog opened with: 10472 gives
  // 2 although row one opens with 7. Lengths that are too small are replaced by 10 and 1, and a
  // cancelled Stitch Cut still answers mode 7 but leaves its lengths unconfirmed. A cut of -1
  // means the lengths are not checked.
  struct Case {
    const char* name;
    int open_with, button;
    std::vector<std::pair<int, QString>> stitch;  // empty: no Stitch Cut step
    bool stitch_ok;
    int mode, confirmed;
    float cut, gap;
  } cases[] = {
      {"second button", 7, 10472, {}, true, 2, 0, -1, -1},
      {"stitch, lengths too small", 1, 10477, {{9231, "0.05"}, {9232, "0"}}, true, 7, 1, 10, 1},
      {"stitch, lengths typed", 1, 10477, {{9231, "25.5"}, {9232, "2.25"}}, true, 7, 1, 25.5f, 2.25f},
      {"stitch cancelled", 1, 10477, {{9231, "25.5"}}, false, 7, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cut_modes_dialog_reset();
    cut_stitch_reset_dialog();
    step(5137, {{c.button, "1"}});
    // Queued only for the stitch button; for another button the step would stay unused and fail
    // the pending check below.
    if (c.button == 10477) step(5184, c.stitch, c.stitch_ok);
    EXPECT_EQ(cut_run_modes_dialog(c.open_with), c.mode);
    EXPECT_EQ(cut_modes_dialog_index(), c.mode - 1);
    float cut = 0, gap = 0;
    EXPECT_EQ(cut_inq_stich_param(&cut, &gap), c.confirmed);
    if (c.cut >= 0) {
      EXPECT_FLOAT_EQ(cut, c.cut);
      EXPECT_FLOAT_EQ(gap, c.gap);
    }
    EXPECT_EQ(vxw::DialogScript::pending(), 0u);
  }
}

TEST_F(ModesDialog, StitchDialogRefusesTextThatIsNoLength) {
  step(5184, {{9231, "abc"}, {9232, "1"}});
  EXPECT_EQ(cut_run_stitch_dialog(), 0);
  float cut = 0, gap = 0;
  EXPECT_EQ(cut_inq_stich_param(&cut, &gap), 0);
}

TEST_F(ModesDialog, OpeningLoadsTheChainGapAndResetUnsetsIt) {
  // A gap of -1000 or less means that none has been loaded yet.
  EXPECT_LE(cut_inq_chain_gap(), -1000.0f);
  step(5137, {{10471, "1"}});
  EXPECT_EQ(cut_run_modes_dialog(1), 1);
  EXPECT_EQ(cut_inq_chain_gap(), get_UserReal(80));
  cut_modes_dialog_reset();
  EXPECT_LE(cut_inq_chain_gap(), -1000.0f);
  // Mode 1 has index 0 as well, so it is the chain gap that really shows the reset.
  EXPECT_EQ(cut_modes_dialog_index(), 0);
}

}  // namespace

namespace {

TEST_F(ModesDialog, CommandMakesTheChosenModeTheModules) {
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  ord_setIntern(&d);
  cut_set_Inout_mode(1);
  step(5137, {{10477, "1"}});
  step(5184, {{9231, "30"}, {9232, "5"}});
  EXPECT_EQ(cut_modes_command(), 7);
  EXPECT_EQ(cut_get_Inout_mode(), 7);
  float cut = 0, gap = 0;
  EXPECT_EQ(cut_inq_stich_param(&cut, &gap), 1);
  EXPECT_EQ(cut, 30);
  EXPECT_EQ(gap, 5);
  // Choosing another mode drops the stitch confirmation with no reset call in between.
  step(5137, {{10473, "1"}});
  EXPECT_EQ(cut_modes_command(), 3);
  EXPECT_EQ(cut_get_Inout_mode(), 3);
  EXPECT_EQ(cut_inq_stich_param(&cut, &gap), 0);
  step(5137, {{10471, "1"}}, false);
  EXPECT_EQ(cut_modes_command(), 0) << "cancelled";
  EXPECT_EQ(cut_get_Inout_mode(), 3);
  // TearDown resets the dialogs but not the module's mode, so the test restores it.
  cut_set_Inout_mode(1);
}

// Each mode button shows its picture and names its mode (icons 5408 on,
// tool tips from message 99680 on: no other text of the program sits there).
TEST_F(ModesDialog, EachModeHasItsPictureAndItsName) {
  // The order matters: entry i belongs to mode i + 1, icon 5408 + i and message 99680 + i, so
  // "Stitch" at 6 goes with mode 7, icon 5414 and message 99686.
  const char* names[] = {"In and Out", "In or Out", "Couple", "Duplicate", "Chain", "Controlled", "Stitch"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(vxw::icon(5408 + i).isNull());
    const std::u16string tip = GetVexoMessage(99680 + i);
    EXPECT_NE(tip.find(u"Cut Mode: "), std::u16string::npos) << vxtest::u8(tip);
    EXPECT_NE(vxtest::u8(tip).find(names[i]), std::string::npos) << vxtest::u8(tip);
  }
}

}  // namespace
