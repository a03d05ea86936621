// Every message the program shows by number (message boxes, questions,
// status-line prompts, key-in prompts, pick prompts, bar titles) has a text in
// the message language file: a number without one shows "Question 7092" or an
// empty box, or leaves a stale status line.
//
// The scan reads every source folder of the project (tests, checks, fuzz
// targets and benchmarks left out) and applies the table of calls below.
// A module that shows messages through a call of its own adds a row; a row
// may be limited to the files under one path where its pattern would match
// other numbers elsewhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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

// A call that shows a numbered message: a name to look for first (files
// without it are passed over quickly) and a pattern whose groups are the
// numbers. A number followed by an operator (a base plus an offset) is not
// matched; 0 stands for "no message".
struct Call {
  const char* needle;
  const char* pattern;
  const char* under = "";  // path prefix the row is limited to
};

const Call kCalls[] = {
    // basekit and corekit
    {"cd_message", R"(\b(?:krn_)?cd_message\s*\(\s*[^,()]+,\s*(\d+)\s*\))"},
    {"cdf_message_movable", R"(\bcdf_message_movable\s*\(\s*[^,()]+,\s*(\d+)\s*\))"},
    {"cdf_mess_movable_xy", R"(\bcdf_mess_movable_xy\s*\(\s*[^,()]+,\s*[^,()]+,\s*(\d+)\s*,)"},
    {"_question", R"(\b(?:krn_)?cdf?_question\s*\(\s*(\d+)\s*[,)])"},
    {"GetVexoMessage", R"(\bGetVexoMessage\s*\(\s*(\d+)\s*\))"},
    {"c_get_mess", R"(\bc_get_mess\s*\(\s*(\d+)\s*,)"},
    {"n_warn_mess3_mess", R"(\bn_warn_mess3_mess\s*\(\s*[^,()]+,\s*(\d+)\s*,\s*(\d+)\s*,)"},
    {"krn_get_", R"(\bkrn_get_(?:int|real|text)\s*\(\s*(\d+)\s*,)"},
    {"AreYouSure", R"(\bAreYouSure(?:No)?Dlg\s*\(\s*(\d+)\s*[,)])"},
    {"act_add_action", R"(\bact_add_action\s*\(\s*[^,()]+,\s*"[^"]*"\s*,\s*[^,()]+,\s*(\d+)\s*,)"},
    {"guiAction", R"(\bguiAction\s*\(\s*[^,()]+,\s*"[^"]*"\s*,\s*[^,()]+,\s*(\d+)\s*[,)])"},
    {"gui_toolbar_ex", R"(\bgui_toolbar_ex\s*\(\s*(\d+)\s*,\s*(\d+)\s*,)"},
    // the modules' own message calls
    {"cut_pick_task", R"(\bcut_pick_task\s*\(\s*[^,()]+,\s*[^,()]+,\s*(\d+)\s*,\s*[^,()]+,\s*(\d+)\s*\))"},
    {"nest_message", R"(\bnest_message\s*\(\s*[^,()]+,\s*(\d+)\s*\))"},
    {"say", R"re(\bsay(?:_message)?\s*\(\s*(?:[^,()"]+,\s*)?(\d+)\s*[,)])re"},
    {"refuse", R"(\brefuse\s*\(\s*(\d+)\s*[,)])"},
    {"end_messages", R"(\bend_messages\.push_back\s*\(\s*(\d+)\s*\))"},
    // texts by number with a fallback of the module (shown when a text is
    // missing, but every number still has its text)
    {"(", R"(\b(?:msg|text_of|pane_heading|fill_message|with_name)\s*\(\s*(\d+)\s*,)"},
    // the geocut module's menu items and texts chosen by a condition
    {"item", R"(\bitem\s*\(\s*[^,()]+,\s*[^,()]+,\s*(\d+)\s*\))", "tracemod/"},
    {"?", R"((?:\?|:)\s*(\d{3,6})\b)", "tracemod/"},
    // the post editor's labels, and the post store's schema rows (label and
    // choices)
    {"(", R"(\b(?:GetVexoMessage|msg|say)\s*\(\s*(\d+))", "dialectmod/"},
    {"kUnit", R"(\{(?:true|false), \d+, \d+, \{(\d+), kUnit\w+, \{(\d+)?(?:, (\d+))?\}\}\})",
     "platform/corekit/postschema.cpp"},
};

