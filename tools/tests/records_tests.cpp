// Record lines, dates, encodings and the two merges.
#include <gtest/gtest.h>

#include "langmerge.h"
#include "langmerge_test_util.h"
#include "langrecords.h"

using namespace lmtest;

TEST(LangDates, NormalisationAndCheck) {
  struct Case {
    long in, full;
    bool valid;
  } cases[] = {
      {70707, 20070707, true},    {850101, 19850101, true},  {791231, 20791231, true},
      {20070230, 20070230, false}, {20080229, 20080229, true}, {20070229, 20070229, false},
      {0, 0, false},              {20071301, 20071301, false}, {20070001, 20070001, false},
      {20070431, 20070431, false}, {20070430, 20070430, true}, {20071200, 20071200, false},
      {229, 20000229, true},       // yymmdd 000229: the year 2000
  };
  for (const Case& c : cases) {
    const long full = n_get_full_date(c.in);
    EXPECT_EQ(full, c.full) << c.in;
    EXPECT_EQ(bk::valid_record_date(full), c.valid) << c.in;
  }
  // February 29 of year 0 is no date.
  EXPECT_FALSE(bk::valid_record_date(229));
}

TEST(LangRecords, MessageLines) {
  struct Case {
    const char16_t* line;
    long format;
    bool wide;
    bool ok;
    long date, number, length;
    const char16_t* text;
  } cases[] = {
      {u"20070707\t 12\t Text here", 20070707, false, true, 20070707, 12, 0, u"Text here"},
      // An ANSI text ends at the next tab, so a work copy's mark goes with it.
      {u"20070707\t 12\t Text\t <<<", 20070707, false, true, 20070707, 12, 0, u"Text"},
      // A UTF-16 text runs to the end of the line; the mark is dropped.
      {u"20070707\t 12\t A\tB\t <<<", 20070707, true, true, 20070707, 12, 0, u"A\tB"},
      {u"20070707, 12, Comma", 20070707, true, true, 20070707, 12, 0, u"Comma"},
      {u"  0070707\t 3\t Zeros", 20070707, false, true, 70707, 3, 0, u"Zeros"},
      // A record dated 0 (as a work copy writes a wrong date) still reads.
      {u"       0\t 14\t Zero", 20070707, false, true, 0, 14, 0, u"Zero"},
      {u"20070707\t 12\t ", 20070707, false, true, 20070707, 12, 0, u""},
      {u"20070707\t x12\t Text", 20070707, false, false, 0, 0, 0, u""},
      {u"/*  List of Messages ver 5.2 */", 20070707, false, false, 0, 0, 0, u""},
      {u"20070707\t 99999999999\t Too big", 20070707, false, false, 0, 0, 0, u""},
      {u"99999999999\t 1\t Date too big", 20070707, false, false, 0, 0, 0, u""},
      // The older layout.
      {u"10, 12, \"Datei \u00f6ffnen\", 0, 070707", 20050101, false, true, 70707, 10, 12, u"Datei \u00f6ffnen"},
      {u"11,14,\"a, b\",0,20070601", 20070706, false, true, 20070601, 11, 14, u"a, b"},
      {u"12 9 \"Speichern\" 1 20070708", 0, false, true, 20070708, 12, 9, u"Speichern"},
      {u"13, 5, \"no date\", 0", 20050101, false, false, 0, 0, 0, u""},
      {u"13, 5, \"unclosed, 0, 20070707", 20050101, false, false, 0, 0, 0, u""},
  };
  for (const Case& c : cases) {
    bk::MessageLine m;
    const bool ok = bk::parse_message_line(c.line, c.format, c.wide, m);
    EXPECT_EQ(ok, c.ok) << vxtest::u8(c.line);
    if (!ok || !c.ok) continue;
    EXPECT_EQ(m.date, c.date) << vxtest::u8(c.line);
    EXPECT_EQ(m.number, c.number) << vxtest::u8(c.line);
    EXPECT_EQ(m.length, c.length) << vxtest::u8(c.line);
    EXPECT_EQ(m.text, std::u16string(c.text)) << vxtest::u8(c.line);
  }
}

TEST(LangRecords, MenuLines) {
  struct Case {
    const char16_t* line;
    bool wide;
    bool ok;
    long date;
    const char16_t* key;
    const char16_t* text;
  } cases[] = {
      {u"20070707\t #0                               \t File", false, true, 20070707, u"#0", u"File"},
      {u"20070707\t 2101 \t Exit\t <<<", false, true, 20070707, u"2101", u"Exit"},
      {u"20070707, 2101, Exit", true, true, 20070707, u"2101", u"Exit"},
      // Double quotes inside keys and texts stay.
      {u"20070707\t K\"ey \t Say \"hi\" now", false, true, 20070707, u"K\"ey", u"Say \"hi\" now"},
      {u"       0\t Key \t Dated 0", false, true, 0, u"Key", u"Dated 0"},
      {u"20070707", false, false, 0, u"", u""},
      {u"Key 20070707 text", false, false, 0, u"", u""},
  };
  for (const Case& c : cases) {
    bk::MenuLine m;
    const bool ok = bk::parse_menu_line(c.line, c.wide, m);
    EXPECT_EQ(ok, c.ok) << vxtest::u8(c.line);
    if (!ok || !c.ok) continue;
    EXPECT_EQ(m.date, c.date);
    EXPECT_EQ(m.key, std::u16string(c.key));
    EXPECT_EQ(m.text, std::u16string(c.text));
  }
  EXPECT_TRUE(bk::is_menu_section_line(u"$$MENU 100"));
  EXPECT_FALSE(bk::is_menu_section_line(u"  $$MENU 100"));
  EXPECT_FALSE(bk::is_menu_section_line(u"$"));
}

