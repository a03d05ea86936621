// Editing the cutting order: Delete Section, Change Sequence, Insert Section,
// Modify Part Cut, Start Point and the head distance, each read back with
// the typed cutting-list reader.
#include "autocut.h"
#include "cut_fixture.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "viewkit.h"

using namespace cuttest2;
using nesttest::ctl;
using nesttest::rec;

namespace {

// The parts whose contour sections the list holds, in list order.
std::vector<int> section_parts() {
  // Elements without heads are skipped before heads[0] is read. A part is listed once for each of
  // its sections, holes included, so stitched parts repeat. A cut by a stored path (CC_ITEM) does
  // not show up here.
  cutl::Reader r;
  std::vector<int> parts;
  for (const auto& e : r.elements())
    if ((e.code == CC_CONTOUR || e.code == CC_COMMON) && !e.heads.empty()) parts.push_back(e.heads[0].part);
  return parts;
}

int count_code(int code) {
  cutl::Reader r;
  int n = 0;
  for (int i = 0; i < r.size(); ++i) n += r.is_control(i, code) ? 1 : 0;
  return n;
}

// Every element complete, each lead-in followed by its section and lead-out.
void expect_sound_list() {
  // The ASSERT_LT checks guard the look-ahead: a lead-in as the last or last but one element would
  // otherwise index past the end. A failed ASSERT leaves just this helper, and the calling test
  // runs on.
  cutl::Reader r;
  const auto els = r.elements();
  for (size_t k = 0; k < els.size(); ++k) {
    EXPECT_TRUE(els[k].complete) << "element at " << els[k].begin;
    if (els[k].code == CC_LEAD_IN) {
      ASSERT_LT(k + 2, els.size());
      EXPECT_TRUE(els[k + 1].code == CC_CONTOUR || els[k + 1].code == CC_COMMON) << "lead-in without its section";
      EXPECT_EQ(els[k + 2].code, CC_LEAD_OUT);
    }
    if (els[k].code == CC_VIA) {
      ASSERT_LT(k + 1, els.size());
      EXPECT_TRUE(els[k + 1].code == CC_VIA || els[k + 1].code == CC_LEAD_IN) << "a via point leads to a lead-in";
    }
  }
}

// Fixture with one plate placed three times, 200 apart along x, so picks near x = 50, 250 and 450
// on the bottom edge reach A, B and C. Two numberings are in use: outer() and ord_inq_kutnum()
// count parts from 0, while section_of(), del() and the head entries in the list count from 1. B
// is therefore outer(1) but del(2).
class CutEdit : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    vxtest::host().answers.clear();
    for (int k = 0; k < 3; ++k) {
      add_part(nesttest::plate_part());
      place(k + 1, 200.0f * k, 0);  // A, B, C
    }
    const CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    const CUTSETDSC hd = dsc(2, {1}, 1, {0}, 1);
    ord_setHoles(&hd);
    cut_build_little_holes();
    cut_set_Inmat_mode(0);
  }
  // The answers, the edit dialogs and the heads outlive a single test, so they are put back here.
  // The dialogs table in particular is a local of the test that installs it and is gone by the
  // time this runs.
  void TearDown() override {
    vxtest::host().answers.clear();
    cut_set_edit_dialogs(nullptr);
    cut_chghed(1, 0, 0, 0);
    CutTest::TearDown();
  }
  // Cuts the outer contour from a pick 1 below the bottom edge: part 1 is picked at (250, -1). The
  // new cut goes to the end of the list, so the order of the calls is the cutting order.
  static void outer(int part) {
    int error = -1;
    n_cutand(50 + 200.0f * part, -1, part, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
  }
  // The index of the contour section of placement `part` (from 1).
  static int section_of(int part) {
    // The first match in list order wins, and a hole contour of the same part would match too. The
    // index is valid only until the list is next edited, so tests ask again after a change.
    cutl::Reader r;
    for (const auto& e : r.elements())
      if (e.code == CC_CONTOUR && !e.heads.empty() && e.heads[0].part == part) return e.begin;
    return -1;
  }
  static void via(float x, float y) {
    ctl(CC_VIA);
    rec(x, y);
  }
  static bool del(int part) {
    // The yes has to be waiting before the call, because the deletion asks its question while it
    // runs. The same index as start and end of the range deletes a single cut.
    vxtest::host().answers = {1};
    const int s = section_of(part);
    return cut_delete_section(0, s, 0, s) == 1;
  }
};

