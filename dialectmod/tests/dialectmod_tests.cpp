// The post editor driven as the screen drives it: the module entered through
// its entry, the bar commands, the dialogs answered by script offscreen; the
// row model, the number texts and the checks on their own; and a post made
// with the editor writing NC that the interpreter accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

// Before Qt's headers: the NC writer has a function named like a Qt macro.
#include "nc_test_util.h"
#include "qtapp.h"

#include <QApplication>

#include "corekit.h"
#include "dialectmod.h"
#include "ncpost.h"
#include "orddefaults.h"
#include "postrows.h"
#include "prefkit.h"
#include "vexodlg.h"

// Qt's keyword macro would hide the NC writer's emit.
#undef emit

namespace fs = std::filesystem;
using vxw::DialogScript;
using vxw::DialogStep;

namespace {

std::string post_dir() { return vxtest::u8(get_global_path(VXF_POST)); }
std::string post_file(const std::string& name) { return vxtest::read_bytes(post_dir() + "/" + name + ".VXP"); }

std::u16string box(int bar) {
  wchar16 buf[66] = {0};
  gui_bar_ex_get_combo_sel(buf, bar);
  return buf;
}

void step(int id, std::vector<std::pair<int, QString>> fields, bool ok = true) {
  DialogStep s;
  s.dialog_id = id;
  s.fields = std::move(fields);
  s.ok = ok;
  DialogScript::push(std::move(s));
}

bool said(std::u16string_view fragment) { return vxtest::host().saw(fragment); }

class PostEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    // A fresh Post folder with the shipped posts.
    fs::remove_all(vxtest::workspace());
    fs::create_directories(vxtest::workspace());
    ASSERT_EQ(bk_init_workspace(), 1);
    post_free();
    DialogScript::clear();
    krn_set_info_user(0);
    set_UserMilim(1);
    vxtest::host().shown.clear();
    vxtest::host().answers.clear();
    vxtest::host().keyins.clear();
    ASSERT_EQ(get_number_of_posts("NAME"), 2);
    ASSERT_EQ(app_post(), 0);
  }
  void TearDown() override {
    EXPECT_EQ(DialogScript::pending(), 0u) << "a scripted dialog did not open";
    DialogScript::clear();
    krn_set_info_user(0);
    set_UserMilim(1);
  }
  void choose_post(const char16_t* name) {
    GetPost(34, 0, name);
    gui_bar_ex_set_combo_sel(name, 34);
    ASSERT_EQ(box(34), name);
  }
  int last_result() const { return DialogScript::outcomes().empty() ? -1 : DialogScript::outcomes().back().result; }
  // What the scripted dialogs reported, for failure messages.
  static std::string problems() {
    std::string t;
    for (const auto& o : DialogScript::outcomes())
      if (!o.problem.empty()) t += std::to_string(o.dialog_id) + ": " + o.problem + "\n";
    return t;
  }
};

// ---------------------------------------------------------------- module, bars, names

TEST_F(PostEditor, EnteringFillsBothBoxesAndLoadsTheirDefinitions) {
  EXPECT_EQ(box(34), u"ESSI");
  EXPECT_EQ(std::u16string(get_post_name()), u"ESSI");
  EXPECT_EQ(box(35), u"TAPE");
  EXPECT_EQ(std::u16string(get_pre_name()), u"TAPE");
  EXPECT_EQ(post_init_actions(10711), 0);
  EXPECT_EQ(pre_init_actions(10732), 0);
  EXPECT_EQ(std::u16string(sessionMgr::GetCurrSession()->GetCurrentMessage()), GetVexoMessage(20012));
  // No post: error 41 and the Start module.
  fs::remove(post_dir() + "/GCODE.VXP");
  fs::remove(post_dir() + "/ESSI.VXP");
  EXPECT_EQ(app_post(), APP_START);
  EXPECT_TRUE(said(u"No post-processor"));
}

