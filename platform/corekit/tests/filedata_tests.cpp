// The file lists of the side panes (names, part counts, dates, the order
// filter) and the computed values of the additional tree column.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "filedata.h"
#include "infovalues.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

namespace fs = std::filesystem;

// A summary reader that counts the bytes of the file; "bad" files cannot be read.
int byte_count(const wchar16* path, int* count, std::u16string*, float*) {
  // The file's size stands for its part count, so a test sets the count by the length of what it
  // writes. A return of 0 leaves the count untouched.
  const std::string bytes = vxtest::read_bytes(bk::path8(path));
  if (bytes == "bad") return 0;
  *count = int(bytes.size());
  return 1;
}

// Both folders are emptied for each test, since a file left there would change the lists and
// counts. The summary readers are registered in the core, so TearDown takes them back.
class FileData : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int folder : {VXF_MODELS, VXF_ORDERS}) {
      fs::remove_all(bk::path8(get_global_path(folder)));
      fs::create_directories(bk::path8(get_global_path(folder)));
    }
    krn_set_file_summary(VXF_MODELS, byte_count);
    krn_set_file_summary(VXF_ORDERS, byte_count);
  }
  void TearDown() override {
    krn_set_file_summary(VXF_MODELS, nullptr);
    krn_set_file_summary(VXF_ORDERS, nullptr);
    krn_set_order_list_filter(nullptr);
  }
  void put(int folder, const char* name, const std::string& bytes) {
    vxtest::write_bytes(bk::path8(bk::global_name(bk::from_utf8(name), folder)), bytes);
  }
};

std::vector<std::string> u8s(const std::vector<std::u16string>& v) {
  std::vector<std::string> r;
  for (const auto& s : v) r.push_back(vxtest::u8(s));
  return r;
}

TEST_F(FileData, FilesInNameOrderWithCountsDatesAndTheOrderFilter) {
  put(VXF_MODELS, "b.mod", "xx");
  put(VXF_MODELS, "A.MOD", "xxx");
  put(VXF_MODELS, "C.mod", "bad");
  put(VXF_MODELS, "notes.txt", "x");
  // The extension must match as a whole: .model only begins like .mod.
  put(VXF_MODELS, "D.model", "x");
  fs::create_directories(bk::path8(bk::global_name(u"E.mod", VXF_MODELS)));  // a folder, not a file
  std::vector<std::u16string> names, counts, dates;
  // Three of the six entries count. C.mod stays listed although its summary fails.
  ASSERT_EQ(GetFilteredFiles(VXF_MODELS, &names, &counts, &dates), 3);
  EXPECT_EQ(u8s(names), (std::vector<std::string>{"A", "b", "C"})) << "name order regardless of case";
  EXPECT_EQ(u8s(counts), (std::vector<std::string>{"  3", "  2", "  0"})) << "an unreadable summary counts 0";
  // The files were written just now, so the expected date is today's, brought into the user's
  // format.
  const std::u16string today =
      changeDateFormat(bk::from_utf8(std::to_string(n_inq_date())), 12, getUserDateFormat());
  ASSERT_EQ(dates.size(), 3u);
  EXPECT_EQ(dates[0], today);

  put(VXF_ORDERS, "O1.ORD", "x");
  put(VXF_ORDERS, "O2.ord", "xx");
  krn_set_order_list_filter([](const wchar16* name) { return std::u16string(name) == u"O2" ? 1 : 0; });
  // The filter gets the name without its extension, and lists that are not wanted may be null.
  EXPECT_EQ(GetFilteredFiles(VXF_ORDERS, &names, nullptr, nullptr), 1);
  EXPECT_EQ(u8s(names), (std::vector<std::string>{"O2"}));
  krn_set_order_list_filter(nullptr);
  EXPECT_EQ(GetFilteredFiles(VXF_ORDERS, nullptr, nullptr, nullptr), 2);
  // A folder this list does not serve answers -1, which cannot be mistaken for a number of files.
  EXPECT_EQ(GetFilteredFiles(VXF_PLATES, &names, nullptr, nullptr), -1);
}

