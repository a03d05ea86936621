// The Autord module driven as the screen drives it, on a fresh workspace
// (the seeded SAMPLES model and post): entry, the part list of a model, the
// selection with its dialogs (offscreen, by script), the settings of named
// lists and the actions that refuse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <map>

#include "batchmod.h"
#include "corekit.h"
#include "filters.h"
#include "lessonkit.h"
#include "ncpost.h"
#include "overview.h"
#include "partfilters.h"
#include "plates.h"
#include "printlist.h"
#include "partkit.h"
#include "prefkit.h"
#include "qtapp.h"
#include "testsupport.h"
#include "vexodlg.h"
#include "viewkit.h"

namespace fs = std::filesystem;
using namespace batchmod;

namespace {

// The side panes as the module sees them: the services asked for.
struct Pane {
  // Each record is the service id and its argument as text, in the order of the calls. The tests
  // search it or take its front, so one that needs the first call clears it beforehand.
  std::vector<std::pair<int, std::u16string>> calls;
};
// The services are plain functions with no context argument, so the record they write to has to be
// reachable without one.
Pane& pane() {
  static Pane p;
  return p;
}
// The id is a template argument because the callback receives only a value pointer; each instance
// therefore knows which service it stands for. A null pointer is recorded as "-1".
template <int Id>
int svc_int(int* v) {
  pane().calls.push_back({Id, bk::from_utf8(std::to_string(v ? *v : -1))});
  return 1;
}
// The layout service 118 is called with: a pointer to two texts. In the records here the second
// one is the model, as in "|SAMPLES".
struct Pair {
  const wchar16* first;
  const wchar16* second;
};
// Builds one "first|second" text so a test can compare or search it at once. Both pointers are
// read as strings, so neither may be null.
int svc118(Pair* p) {
  pane().calls.push_back({118, std::u16string(p->first) + u"|" + p->second});
  return 1;
}
// The casts drop the argument types, so the compiler no longer checks them: a service added here
// must take exactly the pointer its callers pass, an int for 106, 112 and 117 and a Pair for 118.
void install_pane() {
  utl_add_cb_item(106, reinterpret_cast<UtlCbItem>(svc_int<106>));
  utl_add_cb_item(112, reinterpret_cast<UtlCbItem>(svc_int<112>));
  utl_add_cb_item(117, reinterpret_cast<UtlCbItem>(svc_int<117>));
  utl_add_cb_item(118, reinterpret_cast<UtlCbItem>(svc118));
}

// What a dialog showed when it opened, by control id; its preview painted.
std::map<int, QString>& seen() {
  static std::map<int, QString> s;
  return s;
}
// Setting 40 as read while the dialog is still open, right after its preview was painted; a
// preview that changed the setting for its own drawing would show here.
float g_real40_while_open = 0;
// Runs for each dialog as it opens. Clearing first means seen() describes the last dialog opened,
// and a control id missing there reads as an empty text.
void observe(VexoDlg* d) {
  seen().clear();
  // isHidden is true for a control that was hidden explicitly. isVisible would also be false for
  // controls whose dialog is not on the screen yet, and would mark them all hidden.
  for (const auto& [id, w] : d->controls()) seen()[id] = w->isHidden() ? QStringLiteral("<hidden>") : d->controlText(id);
  d->grab();  // paints the preview
  g_real40_while_open = get_UserReal(40);
}

// Queues the answer to a dialog that opens later, so it must be called before the action that
// opens it. Controls not named in `fields` keep what the dialog proposes; ok = false answers with
// Cancel.
void script(int dialog, std::vector<std::pair<int, QString>> fields, bool ok = true) {
  vxw::DialogStep s;
  s.dialog_id = dialog;
  s.fields = std::move(fields);
  s.ok = ok;
  vxw::DialogScript::push(s);
}

// The host collects messages over the whole test, so clear its `shown` list before the action
// whose message is to be checked.
bool shown_text(const std::u16string& fragment) { return vxtest::host().saw(fragment); }
// Expected messages are named by number, which keeps the tests independent of the wording.
std::u16string text_of(long n) { return GetVexoMessage(n); }

// Gives each test the same start: a fresh workspace, empty records, no queued answers, millimetres
// and no saved lists. Tests then call enter(), usually show_samples(), and add entries through
// add_part().
class AutordModule : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    install_pane();
    pane() = {};
    // Messages, answers and dialog steps live outside the fixture, so what an earlier test left
    // unused would otherwise answer this test's questions.
    vxtest::host().shown.clear();
    vxtest::host().answers.clear();
    vxw::DialogScript::clear();
    set_dialog_observer(observe);
    set_UserMilim(1);
    JournApiSetMode(0);
    reset_for_tests();
    // Lists saved by earlier tests would otherwise still be found by name. The extension is tested
    // in both spellings because path comparison may be case-sensitive.
    for (const auto& e : fs::directory_iterator(bk::path8(get_global_path(VXF_ORDERS))))
      if (e.path().extension() == ".vxo" || e.path().extension() == ".VXO") fs::remove(e.path());
    ASSERT_GT(get_number_of_posts("NAME"), 0) << "the workspace is seeded with posts";
  }
  // Runs after a failed test too, so the module may or may not still be entered; it is left only
  // when it is the current one. The observer is taken off after that, so dialogs opened later are
  // not recorded.
  void TearDown() override {
    if (get_module() == APP_AUTORD) krn_leave_app(APP_START);
    krn_do_app_cb(APP_START);
    set_dialog_observer(nullptr);
    JournApiSetMode(0);
    vxw::DialogScript::clear();
  }
  // A failed ASSERT returns from this function only, not from the calling test. The view gets its
  // size first because several tests click at positions computed from it.
  static void enter() {
    cg_resize(800, 600);
    Autord();
    ASSERT_EQ(krn_do_app_cb(APP_AUTORD), 1);
    ASSERT_EQ(krn_app_start(APP_AUTORD), 1);
    ASSERT_EQ(get_module(), APP_AUTORD);
  }
  // The parts of SAMPLES as the left list.
  static void show_samples() {
    // Setting the box's selection does not stand for a user's choice by itself, so the handler the
    // screen would call is called by hand.
    gui_bar_ex_set_combo_sel(u"SAMPLES", kBarModel);
    AutordModelCombo(kBarModel, 0, u"SAMPLES");
    ASSERT_GT(get_ao_left_num(), 0);
  }
  // Adds left part `name` with the entry dialog answering q and p.
  static int add_part(const char16_t* name, const char* q, const char* p) {
    // Returns the number of selected parts afterwards, not a success code: a refused dialog gives
    // the old count. With one part selected, a refused second part answers 1 and an accepted one
    // 2.
    const int i = find_ao_item(AO_LEFT_PARTS, name, u"SAMPLES", nullptr);
    // EXPECT and not ASSERT, because gtest's fatal assertions do not compile in a function that
    // returns a value.
    EXPECT_GE(i, 0);
    set_ao_part(AO_LEFT_PARTS, i, name, u"SAMPLES", u"", 0);
    script(5234, {{12796, QString::fromUtf8(q)}, {12797, QString::fromUtf8(p)}});
    // The first argument chooses the action on the current entry: 1 opens the entry dialog, 0
    // draws the entry and -1 removes it. The entry must have been set with set_ao_part or
    // set_ao_plata before.
    display_ao(1, 1);
    int n = 0;
    get_ao_right_num(&n, nullptr);
    return n;
  }
  // There is no range check, so `i` must be below the count of selected parts. Copy the entry if
  // it has to outlive a change of the lists.
  static const BatchEntry& right_part(int i) {
    const std::vector<BatchEntry>*parts = nullptr;
    get_arrs(&parts, nullptr);
    return (*parts)[size_t(i)];
  }
};

