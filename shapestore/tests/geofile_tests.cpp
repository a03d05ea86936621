// Geometry blocks and files: round trips of every kind in both encodings,
// the line layout, old versions and texts of 1994, refusal of damaged files
// without loss of the current geometry, and duplicate removal.
#include <filesystem>

#include "fixture.h"

namespace {

std::string user_path(const std::string& name) { return vxtest::u8(get_global_path(VXF_USER)) + "/" + name; }
std::u16string u16(const std::string& s) { return bk::from_utf8(s); }

void fill_every_kind() {
  n_datapt1(1.5f, -2.25f, -1);
  n_dataln1(0, 0, 10, 20, -1);
  stored_little_hole(4, 0.5f, 20, 30);
  stored_arc({5, -1, 0, 0, 5, 0, 0, 5});
  const float pl[] = {0, 0, 5, 0, 5, 5, 1e25f, 0, 2, 1, 5, 7, 5, 9};
  n_datast_spline1(std::vector<float>{0, 5, 5}.data(), std::vector<float>{0, 0, 5}.data(), 3, -1);
  n_data_bevelcut1(pl, 7, -1);
  int cut = append_geo_item(GK_ORDCUT, 18, 12, -1);
  GEOITEM* it = n_get_geoitem(cut);
  it->pts = static_cast<float*>(utl_malloc(14 * sizeof(float)));
  std::copy(pl, pl + 14, it->pts);
  it->npts = 7;
  n_data_symbol(2, 0, 7, 8, 1, 2, -1);
  n_data_bmark1(pl + 2, -1);
  n_data_part_text1(0, 1, 2, 0.5f, 3, 1, 0, u"\u00c5ngstr\u00f6m \u4e2d\u6587 \U0001F600", -1);
  n_data_part_text1(1, 1, 2, 0, 3, 0, 0, u"PART-1", -1);
  n_data_ord_text1(4, 5, 0, 2, u"order \u00e9", -1);
  n_data_part_btext1(4, 5, 0, 2, 0, 0, u"\u0444\u0430\u0431\u0440\u0438\u043a\u0430", -1);
  int sp = n_data_part_text1(0, 1, 1, 0, 2, 0, 0, u"hidden", -1);
  n_get_geoitem(sp)->intgm = GK_SPECTEXT;
  n_get_geoitem(sp)->shown = 3;
  append_geo_item(42, 3, 1, -1); // an unknown kind keeps its header only
  n_delent1(0, -1);               // deleted items are written too
}

// A snapshot of every item's values to compare geometries by.
struct Snap {
  int kind, code, pen;
  std::vector<float> values;
  std::u16string text;
  bool operator==(const Snap&) const = default;
};

std::vector<Snap> snap(const GEOMETRY& g) {
  std::vector<Snap> r;
  for (int i = 0; i < g.count; ++i) {
    const GEOITEM& it = g.items[i];
    Snap s{it.intgm, it.kodgm, it.pen, {}, {}};
    if (geo_is_pair_kind(it.intgm)) {
      s.values.assign(it.pts, it.pts + 2 * it.npts);
    } else if (geo_is_text_kind(it.intgm)) {
      s.values.assign(it.reals, it.reals + 4);
      s.values.push_back(it.shown);
      s.values.push_back(it.mirror);
      s.values.push_back(it.len);
      s.text = it.str;
    } else if (it.intgm == GK_POINT || it.intgm == GK_LINE || it.intgm == GK_LITTLEHOLE) {
      s.values = {it.p1x, it.p1y, it.p2x, it.p2y};
      if (it.intgm == GK_POINT) s.values.resize(2);
    }
    r.push_back(s);
  }
  return r;
}

}  // namespace

class GeoFile : public StoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(GeoFile, RoundTripOfEveryKind) {
  set_UserInt(55, GetParam());
  fill_every_kind();
  n_set_geo_limits(-1.5f, -2, 30.25f, 40);
  ss::cur().NumReg = 12;
  // Duplicate removal and squeeze run before writing; keep no duplicates here.
  n_sqzgeo();
  auto before = snap(ss::cur());
  ASSERT_EQ(n_wrgeo(0, u"ROUND.VXO"), 0);
  std::string bytes = vxtest::read_bytes(user_path("ROUND.VXO"));
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2) == "\xFF\xFE", GetParam() == 0) << "UTF-16 files start with a byte-order mark";

  n_geomet_free();
  n_datapt1(99, 99, -1);
  ASSERT_EQ(n_regeo(u"ROUND.VXO"), 0);
  EXPECT_EQ(snap(ss::cur()), before);
  EXPECT_EQ(geoNumReg(), 12);
  float x0, y0, x1, y1;
  getCurLimits(&x0, &y0, &x1, &y1);
  EXPECT_EQ(std::vector<float>({x0, y0, x1, y1}), std::vector<float>({-1.5f, -2, 30.25f, 40}));
}

