// The data base in memory and its file "BEVEL.VXO": writing and reading back
// both bases, the older layouts, storing records by their set, the backup,
// and damaged files.
#include <sys/stat.h>

#include <cstdio>
#include <sstream>

#include "bev_fixture.h"

using namespace bevtest;

namespace {

// One base of an old file: material "STEEL", machine "M1", one set of 10 mm
// and one pool entry laid out as the version wrote it. curve_n values per
// curve (1..n), kerf_cols values per kerf row, adjust_n points of Adjust.
std::string old_file(long version, int curve_n, bool height_curve, int kerf_cols, bool height_list, bool adjust,
                     int adjust_n) {
  std::ostringstream o;
  o << version << "\n";
  // The current layout has both bases: an empty inch base first.
  if (version >= 20021231)
    o << "Inch Data Base\nX\nY\n 0.0\nMATERIALS\n 0\nMACHINE NAMES\n 0\nMATERIAL/THICK/MACHINE SETS\n 0\n"
         "VALUES POOL\n 0 0\nMm Data Base\n";
  o << "STEEL\nM1\n 10.0000 \nMATERIALS\n 1\nSTEEL\nMACHINE NAMES\n 1\nM1\n";
  o << "MATERIAL/THICK/MACHINE SETS\n 1\n 0 10.0000 0 0\nVALUES POOL\n 1 1\n@\n 1.0000 10.0000\n";
  for (int k = 0; k < 4; ++k) {
    if (k == 3 && !height_curve) continue;
    o << " " << curve_n << "\n";
    for (int i = 0; i < curve_n; i += 2) o << " " << (i + 1) << " " << (i + 1 < curve_n ? i + 2 : 0) << "\n";
  }
  o << " 10 8\n";
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 8; c += 2) o << " " << r << " " << r << "\n";
  o << " 10 " << (version < 20000615 ? 8 : kerf_cols) << "\n";
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c + 1 < kerf_cols; c += 2) o << " 1.5 1.5\n";
    if (kerf_cols % 2) o << " 2.5\n";
  }
  for (int l = 0; l < 7; ++l) {
    if (l == 3 && !height_list) continue;
    if (l == 6 && !adjust) continue;
    const int n = l == 6 ? adjust_n : 2;
    o << " " << n << "\n";
    if (n == 0) continue;
    o << " 1.0000\n";
    for (int i = 0; i < n; ++i) o << " " << (-45 + 5 * i) << " " << (i + 1) << "\n";
  }
  return o.str();
}

BevelBase& base(int i) { return bev::st().db->base[i]; }

}  // namespace

// Both bases round trip through the file; the unit flag picks its own base
// and header set, and the bases never mix.
TEST_F(BevTest, FileRoundTripKeepsBothBasesApart) {
  empty_data_base();
  // Millimetres: base 1.
  set_current(u"STEEL", 10, u"PLASMA");
  BevelParams mm = sample_record();
  ASSERT_EQ(store_params(u"STEEL", 10, u"PLASMA", &mm), 0);
  ASSERT_EQ(write_binfo(), 0);
  // Inches: base 0, another set.
  set_UserMilim(0);
  select_unit_base();
  set_current(u"ALU", 5, u"LASER");
  BevelParams in = sample_record(100);
  ASSERT_EQ(store_params(u"ALU", 5, u"LASER", &in), 0);
  ASSERT_EQ(write_binfo(), 0);
  EXPECT_FALSE(exists(u"Bevel"));

  bev_info_free();
  bev::reset_state();
  read_bevel_data_base();
  // The inch flag: base 0 with its header set, loaded as the current record.
  EXPECT_EQ(bev::st().material, u"ALU");
  EXPECT_EQ(bev::st().machine, u"LASER");
  EXPECT_FLOAT_EQ(bev::st().thickness, 5);
  EXPECT_EQ(bev::st().pool_index, 0);
  EXPECT_FLOAT_EQ(bev::st().record.curve[0].v[0], 110);
  EXPECT_EQ(base(0).materials, std::vector<std::u16string>{u"ALU"});
  EXPECT_EQ(base(1).materials, std::vector<std::u16string>{u"STEEL"});

  const BevelParams& back = base(1).pool.at(0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(back.curve[k].count, 7);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(back.curve[k].v[i], mm.curve[k].v[i], 1e-4);
  }
  EXPECT_EQ(back.kerf.cols, 9);
  for (int i = 0; i < 90; ++i) {
    EXPECT_NEAR(back.angle.v[i], mm.angle.v[i], 1e-4) << i;
    EXPECT_NEAR(back.kerf.v[i], mm.kerf.v[i], 1e-4) << i;
  }
  EXPECT_EQ(back.list[BEV_LIST_FEEDRATE].count(), 7);
  EXPECT_FLOAT_EQ(back.list[BEV_LIST_FEEDRATE].xscale, 0.5f);
  EXPECT_FLOAT_EQ(back.tolerance_angle, 1.5f);
  EXPECT_FLOAT_EQ(back.actual_thickness, 9.5f);

  // The millimetre flag selects base 1 and its own header set.
  set_UserMilim(1);
  bev_info_free();
  read_bevel_data_base();
  EXPECT_EQ(bev::st().material, u"STEEL");
  EXPECT_FLOAT_EQ(bev::st().record.curve[0].v[0], 10);
}