TEST_F(PostEditor, NewRenameAndDeleteFollowTheirRules) {
  choose_post(u"GCODE");
  // A new post from GCODE, the name typed with 70 characters.
  const QString long_name = QString(70, QLatin1Char('P'));
  step(5152, {{10994, "GCODE"}, {10993, long_name}});
  EXPECT_EQ(post_init_actions(10717), 1);
  const std::u16string cut(64, u'P');
  EXPECT_EQ(box(34), cut);
  EXPECT_EQ(std::u16string(get_post_name()), cut);
  EXPECT_EQ(get_number_of_posts("NAME"), 3);
  // Refused names say why and add nothing.
  for (const char* bad : {"../x", "", "GCODE"}) {
    vxtest::host().shown.clear();
    step(5152, {{10994, "GCODE"}, {10993, bad}});
    post_init_actions(10717);
    EXPECT_EQ(get_number_of_posts("NAME"), 3) << bad;
    EXPECT_TRUE(said(std::strcmp(bad, "GCODE") ? u"cannot be used" : u"exists already")) << bad;
  }
  // Rename keeps the box and the loaded post in step.
  step(5153, {{10998, "MINE"}});
  EXPECT_EQ(post_init_actions(10719), 1);
  EXPECT_EQ(box(34), u"MINE");
  EXPECT_EQ(std::u16string(get_post_name()), u"MINE");
  EXPECT_TRUE(fs::exists(post_dir() + "/MINE.VXP"));
  // Delete: a refused question keeps it, yes deletes it and post 1 follows.
  vxtest::host().answers = {0};
  post_init_actions(10718);
  EXPECT_EQ(get_number_of_posts("NAME"), 3);
  vxtest::host().answers = {1};
  post_init_actions(10718);
  EXPECT_EQ(get_number_of_posts("NAME"), 2);
  EXPECT_EQ(box(34), u"ESSI");
  vxtest::host().answers = {1};
  post_init_actions(10718);
  EXPECT_EQ(get_number_of_posts("NAME"), 1);
  vxtest::host().shown.clear();
  vxtest::host().answers = {1};
  post_init_actions(10718);
  EXPECT_EQ(get_number_of_posts("NAME"), 1);
  EXPECT_TRUE(said(GetVexoMessage(12522)));
  // The last pre stays as well.
  vxtest::host().shown.clear();
  pre_init_actions(10736);
  EXPECT_TRUE(said(GetVexoMessage(12584)));
}

TEST_F(PostEditor, AReadOnlyUserChangesNothing) {
  krn_set_info_user(1);
  const std::string before = post_file("ESSI");
  EXPECT_EQ(post_init_actions(10717), 1);  // no dialog opens
  EXPECT_EQ(post_init_actions(10718), 1);
  EXPECT_EQ(post_init_actions(10719), 1);
  EXPECT_EQ(get_number_of_posts("NAME"), 2);
  step(5149, {{10638, "1"}});
  post_init_actions(10714);
  EXPECT_EQ(last_result(), IDCANCEL);
  EXPECT_EQ(post_file("ESSI"), before);
}

TEST_F(PostEditor, WritingUnderAnotherPostsNameIsRefused) {
  choose_post(u"GCODE");
  const std::string essi = post_file("ESSI");
  EXPECT_EQ(write_post(0, 0, u"ESSI"), 0);
  EXPECT_EQ(post_file("ESSI"), essi);
  EXPECT_EQ(write_post(0, 1, u"GCODE"), 1);
}

TEST_F(PostEditor, TheCoreEntersTheModuleAndEveryDialogRunsOnce) {
  ASSERT_EQ(krn_do_app_cb(APP_POST), 1);
  ASSERT_EQ(krn_app_start(APP_POST), 1);
  EXPECT_EQ(get_module(), APP_POST);
  AppModule* m = sessionMgr::GetCurrSession()->curApp();
  ASSERT_NE(m, nullptr);
  int ids[4] = {0}, n = 0;
  m->getAppBars(ids, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ids[0], 34);
  EXPECT_EQ(ids[1], 35);
  EXPECT_STREQ(m->getRC(), "dialectmod");
  int next = APP_NC;
  m->appExit(&next);
  EXPECT_EQ(next, -1);
  // Text capture: twelve dialogs, each ended by the automatic run.
  DialogScript::setAutomatic(true);
  const size_t before = DialogScript::outcomes().size();
  m->appDlgs();
  DialogScript::setAutomatic(false);
  std::vector<int> ran;
  for (size_t i = before; i < DialogScript::outcomes().size(); ++i) ran.push_back(DialogScript::outcomes()[i].dialog_id);
  EXPECT_EQ(ran, (std::vector<int>{5156, 5231, 5157, 5188, 5154, 5152, 5149, 5153, 5151, 5189, 5150, 5223}));
}

