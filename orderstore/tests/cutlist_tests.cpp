// The cutting-list store: records, control codes, material mode, heads,
// feeds, cut numbers, undo, navigation, re-insertion and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "basekit.h"
#include "basekit_internal.h"
#include "cut_builders.h"
#include "cutlist.h"
#include "cutlist_internal.h"
#include "module_ids.h"
#include "order.h"
#include "ordflat.h"
#include "prefkit.h"
#include "testsupport.h"

using namespace cuttest;

namespace {

// Drives the cutting list through its public calls and checks it record by record, either at fixed
// 0-based indices or through cutl::Reader, which groups the flat records into elements. The
// fixture gives its tests an order and an 8-record prologue: the start point at record 0 and a
// feed block at records 1 to 7, so the first record a test appends is record 8. The list, the feed
// sets, the set-aside tail and the user settings are global state, so teardown and some tests put
// them back by hand. The text line, transform and contour tests at the end of their sections work
// on plain arrays and need neither order nor list.
class CutList : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::host().shown.clear();
    make_order(4);
    ini_cutlst(0, 0, 0);
  }
  void TearDown() override {
    // An armed allocation fault outlives the test that set it. Without this, a test that stops
    // before its failing allocation would hand the failure to the next one.
    bk_set_alloc_fault(-1);
    cut_ins_free();
    cut_feed_free();
    order_free();
    cut_freect();
  }
  // Reads the whole log from its beginning and does not empty it. A find on the result proves that
  // the text was logged at some time, not that the last call logged it.
  static std::string trace() {
    std::ifstream in(bk::path8(bk::join_path(get_global_path(VXF_USER), u"vexo5.log")));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// ---------------------------------------------------------------- storage

TEST_F(CutList, CapacityGrowsAndShrinksInStepsOf64) {
  cut_freect();
  auto cap = [] { return cutstore::list().cap; };
  cut_listxy(1, 1);
  EXPECT_EQ(cap(), 64);
  // The first append made record 0, so this loop fills records 1 to 64 with their own index as x.
  // That makes 65 records, one more than the first step of 64 holds.
  for (int k = 1; k < 65; ++k) cut_listxy(float(k), 0);
  EXPECT_EQ(cut_inq_npct(), 65);
  EXPECT_EQ(cap(), 128);
  // At exactly 64 records the capacity depends on the way there. Appending fills a block of 64
  // completely before it grows, while shrinking from 65 keeps 128 until the count falls to 63.
  // Moving back and forth across the boundary therefore does not reallocate each time.
  cut_reloc_npct(64);
  EXPECT_EQ(cap(), 128);
  cut_reloc_npct(63);
  EXPECT_EQ(cap(), 64);
  EXPECT_EQ(cut_xct(62), 62.0f);
  // Deleting every record keeps one step of 64 allocated, so an empty list is not the same as the
  // freed list that cut_freect leaves.
  cut_delxy(1, cut_inq_npct());
  EXPECT_EQ(cut_inq_npct(), 0);
  EXPECT_EQ(cap(), 64);
  // Growing by reloc gives records that read (0, 0).
  cut_reloc_npct(3);
  // Record 2 held (2, 0) before the delete. Reading 0 here shows that growing clears the records
  // and does not bring old contents back.
  EXPECT_EQ(at(2).x, 0.0f);
  EXPECT_EQ(at(2).y, 0.0f);
}

TEST_F(CutList, InsertDeleteAndSetKeepTheOtherRecords) {
  cut_freect();
  for (int k = 0; k < 5; ++k) cut_listxy(float(k), float(10 * k));
  // Insertion counts from 0 and deletion further down from 1. The x values go from 0 1 2 3 4 to 0
  // 1 99 2 3 4, then 7 is added at the end, and deleting 2 to 3 takes out 1 and 99, leaving 0 2 3
  // 4 7.
  cut_insrxy(2, 99, 98);
  cut_insrxy(cut_inq_npct(), 7, 7);  // at the count: appended
  ASSERT_EQ(cut_inq_npct(), 7);
  EXPECT_EQ(at(2).x, 99.0f);
  EXPECT_EQ(at(3).x, 2.0f);
  EXPECT_EQ(at(6).x, 7.0f);
  cut_delxy(2, 3);  // 1-based: records 1 and 2
  ASSERT_EQ(cut_inq_npct(), 5);
  EXPECT_EQ(at(1).x, 2.0f);
  // The second argument picks the half of the record to set, 0 for x and 1 for y, and the other
  // half stays. The result points at the changed record, or is null for an index outside the list.
  EXPECT_NE(cut_cxyct(0, 1, -4), nullptr);
  EXPECT_EQ(at(0).y, -4.0f);
  EXPECT_EQ(cut_cxyct(0, 0, 8)[0].x, 8.0f);
  // Both coordinates come back in one 64-bit value, x in the low half and y in the high half. They
  // are the floats' bit patterns, so they are copied with memcpy; a numeric conversion would give
  // other values.
  uint64_t both = cut_xyct(1);
  float x, y;
  uint32_t lo = uint32_t(both), hi = uint32_t(both >> 32);
  std::memcpy(&x, &lo, 4);
  std::memcpy(&y, &hi, 4);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(y, 20.0f);
}

TEST_F(CutList, BadIndicesAndRangesAreReportedAndChangeNothing) {
  cut_freect();
  // The -1 for a bad index is also a value a real record can hold, so a caller cannot tell the two
  // apart from the result alone and has to check the index against the count.
  EXPECT_EQ(cut_xct(0), -1.0f);  // no list
  EXPECT_EQ(cut_xyct(0), 0u);
  EXPECT_EQ(cut_cxyct(0, 0, 1), nullptr);
  for (int k = 0; k < 3; ++k) cut_listxy(float(k), 0);
  EXPECT_EQ(cut_xct(3), -1.0f);
  EXPECT_EQ(cut_yct(-1), -1.0f);
  EXPECT_EQ(cut_cxyct(3, 0, 5), nullptr);
  EXPECT_EQ(cut_get_ct_par_val(7), nullptr);
  // An insert may go to index 3, which appends, but not to 5, which would leave a gap. The deletes
  // fail for different reasons: an end past the list, a start below 1, and an end before the
  // start.
  cut_insrxy(5, 1, 1);
  cut_insrxy(-1, 1, 1);
  cut_delxy(2, 4);
  cut_delxy(0, 1);
  cut_delxy(3, 2);
  cut_reloc_npct(-1);
  EXPECT_EQ(cut_inq_npct(), 3);
  EXPECT_EQ(at(2).x, 2.0f);
  EXPECT_NE(trace().find("Invalid index: NUM=3 npct=3"), std::string::npos);
}

TEST_F(CutList, AllocationFailureIsReportedAndTheListSurvives) {
  cut_freect();
  for (int k = 0; k < 64; ++k) cut_listxy(float(k), 0);
  // 0 makes the next allocation fail, and just that one: the same append further down succeeds
  // without the fault being reset. The 64 records fill the first step exactly, so the 65th is the
  // one that has to allocate.
  bk_set_alloc_fault(0);
  cut_listxy(64, 0);  // needs the growth that fails
  EXPECT_EQ(cut_inq_npct(), 64);
  EXPECT_TRUE(vxtest::host().saw(u"No memory"));
  cut_listxy(64, 0);
  EXPECT_EQ(cut_inq_npct(), 65);
  EXPECT_EQ(at(63).x, 63.0f);
  // A prologue that cannot be had leaves no half list behind.
  bk_set_alloc_fault(0);
  // The prologue is eight records written one after the other. If it cannot be completed the count
  // has to be 0, since other code relies on record 0 being a start point with a feed block behind
  // it.
  ini_cutlst(0, 0, 0);
  EXPECT_EQ(cut_inq_npct(), 0);
  ini_cutlst(0, 0, 0);
  EXPECT_EQ(cut_inq_npct(), 8);
}

TEST_F(CutList, PrologueStartsAtTheOrdersStartPointWhenAsked) {
  set_UserInt(3, 2);  // far corner of the plate
  // A third argument of 0 takes the given point (1, 2). With -1 the start comes from the order
  // instead, here the plate corner (3000, 1500) selected by user setting 3.
  ini_cutlst(1, 2, 0);
  ASSERT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(at(0).x, 1.0f);
  cutl::Reader r;
  ASSERT_EQ(r.elements().size(), 2u);
  EXPECT_EQ(r.elements()[1].code, CC_FEED);
  EXPECT_EQ(r.elements()[1].close, 7);
  ini_cutlst(1, 2, -1);
  ASSERT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(at(0).x, 3000.0f);
  EXPECT_EQ(at(0).y, 1500.0f);
  // User settings are global and the fixture does not reset them, so the test puts this one back
  // itself.
  set_UserInt(3, 0);
  // Without a plate outline the given point stays.
  getCurOrder()->setFrameP(0, nullptr);
  ini_cutlst(1, 2, -1);
  EXPECT_EQ(at(0).x, 1.0f);
}

TEST_F(CutList, ByReferenceEntriesCountFrom1) {
  float x = 4, y = 5;
  LISTXY(&x, &y);
  // The new record is the ninth, index 8. These entries take 1-based numbers by address, so the
  // count itself names the last record.
  int i = cut_inq_npct();
  EXPECT_EQ(XCT(&i), 4.0f);
  EXPECT_EQ(YCT(&i), 5.0f);
  EXPECT_EQ(INQ_NPCT(&i), 9);
}

TEST_F(CutList, ListDumpNamesEveryKindOfRecord) {
  cut_listxy(FLARC, 0);
  cut_listxy(BEVSTART, 12);
  cut_listxy(1.5f, 2.25f);
  cut_listxy_text(u"ab");
  int label = 77;
  PRINT_CUT_LIST(&label);
  std::string t = trace();
  // The label is passed through to the log so that several dumps can be told apart. The dump
  // numbers records from 0, which is why the prologue's feed block appears as lst[1] and the first
  // appended record as lst[8].
  EXPECT_NE(t.find("INDEX  =77"), std::string::npos);
  EXPECT_NE(t.find("npct  =12"), std::string::npos);
  EXPECT_NE(t.find("lst[1] CUT23,   13"), std::string::npos);
  EXPECT_NE(t.find("lst[8] FLARC,   0"), std::string::npos);
  EXPECT_NE(t.find("lst[9] BEVSTART,   12"), std::string::npos);
  EXPECT_NE(t.find("lst[10]    1.50,    2.25"), std::string::npos);
}

// ---------------------------------------------------------------- every code and the reader

TEST_F(CutList, EveryControlCodeIsOpenedAndClosed) {
  ctl(CC_MAT_IN);                                                    // 8
  int text = ctl(CC_TEXT);                                           // 9
  // The text's point comes first, then its characters, two to a record. A text of odd length is
  // filled up with a blank, which the reader keeps: the result below is "ABC " with four
  // characters.
  recs({{10, 20}, {'A', 'B'}, {'C', ' '}});
  ctl(CC_TEXT_END);                                                  // 13
  int head = head_block(2, 1, 50);                                   // 14..17
  int feed = feed_block(1);                                          // 18..24
  int sec = ctl(CC_CONTOUR);                                         // 25
  // The number of head entries is not stored in the section. It follows from the head block in
  // force, here 2 heads, so the first two records are parts 3 and 4 and the third carries the
  // method.
  recs({{3, 0}, {4, 0}, {1, 1}});
  int lin = ctl(CC_LEAD_IN);                                         // 29
  // The first record says kind 4 with 2 parameters. Parameters are packed two to a record, so (5,
  // 10) holds both, (0, 1) is the tangent, and the path starts at the fourth record after the
  // control record.
  recs({{4, 2}, {5, 10}, {0, 1}, {0, 0}, {1, 1}, {2, 2}});
  int lout = ctl(CC_LEAD_OUT);                                       // 36
  // Three parameters need two records, and the second half of the last one is padding. The reader
  // has to return 3, 0, 7 and drop the fourth value, then take (1, 0) as the tangent and the last
  // two records as the path.
  recs({{2, 3}, {3, 0}, {7, 0}, {1, 0}, {7, 7}, {8, 8}});
  ctl(CC_LEAD_OUT_END);
  int common = ctl(CC_COMMON);
  recs({{3, 4}, {5, 6}, {2, 0}, {1, 1}});
  int item = ctl(CC_ITEM);
  recs({{3, 1}, {4, 0}, {7, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 2}});
  int item_end = ctl(CC_ITEM_END);
  int path = ctl(CC_PATH);
  recs({{1, 1}, {2, 2}});
  ctl(CC_PATH_END);
  std::vector<std::u16string> texts = {u"1", u"22", u"333", u"4444", u"55555", u"666666", u"7777777", u"88888888",
                                       u"", u"x"};
  // One part entry makes this macro one record longer than one without parts: control record, item
  // with part count, part 3, the point, ten texts, closing record. That puts the first text at
  // macro + 4 and the end at macro + 14.
  int macro = macro_block(4, {3}, {100, 200}, texts);
  int geo = ctl(CC_GEOCUT);
  recs({{9, 2.5f}, {1, 1}});
  int geo_end = ctl(CC_GEOCUT_END);
  int via = ctl(CC_VIA);
  rec(50, 60);
  ctl(CC_MAT_ABOVE);

  cutl::Reader r;
  auto e = r.elements();
  EXPECT_EQ(codes(e), (std::vector<int>{0, CC_FEED, CC_MAT_IN, CC_TEXT, CC_HEAD, CC_FEED, CC_CONTOUR, CC_LEAD_IN,
                                        CC_LEAD_OUT, CC_COMMON, CC_ITEM, CC_PATH, CC_MACRO, CC_GEOCUT, CC_VIA,
                                        CC_MAT_ABOVE}));
  for (const auto& x : e) EXPECT_TRUE(x.complete) << "element at " << x.begin;
  // Blocks closed by their own code; sections by the next control record.
  struct Closed {
    size_t element;
    int begin, close;
  };
  for (Closed c : {Closed{3, text, text + 4}, Closed{4, head, head + 3}, Closed{5, feed, feed + 6},
                   Closed{8, lout, lout + 7}, Closed{10, item, item_end}, Closed{11, path, path + 3},
                   Closed{12, macro, macro + 14}, Closed{13, geo, geo_end}}) {
    EXPECT_EQ(e[c.element].begin, c.begin);
    EXPECT_EQ(e[c.element].close, c.close) << "code " << e[c.element].code;
    EXPECT_EQ(r.code(c.close), cutl::closing_code(e[c.element].code));
    // Two opening codes share one closing code, so going back from the closing code gives
    // CC_GEOCUT even for a block opened with CC_GEOCUT2.
    EXPECT_EQ(cutl::opening_code(r.code(c.close)), e[c.element].code == CC_GEOCUT2 ? CC_GEOCUT : e[c.element].code);
  }
  // A section without a closing record of its own has close -1. Its end is then the index of the
  // next control record, which already belongs to the following element.
  EXPECT_EQ(e[6].close, -1);
  EXPECT_EQ(e[6].end, lin);
  EXPECT_EQ(e[7].end, lout);

  EXPECT_EQ(e[3].text, u"ABC ");
  EXPECT_EQ(e[3].point.x, 10.0f);
  EXPECT_EQ(e[4].heads_count, 2);
  EXPECT_EQ(e[4].below, 1);
  EXPECT_EQ(e[4].distance, 50.0f);
  EXPECT_EQ(e[5].params, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Two heads in force: two head entries.
  ASSERT_EQ(e[6].heads.size(), 2u);
  EXPECT_EQ(e[6].heads[1].part, 4);
  EXPECT_EQ(e[6].method, 1);
  EXPECT_EQ(e[6].begin, sec);
  EXPECT_EQ(e[7].lead_kind, 4);
  EXPECT_EQ(e[7].params, (std::vector<float>{5, 10}));
  EXPECT_EQ(e[7].tangent.y, 1.0f);
  EXPECT_EQ(e[7].path_begin, lin + 4);
  EXPECT_EQ(e[8].params, (std::vector<float>{3, 0, 7}));
  EXPECT_EQ(e[8].path_end - e[8].path_begin, 2);
  EXPECT_EQ(e[9].begin, common);
  EXPECT_EQ(e[9].heads[0].second, 4);
  EXPECT_EQ(e[10].item, 7);
  EXPECT_EQ(e[10].path_end - e[10].path_begin, 2);
  EXPECT_EQ(e[12].item, 4);
  EXPECT_EQ(e[12].heads.size(), 1u);
  EXPECT_EQ(e[12].point.y, 200.0f);
  EXPECT_EQ(e[12].texts, texts);
  EXPECT_EQ(e[13].value, 2.5f);
  EXPECT_EQ(e[14].point.x, 50.0f);
  EXPECT_EQ(e[14].begin, via);
  // The search runs over the macro's point and its ten text records without stopping. A text
  // record has a marker of its own and must not pass for a control record.
  EXPECT_EQ(r.next_control(macro + 1), macro + 14);
  EXPECT_EQ(r.prev_control(macro, CC_PATH), path);
  EXPECT_EQ(r.kind(macro + 4), cutl::Kind::Text);
  EXPECT_EQ(r.text(macro + 4), u"1");
}

// The walk one element at a time (what the drawing of the list and the
// little-hole table use) meets the elements that elements() collects, over a
// copied reader, a borrowed one and copies of both.
TEST_F(CutList, ElementWalkMeetsEveryElementOnce) {
  head_block(2, 1, 50);
  ctl(CC_CONTOUR);
  recs({{3, 0}, {4, 0}, {1, 1}, {7, 7}});
  ctl(CC_LEAD_IN);
  recs({{2, 1}, {5, 0}, {0, 1}, {1, 1}, {2, 2}});
  macro_block(4, {3}, {100, 200}, std::vector<std::u16string>(10, u"t"));
  rec(9, 9);
  ctl(CC_MAT_ABOVE);
  // One reader keeps its own copy of the records and the other reads the list's memory directly.
  // Copies of both are walked as well, because a copied reader that still pointed into the wrong
  // storage would show up as differing elements.
  const cutl::Reader copied;
  const cutl::Reader borrowed = cutl::Reader::borrowed(cut_get_ct_list(), cut_inq_npct());
  const cutl::Reader copy_of_copied(copied), copy_of_borrowed(borrowed);
  const auto want = copied.elements();
  ASSERT_EQ(codes(want), (std::vector<int>{0, CC_FEED, CC_HEAD, CC_CONTOUR, CC_LEAD_IN, CC_MACRO, 0, CC_MAT_ABOVE}));
  for (const cutl::Reader* r : {&copied, &borrowed, &copy_of_copied, &copy_of_borrowed}) {
    ASSERT_EQ(r->size(), cut_inq_npct());
    EXPECT_EQ(codes(r->elements()), codes(want));
    // The records are visited in ascending order with one walk per reader. The head count in force
    // comes from a head block met earlier, and the contour further on needs it to find its two
    // entries.
    cutl::ElementWalk walk(*r);
    for (int k = 0; k < r->size(); ++k) {
      const cutl::Element* e = walk.at(k);
      auto it = std::find_if(want.begin(), want.end(), [&](const cutl::Element& w) { return w.begin == k; });
      // The walk answers an element just at the record that opens it. It gives null for records
      // inside an element and also for plain points, which elements() does list, with code 0.
      const bool starts = it != want.end() && it->code != 0;
      ASSERT_EQ(e != nullptr, starts) << "record " << k;
      if (!e) continue;
      EXPECT_EQ(e->code, it->code);
      EXPECT_EQ(e->end, it->end);
      EXPECT_EQ(e->heads.size(), it->heads.size()) << "two heads in force at the contour";
    }
  }
}

TEST_F(CutList, ReaderMarksWhatTheListLeavesOpen) {
  // A section whose parameters are cut short by a control record ends there.
  int sec = ctl(CC_CONTOUR);
  int lin = ctl(CC_LEAD_IN);
  recs({{1, 0}, {0, 1}, {3, 3}});
  auto cut_short = cutl::Reader().elements();
  EXPECT_EQ(cut_short[2].begin, sec);
  EXPECT_FALSE(cut_short[2].complete);
  EXPECT_EQ(cut_short[2].end, lin);
  EXPECT_EQ(cut_short[3].code, CC_LEAD_IN);
  ini_cutlst(0, 0, 0);
  ctl(CC_FEED);
  // A feed block needs five value records and a closing record. Here the list stops after one, so
  // the element is incomplete and its end is the list's size, which keeps a loop up to end inside
  // the list.
  rec(1, 1);  // the list ends inside the feed block
  cutl::Reader r;
  auto e = r.elements().back();
  EXPECT_EQ(e.code, CC_FEED);
  EXPECT_FALSE(e.complete);
  EXPECT_EQ(e.end, r.size());
  // An item section of a one-point path has no closing record.
  ini_cutlst(0, 0, 0);
  ctl(CC_ITEM);
  // One head entry, the item number, three more records and a single path point. The closing
  // record is optional for an item: without it the element still counts as complete and ends at
  // the next control record.
  recs({{1, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {5, 5}});
  ctl(CC_PATH);
  auto items = cutl::Reader().elements();
  EXPECT_EQ(items[2].code, CC_ITEM);
  EXPECT_EQ(items[2].close, -1);
  EXPECT_TRUE(items[2].complete);
}

// ---------------------------------------------------------------- macro texts

TEST_F(CutList, MacroTextsReadBackAsWritten) {
  // The texts cover the edges: full length, empty, eight non-Latin characters, blanks inside, and
  // strings such as "-" and "00000000" that the order file treats specially but the list must keep
  // as they are.
  std::vector<std::u16string> texts = {u"12345678", u"ab", u"", u"\u4e2d\u6587\u6570\u5b57\u4e00\u4e8c\u4e09\u56db",
                                       u"-", u"00000000", u"1.5", u"a b c d", u"*", u"x"};
  int m = macro_block(2, {}, {5, 5}, texts);
  cut_listxy_text(u"123456789");  // longer texts keep their first 8 units
  ASSERT_EQ(cut_inq_npct(), m + 15);
  // Eight characters are the most a text holds, and the ninth place is for the terminator.
  wchar16 buf[9];
  for (size_t k = 0; k < texts.size(); ++k) {
    int n = cut_get_ct_text(m + 3 + int(k), buf);
    EXPECT_EQ(std::u16string(buf, size_t(n)), texts[k]);
  }
  EXPECT_EQ(cut_get_ct_text(m + 14, buf), 8);
  EXPECT_EQ(std::u16string(buf), u"12345678");
  EXPECT_EQ(cut_get_ct_text(m + 2, buf), -1);  // the macro point is no text
  // A text record is a parameter record, never a control or a point.
  EXPECT_NE(cut_get_ct_par_val(m + 3), nullptr);
  RealPoint* t = cut_get_ct_par_val(m + 3);
  EXPECT_EQ(cut_text_of_record(t->x, t->y, buf), 8);
  // Texts survive moving records around.
  RealPoint copy = at(m + 4);
  cut_insrxy(9, copy.x, copy.y);
  EXPECT_EQ(cut_get_ct_text(9, buf), 2);
  EXPECT_EQ(std::u16string(buf), u"ab");
}

TEST(MacroTextLines, LinesOfTheOrderFileReadBackTheSameText) {
  struct Case {
    std::u16string text, line;
  };
  // The lower-case f ends the text on the line. Texts are written in upper case, so an F inside
  // one cannot be mistaken for it: "F" becomes "Ff" and reads back as "F". Eight zeros are
  // shortened to "-" and restored on reading.
  for (const Case& c : {Case{u"AB", u"ABf"}, Case{u"12345678", u"12345678f"}, Case{u"", u"f"},
                        Case{u"00000000", u"-f"}, Case{u"F", u"Ff"}, Case{u"1.5E", u"1.5Ef"}}) {
    EXPECT_EQ(cutl::macro_text_line(c.text), c.line);
    EXPECT_EQ(cutl::macro_text_from_line(c.line), c.text);
    EXPECT_EQ(cutl::macro_text_from_line(c.line + u"\r\n"), c.text);
  }
  // Upper-casing covers accented letters too. A text with lower-case letters is therefore changed
  // by writing it, and reading the line back gives the upper-case form.
  EXPECT_EQ(cutl::macro_text_line(u"ab\u00e9"), u"AB\u00c9f");
}

// ---------------------------------------------------------------- material mode

TEST_F(CutList, MaterialModeInForceBeforeARecord) {
  ctl(CC_MAT_IN);      // 8
  rec(1, 1);           // 9
  ctl(CC_MAT_ABOVE);   // 10
  rec(2, 2);           // 11
  struct Case {
    int n, mode;
  };
  // Record n itself does not count, only those before it: at 8 the material record lies at n and
  // the mode is still 0, at 9 it is 1. At 10 the mode is still 1 and at 11 it is back to 0.
  for (Case c : {Case{8, 0}, Case{9, 1}, Case{10, 1}, Case{11, 0}, Case{12, 0}}) {
    // 7 is no mode the search can answer, so the check on the stored mode fails if the call
    // forgets to store its result.
    cut_set_INMAT(7);
    EXPECT_EQ(cut_inmat_before(0, c.n), c.mode) << c.n;
    EXPECT_EQ(cut_inq_INMAT(), c.mode);
  }
  EXPECT_EQ(cut_inmat_before_XY(cut_get_ct_list(), 10), 1);
  // Without an order nothing is read and the mode stays.
  order_free();
  cut_set_INMAT(1);
  EXPECT_EQ(cut_inmat_before(0, 9), 0);
  EXPECT_EQ(cut_inq_INMAT(), 1);
}

TEST_F(CutList, AdjustRecordsAChangeByMode) {
  struct Case {
    int mode, old_mode, new_mode;
    bool appended, stored;
  };
  // Modes 0 and 1 hand the new mode to the caller, 2 appends a record to the list, and 3 does
  // both. The last row shows that mode 3 does nothing when old and new mode are equal, so no
  // needless record gets into the list.
  for (Case c : {Case{0, 0, 1, false, true}, Case{1, 1, 0, false, true}, Case{2, 0, 1, true, false},
                 Case{3, 1, 0, true, true}, Case{3, 1, 1, false, false}}) {
    ini_cutlst(0, 0, 0);
    // -5 is no material mode, so an untouched output can be told from one set to 0 or 1.
    int out = -5;
    EXPECT_EQ(cut_adjust(c.mode, c.old_mode, 0, c.new_mode, 0, &out), c.new_mode);
    EXPECT_EQ(cut_inq_npct() == 9, c.appended) << c.mode;
    if (c.appended) {
      // The control code of a material record is the mode plus 1, so mode 0 is written as code 1
      // and mode 1 as code 2.
      EXPECT_EQ(cutl::code_of(at(8)), c.new_mode + 1);
    }
    EXPECT_EQ(out == c.new_mode, c.stored) << c.mode;
  }
}

// ---------------------------------------------------------------- heads

TEST_F(CutList, HeadChangePublishesAndWritesOnlyWhatDiffers) {
  // With a last argument of 0 the change is only published: the information values and
  // cut_inq_heads show the new heads while the list stays at its 8 records.
  cut_chghed(2, 1, 50.0f, 0);
  EXPECT_EQ(cut_inq_npct(), 8);
  for (const char* key : {"GEN17", "POS1"}) {
    double d = 0;
    EXPECT_EQ(GET_VAL_INFO(key, 0, &d), 0);
    EXPECT_EQ(d, 2.0);
  }
  double dist = 0;
  GET_VAL_INFO("POS3", 0, &dist);
  EXPECT_EQ(dist, 50.0);
  int below;
  float d;
  EXPECT_EQ(cut_inq_heads(&below, &d), 2);
  EXPECT_EQ(below, 1);

  // Written: the tail holds no head block, so one is appended.
  cut_chghed(2, 1, 50.0f, 1);
  ASSERT_EQ(cut_inq_npct(), 12);
  // The block already says so (within 0.01): nothing.
  cut_chghed(2, 1, 50.005f, 1);
  // The distance is compared with a tolerance because it is a float that may have been computed.
  // 50.005 differs from 50 by less than 0.01, so no second block is written for the same state.
  EXPECT_EQ(cut_inq_npct(), 12);
  // Nothing cut after the block: it is overwritten in place.
  cut_chghed(3, 0, 20.0f, 1);
  ASSERT_EQ(cut_inq_npct(), 12);
  int h, b;
  // The answer is the block's first value record, not its control record: the block opens at 8, so
  // 9 comes back. Without a head block before the position the answer is 0 and the count is 1
  // head, as the last check shows.
  EXPECT_EQ(cut_before_h(0, 12, &h, &b, &d), 9);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(d, 20.0f);
  // A cut after the block: a new block is appended.
  ctl(CC_MAT_IN);
  rec(1, 1);
  cut_chghed(4, 0, 20.0f, 1);
  // Records 12 and 13 are the material record and the point, so the new block takes 14 to 17.
  // Overwriting the old block at 8 instead would have changed the heads of what was already cut
  // with them.
  EXPECT_EQ(cut_inq_npct(), 18);
  int mx = 0;
  EXPECT_EQ(find_head_max(&mx), 4);
  EXPECT_EQ(mx, 4);
  EXPECT_EQ(cut_before_h_XY(cut_get_ct_list(), 14, 0, &h, &b, &d), 9);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(cut_before_h(0, 8, &h, &b, &d), 0);
  EXPECT_EQ(h, 1);
}

TEST_F(CutList, OpenControlSearchStopsAtACut) {
  int hb = head_block(2, 0, 10);  // 8..11
  feed_block(0);                  // 12..18
  // The search passes over the feed block, since setting feeds moves nothing. An answer of 0 can
  // mean "none" because record 0 is the start point and not a control record.
  EXPECT_EQ(cut_find_before_control(cut_inq_npct(), CC_HEAD_END), hb + 3);
  ctl(CC_MAT_IN);
  EXPECT_EQ(cut_find_before_control(cut_inq_npct(), CC_MAT_IN), cut_inq_npct() - 1);
  rec(5, 5);  // a move in the material
  EXPECT_EQ(cut_find_before_control(cut_inq_npct(), CC_HEAD_END), 0);
  ini_cutlst(0, 0, 0);
  section(1, 0, 10);
  head_block(2, 0, 10);
  EXPECT_EQ(cut_find_before_control(cut_inq_npct(), CC_HEAD), cut_inq_npct() - 4);
  EXPECT_EQ(cut_find_before_control(cut_inq_npct() - 4, CC_CONTOUR), 0);  // a closed lead-out lies after it
}

// ---------------------------------------------------------------- feeds

TEST_F(CutList, FeedSetsByKey) {
  float v[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The answer is the set's place in the table, not its key: key 3 gets place 0 and key 8 place 1.
  // Saving key 3 again reuses place 0, and -1 reports that the table could not be had.
  EXPECT_EQ(cut_save_feeds(3, v), 0);
  v[0] = 11;
  EXPECT_EQ(cut_save_feeds(8, v), 1);
  EXPECT_EQ(cut_save_feeds(3, v), 0);  // replaced in place
  float out[10];
  cut_get_feeds(42, out);
  for (float f : out) EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(cut_get_feed(3, 1), 11.0f);
  EXPECT_EQ(cut_get_feed(3, 10), 10.0f);
  // Values count from 1 to 10. A position outside that range reads 0, the same as a key that was
  // never saved, so 0 does not prove that the set exists.
  EXPECT_EQ(cut_get_feed(3, 11), 0.0f);
  EXPECT_EQ(cut_get_feed(3, 0), 0.0f);
  EXPECT_EQ(cut_is_equel_feeds(3, 8), 1);
  // The first key is the source. Set 42 was never saved, so the copy leaves set 8 reading 0
  // throughout and does not keep its old values.
  cut_copy_feeds(42, 8);
  EXPECT_EQ(cut_is_equel_feeds(3, 8), 0);
  EXPECT_EQ(cut_get_feed(8, 2), 0.0f);
  // A value above 10000 is an information value.
  utl_set_ai_float("MAT3", 1234.5);
  v[4] = 80003;
  cut_save_feeds(5, v);
  // The set keeps the reference number as it was given. The value behind it, here 1234.5 from
  // MAT3, is looked up at the moment of asking, while ordinary values such as 4 pass through
  // unchanged.
  EXPECT_EQ(cut_get_feed(5, 5), 80003.0f);
  EXPECT_EQ(cut_get_feed_val(5, 5), 1234.5f);
  set_UserMilim(0);
  EXPECT_EQ(cut_get_feed_val(5, 5), 1234.5f) << "a feed is no length to convert in inch mode";
  // The unit setting is global, so it is put back before the remaining checks and the tests that
  // follow.
  set_UserMilim(1);
  cut_get_feeds_val(5, out);
  EXPECT_EQ(out[4], 1234.5f);
  EXPECT_EQ(out[3], 4.0f);
  cut_feed_free();
  EXPECT_EQ(cut_get_feed(3, 1), 0.0f);
  // The table was freed above, so this save has to allocate and meets the fault. With a table
  // still in place the failure might not be reached.
  bk_set_alloc_fault(0);
  EXPECT_EQ(cut_save_feeds(1, v), -1);
  EXPECT_TRUE(vxtest::host().saw(u"No memory: feeds1"));
}

TEST_F(CutList, FeedBlocksBetweenListAndSets) {
  float v[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  cut_save_feeds(1, v);
  int fb = cut_inq_npct();
  cut_add_feeds_to_list(1);
  ASSERT_EQ(cut_inq_npct(), fb + 7);
  // Reading starts at the first value record, not at the control record, and takes five records.
  // The answer is the index behind them, here the closing record.
  EXPECT_EQ(cut_list_to_feeds(fb + 1, 2), fb + 6);
  EXPECT_EQ(cut_is_equel_feeds(1, 2), 1);
  // Taken from the end of the list: the missing values are 0.
  EXPECT_EQ(cut_list_to_feeds(fb + 4, 3), fb + 7);
  EXPECT_EQ(cut_get_feed(3, 1), 7.0f);
  EXPECT_EQ(cut_get_feed(3, 7), 0.0f);
  v[0] = 50;
  cut_save_feeds(4, v);
  cut_cor_feeds_to_list(fb, 4);
  EXPECT_EQ(at(fb + 1).x, 50.0f);
  cut_cor_feeds_to_list(fb + 1, 1);  // not a feed block: reported, untouched
  EXPECT_EQ(at(fb + 1).x, 50.0f);
  EXPECT_NE(trace().find("Invalid location for cor_feeds_to_list"), std::string::npos);
}

TEST_F(CutList, FeedsGoInFrontOfASectionOnce) {
  float v[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  cut_save_feeds(6, v);
  // In front of a section that has a feed block: corrected in place.
  int start = cut_inq_npct();
  int fb = feed_block(0);
  ctl(CC_LEAD_IN);
  EXPECT_EQ(cut_ins_feeds_to_list(start, 6), 0);
  EXPECT_EQ(at(fb + 1).x, 9.0f);
  // In front of a lead-in without one: seven records inserted.
  ini_cutlst(0, 0, 0);
  int lead = ctl(CC_LEAD_IN);
  // The answer is the number of records inserted. A caller that holds indices at or behind the
  // section must add it: the lead-in moves from lead to lead + 7. It is 0 when a block already
  // stood there and was only overwritten.
  EXPECT_EQ(cut_ins_feeds_to_list(lead, 6), 7);
  ASSERT_EQ(cut_inq_npct(), 16);
  EXPECT_EQ(cutl::code_of(at(lead)), CC_FEED);
  EXPECT_EQ(cutl::code_of(at(lead + 6)), CC_FEED_END);
  EXPECT_EQ(cutl::code_of(at(lead + 7)), CC_LEAD_IN);
}

// ---------------------------------------------------------------- cut numbers

TEST_F(CutList, RecountFollowsHeadBlocksAndCorrectsTheOrder) {
  // Six real parts and one dummy part behind them, which gets number 7 and index 6.
  make_order(6, 1);
  ini_cutlst(0, 0, 0);
  section(1, 0, 10);                // 1 head: only the first entry counts
  rec(2, 0);                        // (not an entry)
  head_block(3, 0, 100);
  ctl(CC_CONTOUR);
  // Three heads are in force, so all three entries count. Together with the other sections part 5
  // is counted in the common cut and the item, part 6 as the second part of the common cut and in
  // the macro, which gives 2 for each.
  recs({{2, 0}, {3, 0}, {4, 0}, {1, 1}});
  ctl(CC_COMMON);
  recs({{5, 6}, {0, 0}, {9, 9}, {1, 0}});  // 0 and 9 lie outside the parts
  ctl(CC_ITEM);
  recs({{5, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}});
  macro_block(1, {6, 7}, {0, 0}, std::vector<std::u16string>(10, u"0"));
  for (int i = 0; i < 7; ++i) ord_set_kutnum(i, 0);
  ord_set_kutnum(6, 3);  // a dummy part: not counted, not corrected
  int diff = -1;
  // The difference is the number of parts corrected: six stood at 0 and are all wrong. The last
  // argument only names the place of the call in the log message.
  n_cutnum(APP_CUT, &diff, 5);
  EXPECT_EQ(diff, 6);
  int expect[7] = {1, 1, 1, 1, 2, 2, 3};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ord_inq_kutnum(i), expect[i]) << "part " << i + 1;
  EXPECT_TRUE(vxtest::host().saw(u"KUTNUM error!"));
  EXPECT_NE(trace().find("KUTNUM Failed in point 5"), std::string::npos);
  // Right numbers: nothing to say.
  vxtest::host().shown.clear();
  n_cutnum(APP_CUT, &diff, 0);
  EXPECT_EQ(diff, 0);
  EXPECT_TRUE(vxtest::host().shown.empty());
  // The NC module corrects without a message to the user.
  ord_set_kutnum(0, 5);
  n_cutnum(APP_NC, &diff, 0);
  EXPECT_EQ(diff, 1);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  EXPECT_TRUE(vxtest::host().shown.empty());
}

// ---------------------------------------------------------------- undo

TEST_F(CutList, UndoPositionOfTheLastElement) {
  struct Case {
    const char* name;
    std::function<int()> build;  // answers the expected position
  };
  // Each expected position is where the last element begins, so that cutting the list there
  // removes it whole. A block goes back to its opening record, a closed section to its lead-in,
  // and an arc to its FLARC record, leaving the start point that belongs to the element before.
  std::vector<Case> cases = {
      {"point", [] { rec(1, 1); return rec(2, 2); }},
      {"feed block", [] { rec(1, 1); return feed_block(0); }},
      {"closed section", [] { return section(1, 0, 5); }},  // back to its lead-in
      {"head block", [] { rec(1, 1); return head_block(2, 0, 5); }},
      {"macro", [] { return macro_block(1, {}, {0, 0}, std::vector<std::u16string>(10, u"1")); }},
      {"material record", [] { rec(1, 1); return ctl(CC_MAT_IN); }},
      {"arc", [] { rec(1, 1); int s = rec(2, 2); recs({{FLARC, 0}, {1, 1}, {2, 3}, {2, 4}}); return s + 1; }},
      {"prologue only", [] { return 0; }},
  };
  for (const Case& c : cases) {
    ini_cutlst(7, 8, 0);
    int expected = c.build();
    int index = -1;
    EXPECT_EQ(cut_undo(&index), expected) << c.name;
    EXPECT_EQ(index, expected) << c.name;
  }
  // The restart keeps the list's start point when the order has no plate.
  getCurOrder()->setFrameP(0, nullptr);
  ini_cutlst(7, 8, 0);
  int index;
  // With only the prologue left there is no element to take back, so the list is started anew. The
  // start point has to be read from record 0 before the old list goes.
  cut_undo(&index);
  EXPECT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(at(0).x, 7.0f);
}

TEST_F(CutList, UndoAfterAFailedLeadTakesTheLeadInBack) {
  struct Case {
    const char* name;
    std::function<int()> build;
  };
  // A contour as the list holds it: its lead-in block (kind 2, one
  // parameter, a two-point path), then its section with one head entry.
  auto lead_then_section = [](float x) {
    int lin = ctl(CC_LEAD_IN);
    recs({{2, 1}, {5, 0}, {0, 1}, {x, 0}, {x, 5}});
    ctl(CC_CONTOUR);
    // The section starts where the lead-in's path ends, at (x, 5). The different x values keep the
    // two contours of a case apart.
    recs({{1, 0}, {1, 1}, {x + 5, 5}});
    return lin;
  };
  auto lead_out = [](float x) {
    ctl(CC_LEAD_OUT);
    recs({{2, 2}, {3, 0}, {1, 0}, {x + 5, 5}, {x + 8, 5}});
    ctl(CC_LEAD_OUT_END);
  };
  std::vector<Case> cases = {
      // A section whose lead-out failed: back to the lead-in that opens it,
      // so no lead-in is left without its section.
      {"section", [&] { return lead_then_section(5); }},
      {"section after a closed contour", [&] {
         lead_then_section(5);
         lead_out(5);
         return lead_then_section(20);
       }},
      // A section without a lead-in: the section itself, never the lead-in
      // of the closed contour before it.
      {"bare section", [] {
         int s = ctl(CC_CONTOUR);
         recs({{1, 0}, {1, 1}});
         return s;
       }},
      {"bare section after a closed contour", [&] {
         lead_then_section(5);
         lead_out(5);
         int s = ctl(CC_CONTOUR);
         recs({{1, 0}, {1, 1}});
         return s;
       }},
      {"after a closed contour", [&] {
         int lin = lead_then_section(5);
         lead_out(5);
         // An item behind the closed contour is not what the undo looks for, so it is passed over
         // and the contour goes back to its lead-in, taking the item with it.
         ctl(CC_ITEM);
         recs({{1, 0}, {1, 0}});
         return lin;
       }},
      {"prologue only", [] { return 0; }},
  };
  for (const Case& c : cases) {
    ini_cutlst(0, 0, 0);
    int expected = c.build();
    int index = -1;
    EXPECT_EQ(cut_undo_lead_wrong(&index), expected) << c.name;
  }
}

// ---------------------------------------------------------------- navigation

TEST_F(CutList, TorchPositionBeforeARecord) {
  ini_cutlst(3, 4, 0);
  int p = rec(10, 11);
  head_block(2, 0, 5);
  int n_head = cut_inq_npct();
  int m = macro_block(1, {}, {40, 41}, std::vector<std::u16string>(10, u"9"));
  int n_macro = cut_inq_npct();
  feed_block(100);
  int n_feed = cut_inq_npct();
  struct Case {
    int n, index;
    float x, y;
  };
  // The torch is at the last point before n. Head and feed blocks are skipped, since their values
  // are no points, and a macro counts with its own point at m + 2. At m + 1 that point is not yet
  // reached, so the point before the macro is the answer.
  for (Case c : {Case{n_head, p, 10, 11}, Case{n_macro, m + 2, 40, 41}, Case{n_feed, m + 2, 40, 41},
                 Case{m + 1, p, 10, 11}, Case{8, 0, 3, 4}, Case{1, 0, 3, 4}}) {
    float x = -1, y = -1;
    EXPECT_EQ(cut_before_p(0, c.n, &x, &y), c.index) << c.n;
    EXPECT_EQ(x, c.x) << c.n;
    EXPECT_EQ(y, c.y) << c.n;
  }
  float x, y;
  EXPECT_EQ(n_before_p(n_head, &x, &y), p);
  EXPECT_EQ(cut_before_p_XY(cut_get_ct_list(), n_macro, &x, &y), m + 2);
  float sx, sy, lx, ly;
  EXPECT_EQ(get_cut_start_last(&sx, &sy, &lx, &ly), m + 2);
  EXPECT_EQ(sx, 3.0f);
  EXPECT_EQ(lx, 40.0f);
  order_free();
  ini_cutlst(3, 4, 0);
  rec(10, 11);
  x = y = 0;
  // Without an order the search is not made: the point at record 8 lies before 9, yet the answer
  // is 0 and the position is that of record 0.
  EXPECT_EQ(cut_before_p(0, 9, &x, &y), 0);
  EXPECT_EQ(x, 3.0f);  // the outputs start as record 0
}

TEST_F(CutList, FeedBlockAndSectionStartBeforeAndAfter) {
  EXPECT_EQ(cut_before_c(cut_inq_npct(), -1), 2);
  int fb = feed_block(10);
  int lin = ctl(CC_LEAD_IN);
  rec(0, 0);
  // A feed block counts once its first value record lies before n. At fb + 1 just its control
  // record does, so the prologue's block with its values at 2 is still in force; at fb + 2 the new
  // one is.
  EXPECT_EQ(cut_before_c(fb + 1, -1), 2);
  // With a key of 4 the values of the block that was found are also saved as feed set 4, which the
  // next line reads.
  EXPECT_EQ(cut_before_c(fb + 2, 4), fb + 1);
  EXPECT_EQ(cut_get_feed(4, 1), 10.0f);
  int mode = -1;
  EXPECT_EQ(n_before_c(cut_inq_npct(), &mode, -1), fb + 1);
  EXPECT_EQ(mode, 0);
  int i = 0;
  // This search goes forward from i to the next lead-in and passes over feed blocks. Starting one
  // record behind the last lead-in it finds nothing and answers -1.
  EXPECT_EQ(start_of_section(&i), lin);
  EXPECT_EQ(i, lin);
  i = lin + 1;
  EXPECT_EQ(start_of_section(&i), -1);
  // A list without any feed block.
  cut_freect();
  rec(0, 0);
  EXPECT_EQ(cut_before_c(1, -1), 0);
}

// ---------------------------------------------------------------- re-insertion

class Reinsert : public CutList {
 protected:
  float f0[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int tail_start = 0;
  void SetUp() override {
    CutList::SetUp();
    // Set 0 stands for the feeds in force when the tail is put back. Starting it equal to set 5
    // lets a test produce a difference by changing set 0 alone.
    cut_save_feeds(0, f0);
    cut_save_feeds(5, f0);
    section(1, 0, 10);
    tail_start = cut_inq_npct();
    section(2, 0, 20);
    section(3, 0, 30);
  }
  std::vector<RealPoint> records(int from, int to) {
    std::vector<RealPoint> r;
    for (int k = from; k < to; ++k) r.push_back(at(k));
    return r;
  }
  // Compares exactly and without a tolerance, because records that are moved out and back must
  // keep their values to the last bit.
  static bool same(const std::vector<RealPoint>& a, const std::vector<RealPoint>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
      if (a[k].x != b[k].x || a[k].y != b[k].y) return false;
    return true;
  }
};

TEST_F(Reinsert, TailWithTheSameStateComesBackUnchanged) {
  int n = cut_inq_npct();
  auto tail = records(tail_start, n);
  float hx = -1, hy = -1;
  cut_reins(n - tail_start, tail_start, 0, 1, 0, 0, 77, 78, &hx, &hy);
  EXPECT_EQ(cut_inq_npct(), tail_start);
  // The tail is stored behind 13 records that describe the state it was cut in: the restart point,
  // a material record, a feed block of 7 and a head block of 4. The tail's own first record is
  // therefore at 13, and record 10 is the head block's first value record with 1 head.
  ASSERT_EQ(cut_inq_npct_ins(), n - tail_start + 13);
  EXPECT_EQ(cut_xctI(1, 0), 77.0f);
  EXPECT_EQ(cutl::code_of(RealPoint{cut_xctI(1, 1), cut_yctI(1, 1)}), 1);
  EXPECT_EQ(cut_xctI(1, 10), 1.0f);
  EXPECT_EQ(cut_xctI(1, 13), CUT23);
  // The first lead-in's first path point.
  EXPECT_EQ(hx, 20.0f);
  EXPECT_EQ(hy, 0.0f);
  // Something new is cut in between, then the tail is put back.
  section(4, 0, 40);
  int before = cut_inq_npct();
  // The state passed here equals the stored one, so none of the 13 state records is written, not
  // even the restart point. The store is emptied in the same call, so a tail can be put back once.
  cut_deins(0, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(cut_inq_npct_ins(), 0);
  EXPECT_TRUE(same(records(before, cut_inq_npct()), tail));
}

TEST_F(Reinsert, DifferingStateIsRestoredBeforeTheTail) {
  int n = cut_inq_npct();
  auto tail = records(tail_start, n);
  // The tail is stored with material mode 1, one head, 2 below and distance 50, while it is put
  // back under mode 0 and no heads below. Each of these differences needs its own record or block
  // in front of the tail.
  cut_reins(n - tail_start, tail_start, 1, 1, 2, 50, 77, 78, nullptr, nullptr);
  float f[10] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  cut_save_feeds(0, f);  // the new cuts ended with other feeds
  int before = cut_inq_npct();
  cut_deins(0, 1, 0, 0, 0, 0, 0);
  cutl::Reader r;
  std::vector<int> c;
  for (const auto& e : r.elements())
    if (e.begin >= before) c.push_back(e.code);
  // restart point, material mode 1, the tail's feeds, its heads, the tail.
  EXPECT_EQ(c, (std::vector<int>{0, CC_MAT_IN, CC_FEED, CC_HEAD, CC_LEAD_IN, CC_CONTOUR, CC_LEAD_OUT, CC_LEAD_IN,
                                 CC_CONTOUR, CC_LEAD_OUT}));
  EXPECT_EQ(at(before).x, 77.0f);
  // Putting back leaves the tail's feeds in set 2, so values a caller had saved under that key do
  // not survive the call.
  EXPECT_EQ(cut_get_feed(2, 1), 1.0f);
  int h, b;
  float d;
  cut_before_h(0, cut_inq_npct(), &h, &b, &d);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(d, 50.0f);
  EXPECT_TRUE(same(records(cut_inq_npct() - int(tail.size()), cut_inq_npct()), tail));
}

TEST_F(Reinsert, NothingIsMovedOutOfThePrologueOrLost) {
  int n = cut_inq_npct();
  cut_reins(0, 5, 0, 1, 0, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_EQ(cut_inq_npct_ins(), 0);
  cut_reins(n + 1, 5, 0, 1, 0, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(cut_inq_npct(), n);
  auto all = records(8, n);
  // The count asks for everything from record 3 on, which would cut into the prologue's feed
  // block. The move is limited to the records from 8 on, so a list that can be continued remains.
  cut_reins(n - 3, 3, 0, 1, 0, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(cut_inq_npct_ins(), 13 + n - 8);
  // A keep that does not match the tail moves the tail all the same.
  cut_deins(0, 1, 0, 0, 0, 0, 0);
  EXPECT_TRUE(same(records(8, cut_inq_npct()), all));
  cut_reins(5, 2, 0, 1, 0, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(cut_inq_npct(), n - 5);
  // 13 state records plus the 5 that were moved. The cut may fall inside a section; the count
  // decides, not the element borders.
  EXPECT_EQ(cut_inq_npct_ins(), 18);
}

// ---------------------------------------------------------------- renumbering

TEST_F(CutList, RenumberingReplacesThePartInEverySection) {
  section(2, 0, 10);          // 5: entry
  head_block(2, 0, 10);
  ctl(CC_CONTOUR);
  recs({{3, 0}, {2, 0}, {1, 1}});
  ctl(CC_COMMON);
  recs({{2, 3}, {3, 2}, {1, 0}});
  ctl(CC_ITEM);
  recs({{2, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}});  // only the first entry
  macro_block(1, {2, 3}, {2, 2}, std::vector<std::u16string>(10, u"2"));
  // The new part comes first and the old one second. The six are one in the first section, one in
  // the contour, two in the common cut, the item's first entry and one in the macro. Points and
  // texts that also read 2 must stay as they are.
  EXPECT_EQ(cut_lincxy(9, 2), 6);
  cutl::Reader r;
  int nines = 0;
  for (const auto& e : r.elements())
    for (const auto& h : e.heads) nines += (h.part == 9) + (e.code == CC_COMMON && h.second == 9);
  EXPECT_EQ(nines, 6);
  EXPECT_EQ(cut_lincxy(9, 2), 0);
  cut_freect();
  recs({{CUT23, 5}, {2, 0}, {2, 0}, {2, 0}});
  EXPECT_EQ(cut_lincxy(9, 2), 0);  // four records: left alone
}

// ---------------------------------------------------------------- transforms

TEST(CutTransforms, PartToPlate) {
  float x = 1, y = 2;
  // The order of steps decides the result. Mirroring turns (1, 2) into (1, -2), the quarter turn
  // makes that (2, 1), and the shift gives (12, 21). Turning before mirroring would end at (8,
  // 19).
  cut_trtpnt(1, 1, 0, 10, 20, &x, &y);  // mirrored, 90 degrees, shifted
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 21);
  RealPoint path[7] = {{1, 0}, {2, 0}, {FLARC, 0}, {1, 1}, {2, 1}, {3, 1}, {BEVEND, 4}};
  RealPoint out[7];
  // Marker records and the radius record behind FLARC are not coordinates and must not be moved.
  // The radius record's second value is the arc's direction, which a mirrored path has to reverse;
  // without that the arc would bulge to the other side.
  cut_trtopl(path, 7, 1, float(M_PI / 2), 10, 0, out);
  EXPECT_NEAR(out[0].x, 10, 1e-5);
  EXPECT_NEAR(out[0].y, 1, 1e-5);
  EXPECT_EQ(out[2].x, FLARC);
  EXPECT_EQ(out[3].x, 1.0f);   // radius kept
  EXPECT_EQ(out[3].y, -1.0f);  // direction negated
  EXPECT_NEAR(out[4].x, 11, 1e-5);
  EXPECT_NEAR(out[4].y, 2, 1e-5);
  EXPECT_EQ(out[6].x, BEVEND);
  EXPECT_EQ(out[6].y, 4.0f);
  // The first record is never a radius record.
  RealPoint one[1] = {{1, 1}};
  cut_trtopl(one, 1, 0, 0, 5, 5, out);
  EXPECT_EQ(out[0].x, 6.0f);
}

TEST(CutTransforms, DuplicatesOfPointsAndDirections) {
  float prev = 0, ox, oy;
  // Mirror about the x axis through (0, 0), no turn, shift (5, 0).
  cut_dupxy(0, 0, 0, 1, 1, 5, 0, 0, 1, 0, 0, 10, 0, 2, 3, &ox, &oy, &prev);
  EXPECT_FLOAT_EQ(ox, 7);
  EXPECT_FLOAT_EQ(oy, -3);
  EXPECT_EQ(prev, 2.0f);
  // Quarter turn about (1, 1).
  cut_dupxy(1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 10, 0, 2, 1, &ox, &oy, &prev);
  EXPECT_NEAR(ox, 1, 1e-6);
  EXPECT_NEAR(oy, 2, 1e-6);
  // Arc opening copied, its radius record keeps the radius and turns round.
  cut_dupxy(0, 0, 0, 1, 1, 5, 0, 0, 1, 0, 0, 10, 0, FLARC, 0, &ox, &oy, &prev);
  EXPECT_EQ(ox, FLARC);
  // The call before left FLARC in prev, and that alone marks (4, 1) as a radius record: the radius
  // 4 is kept and the direction reversed. So a path has to be passed record by record, in order
  // and with the same prev.
  cut_dupxy(0, 0, 0, 1, 1, 5, 0, 0, 1, 0, 0, 10, 0, 4, 1, &ox, &oy, &prev);
  EXPECT_EQ(ox, 4.0f);
  EXPECT_EQ(oy, -1.0f);
  // (0.6, 0.8) has length 1, and mirroring and turning must keep it so. A shift that slipped into
  // a direction would change the length.
  for (float a : {0.0f, 0.5f, 2.0f}) {
    float u, v;
    cut_dupdxy(0, 0, std::cos(a), std::sin(a), 1, std::sin(1.0f), std::cos(1.0f), 0.6f, 0.8f, &u, &v);
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-6);
  }
  float u, v;
  cut_dupdxy(0, 0, 1, 0, 0, 1, 0, 1, 0, &u, &v);  // turned only
  EXPECT_NEAR(u, 0, 1e-6);
  EXPECT_NEAR(v, -1, 1e-6);
}

// ---------------------------------------------------------------- contour operations

TEST(CutContours, LastElementSlopeAndRubberBand) {
  RealPoint line[3] = {{0, 0}, {1, 0}, {2, 0}};
  RealPoint arc[6] = {{0, 0}, {1, 0}, {FLARC, 0}, {1, 1}, {1, 1}, {2, 1}};
  int i;
  EXPECT_EQ(n_lastsegn(line, 3, &i), 1);
  // An arc takes five records: start point, FLARC, radius with direction, centre and end point.
  // The last element of this path therefore begins at record 1, the arc's start, and a single
  // point has no element at all.
  EXPECT_EQ(n_lastsegn(arc, 6, &i), 1);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(n_lastsegn(line, 1, &i), -1);
  float ux, uy, ox[5], oy[5];
  n_slope_p(arc, 1, 1, 0, &ux, &uy, ox, oy);  // tangent at the arc's start, anticlockwise
  EXPECT_NEAR(ux, 1, 1e-6);
  EXPECT_NEAR(uy, 0, 1e-6);
  // The element's records are copied along with the slope. Here the copy begins at the arc's
  // start, so the marker is at 1 and the end point at 4.
  EXPECT_EQ(ox[1], FLARC);
  EXPECT_EQ(ox[4], 2.0f);
  float xs[3] = {0, 3, 3}, ys[3] = {0, 0, 4};
  n_slope(xs, ys, 1, 3, 0, &ux, &uy, ox, oy);
  EXPECT_FLOAT_EQ(uy, 1);
  EXPECT_EQ(ox[0], 0.0f);
  EXPECT_EQ(ox[2], 3.0f);
  EXPECT_EQ(oy[3], 0.0f);  // past the path's end: zero
  float x = 0, y = 0;
  n_prerub(1, 1, 0, 0, &x, &y);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 10);
}

TEST(CutContours, WalkingAlongAClosedContour) {
  // These tests run without the fixture that clears the shown messages, so an older message could
  // otherwise satisfy the check at the end.
  vxtest::host().shown.clear();
  // A 10 x 10 square whose last side is a half circle bulging outwards.
  float xs[] = {0, 10, 10, 0, FLARC, 5, 0, 0};
  float ys[] = {0, 0, 10, 10, 0, 1, 5, 0};
  int n = 8;
  int j, err;
  float gx, gy;
  n_togap(xs, ys, n, 0, 2, 0, 5, &j, &gx, &gy, 1, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(j, 0);
  EXPECT_FLOAT_EQ(gx, 7);
  // From (10, 8) it is 2 up to the corner, and the remaining 5 run along the top side from (10,
  // 10) to (5, 10). j is the record where the side that was reached begins.
  n_togap(xs, ys, n, 1, 10, 8, 7, &j, &gx, &gy, 1, &err);
  EXPECT_EQ(j, 2);
  EXPECT_FLOAT_EQ(gx, 5);
  EXPECT_FLOAT_EQ(gy, 10);
  // Into the arc: a quarter of the half circle from its start (0, 10).
  double quarter = 5 * M_PI / 2;
  // 10 along the top side uses it up, and the quarter, about 7.85, goes into the arc around (0, 5)
  // with radius 5. The walk has to measure along the arc: going straight from (0, 10) to (0, 0)
  // would not reach (-5, 5).
  n_togap(xs, ys, n, 2, 10, 10, float(10 + quarter), &j, &gx, &gy, 1, &err);
  EXPECT_EQ(j, 3);
  EXPECT_NEAR(gx, -5, 1e-3);
  EXPECT_NEAR(gy, 5, 1e-3);
  // Backwards from the first side wraps into the arc.
  n_togap(xs, ys, n, 0, 1, 0, float(-1 - quarter), &j, &gx, &gy, 1, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(j, 3);
  EXPECT_NEAR(gx, -5, 1e-3);
  EXPECT_NEAR(gy, 5, 1e-3);
  // The whole perimeter is too far.
  double perim = 30 + 5 * M_PI;
  // The perimeter is three sides of 10 and the half circle, about 45.7. A walk of exactly that
  // length is already refused with err 1, so the distance has to stay below one full round.
  n_togap(xs, ys, n, 0, 0, 0, float(perim), &j, &gx, &gy, 0, &err);
  EXPECT_EQ(err, 1);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(11177)));
}

TEST(CutContours, WalkOnAListDoublesIt) {
  auto* pts = static_cast<RealPoint*>(utl_malloc(4 * sizeof(RealPoint)));
  RealPoint sq[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 0}};
  std::memcpy(pts, sq, sizeof sq);
  int j, err;
  float gx, gy;
  // The call replaces the array by a larger one, which is why it takes the pointer's address and
  // why the points have to come from utl_malloc. Pointers into the old array are no longer valid
  // afterwards.
  n_togap_p(&pts, 4, 0, 0, 0, 6, &j, &gx, &gy, 0, &err);
  EXPECT_EQ(err, 0);
  // 4 of the 6 take the first side to (4, 0), and the other 2 go up the second side to (4, 2).
  EXPECT_EQ(j, 1);
  EXPECT_FLOAT_EQ(gy, 2);
  // n points, points 1 to n - 1, point 1 again, zeros up to 2 (n + 5).
  EXPECT_EQ(pts[3].x, 0.0f);
  EXPECT_EQ(pts[4].x, 4.0f);
  EXPECT_EQ(pts[6].x, 0.0f);
  EXPECT_EQ(pts[7].x, 4.0f);
  // With n = 4 the array has 2 (4 + 5) = 18 records, so 17 is the last one. Records 4 to 6 repeat
  // points 1 to 3, record 7 is point 1 once more, and the rest are zeros.
  EXPECT_EQ(pts[17].x, 0.0f);
  utl_free(pts);
}

}  // namespace
