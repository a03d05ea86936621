// The settings index map against itself, against the store's defaults and
// against what the landed readers take from the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "prefkit.h"
#include "settingsmap.h"
#include "testsupport.h"

namespace {

using pk::kInt;
using pk::kReal;

TEST(SettingsMap, EveryIndexIsMappedOnceOrListedUnedited) {
  for (uint8_t store : {kInt, kReal}) {
    const int count = store == kInt ? PK_INT_COUNT : PK_REAL_COUNT;
    for (int i = 0; i < count; ++i) {
      int rows = 0;
      for (const pk::MapRow& r : pk::kSettingsMap) rows += r.store == store && r.index == i;
      EXPECT_EQ(rows + (pk::unedited(store, i) ? 1 : 0), 1) << (store == kInt ? "UserInt " : "UserReal ") << i;
    }
  }
  for (const pk::MapRow& r : pk::kSettingsMap) EXPECT_LT(r.index, r.store == kInt ? PK_INT_COUNT : PK_REAL_COUNT);
  EXPECT_EQ(std::size(pk::kUneditedInts), 1u);
  EXPECT_EQ(std::size(pk::kUneditedReals), 23u);
}

TEST(SettingsMap, KindsSitOnTheirStoreAndTheReferenceRowsAreTheKnownOnes) {
  std::set<int> kind3, kind1, undescribed_ints;
  for (const pk::MapRow& r : pk::kSettingsMap) {
    if (!r.described) {
      if (r.store == kInt) undescribed_ints.insert(r.index);
      continue;
    }
    EXPECT_EQ(r.store == kInt, r.kind == 1 || r.kind == 2) << int(r.index);
    EXPECT_NE(r.label, 0u) << int(r.index);
    EXPECT_LE(r.min, r.max) << int(r.index);
    if (r.kind == 3) kind3.insert(r.index);
    if (r.kind == 1) kind1.insert(r.index);
  }
  EXPECT_EQ(kind3, (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 23, 25, 26, 41, 42, 49, 50, 51, 52, 53, 54, 80,
                                  105, 106, 107}));
  EXPECT_EQ(kind1, (std::set<int>{1, 26}));
  EXPECT_EQ(undescribed_ints, (std::set<int>{4, 5, 6, 7, 8, 9, 10, 11, 19, 20, 34, 35, 41, 47, 53, 55}));
}

TEST(SettingsMap, DefaultsLieInsideTheirRowsAndTheStoreStartsFromThem) {
  for (const pk::MapRow& r : pk::kSettingsMap) {
    EXPECT_TRUE(pk::value_accepted(r.store, r.index, r.def)) << int(r.store) << " " << int(r.index);
    if (r.described && r.kind != 2) {
      EXPECT_GE(r.def, r.min) << int(r.index);
      EXPECT_LE(r.def, r.max) << int(r.index);
    }
  }
  user_defaults();
  for (int i = 0; i < PK_INT_COUNT; ++i) EXPECT_EQ(get_UserInt(i), pk::default_int(i)) << i;
  for (int i = 0; i < PK_REAL_COUNT; ++i) EXPECT_EQ(get_UserReal(i), pk::default_real(i)) << i;
  // The defaults that lay outside their rows before the map held them.
  EXPECT_EQ(get_UserReal(69), 2.5f);
  EXPECT_EQ(get_UserReal(80), 2.0f);
  EXPECT_EQ(get_UserReal(83), 2.5f);
  for (int lead_in : {27, 31, 39}) EXPECT_EQ(get_UserInt(lead_in), 1) << lead_in;
}

// Every reader of a real setting that may hold an attribute reference (kind
// 3 in the map) takes it through the one resolver (get_UserRealValue, or
// pk_ref_value for a value it holds), never through get_UserReal, which
// hands out the stored reference as a number. The check walks the program's
// sources: a get_UserReal call whose index is a kind-3 index of the map
// fails, and so does one whose index it cannot read (a variable) in a file
// that does not resolve. Only the store itself and the settings pages, which
// show and edit the stored reference, read such values as they are stored.
namespace fs = std::filesystem;

