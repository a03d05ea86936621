// The settings index map against itself, against the store's defaults and
// against what the landed readers take from the store.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "prefkit.h"
#include "settingsmap.h"
#include "testsupport.h"

namespace {

using pk::kInt;
using pk::kReal;

TEST(SettingsMap, EveryIndexIsMappedOnceOrListedUnedited) {
  for (uint8_t store : {kInt, kReal}) {
    const int count = store == kInt ? PK_INT_COUNT : PK_REAL_COUNT;
    for (int i = 0; i < count; ++i) {
      int rows = 0;
      for (const pk::MapRow& r : pk::kSettingsMap) rows += r.store == store && r.index == i;
      EXPECT_EQ(rows + (pk::unedited(store, i) ? 1 : 0), 1) << (store == kInt ? "UserInt " : "UserReal ") << i;
    }
  }
  for (const pk::MapRow& r : pk::kSettingsMap) EXPECT_LT(r.index, r.store == kInt ? PK_INT_COUNT : PK_REAL_COUNT);
  EXPECT_EQ(std::size(pk::kUneditedInts), 1u);
  EXPECT_EQ(std::size(pk::kUneditedReals), 23u);
}

TEST(SettingsMap, KindsSitOnTheirStoreAndTheReferenceRowsAreTheKnownOnes) {
  std::set<int> kind3, kind1, undescribed_ints;
  for (const pk::MapRow& r : pk::kSettingsMap) {
    if (!r.described) {
      if (r.store == kInt) undescribed_ints.insert(r.index);
      continue;
    }
    EXPECT_EQ(r.store == kInt, r.kind == 1 || r.kind == 2) << int(r.index);
    EXPECT_NE(r.label, 0u) << int(r.index);
    EXPECT_LE(r.min, r.max) << int(r.index);
    if (r.kind == 3) kind3.insert(r.index);
    if (r.kind == 1) kind1.insert(r.index);
  }
  EXPECT_EQ(kind3, (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 23, 25, 26, 41, 42, 49, 50, 51, 52, 53, 54, 80,
                                  105, 106, 107}));
  EXPECT_EQ(kind1, (std::set<int>{1, 26}));
  EXPECT_EQ(undescribed_ints, (std::set<int>{4, 5, 6, 7, 8, 9, 10, 11, 19, 20, 34, 35, 41, 47, 53, 55}));
}

TEST(SettingsMap, DefaultsLieInsideTheirRowsAndTheStoreStartsFromThem) {
  for (const pk::MapRow& r : pk::kSettingsMap) {
    EXPECT_TRUE(pk::value_accepted(r.store, r.index, r.def)) << int(r.store) << " " << int(r.index);
    if (r.described && r.kind != 2) {
      EXPECT_GE(r.def, r.min) << int(r.index);
      EXPECT_LE(r.def, r.max) << int(r.index);
    }
  }
  user_defaults();
  for (int i = 0; i < PK_INT_COUNT; ++i) EXPECT_EQ(get_UserInt(i), pk::default_int(i)) << i;
  for (int i = 0; i < PK_REAL_COUNT; ++i) EXPECT_EQ(get_UserReal(i), pk::default_real(i)) << i;
  // The defaults that lay outside their rows before the map held them.
  EXPECT_EQ(get_UserReal(69), 2.5f);
  EXPECT_EQ(get_UserReal(80), 2.0f);
  EXPECT_EQ(get_UserReal(83), 2.5f);
  for (int lead_in : {27, 31, 39}) EXPECT_EQ(get_UserInt(lead_in), 1) << lead_in;
}

// What each landed reader assumes of an index it reads: integer or real,
// whether it resolves attribute references (so that the map's kind 3 and the
// reader agree), and whether a real is a length in millimetres. A reader
// that disagrees with the map is listed with the finding; the test fails
// when such a reader is mended (move it to the agreeing rows then).
struct Read {
  const char* reader;
  uint8_t store;
  int index;
  bool resolves_references;  // reals only
  bool length;               // reals only
  int lo, hi;                // integers: the values the reader handles
  const char* finding;       // null: the reader agrees with the map
};

