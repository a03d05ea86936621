// Items of the current geometry: creators and their refusals, codes and pens,
// accessors, deletion, squeeze and the flags.
#include <cmath>
#include <cstdlib>
#include <functional>

#include "fixture.h"
#include "planekit.h"

using Items = StoreTest;

// Each row starts from an emptied geometry, so a stored item must be index 0 with a count of 1. A
// refused one must return -1 and leave the count at 0, which shows that nothing was appended
// before the refusal.
TEST_F(Items, CreatorsRefuseWhatIsTooSmall) {
  struct Case {
    const char* what;
    // Goes into user real 46 before the item is made. The minimum that counts is the larger of
    // 0.05 and this setting: with 0.02 a line of 0.04 is still refused, with 0.2 one of 0.15 is
    // refused, and a length equal to the minimum is accepted.
    float line_setting;
    std::function<int()> make;
    bool stored;
  };
  // Two equal points. The same array also serves the row with a count of 0, where the count alone
  // decides and not the contents.
  const float p2[] = {1, 1, 1, 1};
  const float x0[] = {0}, y0[] = {0};
  const float bev1[] = {0, 0};
  const Case cases[] = {
      {"line as long as the minimum", 0.05f, [] { return n_dataln1(0, 0, 0.05f, 0, -1); }, true},
      {"line below the minimum", 0.05f, [] { return n_dataln1(0, 0, 0.0499f, 0, -1); }, false},
      {"setting below the floor keeps 0.05", 0.02f, [] { return n_dataln1(0, 0, 0, 0.04f, -1); }, false},
      {"setting above the floor counts", 0.2f, [] { return n_dataln1(0, 0, 0.15f, 0, -1); }, false},
      {"long enough for the setting", 0.2f, [] { return n_dataln1(0, 0, 0.2f, 0, -1); }, true},
      {"two equal points make no line", 0.05f, [&] { return n_datast1(p2, 2, -1); }, false},
      {"no points", 0.05f, [&] { return n_datast1(p2, 0, -1); }, false},
      {"no points in arrays", 0.05f, [&] { return n_datast1_2(x0, y0, 0, -1); }, false},
      {"no spline points", 0.05f, [&] { return n_datast_spline1(x0, y0, 0, -1); }, false},
      {"bevel path without its header", 0.05f, [&] { return n_data_bevelcut1(bev1, 1, -1); }, false},
      {"text height 0.01", 0.05f, [] { return n_data_part_text1(0, 0, 0, 0, 0.01f, 0, 0, u"A", -1); }, false},
      {"text height 0.0101", 0.05f, [] { return n_data_part_text1(0, 0, 0, 0, 0.0101f, 0, 0, u"A", -1); }, true},
      {"upper text height 0.01", 0.05f, [] { return n_data_part_btext1(0, 0, 0, 0.01f, 0, 0, u"A", -1); }, false},
      {"part name height 0", 0.05f, [] { return n_data_part_text1(1, 0, 0, 0, 0, 0, 0, u"A", -1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    // The setting must be in place before c.make() runs, and it is written for each row so that no
    // row inherits the minimum of the one before.
    set_UserReal(46, c.line_setting);
    int k = c.make();
    if (c.stored) {
      EXPECT_EQ(k, 0);
      EXPECT_EQ(npgeo(), 1);
    } else {
      EXPECT_EQ(k, -1);
      EXPECT_EQ(npgeo(), 0);
    }
  }
}

TEST_F(Items, PenFollowsTheCurrentCode) {
  // Pairs of current code and the pen expected for it. The last row has to stay {1, 0}, because
  // the check of get_koges() after the loop reads the code that the last pass left behind.
  const int table[][2] = {{10, 22}, {11, 6}, {12, 5}, {15, 4}, {18, 23}, {25, 26}, {29, 24}, {31, 25}, {17, 0}, {1, 0}};
  const float pts[] = {0, 0, 5, 0, 5, 5};
  for (auto& row : table) {
    SCOPED_TRACE(row[0]);
    // The setter answers the code just given and not the previous one: on the second row it
    // returns 11, although 10 was current until then.
    EXPECT_EQ(set_koges(row[0]), row[0]);
    // The three creators run from left to right before the body starts, all under the code of this
    // row. Nothing is freed between rows, so the returned index is used and not a fixed number.
    for (int k : {n_datapt1(1, 1, -1), n_dataln1(0, 0, 1, 0, -1), n_datast1(pts, 3, -1)}) {
      EXPECT_EQ(n_inq_kodgm(k), row[0]);
      EXPECT_EQ(n_inq_pen(k), row[1]);
    }
  }
  EXPECT_EQ(get_koges(), 1);
  EXPECT_EQ(geodb_set_koges(12), 12);
  EXPECT_EQ(geodb_get_koges(), 12);
}

TEST_F(Items, FixedKindsCodesAndPens) {
  // The counts passed with these arrays are pairs, so 4 means eight floats. The two arrays differ
  // only in their fourth value, 2 against 1, and that alone turns the stored code from 14 to 18.
  const float bev_a[] = {0, 0, 0, 2, 1, 1, 2, 2};
  const float bev_b[] = {0, 0, 0, 1, 1, 1, 2, 2};
  const float mark[] = {3, 4};
  struct Case {
    const char* what;
    std::function<int()> make;
    int kind, code, pen;
  };
  // In the text rows the argument before the string is the pen. With 0 the pen follows the first
  // argument (9 for 0, 11 for 4); with 3 that pen is kept. The code stays 8 in each of them.
  const Case cases[] = {
      {"bevel path of type 3", [&] { return n_data_bevelcut1(bev_a, 4, -1); }, 19, 14, 7},
      {"bevel path of type 2", [&] { return n_data_bevelcut1(bev_b, 4, -1); }, 19, 18, 7},
      {"bevel mark", [&] { return n_data_bmark1(mark, -1); }, 21, 8, 10},
      {"text", [] { return n_data_part_text1(0, 1, 2, 0, 5, 0, 0, u"t", -1); }, 8, 8, 9},
      {"text, other selector", [] { return n_data_part_text1(4, 1, 2, 0, 5, 0, 0, u"t", -1); }, 8, 8, 11},
      {"text with its own pen", [] { return n_data_part_text1(0, 1, 2, 0, 5, 0, 3, u"t", -1); }, 8, 8, 3},
      {"part name", [] { return n_data_part_text1(1, 1, 2, 0, 5, 0, 0, u"P", -1); }, 10, 8, 8},
      {"upper-case text", [] { return n_data_part_btext1(1, 2, 0, 5, 1, 0, u"u", -1); }, 20, 8, 9},
      {"order text", [] { return n_data_ord_text1(1, 2, 0, 5, u"o", -1); }, 18, 11, 14},
      {"symbol reference", [] { return n_data_symbol(4, 2, 10, 20, 1, 3, -1); }, 9, 8, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    int k = c.make();
    // Ends the test when the creation fails, since the queries below would otherwise be asked
    // about item -1.
    ASSERT_EQ(k, 0);
    EXPECT_EQ(n_inq_intgm(k), c.kind);
    EXPECT_EQ(n_inq_kodgm(k), c.code);
    EXPECT_EQ(n_inq_pen(k), c.pen);
  }
  n_geomet_free();
  n_data_symbol(4, 2, 10, 20, 1, 3, -1);
  // The six arguments of a symbol are stored as three pairs in the order given, so a reader of the
  // pairs depends on the argument order of n_data_symbol.
  EXPECT_EQ(pairs_of(0), (std::vector<float>{4, 2, 10, 20, 1, 3}));
  // A bevel mark's point is its pair: n_retpt answers it (not the origin).
  const int m = n_data_bmark1(mark, -1);
  float x = -1, y = -1;
  n_retpt(m, &x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

TEST_F(Items, PolylinePointsAreFiltered) {
  // All five points lie within 0.04 of the first one, the last at about 0.036. Only one point
  // survives, but the item is still a string.
  const float close5[] = {0, 0, 0.01f, 0, 0.02f, 0, 0.01f, 0.01f, 0.03f, 0.02f};
  int k = n_datast1(close5, 5, -1);
  ASSERT_EQ(n_inq_intgm(k), GK_STRING);
  EXPECT_EQ(pairs_of(k), (std::vector<float>{0.03f, 0.02f})) << "the last point replaces the first";

  // (1, 0.01) is only 0.01 from the kept (1, 0) and is dropped. (2.01, 0) is just as close to (2,
  // 0), but as the last point it takes that one's place, so the curve still ends where the caller
  // ended it.
  const float tail[] = {0, 0, 1, 0, 1, 0.01f, 2, 0, 2.01f, 0};
  k = n_datast1(tail, 5, -1);
  EXPECT_EQ(pairs_of(k), (std::vector<float>{0, 0, 1, 0, 2.01f, 0}));

  const float x[] = {0, 0.01f, 0.02f}, y[] = {0, 0, 0};
  k = n_datast_spline1(x, y, 3, -1);
  EXPECT_EQ(n_ret_len_st(k), 3) << "a spline keeps every point";
  // The same arrays that the spline kept whole are thinned to one point here, still counted as a
  // curve of length 1. A call with a single point makes a point item instead.
  k = n_datast1_2(x, y, 3, -1);
  EXPECT_EQ(n_ret_len_st(k), 1);
  k = n_datast1_2(x, y, 1, -1);
  EXPECT_EQ(n_inq_intgm(k), GK_POINT);
}

TEST_F(Items, PartNameIsReplacedInPlace) {
  // Makes new part names upper case. It stays on for the rest of the test, so the lower-case "neu"
  // below shows that a replacement does not go through this conversion.
  set_UserInt(53, 1);
  n_datapt1(0, 0, -1);
  int first = n_data_part_text1(1, 1, 2, 0, 5, 0, 0, u"teil-\u00e4\u00df-\u044f-\u03c9", 1);
  EXPECT_EQ(text_of(first), u"TEIL-\u00c4\u00df-\u042f-\u03a9") << "a new part name follows setting 53";
  n_data_symbol(1, 0, 0, 0, 0, 0, -1);
  // A negative code is how a deleted item looks. Replacing the name must bring the code back to 8,
  // or the new text would stay hidden behind the old deletion.
  n_set_kodgm(first, -8);
  // The symbol made in between is item 2, so getting the same index with a count of 3 proves that
  // the name was overwritten and not appended. The mirror value 1 is taken over, but the pen
  // argument 5 is not: the pen remains 8.
  int again = n_data_part_text1(1, 7, 8, 0.5f, 6, 1, 5, u"neu", 0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(npgeo(), 3);
  EXPECT_EQ(text_of(first), u"neu") << "a replaced name is stored as given";
  EXPECT_EQ(n_inq_kodgm(first), 8);
  EXPECT_EQ(n_inq_pen(first), 8);
  EXPECT_EQ(n_ret_mirror(first), 1);
  // The first number of an entry is the item index plus one, so both entries mean item 1. The
  // point and the symbol were made with -1 as the last argument and leave no entry.
  EXPECT_EQ(journal(), (std::vector<std::pair<int, int>>{{2, 1}, {2, 1}}));

  // The capital of U+00FF is U+0178, outside the Latin-1 range. Subtracting 0x20, which works for
  // U+00F1, would give U+00DF here, the sharp s, which itself has to stay unchanged.
  int up = n_data_part_btext1(0, 0, 0, 5, 0, 0, u"stra\u00dfe \u00f1 \u00ff \u0101", -1);
  EXPECT_EQ(text_of(up), u"STRA\u00dfE \u00d1 \u0178 \u0100");
}

TEST_F(Items, AccessorsOutOfRange) {
  // The sevens and the x characters are marks: a call that writes to its outputs for a bad index
  // would change them and fail the checks at the end of the loop body.
  float x = 7, y = 7, v[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  wchar16 buf[4] = {u'x', u'x', u'x', u'x'};
  // npgeo() is read anew on each pass, so it is 0 on the empty store and 1 once the point exists.
  // Both times it is the first index past the end.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i : {-1, npgeo(), 1000}) {
      SCOPED_TRACE(i);
      EXPECT_EQ(n_inq_intgm(i), -1);
      EXPECT_EQ(n_inq_kodgm(i), -1);
      EXPECT_EQ(n_inq_pen(i), -1);
      EXPECT_EQ(n_get_geoitem(i), nullptr);
      EXPECT_EQ(get_geo_items_g(i), nullptr);
      EXPECT_EQ(n_retst(i, v, v + 4), 0);
      EXPECT_EQ(n_retst_p(i, v), 0);
      EXPECT_EQ(n_ret_len_st(i), 0);
      EXPECT_EQ(n_ret_text(i, buf, &x, &y, &x, &y, 3), 0);
      EXPECT_EQ(n_ret_text_len(i), 0);
      EXPECT_EQ(n_ret_mirror(i), 0);
      EXPECT_EQ(n_retar(i, v, v, v, v, v, v, v), 0.0f);
      n_retpt(i, &x, &y);
      inq_geo_items_g(i, 0, &x, &y);
      EXPECT_EQ(x, 7);
      EXPECT_EQ(y, 7);
      EXPECT_EQ(buf[0], u'x');
    }
    EXPECT_EQ(n_npgeo_a(), pass == 0 ? 0 : 1);
    n_datapt1(1, 2, -1); // second pass: one item present
  }
}

TEST_F(Items, AccessorsReadEachKind) {
  // Keep the order of the reads below: x and y are filled again by each call, and three slots are
  // just enough for the polyline, the longest item read.
  int pt = n_datapt1(1, 2, -1);
  int ln = n_dataln1(1, 2, 3, 4, -1);
  int tx = n_data_part_text1(0, 5, 6, 0.5f, 2, 1, 0, u"Hello", -1);
  const float pl[] = {0, 0, 5, 0, 5, 5};
  int st = n_datast1(pl, 3, -1);
  float x[3] = {}, y[3] = {};
  EXPECT_EQ(n_retst(ln, x, y), 2) << "a line answers its two points";
  EXPECT_EQ(x[1], 3);
  EXPECT_EQ(y[1], 4);
  EXPECT_EQ(n_retst(pt, x, y), 1);
  EXPECT_EQ(n_retst(st, x, y), 3);
  EXPECT_EQ(n_retst(tx, x, y), 0) << "a text has no points";
  inq_geo_items_g(ln, 1, &x[0], &y[0]);
  EXPECT_EQ(x[0], 3);
  inq_geo_items_g(st, 2, &x[0], &y[0]);
  EXPECT_EQ(y[0], 5);
  // A null answer does not mean a bad index, for a line gives it as well. The kind has to be asked
  // separately.
  EXPECT_EQ(get_geo_items_g(ln), nullptr);
  EXPECT_NE(get_geo_items_g(st), nullptr);

  // Room for three characters and the terminator, matching the limit of 3 passed below. The call
  // answers the full length 5, so a caller can tell that "Hel" was cut short.
  wchar16 buf[4];
  float tx_x, tx_y, ang, h;
  EXPECT_EQ(n_ret_text(tx, buf, &tx_x, &tx_y, &ang, &h, 3), 5);
  EXPECT_EQ(std::u16string(buf), u"Hel");
  EXPECT_EQ(tx_x, 5);
  EXPECT_EQ(ang, 0.5f);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(n_ret_text_len(tx), 5);
  // A return of 0 alone does not prove that the item is no arc: a full circle stored with
  // direction 0 answers 0 too, as ArcAcceptance shows.
  EXPECT_EQ(n_retar(ln, x, x, x, x, x, x, x), 0.0f) << "a line is no arc";
}

TEST_F(Items, DeletionForUndo) {
  for (int k = 0; k < 3; ++k) n_datapt1(float(k), 0, -1);
  // 300 less 256 is 44, and deletion turns the sign, which gives the -44 expected below.
  n_set_kodgm(1, 300);
  // The result tells three cases apart: 1 for an item now deleted, 0 for one deleted before, -1
  // for an index out of range. Only the first leaves a journal entry.
  EXPECT_EQ(n_delent1(1, 1), 1);
  EXPECT_EQ(n_inq_kodgm(1), -44);
  EXPECT_EQ(n_delent1(1, 1), 0) << "deleting twice records once";
  EXPECT_EQ(n_delent1(7, 1), -1);
  EXPECT_EQ(journal(), (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(n_npgeo_a(), 2);

  // Also empties the journal, otherwise the entry {2, 1} from above would stand before the three
  // expected below.
  n_geomet_free();
  int sym = n_data_symbol(1, 2, 0, 0, 0, 0, -1);
  n_datapt1(1, 1, -1);
  n_datapt1(2, 2, -1);
  n_datapt1(3, 3, -1);
  // The symbol was made with 1 and 2 as its first values, and the call takes it together with the
  // two items after it. Of four items only the last is left.
  n_delsym1(sym, 0, 1);
  EXPECT_EQ(n_npgeo_a(), 1);
  EXPECT_EQ(journal(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}}));
  // Brings the three deleted items back to a positive code. Item 3 is not touched, so the 15
  // expected of it at the end is the code it got when it was made.
  for (int k = 0; k < 3; ++k) n_set_kodgm(k, 15);
  // With 1 as the second argument the codes become 0, so the former code cannot be had back by
  // turning the sign, as it can after n_delent1.
  n_delsym1(sym, 1, 1);
  EXPECT_EQ(n_inq_kodgm(0), 0);
  EXPECT_EQ(n_inq_kodgm(2), 0);
  EXPECT_EQ(n_inq_kodgm(3), 15);
}

TEST_F(Items, RemovalForGood) {
  n_datapt1(0, 0, 1);
  // The return value is the number of items left, not a success code, so 0 here means an empty
  // store.
  EXPECT_EQ(n_delete_geo_item(0), 0);
  EXPECT_EQ(npgeo(), 0);

  for (int k = 0; k < 4; ++k) n_datapt1(float(k), 0, 1);
  EXPECT_EQ(n_delete_geo_item(9), 4) << "an index out of range removes nothing";
  // The items behind the gap move down by one: the point with x = 2 goes from index 2 to 1. An
  // index held by a caller is stale after this.
  EXPECT_EQ(n_delete_geo_item(1), 3);
  float x, y;
  n_retpt(1, &x, &y);
  EXPECT_EQ(x, 2);
  EXPECT_TRUE(journal().empty()) << "renumbered items: the journal starts afresh";

  n_datapt1(9, 0, 1);
  EXPECT_EQ(n_sqzgeo(), 4);
  EXPECT_TRUE(journal().empty()) << "squeeze resets the journal even when nothing goes";
  // The store holds x = 0, 2, 3, 9 at this point. Deleting items 0 and 2 and squeezing leaves 2
  // and 9, in their old order, at indexes 0 and 1.
  n_delent1(0, 1);
  n_delent1(2, 0);
  EXPECT_EQ(n_sqzgeo(), 2);
  n_retpt(0, &x, &y);
  EXPECT_EQ(x, 2);
  n_retpt(1, &x, &y);
  EXPECT_EQ(x, 9);
  n_delent1(0, 1);
  n_delent1(1, 1);
  EXPECT_EQ(n_sqzgeo(), 0);
  EXPECT_EQ(n_get_geoitem(0), nullptr);
  EXPECT_EQ(n_sqzgeo(), 0);
}

TEST_F(Items, ChangeFlag) {
  n_reset_geo_changed();
  EXPECT_EQ(n_is_geo_changed(), 0);
  n_datapt1(0, 0, -1);
  // This query has a side effect that the next steps rely on: it keeps the item count, so that
  // after the reset the same single item no longer counts as a change.
  EXPECT_EQ(n_is_geo_changed(), 1);
  n_reset_geo_changed();
  EXPECT_EQ(n_is_geo_changed(), 0) << "the count was remembered at the last query";
  n_set_geopen(5, 3);
  EXPECT_EQ(n_is_geo_changed(), 0) << "an index out of range changes nothing";
  n_set_geopen(0, 3);
  EXPECT_EQ(n_is_geo_changed(), 1);
  n_reset_geo_changed();
  // With one item stored, index 5 is out of range for both setters, but only n_set_geopen ignores
  // it quietly.
  n_set_kodgm(5, 3);
  EXPECT_EQ(n_is_geo_changed(), 1) << "setting a code raises the flag in every case";
  n_reset_geo_changed();
  n_force_geo_changed();
  EXPECT_EQ(n_is_geo_changed(), 1);
}

TEST_F(Items, GeocutColours) {
  const float cut[] = {0, 0, 5, 0, 5, 5};
  append_geo_item(GK_CUT, 3, 7, -1);
  n_data_bevelcut1(cut, 3, -1);
  n_data_part_text1(1, 0, 0, 0, 5, 0, 0, u"N", -1);
  n_datapt1(1, 1, -1);
  n_datapt1(2, 2, -1);
  // Item 4 is deleted before the recolouring, so that the last check can show that its code is not
  // overwritten with a positive one.
  n_delent1(4, -1);
  geocut_colors();
  // The call also changes the current code, so items made afterwards get code 17 and, by the table
  // in PenFollowsTheCurrentCode, pen 0.
  EXPECT_EQ(get_koges(), 17);
  EXPECT_EQ(n_inq_kodgm(0), 18);
  EXPECT_EQ(n_inq_kodgm(1), 18);
  EXPECT_EQ(n_inq_kodgm(2), 2);
  EXPECT_EQ(n_inq_kodgm(3), 17);
  EXPECT_LE(n_inq_kodgm(4), 0) << "a deleted item stays deleted";
}

TEST_F(Items, KeptValues) {
  int anchor = 0;
  n_set_lorgin(&anchor);
  // The same address comes back, so the pointer itself is kept and the object behind it must live
  // as long as anyone reads it.
  EXPECT_EQ(n_inq_lorgin(), &anchor);
  setRefresh(3);
  EXPECT_EQ(getRefresh(), 3);
  n_set_geo_limits(1, 2, 3, 4);
  float a, b, c, d;
  getCurLimits(&a, &b, &c, &d);
  EXPECT_EQ(std::vector<float>({a, b, c, d}), std::vector<float>({1, 2, 3, 4}));
}

TEST_F(Items, AppendingKeepsEveryItem) {
  // Growth moves the array; every item keeps its values.
  for (int k = 0; k < 5000; ++k) n_datapt1(float(k), float(-k), -1);
  ASSERT_EQ(npgeo(), 5000);
  float x, y;
  n_retpt(4321, &x, &y);
  // Exact comparison is right here, because a float holds whole numbers of this size without
  // rounding.
  EXPECT_EQ(x, 4321);
  EXPECT_EQ(y, -4321);
}

using ItemsDeathTest = StoreTest;

TEST_F(ItemsDeathTest, FailedGrowthEndsTheProgram) {
  // The block runs in a child process, so neither the allocation fault nor the exit reaches the
  // other tests. Freeing first leaves no array with spare room, so the very first append has to
  // allocate, which is why the message names a size of 1.
  EXPECT_EXIT(
      {
        n_geomet_free();
        bk_set_alloc_fault(0);
        n_datapt1(1, 2, -1);
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "realloc for Geomet.items\\(1\\) failed");
}

TEST_F(Items, ArcAcceptance) {
  struct Case {
    const char* what;
    float arc_setting;
    float r;
    int dir;
    float sx, sy, ex, ey;
    bool stored;
  };
  // Start and end in one point make a full circle only with direction 0. The tiny sweeps differ in
  // their chords: 0.0004 at radius 100 is refused, while 0.09 at radius 1000 is kept, though its
  // angle is only 0.00009.
  const Case cases[] = {
      {"setting below 0.01 keeps 0.05", 0.005f, 0.03f, 1, 0.03f, 0, -0.03f, 0, false},
      {"setting of 0.02 counts", 0.02f, 0.03f, 1, 0.03f, 0, -0.03f, 0, true},
      {"radius below the minimum", 0.05f, 0.04f, 1, 0.04f, 0, -0.04f, 0, false},
      {"full circle with no chord", 0.05f, 5, 0, 5, 0, 5, 0, true},
      {"closed arc with a direction", 0.05f, 5, 1, 5, 0, 5, 0, false},
      {"tiny sweep", 0.05f, 100, 1, 100, 0, 100, 0.0004f, false},
      {"tiny sweep but a long chord", 0.05f, 1000, 1, 1000, 0, 1000, 0.09f, true},
      {"quarter circle", 0.05f, 5, 1, 5, 0, 0, 5, true},
      {"clockwise the long way", 0.05f, 5, -1, 5, 0, 0, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    set_UserReal(47, c.arc_setting);
    int k = n_dataar1(c.r, c.dir, 0, 0, c.sx, c.sy, c.ex, c.ey, -1);
    EXPECT_EQ(k >= 0, c.stored);
    if (k < 0) continue;
    float r, cx, cy, sx, sy, ex, ey;
    EXPECT_EQ(n_retar(k, &r, &cx, &cy, &sx, &sy, &ex, &ey), float(c.dir));
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(ex, c.ex);
    // Pen 4 belongs to code 15 in the table of PenFollowsTheCurrentCode, so this check depends on
    // the current code the test starts with.
    EXPECT_EQ(n_inq_pen(k), 4);
  }
}

TEST_F(Items, CutAndMarkPaths) {
  // An arc in a path takes four pairs after its start point: the FLARC mark, radius and direction,
  // centre, end. With the start that makes the count of 5.
  const float circle[] = {10, 0, FLARC, 0, 10, 0, 0, 0, 10, 0};
  // The second point is only 0.0005 from the first. A cut keeps it and adds two header pairs, 2 +
  // 4 = 6; a mark drops it, which leaves 3.
  const float path[] = {0, 0, 0, 0.0005f, 5, 0, 5, 5};
  struct Case {
    const char* what;
    std::function<int()> make;
    int kind, code, pen, npts;
  };
  const Case cases[] = {
      {"part cut", [&] { return n_data_geocut1(0, path, 4, -1); }, 5, 18, 7, 6},
      {"order cut", [&] { return n_data_geocut1(1, path, 4, -1); }, 15, 18, 12, 6},
      {"cut of a full circle", [&] { return n_data_geocut1(0, circle, 5, -1); }, 5, 18, 7, 19},
      {"mark type 0", [&] { return n_data_geomark1(0, path, 4, -1); }, 7, 8, 10, 3},
      {"order mark", [&] { return n_data_geomark1(1, path, 4, -1); }, 17, 11, 13, 3},
      {"mark type 2", [&] { return n_data_geomark1(2, path, 4, -1); }, 7, 10, 11, 3},
      {"mark type 3", [&] { return n_data_geomark1(3, path, 4, -1); }, 7, 10, 2, 3},
      {"mark of another type", [&] { return n_data_geomark1(9, path, 4, -1); }, 7, 10, 3, 3},
      {"mark of a full circle", [&] { return n_data_geomark1(0, circle, 5, -1); }, 7, 8, 10, 17},
      {"mark without points", [&] { return n_data_geomark1(0, path, 0, -1); }, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    int k = c.make();
    if (c.kind < 0) {
      EXPECT_EQ(k, -1);
      continue;
    }
    EXPECT_EQ(n_inq_intgm(k), c.kind);
    EXPECT_EQ(n_inq_kodgm(k), c.code);
    EXPECT_EQ(n_inq_pen(k), c.pen);
    EXPECT_EQ(n_ret_len_st(k), c.npts);
  }
  n_geomet_free();
  n_data_geocut1(0, circle, 5, -1);
  // The circle gives 19 pairs: two of header and 17 points for 16 sides. So the outline starts at
  // p[4] and its last point is at p[36].
  auto p = pairs_of(0);
  EXPECT_EQ(std::vector<float>(p.begin(), p.begin() + 4), std::vector<float>(4, 0)) << "two zero header pairs";
  EXPECT_NEAR(p[4], 10, 1e-5);
  EXPECT_NEAR(p[36], 10, 1e-5) << "the polygon closes at its start";
  for (size_t k = 4; k < p.size(); k += 2) EXPECT_NEAR(std::hypot(p[k], p[k + 1]), 10, 1e-4);
}

TEST_F(Items, PointsOfAllItems) {
  EXPECT_EQ(n_allgeo_pts(0.1f, 0), 0);
  n_datapt1(0, 0, -1);
  n_dataln1(0, 0, 5, 0, -1);
  const float pl[] = {0, 0, 5, 0, 5, 5};
  n_datast1(pl, 3, -1);
  n_dataar1(5, 1, 0, 0, 5, 0, 0, 5, -1);
  // The expected number comes from the same arc and the same 0.1 as the call under test, so the
  // check holds however finely the arc is divided. The total counts 4 more for the arc besides
  // these points.
  int arc = geo_brkarc_pts(5, 1, 0, 0, 5, 0, 0, 5, 0.1f, 0);
  EXPECT_EQ(n_allgeo_pts(0.1f, 0), 1 + 2 + 3 + 4 + arc);
}