// heads[0] is the number of heads and heads[1] their kind. Run mode 2 survives with 3 heads of
// kind 1 but falls back to 1 with kind 0, which also turns view 0 into 1. Mode 7 is out of range
// and becomes 1, while a plain mode 1 keeps view 0.
TEST_F(AutordModule, SettingsNormalisingTable) {
  struct Case {
    int run, heads, kind, view;
    int run_out, view_out;
  } cases[] = {
      {2, 1, 0, 0, 1, 1},  // run mode 2 needs at least 2 heads of kind 1
      {2, 3, 0, 0, 1, 1},  {2, 3, 1, 0, 2, 1}, {0, 1, 0, 0, 0, 1},  // mode 0 shows the screens
      {1, 1, 0, 0, 1, 0},  {7, 1, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    AutordSettings s;
    s.run_mode = c.run, s.heads[0] = c.heads, s.heads[1] = c.kind, s.view = c.view;
    normalise(s);
    EXPECT_EQ(s.run_mode, c.run_out) << c.run << " " << c.heads << " " << c.kind;
    EXPECT_EQ(s.view, c.view_out) << c.run << " " << c.heads << " " << c.kind;
  }
}

TEST_F(AutordModule, ThicknessTextTable) {
  // Three values are special: 0 gives a single space and not an empty text, -1 gives message 49,
  // and with millimetres off the value is converted, so 25.4 reads "1".
  EXPECT_EQ(thickness_text(12.5f), u"12.5");
  EXPECT_EQ(thickness_text(10), u"10");
  EXPECT_EQ(thickness_text(0), u" ");
  EXPECT_EQ(thickness_text(-1), text_of(49));
  set_UserMilim(0);
  EXPECT_EQ(thickness_text(25.4f), u"1");
  set_UserMilim(1);
}

TEST_F(AutordModule, AnUnreadableSettingsFileGivesTheDefaultsWithTheFirstPostAndMachine) {
  // Written before enter() because the settings are read on entry. The first line looks like a
  // header, so the damage lies in what follows it.
  vxtest::write_bytes(bk::path8(ao_general_path()), "VEXO5 AUTORD\t1\r\ndamaged");
  enter();
  const AutordSettings& s = settings();
  wchar16 first[80] = {0};
  n_get_post_name(0, first);
  EXPECT_EQ(s.post, first);
  EXPECT_EQ(s.post_number, 1);
  // A workspace may have no machines, and then there is no first name to compare with.
  if (get_UserMachu() > 0) EXPECT_EQ(s.machine, get_UserMacName(0));
  EXPECT_EQ(s.run_mode, 1);
  EXPECT_EQ(s.view, 1);
  EXPECT_EQ(s.heads[0], 1);
  EXPECT_EQ(s.heads[2], 6000);
  EXPECT_EQ(getAOMode(), 2);
  EXPECT_TRUE(current_list().empty());
}

// The plate format name the order published stays "GEN4" through the
// module's entry, a reset and a machine chosen in its box; the post chosen
// is "GEN5".
TEST_F(AutordModule, TheMachineDoesNotTakeThePlateFormatsPublishedName) {
  // Published before the entry, so that the entry itself is the first step that could overwrite
  // it; the same value is then checked after the reset and after the machine box.
  utl_set_ai_char("GEN4", u"LARGE PLATE", 64);
  enter();
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN4", 0)), u"LARGE PLATE") << "entry";
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN5", 0)), settings().post);
  ResetAOLists();
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN4", 0)), u"LARGE PLATE") << "reset";
  GetAutordMachine(kBarMachine, 0, u"PLASMA-2");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN4", 0)), u"LARGE PLATE") << "machine box";
}

TEST_F(AutordModule, PartsAreAddedEditedAndFoundAgainAfterARestart) {
  enter();
  show_samples();
  // Priority table: 9 is stored as 5; -2 and "abc" refuse the dialog.
  EXPECT_EQ(add_part(u"FLANGE", "6", "9"), 1);
  EXPECT_EQ(right_part(0).quantity, 6);
  EXPECT_EQ(right_part(0).priority, 5);
  EXPECT_NE(seen()[12797], QStringLiteral("<hidden>")) << "the priority is shown for parts";
  EXPECT_EQ(add_part(u"BRACKET", "2", "-2"), 1) << "a negative priority is refused";
  EXPECT_EQ(add_part(u"BRACKET", "2", "abc"), 1);
  EXPECT_EQ(add_part(u"BRACKET", "0", "1"), 1) << "quantity 0 adds nothing";
  EXPECT_EQ(add_part(u"BRACKET", "2", "0"), 2);
  // Editing the selection entry: quantity 3.
  set_ao_part(AO_RIGHT_PARTS, 0, u"FLANGE", u"SAMPLES", u"", 0);
  // The priority is not scripted, so the 5 stored earlier has to survive this edit; it is checked
  // again after the restart.
  script(5234, {{12796, QStringLiteral("3")}});
  display_ao(1, 1);
  EXPECT_EQ(right_part(0).quantity, 3);
  // Looks through all calls recorded so far, so it proves that service 112 was asked with 2 at
  // some point, not that it was the latest call.
  EXPECT_NE(std::find(pane().calls.begin(), pane().calls.end(), std::make_pair(112, std::u16string(u"2"))),
            pane().calls.end());
  // A plate defined by size.
  script(5204, {{12441, QStringLiteral("STEEL")}, {12442, QStringLiteral("10")}});
  EXPECT_EQ(ao_plate_init_actions(12314), 1);
  int parts = 0, plates = 0;
  get_ao_right_num(&parts, &plates);
  EXPECT_EQ(plates, 1);
  EXPECT_EQ(find_ao_item(AO_RIGHT_PLATES, u"STEE10", nullptr, nullptr), 0) << "the name proposed";
  // A named list, saved on leaving and read on the next entry.
  gui_bar_combo_typed(kBarList, u"JOB 7");
  krn_leave_app(APP_START);
  EXPECT_TRUE(fs::exists(bk::path8(ao_state_path(u"JOB 7"))));
  // Drops what the module holds in memory, as a restart would. The zero count that follows shows
  // that whatever the next entry finds came from the files.
  reset_for_tests();
  EXPECT_EQ(get_ao_right_num(nullptr, nullptr), 0);
  enter();
  EXPECT_EQ(current_list(), u"JOB 7");
  get_ao_right_num(&parts, &plates);
  EXPECT_EQ(parts, 2);
  EXPECT_EQ(plates, 1);
  EXPECT_EQ(right_part(0).quantity, 3);
  EXPECT_EQ(right_part(0).priority, 5);
}

TEST_F(AutordModule, RemovingTheOnlyEntryClearsTheViewAndTheEntry) {
  enter();
  show_samples();
  ASSERT_EQ(add_part(u"GUSSET", "1", "0"), 1);
  set_ao_part(AO_RIGHT_PARTS, 0, u"GUSSET", u"SAMPLES", u"", 0);
  display_ao(0, 1);
  // Makes sure something was drawn before the removal; without it the empty view at the end would
  // prove nothing.
  EXPECT_FALSE(vk::items().empty()) << "the part is drawn";
  display_ao(-1, 1);
  EXPECT_EQ(get_ao_right_num(nullptr, nullptr), 0);
  EXPECT_EQ(is_ao_part(), 0);
  EXPECT_TRUE(vk::items().empty());
}

TEST_F(AutordModule, RunWithoutPlatesRefusesAndLeavesPlaybackFree) {
  enter();
  show_samples();
  ASSERT_EQ(add_part(u"FLANGE", "1", "0"), 1);
  gui_bar_combo_typed(kBarList, u"JOB");
  vxtest::host().shown.clear();
  // The action answers 0 both for a refusal and for a cancelled dialog, so the message is what
  // tells that the missing plates stopped it.
  EXPECT_EQ(ao_autord_init_actions(12335), 0);
  EXPECT_TRUE(shown_text(text_of(17421)));
  EXPECT_EQ(get_ao_right_num(nullptr, nullptr), 1) << "the lists stay as they are";
  // Playback must be free again on each way out of the run action, so this is checked after the
  // early refusal and again after the cancelled dialog.
  EXPECT_EQ(JournApiPlayFrozen(), 0);
  // With a plate the run asks its run mode (cancelled here), playback free
  // again.
  ASSERT_GT(add_def_plate(u"P1", u"STEEL", 10, 1, 3000, 1500), 0);
  vxtest::host().shown.clear();
  // The queued step is taken only if dialog 5201 really opens; pending() being 0 afterwards
  // separates a cancelled run from one refused earlier.
  script(5201, {}, false);
  EXPECT_EQ(ao_autord_init_actions(12335), 0);
  EXPECT_EQ(vxw::DialogScript::pending(), 0u) << "the Run Autord dialog was shown";
  EXPECT_EQ(JournApiPlayFrozen(), 0);
  // A list name that may not name a file is refused where it is typed.
  gui_bar_combo_typed(kBarList, u"../x");
  vxtest::host().shown.clear();
  EXPECT_EQ(ao_autord_init_actions(12335), 0);
  EXPECT_TRUE(shown_text(text_of(17521)));
  EXPECT_FALSE(fs::exists(bk::path8(get_global_path(VXF_ORDERS)) + "/../Autord_.vxo"));
}

TEST_F(AutordModule, ResetRemovesTheStateFileOnYesAndSavesItOnNo) {
  // Answer 1 is yes and 0 is no. Both passes use the list name JOB, so the end of the loop leaves
  // the module, resets it and removes the file before the next one.
  for (int answer : {1, 0}) {
    enter();
    show_samples();
    ASSERT_EQ(add_part(u"FLANGE", "1", "0"), 1);
    ASSERT_EQ(save_settings(u"JOB"), 0);
    const std::string path = bk::path8(ao_state_path(u"JOB"));
    ASSERT_TRUE(fs::exists(path));
    // Makes memory differ from the file: one part was saved, two are selected now. After "no" the
    // file must hold 2, which an untouched old file would not.
    ASSERT_EQ(add_part(u"GUSSET", "1", "0"), 2);  // a change after the save
    vxtest::host().answers = {answer};
    EXPECT_EQ(ao_autord_init_actions(12333), 1);
    EXPECT_EQ(get_ao_right_num(nullptr, nullptr), 0) << "the lists are reset";
    EXPECT_TRUE(current_list().empty());
    if (answer == 1) {
      EXPECT_FALSE(fs::exists(path)) << "yes removes the state file";
    } else {
      ASSERT_TRUE(fs::exists(path));
      AutordSettings s;
      ASSERT_EQ(read_AUTORD(u"Autord_JOB.vxo", &s), 0);
      EXPECT_EQ(s.parts, 2) << "no saves the list as it was";
    }
    krn_leave_app(APP_START);
    reset_for_tests();
    fs::remove(path);
  }
}

TEST_F(AutordModule, ChoosingAnotherListSavesTheOldOneFirst) {
  enter();
  show_samples();
  ASSERT_EQ(add_part(u"FLANGE", "1", "0"), 1);
  ASSERT_EQ(save_settings(u"A"), 0);
  ASSERT_EQ(add_part(u"GUSSET", "1", "0"), 2);
  // Drops the lists without saving them, so A's file still holds FLANGE alone although GUSSET was
  // added. That is why A shows one part when it is chosen again.
  ResetAOLists();
  ASSERT_EQ(add_part(u"BRACKET", "4", "0"), 1);
  ASSERT_EQ(save_settings(u"B"), 0);
  // Back to A: B's change of quantity is saved before A is read.
  BatchEntry e = right_part(0);
  e.quantity = 9;
  // right_part gives a const reference, so the change is made on a copy and written back. It is
  // not saved here: the file still has quantity 4 until the list is switched.
  set_part_ao(AO_RIGHT_PARTS, 0, &e);
  gui_bar_ex_set_combo_sel(u"A", kBarList);
  AutordListCombo(kBarList, 0, u"A");
  EXPECT_EQ(current_list(), u"A");
  EXPECT_EQ(get_ao_right_num(nullptr, nullptr), 1);
  EXPECT_EQ(right_part(0).name, u"FLANGE");
  AutordSettings b;
  ASSERT_EQ(read_AUTORD(u"Autord_B.vxo", &b), 0);
  // Brings the entries just read into the lists. Before this call right_part(0) is A's FLANGE with
  // quantity 1; after it, it is B's entry with quantity 9.
  fill_arrs(0, 2);
  EXPECT_EQ(right_part(0).quantity, 9);
}

TEST_F(AutordModule, DefinePlateChecksItsFields) {
  // These variables are both input and output, and later calls start from what earlier ones left
  // in them.
  wchar16 name[80] = {0}, mat[80] = u"STEEL";
  float th = 10, size[2] = {0, 0};
  int q = 1;
  // No name: the material's first four characters and the thickness.
  script(5204, {});
  ASSERT_EQ(GetDefPlatePars(name, mat, &th, &q, size), IDOK);
  EXPECT_EQ(std::u16string(name), u"STEE10");
  // The size went in as 0, so the dialog proposed its own width, taken from setting 29.
  EXPECT_FLOAT_EQ(size[0], get_UserReal(29));
  // A width of 0.005 mm: message 7421, nothing given back.
  name[0] = 0;
  vxtest::host().shown.clear();
  script(5204, {{12444, QStringLiteral("0.005")}});
  EXPECT_NE(GetDefPlatePars(name, mat, &th, &q, size), IDOK);
  EXPECT_TRUE(shown_text(text_of(7421)));
  // A name that cannot be a plate name is refused.
  vxtest::host().shown.clear();
  script(5204, {{12443, QStringLiteral("a/b")}});
  EXPECT_NE(GetDefPlatePars(name, mat, &th, &q, size), IDOK);
  EXPECT_TRUE(shown_text(text_of(17527)));
  // "*" is any thickness; the quantity must be a whole number above 0.
  script(5204, {{12442, QStringLiteral("*")}, {12446, QStringLiteral("3")}, {12443, QStringLiteral("ANY")}});
  ASSERT_EQ(GetDefPlatePars(name, mat, &th, &q, size), IDOK);
  // Any thickness is stored as 0, not as a text or a negative number.
  EXPECT_EQ(th, 0);
  EXPECT_EQ(q, 3);
  // Name, material and thickness are left from the accepted call before, so the quantity is the
  // only field changed.
  script(5204, {{12446, QStringLiteral("0")}});
  EXPECT_NE(GetDefPlatePars(name, mat, &th, &q, size), IDOK);
}

TEST_F(AutordModule, ThePreviewLeavesTheArcToleranceAlone) {
  enter();
  show_samples();
  // The two settings get different values on purpose: if the preview copied 28 into 40, the checks
  // would read 0.05 and not 0.25.
  set_UserReal(40, 0.25f);
  set_UserReal(28, 0.05f);
  const int i = find_ao_item(AO_LEFT_PARTS, u"FLANGE", u"SAMPLES", nullptr);
  set_ao_part(AO_LEFT_PARTS, i, u"FLANGE", u"SAMPLES", u"", 0);
  // Cancel must leave the setting alone just as OK does, so both ways out of the dialog are tried.
  for (bool ok : {true, false}) {
    script(5234, {}, ok);
    display_ao(1, 1);
    EXPECT_FLOAT_EQ(g_real40_while_open, 0.25f);
    EXPECT_FLOAT_EQ(get_UserReal(40), 0.25f);
  }
  EXPECT_EQ(seen()[12795], QStringLiteral("200 x 200"));
}

TEST_F(AutordModule, PanesGetTheirRowsAndPlatesHideThePriority) {
  enter();
  show_samples();
  std::vector<std::vector<std::u16string>> rows;
  // The request number selects the list: 1 gives the rows of the left parts, with the model in the
  // fifth column, and 3 those of the selected plates. It is passed by address, so it needs a
  // variable.
  int request = 1;
  ASSERT_GT(krn_app_function(&request, &rows), 0);
  EXPECT_EQ(rows[0].size(), 5u);
  EXPECT_EQ(rows[0][4], u"SAMPLES");
  ASSERT_GT(add_def_plate(u"P1", u"STEEL", 10, 1, 3000, 1500), 0);
  set_ao_plata(AO_RIGHT_PLATES, 0, u"P1", u"", u"", 0);
  script(5234, {});
  display_ao(1, 1);
  EXPECT_EQ(seen()[12797], QStringLiteral("<hidden>"));
  EXPECT_EQ(seen()[12795], QStringLiteral("3000 x 1500"));
  request = 3;
  krn_app_function(&request, &rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], u"P1");
}

