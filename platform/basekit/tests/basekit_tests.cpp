/*
 * Drives a base library through its public calls and compares results with values worked out by
 * hand: text files, workspace configuration, messages, strings, records, memory and loaded
 * libraries. File tests write into the test workspace, then look at the raw bytes, read the file
 * back through the library, or both. Damage and full disks are simulated by writing broken files
 * or arming a fault that makes a later write or allocation fail. The UI host, the write fault and
 * the current configuration are shared by the whole process, so a test that swaps the host or arms
 * the write fault puts it back itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "basekit.h"
#include "basekit_internal.h"
#include "bigmem.h"
#include "records.h"
#include "testsupport.h"

namespace fs = std::filesystem;
using vxtest::read_bytes;

namespace {
std::u16string ws_path(const char* name) { return bk::from_utf8(vxtest::workspace() + "/" + name); }

}  // namespace

TEST(TextFiles, RoundTripInBothEncodings) {
  // Covers the different lengths a character can have: the last symbol is a surrogate pair in
  // UTF-16 and four bytes in UTF-8, while the umlauts take one unit or two bytes.
  const std::u16string text = u"Blech \u00e4\u00f6\u00fc \u4e2d\u6587 \U0001F600 end";
  for (int plain : {0, 1}) {
    std::u16string path = ws_path(plain ? "plain.txt" : "wide.txt");
    BkFile* f = FileCreateText(path.c_str(), plain);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FileWriteBOM(f), 1);
    EXPECT_EQ(FileWriteFormat(f, frml, 981210L), 1);
    EXPECT_EQ(FileWriteString(f, (text + u"\r\n").c_str()), 1);
    EXPECT_EQ(FileWriteFormat(f, frmf2, 1e25, -0.125), 1);
    EXPECT_EQ(FileClose(f), 0);

    std::string bytes = read_bytes(bk::path8(path));
    if (plain) {
      // The first eight bytes are already the number and its line end, so FileWriteBOM reported
      // success without putting anything into a plain file.
      EXPECT_EQ(bytes.substr(0, 8), "981210\r\n");
    } else {
      ASSERT_GE(bytes.size(), 4u);
      // The mark is little-endian, and the text after it too: '9' is stored as its low byte, then
      // a zero.
      EXPECT_EQ((unsigned char)bytes[0], 0xFF);
      EXPECT_EQ((unsigned char)bytes[1], 0xFE);
      EXPECT_EQ(bytes[2], '9');
      EXPECT_EQ(bytes[3], '\0');
    }
    // Both passes open with the same arguments, so the answer of FileIsPlain has to come from the
    // file and not from the caller.
    BkFile* r = FileOpenText(path.c_str(), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FileIsPlain(r), plain);
    wchar16 buf[260];
    long version = 0;
    ASSERT_EQ(FileGetString(buf, 260, r), 1);
    EXPECT_EQ(bk_sscanf(buf, frml_r, &version), 1);
    EXPECT_EQ(version, 981210);
    ASSERT_EQ(FileGetString(buf, 260, r), 1);
    // The line was written with CR LF and comes back without it.
    EXPECT_EQ(std::u16string(buf), text);
    float x = 0, y = 0;
    ASSERT_EQ(FileGetString(buf, 260, r), 1);
    EXPECT_EQ(bk_sscanf(buf, frmf2_r, &x, &y), 2);
    // 1e25 has no exact float, so the printed digits must be enough to round to the same float
    // again. -0.125 is exact in binary.
    EXPECT_EQ(x, 1e25f);
    EXPECT_EQ(y, -0.125f);
    // Three lines were written. The line end after the third does not produce an empty fourth one.
    EXPECT_EQ(FileGetString(buf, 260, r), 0);
    FileClose(r);
  }
}

TEST(TextFiles, LargeFilesAreReadWhole) {
  // Files are read in pieces: characters and lines cut by a piece's end
  // come back whole, in both encodings.
  const std::u16string pieces[] = {u"\u00e4", u"\u4e2d", u"\U0001F600", u" ", u"x"};
  std::vector<std::u16string> lines;
  // Line k joins the first k % 5 + 1 pieces, so five lengths alternate and a cut can fall at many
  // different places. With CR LF, five lines take 52 bytes in UTF-8 and 66 in UTF-16, which makes
  // roughly 208000 and 264000 bytes for the 20000 lines.
  for (int k = 0; k < 20000; ++k) {
    std::u16string line;
    for (int p = 0; p <= k % 5; ++p) line += pieces[p];
    lines.push_back(line + u"|");
  }
  // Text that ends without a line end still has to come back as a line.
  lines.push_back(u"last without line end");
  for (int plain : {0, 1}) {
    SCOPED_TRACE(plain);
    BkFile* f = FileCreateText(ws_path("big.txt").c_str(), plain);
    ASSERT_TRUE(f);
    FileWriteBOM(f);
    for (size_t k = 0; k < lines.size(); ++k)
      FileWriteString(f, (lines[k] + (k + 1 < lines.size() ? u"\r\n" : u"")).c_str());
    ASSERT_EQ(FileClose(f), 0);
    f = FileOpenText(ws_path("big.txt").c_str(), 0);
    ASSERT_TRUE(f);
    EXPECT_EQ(FileIsPlain(f), plain);
    std::u16string got;
    size_t k = 0;
    while (bk::get_line(f, got)) {
      // Stops before lines[k] would be read past the end if the reader returns too many lines. Too
      // few are caught by the count after the loop.
      ASSERT_LT(k, lines.size());
      ASSERT_EQ(got, lines[k]) << "line " << k;
      ++k;
    }
    EXPECT_EQ(k, lines.size());
    FileClose(f);
  }
}

TEST(TextFiles, LongLinesAreCutOnlyByTheFixedBuffer) {
  std::u16string path = ws_path("long.txt");
  std::u16string longline(1000, u'x');
  BkFile* f = FileCreateText(path.c_str(), 0);
  // The second line ends with a bare LF, which must count as a line end just as CR LF does. No
  // byte-order mark is written explicitly here.
  FileWriteString(f, (longline + u"\r\nnext\n").c_str());
  ASSERT_EQ(FileClose(f), 0);
  BkFile* r = FileOpenText(path.c_str(), 0);
  wchar16 buf[260];
  ASSERT_EQ(FileGetString(buf, 260, r), 1);
  // A buffer of 260 holds 259 characters and the closing zero. The other 741 are dropped, not
  // handed out as a further line, so the next call returns "next".
  EXPECT_EQ(u16len(buf), 259u);
  ASSERT_EQ(FileGetString(buf, 260, r), 1);
  EXPECT_EQ(std::u16string(buf), u"next");
  FileClose(r);
  r = FileOpenText(path.c_str(), 0);
  std::u16string line;
  // get_line fills a string that can grow, so the same line comes back with all its 1000
  // characters.
  ASSERT_TRUE(bk::get_line(r, line));
  EXPECT_EQ(line, longline);
  FileClose(r);
}

TEST(TextFiles, FailedWriteLeavesTheOldFileIntact) {
  // The old file, written through the temporary file of its folder.
  BkFile* f = open_temp(VXF_ORDERS, u"Ord");
  ASSERT_NE(f, nullptr);
  FileWriteString(f, u"old contents\r\n");
  ASSERT_EQ(FileClose(f), 0);
  // rename_temp finds the temporary file by the same folder and stem that open_temp was given, and
  // answers 0 on success.
  ASSERT_EQ(rename_temp(u"A.ORD", VXF_ORDERS, u"Ord", 1), 0);
  const std::string final_path = bk::path8(bk::global_name(u"A.ORD", VXF_ORDERS));
  const std::string before = read_bytes(final_path);

  // A new write that runs out of space half-way.
  f = open_temp(VXF_ORDERS, u"Ord");
  // Armed only after the file is open, so that the write fails and not the opening.
  bk_set_write_fault(10);
  int ok = FileWriteString(f, u"a much longer new contents that does not fit\r\n");
  bk_set_write_fault(-1);
  EXPECT_EQ(ok, 0);
  // The fault is already off, so the -1 must come from the failure the file remembered from its
  // earlier write. Callers can therefore skip the result of single writes and check the close.
  EXPECT_EQ(FileClose(f), -1);
  EXPECT_NE(rename_temp(u"A.ORD", VXF_ORDERS, u"Ord", 1), 0);
  EXPECT_EQ(read_bytes(final_path), before);
  wchar16 tmp[VX_MAX_PATH];
  bk_temp_path(VXF_ORDERS, u"Ord", tmp);
  EXPECT_FALSE(fs::exists(bk::path8(tmp)));

  // A file whose writing failed cannot be renamed over another either.
  std::u16string other = ws_path("other.txt");
  f = FileCreateText(other.c_str(), 0);
  // With 0 the very first write fails.
  bk_set_write_fault(0);
  FileWriteString(f, u"x");
  bk_set_write_fault(-1);
  EXPECT_EQ(FileClose(f), -1);
  // The file is closed and the fault is off by now, so the refusal must rest on what the failed
  // write left behind. A rename that went through would replace good data with a cut file.
  EXPECT_NE(FileRename(other.c_str(), bk::from_utf8(final_path).c_str(), 1), 0);
  EXPECT_EQ(read_bytes(final_path), before);
}

TEST(TextFiles, WholeFileIsReplacedOnlyWhenEveryWriteSucceeded) {
  std::u16string path = ws_path("whole.txt");
  // Makes a callback that writes one text. It returns nothing and ignores the result of
  // FileWriteString, so write_whole_file has to learn of a failed write from the file itself. Only
  // the pointer is captured, which is enough for string literals.
  auto body = [](const char16_t* text) { return [text](BkFile* f) { FileWriteString(f, text); }; };
  ASSERT_TRUE(bk::write_whole_file(path, 0, body(u"first version\r\n")));
  const std::string before = read_bytes(bk::path8(path));
  EXPECT_EQ((unsigned char)before[0], 0xFF) << "a UTF-16 file gets its byte-order mark";
  // write_whole_file opens, writes and closes in one call, so the fault has to be armed before it.
  bk_set_write_fault(6);
  EXPECT_FALSE(bk::write_whole_file(path, 0, body(u"a second, longer version\r\n")));
  bk_set_write_fault(-1);
  EXPECT_EQ(read_bytes(bk::path8(path)), before);
  EXPECT_FALSE(fs::exists(bk::path8(path) + "_TEMP"));
  EXPECT_FALSE(bk::write_whole_file(u"/nonexistent/dir/x.txt", 1, body(u"x")));
}

// A missing file is told by the return value alone: null from the calls that open, 0 from
// file_exists, and a nonzero value from FileRename, where 0 would mean success.
TEST(TextFiles, MissingFilesAndFolders) {
  EXPECT_EQ(FileOpenText(u"/nonexistent/dir/file.txt", 0), nullptr);
  EXPECT_EQ(FileCreateText(u"/nonexistent/dir/file.txt", 0), nullptr);
  EXPECT_EQ(open_old(u"nothing.VXO", VXF_SYMBOLS, 0), nullptr);
  EXPECT_EQ(file_exists(u"nothing.VXO", VXF_SYMBOLS), 0);
  EXPECT_NE(FileRename(u"/nonexistent/a", u"/nonexistent/b", 1), 0);
}

TEST(Workspace, DefaultConfigurationIsCreatedAndReadBack) {
  ASSERT_EQ(bk_init_workspace(), 1);
  EXPECT_TRUE(fs::exists(vxtest::workspace() + "/CONFIG.VXO"));
  // The folder numbers run from 0 to VXF_COUNT - 1 without gaps, and the folder of each must exist
  // on disk after the start.
  for (int i = 0; i < VXF_COUNT; ++i) {
    std::string p = bk::path8(get_global_path(i));
    EXPECT_FALSE(p.empty()) << i;
    EXPECT_TRUE(fs::is_directory(p)) << i;
  }
  EXPECT_EQ(bk::path8(get_global_path(VXF_PROGRAM)), bk::path8(bk::program_dir()));
  wchar16 buf[VX_MAX_PATH];
  EXPECT_EQ(get_global_name(u"X.ORD", VXF_ORDERS, buf), 0);
  EXPECT_EQ(bk::path8(buf), vxtest::workspace() + "/Orders/X.ORD");

  // A second configuration with its own Orders folder survives a restart.
  ASSERT_EQ(n_add_config(u"Shop"), 1);
  // put_config_path and setAuthCode take no configuration name and act on the current one, so
  // "Shop" has to be made current first.
  ASSERT_EQ(bk_read_config(u"Shop"), 1);
  put_config_path(VXF_ORDERS, bk::from_utf8(vxtest::workspace() + "/ShopOrders/").c_str());
  setAuthCode(u"123456");
  ASSERT_EQ(n_write_config(), 1);
  // Stands for the restart: what was not written by n_write_config before this point would be
  // lost.
  bk::reset_for_tests();
  ASSERT_EQ(bk_init_workspace(), 1);
  EXPECT_EQ(std::u16string(get_config_name()), u"Shop");
  EXPECT_EQ(bk::path8(get_global_path(VXF_ORDERS)), vxtest::workspace() + "/ShopOrders");
  EXPECT_EQ(checkAuthCode(u"12345"), 1);
  EXPECT_EQ(get_num_configs(buf), 2);
  // A failed switch answers -1 and leaves the current configuration in place, as the next check
  // shows.
  EXPECT_EQ(bk_read_config(u"Missing"), -1);
  EXPECT_EQ(std::u16string(get_config_name()), u"Shop");
}

TEST(Workspace, DamagedConfigurationIsReportedAndKept) {
  std::string cfg = vxtest::workspace() + "/CONFIG.VXO";
  vxtest::write_bytes(cfg, "garbage\n");
  // Without the reset the start could go on with the configuration already in memory and not look
  // at the damaged file.
  bk::reset_for_tests();
  vxtest::host().shown.clear();
  // Damage does not stop the start: it still answers 1, shows a message and works with usable
  // folders. The file keeps its bytes, so nothing in it is lost by starting the program.
  ASSERT_EQ(bk_init_workspace(), 1);
  EXPECT_TRUE(vxtest::host().saw(u"damaged"));
  EXPECT_EQ(read_bytes(cfg), "garbage\n");
  EXPECT_FALSE(std::u16string(get_global_path(VXF_ORDERS)).empty());
}

TEST(Messages, ByNumberFromTheLanguageFile) {
  EXPECT_EQ(std::u16string(GetVexoMessage(2370)), u"Ready");
  wchar16 buf[64];
  EXPECT_GE(c_get_mess(2370, 64, buf), 0);
  EXPECT_EQ(std::u16string(buf), u"Ready");
  // An unknown number is a negative result here but an empty text from GetVexoMessage, which
  // therefore can be used without a null check.
  EXPECT_LT(c_get_mess(987654321, 64, buf), 0);
  EXPECT_EQ(std::u16string(GetVexoMessage(987654321)), u"");
  EXPECT_EQ(get_country(), 44);
}

TEST(Messages, BothRecordLayoutsParse) {
  std::u16string newer = ws_path("MESS_NEW.VXO");
  BkFile* f = FileCreateText(newer.c_str(), 0);
  FileWriteBOM(f);
  FileWriteString(f, u"20070707\r\n46\r\n/* comment */\r\n\r\n20070101\t 17\t Sk\u00e4r plåt\t <<<\r\n"
                     u"garbage line\r\n 20070101\t 18\t Two\\nlines\r\n");
  FileClose(f);
  // Two records count. The comment, the blank line and the garbage line are passed over without
  // ending the load.
  EXPECT_EQ(bk_load_messages(newer.c_str()), 2);
  EXPECT_EQ(std::u16string(GetVexoMessage(17)), u"Sk\u00e4r plåt");
  // The file holds a backslash and an n, and loading turns the two into one real line break.
  EXPECT_EQ(std::u16string(GetVexoMessage(18)), u"Two\nlines");
  EXPECT_EQ(get_country(), 46);

  std::u16string older = ws_path("MESS_OLD.VXO");
  f = FileCreateText(older.c_str(), 1);
  // The older layout has four lines before its records, then fields parted by commas with the text
  // in quotes. The first field is the message number, here 5.
  FileWriteString(f, u"070101\n90\nh1\nh2\n5, 12, \"Old text\", 0, 960101\n");
  FileClose(f);
  // The result is the number of records loaded, so a file that cannot be opened needs the separate
  // value -1.
  EXPECT_EQ(bk_load_messages(older.c_str()), 1);
  EXPECT_EQ(std::u16string(GetVexoMessage(5)), u"Old text");
  EXPECT_EQ(bk_load_messages(u"/nonexistent/MESS.VXO"), -1);
}