TEST_F(PostEditor, PreCommandsEditTheLoadedPre) {
  ASSERT_EQ(box(35), u"TAPE");
  step(5189, {{10872, "click"}, {261, "1,1=G00"}});
  EXPECT_EQ(pre_init_actions(10734), 1);
  ASSERT_EQ(last_result(), IDOK) << problems();
  wchar16 buf[250] = {0};
  int a = 0, b = 0;
  n_inq_pre_com_text_val(3, 1, buf, &a, &b);
  EXPECT_EQ(std::u16string(buf), u"G00");
  const std::string file = vxtest::read_bytes(post_dir() + "/TAPE.VXR");
  EXPECT_NE(file.find("ITEM 1 0 0 0 -1 -1 G00"), std::string::npos);
  // A new pre from TAPE, then deleting it leaves TAPE.
  step(5152, {{10994, "TAPE"}, {10993, "TAPE2"}});
  pre_init_actions(10735);
  EXPECT_EQ(get_number_of_posts("NAMP"), 2);
  EXPECT_EQ(box(35), u"TAPE2");
  vxtest::host().answers = {1};
  pre_init_actions(10736);
  EXPECT_EQ(get_number_of_posts("NAMP"), 1);
  EXPECT_EQ(box(35), u"TAPE");
}

// ---------------------------------------------------------------- rows and numbers

TEST_F(PostEditor, RowModelFollowsTheFormatsAndKeepsItemNumbers) {
  ncpost::Definition& d = ncpost::current_post();
  d.tables[16] = {};
  const int formats[] = {0, 1, 2, 3, 4, 5, 9};
  d.tables[16].items[1] = ncpost::Item{2370, 2, 7, u"", -1, -1};  // hidden
  for (int i = 0; i < 7; ++i) d.tables[16].items[i + 2] = ncpost::Item{12330, formats[i], 1, u"t", -1, -1};
  dm::RowModel rows;
  dm::build_command_rows(rows, 14, 1);
  ASSERT_EQ(rows.size(), 7);
  const unsigned char kinds[] = {1, 1, 1, 2, 0, 3, 255};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(rows.kinds[size_t(i)], kinds[i]) << i;
    EXPECT_EQ(rows.items[size_t(i)], i + 2) << i;
  }
  // Item numbers the table skips are no rows; post group 3 always has four.
  d.tables[16].items[20] = ncpost::Item{12330, 2, 1, u"", -1, -1};
  dm::build_command_rows(rows, 14, 1);
  ASSERT_EQ(rows.size(), 8);
  EXPECT_EQ(rows.items[7], 20);
  dm::build_command_rows(rows, 3, 1);
  EXPECT_EQ(rows.size(), 4);
}

TEST(PostRows, ChosenAttributesBecomeTheNcTextsReference) {
  EXPECT_EQ(dm::nc_attribute_text(u"[GEN14]"), u"[DIS,GEN14]");
  EXPECT_EQ(dm::nc_attribute_text(u"[DIS,GEN14]"), u"[DIS,GEN14]");
  for (const char16_t* other : {u"", u"[]", u"GEN14", u"[GEN14"}) EXPECT_EQ(dm::nc_attribute_text(other), other);
}

TEST_F(PostEditor, NumbersShowAndReadBackInBothUnits) {
  struct Case {
    float stored;
    bool inches;
    const char* shown;
  } cases[] = {{25.4f, true, "         1"},
               {1234.5f, false, "    1234.5"},
               {2000, false, "      2000"},
               {0.012345f, false, "  0.012345"},
               {1e-7f, true, "         0"}};
  for (const Case& c : cases) EXPECT_EQ(vxtest::u8(dm::number_text(c.stored, c.inches)), c.shown) << c.stored;
  // Every shown millimetre value reads back to the same stored value.
  for (float v : {1234.5f, 0.1f, 1.0f / 3.0f, 123456.78f, -0.000123f, 1e9f, -1e9f}) {
    float back = 0;
    ASSERT_TRUE(dm::read_number(dm::number_text(v, false), false, &back)) << v;
    EXPECT_EQ(back, v);
  }
  float x = 5;
  // Values a post file may not hold are not taken either.
  for (const char* bad : {"", "abc", "12x", "1e999", "nan", "3.4e38", "-2e9", "1000000064"})
    EXPECT_FALSE(dm::read_number(bk::from_utf8(bad), false, &x)) << bad;
  EXPECT_EQ(x, 5);
  EXPECT_TRUE(dm::read_number(u" 1,5 ", false, &x));
  EXPECT_EQ(x, 1.5f);
  // One unit set both ways: the feed is a length, General items are not.
  set_UserMilim(0);
  EXPECT_TRUE(dm::converts(4, 2, 1));
  EXPECT_FALSE(dm::converts(4, 1, 1));
  EXPECT_FALSE(dm::converts(1, 2, 1));
  EXPECT_FALSE(dm::converts(8, 10, 1));
  EXPECT_TRUE(dm::converts(8, 9, 1));
  EXPECT_FALSE(dm::converts(4, 2, 0));
}

