// Geocut files: the bytes written, the round trip, old and damaged files,
// names; the replay's pacing; the NC commands.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gec_fixture.h"
#include "gecfile.h"
#include "gecnc.h"
#include "ncpost.h"
#include "ncwriter.h"

using namespace gectest;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that CR LF pairs and the zero bytes of UTF-16 text reach the comparisons
// unchanged. A file that cannot be opened gives an empty string, not an error.
std::string bytes_of(const std::u16string& path) {
  std::ifstream in(bk::path8(path), std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

std::u16string gec_path(const std::u16string& name) { return bk::global_name(name, VXF_GEOCUT); }

// The stream is a temporary, so the file is flushed and closed at the end of the statement and a
// reader may open it at once. Text left from an earlier case is truncated away.
void put(const std::u16string& name, const std::string& text) {
  std::ofstream(bk::path8(gec_path(name)), std::ios::binary | std::ios::trunc) << text;
}

// UTF-16LE text of an ASCII string.
std::string utf16(const std::string& s) {
  // Puts a zero byte after each character, which is right for ASCII alone. No byte order mark is
  // added: callers put "\xff\xfe" in front themselves.
  std::string o;
  for (char c : s) o += c, o += '\0';
  return o;
}

class GecFile : public GecTest {
 protected:
  void SetUp() override {
    GecTest::SetUp();
    // A failure here leaves SetUp at once; gtest then skips the test body but still runs TearDown.
    ASSERT_EQ(bk_init_workspace(), 1);
    // At 0 the files begin with the byte order mark and hold two bytes per character;
    // WorkFileIsPlainUnderTheSetting switches to 1 for the plain form.
    set_UserInt(55, 0);
  }
  void TearDown() override {
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields the end iterator, so the
    // loop is skipped instead of throwing.
    for (const auto& e : fs::directory_iterator(bk::path8(get_global_path(VXF_GEOCUT)), ec))
      fs::remove(e.path(), ec);
    // Pacers set by the replay tests capture the fixture or locals of a test body. The module must
    // let go of them here, before those objects are used again or destroyed.
    gec::set_replay_pacer(nullptr);
    GecTest::TearDown();
  }
  // A square 0..20 traced with a lead-in, and a full circle at (40, 10).
  void square_and_circle() {
    // Each side starts where the one before it ends, and the items are numbered from 0 in the
    // order they are added. Both picks lie 0.2 off their element, well within the 1.5 mm aperture:
    // (10, 0.2) above the bottom side, (40, 5.2) above the circle's lowest point (40, 5). Leads
    // and kerf are set before the picks that use them.
    line(0, 0, 20, 0);
    line(20, 0, 20, 20);
    line(20, 20, 0, 20);
    line(0, 20, 0, 0);
    circle(5, 40, 10);
    loaded();
    leads(1, 3, 0, 0);
    kerf(0);
    geocut_pick(10, 0.2f);
    geocut_pick(40, 5.2f);
    end_selection();
  }
};

// The bytes of a small file: mark, version, leads, pairs (tabs, %12.7g),
// CR LF, then the drawing's block.
TEST_F(GecFile, NamedFileStartsWithTheMarkAndTheFixedLines) {
  line(0, 0, 10, 0);
  loaded();
  leads(1, 2.5f, 0, 0);
  // Six records, hence the 6 on the count line. A control code is an ordinary pair whose x is
  // CUT23, written as 1e+23, and the pair after (30) names item 0.
  gec::list_add(0, 0);
  gec::list_add(CUT23, 30);
  gec::list_add(0, 1);
  gec::list_add(0, 0);
  gec::list_add(10, 0);
  gec::list_add(CUT23, 32);
  ASSERT_EQ(n_writegct(u"ONE", 0, nullptr), 0);
  const std::string b = bytes_of(gec_path(u"ONE.gec"));
  // Only the part before the drawing's block is spelled out; the size check below merely asks that
  // the file be at least as long as this and the mark. It also keeps the substr at offset 2 from
  // throwing on a shorter file.
  const std::string head = utf16(
      "20030615\r\n1\r\n 1     2.5000\r\n 0     0.0000\r\n6\r\n"
      "\t           0\t           0\r\n\t       1e+23\t          30\r\n\t           0\t           1\r\n"
      "\t           0\t           0\r\n\t          10\t           0\r\n\t       1e+23\t          32\r\n");
  ASSERT_GE(b.size(), head.size() + 2);
  EXPECT_EQ(b.substr(0, 2), std::string("\xff\xfe"));
  EXPECT_EQ(b.substr(2, head.size()), head);
}

TEST_F(GecFile, PathWithACircleAndALeadInComesBackAsWritten) {
  square_and_circle();
  // A contour has one (31) fewer than it has elements: four seams for the lead-in and four sides,
  // one seam for the lead-in and the circle.
  ASSERT_EQ(codes(), (std::vector<int>{30, 31, 31, 31, 31, 32, 30, 31, 32})) << dump();
  ASSERT_EQ(n_writegct(u"Path.GEC", 0, nullptr), 0) << "an extension of any case is kept";
  // The writer squeezed the drawing: the references are those of the file.
  const auto before = records();
  const int items = n_npgeo_a();
  EXPECT_TRUE(fs::exists(bk::path8(gec_path(u"Path.GEC"))));
  cut_freect();
  n_geomet_free();
  // Values unlike those in the file, so that the kind 1 and length 3 expected below can only have
  // been read from it.
  leads(2, 9, 2, 9);
  float x = 0, y = 0;
  ASSERT_EQ(read_gec(u"Path.GEC", &x, &y), 0);
  const auto after = records();
  ASSERT_EQ(after.size(), before.size());
  // Coordinates pass through text of seven significant digits, hence a tolerance. For the markers
  // it amounts to equality, since neighbouring floats near 1e23 lie far more than 0.001 apart.
  for (size_t k = 0; k < after.size(); ++k) EXPECT_TRUE(near(after[k].x, after[k].y, before[k].x, before[k].y, 1e-3)) << k;
  EXPECT_EQ(n_npgeo_a(), items);
  EXPECT_EQ(x, before.front().x);
  const gec::LeadValues v = gec::leads();
  EXPECT_EQ(v.in_kind, 1);
  EXPECT_NEAR(v.in_len, 3, 1e-4);
  EXPECT_EQ(v.out_kind, 0) << "a lead-out of kind 0 stays none";
  // The 17 is the value the fixture gave to set_koges before the lines were drawn; item 0 must
  // still carry it after the round trip.
  EXPECT_EQ(n_inq_kodgm(0), 17);
}

// Contours that touch are written as one, and references follow the items
// that remain.
TEST_F(GecFile, SeamsAreMergedAndReferencesRenumbered) {
  // Item 1 is deleted below, so items 0 and 2 remain and the writer renumbers 2 to 1. The first
  // contour ends at (10, 0), where the second begins: its (32) and the next (30) become one (31),
  // which gives the codes 30, 31, 32 and the items 0 and 1.
  line(0, 0, 10, 0);
  line(50, 50, 60, 50);
  line(10, 0, 10, 10);
  loaded();
  n_delent1(1, 1);
  for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {CUT23, 30}, {0, 1}, {0, 0}, {10, 0}, {CUT23, 32},
                                                          {CUT23, 30}, {2, 1}, {10, 0}, {10, 10}, {CUT23, 32}})
    gec::list_add(x, y);
  ASSERT_EQ(n_writegct(u"seam", 0, nullptr), 0);
  cut_freect();
  float x, y;
  ASSERT_EQ(read_gec(u"seam.gec", &x, &y), 0) << vxtest::read_bytes(bk::path8(gec_path(u"seam.gec")));
  EXPECT_EQ(codes(), (std::vector<int>{30, 31, 32})) << dump();
  EXPECT_EQ(items_named(), (std::vector<int>{0, 1}));
}