TEST_P(GeoFile, TabSeparatedRoundTrip) {
  set_UserInt(55, GetParam());
  fill_every_kind();
  n_set_geo_limits(-1.5f, -2, 30.25f, 40);
  std::u16string path = u16(user_path("ORDER.TXT"));
  BkFile* f = FileCreateText(path.c_str(), GetParam());
  ASSERT_TRUE(f);
  FileWriteBOM(f);
  EXPECT_EQ(write_current_geoIO(f), 1);
  GEOITEM single = *n_get_geoitem(1);
  EXPECT_EQ(write_geo_itemIO(f, &single, 77), 1);
  ASSERT_EQ(FileClose(f), 0);

  f = FileOpenText(path.c_str(), 0);
  GEOMETRY g{};
  EXPECT_EQ(read_geoIO(f, &g), 1);
  GEOITEM one;
  EXPECT_EQ(read_geo_itemIO(f, &one), 1);
  FileClose(f);
  EXPECT_EQ(snap(g), snap(ss::cur()));
  EXPECT_EQ(g.xmax, 30.25f);
  GEOMETRY wrap{0, 1, 0, 0, 0, 0, &one};
  EXPECT_EQ(snap(wrap), (std::vector<Snap>{snap(ss::cur())[1]}));
  geo_free(&g);
  geo_free_item(&one);
}