TEST(Messages, GoThroughTheHost) {
  bk::ScriptedUiHost h;
  bk::set_ui_host(&h);
  cd_message(1, 2370);
  h.answers = {1};
  EXPECT_EQ(cdf_question(2370, 4, 0), 1);
  EXPECT_EQ(cdf_question(2370, 4, 0), 0); // empty script: the default
  EXPECT_EQ(utl_message_boxS(2, u"Sure?"), 7);
  // The library holds a pointer to h, which ends with this test, so the shared host goes back
  // before an ASSERT can leave the function early.
  bk::set_ui_host(&vxtest::host());
  ASSERT_GE(h.shown.size(), 1u);
  EXPECT_EQ(h.shown[0].level, 1);
  EXPECT_EQ(h.shown[0].text, u"Ready");
}

TEST(Messages, WholeNumberFieldsAndTheirError) {
  struct Case {
    const char16_t* text;
    // A length of -1 checks up to the closing zero, any other value only that many characters:
    // "12x" fails as a whole but passes with length 2.
    int length, ok;
  } cases[] = {{u"12", -1, 1},  {u" -3 ", -1, 1}, {u"+7", -1, 1}, {u"", -1, 0},   {u"-", -1, 0},
               {u"1.5", -1, 0}, {u"12x", -1, 0},  {u"1 2", -1, 0}, {u"12x", 2, 1}, {nullptr, -1, 0}};
  for (const Case& c : cases) EXPECT_EQ(utl_check_number(c.text, c.length), c.ok) << (c.text ? bk::to_utf8(c.text) : "null");
  bk::ScriptedUiHost h;
  bk::set_ui_host(&h);
  // With message number 0 the general text is used and the field name follows in brackets. With a
  // number, as in the next call, that message is shown alone.
  inp_err_mess(1, 0, u"Quantity To Save");
  inp_err_mess(0, 2370, nullptr);
  bk::set_ui_host(&vxtest::host());
  ASSERT_EQ(h.shown.size(), 2u);
  EXPECT_EQ(h.shown[0].level, 1);
  EXPECT_EQ(h.shown[0].text, u"Please enter a number. (Quantity To Save)");
  EXPECT_EQ(h.shown[1].text, u"Ready");
}