TEST_F(GecFile, WorkFileIsPlainUnderTheSetting) {
  line(0, 0, 10, 0);
  set_UserInt(55, 1);
  ASSERT_EQ(write_geocut(), 0);
  const std::string b = bytes_of(gec_path(u"GEOCUT.VXO"));
  // No mark and one byte per character: the version line starts at byte 0 and takes ten bytes with
  // its CR LF.
  EXPECT_EQ(b.substr(0, 10), "20030615\r\n");
  n_geomet_free();
  float x, y;
  int flag = 0, ik = 0, ok = 0;
  float il = 0, ol = 0;
  EXPECT_EQ(read_geocut_work(&x, &y, &flag, &ik, &il, &ok, &ol), 0);
  EXPECT_EQ(n_npgeo_a(), 1);
  // A write that fails answers -1 and the old file stays.
  line(5, 5, 6, 6);
  // The line just added makes the drawing differ from the saved one, so unchanged bytes afterwards
  // show that the failed write did not replace the file. The fault is set back to -1 before the
  // file is examined.
  bk_set_write_fault(20);
  EXPECT_EQ(write_geocut(), -1);
  bk_set_write_fault(-1);
  EXPECT_EQ(bytes_of(gec_path(u"GEOCUT.VXO")), b);
}

// Old files, odd leads, dropped control blocks.
TEST_F(GecFile, OldVersionsOddLeadsAndForeignBlocks) {
  // A real drawing block with one item is written once and appended to each hand-made head, so
  // that the cases differ only in their heads. The drawing is then emptied.
  line(0, 0, 10, 0);
  BkFile* f = FileCreateText(bk::global_name(u"BLOCK.TXT", VXF_USER).c_str(), 1);
  write_current_geo(1, f);
  FileClose(f);
  const std::string block = bytes_of(bk::global_name(u"BLOCK.TXT", VXF_USER));
  n_geomet_free();
  struct Case {
    const char* what;
    std::string head;
    int flag, in_kind;
    float in_len;
    int out_kind, records;
  };
  // Version 20030614 has no lead lines: its second line is already the count, and the leads in
  // force (kind 2, length 4) are answered. In the block cases the file holds 12 records; the
  // marker and its five pairs go, leaving 6: the start point, (30), the item reference, two points
  // and (32). With both lengths below 0.01 the flag becomes 0 though the file says 1, while the
  // length 0.001 is still handed back.
  const std::vector<Case> cases = {
      {"20030614: the current leads, flag 1", "20030614\r\n2\r\n0 0\r\n5 5\r\n", 1, 2, 4, 0, 2},
      {"lead-in kind 7: kind 1, no length", "20030615\r\n1\r\n 7 3\r\n 2 4\r\n2\r\n0 0\r\n5 5\r\n", 1, 1, 0, 2, 2},
      {"both lengths below 0.01: flag 0", "20030615\r\n1\r\n 1 0.001\r\n 0 0\r\n2\r\n0 0\r\n5 5\r\n", 0, 1, 0.001f, 0, 2},
      {"a (13) block with its five pairs dropped",
       "20030615\r\n0\r\n 1 0\r\n 0 0\r\n11\r\n0 0\r\n1e23 13\r\n1 1\r\n2 2\r\n3 3\r\n4 4\r\n5 5\r\n1e23 30\r\n0 "
       "1\r\n0 0\r\n10 0\r\n",
       0, 1, 0, 0, 6},
      {"a block of code 4.3e9, beyond an int, dropped as a (13) one",
       "20030615\r\n0\r\n 1 0\r\n 0 0\r\n11\r\n0 0\r\n1e23 4.3e9\r\n1 1\r\n2 2\r\n3 3\r\n4 4\r\n5 5\r\n1e23 30\r\n0 "
       "1\r\n0 0\r\n10 0\r\n",
       0, 1, 0, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leads(2, 4, 0, 0);
    std::string text = c.head;
    // The description steers the test: both block cases contain "(13)" and so get the closing
    // record. Rewording one of them changes the file that is built.
    if (std::string(c.what).find("(13)") != std::string::npos) text += "1e23 32\r\n";
    put(u"CASE.gec", text + block);
    // The count line of the (13) case counts the closing record as well.
    if (std::string(c.what).find("(13)") != std::string::npos) {
      text = c.head;
      // The first "11" followed by CR LF is the count line, and the replacement has the same four
      // characters. The file put here overwrites the one written just before.
      text.replace(text.find("11\r\n"), 4, "12\r\n");
      put(u"CASE.gec", text + "1e23 32\r\n" + block);
    }
    float x, y, il, ol;
    int flag, ik, ok;
    ASSERT_EQ(read_geocut_file(u"CASE.gec", 0, &x, &y, &flag, &ik, &il, &ok, &ol), 0);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(ik, c.in_kind);
    EXPECT_NEAR(il, c.in_len, 1e-4);
    EXPECT_EQ(ok, c.out_kind);
    // The path is not cleared between cases, so the count also shows that a file replaces the path
    // instead of adding to it.
    EXPECT_EQ(cut_inq_npct(), c.records) << dump();
  }
}

// A damaged file leaves the work as it was and says so.
TEST_F(GecFile, DamagedFilesAreRefusedAndTheWorkKept) {
  line(0, 0, 10, 0);
  loaded();
  gec::list_add(1, 1);
  ASSERT_EQ(n_writegct(u"good", 0, nullptr), 0);
  const std::string good = bytes_of(gec_path(u"good.gec"));
  // The good file holds one item and one record. Adding one more of each makes the expected counts
  // 2 and 2, so a load that got through, even in part, would show.
  line(0, 5, 10, 5);
  gec::list_add(2, 2);
  const std::string text = utf16("20030615\r\n0\r\n 1 0\r\n 0 0\r\n");
  // For the reference case, the tail of the good file after its count line and single pair is the
  // drawing's block. The file is thus whole but for a path that names item 7 in a drawing of one
  // item.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"count beyond the file", "\xff\xfe" + text + utf16("999999999\r\n0 0\r\n")},
      {"negative count", "\xff\xfe" + text + utf16("-4\r\n")},
      {"reference to an item not read", "\xff\xfe" + text + utf16("5\r\n0 0\r\n1e23 30\r\n7 1\r\n0 0\r\n1e23 32\r\n") +
                                            good.substr(good.find(utf16("1\r\n\t")) + utf16("1\r\n\t           1\t           1\r\n").size())},
      {"contour left open", "\xff\xfe" + text + utf16("3\r\n0 0\r\n1e23 30\r\n0 1\r\n")},
      {"not a number", "\xff\xfe" + utf16("hello\r\n")},
  };
  for (const auto& [what, bytes] : bad) {
    SCOPED_TRACE(what);
    put(u"bad.gec", bytes);
    // Cleared in each pass, so that message 1850 must come from this file and not from the one
    // before.
    vxtest::host().shown.clear();
    float x, y;
    EXPECT_EQ(read_gec(u"bad.gec", &x, &y), -1);
    EXPECT_EQ(n_npgeo_a(), 2) << "the drawing stays";
    EXPECT_EQ(cut_inq_npct(), 2) << "the path stays";
    EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(1850)));
  }
}