TEST_F(PostEditor, UneditedGroupsWriteEveryShippedPostByteForByte) {
  for (int milim : {1, 0}) {
    set_UserMilim(milim);
    for (const char16_t* name : {u"GCODE", u"ESSI"}) {
      choose_post(name);
      const std::string file = vxtest::u8(name);
      const std::string before = post_file(file);
      EXPECT_EQ(before, nctest::source_file("resources/seed/Post/" + file + ".VXP"));
      std::vector<std::pair<int, QString>> f;
      for (int g = 1; g <= 15; ++g) {
        f.push_back({10760 + g, "click"});
        f.push_back({10776, "click"});
      }
      step(5188, f);
      EXPECT_EQ(post_init_actions(10715), 1);
      EXPECT_EQ(last_result(), IDOK);
      EXPECT_EQ(post_file(file), before) << file << " milim " << milim;
    }
  }
}

TEST_F(PostEditor, AnEditedNumberIsStoredAndAWrongOneRefused) {
  choose_post(u"GCODE");
  // Group 4 (feeds): row 2 is the default feed.
  step(5188, {{10764, "click"}, {261, "2,1=2500.5"}});
  post_init_actions(10715);
  ASSERT_EQ(last_result(), IDOK) << problems();
  EXPECT_EQ(n_inq_com_int_val(6, 2), 2500.5f);
  EXPECT_NE(post_file("GCODE").find("ITEM 2 0 2 2500.5 "), std::string::npos);
  // Inches: 1 in shown is stored as 25.4 mm.
  set_UserMilim(0);
  step(5188, {{10764, "click"}, {261, "2,1=1"}});
  post_init_actions(10715);
  EXPECT_NEAR(n_inq_com_int_val(6, 2), 25.4, 1e-3);
  set_UserMilim(1);
  // Not a number: refused, nothing stored, the dialog does not end with OK.
  const std::string before = post_file("GCODE");
  step(5188, {{10764, "click"}, {261, "2,1=fast"}});
  post_init_actions(10715);
  EXPECT_EQ(last_result(), IDCANCEL);
  EXPECT_TRUE(said(u"not a number"));
  EXPECT_EQ(post_file("GCODE"), before);
  // Cancel drops a group change that was not applied.
  step(5188, {{10764, "click"}, {261, "2,1=99"}, {10761, "click"}}, false);
  post_init_actions(10715);
  EXPECT_NEAR(n_inq_com_int_val(6, 2), 25.4, 1e-3);
  EXPECT_EQ(post_file("GCODE"), before);
  // An enumeration writes its position.
  step(5188, {{261, "1,1=Inches"}});
  post_init_actions(10715);
  EXPECT_EQ(n_inq_com_int_val(3, 1), 1.0f);
}

