// main() of every test program: a fresh workspace and a scripted host.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "basekit_internal.h"
#include "testsupport.h"

namespace {
std::string g_ws;
bk::ScriptedUiHost g_host;
}  // namespace

namespace vxtest {
const std::string& workspace() { return g_ws; }
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
bk::ScriptedUiHost& host() { return g_host; }
std::string u8(std::u16string_view s) { return bk::to_utf8(s); }
}  // namespace vxtest

namespace {
// Every test starts with the scripted host, whatever host the test before
// installed (a test that puts back the default host would else leave the
// rest of the program's tests without it).
class HostReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { bk::set_ui_host(&g_host); }
};
}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/vexo5-test-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) return 2;
  g_ws = dir;
  setenv("VEXO5_HOME", dir, 1);
  bk::set_ui_host(&g_host);
  // Access codes are hashed with the quick method (the tests of the code
  // itself switch the real one on).
  bk::set_fast_code_hash(true);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new HostReset);
  int rc = RUN_ALL_TESTS();
  bk::set_ui_host(nullptr);
  std::error_code ec;
  if (!getenv("VEXO_KEEP_TEST_HOME")) std::filesystem::remove_all(g_ws, ec);
  return rc;
}