TEST_F(GecFile, NamesAreCheckedAndGetTheirExtensionOnce) {
  struct Case {
    std::u16string typed, file;
    int country;
  };
  // Outer blanks go, and an extension already there is kept in its own case. The ideographic full
  // stop U+3002 counts as a dot for country 86 but not for 49, and at the start of a name it stays
  // even under 86.
  const std::vector<Case> ok = {
      {u"plate", u"plate.gec", 0},      {u"plate.gec", u"plate.gec", 0}, {u"  plate.GEC ", u"plate.GEC", 0},
      {u"a.b", u"a.b.gec", 0},          {u"p\u3002x", u"p.x.gec", 86},   {u"p\u3002x", u"p\u3002x.gec", 49},
      {u"\u3002x", u"\u3002x.gec", 86},
  };
  for (const Case& c : ok) {
    std::u16string f;
    EXPECT_TRUE(gec::gec_file_name(c.typed, f, c.country));
    EXPECT_EQ(f, c.file);
  }
  // Refused are an empty name, anything with a path separator or a control character, the bare
  // "..", and a name of 70 characters.
  for (const std::u16string bad : std::vector<std::u16string>{u"", u"../x", u"a/b", u"a\\b", u"a\tb", u"..", std::u16string(70, u'n')}) {
    std::u16string f;
    EXPECT_FALSE(gec::gec_file_name(bad, f));
  }
  line(0, 0, 1, 0);
  EXPECT_EQ(n_writegct(u"../../escape", 0, nullptr), -1);
  EXPECT_FALSE(fs::exists(bk::path8(bk::global_name(u"escape.gec", VXF_USER))));
}