TEST(Dates, FullDateTable) {
  struct {
    long in, out;
  } cases[] = {{0, 0}, {981210, 19981210}, {70707, 20070707}, {791231, 20791231},
               {800101, 19800101}, {20080601, 20080601}, {942606, 19942606}};
  // Six-digit dates get their century from the year: 79 and below become 20yy, 80 and above 19yy.
  // 70707 is 070707 without its leading zero and gives 20070707. Zero and eight-digit dates pass
  // unchanged, and month and day are not checked, so 942606 becomes 19942606.
  for (auto& c : cases) EXPECT_EQ(n_get_full_date(c.in), c.out) << c.in;
}

TEST(Services, TableAndApplicationInformation) {
  utl_init_table();
  EXPECT_EQ(utl_get_cb_item(200), nullptr);
  // Any function address will do, as it is only stored and compared. Calling it through this type
  // would be undefined.
  auto fn = reinterpret_cast<UtlCbItem>(&utl_init_table);
  utl_add_cb_item(200, fn);
  EXPECT_EQ(utl_get_cb_item(200), fn);
  EXPECT_EQ(utl_get_cb_item(201), nullptr);

  utl_clear_ai();
  double v = -1;
  EXPECT_NE(GET_VAL_INFO("GEN14", 0, &v), 0);
  utl_set_ai_char("GEN1", u"ORDER-\u00c5", 130);
  utl_set_ai_float("GEN14", 12.5);
  utl_set_ai_char("GEN3", u"S355JR", 4); // length counts the zero
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 1)), u"ORDER-\u00c5");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 3)), u"S35");
  EXPECT_EQ(GET_VAL_INFO("GEN14", 0, &v), 0);
  EXPECT_DOUBLE_EQ(v, 12.5);
  utl_set_ai_Gen(2, u"ORD1");
  EXPECT_EQ(std::u16string(utl_get_ai_Gen(2)), u"ORD1");
}