// The written bytes: UTF-16LE with a BOM, CR LF, the version, both base
// titles and sections, number formats, the kerf row of 9 values as four
// pairs and one single value, and the font.
TEST_F(BevTest, FileGoldenLayout) {
  empty_data_base();
  set_current(u"STEEL", 10, u"PLASMA");
  BevelParams r;
  for (int c = 0; c < 9; ++c) r.kerf.set(0, c, float(c + 1));
  r.curve[0].v[6] = 7;
  ASSERT_EQ(store_params(u"STEEL", 10, u"PLASMA", &r), 0);
  ASSERT_EQ(write_binfo(), 0);
  const std::string bytes = vxtest::read_bytes(post8(u"BEVEL.VXO"));
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::string t = file_text();
  const std::string head =
      "20021231\r\nInch Data Base\r\n" + vxtest::u8(get_UserMaterial(0)) + "\r\n" + vxtest::u8(get_UserMacName(0)) +
      "\r\n       0.0000 \r\nMATERIALS\r\n 0\r\nMACHINE NAMES\r\n 0\r\nMATERIAL/THICK/MACHINE SETS\r\n 0\r\n"
      "VALUES POOL\r\n      0      0\r\nMm Data Base\r\nSTEEL\r\nPLASMA\r\n      10.0000 \r\nMATERIALS\r\n 1\r\n"
      "STEEL\r\nMACHINE NAMES\r\n 1\r\nPLASMA\r\nMATERIAL/THICK/MACHINE SETS\r\n 1\r\n"
      "      0      10.0000      0      0\r\nVALUES POOL\r\n      1      1\r\n@\r\n"
      "       1.0000         0.0000\r\n 7\r\n       0.0000         0.0000\r\n       0.0000         0.0000\r\n"
      "       0.0000         0.0000\r\n       7.0000         0.0000\r\n";
  EXPECT_EQ(t.substr(0, head.size()), head);
  const std::string kerf_row =
      "     10      9\r\n       1.0000         2.0000\r\n       3.0000         4.0000\r\n"
      "       5.0000         6.0000\r\n       7.0000         8.0000\r\n       9.0000 \r\n";
  EXPECT_NE(t.find(kerf_row), std::string::npos) << t;
  const std::string tail = " 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\nArial\r\n 2\r\n 900\r\n 0\r\n 0\r\n 0\r\n";
  ASSERT_GE(t.size(), tail.size());
  EXPECT_EQ(t.substr(t.size() - tail.size()), tail);

  // And reads back unchanged.
  bev_info_free();
  read_bevel_data_base();
  for (int c = 0; c < 9; ++c) EXPECT_FLOAT_EQ(base(1).pool.at(0).kerf.at(0, c), float(c + 1));
}