// ---------------------------------------------------------------- replay

class Replay : public GecFile {
 protected:
  std::vector<int> waits;
  void SetUp() override {
    GecFile::SetUp();
    // The pacer notes the milliseconds asked for instead of sleeping, so the tests run at full
    // speed and can compare the waits exactly.
    gec::set_replay_pacer([this](int ms) { waits.push_back(ms); });
    check_key_gec();
  }
  // Two contours of two elements each: (31) seams give the waits.
  void two_contours() {
    // After (30) come the item reference and two points, after (31) the reference and only the
    // element's second point, as the first is where the path already stands. One (31) per contour
    // makes two waits in a full replay.
    for (auto [x, y] : std::vector<std::pair<float, float>>{
             {0, 0}, {CUT23, 30}, {0, 1}, {0, 0}, {10, 0}, {CUT23, 31}, {1, 1}, {10, 10}, {CUT23, 32},
             {20, 20}, {CUT23, 30}, {2, 1}, {30, 0}, {40, 0}, {CUT23, 31}, {3, 1}, {40, 10}, {CUT23, 32}})
      gec::list_add(x, y);
  }
};

TEST_F(Replay, DigitKeysSetTheDelays) {
  const std::vector<std::pair<int, int>> table = {{'0', 0},  {'1', 720}, {'2', 640}, {'3', 560}, {'4', 240},
                                                  {'5', 200}, {'6', 160}, {'7', 80},  {'8', 53},  {'9', 26}};
  // The 999 stands for the delay in force: a digit replaces it, '0' included, and another key
  // hands it back.
  for (auto [key, delay] : table) EXPECT_EQ(gec::replay_key_delay(key, 999), delay) << char(key);
  EXPECT_EQ(gec::replay_key_delay('x', 999), 999);
  EXPECT_EQ(gec::replay_delay(1), 720);
  EXPECT_EQ(gec::replay_delay(5), 200);
  EXPECT_EQ(gec::replay_delay(9), 26);
  EXPECT_EQ(gec::replay_delay(10), 0);
  EXPECT_EQ(gec::replay_delay(0), 0) << "out of range counts as 10";
}