TEST_F(CutEdit, DeleteTable) {
  // The last section: the list is cut at its start, nothing inserted.
  outer(0);
  const int one = cut_inq_npct();
  outer(1);
  ASSERT_TRUE(del(2));
  EXPECT_EQ(cut_inq_npct(), one);
  EXPECT_EQ(ord_inq_kutnum(1), 0);
  // The remembered last point has to step back with the list. It must equal the last point before
  // index one, which is the end of the first cut, and not the end of the deleted one.
  float lx = 0, ly = 0, px = 0, py = 0;
  cut_get_last(&lx, &ly);
  cut_before_p(0, one, &px, &py);
  EXPECT_EQ(lx, px);
  EXPECT_EQ(ly, py);

  // Answered No: nothing goes.
  outer(1);
  const int two = cut_inq_npct();
  vxtest::host().answers = {0};
  EXPECT_EQ(cut_delete_section(0, section_of(2), 0, section_of(2)), 0);
  EXPECT_EQ(cut_inq_npct(), two);

  // Between cuts in other material modes: the mode at the end is put in.
  ctl(CC_MAT_IN);
  // The list is now A, B, material change, C. The change lies between B and C, so deleting B must
  // still leave C running in material.
  outer(2);
  ASSERT_TRUE(del(2));
  EXPECT_EQ(section_parts(), (std::vector<int>{1, 3}));
  cutl::Reader r;
  const int s3 = section_of(3);
  const int mat = r.prev_control(s3, CC_MAT_IN);
  EXPECT_GT(mat, section_of(1)) << "(CUT23, 2) before the third cut";
  EXPECT_EQ(cut_inmat_before(0, s3), 1);
  expect_sound_list();
}

TEST_F(CutEdit, DeleteKeepsFeedsAndRefusesAHeadChange) {
  outer(0);
  outer(1);
  cuttest::feed_block(7);
  outer(2);
  // Slot 5 keeps the feeds in force at the list's end before the deletion. The feeds in force
  // before C are later read into slot 3 and the two slots compared.
  cut_before_c(cut_inq_npct(), 5);
  ASSERT_TRUE(del(2));
  // The feed block of the third cut is still in force before it.
  cut_before_c(section_of(3), 3);
  EXPECT_EQ(cut_is_equel_feeds(3, 5), 1);
  expect_sound_list();

  // A range across a head change whose heads differ: 11186, nothing deleted.
  ini_cutlst(0, 0, 0);
  outer(0);
  cuttest::head_block(2, 0, 300);
  const int free_point = rec(500, 500);
  const int n = cut_inq_npct();
  vxtest::host().shown.clear();
  // A yes is waiting, so the unchanged list comes from the refusal (-1) and not from an answer of
  // No, which would return 0.
  vxtest::host().answers = {1};
  EXPECT_EQ(cut_delete_section(0, section_of(1), 0, free_point), -1);
  EXPECT_EQ(cut_inq_npct(), n);

  // The head change between the deleted cut and the next one would go with
  // it, and the next cut would run with other heads: refused.
  ini_cutlst(0, 0, 0);
  outer(0);
  outer(1);
  cuttest::head_block(2, 0, 300);
  // Written by hand because this cut carries two head entries, following the head block put in
  // after B.
  nesttest::NestTest::cut(CC_CONTOUR, {{3, 0}, {0, 0}}, {{400, 0}, {500, 0}, {500, 50}, {400, 0}});
  const int m = cut_inq_npct();
  vxtest::host().answers = {1};
  EXPECT_EQ(cut_delete_section(0, section_of(2), 0, section_of(2)), -1);
  EXPECT_EQ(cut_inq_npct(), m);
}

