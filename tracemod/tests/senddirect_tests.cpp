// Send Direct of Create NC File on a pseudo-terminal: the NC program is
// written to the NC folder first and the line gets exactly its bytes, and
// only when the program was written.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "gec_fixture.h"
#include "gecnc.h"
#include "ncpost.h"
#include "ncwriter.h"

using namespace gectest;
namespace fs = std::filesystem;

namespace {

class SendDirect : public GecTest {
 protected:
  int master = -1;
  std::string slave;
  void SetUp() override {
    GecTest::SetUp();
    ASSERT_EQ(bk_init_workspace(), 1);
    gec::nc_target_reset();
    int n = get_post_number(0, u"GCODE");
    wchar16 name[VX_MAX_PATH] = u"GCODE";
    ASSERT_EQ(nc_repost_1(&n, name, 0), 0);
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    slave = ptsname(master);
    std::error_code ec;
    fs::remove(sent(), ec);
    pk::set_serial_device_override(slave);
    krn_set_nc_target_dialog([](KrnNcTarget* t) {
      t->dest = 3;
      const std::u16string n = u"SENT";
      std::copy(n.begin(), n.end(), t->file);
      t->file[n.size()] = 0;
      return 1;
    });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove(sent(), ec);
    pk::set_serial_device_override("");
    krn_set_nc_target_dialog(nullptr);
    set_KKDEV(0);
    if (master >= 0) close(master);
    GecTest::TearDown();
  }
  static fs::path sent() {
    return fs::path(bk::path8(get_file_name())) / ("SENT." + bk::to_utf8(get_id_name()));
  }
  // What the line received until it stayed quiet for quiet_ms.
  std::string drain(int quiet_ms) {
    std::string got;
    char buf[4096];
    for (;;) {
      struct pollfd p = {master, POLLIN, 0};
      if (poll(&p, 1, quiet_ms) <= 0) break;
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, size_t(n));
    }
    return got;
  }
};

TEST_F(SendDirect, TheWrittenProgramGoesOverTheLineByteForByte) {
  line(0, 0, 40, 0);
  line(40, 0, 40, 20);
  line(40, 20, 0, 20);
  line(0, 20, 0, 0);
  loaded();
  leads(1, 3, 1, 2);
  kerf(0);
  geocut_pick(20, 0.2f);
  end_selection();
  std::string got;
  std::thread reader([&] { got = drain(1500); });
  EXPECT_EQ(gec::create_nc_command(), 1);
  reader.join();
  const fs::path written = sent();
  ASSERT_TRUE(fs::exists(written)) << "written to the NC folder first: " << written;
  const std::string file = vxtest::read_bytes(written.string());
  EXPECT_FALSE(file.empty());
  EXPECT_EQ(got, file);
}

TEST_F(SendDirect, NothingIsSentWhenNoProgramWasWritten) {
  // Eight records and no contour: the writer refuses the path.
  for (int k = 0; k < 8; ++k) gec::list_add(float(k), 0);
  std::string got;
  std::thread reader([&] { got = drain(500); });
  EXPECT_EQ(gec::create_nc_command(), 0);
  reader.join();
  EXPECT_TRUE(got.empty()) << got;
  EXPECT_EQ(ifunc_err(), 4);
  EXPECT_FALSE(fs::exists(sent()));
}

}  // namespace