TEST_F(FileData, OneFileByNameWithOrWithoutItsExtension) {
  put(VXF_MODELS, "FRAME.MOD", "xxxx");
  put(VXF_ORDERS, "J1.ord", "x");
  // The name matches with or without its extension, and in either case of it. A name with a path
  // in it finds nothing, though a J1.ord was written.
  struct Case {
    int folder;
    const char16_t* pattern;
    const char16_t* name;
    int found, count;
  } cases[] = {
      {VXF_MODELS, u"*.mod", u"FRAME", 1, 4},      {VXF_MODELS, u"*.mod", u"FRAME.MOD", 1, 4},
      {VXF_MODELS, u"*.mod", u"FRAME.mod", 1, 4},  {VXF_ORDERS, u"*.ord", u"J1", 1, 1},
      {VXF_MODELS, u"*.mod", u"MISSING", 0, -1},   {VXF_MODELS, u"*.mod", u"../Orders/J1.ord", 0, -1},
      {VXF_MODELS, u"*.mod", u"", 0, -1},          {VXF_PLATES, u"*.plt", u"FRAME", 0, -1},
  };
  for (const Case& c : cases) {
    // Starts at -1, the value the rows without a find expect: a failed search must not write the
    // count.
    int count = -1;
    std::u16string created, modified;
    EXPECT_EQ(GetOneFileData(c.folder, c.pattern, c.name, &count, &created, &modified), c.found) << vxtest::u8(c.name);
    EXPECT_EQ(count, c.count) << vxtest::u8(c.name);
    EXPECT_EQ(!modified.empty(), c.found == 1) << vxtest::u8(c.name);
    EXPECT_EQ(!created.empty(), c.found == 1) << vxtest::u8(c.name);
  }
}

TEST(InfoValues, TheFourComputedValuesAndTheColumnChoice) {
  // The last argument, 3, multiplies COM_9: 3 * (400 + 62.8) = 1388.4. COM_1 is the same sum taken
  // once.
  set_info_mac(u"ST37", 0, 0, u"PLASMA", 10, 3);
  set_info_part(400, 62.8);
  struct Case {
    const char* key;
    double value;
  } cases[] = {{"COM_4", 400}, {"COM_1", 462.8}, {"COM_3", 62.8}, {"COM_9", 3 * 462.8}};
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(inf_get_value_info(c.key, &v), 1) << c.key;
    EXPECT_NEAR(v, c.value, 1e-9) << c.key;
  }
  // An unknown key must leave the caller's value alone, hence the 7 that no key gives.
  double v = 7;
  EXPECT_EQ(inf_get_value_info("COM_2", &v), 0);
  EXPECT_EQ(v, 7);
  set_info_part(-5, std::nan(""));  // nothing to cut is 0, never a negative or no number
  set_info_mac(u"ST37", 0, 0, u"", 10, -4);
  EXPECT_EQ(inf_get_value_info("COM_9", &v), 1);
  EXPECT_EQ(v, 0);

  wchar16 h[65];
  // Types 1 to 4 take their headings from messages 103210 to 103213.
  for (int type : {1, 2, 3, 4}) {
    setColumnType(type);
    EXPECT_EQ(getColumnType(), type);
    EXPECT_EQ(getColumn(h, 65), 1);
    EXPECT_EQ(std::u16string(h), GetVexoMessage(103209 + type));
    EXPECT_FALSE(std::u16string(h).empty());
  }
  // Type 11 is user attribute 1: the attribute's number is added to 10.
  setColumnType(10 + 1);
  EXPECT_EQ(getColumn(h, 65), 1);
  EXPECT_EQ(std::u16string(h), getUserPartAttr(1)->getAttrName());
  // Room for three characters and the closing zero.
  wchar16 small[4];
  EXPECT_EQ(getColumn(small, 4), 1);
  EXPECT_EQ(std::u16string(small).size(), 3u) << "the heading is cut to the room";
  // 10 plus the attribute count is the first number past the last attribute. A bad type does not
  // keep the choice before it but sets the column to 0, for which getColumn gives no heading.
  for (int bad : {5, 9, -1, 10 + getUserPartAttrCount()}) {
    setColumnType(bad);
    EXPECT_EQ(getColumnType(), 0) << bad;
  }
  EXPECT_EQ(getColumn(h, 65), 0);
  EXPECT_EQ(h[0], 0);
}

}  // namespace
