// Every message the geocut module shows by number (message boxes, status
// lines, prompts of its picks, texts of its menu) has a text in the message
// language file; a number without one shows an empty box or leaves a stale
// status line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Number -> text of the records of MESS_EN.VXO (date, tab, blank + number,
// tab, blank + text, CRLF; four header lines).
std::map<long, std::string> message_texts(const std::string& bytes) {
  std::map<long, std::string> texts;
  std::istringstream in(bytes);
  std::string line;
  for (int i = 0; std::getline(in, line); ++i) {
    if (i < 4) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    std::string text = line.substr(b + 1);
    text.erase(0, text.find_first_not_of(' '));
    texts[std::stol(line.substr(a + 1, b - a - 1))] = text;
  }
  return texts;
}

// Calls that show a numbered message; group 1 (and 2 where present) is the
// number. A number followed by an operator (a base plus an offset) is not
// matched.
const char* const kShownBy[] = {
    R"(\bkrn_cd_message\s*\(\s*[^,()]+,\s*(\d+)\s*\))",
    R"(\bcd_message\s*\(\s*[^,()]+,\s*(\d+)\s*\))",
    R"(\bnest_message\s*\(\s*[^,()]+,\s*(\d+)\s*\))",
    R"(\bsay(?:_message)?\s*\(\s*(\d+)\s*\))",
    R"(\brefuse\s*\(\s*(\d+)\s*\))",
    R"(\bkrn_cd_question\s*\(\s*(\d+)\s*[,)])",
    R"(\bAreYouSureDlg\s*\(\s*(\d+)\s*[,)])",
    R"(\bGetVexoMessage\s*\(\s*(\d+)\s*\))",
    R"(\bact_add_action\s*\(\s*[^,()]+,\s*"[^"]*"\s*,\s*[^,()]+,\s*(\d+)\s*,)",
    R"(\bguiAction\s*\(\s*[^,()]+,\s*"[^"]*"\s*,\s*[^,()]+,\s*(\d+)\s*\))",
    R"(\bcut_pick_task\s*\(\s*[^,()]+,\s*[^,()]+,\s*(\d+)\s*,\s*[^,()]+,\s*(\d+)\s*\))",
    R"(\bkrn_get_(?:int|real)\s*\(\s*(\d+)\s*,)",
    R"(\bcdf_message_movable\s*\(\s*[^,()]+,\s*(\d+)\s*\))",
    R"(\bitem\s*\(\s*[^,()]+,\s*[^,()]+,\s*(\d+)\s*\))",
    R"(\b(?:\?|:)\s*(\d{3,6})\b)",
};

// The name each pattern starts with, to pass over files without it quickly.
const char* const kNeedles[] = {"krn_cd_message", "cd_message", "nest_message", "say", "refuse",
                                "krn_cd_question", "AreYouSureDlg", "GetVexoMessage", "act_add_action",
                                "guiAction", "cut_pick_task", "krn_get_", "cdf_message_movable", "item",
                                "GetVexoMessage"};
static_assert(std::size(kNeedles) == std::size(kShownBy));

TEST(MessageTexts, EveryNumberTheGeocutModuleShowsHasAText) {
  const fs::path root = VEXO_SOURCE_DIR;
  const std::string file = read_all(root / "resources" / "MESS_EN.VXO");
  ASSERT_FALSE(file.empty());
  const auto texts = message_texts(file);
  ASSERT_GT(texts.size(), 100u);

  std::vector<std::regex> calls;
  for (const char* p : kShownBy) calls.emplace_back(p);

  int uses = 0;
  for (const char* module : {"tracemod"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / module)) {
      const std::string rel = fs::relative(e.path(), root).generic_string();
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      if (rel.find("/tests/") != std::string::npos || rel.find("/check/") != std::string::npos) continue;
      const std::string src = read_all(e.path());
      for (size_t c = 0; c < calls.size(); ++c) {
        if (src.find(kNeedles[c]) == std::string::npos) continue;
        const std::regex& re = calls[c];
        for (std::sregex_iterator m(src.begin(), src.end(), re), end; m != end; ++m) {
          for (size_t g = 1; g < m->size(); ++g) {
            if (!(*m)[g].matched) continue;
            const long n = std::stol((*m)[g].str());
            ++uses;
            const auto it = texts.find(n);
            EXPECT_TRUE(it != texts.end() && !it->second.empty())
                << "message " << n << " has no text (" << rel << ": " << m->str() << ")";
          }
        }
      }
    }
  }
  EXPECT_GT(uses, 15);
}

}  // namespace