const Read kReads[] = {
    {"pathmod/stitch.cpp", kReal, 106, true, true, 0, 0, nullptr},
    {"pathmod/stitch.cpp", kReal, 107, true, true, 0, 0, nullptr},
    {"pathmod/corners.cpp", kReal, 11, true, true, 0, 0, nullptr},
    {"pathmod/corners.cpp", kReal, 12, true, false, 0, 0, nullptr},
    {"pathmod/corners.cpp", kInt, 18, false, false, 0, 2, nullptr},
    {"pathmod/remnantcut.cpp", kInt, 21, false, false, 0, 2, nullptr},
    {"pathmod/remnantcut.cpp", kReal, 49, true, true, 0, 0, nullptr},
    {"pathmod/remnantcut.cpp", kReal, 54, true, true, 0, 0, nullptr},
    {"pathmod/autodlg.cpp", kInt, 22, false, false, 0, 3, nullptr},
    {"pathmod/module.cpp", kReal, 40, false, true, 0, 0, nullptr},
    {"pathmod/cutscreen.cpp", kInt, 12, false, false, 0, 1, nullptr},
    {"pathmod/cutscreen.cpp", kInt, 13, false, false, 1, 2, nullptr},
    {"pathmod/cutscreen.cpp", kInt, 23, false, false, 0, 1, nullptr},
    {"orderstore/order.cpp", kReal, 41, true, true, 0, 0, nullptr},
    {"orderstore/order.cpp", kReal, 42, true, true, 0, 0, nullptr},
    {"orderstore/order.cpp", kReal, 105, true, true, 0, 0, nullptr},
    {"orderstore/order.cpp", kInt, 3, false, false, 0, 3, nullptr},
    {"orderstore/order.cpp", kInt, 14, false, false, 0, 1, nullptr},
    {"orderstore/order.cpp", kInt, 15, false, false, 0, 3, nullptr},
    {"orderstore/order.cpp", kInt, 16, false, false, 0, 1, nullptr},
    {"orderstore/order.cpp", kInt, 49, false, false, 0, 1, nullptr},
    {"orderstore/orddefaults.cpp", kReal, 3, true, true, 0, 0, nullptr},
    {"orderstore/orddefaults.cpp", kReal, 4, true, true, 0, 0, nullptr},
    {"orderstore/orddefaults.cpp", kReal, 5, true, true, 0, 0, nullptr},
    {"orderstore/orddefaults.cpp", kReal, 29, false, true, 0, 0, nullptr},
    {"orderstore/orddefaults.cpp", kReal, 30, false, true, 0, 0, nullptr},
    {"orderstore/orddefaults.cpp", kReal, 32, false, false, 0, 0, nullptr},
    {"orderstore/orddefaults.cpp", kInt, 0, false, false, 0, 7, nullptr},
    {"orderstore/offtrial.cpp", kReal, 28, false, true, 0, 0, nullptr},
    {"orderstore/cutgeo.cpp, shapestore/items.cpp", kReal, 46, false, true, 0, 0, nullptr},
    {"shapestore/items.cpp", kReal, 47, false, true, 0, 0, nullptr},
    {"orderstore (outlines, ordpick, autocut, upart, ...)", kReal, 40, false, true, 0, 0, nullptr},
    {"orderstore/ordlife.cpp, vexo5/paneformat.cpp", kInt, 41, false, false, 0, 1, nullptr},
    {"jobmod/ordervalues.cpp, vexo5, shapestore", kInt, 53, false, false, 0, 1, nullptr},
    {"jobmod/ordervalues.cpp", kInt, 0, false, false, 0, 7, nullptr},
    {"jobmod/continuation.cpp", kInt, 46, false, false, 0, 1, nullptr},
    {"packmod/kernels/oto_place.cpp", kInt, 3, false, false, 0, 3, nullptr},
    {"shapestore/geofile.cpp, symbols.cpp", kInt, 55, false, false, 0, 1, nullptr},
    {"cadimport/igs_convert.cpp", kInt, 36, false, false, 0, 1, nullptr},
    {"printing/hardcopymod.cpp, qtprint.cpp", kInt, 34, false, false, 0, 1, nullptr},
    {"printing/hardcopymod.cpp, listingmod.cpp", kInt, 35, false, false, 0, 1, nullptr},
    {"prefkit/serial.cpp", kInt, 4, false, false, 1, 4, nullptr},
    {"prefkit/serial.cpp", kInt, 5, false, false, 0, 4, nullptr},
    {"prefkit/serial.cpp", kInt, 6, false, false, 0, 1, nullptr},
    {"prefkit/serial.cpp", kInt, 7, false, false, 0, 2, nullptr},
    {"prefkit/serial.cpp", kInt, 8, false, false, 0, 2, nullptr},
    {"prefkit/serial.cpp", kInt, 11, false, false, 0, 2, nullptr},
    {"ncmod/kernels/tubeaccess.cpp", kReal, 40, false, true, 0, 0, nullptr},
    // Findings: readers that take an index otherwise than the map stores it.
    {"pathmod/chain.cpp, pathdlg/modesdlg.cpp", kReal, 80, false, true, 0, 0,
     "chain cut gap read without resolving an attribute reference"},
    {"pathmod/twopoint.cpp", kReal, 23, false, true, 0, 0,
     "cutting in or out gap read without resolving an attribute reference"},
    {"pathmod/holes.cpp", kReal, 41, false, true, 0, 0,
     "minimum offset from pierce read without resolving an attribute reference"},
    {"printing/partnames.cpp", kReal, 25, false, true, 0, 0,
     "text mark height read without resolving an attribute reference"},
    {"orderstore/leaddialogs.cpp", kReal, 6, false, true, 0, 0,
     "lead field defaults (UserReal 6 to 10) read without resolving attribute references"},
};

TEST(SettingsMap, LandedReadersAgreeWithTheMapOrAreListedFindings) {
  for (const Read& r : kReads) {
    const pk::MapRow* row = pk::map_row(r.store, r.index);
    ASSERT_NE(row, nullptr) << r.reader << " reads an index the map does not hold: " << r.index;
    bool agrees;
    if (r.store == kReal) {
      const bool kind3 = row->described && row->kind == 3;
      const bool length = row->described ? row->flag == 1 : true;
      agrees = kind3 == r.resolves_references && length == r.length;
    } else {
      agrees = row->lo == float(r.lo) && row->hi == float(r.hi);
    }
    if (r.finding)
      EXPECT_FALSE(agrees) << r.reader << " " << r.index << ": the finding \"" << r.finding
                           << "\" no longer holds; list the reader as agreeing";
    else
      EXPECT_TRUE(agrees) << r.reader << " takes " << (r.store == kInt ? "UserInt " : "UserReal ") << r.index
                          << " otherwise than the map stores it";
  }
}

}  // namespace