TEST_F(Replay, EachSeamWaitsAndZeroEndsTheDelays) {
  two_contours();
  replay_cut_list(300, 0);
  EXPECT_EQ(waits, (std::vector<int>{300, 300}));
  EXPECT_EQ(get_gec_end_draw(), 1);
  EXPECT_TRUE(near(gec::st().cur_x, gec::st().cur_y, 40, 10));
  // '0' pressed during the first wait: the rest has none.
  waits.clear();
  // Calling reset_draw_gec from inside the wait does what the key would do in mid-replay. The
  // first wait is already noted by then, so exactly one 300 remains.
  gec::set_replay_pacer([this](int ms) {
    waits.push_back(ms);
    reset_draw_gec();
  });
  replay_cut_list(300, 0);
  EXPECT_EQ(waits, (std::vector<int>{300}));
}

TEST_F(Replay, ARepeatedPointIsDrawnOnce) {
  // (10.005, 0.004) lies about 0.0064 from (10, 0), inside the 0.01 limit, so it is dropped and
  // three points remain. The range ends at 7, the index of the (32) among eight records.
  for (auto [x, y] : std::vector<std::pair<float, float>>{
           {0, 0}, {CUT23, 30}, {0, 1}, {0, 0}, {10, 0}, {10.005f, 0.004f}, {10, 10}, {CUT23, 32}})
    gec::list_add(x, y);
  int to = -1;
  draw_contour_range(0, 0, 0, &to, 0);
  EXPECT_EQ(to, 7);
  float fx, fy;
  gec::contour_first_point(fx, fy);
  EXPECT_TRUE(near(fx, fy, 0, 0));
  const std::vector<RealPoint>& e = gec::last_drawn_element();
  ASSERT_EQ(e.size(), 3u) << "the point within 0.01 is drawn once";
  EXPECT_TRUE(near(e[2].x, e[2].y, 10, 10));
}