TEST_F(PostEditor, ExclusivityAndTheGeneralQuestion) {
  struct Case {
    int group, p, q;
    float feed11, feed1, corner1;
    bool conflict;
  } cases[] = {
      {8, 1, 0, 1, 1, 0, true},   {8, 1, 0, 1, 2, 0, false}, {8, 1, 0, 0, 1, 0, false}, {8, 0, 0, 1, 1, 0, false},
      {4, 1, 0, 0, 0, 1, true},   {4, 1, 2, 0, 0, 1, false}, {4, 0, 0, 0, 0, 1, false}, {4, 1, 1, 0, 0, 0, false},
      {1, 5, 5, 1, 1, 1, false},
      // Stored values beyond an int's range read as the range's end.
      {8, 1, 0, 1, -3e9f, 0, true}, {8, 1, 0, 1, 3e9f, 0, false}, {4, 0, 0, 0, 0, 3e9f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dm::exclusivity_conflict(c.group, c.p, c.q, c.feed11, c.feed1, c.corner1), c.conflict)
        << c.group << " " << c.p << " " << c.q;
  EXPECT_TRUE(dm::general_needs_question(1, 0));
  EXPECT_FALSE(dm::general_needs_question(1, 1));
  EXPECT_FALSE(dm::general_needs_question(0, 0));
  std::vector<std::u16string> choices = {u"Off", u"On", u"Auto"};
  EXPECT_EQ(dm::choice_position(choices, u" On ", 0), 1);
  EXPECT_EQ(dm::choice_position(choices, u"Maybe", 2), 2);
}

TEST_F(PostEditor, TheShippedPostsChecksFireOnTheirFixedItems) {
  choose_post(u"GCODE");
  // Feed group: row 3 is item 11, the corner feed reduction; the controller
  // reduces (item 1 is 0), corners stay exact stops: no conflict.
  step(5188, {{10764, "click"}, {261, "3,1=On"}});
  post_init_actions(10715);
  ASSERT_EQ(last_result(), IDOK) << problems();
  EXPECT_EQ(n_inq_com_int_val(6, 11), 1.0f);
  // Blended corners now conflict: said, set back, nothing written.
  const std::string before = post_file("GCODE");
  vxtest::host().shown.clear();
  step(5188, {{10768, "click"}, {261, "1,1=Blended by the controller"}, {10776, "click"}}, false);
  post_init_actions(10715);
  EXPECT_TRUE(said(u"exclude each other"));
  EXPECT_EQ(n_inq_com_int_val(10, 1), 0.0f);
  EXPECT_EQ(post_file("GCODE"), before);
  // With the height control reducing (item 1 = 2) blended corners are taken.
  step(5188, {{10764, "click"}, {261, "1,1=2"}, {10768, "click"}, {261, "1,1=Blended by the controller"}});
  post_init_actions(10715);
  ASSERT_EQ(last_result(), IDOK) << problems();
  EXPECT_EQ(n_inq_com_int_val(10, 1), 1.0f);
  // Whole increments are asked for: no keeps the decimal point, yes takes them.
  for (int answer : {0, 1}) {
    vxtest::host().answers = {answer};
    step(5188, {{261, "2,1=Whole increments, no decimal point"}});
    post_init_actions(10715);
    EXPECT_EQ(n_inq_com_int_val(3, 2), float(answer)) << answer;
  }
}

// ---------------------------------------------------------------- attributes and options

TEST_F(PostEditor, AttributesOpenByDeviceAndCheckTheirTexts) {
  choose_post(u"GCODE");
  const std::string folder = vxtest::workspace() + "/ncout";
  fs::create_directories(folder);
  step(5231, {{10908, "1"}, {10904, QString::fromStdString(folder)}, {10906, "TAP"}});
  post_init_actions(10713);
  ASSERT_EQ(last_result(), IDOK);
  EXPECT_EQ(n_inq_com_int_val(1, 1), 2.0f);
  EXPECT_EQ(vxtest::u8(get_disk_name()), folder);
  EXPECT_EQ(vxtest::u8(get_id_name()), "TAP");
  for (const char* bad : {"../", "A B"}) {
    vxtest::host().shown.clear();
    step(5231, {{10906, bad}});
    post_init_actions(10713);
    EXPECT_EQ(last_result(), IDCANCEL) << bad;
    EXPECT_TRUE(said(u"3 letters or digits")) << bad;
  }
  step(5231, {{10907, "1"}, {10905, "/no/such/folder"}});
  post_init_actions(10713);
  EXPECT_TRUE(said(u"does not exist"));
  // A stored device outside 1-3 is kept when no device is chosen.
  n_set_com_int_val(1, 1, 7);
  step(5231, {});
  post_init_actions(10713);
  EXPECT_EQ(n_inq_com_int_val(1, 1), 7.0f);
}

TEST_F(PostEditor, OptionsStoreTheCheckedButtons) {
  choose_post(u"GCODE");
  n_set_com_int_val(2, 1, 0);
  n_set_com_int_val(2, 3, 4);
  step(5149, {{10638, "1"}});
  post_init_actions(10714);
  ASSERT_EQ(last_result(), IDOK);
  EXPECT_EQ(n_inq_com_int_val(2, 1), 1.0f);
  EXPECT_EQ(n_inq_com_int_val(2, 3), 4.0f);
  EXPECT_NE(post_file("GCODE").find("ITEM 1 0 4 1 "), std::string::npos);
  // The pre's extension.
  step(5150, {{10941, "NCX"}});
  pre_init_actions(10733);
  wchar16 buf[250] = {0};
  int a = 0, b = 0;
  n_inq_pre_com_text_val(1, 1, buf, &a, &b);
  EXPECT_EQ(std::u16string(buf), u"NCX");
}

// ---------------------------------------------------------------- stations

TEST_F(PostEditor, StationButtonsAndRoutineLines) {
  std::vector<int> group0;
  for (int b = 1; b <= 12; ++b) group0.push_back(dm::station_of(0, b));
  EXPECT_EQ(group0, (std::vector<int>{0, 1, 2, 25, 40, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(dm::station_of(1, 12), 14);
  EXPECT_EQ(dm::station_of(2, 7), -1);
  EXPECT_EQ(dm::station_buttons(5), 11);
  int r = -1;
  EXPECT_FALSE(dm::routine_test(u"", &r));
  EXPECT_TRUE(dm::routine_test(dm::routine_line(3), &r));
  EXPECT_EQ(r, 3);
  EXPECT_TRUE(dm::routine_test(u"-" + dm::routine_line(7), &r));
  EXPECT_EQ(r, 7);
  EXPECT_TRUE(dm::routine_test(dm::routine_line(12), &r));
  EXPECT_EQ(r, 12);
  EXPECT_FALSE(dm::routine_test(u"G0 X[X]", &r));
  auto lines = dm::station_lines({u"a", u"", dm::routine_line(1), u"", u"b"});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].routine, 1);
  EXPECT_EQ(lines[2].text, u"b");
}

TEST_F(PostEditor, StationsEditSaveAndDeleteRows) {
  choose_post(u"GCODE");
  // Station 1 (program end): three lines. Delete rows 1 and 2, add a line.
  step(5151, {{10964, "click"}, {10962, "select 1,2"}, {9054, "click"}, {10962, "2=(END [DIS,GEN1])"}});
  post_init_actions(10716);
  ASSERT_EQ(last_result(), IDOK) << problems();
  ASSERT_EQ(n_get_station_numbl(1), 2) << problems();
  wchar16 t[250];
  int routine = 0;
  n_get_station_text_fun(1, 0, t, &routine);
  EXPECT_EQ(std::u16string(t), u"[N]G40");
  n_get_station_text_fun(1, 1, t, &routine);
  EXPECT_EQ(std::u16string(t), u"(END [DIS,GEN1])");
  // A routine line by Insert in Routine mode, saved as a call.
  step(5151, {{10965, "click"}, {10977, "1"}, {10962, "select 0"}, {9053, "click"}});
  step(5223, {{10791, "select 3"}});
  post_init_actions(10716);
  ASSERT_EQ(n_get_station_numbl(2), 1);
  n_get_station_text_fun(2, 0, t, &routine);
  EXPECT_EQ(routine, 3);
  // Changing station with edits: Cancel on the question stays, No drops.
  vxtest::host().answers = {-1, 0};
  step(5151, {{10964, "click"}, {10962, "0=changed"}, {10965, "click"}, {10965, "click"}}, false);
  post_init_actions(10716);
  n_get_station_text_fun(1, 0, t, &routine);
  EXPECT_EQ(std::u16string(t), u"[N]G40");
  // Copy and Paste without a mark put the lines at the end.
  step(5151, {{10964, "click"}, {10962, "select 0"}, {9051, "click"}, {10962, "select"}, {9052, "click"}});
  post_init_actions(10716);
  EXPECT_EQ(n_get_station_numbl(1), 3);
}

// The List of Routines answers the message that names the chosen routine.
TEST_F(PostEditor, ChooseRoutineAnswersTheRoutinesMessage) {
  const struct {
    const char* row;
    bool ok;
    int result, message;
  } cases[] = {{"select 0", true, IDOK, 12608}, {"select 11", true, IDOK, 12619}, {"select 12", true, IDOK, 12607},
               {"select", true, IDCANCEL, -1}, {"select 3", false, IDCANCEL, -1}};
  for (const auto& c : cases) {
    int message = -1;
    step(5223, {{10791, c.row}}, c.ok);
    EXPECT_EQ(choose_routine(&message), c.result) << c.row;
    EXPECT_EQ(message, c.message) << c.row;
  }
  EXPECT_EQ(dm::routine_of_message(12611), 3);
  EXPECT_EQ(dm::routine_of_message(12607), 12);
}

// ---------------------------------------------------------------- macros

TEST_F(PostEditor, MacrosKeepStarAndCancelRestoresNames) {
  ASSERT_EQ(read_macro(), 1);
  change_par_macro_val(0, 0, u"*");
  change_par_macro_val(0, 1, u"5");
  ASSERT_EQ(write_macro(), 1);
  // A parameter changed through Modify Parameter, the "*" left as it is.
  step(5154, {{11031, "double 1"}});
  step(5156, {{11042, "Width"}, {11044, "7.5"}});
  post_init_actions(10720);
  ASSERT_EQ(last_result(), IDOK);
  macro_free();
  read_macro();
  EXPECT_EQ(std::u16string(n_get_macro_par_val(0, 0, 0)), u"*");
  EXPECT_EQ(std::u16string(n_get_macro_par_val(0, 1, 0)), u"7.5");
  EXPECT_EQ(std::u16string(get_macro_par_name(0, 1)), u"Width");
  // Cancel after a rename: the stored name comes back.
  const std::u16string name = get_macro_name(1);
  step(5154, {{11022, "click"}, {11033, "Renamed"}}, false);
  post_init_actions(10720);
  EXPECT_EQ(std::u16string(get_macro_name(1)), name);
  // The tenth macro's static.
  vxtest::host().answers = {0};
  step(5154, {{11030, "click"}});
  post_init_actions(10720);
}

// ---------------------------------------------------------------- NC through an edited post

TEST_F(PostEditor, APostMadeWithTheEditorWritesNcTheControllerAccepts) {
  choose_post(u"GCODE");
  step(5152, {{10994, "GCODE"}, {10993, "SHOP"}});
  post_init_actions(10717);
  ASSERT_EQ(box(34), u"SHOP");
  // An option, a command, a station line with an attribute and a routine
  // line, and a macro parameter.
  step(5149, {{10640, "1"}});
  post_init_actions(10714);
  step(5188, {{10761, "click"}, {261, "4,1=5"}});
  post_init_actions(10715);
  vxtest::host().keyins = {u"gen1"};
  step(5151, {{10962, "select 3"}, {10978, "click"}, {10962, "3=(ORDER [DIS,GEN1])"}});
  post_init_actions(10716);
  step(5151, {{10964, "click"}, {10977, "1"}, {10962, "select 0"}, {9053, "click"}});
  step(5223, {{10791, "select 0"}});
  post_init_actions(10716);
  step(5154, {{11031, "double 0"}});
  step(5156, {{11044, "3"}});
  post_init_actions(10720);
  // The post as written is the one the NC writer reads.
  post_free();
  wchar16 name[66] = {0};
  ASSERT_EQ(n_repost(get_post_number(0, u"SHOP"), name), 1);
  const ncpost::Definition post = ncpost::current_post();
  EXPECT_EQ(ncpost::item_value(post, 3, 4), 5);
  EXPECT_EQ(ncpost::item_value(post, 2, 2), 1);
  utl_set_ai_char("GEN1", u"ORDER-7", -1);
  user_defaults();
  cuttest::make_order(2);
  nc::BuildOptions o;
  o.kerf = 1.5;
  o.default_feed = 2000;
  for (const nctest::Fixture& f : nctest::kFixtures) {
    f.make();
    cutl::Reader r;
    const std::string text = nc::emit(nc::build(r, o), post, u"FIXTURE");
    EXPECT_NE(text.find("(ORDER ORDER-7)"), std::string::npos) << f.name;
    if (!nctest::have_rs274()) {
      if (nctest::in_ci()) ADD_FAILURE() << "rs274 (package linuxcnc-uspace) is missing";
      continue;
    }
    const std::string path = vxtest::workspace() + "/shop_" + f.name + ".ngc";
    vxtest::write_bytes(path, text);
    nctest::Rs274 run = nctest::run_rs274(path);
    EXPECT_TRUE(run.ok) << f.name << "\n" << run.output << "\n" << text;
    nctest::expect_near(run.tot, nctest::list_totals(), f.name);
  }
}

}  // namespace
