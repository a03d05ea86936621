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
      " Order       \t Plat\t        Plate\t    Util.\t Cut \r\n"
      " name        \t type\t         size\t        %\t part\r\n"
      " ----        \t ----\t         ----\t        -\t ----\r\n"
      "  \r\n"
      " JOB01       \t P   \t   3000x 1500\t     71.2\t   12\r\n"
      " JOB02       \t R   \t   2000x 1000\t     40.5\t    5\r\n"
      "  \r\n"
      "  \r\n"
      "  \r\n"
      " Block \t 02\t AL              \t     3.00\t\r\n"
      " ----- \t --\t --              \t     ----\t\r\n"
      "  \r\n"
      " Order       \t Plat\t        Plate\t    Util.\t Cut \r\n"
      " name        \t type\t         size\t        %\t part\r\n"
      " ----        \t ----\t         ----\t        -\t ----\r\n"
      "  \r\n"
      " JOB03       \t P   \t   3000x 1500\t     33.0\t\r\n"
      "  \r\n"
      "  \r\n"
      "  \r\n"
      " Block \t 03\t AL              \t        *\t\r\n"
      " ----- \t --\t --              \t        -\t\r\n"
      "  \r\n"
      " Order       \t Plat\t        Plate\t    Util.\t Cut \r\n"
      " name        \t type\t         size\t        %\t part\r\n"
      " ----        \t ----\t         ----\t        -\t ----\r\n"
      "  \r\n"
      " JOB04       \t P   \t   1000x 1000\t     12.5\t    2\r\n"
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

}  // namespace