TEST(Records, AttributeAndContourRoundTrip) {
  std::u16string path = ws_path("records.txt");
  VexoAttribute a(u"Due D\u00e4te", u"2026-12-24", 100, 3), b;
  PartInternal c, d;
  float pts[][2] = {{0, 0}, {100, 0}, {FLARC, 0}, {50, 1}, {100, 50}, {100, 100}, {0, 100}, {0, 0}};
  // The eight points include one with FLARC in place of an x, which must come back from the text
  // exactly, as it is compared with ==.
  for (auto& p : pts) c.AddXY(p[0], p[1]);
  BkFile* f = FileCreateText(path.c_str(), 0);
  EXPECT_EQ(a.Write(f), 1);
  EXPECT_EQ(c.Write(f), 1);
  EXPECT_EQ(FileClose(f), 0);
  f = FileOpenText(path.c_str(), 0);
  // Both records lie in one file without a separator, so the first Read must stop exactly at the
  // end of its own record for the second to succeed.
  EXPECT_EQ(b.Read(f), 1);
  EXPECT_EQ(d.Read(f), 1);
  FileClose(f);
  EXPECT_EQ(a, b);
  EXPECT_EQ(c, d);
  float x = 0, y = 0;
  EXPECT_EQ(d.getXY(2, &x, &y), 1);
  EXPECT_EQ(x, FLARC);
  // Indexes start at 0, so 8 is one past the last of the eight points.
  EXPECT_EQ(d.getXY(8, &x, &y), 0);
  RealPoint in = d.getInternalPoint();
  EXPECT_GT(in.x, 0);
  EXPECT_LT(in.x, 100);
  EXPECT_GT(in.y, 0);
  EXPECT_LT(in.y, 100);
}