INSTANTIATE_TEST_SUITE_P(Encodings, GeoFile, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Plain" : "Utf16"; });

using GeoLayout = StoreTest;

TEST_F(GeoLayout, LinesOfEachKind) {
  std::u16string path = u16(user_path("LAYOUT.TXT"));
  BkFile* f = FileCreateText(path.c_str(), 1);
  n_dataln1(1, 2, 3, 4, -1);
  const float pair[] = {6, 7};
  n_data_bmark1(pair, -1);
  int t = n_data_part_text1(0, 1, 2, 0, 5, 0, 0, u"AB  ", -1);
  GEOITEM* it = n_get_geoitem(t);
  utl_free(it->str);
  it->str = static_cast<wchar16*>(utl_malloc(8 * sizeof(wchar16)));
  std::copy_n(u"AB\0XYZ\0", 8, it->str);
  it->len = 7;
  stored_little_hole(0, 0, 20, 30);
  write_current_geo(1, f);
  FileClose(f);
  EXPECT_EQ(n_get_geoitem(t)->len, 3) << "the text's length follows its string";
  std::string expect =
      "\t4 0.000000           0       1e+25       1e+25 0 1\r\n"
      "\t\t2 15 4 0 0\r\n"
      "\t\t\t          3\t          4\r\n"
      "\t\t\t          1\t          2\r\n"
      "\t\t21 8 10 1 1\r\n"
      "\t\t\t          6\t          7\r\n"
      "\t\t8 8 9 2 3\r\n"
      "\t\t3 0 0\r\n"
      "\t\t\t          1\t          2\r\n"
      "\t\t\t          0\t          5\r\n"
      "AB\r\n"
      "\t\t11 8 3 3 3\r\n"
      "\t\t\t         20\t         30\r\n"
      "\t\t\t          0\t          0\r\n";
  EXPECT_EQ(vxtest::read_bytes(user_path("LAYOUT.TXT")), expect);
}

TEST_F(GeoLayout, LineBreakInATextKeepsTheFileReadable) {
  n_data_part_text1(0, 1, 2, 0, 5, 0, 0, u"two\r\nlines", -1);
  ASSERT_EQ(n_wrgeo(0, u"BREAK.VXO"), 0);
  ASSERT_EQ(n_regeo(u"BREAK.VXO"), 0);
  EXPECT_EQ(text_of(0), u"two  lines");
}

namespace {

// Writes an ASCII geometry file into the User folder.
void put(const std::string& name, const std::string& text) { vxtest::write_bytes(user_path(name), text); }

const char* kItemLine = "\t\t1 15 4 0 0\r\n\t\t\t1\t2\r\n";

}  // namespace

TEST_F(GeoLayout, VersionsOfGeometryFiles) {
  struct Case {
    const char* version;
    int result;
  };
  const Case cases[] = {{"981210", 0}, {"942606", 0}, {"931012", 0}, {"931011", 2}, {"900101", 2},
                        {"20300101", 0}, {"abc", 1}, {"", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    n_geomet_free();
    n_datapt1(5, 5, -1);
    put("V.VXO", std::string(c.version) + "\r\n\t1 0 0 1 1 0 1\r\n" + kItemLine);
    EXPECT_EQ(n_regeo(u"V.VXO"), c.result);
    float x, y;
    n_retpt(0, &x, &y);
    EXPECT_EQ(x, c.result == 0 ? 1 : 5) << "a refused file leaves the drawing as it was";
  }
  EXPECT_EQ(n_regeo(u"NO_SUCH_FILE.VXO"), 1);
  EXPECT_EQ(npgeo(), 1);
}

TEST_F(GeoLayout, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    std::string body;
    int result;
  };
  const std::string head = "981210\r\n";
  const Case cases[] = {
      {"count zero", "\t0 0 0 1 1 0 1\r\n", 0},
      {"one empty line before an item", "\t1 0 0 1 1 0 1\r\n\r\n" + std::string(kItemLine), 0},
      {"two empty lines before an item", "\t1 0 0 1 1 0 1\r\n\r\n\r\n" + std::string(kItemLine), 3},
      {"short header", "\t1 0 0 1 1\r\n" + std::string(kItemLine), 3},
      {"truncated", "\t2 0 0 1 1 0 1\r\n" + std::string(kItemLine) + "\t\t2 15 4 1 1\r\n\t\t\t1\t2\r\n", 3},
      {"count beyond a million", "\t2000000 0 0 1 1 0 1\r\n" + std::string(kItemLine), 3},
      {"pairs beyond a million", "\t1 0 0 1 1 0 1\r\n\t\t4 15 4 0 2000000\r\n\t\t\t1\t2\r\n", 3},
      {"no pairs", "\t1 0 0 1 1 0 1\r\n\t\t4 15 4 0 0\r\n", 3},
      {"short coordinate line", "\t1 0 0 1 1 0 1\r\n\t\t1 15 4 0 0\r\n\t\t\t1\r\n", 3},
      {"text without length", "\t1 0 0 1 1 0 1\r\n\t\t8 8 9 0 0\r\n\t\t0 0 0\r\n\t\t\t0\t0\r\n\t\t\t0\t5\r\nX\r\n", 3},
      {"text without string", "\t1 0 0 1 1 0 1\r\n\t\t8 8 9 0 0\r\n\t\t2 0 0\r\n\t\t\t0\t0\r\n\t\t\t0\t5\r\n", 3},
      {"header of letters", "\tmany 0 0 1 1 0 1\r\n", 3},
      {"sound arc", "\t1 0 0 1 1 0 1\r\n\t\t3 15 4 0 4\r\n\t\t\t5\t-1\r\n\t\t\t0\t0\r\n\t\t\t5\t0\r\n\t\t\t0\t5\r\n",
       0},
      {"arc direction beyond the int range",
       "\t1 0 0 1 1 0 1\r\n\t\t3 15 4 0 4\r\n\t\t\t5\t-3e+38\r\n\t\t\t0\t0\r\n\t\t\t5\t0\r\n\t\t\t0\t5\r\n", 3},
      {"arc direction not a number",
       "\t1 0 0 1 1 0 1\r\n\t\t3 15 4 0 4\r\n\t\t\t5\tnan\r\n\t\t\t0\t0\r\n\t\t\t5\t0\r\n\t\t\t0\t5\r\n", 3},
      // Kinds and codes are negated to mark items: the int's lowest value
      // and values beyond the int are damage, as is a pen beyond 16 bits.
      {"kind at the lowest int", "\t1 0 0 1 1 0 1\r\n\t\t-2147483648 15 4 0 1\r\n\t\t\t1\t2\r\n", 3},
      {"kind beyond the int range", "\t1 0 0 1 1 0 1\r\n\t\t2147483648 15 4 0 1\r\n\t\t\t1\t2\r\n", 3},
      {"code beyond the int range", "\t1 0 0 1 1 0 1\r\n\t\t1 -6442450944 4 0 0\r\n\t\t\t1\t2\r\n", 3},
      {"pen beyond 16 bits", "\t1 0 0 1 1 0 1\r\n\t\t1 15 70000 0 0\r\n\t\t\t1\t2\r\n", 3},
      {"arc of two pairs", "\t1 0 0 1 1 0 1\r\n\t\t3 15 4 0 2\r\n\t\t\t5\t1\r\n\t\t\t0\t0\r\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    n_datapt1(5, 5, -1);
    n_datapt1(6, 6, -1);
    vxtest::host().shown.clear();
    put("D.VXO", head + c.body);
    EXPECT_EQ(n_regeo(u"D.VXO"), c.result);
    if (c.result == 0) continue;
    EXPECT_EQ(npgeo(), 2) << "the drawing was left as it was";
    EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(19303)));
  }
}