TEST_F(AutordModule, ARightClickOnAShownPartSelectsItsRow) {
  enter();
  show_samples();
  EXPECT_EQ(ao_part_init_actions(12305), 1);
  // The first part of the row lies at the view's left.
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  // Switching the display on may already have asked for services; clearing here makes front() the
  // first call caused by a click.
  pane().calls.clear();
  std::vector<int> popup;
  // The chooser notes the items offered and returns 0 without picking any of them. It holds a
  // reference to `popup`, so it must be removed before that variable goes out of scope.
  krn::set_popup_chooser([&](const std::vector<KrnPopupItem>& items) {
    for (const KrnPopupItem& i : items) popup.push_back(i.id);
    return 0;
  });
  // The part's exact place is not known here, so right clicks walk along the middle of the view in
  // steps of 1/200 of its width until one hits a part.
  for (float x = x0; x < x0 + w; x += w / 200) {
    krn_input_button(1, 3, x, y0 + h / 2);
    if (!pane().calls.empty()) break;
  }
  // Done ahead of the assertions, since a failed ASSERT leaves the test at once and the chooser
  // would stay behind with a dangling reference.
  krn::set_popup_chooser(nullptr);
  ASSERT_FALSE(pane().calls.empty());
  EXPECT_EQ(pane().calls.front().first, 118);
  EXPECT_NE(pane().calls.front().second.find(u"|SAMPLES"), std::u16string::npos);
  EXPECT_EQ(is_ao_part(), 1);
  EXPECT_EQ(popup, (std::vector<int>{9051, 9061})) << "the popup opens at the part";
}

