// The information record of the Info folder: its file read and written,
// damaged files refused without being written over, the values the user
// gives kept and published, and the record as the modules' summary holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "basekit.h"
#include "corekit.h"
#include "datafree.h"
#include "inforecord.h"
#include "plates.h"
#include "testsupport.h"

namespace {

// Binary mode keeps the carriage returns, which the byte comparisons count on. A missing file
// reads as an empty string.
std::string read_all(const std::u16string& path) {
  std::ifstream in(bk::path8(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream creates the file but not its folder, so the folder comes first.
void put(const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(bk::path8(inforec::file_path())).parent_path());
  std::ofstream(bk::path8(inforec::file_path()), std::ios::binary) << bytes;
}

// info_free drops the record held in memory; without it a record read by the test before would
// answer instead of the file. The shown messages are emptied because tests count them.
class InfoRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(bk::path8(inforec::file_path()));
    info_free();
    vxtest::host().shown.clear();
  }
  void TearDown() override {
    std::filesystem::remove(bk::path8(inforec::file_path()));
    info_free();
  }
};

TEST(InfoFile, GoodFilesReadAndWriteBackTheSame) {
  KrnInfoRecord r;
  r.input_request = 1;
  // The fields cover what the round trip could lose: letters outside ASCII, an empty value, and
  // digits or an underscore in a key.
  r.fields = {{"INF1", u"Customer", u"Müller & Söhne"}, {"JOB_2", u"Job", u""}, {"OP", u"Operator", u"Kim"}};
  const std::string bytes = inforec::format(r);
  KrnInfoRecord back;
  ASSERT_TRUE(inforec::parse(bytes, back));
  EXPECT_EQ(back, r);
  EXPECT_EQ(inforec::format(back), bytes);

  // Line feeds alone, blank lines and no fields are fine; no REQUEST line
  // means no request.
  ASSERT_TRUE(inforec::parse("VEXO5 INFO 1\n\nFIELD A\tLabel\tv\n", back));
  // The record still held a request of 1 and three fields, so this also shows that parse starts
  // afresh.
  EXPECT_EQ(back.input_request, 0);
  ASSERT_EQ(back.fields.size(), 1u);
  EXPECT_EQ(back.fields[0].value, u"v");
  ASSERT_TRUE(inforec::parse("VEXO5 INFO 1\r\nREQUEST 1\r\n", back));
  EXPECT_EQ(back.input_request, 1);
  EXPECT_TRUE(back.fields.empty());
}

TEST(InfoFile, DamagedFilesAreRefusedWithTheirLine) {
  std::string many = "VEXO5 INFO 1\n";
  for (int i = 0; i <= kInfoMaxFields; ++i) many += "FIELD K" + std::to_string(i) + "\tL\tV\n";
  const std::string long_label = "VEXO5 INFO 1\nFIELD A\t" + std::string(kInfoLabelMax + 1, 'x') + "\tv\n";
  const std::string long_value = "VEXO5 INFO 1\nFIELD A\tL\t" + std::string(kInfoValueMax + 1, 'x') + "\n";
  struct Case {
    std::string bytes;
    int line;
  } cases[] = {
      {"", 0},
      {"VEXO5 INFO 2\n", 1},
      {"REQUEST 1\n", 1},
      {"VEXO5 INFO 1\nREQUEST 2\n", 2},
      {"VEXO5 INFO 1\nREQUEST 1\nREQUEST 0\n", 3},
      {"VEXO5 INFO 1\nFIELD a\tL\tv\n", 2},         // key in lower case
      {"VEXO5 INFO 1\nFIELD ABCDEFGHI\tL\tv\n", 2}, // key too long
      {"VEXO5 INFO 1\nFIELD \tL\tv\n", 2},          // no key
      {"VEXO5 INFO 1\nFIELD A\tL\tv\nFIELD A\tM\tw\n", 3},
      {"VEXO5 INFO 1\nFIELD A\t\tv\n", 2},          // no label
      {"VEXO5 INFO 1\nFIELD A\tLv\n", 2},           // one tab only
      {"VEXO5 INFO 1\nFIELD A\tL\tv\tw\n", 2},      // a tab inside the value
      {"VEXO5 INFO 1\nFIELD A\tL\tv\x01\n", 2},
      {"VEXO5 INFO 1\nFIELD A\tL\t\xc3\x28\n", 2},  // broken UTF-8
      {"VEXO5 INFO 1\nFIELD A\tL\t\xed\xa0\x80\n", 2},  // an encoded surrogate
      {"VEXO5 INFO 1\nFIELD A\tL\t\xc0\xaf\n", 2},  // an overlong form
      {"VEXO5 INFO 1\nNOTE x\n", 2},
      {many, kInfoMaxFields + 2},
      {long_label, 2},
      {long_value, 2},
  };
  for (const Case& c : cases) {
    KrnInfoRecord r;
    // Set beforehand, so a refusal has to clear the record and not just leave it alone.
    r.input_request = 1;
    int line = -1;
    EXPECT_FALSE(inforec::parse(c.bytes, r, &line)) << c.bytes;
    EXPECT_EQ(line, c.line) << c.bytes;
    EXPECT_EQ(r, KrnInfoRecord{}) << "a refused file gives an empty record";
  }
}

TEST_F(InfoRecord, MissingFileIsAnEmptyRecordWithoutRequest) {
  EXPECT_EQ(krn_info_record(), KrnInfoRecord{});
  EXPECT_FALSE(krn_info_record_damaged());
  EXPECT_EQ(GetInfoInputDlg(), 0) << "nothing to ask for";
  EXPECT_TRUE(vxtest::host().shown.empty());
}

TEST_F(InfoRecord, ValuesGivenAreKeptPublishedAndWritten) {
  // The file must be there before krn_info_record is first called, as the record is read then and
  // kept.
  put("VEXO5 INFO 1\r\nREQUEST 1\r\nFIELD INF1\tCustomer\tOld\r\nFIELD INF2\tJob\t\r\n");
  ASSERT_EQ(krn_info_record().fields.size(), 2u);
  EXPECT_EQ(krn_info_set_values({u"only one"}), 0) << "one value per field";
  // The first value would be good: one bad value refuses the whole set. A tab would split the
  // FIELD line, where tabs separate key, label and value.
  EXPECT_EQ(krn_info_set_values({u"ACME", u"bad\tvalue"}), 0);
  EXPECT_EQ(krn_info_set_values({u"ACME", std::u16string(kInfoValueMax + 1, u'x')}), 0);
  EXPECT_EQ(krn_info_record().fields[0].value, u"Old") << "a refused set changes nothing";

  EXPECT_EQ(krn_info_set_values({u"ACME", u"J-77"}), 1);
  // Key INF1 is published under the name "INF" and the number 1.
  EXPECT_EQ(std::u16string(utl_get_ai_char("INF", 1)), u"ACME");
  EXPECT_EQ(std::u16string(utl_get_ai_char("INF", 2)), u"J-77");
  EXPECT_EQ(read_all(inforec::file_path()),
            "VEXO5 INFO 1\r\nREQUEST 1\r\nFIELD INF1\tCustomer\tACME\r\nFIELD INF2\tJob\tJ-77\r\n");
  // Read again after info_free: the same record.
  info_free();
  EXPECT_EQ(krn_info_record().fields[1].value, u"J-77");
  // A finished save leaves no temporary file beside the record.
  EXPECT_FALSE(std::filesystem::exists(bk::path8(inforec::file_path()) + "_TEMP"));

  // The modules' summary carries the request word and the fields.
  const KrnInfoStruct* s = getInfoStruct();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->input_request, 1);
  ASSERT_EQ(s->fields.size(), 2u);
  EXPECT_EQ(s->fields[0].value, u"ACME");
}

TEST_F(InfoRecord, DamagedFileIsSaidOnceAndNeverWrittenOver) {
  // The key in lower case is what damages this file.
  const std::string damaged = "VEXO5 INFO 1\nREQUEST 1\nFIELD inf1\tCustomer\tX\n";
  put(damaged);
  EXPECT_EQ(krn_info_record(), KrnInfoRecord{});
  EXPECT_TRUE(krn_info_record_damaged());
  ASSERT_EQ(vxtest::host().shown.size(), 1u);
  const std::string said = bk::to_utf8(vxtest::host().shown[0].text);
  EXPECT_NE(said.find("INFO.VXO"), std::string::npos) << said;
  // Both ways of asking find the damage already told; a second message would make the count 2.
  krn_info_record();
  getInfoStruct();
  EXPECT_EQ(vxtest::host().shown.size(), 1u) << "said once until the record is freed";
  EXPECT_EQ(getInfoStruct()->input_request, 0) << "a damaged file asks for nothing";
  // The empty record has no fields, so an empty set has the right number of values: -1 comes from
  // the damage, not from the count.
  EXPECT_EQ(krn_info_set_values({}), -1);
  EXPECT_EQ(read_all(inforec::file_path()), damaged);
}

}  // namespace
