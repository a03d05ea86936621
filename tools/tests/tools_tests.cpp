// The two tools end to end: work copies byte for byte, round trips through a
// work copy, the console dialogue and the exit codes.
#include <gtest/gtest.h>

#include "langmerge.h"
#include "langmerge_test_util.h"

using namespace lmtest;
using vxtest::read_bytes;

namespace {

int phrase(const std::string& folder, std::vector<std::string> input, ScriptedConsole* seen = nullptr) {
  ScriptedConsole c;
  c.input = std::move(input);
  int r = lm::run_phrasemerge(lm::Options{folder, ""}, c);
  if (seen) *seen = c;
  return r;
}

int label(const std::string& folder, std::vector<std::string> input, ScriptedConsole* seen = nullptr) {
  ScriptedConsole c;
  c.input = std::move(input);
  int r = lm::run_labelmerge(lm::Options{folder, ""}, c);
  if (seen) *seen = c;
  return r;
}

}  // namespace

TEST(PhraseMerge, WorkCopiesMatchTheGoldenFiles) {
  // Swedish ANSI, Russian UTF-16, German in the older layout, Chinese ANSI.
  const struct {
    const char* choice;
    const char* file;
  } cases[] = {{"0", "MESS_SE"}, {"5", "MESS_RU"}, {"2", "MESS_GE"}, {"4", "MESS_CHS"}};
  for (const auto& c : cases) {
    const std::string dir = fixture_folder(c.file, {"MESS_EN.VXO", std::string(c.file) + ".VXO"});
    ScriptedConsole seen;
    ASSERT_EQ(phrase(dir, {c.choice}, &seen), lm::kExitOk) << c.file << seen.errors;
    const std::string got = read_bytes(dir + "/" + c.file + ".VX_");
    EXPECT_EQ(got, expected(std::string(c.file) + ".VX_")) << c.file;
    // The master's wrong date is reported with its record position.
    EXPECT_NE(seen.errors.find("MESS_EN.VXO>>Wrong date in  line 4 message 14 "), std::string::npos) << seen.errors;
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + c.file + ".VX__TEMP"));
  }
}

TEST(PhraseMerge, TurkishCarriesItsCountryAndAUtf16TranslationStaysUtf16) {
  const std::string dir = fixture_folder("tr", {"MESS_EN.VXO"});
  // A Swedish file stored in UTF-16 under the Turkish name.
  std::filesystem::copy_file(std::string(LANGMERGE_DATA_DIR) + "/MESS_RU.VXO", dir + "/MESS_TR.VXO");
  ASSERT_EQ(phrase(dir, {" 3 "}), lm::kExitOk);
  const lm::DecodedFile f = decode(read_bytes(dir + "/MESS_TR.VX_"));
  EXPECT_TRUE(f.enc.utf16);
  ASSERT_GE(f.lines.size(), 3u);
  EXPECT_EQ(f.lines[0], u"20070707");
  EXPECT_EQ(f.lines[1], u"90");
}