TEST(Records, DamagedRecordsAreRefused) {
  struct {
    const char16_t* text;
  } cases[] = {{u"5\r\n1 2\r\n3 4\r\n"},          // fewer points than the count
               {u"2000000\r\n"},                    // count out of range
               {u"-1\r\n"},                         // negative count
               {u"x\r\n"},                          // no count
               {u"2\r\n1 2\r\nnan 4\r\n"},           // a coordinate that is no number
               {u"2\r\n1 2\r\n3 -1e39\r\n"}};        // beyond the float range
  for (auto& c : cases) {
    std::u16string path = ws_path("bad.txt");
    BkFile* f = FileCreateText(path.c_str(), 0);
    FileWriteString(f, c.text);
    FileClose(f);
    PartInternal p;
    // One point put in beforehand shows whether a refused read has touched the object.
    p.AddXY(7, 7);
    f = FileOpenText(path.c_str(), 0);
    EXPECT_EQ(p.Read(f), 0) << vxtest::u8(c.text);
    FileClose(f);
    EXPECT_EQ(p.getInternalSize(), 1) << "a failed read keeps the old contents";
  }
  std::u16string path = ws_path("badattr.txt");
  BkFile* f = FileCreateText(path.c_str(), 0);
  FileWriteString(f, u"100\r\nname only\r\n");
  FileClose(f);
  VexoAttribute a(u"n", u"v", 101, -1);
  f = FileOpenText(path.c_str(), 0);
  // The name line is present and only the rest is missing, yet the old name stays: fields may be
  // taken over only once the whole record has been read.
  EXPECT_EQ(a.Read(f), 0);
  FileClose(f);
  EXPECT_EQ(a.getAttrName(), u"n");
}

