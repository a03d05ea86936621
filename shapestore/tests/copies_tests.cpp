// Copies of items and geometries: deep copies of every payload kind, the
// copies that drop or keep deleted items, merge and the retrieve conversion.
#include "fixture.h"

namespace {

// One item of every payload kind in the current geometry: point, line,
// little-hole mark, arc, polyline, cut path, symbol, bevel mark and texts.
void fill_every_payload() {
  n_datapt1(1, 2, -1);
  n_dataln1(0, 0, 10, 0, -1);
  stored_little_hole(4, 0.5f, 20, 30);
  stored_arc({5, 1, 0, 0, 5, 0, 0, 5});
  const float pl[] = {0, 0, 5, 0, 5, 5};
  n_datast1(pl, 3, -1);
  const float bev[] = {0, 0, 0, 1, 1, 1, 2, 2};
  n_data_bevelcut1(bev, 4, -1);
  n_data_symbol(2, 0, 7, 8, 1, 2, -1);
  n_data_bmark1(pl, -1);
  n_data_part_text1(0, 1, 2, 0.5f, 3, 1, 0, u"\u00c5ngstr\u00f6m", -1);
  n_data_part_text1(1, 1, 2, 0, 3, 0, 0, u"PART-1", -1);
}

bool same_item(const GEOITEM& a, const GEOITEM& b) {
  if (a.intgm != b.intgm || a.kodgm != b.kodgm || a.pen != b.pen) return false;
  if (geo_is_pair_kind(a.intgm)) {
    if (a.npts != b.npts || a.pts == b.pts) return false;
    return std::equal(a.pts, a.pts + 2 * a.npts, b.pts);
  }
  if (geo_is_text_kind(a.intgm)) {
    if (a.str == b.str || a.reals == b.reals) return false;
    return std::u16string(a.str) == std::u16string(b.str) && a.mirror == b.mirror &&
           std::equal(a.reals, a.reals + 4, b.reals);
  }
  return a.p1x == b.p1x && a.p1y == b.p1y && a.p2x == b.p2x && a.p2y == b.p2y;
}

}  // namespace

using Copies = StoreTest;

TEST_F(Copies, DeepCopyOfEveryPayload) {
  fill_every_payload();
  for (int i = 0; i < npgeo(); ++i) {
    SCOPED_TRACE(n_inq_intgm(i));
    GEOITEM copy;
    copy_geo_item(n_get_geoitem(i), &copy);
    EXPECT_TRUE(same_item(*n_get_geoitem(i), copy));
    geo_free_item(&copy);
  }
  GEOITEM marked = *n_get_geoitem(0);
  marked.intgm = -GK_STRING;
  GEOITEM copy;
  copy_geo_item(&marked, &copy);
  EXPECT_EQ(copy.intgm, -GK_STRING);
  EXPECT_EQ(copy.pts, nullptr) << "a marked item gets no payload";
}

TEST_F(Copies, CopyDropsDeletedItemsAndNodelKeepsThem) {
  fill_every_payload();
  n_set_geo_limits(-1, -2, 3, 4);
  n_delent1(1, 1);
  int items = npgeo();

  GEOMETRY g{};
  g.NumReg = 42;
  copy_geo(&ss::cur(), &g);
  EXPECT_EQ(g.count, items - 1);
  EXPECT_EQ(g.NumReg, 42) << "the target keeps its region number";
  EXPECT_EQ(g.xmin, -1);
  EXPECT_EQ(g.ymax, 4);
  copy_geo(&g, &g);
  EXPECT_EQ(g.count, items - 1) << "copying a geometry onto itself keeps it";
  geo_free(&g);

  n_datapt1(5, 5, 1);
  for (int k = 0; k < 2000; ++k) n_prundo(k % 3 == 0);
  auto saved_journal = journal();
  GEOMETRY rec{};
  copy_geo_nodel(0, &rec);
  EXPECT_EQ(rec.count, items + 1);
  n_datapt1(6, 6, 1);
  n_delent1(0, 1);
  copy_geo_nodel(1, &rec);
  EXPECT_EQ(npgeo(), items + 1);
  EXPECT_LE(n_inq_kodgm(1), 0) << "the deleted item came back deleted";
  EXPECT_EQ(journal(), saved_journal);
  copy_geo_nodel(1, &rec);
  EXPECT_TRUE(journal().empty()) << "the saved journal was handed over once";
  geo_free(&rec);
}

TEST_F(Copies, SaveRestoreAndMerge) {
  fill_every_payload();
  ss::cur().NumReg = 7;
  GEOMETRY saved{};
  save_Geometry(&saved);
  EXPECT_TRUE(journal().empty());
  n_geomet_free();
  n_datapt1(0, 0, 1);
  restore_Geometry(&saved);
  EXPECT_EQ(npgeo(), saved.count);
  EXPECT_EQ(geoNumReg(), 7);
  EXPECT_TRUE(journal().empty());
  for (int i = 0; i < saved.count; ++i) EXPECT_TRUE(same_item(saved.items[i], *n_get_geoitem(i)));

  GEOMETRY target{};
  target.xmin = -5;
  target.ymin = 0;
  target.xmax = 0;
  target.ymax = 0;
  saved.xmin = 1;
  saved.ymin = 1;
  saved.xmax = 9;
  saved.ymax = 9;
  merge_geo(&saved, &target);
  EXPECT_EQ(target.count, saved.count);
  EXPECT_EQ(std::vector<float>({target.xmin, target.ymin, target.xmax, target.ymax}),
            std::vector<float>({-5, 0, 9, 9}))
      << "the limits widen from the target's own";
  merge_geo(&target, &target);
  EXPECT_EQ(target.count, 2 * saved.count) << "merging a geometry with itself doubles it";

  int before = npgeo();
  merge_Geometry(&saved);
  merge_geometry(&saved);
  EXPECT_EQ(npgeo(), before + 2 * saved.count);
  n_datapt1(1, 1, -1);
  EXPECT_EQ(npgeo(), before + 2 * saved.count + 1) << "appending after a merge";
  geo_free(&saved);
  geo_free(&target);
}

TEST_F(Copies, RetrieveShowsSpecialTextsAsQuestionMarks) {
  n_datapt1(0, 0, -1);
  const struct {
    int shown;
    std::u16string text;
  } cases[] = {{3, u"???"}, {0, u""}, {-4, u""}};
  for (auto& c : cases) {
    int k = n_data_part_text1(0, 1, 2, 0.3f, 4, 1, 6, u"secret", -1);
    GEOITEM* it = n_get_geoitem(k);
    it->intgm = GK_SPECTEXT;
    it->shown = int16_t(c.shown);
  }
  n_set_kodgm(0, 0);
  GEOMETRY out{};
  convert_geometry_for_retrieve(&out);
  ASSERT_EQ(out.count, 3) << "an item with code 0 is left out";
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(cases[k].shown);
    const GEOITEM& it = out.items[k];
    EXPECT_EQ(it.intgm, GK_TEXT);
    EXPECT_EQ(std::u16string(it.str), cases[k].text);
    EXPECT_EQ(it.len, int(cases[k].text.size()) + 1);
    EXPECT_EQ(it.shown, it.len);
    EXPECT_EQ(it.pen, 6);
    EXPECT_EQ(it.mirror, 1);
    EXPECT_EQ(it.reals[3], 4);
  }
  geo_free(&out);
}