TEST_F(Replay, SevenRecordsOnlyRedrawAndLessonsNeedNoWorker) {
  for (int k = 0; k < 7; ++k) gec::list_add(float(k), 0);
  vxtest::host().keyins.clear();
  EXPECT_EQ(gec::replay_command(), 0);
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(get_gec_end_draw(), 1);
}

// The order of an animated drawing: the worker runs with the flag at 0 and
// the handle given to the core; afterwards both are back.
TEST_F(Replay, TheWorkerRunsWithTheFlagDownAndTheHandleGiven) {
  two_contours();
  std::vector<std::pair<int, bool>> seen;
  // The flag and the handle are sampled in the pacer because it is called while the drawing is
  // under way; after the command returns both are already restored. The samples are read only
  // then.
  gec::set_replay_pacer([&](int ms) {
    waits.push_back(ms);
    seen.push_back({get_gec_end_draw(), get_thread_handle() != nullptr});
  });
  // The answer 1 selects the slowest step, 720 ms, which both seams then wait.
  vxtest::host().keyins = {u"1", u"1"};
  EXPECT_EQ(gec::replay_command(), 1);
  ASSERT_EQ(waits, (std::vector<int>{720, 720}));
  for (auto [flag, handle] : seen) {
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(handle);
  }
  EXPECT_EQ(get_gec_end_draw(), 1);
  EXPECT_EQ(get_thread_handle(), nullptr);
  // A worker that cannot start: traced, the module goes on.
  krn::set_worker_start_fault(true);
  waits.clear();
  EXPECT_EQ(gec::replay_command(), 1);
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(get_gec_end_draw(), 1);
  krn::set_worker_start_fault(false);
  vxtest::host().keyins.clear();
}

// ---------------------------------------------------------------- NC

class GecNc : public GecFile {
 protected:
  std::string out;
  void SetUp() override {
    GecFile::SetUp();
    gec::nc_target_reset();
    out = (fs::path(bk::path8(get_global_path(VXF_USER))) / "ncout").string();
    fs::create_directories(out);
    int n = 1;
    wchar16 name[VX_MAX_PATH] = {0};
    ASSERT_EQ(nc_repost_1(&n, name, 1), 0);
  }
  // The dialog hook and KKDEV outlive the fixture object: an accepted target sets KKDEV (2 for
  // destination 1), so both are put back here before the base class cleans up.
  void TearDown() override {
    krn_set_nc_target_dialog(nullptr);
    set_KKDEV(0);
    GecFile::TearDown();
  }
  void rectangle_path() {
    line(0, 0, 40, 0);
    line(40, 0, 40, 20);
    line(40, 20, 0, 20);
    line(0, 20, 0, 0);
    loaded();
    leads(1, 3, 1, 2);
    kerf(0);
    geocut_pick(20, 0.2f);
    end_selection();
  }
};

TEST_F(GecNc, FieldsAndThePathAreFormedOnce) {
  // A field is cut to 63 characters, and a blank one falls back to the second argument. For
  // folders the outer blanks and the trailing slash go as well.
  EXPECT_EQ(gec::nc_file_field(std::u16string(70, u'a'), u"x"), std::u16string(63, u'a'));
  EXPECT_EQ(gec::nc_file_field(u"   ", u"kept"), u"kept");
  EXPECT_EQ(gec::nc_folder_field(u" /tmp/out/ ", u""), u"/tmp/out");
  ASSERT_TRUE(gec::nc_target_ok(1, u"/tmp/out/", u"", u"plate.txt"));
  // The typed extension .txt gives way to the one from get_id_name(), and the folder's own
  // trailing slash does not double the separator.
  EXPECT_EQ(gec::nc_output_path(), u"/tmp/out/plate." + std::u16string(get_id_name()));
  EXPECT_EQ(get_KKDEV(), 2);
  EXPECT_FALSE(gec::nc_target_ok(2, u"", u"  ", u"plate")) << "no removable-media folder: the dialog stays";
}