TEST(Memory, FailedGrowthKeepsTheBlock) {
  auto* p = static_cast<int*>(utl_malloc(4 * sizeof(int)));
  ASSERT_NE(p, nullptr);
  p[3] = 42;
  bk_set_alloc_fault(0);
  // The result is not assigned to p, since a failed growth returns null while the old block stays
  // valid and still has to be freed.
  EXPECT_EQ(utl_realloc(p, 1 << 20), nullptr);
  EXPECT_EQ(p[3], 42);
  // Succeeds without the fault being switched off, so an armed allocation fault hits one request
  // only.
  p = static_cast<int*>(utl_realloc(p, 8 * sizeof(int)));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[3], 42);
  utl_free(p);
}

TEST(Strings, UpperCaseOfNames) {
  struct {
    const char16_t *in, *out;
  } cases[] = {{u"plate-12a", u"PLATE-12A"},
               {u"\u00e5\u00e4\u00f6 \u00ff \u00df", u"\u00c5\u00c4\u00d6 \u0178 \u00df"},  // sharp s stays
               {u"\u03b1\u03c2\u03ce", u"\u0391\u03a3\u038f"},                               // Greek, final sigma
               {u"\u0434\u0451\u0301", u"\u0414\u0401\u0301"},                               // Cyrillic, accent kept
               {u"\u0142\u0161\u1ea1", u"\u0141\u0160\u1ea0"},                               // Latin Extended
               {u"\uff41\u4e2d", u"\uff21\u4e2d"}};                                          // full width, CJK kept
  for (auto& c : cases) {
    EXPECT_EQ(bk::upper(c.in), c.out) << vxtest::u8(c.in);
    std::u16string s = c.in;
    // Works in place, which is possible because no case changes its length. That is also why sharp
    // s stays: "SS" would need one more unit.
    u16upper_str(s.data());
    EXPECT_EQ(s, c.out);
  }
}

