// The Plates module driven as the screen drives it, on a library written by
// the library's own writer: entry, the list choice, the commands with
// scripted answers, Info List and the three dialogs (offscreen, by script).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <filesystem>
#include <map>

#include "corekit.h"
#include "lessonkit.h"
#include "plates.h"
#include "prefkit.h"
#include "qtapp.h"
#include "stockmod.h"
#include "testsupport.h"
#include "vexodlg.h"
#include "viewkit.h"

namespace fs = std::filesystem;
using namespace stockmod;

namespace {

// The side pane as the module sees it: the name it offers (service 100) and
// the services it was asked for.
struct Pane {
  // Set before the module starts, because PlateFunctionInit asks service 100 for it on entry.
  std::u16string selected;
  // One pair per call, in order: the service id and its argument as text. Service 100 is not
  // recorded.
  std::vector<std::pair<int, std::u16string>> calls;
};
// The services are plain functions without a context argument, so they reach the pane through this
// static object.
Pane& pane() {
  static Pane p;
  return p;
}
// Must have the same layout as the struct in PlateFunctionInit, text first and then cap, because
// the pointer arrives through a cast.
struct SvcText {
  wchar16* text;
  int cap;
};
int svc100(SvcText* out) {
  // Leaves room for the ending zero: with a cap of 65, at most 64 units are copied.
  const size_t n = std::min(pane().selected.size(), size_t(out->cap - 1));
  std::copy_n(pane().selected.data(), n, out->text);
  out->text[n] = 0;
  return 1;
}
// A service gets only its argument and not its id. The template makes a separate function for each
// id, so the call can be recorded under the right number.
template <int Id>
int svc_name(const wchar16* name) {
  pane().calls.push_back({Id, name ? name : u""});
  // For service 102 a 1 means the pane has chosen the next row, so the delete command leaves the
  // bar's text alone.
  return 1;
}
template <int Id>
int svc_int(int* v) {
  // The argument is a pointer to a number and is stored as text, so 3 becomes "3". A null pointer
  // is stored as "-1".
  pane().calls.push_back({Id, bk::from_utf8(std::to_string(v ? *v : -1))});
  return 1;
}
// The types must agree with the module's calls: 102 and 109 receive a name, while 106, 107 and 112
// receive a pointer to an int.
void install_pane() {
  utl_add_cb_item(100, reinterpret_cast<UtlCbItem>(svc100));
  utl_add_cb_item(102, reinterpret_cast<UtlCbItem>(svc_name<102>));
  utl_add_cb_item(109, reinterpret_cast<UtlCbItem>(svc_name<109>));
  utl_add_cb_item(106, reinterpret_cast<UtlCbItem>(svc_int<106>));
  utl_add_cb_item(107, reinterpret_cast<UtlCbItem>(svc_int<107>));
  utl_add_cb_item(112, reinterpret_cast<UtlCbItem>(svc_int<112>));
}

// Makes a plain rectangular entry; order, locations and outline keep their defaults.
PlateEntry plate(const char16_t* name, const char16_t* mat, float th, int q, float x, float y) {
  PlateEntry e;
  e.name = name, e.material = mat, e.thickness = th, e.quantity = q, e.xsize = x, e.ysize = y;
  return e;
}

// The raw file content, for tests that a library file was not touched at all.
std::string bytes(int kind) { return vxtest::read_bytes(bk::path8(plates::library_path(kind))); }

// What a dialog showed when it opened, by control id.
std::map<int, QString>& seen() {
  static std::map<int, QString> s;
  return s;
}
void observe(VexoDlg* d) {
  // Cleared for each dialog, so seen() describes the last one opened. A test must look before it
  // opens another.
  seen().clear();
  for (const auto& [id, w] : d->controls()) {
    seen()[id] = d->controlText(id);
    // A hidden field gets a marker in place of its text, which tells it apart from a field that is
    // shown but empty.
    if (!w->isVisibleTo(d) && w->isHidden()) seen()[id] = QStringLiteral("<hidden>");
  }
}

// Null when the bar or the button is missing, so the tests assert on the pointer before they read
// its state.
GuiBarItem* button(int bar, int id) {
  GuiToolBar* b = sessionMgr::GetToolBarById(bar);
  return b ? b->button(id) : nullptr;
}

class PlatesModule : public ::testing::Test {
 protected:
  // The pane, the host, the scripts and the library are shared by the whole test program, so
  // everything an earlier test may have left is reset here.
  void SetUp() override {
    vxtest::qt_app();
    // Comes before any library path is used, since the files below are written into this
    // workspace.
    ASSERT_EQ(bk_init_workspace(), 1);
    install_pane();
    pane() = {};
    vxtest::host().shown.clear();
    vxtest::host().answers.clear();
    vxtest::host().keyins.clear();
    // An unused script from an earlier test would otherwise answer the next dialog.
    vxw::DialogScript::clear();
    reset_for_tests();
    set_dialog_observer(observe);
    // Tests start in millimetres; those that check inches switch to 0 themselves.
    set_UserMilim(1);
    JournApiSetMode(0);
    // app_plate reads the file only when no list is held, so a leftover list would hide the files
    // written below.
    plate_free();
    setPlateFilter(u"", 0);
    fs::create_directories(fs::path(bk::path8(plates::library_path(0))).parent_path());
    fs::create_directories(fs::path(bk::path8(plates::library_path(1))).parent_path());
    // Gives P1 index 0 and quantity 4, and P2 index 1 and quantity 1. Many tests below rely on
    // these numbers.
    ASSERT_TRUE(plates::write_file(plates::library_path(0), 0,
                                   {plate(u"P1", u"ST37", 10, 4, 1000, 2000), plate(u"P2", u"AL", 5, 1, 3000, 1500)}));
    PlateEntry r = plate(u"R1", u"ST37", 10, 1, 0, 0);
    // A closed outline: the fifth point repeats the first. It spans 400 by 300, the same as the
    // sizes set next.
    r.outline = {{0, 0}, {400, 0}, {400, 300}, {0, 300}, {0, 0}};
    r.xsize = 400, r.ysize = 300, r.order = u"ORD7";
    ASSERT_TRUE(plates::write_file(plates::library_path(1), 1, {r}));
  }
  void TearDown() override {
    // Leaving runs PlateExit, which may still write the list, so it comes before the observer is
    // removed and the list freed.
    if (get_module() == APP_PLATES) krn_leave_app(APP_START);
    krn_do_app_cb(APP_START);
    set_dialog_observer(nullptr);
    JournApiSetMode(0);
    plate_free();
  }
  // The ASSERT lines end only this helper when they fail; the calling test goes on.
  void enter(const char16_t* name) {
    // Has to be set before krn_app_start, as the module copies the pane's name into its bar while
    // it starts.
    pane().selected = name;
    cg_resize(800, 600);
    vk::reset();
    cg_resize(800, 600);
    Plates();
    ASSERT_EQ(krn_do_app_cb(APP_PLATES), 1);
    ASSERT_EQ(krn_app_start(APP_PLATES), 1);
    ASSERT_EQ(get_module(), APP_PLATES);
  }
  // Names a plate in the bar as the side pane would and has it drawn, without going through a
  // service.
  static void select(const char16_t* name) {
    gui_bar_ex_set_static_text(kBarPlate, 0, name);
    krn_app_arrange();
  }
  // Looks at all calls since SetUp, in any order, so it proves that a call happened but not when.
  bool called(int id, const std::u16string& arg) const {
    for (const auto& c : pane().calls)
      if (c.first == id && c.second == arg) return true;
    return false;
  }
};

// The box of the path items drawn (the plate's outline).
bool drawn_box(float box[4]) {
  bool any = false;
  // The box starts inside out, so the first segment sets all four sides. When nothing is drawn the
  // answer is false and these start values are left.
  box[0] = box[1] = 1e30f, box[2] = box[3] = -1e30f;
  for (const vk::Item& it : vk::items()) {
    if (it.kind != vk::Kind::Path) continue;
    for (const vk::Seg& s : it.segs) {
      box[0] = std::min({box[0], s.x0, s.x1}), box[1] = std::min({box[1], s.y0, s.y1});
      box[2] = std::max({box[2], s.x0, s.x1}), box[3] = std::max({box[3], s.y0, s.y1});
      any = true;
    }
  }
  return any;
}

TEST_F(PlatesModule, EnteringDrawsThePlateThePaneNames) {
  enter(u"P2");
  EXPECT_EQ(current_name(), u"P2");
  float box[4];
  ASSERT_TRUE(drawn_box(box));
  // P2 is 3000 by 1500, and the drawing uses millimetres without scaling.
  EXPECT_FLOAT_EQ(box[2] - box[0], 3000);
  EXPECT_FLOAT_EQ(box[3] - box[1], 1500);
  // The view is fitted to it.
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  EXPECT_LE(x0, 0);
  EXPECT_GE(x0 + w, 3000);
  // The window must hold the whole plate without being much wider than it, which shows that the
  // view was fitted.
  EXPECT_LT(w, 4000);
  // The bars: the File group with Plates pressed and Print List hidden,
  // the plate bar, View with Zoom and Full screen only.
  ASSERT_NE(button(kBarFile, kPlatesButton), nullptr);
  EXPECT_TRUE(button(kBarFile, kPlatesButton)->pressed);
  EXPECT_TRUE(button(kBarFile, kPrintList)->hidden);
  ASSERT_NE(button(kBarPlate, kNewPlate), nullptr);
  EXPECT_FALSE(button(kBarPlate, kNewPlate)->hidden);
  EXPECT_FALSE(button(kBarView, 602)->hidden);
  EXPECT_TRUE(button(kBarView, 603)->hidden);
  EXPECT_TRUE(mbm_menu_item_checked(kPlatesMenu));
  // Another plate named in the bar is drawn in its place; an unknown name
  // draws nothing.
  select(u"P1");
  ASSERT_TRUE(drawn_box(box));
  EXPECT_FLOAT_EQ(box[3] - box[1], 2000);
  select(u"NONE");
  // The name is not in the list, so PlateArrangeScreen stops after erasing.
  EXPECT_FALSE(drawn_box(box));
}

// The Plates menu item is already marked, so switch_list returns before it writes, reads or calls
// the pane.
TEST_F(PlatesModule, PlatesWhilePlatesAreShownWritesNothing) {
  enter(u"P1");
  const std::string before = bytes(0);
  change_plate_quantity(0, 99);  // a change in memory that a write would show
  EXPECT_EQ(gui_exec_msg(kPlatesButton), 1);
  EXPECT_EQ(gui_exec_msg(kPlatesMenu), 1);
  EXPECT_EQ(bytes(0), before);
  EXPECT_EQ(inq_plt_kodlib(), 0);
  EXPECT_TRUE(pane().calls.empty());
}

TEST_F(PlatesModule, SwitchingListsWritesTheShownOneAndReadsTheOther) {
  enter(u"P1");
  // Changes P1 from 4 to 9 in memory only; the switch has to bring it into the file.
  change_plate_quantity(0, 9);
  EXPECT_EQ(gui_exec_msg(kRemnantsButton), 1);
  EXPECT_EQ(inq_plt_kodlib(), 1);
  EXPECT_TRUE(button(kBarPlate, kNewPlate)->hidden);
  EXPECT_TRUE(mbm_menu_item_checked(kRemnantsMenu));
  EXPECT_FALSE(mbm_menu_item_checked(kPlatesMenu));
  EXPECT_TRUE(button(kBarFile, kRemnantsButton)->pressed);
  // The 3 is the fixed argument switch_list passes to the pane, sent with 106 after a good read
  // and with 107 after a failed one.
  EXPECT_TRUE(called(106, u"3"));
  int kind = -1;
  std::vector<PlateEntry> list;
  // Reads the file directly, past the module's memory, to prove that the 9 was written.
  ASSERT_EQ(plates::read_file(plates::library_path(0), kind, list), 0);
  EXPECT_EQ(list[0].quantity, 9);
  // A remnant is drawn by its outline.
  select(u"R1");
  float box[4];
  ASSERT_TRUE(drawn_box(box));
  // The outline starts at 0, so the right edge of the box equals its width of 400.
  EXPECT_FLOAT_EQ(box[2], 400);
  EXPECT_EQ(gui_exec_msg(kPlatesMenu), 1);
  EXPECT_EQ(inq_plt_kodlib(), 0);
  EXPECT_FALSE(button(kBarPlate, kNewPlate)->hidden);
  // The switch back read the plate file again, so this 9 has made the way through the file.
  EXPECT_EQ(inq_plat_quantity(0), 9);
}

TEST_F(PlatesModule, ADamagedOtherListClearsThePaneAndExitWritesTheListHeld) {
  vxtest::write_bytes(bk::path8(plates::library_path(1)), "VEXO5 PLATES\t1\r\n1\r\n7\r\ngarbage");
  // Kept to compare after the exit: neither the failed read nor the exit may change the damaged
  // file.
  const std::string damaged = bytes(1);
  enter(u"P1");
  change_plate_quantity(0, 5);
  EXPECT_EQ(gui_exec_msg(kRemnantsButton), 1);
  EXPECT_TRUE(called(107, u"3"));
  // After the failed read the module still holds the plates, so the exit writes to the plate file.
  EXPECT_EQ(inq_plt_kodlib(), 0);
  // Info List cannot read the summary: nothing changes.
  EXPECT_EQ(plate_edit_init_actions(kInfoList), 0);  // the bar's name was cleared
  // Info List works only with a known plate named in the bar, so one has to be chosen before the
  // command reaches its own checks.
  select(u"P1");
  EXPECT_EQ(plate_edit_init_actions(kInfoList), 1);
  EXPECT_TRUE(vxtest::host().saw(u"The plate library file is damaged:"));
  EXPECT_EQ(inq_plt_kodlib(), 0);
  krn_leave_app(APP_START);
  // PlateExit picks the file by the kind of the list in memory, which kept this one from being
  // overwritten.
  EXPECT_EQ(bytes(1), damaged);
  int kind = -1;
  std::vector<PlateEntry> list;
  ASSERT_EQ(plates::read_file(plates::library_path(0), kind, list), 0);
  EXPECT_EQ(kind, 0);
  ASSERT_EQ(list.size(), 2u);
  // The quantity set before the failed switch is still saved at exit.
  EXPECT_EQ(list[0].quantity, 5);
}

TEST_F(PlatesModule, QuantityByKeyInReachesTheFileAtExit) {
  enter(u"P2");
  // A negative number is refused after it has been typed: the command answers 0 and P2, at index
  // 1, keeps its quantity of 1.
  vxtest::host().keyins = {u"-3"};
  EXPECT_EQ(gui_exec_msg(kQuantity), 0);
  EXPECT_EQ(inq_plat_quantity(1), 1);
  vxtest::host().keyins = {u"7"};
  // Goes through the right-button menu's handler, which shares edit_command with the tool bar.
  EXPECT_EQ(plt_mb3_actions(kMbQuantity), 1);
  EXPECT_TRUE(called(112, u"0"));
  krn_leave_app(APP_START);
  // Leaving frees the list, so the check that follows must read the file.
  EXPECT_FALSE(plt_is_plate());
  int kind = -1;
  std::vector<PlateEntry> list;
  ASSERT_EQ(plates::read_file(plates::library_path(0), kind, list), 0);
  EXPECT_EQ(list[1].quantity, 7);
}

TEST_F(PlatesModule, DeleteAsksAndRemovesEntryAndRow) {
  enter(u"P1");
  // Any answer but 1 keeps the entry. The command still returns 1, because a declined question is
  // not a refusal.
  vxtest::host().answers = {0};
  EXPECT_EQ(gui_exec_msg(kDelete), 1);
  EXPECT_EQ(plates::entries().size(), 2u);
  ASSERT_FALSE(vxtest::host().shown.empty());
  EXPECT_EQ(vxtest::host().shown.back().text, u"Are you sure you want to delete the selected plate?");
  vxtest::host().answers = {1};
  EXPECT_EQ(plt_mb3_actions(kMbDelete), 1);
  ASSERT_EQ(plates::entries().size(), 1u);
  EXPECT_EQ(plates::entries()[0].name, u"P2");
  // The pane gets the name of the deleted plate, which the command has to read before it deletes
  // the entry.
  EXPECT_TRUE(called(102, u"P1"));
}

TEST_F(PlatesModule, AnUnknownPlateRefusesEveryCommandButNewPlate) {
  enter(u"NOSUCH");
  // With a name the list does not hold, current_plate gives -1 and edit_command returns 0 before
  // it opens any dialog.
  for (int id : {kAttributes, kQuantity, kInfoList, kDelete}) EXPECT_EQ(plate_edit_init_actions(id), 0) << id;
  for (int id : {kMbAttributes, kMbQuantity, kMbDelete}) EXPECT_EQ(plt_mb3_actions(id), 0) << id;
  // New Plate is handled before the lookup of the current plate, so its dialog opens. The script
  // cancels it, which still counts as done.
  vxw::DialogScript::push({5220, {}, false});
  EXPECT_EQ(plate_edit_init_actions(kNewPlate), 1);
  EXPECT_EQ(plates::entries().size(), 2u);
}

TEST_F(PlatesModule, NewPlateIsRefusedWhileRemnantsAreShown) {
  enter(u"P1");
  gui_exec_msg(kRemnantsMenu);
  // Refused before the dialog opens, so no script is needed here.
  EXPECT_EQ(plt_mb3_actions(kMbNew), 0);
  EXPECT_TRUE(vxtest::host().saw(u"New plates are added to the plate list"));
  EXPECT_EQ(inq_plt_kodlib(), 1);
}

TEST_F(PlatesModule, NewPlateTakesTheBarsAndTheTypedValues) {
  enter(u"P1");
  // Material box on "None" (message 49), thickness on 12.5.
  gui_bar_combo_set_selection(kBarMaterial, 0, GetVexoMessage(49));
  // The value has to be in the box before it can be selected, so it is added and the box filled
  // again.
  add_UserThick(12.5f);
  FillBarThickness(kBarThickness, 0);
  gui_bar_combo_set_selection(kBarThickness, 0, krn::thickness_text(12.5f).c_str());
  // The blanks around the name must be trimmed. Field 12636 is left out on purpose, so the second
  // location has to stay empty while the first and third are stored.
  vxw::DialogScript::push({5220,
                           {{12631, " NEW1 "}, {12634, "3"}, {12632, "1200"}, {12633, "800"}, {12635, "Rack A"},
                            {12637, "Bay 4"}},
                           true});
  EXPECT_EQ(gui_exec_msg(kNewPlate), 1);
  const int n = get_plt_number_by_name(u"NEW1");
  ASSERT_GE(n, 0);
  const PlateEntry& e = plates::entries()[size_t(n)];
  // bar_text turns the "None" selection into a star before the plate is added.
  EXPECT_EQ(e.material, u"*");
  EXPECT_FLOAT_EQ(e.thickness, 12.5f);
  EXPECT_EQ(e.quantity, 3);
  EXPECT_FLOAT_EQ(e.xsize, 1200);
  EXPECT_EQ(e.loc[0], u"Rack A");
  EXPECT_EQ(e.loc[1], u"");
  EXPECT_EQ(e.loc[2], u"Bay 4");
  EXPECT_TRUE(called(106, u"3"));
  EXPECT_TRUE(called(109, u"NEW1"));
  // The command names the new plate in the bar itself, so the drawing below shows it without a
  // call to select().
  EXPECT_EQ(current_name(), u"NEW1");
  float box[4];
  ASSERT_TRUE(drawn_box(box));
  EXPECT_FLOAT_EQ(box[2] - box[0], 1200);
}

TEST_F(PlatesModule, AddDialogRefusalsAndUnits) {
  enter(u"P1");
  wchar16 name[65];
  // An empty name: message 100905, the dialog stays (a script ends it).
  vxw::DialogScript::push({5220, {{12632, "10"}, {12633, "10"}}, true});
  EXPECT_EQ(plate_add_from_dialog(name), 0);
  EXPECT_TRUE(vxtest::host().saw(u"Enter the name of the plate."));
  // A negative size or quantity, a name with a control character.
  struct Case {
    const char* name;
    const char* q;
    const char* x;
    const char16_t* said;
  };
  // Each case breaks one rule and keeps the other fields valid, so the message shows which check
  // refused it. The tab stands inside the name, where trimming does not remove it.
  for (const Case& c : {Case{"A", "1", "-5", u"The sizes must be numbers above 0."},
                        Case{"A", "-1", "5", u"The quantity must be a whole number"},
                        Case{"A", "1", "abc", u"The sizes must be numbers above 0."},
                        Case{"A\tB", "1", "5", u"at most 64 characters"}}) {
    // Cleared for each case, as two of them expect the same message and an earlier one would hide
    // a miss.
    vxtest::host().shown.clear();
    vxw::DialogScript::push({5220, {{12631, c.name}, {12634, c.q}, {12632, c.x}, {12633, "10"}}, true});
    EXPECT_EQ(plate_add_from_dialog(name), 0) << c.x;
    EXPECT_TRUE(vxtest::host().saw(c.said)) << c.x;
  }
  // A zero size: 2 from the dialog, nothing added.
  wchar16 l1[65], l2[65], l3[65];
  int q = 0;
  float size[2];
  vxw::DialogScript::push({5220, {{12631, "Z"}, {12632, "0"}, {12633, "10"}}, true});
  // Calls the dialog function directly, because plate_add_from_dialog turns both 2 and 0 into 0.
  EXPECT_EQ(plate_new_dialog(name, &q, size, l1, l2, l3), 2);
  EXPECT_EQ(plates::entries().size(), 2u);
  // Inches: 1 inch is 25.4001 mm; the bar's "*" adds thickness 0.
  set_UserMilim(0);
  gui_bar_combo_set_selection(kBarThickness, 0, u"*");
  vxw::DialogScript::push({5220, {{12631, "INCH"}, {12632, "1"}, {12633, "2"}}, true});
  ASSERT_EQ(plate_add_from_dialog(name), 1);
  const PlateEntry& e = plates::entries()[size_t(get_plt_number_by_name(u"INCH"))];
  // One inch gives 25.40011 mm and two give 50.80021: the small term is added once, after the
  // multiplication.
  EXPECT_NEAR(e.xsize, 25.4001f + 1e-5f, 1e-5f);
  EXPECT_NEAR(e.ysize, 2 * 25.4001f + 1e-5f, 1e-5f);
  EXPECT_EQ(e.thickness, 0);
  // The bar's thickness in inches.
  EXPECT_NEAR(bar_thickness_mm(0.5, true), 0.5 / 0.039369926 + 1e-6, 1e-4);
}

TEST_F(PlatesModule, AttributesShowAndStore) {
  // Replaces the fixture's plates before entry, with the two cases that show a star: the "None"
  // material and a thickness at the upper limit of 9999.
  ASSERT_TRUE(plates::write_file(plates::library_path(0), 0,
                                 {plate(u"P1", GetVexoMessage(49), 10, 4, 1000, 2000),
                                  plate(u"P9", u"ST37", 9999, 12, 10, 10)}));
  enter(u"P1");
  // Fills the first and third locations. The checks on seen() below concern the values from before
  // these edits, since the observer runs first.
  vxw::DialogScript::push({5219, {{12613, "Shelf 2"}, {12615, "North"}}, true});
  EXPECT_EQ(gui_exec_msg(kAttributes), 1);
  EXPECT_EQ(seen()[12612], "*");
  EXPECT_EQ(seen()[12616], "  10.0000");
  EXPECT_EQ(seen()[12617], "     4");
  // The plate list is shown, so the order row must be hidden.
  EXPECT_EQ(seen()[12618], "<hidden>");
  wchar16 t[65];
  get_plt_loc(0, 0, t, 65);
  EXPECT_EQ(std::u16string(t), u"Shelf 2");
  get_plt_loc(0, 2, t, 65);
  EXPECT_EQ(std::u16string(t), u"North");
  // Inches: 10 / 25.4001 + 1e-5 with 3 decimals; 9999 shows "*".
  set_UserMilim(0);
  // A cancelled script changes nothing; the dialog is opened only for what the observer sees.
  vxw::DialogScript::push({5219, {}, false});
  PlateAttributesDlg(0);
  // The division is done in float as in attr_shown, and the result comes to 0.394.
  EXPECT_EQ(seen()[12616], QString::asprintf("%9.3f", double(10.0f / 25.4001f) + 1e-5));
  vxw::DialogScript::push({5219, {}, false});
  PlateAttributesDlg(1);
  EXPECT_EQ(seen()[12616], "*");
  // A remnant shows its order.
  gui_exec_msg(kRemnantsButton);
  vxw::DialogScript::push({5219, {}, false});
  // Index 0 now means R1, because the switch replaced the list in memory.
  PlateAttributesDlg(0);
  EXPECT_EQ(seen()[12618], "ORD7");
}

TEST_F(PlatesModule, PrintDialogRemembersItsChoices) {
  enter(u"P1");
  int kind = -1;
  // Shows the first choices: 12251 and 12254 are on. Cancelling answers 2.
  vxw::DialogScript::push({5198, {}, false});
  EXPECT_EQ(plate_print_dialog(&kind, nullptr, 0), 2);
  EXPECT_EQ(seen()[12251], "1");
  EXPECT_EQ(seen()[12254], "1");
  // Chooses the remnant list with 12252 and printing with 12253, which gives kind 1 and the answer
  // 11.
  vxw::DialogScript::push({5198, {{12252, "1"}, {12253, "1"}}, true});
  EXPECT_EQ(plate_print_dialog(&kind, nullptr, 0), 11);
  EXPECT_EQ(kind, 1);
  // Changes no field, so the 11 can come only from the remembered choices.
  vxw::DialogScript::push({5198, {}, true});
  EXPECT_EQ(plate_print_dialog(&kind, nullptr, 0), 11);
  EXPECT_EQ(seen()[12252], "1");
  EXPECT_EQ(seen()[12253], "1");
  reset_for_tests();
  vxw::DialogScript::push({5198, {}, true});
  EXPECT_EQ(plate_print_dialog(&kind, nullptr, 0), 10);
  // After the reset both choices are back at the start: the plate list and output to the display.
  EXPECT_EQ(kind, 0);
}

TEST_F(PlatesModule, InfoListOfRemnantsLeavesThePlatesShown) {
  enter(u"P1");
  change_plate_quantity(0, 6);  // unsaved, kept through the command
  // Two dialogs open in this command: the print dialog, set to remnants on the display, and then
  // dialog 100675, which the second script closes.
  vxw::DialogScript::push({5198, {{12252, "1"}, {12254, "1"}}, true});
  vxw::DialogScript::push({100675, {}, true});
  EXPECT_EQ(gui_exec_msg(kInfoList), 1);
  const std::u16string& text = krn::last_ascii_text();
  EXPECT_NE(text.find(u"Remnants"), std::u16string::npos);
  EXPECT_NE(text.find(u"R1"), std::u16string::npos);
  EXPECT_NE(text.find(u"ORD7"), std::u16string::npos);
  // The listing must hold the remnant and none of the plates, although the plates are the list
  // shown.
  EXPECT_EQ(text.find(u"P1"), std::u16string::npos);
  EXPECT_EQ(inq_plt_kodlib(), 0);
  // The 6 was never set in a dialog or read back by the test, so it shows that listing the other
  // library did not lose the change in memory.
  EXPECT_EQ(inq_plat_quantity(0), 6);
  // The private list file is gone.
  for (const auto& f : fs::directory_iterator(bk::path8(get_global_path(VXF_LISTINGS))))
    EXPECT_EQ(f.path().filename().string().rfind("PLIST", 0), std::string::npos) << f.path();
}

TEST_F(PlatesModule, InfoListFileGoesToTheChosenName) {
  enter(u"P1");
  const std::string out = vxtest::workspace() + "/stock list.txt";
  // Removes a file left by an earlier run, so the text read below must come from this command.
  fs::remove(out);
  // Chooses output to a file with 12255 and gives its full path in 12256; the blank in the name
  // has to survive.
  vxw::DialogScript::push({5198, {{12255, "1"}, {12256, QString::fromStdString(out)}}, true});
  vxtest::host().shown.clear();
  EXPECT_EQ(gui_exec_msg(kInfoList), 1);
  const std::string got = vxtest::read_bytes(out);
  EXPECT_NE(got.find("P1"), std::string::npos);
  EXPECT_NE(got.find("P2"), std::string::npos);
  // The user is told where the list went.
  EXPECT_TRUE(vxtest::host().saw(u"The list was written to the file " + bk::from_utf8(out)));
  EXPECT_FALSE(fs::exists(bk::path8(get_global_path(VXF_LISTINGS)) + "/PLate_Info_File"));
}

TEST_F(PlatesModule, PrintAndFileAreRefusedInLessons) {
  enter(u"P1");
  // Mode 2 stands for a running lesson, in which printing and writing to a file are refused with a
  // message.
  JournApiSetMode(2);
  for (const char* out : {"12253", "12255"}) {
    vxtest::host().shown.clear();
    vxw::DialogScript::push({5198, {{QString(out).toInt(), "1"}}, true});
    // The refusal is reported by message alone; the command itself still answers 1.
    EXPECT_EQ(gui_exec_msg(kInfoList), 1);
    EXPECT_TRUE(vxtest::host().saw(u"not available while a lesson")) << out;
  }
  JournApiSetMode(0);
}

TEST_F(PlatesModule, KeysOfOtherModulesAreSwallowed) {
  enter(u"P1");
  vxtest::host().keyins.clear();
  // Mixes upper and lower case, since PlateKey lists both forms. The 1 shows that the key was
  // taken, and the module must stay the same.
  for (int k : {'C', 'd', 'I', 'p', 'S', 'x'}) EXPECT_EQ(krn_input_key(0, 0, k), 1);
  EXPECT_EQ(get_module(), APP_PLATES);
}

TEST_F(PlatesModule, AFailedWriteAtExitSaysSo) {
  enter(u"P1");
  // A folder in the library file's place: the write cannot replace it.
  const fs::path lib = bk::path8(plates::library_path(0));
  fs::remove(lib);
  // The folder gets a child so that it is not empty and cannot be replaced like a plain file.
  fs::create_directories(lib / "x");
  krn_leave_app(APP_START);
  EXPECT_TRUE(vxtest::host().saw(u"The file cannot be written:"));
  // Removed so that later tests can write a real library file at this path.
  fs::remove_all(lib);
}

}  // namespace
