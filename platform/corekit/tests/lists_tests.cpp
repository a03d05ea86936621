// The user's lists in the boxes of bars, the library filter the bars set,
// the post boxes, the plate library's summary and entries, the drawing speed.
#include <gtest/gtest.h>

#include <filesystem>

#include "corekit.h"
#include "ncpost.h"
#include "plates.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

// Looks among the dialog bars first and the toolbars second. An unknown bar gives an empty list,
// just as a box with no entries does, so the tests below compare against full lists.
std::vector<std::u16string> box(int bar) {
  GuiToolBar* b = sessionMgr::GetDialogBarById(bar);
  if (!b) b = sessionMgr::GetToolBarById(bar);
  return b ? b->comboStrings() : std::vector<std::u16string>{};
}

// Each test starts from the same lists: materials ST37 and AL, thicknesses 10, 2.5 and 25.4001 mm,
// no plate filter and no library files on disk. The expected entries and box positions below
// depend on this order.
class Lists : public ::testing::Test {
 protected:
  void SetUp() override {
    krn::reset_for_tests();
    user_defaults();
    set_UserMilim(1);
    insert_UserMaterial(0, u"ST37");
    insert_UserMaterial(1, u"AL");
    // Thicknesses are given in millimetres. 25.4001 reads as 25.4 in millimetres and as a plain 1
    // in inches, so one entry serves the tests of both units.
    for (float t : {10.f, 2.5f, 25.4001f}) add_UserThick(t);
    plate_free();
    setPlateFilter(u"", 0);
    // Both library files, kind 0 and kind 1, go before each test. LibrarySummaryAndEntries needs
    // this, as it expects an empty list for plates that were never saved.
    for (int k = 0; k < 2; ++k) std::filesystem::remove(bk::path8(plates::library_path(k)));
  }
  // Plates, filter, bars and settings live outside the fixture, so they are put back here too, or
  // they would carry over into whatever test runs next.
  void TearDown() override {
    plate_free();
    setPlateFilter(u"", 0);
    krn::reset_for_tests();
    user_defaults();
  }
};

TEST_F(Lists, ThicknessTextsInBothUnits) {
  struct Case {
    int milim;
    float mm;
    const char16_t* text;
  };
  // The value is always millimetres and only the text follows the unit: 12.3456 is rounded to
  // 12.346, and 3.175 shows as 0.125 in inches. Zero, a negative value and 9999 all become "*".
  for (const Case& c : {Case{1, 10, u"10"}, Case{1, 2.5f, u"2.5"}, Case{1, 12.3456f, u"12.346"}, Case{1, 0, u"*"},
                        Case{1, 9999, u"*"}, Case{0, 25.4001f, u"1"}, Case{0, 3.175f, u"0.125"},
                        Case{0, -2, u"*"}}) {
    set_UserMilim(c.milim);
    EXPECT_EQ(krn::thickness_text(c.mm), c.text) << c.mm;
  }
  set_UserMilim(0);
  // Blanks around the number are ignored, and the inch is turned back into millimetres.
  EXPECT_NEAR(krn::thickness_of_text(u" 1 "), 25.4001f, 1e-3);
  set_UserMilim(1);
  EXPECT_FLOAT_EQ(krn::thickness_of_text(u"12.5"), 12.5f);
  // 0 stands for no particular thickness and -1 for text that is not a number. Trailing text is
  // refused as well, so "10 mm" is not read as 10.
  EXPECT_EQ(krn::thickness_of_text(u"*"), 0.f);
  EXPECT_EQ(krn::thickness_of_text(u""), 0.f);
  EXPECT_EQ(krn::thickness_of_text(GetVexoMessage(49)), 0.f);
  EXPECT_EQ(krn::thickness_of_text(u"none"), 0.f) << "message 49 in any letter case";
  EXPECT_EQ(krn::thickness_of_text(u"ten"), -1.f);
  EXPECT_EQ(krn::thickness_of_text(u"10 mm"), -1.f);
}

TEST_F(Lists, EntriesWithTheirLeadingChoices) {
  const std::u16string none = GetVexoMessage(49);
  // The argument picks the leading choices: 0 gives the bare list, 1 puts "*" in front, 2 puts
  // message 49 and then "*". Positions of the user's own entries shift by as many rows.
  EXPECT_EQ(krn::material_entries(0), (std::vector<std::u16string>{u"ST37", u"AL"}));
  EXPECT_EQ(krn::material_entries(1), (std::vector<std::u16string>{u"*", u"ST37", u"AL"}));
  EXPECT_EQ(krn::material_entries(2), (std::vector<std::u16string>{none, u"*", u"ST37", u"AL"}));
  EXPECT_EQ(krn::thickness_entries(0), (std::vector<std::u16string>{u"10", u"2.5", u"25.4"}));
  set_UserMilim(0);
  // Inch entries keep four decimals: 10 / 25.4001 gives 0.3937 and 2.5 / 25.4001 gives 0.0984.
  EXPECT_EQ(krn::thickness_entries(1), (std::vector<std::u16string>{u"*", u"0.3937", u"0.0984", u"1"}));
  CUTSETDSC ext = *get_UserExtern();
  put_UserMachine(u"Plasma 1", &ext, nullptr, nullptr, nullptr);
  EXPECT_EQ(krn::machine_entries(), (std::vector<std::u16string>{u"Plasma 1"}));
}