TEST(Libraries, OnlyPlainNamesFromTheProgramFolder) {
  struct Case {
    const char* name;
    int status;
  } refused[] = {{"../basekit", 1}, {"/usr/lib/x86_64-linux-gnu/libc.so.6", 1}, {"a/b", 1}, {"", 1},
                 {".hidden", 1},    {"no_such_library", 2},                   {"c", 2}};
  // Status 1 means the name itself is refused, before any search. Status 2 means a plain name that
  // the Program folder does not have, as with "c", although the system has a C library.
  for (const Case& c : refused) {
    int status = -1;
    EXPECT_EQ(dld_load_image(c.name, 0, 1, &status), nullptr) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
  // This library itself lies in the Program folder.
  int status = -1;
  void* image = dld_load_image("basekit", 0, 1, &status);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dld_load_image("basekit", 0, 1, &status), image);
  // The address equals that of the function linked into the test, so loading gave the library
  // already in the process and no second copy.
  EXPECT_EQ(dld_find_symbol(image, "utl_malloc"), reinterpret_cast<void*>(&utl_malloc));
  EXPECT_EQ(dld_find_symbol(image, "no_such_symbol"), nullptr);
  EXPECT_EQ(dld_unload_image_by_name("basekit"), 0);
  // Loads are counted: two loads of "basekit" need two unloads, and the third answers 1 because
  // nothing is left to release.
  EXPECT_EQ(dld_unload_image_by_name("basekit"), 0);
  EXPECT_EQ(dld_unload_image_by_name("basekit"), 1);
  // A module's entry must answer the version asked for.
  EXPECT_EQ(dld_load_module("basekit", "no_such_entry", 1000), nullptr);
}