TEST(PhraseMerge, LongTextsSurviveAWorkCopyReadBack) {
  const std::string dir = fixture_folder("long", {});
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += char16_t(u'a' + i % 26);
  text[150] = u'\u0436';
  const std::u16string master = u"20070707\r\n44\r\n\r\n\r\n20070707\t 1\t " + text + u"\r\n20070707\t 2\t Two\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t ch : master) bytes += {char(ch & 0xFF), char(ch >> 8)};
  vxtest::write_bytes(dir + "/MESS_EN.VXO", bytes);
  vxtest::write_bytes(dir + "/MESS_SE.VXO", std::string(bytes).replace(2 * 5, 4, "4\0006\0", 4));
  ASSERT_EQ(phrase(dir, {"0"}), lm::kExitOk);
  // The work copy, read back as a translation: every text whole, no marks.
  std::filesystem::copy_file(dir + "/MESS_SE.VX_", dir + "/MESS_SE.VXO", std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(phrase(dir, {"0"}), lm::kExitOk);
  lm::MessageFile back;
  lm::read_messages(decode(read_bytes(dir + "/MESS_SE.VX_")), back, nullptr);
  ASSERT_EQ(back.records.size(), 2u);
  EXPECT_EQ(back.records[0].text, text);
  EXPECT_EQ(back.records[1].text, u"Two");
  // Both records came from the translation now, so nothing is marked.
  EXPECT_EQ(read_bytes(dir + "/MESS_SE.VX_").find(std::string("<\0<\0<\0", 6)), std::string::npos);
}

TEST(PhraseMerge, WrongDatesWaitOnlyForAPerson) {
  for (bool person : {false, true}) {
    const std::string dir = fixture_folder(person ? "wait1" : "wait0", {"MESS_EN.VXO", "MESS_SE.VXO"});
    ScriptedConsole c;
    c.person = person;
    c.input = {"0", "", "", ""};
    EXPECT_EQ(lm::run_phrasemerge(lm::Options{dir, ""}, c), lm::kExitOk);
    // One read for the choice, and one per wrong date when a person answers.
    EXPECT_EQ(c.reads, person ? 2 : 1);
  }
}

TEST(PhraseMerge, FailuresKeepTheOldWorkCopyAndSayWhy) {
  const std::string dir = fixture_folder("fail", {"MESS_EN.VXO"});
  vxtest::write_bytes(dir + "/MESS_SE.VX_", "old copy");
  ScriptedConsole seen;
  // A translation without records.
  vxtest::write_bytes(dir + "/MESS_SE.VXO", "20070707\r\n46\r\n");
  EXPECT_EQ(phrase(dir, {"0"}, &seen), lm::kExitFailed);
  EXPECT_NE(seen.errors.find("MESS_SE.VXO holds no message records"), std::string::npos);
  // A Russian ANSI translation cannot hold the master's "\u00e9".
  std::filesystem::copy_file(std::string(LANGMERGE_DATA_DIR) + "/MESS_SE.VXO", dir + "/MESS_RU.VXO");
  EXPECT_EQ(phrase(dir, {"5"}, &seen), lm::kExitFailed);
  EXPECT_NE(seen.errors.find("Cannot convert"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "/MESS_RU.VX_"));
  // A byte the code page does not have.
  vxtest::write_bytes(dir + "/MESS_SE.VXO", "20070707\r\n46\r\n20070707\t 10\t x\x81y\r\n");
  EXPECT_EQ(phrase(dir, {"0"}, &seen), lm::kExitFailed);
  EXPECT_NE(seen.errors.find("Cannot convert MESS_SE.VXO line 3: "), std::string::npos) << seen.errors;
  EXPECT_EQ(read_bytes(dir + "/MESS_SE.VX_"), "old copy");
}

TEST(PhraseMerge, TheMenuChoice) {
  const std::string dir = fixture_folder("choice", {"MESS_EN.VXO", "MESS_SE.VXO"});
  ScriptedConsole seen;
  EXPECT_EQ(phrase(dir, {"0"}, &seen), lm::kExitOk);
  EXPECT_EQ(seen.printed.rfind("\nTranslate to :\n0 - Swedish\n1- Spanish\n2 - German\n3 - Turkis\n4 - Chinese\n"
                               "5 - Russian\n6 - Hebrew\n",
                               0),
            0u);
  for (std::vector<std::string> in : std::vector<std::vector<std::string>>{
           {"7"}, {"-1"}, {"0\x1b"}, {""}, {"x"}, {}, {"01"}}) {
    EXPECT_EQ(phrase(dir, in), lm::kExitNoChoice) << (in.empty() ? "<end>" : in[0]);
  }
}

TEST(LabelMerge, WorkCopiesMatchTheGoldenFiles) {
  // German ANSI; Swedish stored in UTF-16 is read by its byte-order mark.
  const struct {
    const char* choice;
    const char* file;
  } cases[] = {{"2", "MENU_GE"}, {"0", "MENU_SE"}};
  for (const auto& c : cases) {
    const std::string dir = fixture_folder(c.file, {"MENU_EN.VXO", std::string(c.file) + ".VXO"});
    ScriptedConsole seen;
    ASSERT_EQ(label(dir, {c.choice}, &seen), lm::kExitOk) << c.file << seen.errors;
    EXPECT_EQ(read_bytes(dir + "/" + c.file + ".VX_"), expected(std::string(c.file) + ".VX_")) << c.file;
  }
}

TEST(LabelMerge, KeysAndTextsSurviveAWorkCopyReadBack) {
  const std::string dir = fixture_folder("menu-long", {"MENU_EN.VXO", "MENU_GE.VXO"});
  std::string text(300, 'x');
  text[299] = 'z';
  std::string master = read_bytes(dir + "/MENU_EN.VXO") + "20070707\t 2105 \t " + text + "\r\n";
  vxtest::write_bytes(dir + "/MENU_EN.VXO", master);
  ASSERT_EQ(label(dir, {"2"}), lm::kExitOk);
  const std::string first = read_bytes(dir + "/MENU_GE.VX_");
  // Read back as the translation, the work copy gives itself again, marks and all.
  std::filesystem::copy_file(dir + "/MENU_GE.VX_", dir + "/MENU_GE.VXO", std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(label(dir, {"2"}), lm::kExitOk);
  const std::string second = read_bytes(dir + "/MENU_GE.VX_");
  std::vector<lm::MenuSection> a, b;
  lm::read_menus(decode(first), a, nullptr);
  lm::read_menus(decode(second), b, nullptr);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(a[0].records.at(4).key, u"Key_with_forty_characters_0123456789ABCD");
  EXPECT_EQ(b[0].records.at(4).key, u"Key_with_forty_characters_0123456789ABCD");
  EXPECT_EQ(b[0].records.at(4).text, u"Langer Schl\u00fcssel");
  EXPECT_EQ(b[1].records.back().text, bk::from_utf8(text));
  for (size_t s = 0; s < 2; ++s)
    for (size_t r = 0; r < a[s].records.size(); ++r) EXPECT_EQ(a[s].records[r].text, b[s].records[r].text);
  // The English texts are read back without their marks, and written with one.
  EXPECT_EQ(first.find("<<<\t <<<"), std::string::npos);
  EXPECT_EQ(second.find("<<<\t <<<"), std::string::npos);
}

TEST(LabelMerge, RecordsDatedZeroAreReportedAndKept) {
  const std::string dir = fixture_folder("menu-zero", {"MENU_EN.VXO"});
  vxtest::write_bytes(dir + "/MENU_SP.VXO", "$$MENU 100\r\n0\t 2101 \t Salir\r\n");
  ScriptedConsole seen;
  ASSERT_EQ(label(dir, {"1"}, &seen), lm::kExitOk);
  EXPECT_NE(seen.errors.find("MENU_SP.VXO>>Date 0 in line 2 key 2101"), std::string::npos) << seen.errors;
  // Dated 0 it is older than the master's text, which stays English.
  EXPECT_NE(read_bytes(dir + "/MENU_SP.VX_").find("Exit\t <<<"), std::string::npos);
}

TEST(Tools, ExitCodesOfThePrograms) {
  const std::string phr = PHRASEMERGE_EXE, lab = LABELMERGE_EXE;
  struct Case {
    const char* what;
    const std::string* exe;
    std::vector<std::string> files;
    const char* input;
    int code;
    const char* message;
  } cases[] = {
      {"written", &phr, {"MESS_EN.VXO", "MESS_SE.VXO"}, "0\n", 0, ""},
      {"written", &lab, {"MENU_EN.VXO", "MENU_GE.VXO"}, "2\r\n", 0, ""},
      {"no translation", &phr, {"MESS_EN.VXO"}, "0\n", 255, "Can't open language file MESS_SE.VXO\r\n"},
      {"no translation", &lab, {"MENU_EN.VXO"}, "3\n", 255, "Can't open language file MENU_TR.VXO\r\n"},
      {"no master", &phr, {"MESS_SE.VXO"}, "0\n", 1, "Can't open input file MESS_EN.VXO\n"},
      {"no master", &lab, {"MENU_GE.VXO"}, "2\n", 1, "Can't open input file MENU_EN.VXO\n"},
      {"bad choice", &phr, {"MESS_EN.VXO", "MESS_SE.VXO"}, "8\n", 2, ""},
      {"Esc", &lab, {"MENU_EN.VXO", "MENU_GE.VXO"}, "2\x1b\n", 2, ""},
      {"no input", &phr, {"MESS_EN.VXO", "MESS_SE.VXO"}, "", 2, ""},
      {"no records", &lab, {"MENU_GE.VXO"}, "2\n", 1, "MENU_EN.VXO holds no sections or no records"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = fixture_folder("exit" + std::to_string(n++), c.files);
    if (std::string(c.what) == "no records") vxtest::write_bytes(dir + "/MENU_EN.VXO", "comment only\r\n");
    std::string err;
    EXPECT_EQ(run_program(*c.exe, dir, c.input, &err), c.code) << c.what << ": " << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
  }
  // A work copy that cannot take its name (a folder stands there).
  const std::string dir = fixture_folder("exit-blocked", {"MESS_EN.VXO", "MESS_SE.VXO"});
  std::filesystem::create_directory(dir + "/MESS_SE.VX_");
  std::string err;
  EXPECT_EQ(run_program(phr, dir, "0\n", &err), 1);
  EXPECT_NE(err.find("Cannot create the work copy"), std::string::npos) << err;
  // Unknown options and code pages.
  EXPECT_EQ(std::system(("'" + phr + "' --bogus </dev/null >/dev/null 2>&1").c_str()) >> 8, 2);
  EXPECT_EQ(std::system(("'" + lab + "' --ansi NO-SUCH-PAGE </dev/null >/dev/null 2>&1").c_str()) >> 8, 2);
}

TEST(PhraseMerge, CodePagesOfTheTranslation) {
  const std::string dir = fixture_folder("codepages", {});
  const std::string head = "20070707\r\n972\r\n/*  List of Messages ver 5.2 */\r\n\r\n";
  // The Hebrew code page has no "\u00e9": an English master without it first.
  vxtest::write_bytes(dir + "/MESS_EN.VXO", head + "20070707\t 10\t Open\r\n20070707\t 13\t Ready\r\n");
  // Hebrew in its code page, points and all, comes back byte for byte.
  const std::string hebrew = "\xe1\xcc\xf9\xc1\xe5 \xf7\xe5\xf5";
  vxtest::write_bytes(dir + "/MESS_HE.VXO", head + "20070707\t 10\t " + hebrew + "\r\n");
  ASSERT_EQ(phrase(dir, {"6"}), lm::kExitOk);
  std::string copy = read_bytes(dir + "/MESS_HE.VX_");
  EXPECT_EQ(copy.rfind("20070707\r\n972\r\n", 0), 0u);
  EXPECT_NE(copy.find("20070707\t 10\t " + hebrew + "\r\n\r\n"), std::string::npos);
  vxtest::write_bytes(dir + "/MESS_EN.VXO", head + "20070707\t 10\t Open\r\n20070707\t 13\t Caf\xe9 ready\r\n");
  // A UTF-8 translation with its mark gives a UTF-8 work copy with the mark.
  const std::string russian = "\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C";
  vxtest::write_bytes(dir + "/MESS_RU.VXO", "\xEF\xBB\xBF" + head + "20070707\t 10\t " + russian + "\r\n");
  ASSERT_EQ(phrase(dir, {"5"}), lm::kExitOk);
  copy = read_bytes(dir + "/MESS_RU.VX_");
  EXPECT_EQ(copy.rfind("\xEF\xBB\xBF" "20070707\r\n7\r\n", 0), 0u);
  EXPECT_NE(copy.find("20070707\t 10\t " + russian + "\r\n"), std::string::npos);
  EXPECT_NE(copy.find("20070707\t 13\t Caf\xC3\xA9 ready\t <<<\r\n"), std::string::npos);
  // Without the mark, files are read as UTF-8 only when told so, the master too.
  vxtest::write_bytes(dir + "/MESS_EN.VXO", head + "20070707\t 10\t Open\r\n20070707\t 13\t Caf\xc3\xa9 ready\r\n");
  vxtest::write_bytes(dir + "/MESS_RU.VXO", head + "20070707\t 10\t " + russian + "\r\n");
  ScriptedConsole c;
  c.input = {"5"};
  ASSERT_EQ(lm::run_phrasemerge(lm::Options{dir, "UTF-8"}, c), lm::kExitOk) << c.errors;
  copy = read_bytes(dir + "/MESS_RU.VX_");
  EXPECT_EQ(copy.rfind("20070707\r\n7\r\n", 0), 0u);
  EXPECT_NE(copy.find("20070707\t 10\t " + russian + "\r\n"), std::string::npos);
  EXPECT_NE(copy.find("20070707\t 13\t Caf\xC3\xA9 ready\t <<<\r\n"), std::string::npos);
}