TEST_F(Lists, BarsFilterThePlateLibrary) {
  ASSERT_EQ(gui_bar_selector(5101, 29, 101013, 2, 1, -1), 29);
  ASSERT_EQ(gui_bar_add_box(29, 101013, -1, 150, 101013, -1, u"", GetMaterial), 1);
  ASSERT_EQ(gui_bar_selector(5101, 30, 101014, 2, 29, -1), 30);
  ASSERT_EQ(gui_bar_add_box(30, 101014, -1, 70, 101014, -1, u"", GetThickness), 1);
  FillBarMaterial(29, 0);
  FillBarThickness(30, 0);
  const std::u16string none = GetVexoMessage(49);
  EXPECT_EQ(box(29), (std::vector<std::u16string>{none, u"*", u"ST37", u"AL"}));
  EXPECT_EQ(box(30), (std::vector<std::u16string>{none, u"*", u"10", u"2.5", u"25.4"}));
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(29), 0) << "no filter chosen at first";

  int err = -1;
  ASSERT_EQ(repltrem(APP_PLATES, 0, &err), 0);
  ASSERT_TRUE(add_plata(APP_PLATES, 0, u"P1", u"ST37", 10, 4, 1000, 2000, 1, u" "));
  ASSERT_TRUE(add_plata(APP_PLATES, 0, u"P2", u"AL", 10, 1, 1500, 3000, 1, u" "));
  ASSERT_TRUE(add_plata(APP_PLATES, 0, u"P3", u"ST37", 2.5f, 2, 500, 500, 1, u" "));
  // The array comes from getFilterPlates and has to be released with utl_free; only the count
  // matters here.
  auto listed = [] {
    int* nums = nullptr;
    const int n = getFilterPlates(0, &nums);
    utl_free(nums);
    return n;
  };
  // A pane that refills on the filter's change (service 106, kind 3).
  static int refills = 0;
  // Static, because a lambda that captures cannot become the plain function pointer the service
  // takes. It is set to zero again in case the test is repeated in one process.
  refills = 0;
  utl_add_cb_item(106, reinterpret_cast<UtlCbItem>(+[](int* kind) {
                    refills += *kind == 3;
                    return 1;
                  }));
  // Row 2 is the first real entry, after message 49 and "*". ST37 leaves P1 and P3; adding 10 mm
  // leaves P1; "*" for the material brings back P2; dropping the thickness lists all three.
  gui_bar_combo_chosen(29, 2);  // ST37
  EXPECT_EQ(listed(), 2);
  gui_bar_combo_chosen(30, 2);  // 10 mm, ST37 kept
  EXPECT_EQ(listed(), 1);
  gui_bar_combo_chosen(29, 1);  // "*": any material, 10 mm kept
  EXPECT_EQ(listed(), 2);
  gui_bar_combo_chosen(30, 0);  // none chosen
  EXPECT_EQ(listed(), 3);
  EXPECT_EQ(refills, 4);
  // Takes the callback out again, so filter changes in later tests do not reach this counter.
  utl_add_cb_item(106, nullptr);
}

TEST_F(Lists, PostBoxesListThePostsAndChoosingLoads) {
  ASSERT_EQ(bk_init_workspace(), 1);
  ASSERT_EQ(get_number_of_posts("NAME"), 2);
  ASSERT_EQ(gui_toolbar_ex(101004, 2370, 101004, 34, 5041, 2, 1, 10711, 10720, 0, 0, 2, -1, GetPost), 34);
  // With a post still loaded, the fill would select it and the -1 expected below would not hold.
  post_free();
  FillExPostCombo();
  EXPECT_EQ(box(34), (std::vector<std::u16string>{u"ESSI", u"GCODE"}));
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(34), -1) << "no post loaded";
  gui_bar_combo_chosen(34, 1);
  EXPECT_EQ(std::u16string(get_post_name()), u"GCODE") << "the choice loads the post";
  gui_bar_combo_chosen(34, 0);
  EXPECT_EQ(std::u16string(get_post_name()), u"ESSI");
  FillExPostCombo();
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(34), 0) << "the loaded post is chosen";
  // A post that is gone: the box goes back to the one loaded.
  gui_bar_ex_add_combo_str(u"GONE", 34);
  // Row 2 is the entry just added, behind ESSI and GCODE. The failed load must leave both the
  // loaded post and the selected row as they were.
  gui_bar_combo_chosen(34, 2);
  EXPECT_EQ(std::u16string(get_post_name()), u"ESSI");
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(34), 0);
  ASSERT_EQ(gui_toolbar_ex(101004, 0, 101004, 24, 5101, 2, 1, 0, 0, 0, 0, 2, 150, GetPost), 24);
  FillPostCombo();
  EXPECT_EQ(box(24), (std::vector<std::u16string>{u"ESSI", u"GCODE"}));
  post_free();
}