// Numbers shown by a base plus an offset: the post editor's help texts, group
// and table names, routines, stations and their groups.
const std::pair<long, long> kRanges[] = {{12200, 12213}, {12301, 12315}, {12321, 12323},
                                         {12607, 12619}, {12700, 12740}, {99750, 99757}};

// Folders that hold no program code.
bool skipped_folder(const std::string& name) {
  static const std::set<std::string> skip = {".git", "tests",  "check",   "fuzz",    "bench",
                                             "resources", "scripts", "cmake", "third_party"};
  return skip.count(name) || name.rfind("build", 0) == 0 || (!name.empty() && name[0] == '.');
}

}  // namespace

TEST(MessageTexts, EveryNumberTheProgramShowsHasAText) {
  const fs::path root = VEXO_SOURCE_DIR;
  const std::string file = read_all(root / "resources" / "MESS_EN.VXO");
  ASSERT_FALSE(file.empty());
  const auto texts = message_texts(file);
  ASSERT_GT(texts.size(), 100u);

  std::vector<std::regex> calls;
  for (const Call& c : kCalls) calls.emplace_back(c.pattern);

  int uses = 0;
  std::set<std::string> modules;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::directory_entry& e = *it;
    if (e.is_directory()) {
      if (skipped_folder(e.path().filename().string())) it.disable_recursion_pending();
      continue;
    }
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string rel = fs::relative(e.path(), root).generic_string();
    const std::string src = read_all(e.path());
    for (size_t c = 0; c < calls.size(); ++c) {
      if (rel.rfind(kCalls[c].under, 0) != 0) continue;
      if (src.find(kCalls[c].needle) == std::string::npos) continue;
      for (std::sregex_iterator m(src.begin(), src.end(), calls[c]), end; m != end; ++m) {
        for (size_t g = 1; g < m->size(); ++g) {
          if (!(*m)[g].matched) continue;
          const long n = std::stol((*m)[g].str());
          if (n == 0) continue;
          ++uses;
          modules.insert(rel.substr(0, rel.find('/')));
          const auto t = texts.find(n);
          EXPECT_TRUE(t != texts.end() && !t->second.empty())
              << "message " << n << " has no text in MESS_EN.VXO (" << rel << ": " << m->str() << ")";
        }
      }
    }
  }
  for (const auto& [first, last] : kRanges)
    for (long n = first; n <= last; ++n) {
      const auto t = texts.find(n);
      EXPECT_TRUE(t != texts.end() && !t->second.empty()) << "message " << n << " has no text in MESS_EN.VXO";
    }
  EXPECT_GT(uses, 350);
  // The scan reaches the libraries and the modules, not only a few of them.
  for (const char* m : {"platform", "shapestore", "orderstore", "vexo5", "packmod", "pathmod", "ncmod", "jobmod",
                        "printing", "lessonui", "tracemod", "dialectmod"})
    EXPECT_TRUE(modules.count(m)) << m;
}

// The records of the message file are in number order, each number once, so
// that the translators' tools and a reader find them.
TEST(MessageTexts, RecordsAreInNumberOrder) {
  const std::string file = read_all(fs::path(VEXO_SOURCE_DIR) / "resources" / "MESS_EN.VXO");
  std::istringstream in(file);
  std::string line;
  long last = -1;
  for (int i = 0; std::getline(in, line); ++i) {
    ASSERT_TRUE(!line.empty() && line.back() == '\r') << "line " << i + 1 << " ends with CRLF";
    if (i < 4) continue;
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    ASSERT_NE(b, std::string::npos) << "line " << i + 1;
    const long n = std::stol(line.substr(a + 1, b - a - 1));
    EXPECT_GT(n, last) << "line " << i + 1;
    last = n;
  }
}