// The text with comments blanked out (line breaks kept).
std::string without_comments(const std::string& t) {
  std::string o = t;
  for (size_t i = 0; i + 1 < o.size(); ++i) {
    if (o[i] == '"') {  // a string: skipped whole
      for (++i; i < o.size() && o[i] != '"' && o[i] != '\n'; ++i)
        if (o[i] == '\\') ++i;
      continue;
    }
    if (o[i] == '/' && o[i + 1] == '/') {
      for (; i < o.size() && o[i] != '\n'; ++i) o[i] = ' ';
    } else if (o[i] == '/' && o[i + 1] == '*') {
      for (; i + 1 < o.size() && !(o[i] == '*' && o[i + 1] == '/'); ++i)
        if (o[i] != '\n') o[i] = ' ';
      if (i + 1 < o.size()) o[i] = o[i + 1] = ' ';
    }
  }
  return o;
}

struct RawRead {
  std::string file;
  int line;
  std::string arg;
};

// The get_UserReal calls of a text with their argument texts.
std::vector<RawRead> raw_reads(const std::string& file, const std::string& text) {
  static const std::string name = "get_UserReal";
  std::vector<RawRead> v;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    size_t i = at + name.size();
    if (at > 0 && (std::isalnum(uint8_t(text[at - 1])) || text[at - 1] == '_')) continue;
    if (i < text.size() && (std::isalnum(uint8_t(text[i])) || text[i] == '_')) continue;
    while (i < text.size() && std::isspace(uint8_t(text[i]))) ++i;
    if (i >= text.size() || text[i] != '(') continue;
    int depth = 0;
    size_t b = i + 1, e = i;
    for (; e < text.size(); ++e) {
      if (text[e] == '(') ++depth;
      if (text[e] == ')' && --depth == 0) break;
    }
    v.push_back({file, 1 + int(std::count(text.begin(), text.begin() + long(at), '\n')), text.substr(b, e - b)});
  }
  return v;
}

// The indices an argument text names: a number, or the two numbers of a
// choice "c ? a : b"; empty when it names none the check can read.
std::vector<int> indices_of(const std::string& arg) {
  static const std::regex number(R"(\s*(\d+)\s*)"), choice(R"([^?]*\?\s*(\d+)\s*:\s*(\d+)\s*)");
  std::smatch m;
  if (std::regex_match(arg, m, number)) return {std::stoi(m[1])};
  if (std::regex_match(arg, m, choice)) return {std::stoi(m[1]), std::stoi(m[2])};
  return {};
}

bool reference_index(int index) {
  const pk::MapRow* r = pk::map_row(kReal, index);
  return r && r->described && r->kind == 3;
}

TEST(SettingsMap, NoReaderTakesAReferenceSettingAroundTheResolver) {
  const fs::path root(VEXO_SOURCE_DIR);
  ASSERT_TRUE(fs::is_directory(root / "platform" / "prefkit"));
  int files = 0, reads = 0;
  std::vector<std::string> bad;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    const std::string leaf = p.filename().string();
    if (it->is_directory()) {
      if (leaf == "tests" || leaf == "bench" || leaf == "fuzz" || leaf[0] == '.' || leaf.rfind("build", 0) == 0)
        it.disable_recursion_pending();
      continue;
    }
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    const std::string rel = fs::relative(p, root).generic_string();
    // The store and its resolver, and the pages that show the stored text.
    if (rel.rfind("platform/prefkit/", 0) == 0 || rel == "setupmod/pages.cpp") continue;
    std::ifstream in(p, std::ios::binary);
    const std::string text = without_comments(std::string(std::istreambuf_iterator<char>(in), {}));
    ++files;
    const bool resolves = text.find("get_UserRealValue") != std::string::npos ||
                          text.find("pk_ref_value") != std::string::npos;
    for (const RawRead& r : raw_reads(rel, text)) {
      ++reads;
      const std::vector<int> ix = indices_of(r.arg);
      const std::string where = r.file + ":" + std::to_string(r.line) + " get_UserReal(" + r.arg + ")";
      if (ix.empty()) {
        if (!resolves) bad.push_back(where + ": an index the check cannot read, in a file that never resolves");
        continue;
      }
      for (int i : ix)
        if (reference_index(i)) bad.push_back(where + ": UserReal " + std::to_string(i) + " may hold a reference");
    }
  }
  EXPECT_GT(files, 100) << "the sources were found";
  EXPECT_GT(reads, 20) << "the readers were found";
  for (const std::string& b : bad) ADD_FAILURE() << b;
}

}  // namespace