TEST_F(CutEdit, DeleteResetsALittleHole) {
  float x = 73, y = 25;
  int found = 0, error = -1;
  cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
  ASSERT_EQ(error, 0);
  int count = 0;
  ASSERT_GE(get_Holes(&count)[0].state, 0);
  outer(1);
  // A negative second value in the head entry marks the contour of a hole, which tells it from the
  // outer contour of the same part.
  cutl::Reader r;
  int s = -1;
  for (const auto& e : r.elements())
    if (e.code == CC_CONTOUR && e.heads.at(0).second < 0) s = e.begin;
  ASSERT_GT(s, 0);
  vxtest::host().answers = {1};
  ASSERT_EQ(cut_delete_section(0, s, 0, s), 1);
  const LITTLEHOLE* h = get_Holes(&count);
  bool any_cut = false;
  for (int k = 0; k < count; ++k) any_cut = any_cut || h[k].state >= 0;
  EXPECT_FALSE(any_cut) << "the hole can be cut again";
  EXPECT_EQ(section_parts(), (std::vector<int>{2}));
}

TEST_F(CutEdit, DeleteDropsTheViaPointsOfItsMoves) {
  outer(0);
  via(150, -20);
  outer(1);
  via(350, -20);
  outer(2);
  // Both via points must be there first, or the zero count after the deletion would prove nothing.
  // Without B the torch goes straight from A to C, a move neither point was planned for.
  ASSERT_EQ(count_code(CC_VIA), 2);
  ASSERT_TRUE(del(2));
  EXPECT_EQ(count_code(CC_VIA), 0) << "both detours were planned around the deleted cut";
  EXPECT_EQ(section_parts(), (std::vector<int>{1, 3}));
  expect_sound_list();
}

TEST_F(CutEdit, ChangeSequenceCAB) {
  outer(0);
  cut_listxy(150, 70);  // a free point between the cuts stays in order
  outer(1);
  via(390, -20);
  outer(2);
  // Reordering moves records and cuts nothing, so the cut counts must come out the same as they
  // went in.
  const int kut[3] = {ord_inq_kutnum(0), ord_inq_kutnum(1), ord_inq_kutnum(2)};
  const int n = cut_inq_npct();
  EXPECT_EQ(cut_sequence_add(450, 1), 0);  // C
  EXPECT_EQ(cut_sequence_add(450, 1), -2) << "a second pick at the same point is ignored";
  EXPECT_EQ(cut_sequence_add(50, 1), 0);   // A
  EXPECT_EQ(cut_sequence_add(250, 1), 0);  // B
  EXPECT_EQ(cut_sequence_add(50, 1), -2) << "a part already picked";
  EXPECT_EQ(cut_sequence_end(), 3);
  EXPECT_EQ(section_parts(), (std::vector<int>{3, 1, 2}));
  // A via point takes two records, its control and its coordinates, hence n - 2. The new order C,
  // A, B has no move from B to C left for it to serve.
  EXPECT_EQ(cut_inq_npct(), n - 2) << "only the via point planned for B-to-C left";
  EXPECT_EQ(count_code(CC_VIA), 0);
  cutl::Reader r;
  int free_at = -1;
  for (int i = 8; i < r.size(); ++i)
    if (r.at(i).x == 150 && r.at(i).y == 70) free_at = i;
  EXPECT_GT(free_at, section_of(2)) << "unpicked records after the picked ones, in their order";
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ord_inq_kutnum(k), kut[k]);
  expect_sound_list();
}