// Display parts shows the model's parts side by side; a click on one picks
// its row, and the module's refresh (a zoom, the window resized) draws the
// parts again rather than the picked one alone; a double click shows the
// picked part and ends the model display.
TEST_F(AutordModule, TheShownPartsStayThroughARefreshAfterAPick) {
  enter();
  show_samples();
  EXPECT_EQ(ao_part_init_actions(12305), 1);
  EXPECT_EQ(get_ao_display_model(), 1);
  // The number of drawn items with all parts shown is the yardstick: a refresh must reach it
  // again, and the picked part alone must stay below it.
  const size_t shown = vk::items().size();
  float b[4];
  ASSERT_EQ(piano_part_box(1, b), 1);
  // The box is left, bottom, right, top or its mirror in y; either way the mean of opposite
  // corners is the centre, so the click falls inside it.
  const float x = (b[0] + b[2]) / 2, y = (b[1] + b[3]) / 2;
  // The first argument is the button event: 1 press, 0 release, 2 double click. The pick needs the
  // press and release as the screen would send them.
  krn_input_button(1, 1, x, y);
  krn_input_button(0, 1, x, y);
  EXPECT_EQ(is_ao_part(), 1) << "the click picked the part's row";
  autord_rfs();
  EXPECT_EQ(get_ao_display_model(), 1);
  EXPECT_EQ(vk::items().size(), shown) << "the model's parts drawn again";
  // Confirms that the second part still has a box after the refresh; the double click reuses the
  // centre found before it.
  ASSERT_EQ(piano_part_box(1, b), 1);
  krn_input_button(2, 1, x, y);
  EXPECT_EQ(get_ao_display_model(), 0);
  EXPECT_LT(vk::items().size(), shown) << "the picked part alone";
  // Display parts with every part of the model in the left list shows them
  // all; without a model nothing is shown.
  EXPECT_EQ(ao_part_display(), get_ao_left_num());
  // Selection and loaded model are both dropped, since either could still supply parts to show.
  gui_bar_ex_set_combo_sel1(-1, kBarModel);
  model_free();
  set_ao_display_model(0);
  EXPECT_EQ(ao_part_display(), 0);
  EXPECT_EQ(get_ao_display_model(), 0);
}