TEST_F(GecNc, CreateNcFileWritesTheProgramToTheFolder) {
  rectangle_path();
  // A lambda without captures can reach only static storage, so the folder is static. It is
  // assigned separately because a static initialiser would run only the first time.
  static std::string folder;
  folder = out;
  krn_set_nc_target_dialog([](KrnNcTarget* t) {
    t->dest = 1;
    // The slash is added on purpose: the command has to form the same path as the one checked
    // below. std::copy brings no terminator, so the zero is written by hand for both fields.
    const std::u16string f = bk::from_utf8(folder + "/");
    std::copy(f.begin(), f.end(), t->folder);
    t->folder[f.size()] = 0;
    const std::u16string n = u"RECT";
    std::copy(n.begin(), n.end(), t->file);
    t->file[n.size()] = 0;
    return 1;
  });
  EXPECT_EQ(gec::create_nc_command(), 1);
  const fs::path written = fs::path(out) / ("RECT." + bk::to_utf8(get_id_name()));
  ASSERT_TRUE(fs::exists(written));
  std::ifstream in(written);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_FALSE(s.str().empty());
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(1854)));
}

TEST_F(GecNc, SevenRecordsOpenNoDialogAndLessonsAreRefused) {
  for (int k = 0; k < 7; ++k) gec::list_add(float(k), 0);
  static int opened = 0;
  opened = 0;
  // Counts the call and answers 0, where the accepting dialog above answers 1. With seven records
  // the count must stay at 0.
  krn_set_nc_target_dialog([](KrnNcTarget*) { return ++opened, 0; });
  EXPECT_EQ(gec::create_nc_command(), 0);
  EXPECT_EQ(opened, 0);
}

TEST_F(GecNc, DisplayAsciiUsesGecAndRemovesItsTemporaryFile) {
  rectangle_path();
  // The text is read from krn::last_ascii_text, which still holds it after the command has removed
  // the temporary file.
  EXPECT_EQ(gec::display_ascii_command(), 1);
  EXPECT_FALSE(krn::last_ascii_text().empty());
  const std::u16string tmp = bk::global_name(u"TMP." + std::u16string(get_id_name()), VXF_USER);
  EXPECT_FALSE(fs::exists(bk::path8(tmp)));
}

}  // namespace

namespace {

// The NC program of a geocut path: one pierce per contour, a (31) seam cut
// with the torch on, and the traverse point before the first contour kept
// as a rapid move.
TEST_F(GecNc, EachContourIsPiercedOnceAndTraversePointsStay) {
  set_UserReal(3, 0);  // no kerf: the path is cut as it is drawn
  line(0, 0, 10, 0);
  line(10, 0, 10, 10);
  line(30, 0, 40, 0);
  // The pair (5, 20) stands between the start point and the first (30), so it belongs to no
  // contour. The three elements are 10 long each, which gives the cut length of 30; two (30)
  // headers give two torch starts.
  for (auto [x, y] : std::vector<std::pair<float, float>>{
           {0, 0}, {5, 20}, {CUT23, 30}, {0, 1}, {0, 0}, {10, 0}, {CUT23, 31}, {1, 1}, {10, 10}, {CUT23, 32},
           {CUT23, 30}, {2, 2}, {30, 0}, {40, 0}, {CUT23, 32}})
    gec::list_add(x, y);
  const nc::Program p = nc::geocut_program();
  const nc::Totals t = nc::totals(p);
  EXPECT_EQ(t.torch_starts, 2) << "the (31) seam is no new pierce";
  EXPECT_NEAR(t.cut, 30, 1e-3);
  bool via_traverse = false;
  for (const nc::Move& m : p.moves)
    if (m.op == nc::Op::Rapid && std::fabs(m.x - 5) < 1e-3 && std::fabs(m.y - 20) < 1e-3) via_traverse = true;
  EXPECT_TRUE(via_traverse) << "the traverse point before the first contour is a rapid move";
}

}  // namespace
