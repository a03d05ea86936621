// The automatic remnant cut-off on a small nest: the remnant saved in the
// remnants library with the kernel's outline, the separating cut in the list
// only once the remnant is saved, and every unsaved outcome negative.
#include <filesystem>

#include "cut_fixture.h"
#include "corekit.h"
#include "pathmod_edit.h"
#include "plates.h"
#include "prefkit.h"
#include "shapestore.h"

using namespace cuttest2;

namespace {

std::u16string g_name = u"REST1";
int g_quantity = 2;
int g_save_answer = 1;

class RemnantCut : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    plate_free();
    std::filesystem::remove(bk::path8(plates::library_path(1)));
    add_part(nesttest::plate_part());
    place(1, 100, 100);
    const CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    int error = -1;
    n_cutand(150, 99, 0, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    g_name = u"REST1";
    g_quantity = 2;
    g_save_answer = 1;
    CutEditDialogs dl{};
    dl.remnant = [] {
      const float v[6] = {10, 50, 5, 5, 100, 100};
      return cut_remnant_dlg_store(2, v);  // straight line
    };
    dl.save_remnant = [] {
      const wchar16* loc[3] = {u"Rack 2", u"", u"left"};
      if (g_save_answer != 1) return g_save_answer;
      return cut_save_remnant_store(g_name.c_str(), g_quantity, 1, loc) ? 1 : 2;
    };
    cut_set_edit_dialogs(&dl);
  }
  void TearDown() override {
    cut_set_edit_dialogs(nullptr);
    cut_remnant_dlg_reset();
    cut_save_remnant_reset();
    krn_set_auto_run(0);
    plate_free();
    n_geomet_free();
    CutTest::TearDown();
  }
  static int path_blocks() {
    cutl::Reader r;
    int n = 0;
    for (const auto& e : r.elements()) n += e.code == CC_PATH ? 1 : 0;
    return n;
  }
};

TEST_F(RemnantCut, SavesTheRemnantTheLibraryGivesBack) {
  const int before = cut_inq_npct();
  float x = 0, y = 0;
  ASSERT_EQ(make_auto_remnant(&x, &y), 0);
  // The separating cut: one (15 ... 16) block, the line right of the part.
  cutl::Reader r;
  std::vector<RealPoint> line;
  for (const auto& e : r.elements())
    if (e.code == CC_PATH)
      for (int i = e.path_begin; i < e.path_end; ++i) line.push_back(r.at(i));
  EXPECT_EQ(path_blocks(), 1);
  EXPECT_GT(cut_inq_npct(), before);
  ASSERT_GE(line.size(), 2u);
  EXPECT_NEAR(line.front().x, 210, 0.01) << "10 clear of the part's right side at 200";
  EXPECT_NEAR(line.back().x, 210, 0.01);

  // The library read back from its file gives the remnant's outline.
  plate_free();
  int err = -1;
  ASSERT_EQ(repltrem(2108, 1, &err), 0);
  const int n = get_plt_number_by_name(u"REST1");
  ASSERT_GE(n, 0);
  EXPECT_EQ(inq_plat_quantity(n), 2);
  wchar16 loc[64];
  get_plt_loc(n, 2, loc, 64);
  EXPECT_EQ(std::u16string(loc), u"left");
  int kind = -1;
  float* block = n_getrem(n, &kind);
  ASSERT_NE(block, nullptr);
  const int count = int(block[0]);
  std::vector<RealPoint> outline;
  for (int i = 0; i < count; ++i) outline.push_back({block[2 + 2 * i], block[3 + 2 * i]});
  utl_free(block);
  ASSERT_GE(outline.size(), 4u);
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (const auto& p : outline) {
    xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  }
  EXPECT_NEAR(xmin, 210, 0.01);
  EXPECT_NEAR(xmax, 3000, 0.01);
  EXPECT_NEAR(ymin, 0, 0.01);
  EXPECT_NEAR(ymax, 1500, 0.01);
  EXPECT_NEAR(inq_plat_xsize(n), 2790, 0.01);

  // The line stays in the order geometry as cut: found as an end already cut.
  int which = 0, reversed = 0;
  float px = 0, py = 0;
  EXPECT_EQ(looktg(line.front().x, line.front().y, &which, &reversed, &px, &py), -1);
  EXPECT_GE(which, 1);
  EXPECT_EQ(n_backtg(line.back().x, line.back().y), 1);
}