TEST_F(GeoLayout, TextsOf1994) {
  struct Case {
    const char* what;
    long version;
    std::string lines;
    std::u16string text;
    int shown;
  };
  const std::string reals = "\t\t\t1\t2\r\n\t\t\t0\t5\r\n";
  const Case cases[] = {
      {"after 19 February: shown has its own line", 940301,
       "\t\t8 8 9 0 4\r\n2\r\n" + reals + "65 66\r\n67 32\r\n", u"ABC", 2},
      {"before 19 February: shown is the kind", 940101, "\t\t8 8 9 0 4\r\n" + reals + "65 66\r\n200 68\r\n",
       u"AB", 8},
      {"kind 28 reads shown from the next line", 931201, "\t\t28 8 9 0 3\r\n5\r\n" + reals + "72 73\r\n", u"HI", 5},
      {"no characters", 940101, "\t\t8 8 9 0 2\r\n" + reals, u"", 8},
      {"a code that is no number ends the text", 940101, "\t\t8 8 9 0 4\r\n" + reals + "65 nan\r\n67 68\r\n",
       u"A", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("OLD.TXT", c.lines);
    BkFile* f = FileOpenText(u16(user_path("OLD.TXT")).c_str(), 0);
    GEOITEM it;
    ASSERT_EQ(read_geo_item(f, c.version, &it), 1);
    FileClose(f);
    EXPECT_EQ(std::u16string(it.str), c.text);
    EXPECT_EQ(it.shown, c.shown);
    EXPECT_EQ(it.reals[3], 5);
    geo_free_item(&it);
  }
  put("OLD.TXT", "\t\t8 8 9 0 1\r\n" + reals);
  BkFile* f = FileOpenText(u16(user_path("OLD.TXT")).c_str(), 0);
  GEOITEM it;
  EXPECT_EQ(read_geo_item(f, 940101, &it), 0) << "one pair leaves no room for a text";
  FileClose(f);
  for (const char* pairs : {"16386", "9223372036854775807"}) {
    put("OLD.TXT", "\t\t8 8 9 0 " + std::string(pairs) + "\r\n" + reals);
    f = FileOpenText(u16(user_path("OLD.TXT")).c_str(), 0);
    EXPECT_EQ(read_geo_item(f, 940101, &it), 0) << pairs << " pairs: a text longer than 16 bits";
    FileClose(f);
  }
}

TEST_F(GeoLayout, FailedWriteKeepsTheOldFile) {
  n_datapt1(1, 1, -1);
  ASSERT_EQ(n_wrgeo(0, u"KEEP.VXO"), 0);
  std::string good = vxtest::read_bytes(user_path("KEEP.VXO"));
  for (int k = 0; k < 200; ++k) n_datapt1(float(k), 2, -1);
  bk_set_write_fault(100);
  EXPECT_NE(n_wrgeo(0, u"KEEP.VXO"), 0);
  bk_set_write_fault(-1);
  EXPECT_EQ(vxtest::read_bytes(user_path("KEEP.VXO")), good);
}

TEST_F(GeoLayout, WritesIntoAnotherFolder) {
  n_datapt1(1, 1, -1);
  ASSERT_EQ(n_wrgeo(VXF_GEOCUT, u"G1.VXO"), 0);
  std::string path = vxtest::u8(get_global_path(VXF_GEOCUT)) + "/G1.VXO";
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(GeoLayout, DamagedTabSeparatedBlocks) {
  const char* cases[] = {
      "1\t0\t0\r\n",                                     // second block line missing
      "-1\t0\t0\r\n1\t1\t0\r\n",                         // negative count
      "2000000\t0\t0\r\n1\t1\t0\r\n",                    // count beyond a million
      "1\t0\t0\r\n1\t1\t0\r\n4\t15\t4\r\n0\t0\r\n",       // no pairs
      "1\t0\t0\r\n1\t1\t0\r\n8\t8\t9\r\n0\t0\r\n0\t0\t0\r\n", // text of length 0
      "1\t0\t0\r\n1\t1\t0\r\n2\t15\t4\r\n0\t0\r\n1\t2\r\n", // line without its start
      "1\t0\t0\r\n1\t1\t0\r\n3\t15\t4\r\n0\t4\r\n5\t3e+09\r\n0\t0\r\n5\t0\r\n0\t5\r\n", // arc direction
      "1\t0\t0\r\n1\t1\t0\r\n-2147483648\t15\t4\r\n0\t0\r\n",   // kind without a negation
      "1\t0\t0\r\n1\t1\t0\r\n1\t-2147483648\t4\r\n0\t0\r\n1\t2\r\n", // code without a negation
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    put("IO.TXT", c);
    BkFile* f = FileOpenText(u16(user_path("IO.TXT")).c_str(), 0);
    GEOMETRY g{};
    EXPECT_EQ(read_geoIO(f, &g), 0);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.items, nullptr);
    FileClose(f);
  }
}

TEST_F(GeoLayout, DuplicatesAreRemovedBeforeWriting) {
  struct Case {
    const char* what;
    std::function<void()> make;
    bool duplicate;
  };
  const float poly[] = {0, 0, 5, 0, 5, 5};
  const float back[] = {5, 5, 5, 0, 0, 0};
  const float other[] = {5, 5, 4, 1, 0, 0};
  auto arc = [](float dir, float sx, float sy, float ex, float ey) { stored_arc({5, dir, 0, 0, sx, sy, ex, ey}); };
  const Case cases[] = {
      {"points within the tolerance", [] { n_datapt1(1, 1, -1); n_datapt1(1.009f, 0.995f, -1); }, true},
      {"points apart", [] { n_datapt1(1, 1, -1); n_datapt1(1.02f, 1, -1); }, false},
      {"lines in the same order", [] { n_dataln1(0, 0, 5, 5, -1); n_dataln1(0.005f, 0, 5, 5, -1); }, true},
      {"lines reversed", [] { n_dataln1(0, 0, 5, 5, -1); n_dataln1(5, 5, 0, 0, -1); }, true},
      {"arcs of one direction", [&] { arc(1, 5, 0, 0, 5); arc(1, 5, 0, 0, 5); }, true},
      {"arcs of opposite directions", [&] { arc(1, 5, 0, 0, 5); arc(-1, 0, 5, 5, 0); }, true},
      {"arcs of opposite directions not reversed", [&] { arc(1, 5, 0, 0, 5); arc(-1, 5, 0, 0, 5); }, false},
      {"polylines reversed", [&] { n_datast1(poly, 3, -1); n_datast1(back, 3, -1); }, true},
      {"polylines whose ends agree", [&] { n_datast1(poly, 3, -1); n_datast1(other, 3, -1); }, false},
      {"texts never", [] {
         n_data_part_text1(0, 0, 0, 0, 1, 0, 0, u"a", -1);
         n_data_part_text1(0, 0, 0, 0, 1, 0, 0, u"a", -1);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    c.make();
    auto before = snap(ss::cur());
    EXPECT_EQ(n_del_double_geo(), c.duplicate ? 1 : 0);
    EXPECT_GT(n_inq_kodgm(0), 0) << "the first stays";
    EXPECT_EQ(n_inq_kodgm(1) > 0, !c.duplicate);
    // Nothing else changes: a polyline that is no duplicate keeps its direction.
    before[1].code = n_inq_kodgm(1);
    EXPECT_EQ(snap(ss::cur()), before);
  }
  n_geomet_free();
  n_datast1(poly, 3, -1);
  n_datapt1(1, 1, -1);
  n_datast1(back, 3, -1);
  n_datapt1(1, 1, -1);
  ASSERT_EQ(n_wrgeo(0, u"DUP.VXO"), 0);
  EXPECT_EQ(npgeo(), 2) << "saving squeezes the duplicates away";
}