// A plate library of one plate P1 and one tall remnant R1 (100 x 300).
void write_library() {
  PlateEntry p;
  p.name = u"P1", p.material = u"ST37", p.thickness = 10, p.quantity = 4, p.xsize = 3000, p.ysize = 1500;
  PlateEntry r;
  r.name = u"R1", r.material = u"ST37", r.thickness = 10, r.quantity = 1, r.xsize = 100, r.ysize = 300;
  // The first corner is repeated at the end to close the outline. Its extent matches the sizes
  // given, 100 by 300.
  r.outline = {{0, 0}, {100, 0}, {100, 300}, {0, 300}, {0, 0}};
  // The library files may lie in folders a fresh workspace does not have yet. Index 0 is the plate
  // library and 1 the remnants, as in the writes below.
  for (int k = 0; k < 2; ++k) fs::create_directories(fs::path(bk::path8(plates::library_path(k))).parent_path());
  ASSERT_TRUE(plates::write_file(plates::library_path(0), 0, {p}));
  ASSERT_TRUE(plates::write_file(plates::library_path(1), 1, {r}));
  plate_free();
}

TEST_F(AutordModule, InfoListShowsTheLibraryListChosenInThePrintDialog) {
  write_library();
  enter();
  prn_list_reset();
  // Two dialogs follow each other in one action: the print dialog and then the list window, so
  // both answers are queued before it. The choice made here lists the remnants, hence R1 and not
  // P1.
  script(5198, {{12252, "1"}, {12254, "1"}});
  script(100675, {});
  EXPECT_EQ(ao_autord_init_actions(12336), 1);
  const std::u16string text = krn::last_ascii_text();
  EXPECT_NE(text.find(u"R1"), std::u16string::npos);
  EXPECT_EQ(text.find(u"P1"), std::u16string::npos);
  // Cancelled: nothing is shown.
  krn_set_ascii_file(nullptr);
  // Outcomes add up over the test, so the count is compared with the one before: exactly one more
  // means the cancelled print dialog opened and no list window after it.
  const size_t before = vxw::DialogScript::outcomes().size();
  script(5198, {}, false);
  EXPECT_EQ(ao_autord_init_actions(12336), 1);
  EXPECT_EQ(vxw::DialogScript::outcomes().size(), before + 1) << "no list window after Cancel";
  prn_list_reset();
}

