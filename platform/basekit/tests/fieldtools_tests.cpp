// The small helpers of the dialogs: number fields, previews fitted, file
// copies that never leave a half file, write checks, questions, today.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "basekit.h"
#include "testsupport.h"

namespace {

TEST(FieldTools, TrailingZerosGo) {
  struct Case {
    const char16_t *in, *out;
  };
  for (const Case& c : {Case{u"  12.500", u"  12.5"}, Case{u"    10.000", u"    10"}, Case{u"0.000", u"0"},
                        Case{u"100", u"100"}, Case{u"1.0250", u"1.025"}, Case{u"", u""}, Case{u"3.", u"3"}}) {
    std::u16string t = c.in;
    // The text is shortened inside its buffer, so a writable copy is needed. The string object
    // keeps its old length, which is why the comparison goes through c_str() and stops at the new
    // end.
    t.push_back(0);
    skip_trailing_zeros(t.data());
    EXPECT_EQ(std::u16string(t.c_str()), c.out) << bk::to_utf8(c.in);
  }
  skip_trailing_zeros(nullptr);
}

TEST(FieldTools, NumberFieldsAreReadOrRefusedWithTheirMessage) {
  bk::ScriptedUiHost& h = vxtest::host();
  struct Case {
    const char16_t* text;
    int result;
    float value;
  };
  for (const Case& c : {Case{u" 12.5 ", 0, 12.5f}, Case{u"-3", 0, -3}, Case{u"1,5", 0, 1.5f}, Case{u"1e3", 0, 1000},
                        Case{u"abc", -1, 0}, Case{u"", -1, 0}, Case{u"12 mm", -1, 0}, Case{u"1,5,2", -1, 0},
                        Case{u"1e40", -1, 0}, Case{u"nan", -1, 0}}) {
    // Starts at a value no case expects, which shows that a refused text sets the number to 0 and
    // does not leave it as it was.
    float v = 99;
    h.shown.clear();
    // A comma counts as the decimal point, but only once, and blanks around the number are
    // allowed. Anything left over, such as a unit, refuses the field, as do nan and 1e40, which is
    // beyond the float range.
    EXPECT_EQ(check_string_input(c.text, &v, 0, nullptr), c.result) << bk::to_utf8(c.text);
    EXPECT_EQ(v, c.value) << bk::to_utf8(c.text);
    EXPECT_TRUE(h.shown.empty()) << "no message and no name: the caller tells";
  }
  float v = 0;
  h.shown.clear();
  // With a name but no message number, the general message 9641 is shown with the name in front.
  EXPECT_EQ(check_string_input(u"x", &v, 0, u"Angle"), -1);
  EXPECT_TRUE(h.saw(u"Angle: "));
  EXPECT_TRUE(h.saw(GetVexoMessage(9641)));
  h.shown.clear();
  EXPECT_EQ(check_string_input(u"x", &v, 9640, u"Angle"), -1);
  EXPECT_TRUE(h.saw(GetVexoMessage(9640))) << "the field's own message";
  EXPECT_FALSE(h.saw(u"Angle"));
}

TEST(FieldTools, PreviewFitsTheLimitsCentredWithYUp) {
  const int rect[4] = {0, 0, 200, 100};
  const float lim[4] = {10, 20, 110, 70};  // 100 x 50: the height binds as much as the width
  float s = 0, x0 = 0, y0 = 0;
  dial_align(rect, lim, &s, &x0, &y0);
  // Both sides allow a scale of 2 (200 / 100 and 100 / 50), and nine tenths of that is used, which
  // leaves a margin around the drawing.
  EXPECT_FLOAT_EQ(s, 1.8f);
  // The centre of the limits lands on the centre of the rectangle, y up.
  EXPECT_FLOAT_EQ(x0 + s * 60, 100);
  // Screen y grows downwards, so y is subtracted: y0 is 50 + 1.8 * 45 = 131, and the limits 70 and
  // 20 land at 5 and 95.
  EXPECT_FLOAT_EQ(y0 - s * 45, 50);
  EXPECT_LT(y0 - s * 70, y0 - s * 20) << "larger y is higher on screen";
  // Limits without any extent give nothing to divide by. The scale is then 1 and the point is
  // still centred.
  const float point[4] = {5, 5, 5, 5};
  dial_align(rect, point, &s, &x0, &y0);
  EXPECT_EQ(s, 1.f);
  EXPECT_FLOAT_EQ(x0 + 5, 100);
  const float line[4] = {0, 0, 100, 0};  // no height: the width decides
  dial_align(rect, line, &s, &x0, &y0);
  EXPECT_FLOAT_EQ(s, 1.8f);
}

TEST(FieldTools, CopiesGoThroughATemporaryFile) {
  const std::string dir = vxtest::workspace() + "/copies";
  std::filesystem::create_directories(dir);
  const std::u16string from = bk::from_utf8(dir + "/BEVEL.VXO"), to = bk::from_utf8(dir + "/BEVEL.VXB");
  std::string bytes = std::string("\xFF\xFE", 2) + std::string(5000, 'b');
  vxtest::write_bytes(bk::to_utf8(from), bytes);
  vxtest::write_bytes(bk::to_utf8(to), "old backup");
  EXPECT_EQ(n_copy_file(from.c_str(), to.c_str(), 0, 0), 0);
  EXPECT_EQ(vxtest::read_bytes(bk::to_utf8(to)), bytes);
  // A write that fails half way leaves the old copy and no temporary file.
  vxtest::write_bytes(bk::to_utf8(to), "old backup");
  // The source has 5002 bytes, so the copy breaks off long before its end.
  bk_set_write_fault(100);
  EXPECT_EQ(n_copy_file(from.c_str(), to.c_str(), 0, 0), -1);
  bk_set_write_fault(-1);
  EXPECT_EQ(vxtest::read_bytes(bk::to_utf8(to)), "old backup");
  EXPECT_FALSE(std::filesystem::exists(bk::to_utf8(to) + "_TEMP"));
  EXPECT_EQ(n_copy_file((from + u"x").c_str(), to.c_str(), 0, 0), -1) << "no source";
  EXPECT_EQ(n_copy_file(from.c_str(), u"", 0, 0), -1);
  // An empty file copies as an empty file.
  vxtest::write_bytes(bk::to_utf8(from), "");
  EXPECT_EQ(n_copy_file(from.c_str(), to.c_str(), 0, 0), 0);
  // The target held "old backup" before, so the empty result shows that it was replaced and the
  // copy not skipped.
  EXPECT_EQ(vxtest::read_bytes(bk::to_utf8(to)), "");
}

TEST(FieldTools, WriteChecksQuestionsAndToday) {
  bk::ScriptedUiHost& h = vxtest::host();
  const std::string dir = vxtest::workspace() + "/writable";
  std::filesystem::create_directories(dir);
  // With folder number -1 the name is taken as a full path. With a folder number, as in the next
  // call, it is a name inside that folder.
  EXPECT_EQ(test_file_for_write(bk::from_utf8(dir + "/new.lst").c_str(), -1, 2), 1);
  EXPECT_EQ(test_file_for_write(u"LIST.lst", VXF_USER, 2), 1);
  h.shown.clear();
  EXPECT_EQ(test_file_for_write(bk::from_utf8(dir + "/no/such/dir/x.lst").c_str(), -1, 0), 0);
  EXPECT_TRUE(h.shown.empty()) << "without flag 2 nothing is said";
  EXPECT_EQ(test_file_for_write(bk::from_utf8(dir).c_str(), -1, 2), 0) << "a folder is no file";
  EXPECT_TRUE(h.saw(GetVexoMessage(9645)));
  EXPECT_EQ(test_file_for_write(u"", -1, 2), 0);

  // The answers are used up in this order, one for each question, so the three calls below must
  // stay in step with the list.
  h.answers = {1, 0, -1};
  EXPECT_EQ(cd_question(u"Store the spline?", 4, 0), 1);
  EXPECT_EQ(cd_question(u"Store the spline?", 4, 0), 0);
  EXPECT_EQ(cd_question(u"Store the spline?", 3, 0), -1);
  EXPECT_TRUE(h.saw(u"Store the spline?"));

  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const unsigned today = n_inq_date();
  // The date is one number, year * 10000 + month * 100 + day, so the remainder runs from 101 for 1
  // January to 1231 for 31 December.
  EXPECT_EQ(today / 10000, unsigned(t.tm_year + 1900));
  EXPECT_GE(today % 10000, 101u);
  EXPECT_LE(today % 10000, 1231u);
}

}  // namespace
