// The text report of a batch run (".REP" in Listings and the lines the
// Display ASCII dialog shows): its bytes, and the two ways it can fail to
// start (no report file, no memory file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "basekit.h"
#include "batchmod.h"
#include "batchrun_report.h"
#include "corekit.h"
#include "lessonkit.h"
#include "prefkit.h"
#include "qtapp.h"
#include "report_commit.h"
#include "testsupport.h"
#include "textout.h"

namespace fs = std::filesystem;
using namespace batchrun;

namespace {

DisplayChoice g_choice;
int g_shown = 0;
std::vector<std::u16string> g_lines;
DisplayChoice answer(const std::u16string&, const std::vector<std::u16string>& lines) {
  ++g_shown;
  g_lines = lines;
  return g_choice;
}

std::string read_bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

class ReportText : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    set_UserMilim(1);
    JournApiSetMode(0);
    clear_ao_lists();
    vxtest::host().shown.clear();
    orders = fs::path(bk::path8(get_global_path(VXF_ORDERS)));
    listings = fs::path(bk::path8(get_global_path(VXF_LISTINGS)));
    for (const auto& e : fs::directory_iterator(orders)) {
      const std::string x = e.path().extension().string();
      if (x == ".ORD" || x == ".RPP" || x == ".JRN") fs::remove(e.path());
    }
    fs::remove(listings / "L.REP");
    set_display_runner(answer);
    g_shown = 0;
    g_lines.clear();
    g_choice = DisplayChoice{};
    // No commit work: the report's orders do not exist as files.
    set_UserInt(19, 0);
    set_UserInt(20, 0);
    set_UserTitle(0, u"VEXO5 WORKS");
    set_UserTitle(1, u"");
    set_UserTitle(2, u"Night shift");
  }
  void TearDown() override { set_display_runner(nullptr); }
  // Two blocks (ST37 10 and AL 3), a remnant, a plate without cuts, a
  // thickness of 0, parts without a place in two groups, and a note.
  void write_rpp() {
    rpp::Report r;
    r.groups = 3;
    r.orders = {
        {u"JOB01", u"ST37", 3000, 1500, 0, 10, 0, 0, 12, 0, 71.25f},
        {u"JOB02", u"ST37", 2000, 1000, 1, 10.0005f, 0, 0, 5, 1, 40.5f},
        {u"JOB03", u"AL", 3000, 1500, 0, 3, 0, 0, 0, 4, 33.0f},
        {u"JOB04", u"AL", 1000, 1000, 0, 0, 1, 3, 2, 0, 12.5f},
    };
    r.not_nested = {{u"FLANGE", u"AL", u"PUMP", 3, 210.5f, 100, 2, 2},
                    {u"COVER", u"ST37", u"PUMP", 10, 80, 80, 1, 3}};
    // A note longer than the listing's width is cut to it.
    r.notes = {u"Not enough plates for group 2 (AL 3.00)", std::u16string(140, u'n')};
    ASSERT_TRUE(rpp::write_file(bk::from_utf8((orders / "L.RPP").string()), r));
  }
  fs::path orders, listings;
};

// The report file kept with "Send to file": the listing's exact bytes (UTF-8,
// CR LF), and the dialog shows the same lines.
TEST_F(ReportText, SendToFileKeepsTheListingBytes) {
  write_rpp();
  g_choice.accept = 1, g_choice.output = 1;
  get_report(u"L", nullptr);
  ASSERT_EQ(g_shown, 1);
  const std::string got = read_bytes(listings / "L.REP");
  const std::string golden =
      "  \r\n"
      "  \r\n"
      "                                                       VEXO5 WORKS\r\n"
      "                                                            \r\n"
      "                                                       Night shift\r\n"
      "  \r\n"
      "  \r\n"
      " Automatic order report\r\n"
      " --------- ----- ------\r\n"
      "  \r\n"
      "  \r\n"
      "  \r\n"
      "  \r\n"
      " Block \t 01\t ST37            \t    10.00\t\r\n"
      " ----- \t --\t ----            \t    -----\t\r\n"
      "  \r\n"
      "  Order       \t Plat\t        Plate\t    Util.\t Cut \r\n"
      "  name        \t type\t         size\t        %\t part\r\n"
      "  ----        \t ----\t         ----\t        -\t ----\r\n"
      "  \r\n"
      "  JOB01       \t P   \t   3000x 1500\t     71.2\t   12\r\n"
      "  JOB02       \t R   \t   2000x 1000\t     40.5\t    5\r\n"
      "  \r\n"
      "  \r\n"
      "  \r\n"
      " Block \t 02\t AL              \t     3.00\t\r\n"
      " ----- \t --\t --              \t     ----\t\r\n"
      "  \r\n"
      "  Order       \t Plat\t        Plate\t    Util.\t Cut \r\n"
      "  name        \t type\t         size\t        %\t part\r\n"
      "  ----        \t ----\t         ----\t        -\t ----\r\n"
      "  \r\n"
      "  JOB03       \t P   \t   3000x 1500\t     33.0\t\r\n"
      "  \r\n"
      "  \r\n"
      "  \r\n"
      " Block \t 03\t AL              \t        *\t\r\n"
      " ----- \t --\t --              \t        -\t\r\n"
      "  \r\n"
      "  Order       \t Plat\t        Plate\t    Util.\t Cut \r\n"
      "  name        \t type\t         size\t        %\t part\r\n"
      "  ----        \t ----\t         ----\t        -\t ----\r\n"
      "  \r\n"
      "  JOB04       \t P   \t   1000x 1000\t     12.5\t    2\r\n"
      "  \r\n"
      "  \r\n"
      "  \r\n"
      " Parts not nested: 3\r\n"
      " ----- --- ------- -\r\n"
      "  \r\n"
      " Part        \t  Qty\t Material        \t  Thick.\t Model       \t Size           \t Gr\r\n"
      " ----        \t  ---\t --------        \t  ------\t -----       \t ----           \t --\r\n"
      " FLANGE      \t    2\t AL              \t    3.00\t PUMP        \t   210.5x  100.0\t 02\r\n"
      "  \r\n"
      " COVER       \t    1\t ST37            \t   10.00\t PUMP        \t    80.0x   80.0\t 03\r\n"
      "  \r\n"
      "  \r\n"
      " Not enough plates for group 2 (AL 3.00)\r\n"
      " " + std::string(121, 'n') + "\r\n";
  EXPECT_EQ(got, golden);
  std::string shown;
  for (const std::u16string& l : g_lines) shown += bk::to_utf8(l) + "\r\n";
  EXPECT_EQ(shown, got) << "the dialog shows what the file holds";
  EXPECT_FALSE(fs::exists(orders / "L.RPP"));
}