TEST_F(AutordModule, ARemnantIsLaidAsThePlatesLieWhenItIsAdded) {
  write_library();
  enter();
  EXPECT_EQ(ao_plate_init_actions(12315), 1);
  const int i = find_ao_item(AO_LEFT_PLATES, u"R1", nullptr, nullptr);
  ASSERT_GE(i, 0);
  set_ao_plata(AO_LEFT_PLATES, i, u"R1", u"REMNANT", u"", 0);
  script(5234, {{12796, "1"}});
  display_ao(1, 1);
  BatchEntry e;
  ASSERT_EQ(get_part_ao(AO_RIGHT_PLATES, 0, &e), 1);
  EXPECT_EQ(e.name, u"R1");
  // A quarter turn, which swaps the sides: the remnant's 100 x 300 becomes 300 wide and 100 high,
  // so it lies lengthwise like the plates.
  const float turn[4] = {0, -1, 1, 0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(e.matrix[k], turn[k]) << k;
  EXPECT_FLOAT_EQ(e.width, 300);
  EXPECT_FLOAT_EQ(e.height, 100);
}

TEST_F(AutordModule, LeavingTheModuleForgetsThePicksAndTheQueries) {
  enter();
  show_samples();
  EXPECT_EQ(ao_part_init_actions(12305), 1);
  float b[4];
  ASSERT_EQ(piano_part_box(0, b), 1);
  // The pick must work before leaving; otherwise the -1 expected afterwards could also come from a
  // point that misses the parts.
  ASSERT_GE(n_getdetPiano((b[0] + b[2]) / 2, (b[1] + b[3]) / 2), 0);
  setPlateFilter(u"ST37", 10);
  jobmod::StockFilter f;
  f.material = u"ALU";
  jobmod::set_filter(0, f);
  krn_leave_app(APP_START);
  EXPECT_EQ(n_getdetPiano((b[0] + b[2]) / 2, (b[1] + b[3]) / 2), -1);
  EXPECT_EQ(GetPartFiltersCount(), 0);
  // Material and thickness start non-zero, so a thickness of 0 afterwards must have been written
  // by the call and is not a leftover.
  wchar16 material[65] = {1};
  float thickness = 1;
  int* numbers = nullptr;
  getFilterPlates1(0, &numbers, material, &thickness);
  // The call hands over a list of numbers that the caller releases with utl_free.
  utl_free(numbers);
  EXPECT_EQ(thickness, 0);
}

TEST_F(AutordModule, TheModelBoxOffersTheModelsThePartFilterLeaves) {
  enter();
  EXPECT_GE(FillExModelComboAll(0), 1);
  EXPECT_GE(gui_bar_ex_find_combo_string(u"SAMPLES", kBarModel), 0);
  jobmod::StockFilter f;
  f.material = u"ALU";  // no part of SAMPLES is aluminium
  jobmod::set_filter(0, f);
  // Setting the filter does not touch the box: SAMPLES stays offered until the box is filled
  // again.
  EXPECT_EQ(gui_bar_ex_find_combo_string(u"SAMPLES", kBarModel) >= 0, true);
  FillExModelComboAll(0);
  EXPECT_LT(gui_bar_ex_find_combo_string(u"SAMPLES", kBarModel), 0);
  f.material = u"steel";
  jobmod::set_filter(0, f);
  FillExModelComboAll(0);
  EXPECT_GE(gui_bar_ex_find_combo_string(u"SAMPLES", kBarModel), 0);
  // The filter is kept outside the fixture, so it is reset here rather than left for the tests
  // that follow.
  ResetModFilters();
}

TEST_F(AutordModule, KeysOfTheVerifyViewStepThroughTheGroups) {
  enter();
  show_samples();
  // One selected part makes a single group, so there is no second one for a key to step to.
  ASSERT_EQ(add_part(u"FLANGE", "1", "0"), 1);
  set_ao_view_mode(1);
  krn_input_key(0, 0, 'x');  // one group only: the next key ends the view
  EXPECT_EQ(get_ao_view_mode(), 0);
  set_ao_view_mode(1);
  krn_input_key(0, 0, 27);
  EXPECT_EQ(get_ao_view_mode(), 0);
}

TEST_F(AutordModule, EveryDialogOpensOnceForTheTexts) {
  enter();
  // Automatic answering lets the dialogs close without a scripted step each. It is switched off
  // before the checks so that it does not reach later tests.
  vxw::DialogScript::setAutomatic(true);
  krn_app_dlgs();
  vxw::DialogScript::setAutomatic(false);
  std::vector<int> ids;
  for (const auto& o : vxw::DialogScript::outcomes()) ids.push_back(o.dialog_id);
  // Compares by presence in the outcomes; the order in which the dialogs opened does not matter.
  for (int id : {5234, 5204, 5235, 5203, 5202})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

}  // namespace