TEST(Strings, NarrowAndWideFormsCutAtWholeCharacters) {
  wchar16 w[8];
  // The literal is split before the e because a hex escape would otherwise take it as a further
  // digit. Seven bytes become five units.
  EXPECT_EQ(AnsiToUnicode("Gr\xc3\xbc\xc3\x9f""e", w, 8), 5);
  EXPECT_EQ(std::u16string(w), u"Gr\u00fc\u00dfe");
  EXPECT_EQ(AnsiToUnicode("abcdefghij", w, 4), 3);
  char a[6];
  // One byte for the a and two for each umlaut make five, and the closing zero fills the sixth.
  EXPECT_EQ(UnicodeToAnsi(u"a\u00fc\u00fc", a, 6), 5);
  EXPECT_STREQ(a, "a\xc3\xbc\xc3\xbc");
  EXPECT_EQ(UnicodeToAnsi(u"a\u00fc\u00fc", a, 5), 3); // the second character does not fit whole
  EXPECT_STREQ(a, "a\xc3\xbc");
  EXPECT_EQ(UnicodeToAnsi(u"x", nullptr, 5), -1);
  vxtest::host().shown.clear();
  EXPECT_EQ(utl_message_box(1, u"Plate done"), 1);
  EXPECT_TRUE(vxtest::host().saw(u"Plate done"));
}

// Bytes that are no UTF-8 character are read as Latin-1, each on its own, so
// a text read from a damaged file writes back and reads again the same.
TEST(Strings, BytesThatAreNoCharacterReadAsLatin1) {
  struct Case {
    const char* bytes;
    std::u16string text;
  } cases[] = {
      {"a\xed\xa0\x80", u"a\u00ed\u00a0\u0080"},          // an encoded surrogate
      {"\xf4\x90\x80\x80", u"\u00f4\u0090\u0080\u0080"},  // past U+10FFFF
      {"\xbb\xed\xbb", u"\u00bb\u00ed\u00bb"},             // stray bytes
      {"\xf0\x9f\x94\xa5", u"\U0001F525"},                 // a character beyond 16 bits stays whole
  };
  for (const Case& c : cases) {
    const std::u16string t = bk::from_utf8(c.bytes);
    EXPECT_EQ(t, c.text) << c.bytes;
    // The text is stable, not the bytes: a stray BB is read as U+00BB and written back as the two
    // bytes C2 BB.
    EXPECT_EQ(bk::from_utf8(bk::to_utf8(t)), t) << c.bytes;
  }
}

// Listing titles are centred; a title longer than the line is cut, never
// shifted left or wrapped.
TEST(BasekitText, TalignCentresAndCutsToTheWidth) {
  struct Case {
    int width;
    std::u16string text, want;
  } cases[] = {
      {9, u"abc", u"   abc"},
      {10, u"abc", u"   abc"},
      {3, u"abc", u"abc"},
      {2, u"abcd", u"ab"},
      {5, u"", u"  "},
      {0, u"abc", u""},
      {-4, u"abc", u""},
  };
  // The indent is half the free width, rounded down: 9 and 10 both give 3 for "abc", and an empty
  // title in 5 gives 2. Nothing is filled in on the right.
  for (const Case& c : cases) EXPECT_EQ(n_talign(c.width, c.text), c.want) << c.width << " " << bk::to_utf8(c.text);
}

// Working memory: small blocks and blocks of several large pages (an odd
// size, so that the rounding to whole pages is used) hold what is written to
// every byte of them and go back again.
TEST(Memory, BigBlocksHoldTheirWholeSize) {
  for (size_t size : {size_t(1), size_t(100000), (size_t(5) << 20) + 12345}) {
    auto* p = static_cast<unsigned char*>(utl_big_alloc(size));
    ASSERT_NE(p, nullptr) << size;
    for (size_t i = 0; i < size; ++i) p[i] = static_cast<unsigned char>(i * 7);
    // Mismatches are counted and checked once, as a check per byte would run over five million
    // times for the largest block.
    size_t wrong = 0;
    for (size_t i = 0; i < size; ++i) wrong += p[i] != static_cast<unsigned char>(i * 7);
    EXPECT_EQ(wrong, 0u) << size;
    // The size has to be handed back with the block, and it is the size asked for, not the rounded
    // one.
    utl_big_free(p, size);
  }
  utl_big_free(nullptr, 1 << 22);
}