TEST_F(CutEdit, ChangeSequenceRefusals) {
  // The first pick, A, sets the conditions that later picks must match. B differs in material
  // mode. Before C the mode is switched back to above, so that its feed block is the one
  // difference left to refuse.
  outer(0);
  ctl(CC_MAT_IN);
  outer(1);
  ctl(CC_MAT_ABOVE);
  cuttest::feed_block(3);
  outer(2);
  EXPECT_EQ(cut_sequence_add(50, 1), 0);
  EXPECT_EQ(cut_sequence_add(250, 1), 2403) << "in material";
  EXPECT_EQ(cut_sequence_add(450, 1), 2405) << "other feeds";
  // Takes back A, the one accepted pick, so ending the sequence finds nothing to reorder and
  // returns 0.
  cut_sequence_undo();
  EXPECT_EQ(cut_sequence_end(), 0);
}

TEST_F(CutEdit, InsertRoundTrip) {
  outer(0);
  via(300, -30);
  outer(2);
  const int s3 = section_of(3);
  cutl::Reader r0;
  // The rapid from A's lead-out to C's lead-in: pick on it, between the two.
  float ax = 0, ay = 0, bx = 0, by = 0;
  const int at = cut_find_rapid(250, -5, 1e6f, &ax, &ay, &bx, &by);
  ASSERT_GT(at, 0);
  // The midpoint of the found move is sure to lie on it, wherever the lead-in and lead-out happen
  // to end. From here until cut_insert_end the list stops before C, so the cut of B is simply
  // appended.
  ASSERT_EQ(cut_insert_begin((ax + bx) / 2, (ay + by) / 2), 1);
  EXPECT_LT(cut_inq_npct(), s3) << "C set aside";
  outer(1);
  ASSERT_EQ(cut_insert_end(0, 0, 3), 1);
  EXPECT_EQ(section_parts(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(count_code(CC_VIA), 0) << "the detour of the split move is gone";
  // C was set aside and brought back, which must not count as a second cut.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ord_inq_kutnum(k), 1);
  EXPECT_NE(cut_inq_KUTPAR(), 2) << "the insertion list is no longer in use";
  expect_sound_list();
}

TEST_F(CutEdit, ModifyPartCutBringsTheRestBack) {
  outer(0);
  outer(1);
  ctl(CC_MAT_IN);
  outer(2);
  const int kut[3] = {ord_inq_kutnum(0), ord_inq_kutnum(1), ord_inq_kutnum(2)};
  // Takes out B and what follows it, leaving A alone in the list. The new cut of B is then
  // appended as usual, and cut_part_cut_done() puts C back behind it.
  ASSERT_EQ(cut_take_part_cut(250, 1, 2, 0), 0);
  EXPECT_EQ(section_parts(), (std::vector<int>{1}));
  outer(1);
  cut_part_cut_done();
  EXPECT_EQ(section_parts(), (std::vector<int>{1, 2, 3}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ord_inq_kutnum(k), kut[k]);
  EXPECT_EQ(cut_get_Inmat_mode(), 1) << "the material mode of the list's end";
  EXPECT_EQ(cut_inmat_before(0, section_of(3)), 1);
  // B was cut before the change to in-material, so its replacement must run above material
  // although the list ends in the other mode.
  EXPECT_EQ(cut_inmat_before(0, section_of(2)), 0);
  expect_sound_list();
  EXPECT_EQ(cut_take_part_cut(0, 0, 1, 1), -1) << "the hole is not cut";
}

TEST_F(CutEdit, StartPointTypedAndHeadDistance) {
  outer(0);
  std::vector<uint64_t> before;
  // Each record is compared as one 64-bit value, so the smallest change in either coordinate would
  // show. Record 0 is left out because it holds the start point about to be replaced.
  for (int i = 1; i < cut_inq_npct(); ++i) before.push_back(cut_xyct(i));
  CutEditDialogs d{};
  // The dialog answers with the point (12.5, -3). Both numbers are exact in a float, so the checks
  // below can use plain equality.
  d.start_point = [](int* result, float* x, float* y) {
    *result = 2;
    *x = 12.5f;
    *y = -3;
    return 1;
  };
  cut_set_edit_dialogs(&d);
  EXPECT_EQ(cut_start_point_command(), 1);
  EXPECT_EQ(cut_xct(0), 12.5f);
  EXPECT_EQ(cut_yct(0), -3);
  std::vector<uint64_t> after;
  for (int i = 1; i < cut_inq_npct(); ++i) after.push_back(cut_xyct(i));
  EXPECT_EQ(after, before) << "only record 0 changes";

  // Head distance from two parts at y 100 and 350.
  ord_set_xin(0, 0, 100);
  ord_set_xin(1, 200, 350);
  // The picks lie 1 above the bottom edges of the two parts, yet the distance comes from the
  // parts: 350 - 100 = 250.
  ASSERT_EQ(cut_head_distance_picks(50, 101, 250, 351, 1, 0), 0);
  const std::u16string text = cut_head_distance_text();
  // Without this check a shorter text would make size() - 12 wrap round and substr throw. The 12
  // characters are two blanks plus the ten of %10.4f, where 250.0000 fills eight and is padded by
  // two.
  ASSERT_GE(text.size(), 12u);
  EXPECT_EQ(text.substr(text.size() - 12), u"    250.0000") << "two blanks, then %10.4f";
  int below = 0;
  float distance = 0;
  cut_inq_heads(&below, &distance);
  EXPECT_EQ(distance, 250);
  // Two parts at the same height, or the same part twice: refused.
  ord_set_xin(1, 200, 100);
  EXPECT_EQ(cut_head_distance_picks(50, 101, 250, 101, 1, 0), 6076);
  EXPECT_EQ(cut_head_distance_picks(50, 101, 60, 101, 1, 0), 6076);
}

TEST_F(CutEdit, ModifyPartCutDropsStaleViasAndKeepsOtherCuts) {
  outer(0);
  via(150, -20);
  outer(1);
  via(350, -20);
  outer(2);
  ASSERT_EQ(cut_take_part_cut(250, 1, 2, 0), 0);
  outer(1);
  cut_part_cut_done();
  EXPECT_EQ(section_parts(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(count_code(CC_VIA), 0) << "both detours were planned around the old cut of B";
  expect_sound_list();

  // A section written without its own lead-in: taking it back leaves the
  // cut before it whole (never reaches back to that cut's lead-in).
  ini_cutlst(0, 0, 0);
  outer(0);
  // The length after A's whole cut. Had the search for B's start run back to A's lead-in, the list
  // would end up shorter than this.
  const int bare = cut_inq_npct();
  nesttest::NestTest::section(CC_CONTOUR, {{2, 0}}, {{200, 0}, {300, 0}, {300, 50}, {200, 50}, {200, 0}});
  nesttest::NestTest::lead(CC_LEAD_OUT, {{200, 0}, {205, 0}});
  ASSERT_EQ(cut_take_part_cut(250, 1, 2, 0), 0);
  EXPECT_EQ(cut_inq_npct(), bare);
  EXPECT_EQ(section_parts(), (std::vector<int>{1}));
  expect_sound_list();
}

TEST_F(CutEdit, ChangeSequenceMovesAStoredPath) {
  outer(0);
  // B cut by a stored path (no lead-in): (11), head entry, (item, 0), three item records, path, (12).
  ctl(CC_ITEM);
  rec(2, 0);
  rec(1, 0);
  rec(0, 0);
  rec(0, 0);
  rec(0, 0);
  for (RealPoint p : {RealPoint{200, 0}, RealPoint{300, 0}, RealPoint{300, 50}}) rec(p.x, p.y);
  ctl(CC_ITEM_END);
  outer(2);
  ASSERT_EQ(count_code(CC_ITEM), 1);
  // The pick falls on B's bottom edge, which here belongs to a stored path without a lead-in. The
  // section must therefore be found from its CC_ITEM control.
  EXPECT_EQ(cut_sequence_add(250, 1), 0) << "the stored path starts the section";
  EXPECT_EQ(cut_sequence_add(50, 1), 0);
  EXPECT_EQ(cut_sequence_end(), 2);
  cutl::Reader r;
  // section_parts() passes over CC_ITEM, so the order is gathered here with both kinds of cut. C
  // was not picked and stays behind the picked ones.
  std::vector<int> order;
  for (const auto& e : r.elements())
    if ((e.code == CC_CONTOUR || e.code == CC_ITEM) && !e.heads.empty()) order.push_back(e.heads[0].part);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
  expect_sound_list();
}

TEST_F(CutEdit, InsertInTheOtherMaterialMode) {
  outer(0);
  outer(2);
  float ax = 0, ay = 0, bx = 0, by = 0;
  ASSERT_GT(cut_find_rapid(250, -5, 1e6f, &ax, &ay, &bx, &by), 0);
  // Set before the insertion begins, while A and C were both cut above material. The finished list
  // needs a change to in-material before B and a change back before C.
  cut_set_Inmat_mode(1);  // the new cut runs in material
  ASSERT_EQ(cut_insert_begin((ax + bx) / 2, (ay + by) / 2), 1);
  outer(1);
  ASSERT_EQ(cut_insert_end(0, 0, 3), 1);
  EXPECT_EQ(section_parts(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(cut_inmat_before(0, section_of(1)), 0);
  EXPECT_EQ(cut_inmat_before(0, section_of(2)), 1);
  EXPECT_EQ(cut_inmat_before(0, section_of(3)), 0) << "C as it was cut";
  expect_sound_list();
}

TEST_F(CutEdit, StitchPartCutReplacesTheCutInPlace) {
  outer(0);
  outer(1);
  outer(2);
  cut_set_Inout_mode(7);
  ASSERT_EQ(cut_get_Inout_mode(), 7);
  ASSERT_EQ(cut_stitch_part_cut(250, 1, 2, 0, 60, 10), 0);
  cut_set_Inout_mode(1);
  const auto parts = section_parts();
  // At least four sections means A, two or more pieces of B, and C. It also makes sure that
  // front() and back() exist and that the loop below has pieces to check.
  ASSERT_GE(parts.size(), 4u);
  EXPECT_EQ(parts.front(), 1);
  EXPECT_EQ(parts.back(), 3) << "the rest of the list back behind the stitches";
  for (size_t k = 1; k + 1 < parts.size(); ++k) EXPECT_EQ(parts[k], 2);
  expect_sound_list();
}

}  // namespace

TEST_F(CutEdit, ChangeSequenceMarksItsPicks) {
  outer(0);
  outer(1);
  outer(2);
  auto texts = [] {
    std::vector<std::u16string> t;
    for (const vk::Item& it : vk::items())
      if (it.kind == vk::Kind::Text) t.push_back(it.text);
    return t;
  };
  // Clears what the cuts have drawn, so the texts found afterwards are the numbers of the picks.
  vk::reset();
  cut_set_click_mode(104);
  ASSERT_EQ(cut_sequence_add(450, 1), 0);
  ASSERT_EQ(cut_sequence_add(50, 1), 0);
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"1", u"2"}));
  bool line = false;
  for (const vk::Item& it : vk::items())
    for (const vk::Seg& g : it.segs) line |= !g.arc && g.x0 == 450 && g.y0 == 1 && g.x1 == 50 && g.y1 == 1;
  EXPECT_TRUE(line) << "a line from the first pick to the second";
  // The plate redrawn in click mode 104 keeps the marks; a refused pick
  // adds none.
  cut_draw_plate();
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"1", u"2"}));
  EXPECT_EQ(cut_sequence_add(50, 1), -2);
  // Removes the second pick. The refused pick before it added nothing, so mark 1 is what remains
  // and the sequence ends with one part.
  cut_sequence_undo();
  cut_draw_plate();
  EXPECT_EQ(texts(), (std::vector<std::u16string>{u"1"}));
  EXPECT_EQ(cut_sequence_end(), 1);
  cut_draw_plate();
  EXPECT_TRUE(texts().empty()) << "no marks after the sequence is done";
}
