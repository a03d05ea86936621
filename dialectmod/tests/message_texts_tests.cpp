// Every message the post editor shows by number (boxes, labels, group and
// station names, routines, help texts, the labels and choices the post store
// knows) has a text in the message language file: a number without one shows
// an empty label or box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<long> numbers_with_text() {
  std::set<long> have;
  std::istringstream in(read_all(fs::path(VEXO_SOURCE_DIR) / "resources/MESS_EN.VXO"));
  std::string line;
  const std::regex rec(R"(^\d{8}\t (\d+)\t (.*\S.*)\r?$)");
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_match(line, m, rec)) have.insert(std::stol(m[1]));
  return have;
}

TEST(PostEditorTexts, EveryNumberShownHasAText) {
  const std::set<long> have = numbers_with_text();
  std::set<long> used;
  const std::regex calls[] = {
      std::regex(R"(\b(?:GetVexoMessage|msg|say)\s*\(\s*(\d+))"),
      std::regex(R"(\b(?:krn_cd_message|cd_message)\s*\(\s*[^,()]+,\s*(\d+)\s*\))"),
      // Rows of the post store's schema: label and choices.
      std::regex(R"(\{(?:true|false), \d+, \d+, \{(\d+), kUnit\w+, \{(\d+)?(?:, (\d+))?\}\}\})"),
  };
  const fs::path root(VEXO_SOURCE_DIR);
  std::vector<fs::path> files = {root / "platform/corekit/postschema.cpp"};
  for (const auto& e : fs::directory_iterator(root / "dialectmod"))
    if (e.path().extension() == ".cpp") files.push_back(e.path());
  for (const fs::path& f : files) {
    const std::string text = read_all(f);
    for (const std::regex& r : calls)
      for (auto it = std::sregex_iterator(text.begin(), text.end(), r); it != std::sregex_iterator(); ++it)
        for (size_t g = 1; g < it->size(); ++g)
          if ((*it)[g].matched && std::stol((*it)[g]) > 0) used.insert(std::stol((*it)[g]));
  }
  // Numbers reached by ranges: help texts, group and table names, routines,
  // stations and their groups.
  for (long n = 12200; n <= 12213; ++n) used.insert(n);
  for (long n = 12301; n <= 12315; ++n) used.insert(n);
  for (long n = 12321; n <= 12323; ++n) used.insert(n);
  for (long n = 12607; n <= 12619; ++n) used.insert(n);
  for (long n = 12700; n <= 12740; ++n) used.insert(n);
  for (long n = 99750; n <= 99757; ++n) used.insert(n);
  EXPECT_GT(used.size(), 120u);
  for (long n : used) EXPECT_TRUE(have.count(n)) << "message " << n << " has no text";
}

}  // namespace