TEST(LangEncodings, MarksCodePagesAndLineEnds) {
  // UTF-16 by its mark, whatever the language's code page.
  lm::DecodedFile f = decode(std::string("\xFF\xFE" "a\0\t\0\r\0\n\0b\0", 12), "CP1251");
  EXPECT_TRUE(f.enc.utf16);
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0], u"a\t");  // the line end takes the two removals
  EXPECT_EQ(f.lines[1], u"b");
  // ANSI in the given code page; a bare line feed and one tab go.
  f = decode("\xC0\xE1\t\t\t\n\xE9", "CP1251");
  EXPECT_FALSE(f.enc.utf16);
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0], u"\u0410\u0431\t\t");
  EXPECT_EQ(f.lines[1], u"\u0439");
  // The UTF-8 mark.
  f = decode("\xEF\xBB\xBF\xC3\xA9\r\n");
  EXPECT_TRUE(f.enc.utf8_mark);
  EXPECT_EQ(f.lines.at(0), u"\u00e9");
  // A byte that the code page does not have is reported with its line.
  lm::DecodedFile bad;
  std::string err;
  EXPECT_FALSE(lm::decode_file("ok\r\nx\x81y\r\n", "CP1252", true, bad, err));
  EXPECT_EQ(err, "line 2: x\\x81y");
  // Writing: a character the code page does not have fails.
  std::string out;
  EXPECT_FALSE(lm::encode_lines({u"\u0416"}, lm::Encoding{false, false, "CP1252"}, out, err));
  EXPECT_TRUE(lm::encode_lines({u"\u0416"}, lm::Encoding{true, false, ""}, out, err));
  EXPECT_EQ(out, std::string("\xFF\xFE\x16\x04\r\0\n\0", 8));
}

namespace {
lm::Message msg(long date, long number, const char16_t* text) {
  lm::Message m;
  m.date = date;
  m.number = number;
  m.text = text;
  return m;
}
}  // namespace

TEST(LangMerge, MessagesByNumberAndDate) {
  std::vector<lm::Message> master = {
      msg(20070707, 1, u"older"), msg(20070707, 2, u"same"), msg(20070707, 3, u"newer"),
      msg(20070707, 4, u"twice"), msg(20070707, 5, u"two masters"), msg(20070707, 5, u"two masters again"),
      msg(20070707, 6, u"untranslated"),
  };
  const std::vector<lm::Message> trans = {
      msg(20070706, 1, u"T1"), msg(20070707, 2, u"T2"), msg(20080101, 3, u"T3"), msg(20070707, 4, u"first"),
      msg(20070707, 4, u"second"), msg(20070707, 5, u"T5"), msg(20070707, 7, u"no master"),
  };
  lm::merge_messages(master, trans);
  const struct {
    const char16_t* text;
    int mark;
  } want[] = {{u"older", 1}, {u"T2", 0}, {u"T3", 0}, {u"second", 0}, {u"T5", 0}, {u"T5", 0}, {u"untranslated", 1}};
  ASSERT_EQ(master.size(), std::size(want));
  for (size_t i = 0; i < master.size(); ++i) {
    EXPECT_EQ(master[i].text, want[i].text) << i;
    EXPECT_EQ(master[i].mark, want[i].mark) << i;
  }
}

namespace {
lm::MenuRecord rec(long date, const char16_t* key, const char16_t* text) {
  lm::MenuRecord r;
  r.date = date;
  r.key = key;
  r.text = text;
  return r;
}
}  // namespace

TEST(LangMerge, MenusBySectionKeyAndDate) {
  std::vector<lm::MenuSection> master = {
      {u"$$MENU 100",
       {rec(20070707, u"Open", u"Open"), rec(20070710, u"Dup", u"D1"), rec(20070701, u"Dup", u"D2"),
        rec(20070707, u"Old", u"Old")}},
      {u"$$BUTTONS", {rec(20070707, u"Open", u"Open button")}},
      {u"$$Other", {rec(20070707, u"Open", u"Stays")}},
  };
  const std::vector<lm::MenuSection> trans = {
      {u"$$menu 100",
       {rec(20070707, u"OPEN", u"\u00d6ppna"), rec(20070705, u"dup", u"Dubbel"), rec(20070706, u"Old", u"Gammal")}},
      {u"$$Buttons", {rec(20070707, u"open", u"\u00d6ppna knapp")}},
      {u"$$Missing", {rec(20070707, u"Open", u"nowhere")}},
  };
  lm::merge_menus(master, trans);
  const struct {
    size_t s, r;
    const char16_t* text;
    int mark;
  } want[] = {
      {0, 0, u"\u00d6ppna", 0}, {0, 1, u"D1", 1}, {0, 2, u"Dubbel", 0}, {0, 3, u"Old", 1},
      {1, 0, u"\u00d6ppna knapp", 0}, {2, 0, u"Stays", 1},
  };
  for (const auto& w : want) {
    EXPECT_EQ(master[w.s].records[w.r].text, w.text) << w.s << "/" << w.r;
    EXPECT_EQ(master[w.s].records[w.r].mark, w.mark) << w.s << "/" << w.r;
  }
  // Two translation records of one key: each takes the first master record
  // not newer than itself, so both duplicates end up translated.
  std::vector<lm::MenuSection> m2 = {{u"$$S", {rec(20070710, u"K", u"a"), rec(20070701, u"K", u"b")}}};
  lm::merge_menus(m2, {{u"$$s", {rec(20070702, u"k", u"x"), rec(20070711, u"k", u"y")}}});
  EXPECT_EQ(m2[0].records[0].text, u"y");
  EXPECT_EQ(m2[0].records[1].text, u"x");
}
