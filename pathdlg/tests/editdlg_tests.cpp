// The Stop, Macro, Macro parameters and Remnant dialogs answered through the
// dialog script, as the editing commands run them.
#include <QApplication>

#include "cut_fixture.h"
#include "qapp.h"
#include "ncpost.h"
#include "pathdlg.h"
#include "pathmod_edit.h"
#include "pathmod_ui.h"
#include "vexodlg.h"

using namespace cuttest2;

namespace {

// Answers the editing dialogs from queued steps and then checks the cutting list, the current
// macro or the kept settings. A step has to be queued before the command that opens its dialog;
// fields it does not name stay as the dialog shows them.
class EditDialogs : public CutTest {
 protected:
  void SetUp() override {
    ensure_qapp();
    CutTest::SetUp();
    vxw::DialogScript::clear();
    cut_install_edit_dialogs();
    cut_set_Inmat_mode(0);
    cut_listxy(40, 60);
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    // These dialogs keep their values from one opening to the next; without the resets a test
    // would depend on the one before it, such as the first opening the Stop test counts on.
    cut_stop_dlg_reset();
    cut_macro_dlg_reset();
    cut_remnant_dlg_reset();
    set_cur_macro(0);
    vxtest::host().keyins.clear();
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

TEST_F(EditDialogs, StopInstallAndMacroWithItsParameters) {
  vxtest::host().keyins = {u"turn plate"};
  step(5125, {});  // Install Stop/Message checked at the first opening
  cut_stop_command();
  EXPECT_EQ(get_click_mode(), 108);
  EXPECT_EQ(cut_stop_mark_all_count(), 1);
  EXPECT_EQ(pathmod::stop_text(10, nullptr), u"TURN PLATE");

  step(5126, {{6203, "1"}});  // Macro 4
  cut_macro_command();
  EXPECT_EQ(get_cur_macro(), 4);
  step(5187, {{9321, "2.5"}, {9322, "abc"}});
  // Taken before the pick, so that n is the index of the first record the macro adds and
  // element_at(n) finds it.
  const int n = cut_inq_npct();
  cut_macro_pick(1000, 1000);
  ASSERT_EQ(cut_inq_npct(), n + 14);
  cutl::Reader r;
  const auto e = r.element_at(n);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->item, 4);
  EXPECT_EQ(e->texts.at(0), u"2.5");
  EXPECT_EQ(e->texts.at(1), u"abc");
  // Macros count from 0 here: index 3 is macro 4.
  EXPECT_EQ(std::u16string(n_get_macro_par_val(3, 0, 0)), u"2.5") << "stored with the macros";

  step(5187, {}, false);  // cancelled: no macro, the pick places nothing more
  cut_macro_pick(1000, 1000);
  EXPECT_EQ(get_cur_macro(), 0);
  EXPECT_EQ(cut_inq_npct(), n + 14);
}

TEST_F(EditDialogs, RemnantSettings) {
  float x = 0, y = 0;
  step(5127, {{6301, "1"}, {6302, "12"}, {6303, "40"}});
  // The run fails, yet the settings typed in the dialog are kept, as the checks below show.
  EXPECT_EQ(make_auto_remnant(&x, &y), -3) << "nothing cut: no remnant";
  int method = -1;
  float v[6];
  cut_remnant_settings(&method, v);
  EXPECT_EQ(method, 2);
  EXPECT_FLOAT_EQ(v[0], 12);
  EXPECT_FLOAT_EQ(v[1], 40);
  // Still nothing is cut, but the answer is -1 and not -3: the offset is refused before that
  // matters, and the earlier 12 stays.
  step(5127, {{6302, "-1"}});
  EXPECT_EQ(make_auto_remnant(&x, &y), -1) << "a negative offset is refused";
  cut_remnant_settings(&method, v);
  EXPECT_FLOAT_EQ(v[0], 12);
}

TEST_F(EditDialogs, SaveRemnantQuantityMustBeAWholeNumber) {
  // The valid row comes first on purpose: the refused rows after it must leave its quantity 3 in
  // place, which the end of the test checks.
  struct Case {
    const char* quantity;
    int answer;
    const char16_t* box;  // the message shown, empty for none
  } cases[] = {{" 3 ", 1, u""},
               {"", 2, u"The value is not valid."},  // an empty field reads as 0: no stock
               {"2.5", 2, u"Please enter a number. (Quantity To Save)"},
               {"abc", 2, u"Please enter a number. (Quantity To Save)"}};
  for (const Case& c : cases) {
    vxtest::host().shown.clear();
    // Each step presses OK, so an answer of 2 comes from the refused quantity and not from a
    // cancel.
    step(5185, {{9251, "R1"}, {9252, c.quantity}});
    EXPECT_EQ(cut_run_dialog(5185), c.answer) << c.quantity;
    if (*c.box)
      EXPECT_TRUE(vxtest::host().saw(c.box)) << c.quantity;
    else
      EXPECT_TRUE(vxtest::host().shown.empty()) << c.quantity;
  }
  wchar16 name[65] = {}, loc[3][64] = {};
  int quantity = -1, mark = -1;
  cut_save_remnant_shown(name, 65, &quantity, &mark, loc);
  EXPECT_EQ(quantity, 3) << "the one saved";
}

}  // namespace
