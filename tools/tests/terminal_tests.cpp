// The tools on a terminal (a pseudo-terminal): unechoed line input that the
// tool echoes itself, Backspace, Ctrl+W, and the wait after a wrong date.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "langmerge_test_util.h"

using namespace lmtest;

namespace {

// A program on a pseudo-terminal, fed and read by the test.
class OnTerminal {
 public:
  OnTerminal(const std::string& exe, const std::string& folder) {
    pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execl(exe.c_str(), exe.c_str(), folder.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~OnTerminal() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  bool started() const { return pid_ > 0; }
  void type(const std::string& keys) { ASSERT_EQ(write(fd_, keys.data(), keys.size()), ssize_t(keys.size())); }
  // Reads until the screen shows `what` (at most five seconds), then gives
  // the tool a moment to switch the terminal for its line input.
  bool wait_for(const std::string& what) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (screen_.find(what) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until || !read_some(100)) return false;
    }
    usleep(150000);
    return true;
  }
  // Waits for the end (at most five seconds); the exit code, -1 otherwise.
  int finish() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        while (read_some(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      read_some(50);
    }
    return -1;
  }
  const std::string& screen() const { return screen_; }

 private:
  bool read_some(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return ms > 0;  // nothing yet: go on waiting
    char buf[512];
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    screen_.append(buf, size_t(n));
    return true;
  }
  pid_t pid_ = -1;
  int fd_ = -1;
  bool ended_ = false;
  std::string screen_;
};

}  // namespace

TEST(ToolsOnATerminal, LineInputEchoBackspaceAndTheWaitAfterAWrongDate) {
  const std::string dir = fixture_folder("tty", {"MESS_EN.VXO", "MESS_SE.VXO"});
  OnTerminal t(PHRASEMERGE_EXE, dir);
  if (!t.started()) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(t.wait_for("6 - Hebrew"));
  t.type("9\x7f" "0\r");
  // The typed keys come back once, from the tool, with the Backspace drawn.
  ASSERT_TRUE(t.wait_for("Wrong date")) << t.screen();
  EXPECT_NE(t.screen().find("9\b \b0"), std::string::npos) << t.screen();
  EXPECT_EQ(t.screen().find("99"), std::string::npos) << t.screen();
  // The tool waits for a line before it goes on.
  usleep(200000);
  EXPECT_FALSE(std::filesystem::exists(dir + "/MESS_SE.VX_"));
  t.type("\r");
  EXPECT_EQ(t.finish(), 0) << t.screen();
  EXPECT_EQ(vxtest::read_bytes(dir + "/MESS_SE.VX_"), expected("MESS_SE.VX_"));
}

TEST(ToolsOnATerminal, CtrlWDropsTheLineAndEscEnds) {
  const std::string dir = fixture_folder("tty-esc", {"MENU_EN.VXO", "MENU_GE.VXO"});
  {
    // Ctrl+W ends the line without its text: no language is chosen.
    OnTerminal t(LABELMERGE_EXE, dir);
    if (!t.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(t.wait_for("6 - Hebrew"));
    t.type("2\x17");
    EXPECT_EQ(t.finish(), lm::kExitNoChoice) << t.screen();
  }
  {
    OnTerminal t(LABELMERGE_EXE, dir);
    ASSERT_TRUE(t.wait_for("6 - Hebrew"));
    t.type("2\x1b");
    usleep(100000);  // a lone Esc, not the start of a key's sequence
    t.type("\r");
    EXPECT_EQ(t.finish(), lm::kExitNoChoice) << t.screen();
  }
  {
    // An arrow key gives one code and no Esc.
    OnTerminal t(LABELMERGE_EXE, dir);
    ASSERT_TRUE(t.wait_for("6 - Hebrew"));
    t.type("\x1b[D\x7f" "2\r");
    EXPECT_EQ(t.finish(), lm::kExitOk) << t.screen();
  }
  EXPECT_EQ(vxtest::read_bytes(dir + "/MENU_GE.VX_"), expected("MENU_GE.VX_"));
}