TEST_F(RemnantCut, UnsavedOutcomesAreNegativeAndCutNothing) {
  const int before = cut_inq_npct();
  float x = 0, y = 0;
  // Save Remnant cancelled, and Save with an empty name.
  g_save_answer = 2;
  EXPECT_EQ(make_auto_remnant(&x, &y), -2);
  g_save_answer = 1;
  g_name = u"   ";
  EXPECT_EQ(make_auto_remnant(&x, &y), -2);
  // A name the library already holds: refused by the library.
  g_name = u"TAKEN";
  ASSERT_EQ(make_auto_remnant(&x, &y), 0);
  const int after_first = cut_inq_npct();
  EXPECT_EQ(make_auto_remnant(&x, &y), -1);
  EXPECT_EQ(cut_inq_npct(), after_first) << "no separating cut without a saved remnant";
  EXPECT_GT(after_first, before);
  // Quantity 0 is refused by the dialog: nothing saved.
  g_name = u"ZERO";
  g_quantity = 0;
  EXPECT_EQ(make_auto_remnant(&x, &y), -2);
  EXPECT_LT(get_plt_number_by_name(u"ZERO"), 0);
  // The Remnant dialog cancelled.
  CutEditDialogs none{};
  cut_set_edit_dialogs(&none);
  EXPECT_EQ(make_auto_remnant(&x, &y), -1);
  // Nothing cut on the plate: no remnant.
  ini_cutlst(0, 0, 0);
  krn_set_auto_run(1);
  EXPECT_EQ(make_auto_remnant(&x, &y), -3);
  EXPECT_EQ(cut_inq_npct(), 8);
}

TEST_F(RemnantCut, BatchRunSavesUnderTheOrderName) {
  krn_set_auto_run(1);
  set_UserInt(21, 2);
  const float v[6] = {10, 50, 5, 5, 100, 100};
  for (int k = 0; k < 6; ++k) set_UserReal(49 + k, v[k]);
  cut_chghed(2, 0, 300, 1);  // two heads: the cut-off goes with one
  float x = 0, y = 0;
  ASSERT_EQ(make_auto_remnant(&x, &y), 0);
  wchar16 name[65] = {};
  get_order_name(name);
  EXPECT_GE(get_plt_number_by_name(name), 0);
  cutl::Reader r;
  const auto els = r.elements();
  int head_at = -1, path_at = -1;
  for (const auto& e : els) {
    if (e.code == CC_HEAD) head_at = e.begin;
    if (e.code == CC_PATH) path_at = e.begin;
  }
  ASSERT_GT(path_at, 0);
  ASSERT_GT(head_at, 0);
  EXPECT_LT(head_at, path_at);
  EXPECT_EQ(r.heads_before(path_at), 1);
  cut_chghed(1, 0, 0, 0);
}

TEST_F(RemnantCut, RemnantDialogChecks) {
  const float bad[6] = {-1, 50, 5, 5, 100, 100};
  EXPECT_EQ(cut_remnant_dlg_store(1, bad), 0) << "a negative offset";
  const float ok[6] = {3, 50, -5, 5, 100, 100};
  EXPECT_EQ(cut_remnant_dlg_store(1, ok), 1) << "a negative start distance is allowed";
  int method = -1;
  float v[6];
  cut_remnant_dlg_shown(&method, v);
  EXPECT_EQ(method, 1);
  EXPECT_EQ(v[2], -5);
  // A setting above 10000 is a key of the application information.
  cut_remnant_dlg_reset();
  set_UserReal(49, 10001);
  cut_remnant_dlg_shown(&method, v);
  EXPECT_LT(v[0], 10000);
}

}  // namespace
