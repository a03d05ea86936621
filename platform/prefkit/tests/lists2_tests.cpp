// The lists the settings dialogs keep (machines by index, radii, titles,
// projects), their lines in the settings file, and the serial line as the
// NC sender sets it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "prefkit.h"
#include "testsupport.h"

namespace {

// Deletes the first entry until the count is 0, so each loop ends only if every delete lowers the
// count. Titles and projects are not touched.
void clear_lists() {
  while (get_UserMachu() > 0) delete_UserMachine(0);
  while (get_UserRadNum() > 0) delete_UserRad(0);
  while (get_UserThick_Num() > 0) delete_UserThick(0);
  while (get_UserMaterial_Num() > 0) delete_UserMaterial(0);
}

TEST(Lists2, MachinesByIndex) {
  user_defaults();
  clear_lists();
  EXPECT_EQ(insert_UserMachine(0, u"Laser"), 1);
  EXPECT_EQ(insert_UserMachine(0, u"Plasma"), 1);
  // Index 2 equals the count at this point, so the entry is appended; 9 would leave a gap and is
  // refused. The second insert at 0 pushed Laser to 1, so the list is Plasma, Laser, Oxy.
  EXPECT_EQ(insert_UserMachine(2, u"Oxy"), 1);
  EXPECT_EQ(insert_UserMachine(9, u"Far"), 0) << "beyond the count";
  EXPECT_EQ(insert_UserMachine(0, u""), 0);
  EXPECT_EQ(insert_UserMachine(0, u"a\nb"), 0);
  ASSERT_EQ(get_UserMachu(), 3);
  EXPECT_EQ(std::u16string(get_UserMacName(0)), u"Plasma");
  EXPECT_EQ(std::u16string(get_UserMacName(2)), u"Oxy");
  EXPECT_EQ(set_UserMachineName(1, u"Fiber"), 1);
  EXPECT_EQ(set_UserMachineName(3, u"X"), 0);
  EXPECT_EQ(delete_UserMachine(0), 1);
  EXPECT_EQ(delete_UserMachine(5), 0);
  // The rename turned Laser at index 1 into Fiber, and deleting Plasma moves it down to 0.
  EXPECT_EQ(std::u16string(get_UserMacName(0)), u"Fiber");
  // A new machine carries the user's lead descriptors.
  CUTSETDSC e{};
  ASSERT_EQ(get_UserMachine(0, nullptr, &e, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(e.kin, get_UserExtern()->kin);
}

TEST(Lists2, RadiiTitlesAndProjectsSurviveARestartAndOlderFilesRead) {
  user_defaults();
  clear_lists();
  EXPECT_EQ(add_UserRad(3.5f), 1);
  EXPECT_EQ(add_UserRad(12.0f), 1);
  EXPECT_EQ(add_UserRad(0.0f), 0);
  EXPECT_EQ(add_UserRad(5000.0f), 0);
  EXPECT_EQ(set_UserRad(1, 8.0f), 1);
  EXPECT_EQ(set_UserTitle(0, u"Shop \u00c5"), 1);
  EXPECT_EQ(set_UserTitle(2, u"Right"), 1);
  EXPECT_EQ(set_UserTitle(3, u"x"), 0);
  // A refused title must leave its slot as it was: title 1 is read back as empty after the
  // restart.
  EXPECT_EQ(set_UserTitle(1, std::u16string(300, u'x').c_str()), 0);
  EXPECT_EQ(setUserProjects({u"Bridge", u"Hall 2"}), 1);
  EXPECT_EQ(setUserProjects({u"bad\r"}), 0);
  // The write has to come before user_free, which drops the lists in memory; the getters that
  // follow then show what the file holds.
  ASSERT_EQ(n_wruser(0), 1);
  user_free();
  // Of the four radii offered, 0 and 5000 were refused, and 12 was later replaced by 8.
  ASSERT_EQ(get_UserRadNum(), 2);
  EXPECT_FLOAT_EQ(get_UserRad(0), 3.5f);
  EXPECT_FLOAT_EQ(get_UserRad(1), 8.0f);
  wchar16 t[PK_TITLE_LEN + 1];
  get_UserTitle(0, t);
  EXPECT_EQ(std::u16string(t), u"Shop \u00c5");
  get_UserTitle(1, t);
  EXPECT_EQ(std::u16string(t), u"");
  std::vector<std::u16string> p;
  EXPECT_EQ(getUserProjects(p), 2);
  EXPECT_EQ(p[1], u"Hall 2");
  // A file of an earlier version, without these lines, reads as empty lists.
  vxtest::write_bytes(bk::path8(pk_settings_path()), "20070101\r\nMILIM 1\r\nTHICKS 1\r\n5\r\n");
  user_free();
  EXPECT_EQ(get_UserRadNum(), 0);
  EXPECT_EQ(getUserProjects(p), 0);
  EXPECT_EQ(get_UserThick_Num(), 1);
}

TEST(Lists2, DamagedNewLinesKeepTheDefaultsAndTheFile) {
  const std::string path = bk::path8(pk_settings_path());
  for (std::string bytes : {std::string("20070101\nRADII 2\n3\n"), std::string("20070101\nRADII 1\n-2\n"),
                            std::string("20070101\nRADII 99999\n"), std::string("20070101\nTITLE 3\nx\n"),
                            std::string("20070101\nTITLE 0\n"), std::string("20070101\nPROJECTS 2\nA\n"),
                            std::string("20070101\nPROJECTS -4\n")}) {
    vxtest::write_bytes(path, bytes);
    // Without this, a message shown for an earlier file could satisfy the check in this round.
    vxtest::host().shown.clear();
    user_free();
    // This getter comes first after user_free and makes the settings load, so it has to stand
    // before the check for the message.
    EXPECT_EQ(get_UserRadNum(), 0) << bytes;
    EXPECT_TRUE(vxtest::host().saw(u"damaged")) << bytes;
    // Reading a damaged file must not write over it, so the bytes have to be the same afterwards.
    EXPECT_EQ(vxtest::read_bytes(path), bytes);
  }
}

TEST(Lists2, DateFormatPositionIsWhatTheDueDateCarriesLessTen) {
  user_defaults();
  for (int position : {0, 1}) {
    setUserDateFormat(position);
    EXPECT_EQ(getUserPartAttr(1)->getAttrFormat() - 10, position);
    EXPECT_EQ(getUserDateFormat(), position);
  }
  // Format 10 is day/month/year, 11 month/day/year and 12 the digits of year, month and day
  // without separators.
  EXPECT_EQ(changeDateFormat(u"24/12/2026", 10, 11), u"12/24/2026");
  EXPECT_EQ(changeDateFormat(u"12/24/2026", 11, 12), u"20261224");
}

// The serial line as the settings store it (UserInt 6 data bits 0 for 7, 7
// stop bits 0/1/2, 8 parity, 11 flow control 0/1/2) reaches the line's
// termios.
TEST(Serial, TheSenderSetsTheLineAsTheSettingsSay) {
  // The first five numbers go into the settings, the rest is what the line must show. The last
  // case stores 5 for the data bits, outside 0 and 1, and must still end with eight bits.
  struct Case {
    int data, stop, parity, flow, baud;
    tcflag_t size;
    bool cstopb, parenb, parodd, ixon, crtscts;
    speed_t speed;
  } cases[] = {
      {0, 0, 0, 0, 0, CS7, false, false, false, false, false, B1200},
      {1, 1, 1, 1, 3, CS8, true, true, true, true, false, B9600},
      {1, 2, 2, 2, 4, CS8, true, true, false, false, true, B19200},
      {5, 0, 0, 0, 2, CS8, false, false, false, false, false, B4800},
  };
  const std::string file = vxtest::workspace() + "/serial.nc";
  vxtest::write_bytes(file, "G0 X0\n");
  for (const Case& c : cases) {
    // Packs four settings into one number to name the failing case: 1, 2, 2, 2 reads 1222. The
    // baud rate is left out.
    SCOPED_TRACE(c.data * 1000 + c.stop * 100 + c.parity * 10 + c.flow);
    user_defaults();
    set_UserInt(6, c.data);
    set_UserInt(7, c.stop);
    set_UserInt(8, c.parity);
    set_UserInt(11, c.flow);
    set_UserInt(5, c.baud);
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    const pk::SerialSettings s = pk::serial_settings();
    // The termios flags know only one or two stop bits, so 1.5 is kept in stop_15 and goes out
    // with CSTOPB, as two.
    EXPECT_EQ(s.stop_15, c.stop == 1);
    std::string err;
    EXPECT_EQ(pk::serial_send(name, file, s, 2000, &err), 0) << err;
    // A pseudo-terminal keeps every flag but the size (always CS8) and the
    // parity enable: those two are checked on the flags the sender sets.
    struct termios want {};
    pk::serial_termios(s, &want);
    EXPECT_EQ(want.c_cflag & CSIZE, c.size);
    EXPECT_EQ((want.c_cflag & PARENB) != 0, c.parenb);
    struct termios t {};
    // The test's own slave end is still open, so the flags can be read after the sender has
    // finished.
    ASSERT_EQ(tcgetattr(slave, &t), 0);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.cstopb);
    EXPECT_EQ((t.c_cflag & PARODD) != 0, c.parodd);
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.ixon);
    // Xon/Xoff is expected in both directions, hence the same value as for IXON.
    EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.ixon);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.crtscts);
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    close(slave);
    close(master);
  }
  set_UserInt(4, 3);
  // Ports count from 1 and devices from 0, so port 3 is ttyS2.
  EXPECT_EQ(pk::serial_device(), "/dev/ttyS2");
}

}  // namespace