// The older layouts, one row each.
TEST_F(BevTest, FileOlderVersions) {
  struct Case {
    long version;
    int curve_n;
    bool height_curve;
    int kerf_cols;
    bool height_list, adjust;
    int adjust_n;
    std::vector<float> current;  // the Current curve as read
    bool height_zero;
    int adjust_count;
  } cases[] = {
      // Both sides, the current layout; an Adjust of 5 points becomes 19.
      {20021231, 7, true, 9, true, true, 5, {1, 2, 3, 4, 5, 6, 7}, false, 19},
      // Positive side only: mirrored into 7 values, Height read as zeros.
      {20021224, 4, true, 9, true, true, 19, {4, 3, 2, 1, 2, 3, 4}, true, 19},
      // No Height list before 20021215.
      {20021214, 4, true, 9, false, true, 0, {4, 3, 2, 1, 2, 3, 4}, true, 0},
      // No Height curve before 20000616.
      {20000615, 4, false, 9, false, true, 0, {4, 3, 2, 1, 2, 3, 4}, true, 0},
      // 8 kerf values a row, no Adjust list, the other lists dropped.
      {20000614, 4, false, 8, false, false, 0, {4, 3, 2, 1, 2, 3, 4}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    write_file(old_file(c.version, c.curve_n, c.height_curve, c.kerf_cols, c.height_list, c.adjust, c.adjust_n));
    bev_info_free();
    bev::reset_state();
    ASSERT_EQ(read_bevel_data_base(), 0);
    ASSERT_FALSE(bev::st().refused) << vxtest::u8(vxtest::host().shown.empty() ? u"" : vxtest::host().shown.back().text);
    // Files before 20021231 hold one base, read as base 0.
    const int b = c.version >= 20021231 ? 1 : 0;
    ASSERT_EQ(base(b).pool.size(), 1u);
    const BevelParams& e = base(b).pool[0];
    ASSERT_EQ(e.curve[0].count, 7);
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(e.curve[0].v[i], c.current[size_t(i)]) << i;
    EXPECT_EQ(e.curve[3].count, 7);
    if (c.height_zero)
      for (int i = 0; i < 7; ++i) EXPECT_EQ(e.curve[3].v[i], 0) << i;
    EXPECT_EQ(e.kerf.cols, 9);
    EXPECT_FLOAT_EQ(e.kerf.at(3, 7), 1.5f);
    EXPECT_FLOAT_EQ(e.kerf.at(3, 8), c.version < 20000615 ? 0.0f : 2.5f);
    EXPECT_EQ(e.list[BEV_LIST_ADJUST].count(), c.adjust_count);
    if (c.adjust_count == 19) {
      EXPECT_FLOAT_EQ(e.list[BEV_LIST_ADJUST].pts[0].y, 1);
      EXPECT_FLOAT_EQ(e.list[BEV_LIST_ADJUST].pts[18].x, 45);
    }
    if (c.adjust_n == 5) EXPECT_FLOAT_EQ(e.list[BEV_LIST_ADJUST].pts[5].y, 0);
    EXPECT_EQ(e.list[BEV_LIST_CURRENT].count(), c.version < 20000615 ? 0 : 2);
    if (b == 0) {
      EXPECT_TRUE(base(1).materials.empty());
      EXPECT_FLOAT_EQ(base(1).header_thickness, -1.0f);
    }
  }
}

// store_params appends names, an entry and a set once; a thickness within
// 0.0005 mm overwrites that entry. An all-zero record is not stored.
TEST_F(BevTest, StoreParamsAppendsThenOverwrites) {
  empty_data_base();
  BevelParams r = sample_record();
  ASSERT_EQ(store_params(u"STEEL", 10, u"PLASMA", &r), 0);
  BevelBase* b = bev::current_base();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->materials.size(), 1u);
  EXPECT_EQ(b->machines.size(), 1u);
  EXPECT_EQ(b->pool.size(), 1u);
  ASSERT_EQ(b->sets.size(), 1u);
  r.curve[0].v[0] = 99;
  ASSERT_EQ(store_params(u"steel", 10.0005f, u"plasma", &r), 0);
  EXPECT_EQ(b->pool.size(), 1u);
  EXPECT_EQ(b->sets.size(), 1u);
  EXPECT_FLOAT_EQ(b->pool[0].curve[0].v[0], 99);
  ASSERT_EQ(store_params(u"STEEL", 12, u"PLASMA", &r), 0);
  EXPECT_EQ(b->pool.size(), 2u);
  EXPECT_EQ(b->materials.size(), 1u);

  // Machine names longer than 24 characters are found again.
  const char16_t* long_name = u"A MACHINE WITH A LONG NAME 1";
  ASSERT_EQ(store_params(u"STEEL", 10, long_name, &r), 0);
  ASSERT_EQ(store_params(u"STEEL", 10, long_name, &r), 0);
  EXPECT_EQ(b->machines.size(), 2u);
  EXPECT_EQ(find_machine(long_name), 1);

  // Only curves and tables count as values.
  BevelParams zero;
  zero.list[BEV_LIST_CURRENT].pts = {{-45, 3}};
  EXPECT_FALSE(params_have_values(&zero));
  set_current(u"ALU", 3, u"PLASMA");
  bev::st().record = zero;
  save_bev();
  EXPECT_EQ(find_material(u"ALU"), -1);
  EXPECT_TRUE(exists(u"BEVEL.VXB"));
}