TEST_F(Lists, LibrarySummaryAndEntries) {
  int err = -1;
  ASSERT_EQ(repltrem(APP_PLATES, 1, &err), 0);
  // Five x, y points, the last repeating the first to close the outline. The 5 passed below counts
  // points, not floats, and the 300 by 200 extent is read back as width and height at the end.
  const float outline[] = {0, 0, 300, 0, 300, 200, 0, 200, 0, 0};
  ASSERT_TRUE(add_plata(APP_PLATES, 1, u"R1", u"ST37", 10, 1, outline, 5, u"ORD7"));
  // Remnants must be saved before the next repltrem, which replaces the one list held in memory.
  ASSERT_EQ(wrpltrem(1, 0), 0);
  ASSERT_EQ(repltrem(APP_PLATES, 0, &err), 0);
  ASSERT_TRUE(add_plata(APP_PLATES, 0, u"P1", u"ST37", 10, 4, 1000, 2000, 1, u" "));
  ASSERT_TRUE(add_plata(APP_PLATES, 0, u"P2", u"AL", 5, 1, 1500, 3000, 1, u" "));
  const KrnInfoStruct* info = getInfoStruct();
  ASSERT_NE(info, nullptr);
  // P1 and P2 were never saved, so they come from memory, while R1 comes from its file.
  EXPECT_EQ(info->plates, (std::vector<std::u16string>{u"P1", u"P2"}));
  EXPECT_EQ(info->remnants, (std::vector<std::u16string>{u"R1"}));
  EXPECT_EQ(inq_plt_kodlib(), 0) << "the plates stay in memory";
  EXPECT_EQ(int(plates::entries().size()), 2);

  wchar16 name[65], material[65], order[65];
  float t = 0, w = 0, h = 0;
  int q = 0;
  ASSERT_EQ(n_get_plate_pars(1, name, material, &t, &q, &w, &h, order), 0);
  EXPECT_EQ(std::u16string(name), u"P2");
  EXPECT_EQ(std::u16string(material), u"AL");
  EXPECT_EQ(t, 5.f);
  EXPECT_EQ(q, 1);
  EXPECT_EQ(w, 1500.f);
  // Entries count from 0, so with two plates index 2 is already past the end.
  EXPECT_EQ(n_get_plate_pars(2, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(n_get_remnant_pars(0, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1)
      << "the list in memory holds plates";
  // Loading the remnants drops the unsaved P1 and P2, which is why the next summary has no plates.
  ASSERT_EQ(repltrem(APP_PLATES, 1, &err), 0);
  ASSERT_EQ(n_get_remnant_pars(0, name, material, &t, &q, &w, &h, order), 0);
  EXPECT_EQ(std::u16string(order), u"ORD7");
  EXPECT_EQ(w, 300.f);
  EXPECT_EQ(h, 200.f);
  // The plates' file was never written: an empty list, no failure.
  info = getInfoStruct();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->plates.empty());
  // A damaged file of the other list: no summary, a message.
  vxtest::write_bytes(bk::path8(plates::library_path(0)), "VEXO5 PLATES\t1\n0\n5\n");
  // Cleared so that the message found below can only come from this call.
  vxtest::host().shown.clear();
  EXPECT_EQ(getInfoStruct(), nullptr);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(9646)));
  // The failed summary leaves the remnants as the list in memory.
  EXPECT_EQ(inq_plt_kodlib(), 1);
}

TEST_F(Lists, DrawingSpeedIsAskedAndRemembered) {
  bk::ScriptedUiHost& h = vxtest::host();
  // Starting values the call would not give back, so the checks show that it wrote both.
  int speed = -1, flag = 7;
  h.keyins = {u"8"};
  EXPECT_EQ(get_drawing_speed(&speed, &flag), 1);
  EXPECT_EQ(speed, 8);
  EXPECT_EQ(flag, 0);
  h.keyins = {u"15"};
  EXPECT_EQ(get_drawing_speed(&speed, nullptr), 1);
  EXPECT_EQ(speed, 10) << "clamped";
  h.keyins.clear();  // cancelled
  // Set again to show that a cancelled question returns 0 and leaves the caller's value alone.
  speed = -1;
  EXPECT_EQ(get_drawing_speed(&speed, nullptr), 0);
  EXPECT_EQ(speed, -1);
}

}  // namespace
