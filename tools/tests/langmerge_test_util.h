// Helpers of the language-tool tests: a console that answers from a script,
// a folder with copies of the fixtures, and runs of the programs.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "langmerge.h"
#include "testsupport.h"

namespace lmtest {

namespace fs = std::filesystem;

class ScriptedConsole : public lm::Console {
 public:
  std::vector<std::string> input;  // lines the user types, in order
  bool person = false;             // interactive() answers this
  std::string printed, errors;
  int reads = 0;
  void print(const std::string& t) override { printed += t; }
  void error(const std::string& t) override { errors += t; }
  bool read_line(std::string& line) override {
    ++reads;
    if (input.empty()) return false;
    line = input.front();
    input.erase(input.begin());
    return true;
  }
  bool interactive() const override { return person; }
};

// A fresh folder under the workspace holding copies of the named fixtures.
inline std::string fixture_folder(const std::string& tag, const std::vector<std::string>& files) {
  const std::string dir = vxtest::workspace() + "/" + tag;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& f : files) fs::copy_file(std::string(LANGMERGE_DATA_DIR) + "/" + f, dir + "/" + f);
  return dir;
}

inline std::string expected(const std::string& name) {
  return vxtest::read_bytes(std::string(LANGMERGE_DATA_DIR) + "/" + name + ".expected");
}

// Runs a program with the folder argument and the given standard input;
// answers its exit code (-1 when it did not end normally).
inline int run_program(const std::string& exe, const std::string& folder, const std::string& input,
                       std::string* err = nullptr) {
  const std::string in = folder + "/.stdin", out = folder + "/.stdout", er = folder + "/.stderr";
  vxtest::write_bytes(in, input);
  const std::string cmd = "'" + exe + "' '" + folder + "' < '" + in + "' > '" + out + "' 2> '" + er + "'";
  const int status = std::system(cmd.c_str());
  if (err) *err = vxtest::read_bytes(er);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline lm::DecodedFile decode(const std::string& bytes, const std::string& ansi = "CP1252") {
  lm::DecodedFile f;
  std::string bad;
  EXPECT_TRUE(lm::decode_file(bytes, ansi, true, f, bad)) << bad;
  return f;
}

}  // namespace lmtest