// No file: empty bases and default parameters; the first save creates it.
TEST_F(BevTest, MissingFileGivesEmptyBases) {
  set_current(u"", 8, u"");
  bev::st().record = sample_record();
  ASSERT_EQ(read_bevel_data_base(), 0);
  ASSERT_NE(bev::current_base(), nullptr);
  EXPECT_TRUE(bev::current_base()->materials.empty());
  EXPECT_FALSE(params_have_values(&bev::st().record));
  EXPECT_EQ(bev::st().record.curve[0].count, 7);
  EXPECT_EQ(bev::st().record.kerf.cols, 9);
  EXPECT_FLOAT_EQ(bev::st().record.actual_thickness, 8);
  EXPECT_EQ(bev::st().pool_index, -1);
  EXPECT_TRUE(vxtest::host().shown.empty());
}

// A damaged file is refused with a message and kept aside; the data base
// starts empty. Counts beyond the arrays are damage.
TEST_F(BevTest, DamagedFileIsRefusedAndKept) {
  const std::string good = old_file(20021231, 7, true, 9, true, true, 19);
  const struct {
    const char* what;
    std::string from, to;
  } damage[] = {
      {"curve count 17", "\n@\n 1.0000 10.0000\n 7\n", "\n@\n 1.0000 10.0000\n 17\n"},
      {"table 10 x 10", " 10 8\n", " 10 10\n"},
      {"set beyond the pool", " 0 10.0000 0 0\n", " 0 10.0000 0 5\n"},
      {"material beyond the list", " 0 10.0000 0 0\n", " 3 10.0000 0 0\n"},
      {"huge pool", "VALUES POOL\n 1 1\n", "VALUES POOL\n 1 99999999\n"},
      {"cut short", "Mm Data Base\n", "Mm Data Base\nSTEEL\n"},
  };
  // The header of the only base, then the end: cut short.
  for (const auto& d : damage) {
    SCOPED_TRACE(d.what);
    std::string text = good;
    const size_t at = text.find(d.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, d.from.size(), d.to);
    if (std::string(d.what) == "cut short") text = text.substr(0, at + d.to.size());
    write_file(text);
    remove_post(u"BEVEL.BAD");
    vxtest::host().shown.clear();
    bev_info_free();
    bev::reset_state();
    ASSERT_EQ(read_bevel_data_base(), 0);
    EXPECT_TRUE(bev::st().refused);
    EXPECT_TRUE(saw(100606));
    EXPECT_TRUE(exists(u"BEVEL.BAD"));
    ASSERT_NE(bev::current_base(), nullptr);
    EXPECT_TRUE(bev::current_base()->pool.empty());
  }
}

// The writer renames its temporary file over the old one: when the
// temporary file cannot be made, the old file stays as it was.
TEST_F(BevTest, WriteFailureKeepsTheOldFile) {
  empty_data_base();
  BevelParams r = sample_record();
  set_current(u"STEEL", 10, u"PLASMA");
  ASSERT_EQ(store_params(u"STEEL", 10, u"PLASMA", &r), 0);
  ASSERT_EQ(write_binfo(), 0);
  const std::string before = vxtest::read_bytes(post8(u"BEVEL.VXO"));
  wchar16 tmp[VX_MAX_PATH];
  bk_temp_path(VXF_POST, u"Bevel", tmp);
  const std::string tmp8 = vxtest::u8(tmp);
  ASSERT_EQ(mkdir(tmp8.c_str(), 0700), 0);
  set_current(u"OTHER", 3, u"PLASMA");
  EXPECT_EQ(write_binfo(), -1);
  rmdir(tmp8.c_str());
  EXPECT_EQ(vxtest::read_bytes(post8(u"BEVEL.VXO")), before);
}

// Header indices are found in each base's own lists: base 1 does not
// match base 0's header set.
TEST_F(BevTest, HeaderSetMatchedPerBase) {
  const std::string text = old_file(20021231, 7, true, 9, true, true, 19);
  // Base 0: header STEEL / M1 / 10 with its set and entry; base 1 the same
  // lists and set under a header of names it does not hold.
  const std::string mm = text.substr(text.find("Mm Data Base"));
  std::string inch = mm;
  inch.replace(0, 12, "Inch Data Base");
  std::string other = mm;
  other.replace(0, 22, "Mm Data Base\nALU\nM2\n");
  write_file("20021231\n" + inch + other);
  bev_info_free();
  bev::reset_state();
  read_bevel_data_base();
  ASSERT_FALSE(bev::st().refused);
  EXPECT_EQ(bev::st().matched[0], 0);
  EXPECT_EQ(bev::st().matched[1], -1);
  EXPECT_EQ(bev::st().pool_index, -1);
}