std::string trace_text() {
  return read_bytes(fs::path(bk::path8(get_global_path(VXF_USER))) / "vexo5.log");
}

// The report file cannot be created (the Listings folder is a file): the
// trace and message 3408 say so, the report is still shown from the memory
// file, nothing is kept or printed later, and an accepted report is still
// committed and its run files removed.
TEST_F(ReportText, NoReportFileStillShowsTheReport) {
  write_rpp();
  fs::remove_all(listings);
  vxtest::write_bytes(listings.string(), "not a folder");
  g_choice.accept = 1, g_choice.output = 1;
  int out = -1;
  get_report(u"L", &out);
  const std::string listing_kind = fs::is_regular_file(listings) ? "file" : "other";
  fs::remove(listings);
  fs::create_directories(listings);
  EXPECT_EQ(listing_kind, "file") << "nothing was written where the folder should be";
  EXPECT_NE(trace_text().find("autord2>Cannot create report  file"), std::string::npos);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(3408)));
  ASSERT_EQ(g_shown, 1);
  EXPECT_GT(g_lines.size(), 40u);
  EXPECT_EQ(bk::to_utf8(g_lines[13]), " Block \t 01\t ST37            \t    10.00\t");
  EXPECT_EQ(out, 0);
  EXPECT_FALSE(fs::exists(orders / "L.RPP")) << "the run's files are removed at the end";
  EXPECT_EQ(mem_find(u"temp2"), nullptr) << "the memory file is closed";
}

// The memory file cannot be opened (its name is held): message 11205 names
// it and the report ends: no dialog, no commit, no report file, the run's
// files kept for the next entry.
TEST_F(ReportText, NoMemoryFileEndsTheReport) {
  write_rpp();
  BkMemText* held = mem_open(u"temp2", 10);
  ASSERT_NE(held, nullptr);
  g_choice.accept = 1, g_choice.output = 1;
  int out = -1;
  EXPECT_EQ(get_report(u"L", &out), -1);
  mem_close(held);
  EXPECT_EQ(g_shown, 0);
  EXPECT_EQ(out, 0);
  std::u16string said = GetVexoMessage(11205);
  ASSERT_NE(said.find(u"%s"), std::u16string::npos) << "the message takes the name";
  said.replace(said.find(u"%s"), 2, u"temp2");
  EXPECT_TRUE(vxtest::host().saw(said));
  EXPECT_TRUE(fs::exists(orders / "L.RPP"));
  EXPECT_FALSE(fs::exists(listings / "L.REP"));
  for (const auto& e : fs::directory_iterator(listings))
    EXPECT_EQ(e.path().filename().string().find("_TEMP"), std::string::npos) << e.path();
  // Once the name is free the same report is shown.
  get_report(u"L", &out);
  EXPECT_EQ(g_shown, 1);
}

TEST(ReportBaseName, UpToTheFirstFullStop) {
  struct Case {
    std::u16string list, base;
  } cases[] = {{u"NIGHT", u"NIGHT"}, {u"NIGHT.LST", u"NIGHT"}, {u"A.B.C", u"A"}, {u"\u591c\u3002X", u"\u591c"}, {u"", u""}};
  for (const Case& c : cases) EXPECT_EQ(report_base_name(c.list), c.base) << vxtest::u8(c.list);
}

}  // namespace
