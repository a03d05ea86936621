// The post store: definitions, their files, macros and machine options.
#include "ncpost.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ncpost {
namespace {

constexpr char kPostMagic[] = "VEXO5 POST 2";
constexpr char kPostMagic1[] = "VEXO5 POST 1";
constexpr char kPreMagic[] = "VEXO5 PRE 1";
constexpr char kMacroMagic[] = "VEXO5 MACROS 1";
constexpr int kMaxTable = 1000;
constexpr int kMaxItem = 10000;
constexpr size_t kMaxText = 4096;
// Message: a definition file that cannot be read, with the reason.
constexpr long kDamagedDefinition = 120401;

struct Store {
  Definition post, pre;
  bool post_loaded = false, pre_loaded = false;
  Macros macros;
  Options opts;
  bool opts_set = false;
  int dev = 2, draw = 0, rapf = 1, eobi = 1, lows = 0, end_draw = 1;
  std::u16string id_name, file_name, disk_name;
};
Store& st() {
  static Store s;
  return s;
}

std::string escape(std::u16string_view s, bool tab_too = false) {
  std::string u = bk::to_utf8(s), out;
  out.reserve(u.size());
  for (char c : u) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += tab_too ? "\\t" : "\\t"; break;
      default: out += c;
    }
  }
  return out;
}
bool unescape(std::string_view s, std::u16string& out) {
  std::string u;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      u += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\': u += '\\'; break;
      case 'n': u += '\n'; break;
      case 'r': u += '\r'; break;
      case 't': u += '\t'; break;
      default: return false;
    }
  }
  if (u.size() > kMaxText) return false;
  std::u16string w = bk::from_utf8(u);
  if (bk::to_utf8(w) != u) return false; // not UTF-8 text: a damaged file
  out = std::move(w);
  return true;
}

// Splits a text into lines (without "\n" and a trailing "\r").
std::vector<std::string_view> split_lines(std::string_view t) {
  std::vector<std::string_view> lines;
  size_t p = 0;
  while (p < t.size()) {
    size_t e = t.find('\n', p);
    if (e == std::string_view::npos) e = t.size();
    std::string_view l = t.substr(p, e - p);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
    p = e + 1;
  }
  return lines;
}

// Reads whitespace-separated words from the start of a line.
struct Words {
  std::string_view s;
  bool word(std::string_view& w) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (i == j) return false;
    w = s.substr(i, j - i);
    s = s.substr(j);
    return true;
  }
  bool integer(int& v, int lo, int hi) {
    std::string_view w;
    if (!word(w)) return false;
    long long x = 0;
    auto r = std::from_chars(w.data(), w.data() + w.size(), x);
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || x < lo || x > hi) return false;
    v = int(x);
    return true;
  }
  bool real(double& v) {
    std::string_view w;
    if (!word(w)) return false;
    std::string tmp(w);
    char* end = nullptr;
    v = std::strtod(tmp.c_str(), &end);
    return end && *end == 0 && std::isfinite(v);
  }
  // The rest after one separating blank.
  std::string_view rest() {
    if (!s.empty() && s[0] == ' ') return s.substr(1);
    return s;
  }
};

std::string fmt_real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// A value as a message shows it.
std::string short_real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

std::u16string post_folder() { return get_global_path(VXF_POST) ? std::u16string(get_global_path(VXF_POST)) : u""; }

const char* ext_of(bool pre) { return pre ? ".VXR" : ".VXP"; }

bool iequal(std::u16string_view a, std::u16string_view b) { return bk::upper(a) == bk::upper(b); }

// Names of the posts or pres in the Post folder, sorted ignoring case.
std::vector<std::u16string> list_names(bool pre) {
  std::vector<std::u16string> names;
  std::error_code ec;
  fs::path dir(bk::path8(post_folder()));
  if (post_folder().empty()) return names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string fn = it->path().filename().string();
    if (fn.size() <= 4) continue;
    std::string ext = fn.substr(fn.size() - 4);
    for (char& c : ext) c = char(toupper(static_cast<unsigned char>(c)));
    if (ext != ext_of(pre)) continue;
    std::u16string n = bk::from_utf8(fn.substr(0, fn.size() - 4));
    if (valid_name(n)) names.push_back(n);
  }
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    std::u16string ua = bk::upper(a), ub = bk::upper(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

std::u16string file_of(bool pre, std::u16string_view name) {
  return bk::global_name(std::u16string(name) + bk::from_utf8(ext_of(pre)), VXF_POST);
}

bool read_file(const std::u16string& path, std::string& text) {
  FILE* f = std::fopen(bk::path8(path).c_str(), "rb");
  if (!f) return false;
  text.clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    if (text.size() > 64u * 1024 * 1024) break;
  }
  std::fclose(f);
  return true;
}

bool write_file(const std::u16string& path, const std::string& text) {
  return bk::write_whole_file(path, 1, [&](BkFile* f) { FileWriteBuf(f, text.data(), text.size()); });
}

bool load(bool pre, std::u16string_view name, Definition& into) {
  std::string text, err;
  if (!read_file(file_of(pre, name), text)) return false;
  Definition d;
  if (!read_text(text, d, &err)) {
    // "The definition %s cannot be read (%s): it is not loaded."
    std::u16string msg = GetVexoMessage(kDamagedDefinition);
    for (const std::u16string& part : {std::u16string(name) + bk::from_utf8(ext_of(pre)), bk::from_utf8(err)}) {
      const size_t p = msg.find(u"%s");
      if (p != std::u16string::npos) msg.replace(p, 2, part);
    }
    if (msg.empty()) msg = bk::from_utf8(bk::to_utf8(name) + ": " + err);
    cd_message_t(1, msg.c_str());
    return false;
  }
  if (d.pre != pre) return false;
  d.name = std::u16string(name); // the file's name rules
  into = std::move(d);
  return true;
}

Definition& loaded(bool pre) { return pre ? st().pre : st().post; }

int do_repost(bool pre, int number, wchar16* name) {
  auto names = list_names(pre);
  if (number < 1 || number > int(names.size())) return 0;
  if (!load(pre, names[size_t(number - 1)], loaded(pre))) return 0;
  (pre ? st().pre_loaded : st().post_loaded) = true;
  if (!pre) st().opts_set = false;
  if (name) u16ncpy0(name, names[size_t(number - 1)].c_str(), kMaxName + 1);
  return 1;
}

int do_write(bool pre, const wchar16* name) {
  if (!name || !valid_name(name)) return 0;
  Definition& d = loaded(pre);
  // Writing the loaded definition under the name of another existing one
  // would overwrite that one with this one's tables: the caller loads what it
  // edits. A new name stores the loaded definition as a new one.
  if (!d.name.empty() && !iequal(d.name, name)) {
    for (const auto& n : list_names(pre))
      if (iequal(n, name)) return 0;
  }
  d.name = name;
  d.pre = pre;
  return write_file(file_of(pre, name), write_text(d)) ? 1 : 0;
}

int do_save_as(bool pre, int base, const wchar16* name) {
  if (!name || !valid_name(name)) return 0;
  auto names = list_names(pre);
  for (const auto& n : names)
    if (iequal(n, name)) return 0;
  Definition d;
  if (base >= 1 && base <= int(names.size())) {
    if (!load(pre, names[size_t(base - 1)], d)) return 0;
  } else {
    d = loaded(pre);
  }
  d.name = name;
  d.pre = pre;
  return write_file(file_of(pre, name), write_text(d)) ? 1 : 0;
}

int do_delete(bool pre, int number, const wchar16* name) {
  auto names = list_names(pre);
  if (names.size() <= 1) return 0;
  std::u16string target;
  if (name && *name) {
    for (const auto& n : names)
      if (iequal(n, name)) target = n;
  } else if (number >= 1 && number <= int(names.size())) {
    target = names[size_t(number - 1)];
  }
  if (target.empty()) return 0;
  return FileRemove(file_of(pre, target).c_str()) == 0 ? 1 : 0;
}

int do_rename(bool pre, const wchar16* old_name, const wchar16* new_name) {
  if (!old_name || !new_name || !valid_name(new_name)) return 0;
  auto names = list_names(pre);
  std::u16string found;
  for (const auto& n : names) {
    if (iequal(n, old_name)) found = n;
    else if (iequal(n, new_name)) return 0;
  }
  if (found.empty()) return 0;
  std::u16string to = file_of(pre, new_name);
  if (FileRename(file_of(pre, found).c_str(), to.c_str(), 0) != 0) return 0;
  if (loaded(pre).name == found) loaded(pre).name = new_name;
  return 1;
}

const Item* find_item(const Definition& d, int table, int item) {
  auto t = d.tables.find(table);
  if (t == d.tables.end()) return nullptr;
  auto i = t->second.items.find(item);
  return i == t->second.items.end() ? nullptr : &i->second;
}
Item& make_item(Definition& d, int table, int item) { return d.tables[table].items[item]; }

int text_val(const Definition& d, int table, int item, wchar16* buf, int* a, int* b) {
  const Item* it = find_item(d, table, item);
  if (!it) {
    if (buf) buf[0] = 0;
    return -1;
  }
  if (buf) u16ncpy0(buf, it->text.c_str(), 250);
  if (a) *a = it->a;
  if (b) *b = it->b;
  return int(std::min<size_t>(it->text.size(), 249));
}

}  // namespace

bool valid_name(std::u16string_view n) {
  if (n.empty() || n.size() > size_t(kMaxName)) return false;
  if (n.find(u"..") != std::u16string_view::npos) return false;
  if (n.front() == u' ' || n.back() == u' ' || n.back() == u'.') return false;
  for (char16_t c : n) {
    if (c < 0x20 || c == 0x7f) return false;
    if (std::u16string_view(u"/\\:*?\"<>|").find(c) != std::u16string_view::npos) return false;
  }
  return true;
}

namespace {

// Frees item number n of a table read from a version 1 file: an item there
// (one the writer never read) moves behind the table's last item.
void make_room(Table& t, int n) {
  auto it = t.items.find(n);
  if (it == t.items.end()) return;
  const int last = t.items.rbegin()->first;
  if (last >= kMaxItem) return;  // no room: the old item is replaced
  t.items[last + 1] = std::move(it->second);
  t.items.erase(n);
}

// A version 1 post kept the decimals in General item 2 and the default feed
// in Feed item 1; version 2 gives those items their fixed roles (see ncpost.h)
// and adds the corner and feed-reduction items with their first choices.
void upgrade_v1(Definition& d) {
  auto put = [](Table& t, int n, Item item) {
    make_room(t, n);
    t.items[n] = std::move(item);
  };
  const Item choice{0, 4, 0, u"", -1, -1}, text{0, 0, 0, u"", -1, -1};
  if (auto g = d.tables.find(kGeneral); g != d.tables.end()) {
    Table& t = g->second;
    if (auto dec = t.items.find(2); dec != t.items.end()) {
      Item keep = std::move(dec->second);
      t.items.erase(dec);
      put(t, kDecimals, std::move(keep));
    }
    put(t, kNumberWords, choice);
  }
  Table& feed = d.tables[kFeed];
  if (auto f = feed.items.find(1); f != feed.items.end()) {
    Item keep = std::move(f->second);
    feed.items.erase(f);
    put(feed, kDefaultFeed, std::move(keep));
  }
  put(feed, kCornerFeedBy, Item{0, 2, 0, u"", -1, -1});
  put(feed, kCornerFeed, choice);
  put(feed, kCornerFeedCode, text);
  Table& corner = d.tables[kCorner];
  put(corner, kCornerMode, choice);
  put(corner, kExactStopCode, text);
  put(corner, kBlendCode, text);
}

}  // namespace

std::string write_text(const Definition& d) {
  std::string o;
  o += d.pre ? kPreMagic : kPostMagic;
  o += "\nNAME " + escape(d.name) + "\nVALUES";
  for (int v : d.values) o += " " + std::to_string(v);
  o += "\n";
  for (const auto& [tn, t] : d.tables) {
    o += "TABLE " + std::to_string(tn) + " " + std::to_string(t.label) + "\n";
    for (const auto& [in, it] : t.items) {
      o += "ITEM " + std::to_string(in) + " " + std::to_string(it.label) + " " + std::to_string(it.format) + " " +
           fmt_real(it.value) + " " + std::to_string(it.a) + " " + std::to_string(it.b) + " " + escape(it.text) +
           "\n";
    }
  }
  for (int s = 0; s < kStations; ++s) {
    if (d.stations[size_t(s)].empty()) continue;
    o += "STATION " + std::to_string(s) + "\n";
    for (const Line& l : d.stations[size_t(s)]) {
      if (l.routine >= 0) o += "CALL " + std::to_string(l.routine) + "\n";
      else o += "TEXT " + escape(l.text) + "\n";
    }
  }
  o += "END\n";
  return o;
}

bool read_text(std::string_view text, Definition& out, std::string* error) {
  auto fail = [&](size_t line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line + 1) + ": " + what;
    return false;
  };
  auto lines = split_lines(text);
  if (lines.empty()) return fail(0, "empty file");
  Definition d;
  bool v1 = false;
  if (lines[0] == kPostMagic) d.pre = false;
  else if (lines[0] == kPostMagic1) v1 = true;
  else if (lines[0] == kPreMagic) d.pre = true;
  else if (lines[0].rfind("VEXO5 POST ", 0) == 0 || lines[0].rfind("VEXO5 PRE ", 0) == 0)
    return fail(0, "written by a newer version");
  else return fail(0, "not a post definition");
  Table* table = nullptr;
  int tn_now = 0;
  int station = -1;
  bool ended = false, named = false;
  for (size_t k = 1; k < lines.size(); ++k) {
    std::string_view l = lines[k];
    if (ended) {
      if (!l.empty()) return fail(k, "text after END");
      continue;
    }
    Words w{l};
    std::string_view key;
    if (!w.word(key)) return fail(k, "empty line");
    if (key == "NAME") {
      if (!unescape(w.rest(), d.name)) return fail(k, "bad name");
      named = true;
    } else if (key == "VALUES") {
      for (int& v : d.values)
        if (!w.integer(v, -1000000, 1000000)) return fail(k, "bad values");
    } else if (key == "TABLE") {
      int tn, label;
      if (!w.integer(tn, 1, kMaxTable) || !w.integer(label, -1000000000, 1000000000))
        return fail(k, "bad table");
      if (d.tables.count(tn)) return fail(k, "table twice");
      table = &d.tables[tn];
      table->label = label;
      tn_now = tn;
      station = -1;
    } else if (key == "ITEM") {
      if (!table) return fail(k, "item outside a table");
      int in;
      Item it;
      if (!w.integer(in, 1, kMaxItem) || !w.integer(it.label, -1000000000, 1000000000) ||
          !w.integer(it.format, 0, 255) || !w.real(it.value) || !w.integer(it.a, -1000000000, 1000000000) ||
          !w.integer(it.b, -1000000000, 1000000000))
        return fail(k, "bad item");
      if (!(std::fabs(it.value) <= kMaxItemValue))
        return fail(k, "table " + std::to_string(tn_now) + " item " + std::to_string(in) + " holds " +
                           short_real(it.value) + ", outside -1000000000 to 1000000000");
      if (!unescape(w.rest(), it.text)) return fail(k, "bad item text");
      if (table->items.count(in)) return fail(k, "item twice");
      table->items[in] = std::move(it);
    } else if (key == "STATION") {
      if (!w.integer(station, 0, kStations - 1)) return fail(k, "bad station");
      if (!d.stations[size_t(station)].empty()) return fail(k, "station twice");
      table = nullptr;
    } else if (key == "TEXT" || key == "CALL") {
      if (station < 0) return fail(k, "line outside a station");
      if (d.stations[size_t(station)].size() >= 10000) return fail(k, "too many lines");
      Line ln;
      if (key == "CALL") {
        if (!w.integer(ln.routine, 0, kMaxRoutine)) return fail(k, "bad routine");
      } else if (!unescape(w.rest(), ln.text)) {
        return fail(k, "bad text");
      }
      d.stations[size_t(station)].push_back(std::move(ln));
    } else if (key == "END") {
      ended = true;
    } else {
      return fail(k, "unknown line");
    }
  }
  if (!ended) return fail(lines.size() - 1, "file cut short (no END)");
  if (!named) return fail(0, "no NAME");
  if (v1) upgrade_v1(d);
  out = std::move(d);
  return true;
}

std::string write_macros(const Macros& m) {
  std::string o = std::string(kMacroMagic) + "\n";
  for (int i = 0; i < kMacros; ++i) {
    o += "MACRO " + std::to_string(i + 1) + " " + escape(m[size_t(i)].name) + "\n";
    for (int p = 0; p < kMacroParams; ++p)
      o += "PAR " + std::to_string(p + 1) + " " + escape(m[size_t(i)].par_names[size_t(p)], true) + "\t" +
           escape(m[size_t(i)].par_values[size_t(p)], true) + "\n";
  }
  o += "END\n";
  return o;
}

bool read_macros(std::string_view text, Macros& out, std::string* error) {
  auto fail = [&](size_t line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line + 1) + ": " + what;
    return false;
  };
  auto lines = split_lines(text);
  if (lines.empty() || lines[0] != kMacroMagic) return fail(0, "not a macro file");
  Macros m{};
  int cur = -1;
  bool ended = false;
  for (size_t k = 1; k < lines.size(); ++k) {
    Words w{lines[k]};
    std::string_view key;
    if (ended) {
      if (!lines[k].empty()) return fail(k, "text after END");
      continue;
    }
    if (!w.word(key)) return fail(k, "empty line");
    if (key == "MACRO") {
      if (!w.integer(cur, 1, kMacros)) return fail(k, "bad macro");
      --cur;
      if (!unescape(w.rest(), m[size_t(cur)].name)) return fail(k, "bad name");
    } else if (key == "PAR") {
      int p;
      if (cur < 0 || !w.integer(p, 1, kMacroParams)) return fail(k, "bad parameter");
      std::string_view r = w.rest();
      size_t tab = r.find('\t');
      if (tab == std::string_view::npos) return fail(k, "parameter without value");
      if (!unescape(r.substr(0, tab), m[size_t(cur)].par_names[size_t(p - 1)]) ||
          !unescape(r.substr(tab + 1), m[size_t(cur)].par_values[size_t(p - 1)]))
        return fail(k, "bad parameter text");
    } else if (key == "END") {
      ended = true;
    } else {
      return fail(k, "unknown line");
    }
  }
  if (!ended) return fail(lines.size() - 1, "file cut short (no END)");
  out = std::move(m);
  return true;
}

Definition& current_post() { return st().post; }
Definition& current_pre() { return st().pre; }
Macros& macros() { return st().macros; }

double item_value(const Definition& d, int table, int item, double def) {
  const Item* it = find_item(d, table, item);
  return it ? it->value : def;
}
std::u16string item_text(const Definition& d, int table, int item) {
  const Item* it = find_item(d, table, item);
  return it ? it->text : std::u16string();
}

int whole_value(double v) {
  if (!(v == v)) return 0;
  return int(std::clamp(v, -kMaxItemValue, kMaxItemValue));
}

int option_from_post(int item, int stored) {
  switch (item) {
    case 1: case 2: case 4: case 5: return stored == 0 ? 1 : 0; // 0 = on in the post
    case 3: return std::clamp(stored, 0, 4);
    case 6: return std::clamp(stored, 0, 2);
    default: return stored;
  }
}
int option_to_post(int item, int v) {
  switch (item) {
    case 1: case 2: case 4: case 5: return v ? 0 : 1;
    case 3: return std::clamp(v, 0, 4);
    case 6: return std::clamp(v, 0, 2);
    default: return v;
  }
}

Options options() {
  Store& s = st();
  if (!s.opts_set) {
    Options o;
    const Definition& d = s.post;
    auto opt = [&](int item, int def_order) {
      const Item* it = find_item(d, 2, item);
      return it ? option_from_post(item, whole_value(it->value)) : def_order;
    };
    o.frame = opt(1, 0);
    o.entry = opt(2, 0);
    o.mark = opt(3, 1);
    o.comp = opt(4, 0);
    o.sens = opt(5, 0);
    o.drill = opt(6, 0);
    o.seq = 0;
    s.opts = o;
    s.opts_set = true;
  }
  return s.opts;
}
void set_options(const Options& o) {
  st().opts = o;
  st().opts_set = true;
}

}  // namespace ncpost

using namespace ncpost;

// ---------------------------------------------------------------- C entries
int get_number_of_posts(const char* kind) {
  bool pre = kind && std::strcmp(kind, "NAMP") == 0;
  return int(list_names(pre).size());
}
static int name_at(bool pre, int i, wchar16* name) {
  auto names = list_names(pre);
  if (i < 0 || i >= int(names.size())) {
    if (name) name[0] = 0;
    return 0;
  }
  if (name) u16ncpy0(name, names[size_t(i)].c_str(), kMaxName + 1);
  return 1;
}
int n_get_post_name(int i, wchar16* name) { return name_at(false, i, name); }
int n_get_pre_name(int i, wchar16* name) { return name_at(true, i, name); }
int get_post_number(int kind, const wchar16* name) {
  if (!name) return 0;
  auto names = list_names(kind == 1);
  for (size_t i = 0; i < names.size(); ++i)
    if (iequal(names[i], name)) return int(i) + 1;
  return 0;
}
const wchar16* get_post_name(void) { return st().post.name.c_str(); }
const wchar16* get_pre_name(void) { return st().pre.name.c_str(); }
int nc_repost_1(int* number, wchar16* name, int) {
  int n = number ? *number : 0;
  int count = get_number_of_posts("NAME");
  if ((n < 1 || n > count) && name && *name) n = get_post_number(0, name);
  if (!do_repost(false, n, name)) return -1;
  if (number) *number = n;
  return 0;
}
int n_repost(int number, wchar16* name) { return do_repost(false, number, name); }
int n_readpre(int number, wchar16* name, int*) { return do_repost(true, number, name); }
void post_not_found(const wchar16* name, const wchar16* post0) {
  std::string t = "No post for the machine \"" + bk::to_utf8(name) + "\": the post \"" + bk::to_utf8(post0) +
                  "\" is used.";
  std::u16string u = bk::from_utf8(t);
  cd_message_t(1, u.c_str());
}
int write_post(int, int, const wchar16* name) { return do_write(false, name); }
int write_pre(int, int, const wchar16* name) { return do_write(true, name); }
int post_save(int, int base, const wchar16* name) { return do_save_as(false, base, name); }
int pre_save(int, int base, const wchar16* name) { return do_save_as(true, base, name); }
int delete_post(int number, const wchar16* name) { return do_delete(false, number, name); }
int delete_pre(int number, const wchar16* name) { return do_delete(true, number, name); }
int rename_post(const wchar16* a, const wchar16* b) { return do_rename(false, a, b); }
int rename_pre(const wchar16* a, const wchar16* b) { return do_rename(true, a, b); }
int post_name_valid(const wchar16* name) { return name && valid_name(name) ? 1 : 0; }

static int num_item(const Definition& d, int table) {
  auto t = d.tables.find(table);
  return t == d.tables.end() || t->second.items.empty() ? 0 : t->second.items.rbegin()->first;
}
static int table_label(const Definition& d, int table) {
  auto t = d.tables.find(table);
  return t == d.tables.end() ? 0 : t->second.label;
}
int n_inq_com_num_item(int table) { return num_item(st().post, table); }
int n_inq_com_nmess(int table) {
  const int l = table_label(st().post, table);
  return l ? l : schema_table_label(false, table);
}
int n_inq_com_format(int table, int item) {
  const Item* it = find_item(st().post, table, item);
  return it ? it->format : 0;
}
// Items stored with label 0 take the label the editor knows for them.
static int line_label(bool pre, int table, int item) {
  const Item* it = find_item(pre ? st().pre : st().post, table, item);
  if (!it) return 0;
  if (it->label) return it->label;
  const SchemaItem* s = schema_item(pre, table, item);
  return s ? s->label : 0;
}
int n_inq_com_line_nmess(int table, int item) { return line_label(false, table, item); }
float n_inq_com_int_val(int table, int item) { return float(item_value(st().post, table, item)); }
void n_set_com_int_val(int table, int item, float value) {
  if (table < 1 || table > kMaxTable || item < 1 || item > kMaxItem || !std::isfinite(value)) return;
  make_item(st().post, table, item).value = std::clamp(double(value), -kMaxItemValue, kMaxItemValue);
  if (table == 2) st().opts_set = false;
}
int n_inq_com_text_val(int table, int item, wchar16* buf, int* a, int* b) {
  return text_val(st().post, table, item, buf, a, b);
}
int n_get_post_text_val(int table, int item, wchar16* buf, int* a, int* b) {
  return text_val(st().post, table, item, buf, a, b);
}
int n_set_com_text_val(int pre, const wchar16*, int table, int item, const wchar16* text, int len, int a, int b) {
  if (table < 1 || table > kMaxTable || item < 1 || item > kMaxItem || !text) return 0;
  Item& it = make_item(pre ? st().pre : st().post, table, item);
  size_t n = len < 0 ? u16len(text) : std::min<size_t>(size_t(len), u16len(text));
  it.text.assign(text, std::min(n, kMaxText));
  it.a = a;
  it.b = b;
  return 1;
}
int n_inq_pre_com_num_item(int table) { return num_item(st().pre, table); }
int n_inq_pre_com_nmess(int table) {
  const int l = table_label(st().pre, table);
  return l ? l : schema_table_label(true, table);
}
int n_inq_pre_com_format(int table, int item) {
  const Item* it = find_item(st().pre, table, item);
  return it ? it->format : 0;
}
int n_inq_pre_com_line_nmess(int table, int item) { return line_label(true, table, item); }
float n_inq_pre_com_int_val(int table, int item) { return float(item_value(st().pre, table, item)); }
void n_set_pre_com_int_val(int table, int item, float value) {
  if (table < 1 || table > kMaxTable || item < 1 || item > kMaxItem || !std::isfinite(value)) return;
  make_item(st().pre, table, item).value = std::clamp(double(value), -kMaxItemValue, kMaxItemValue);
}
int n_inq_pre_com_text_val(int table, int item, wchar16* buf, int* a, int* b) {
  return text_val(st().pre, table, item, buf, a, b);
}

// Station names are messages 12700 + station.
int n_get_station_nmess(int station) { return station >= 0 && station < kStations ? 12700 + station : 0; }
int n_get_station_numbl(int station) {
  return station >= 0 && station < kStations ? int(st().post.stations[size_t(station)].size()) : 0;
}
int n_get_station_text_fun(int station, int line, wchar16* buf, int* routine) {
  if (station < 0 || station >= kStations) return 0;
  const auto& s = st().post.stations[size_t(station)];
  if (line < 0 || line >= int(s.size())) return 0;
  if (buf) u16ncpy0(buf, s[size_t(line)].text.c_str(), 250);
  if (routine) *routine = s[size_t(line)].routine;
  return 1;
}
void clear_station(int station) {
  if (station >= 0 && station < kStations) st().post.stations[size_t(station)].clear();
}
int add_station_blck(int station, const wchar16* text, int is_routine, int routine) {
  if (station < 0 || station >= kStations) return 0;
  Line l;
  if (is_routine) {
    if (routine < 0 || routine > kMaxRoutine) return 0;
    l.routine = routine;
  } else {
    l.text = text ? std::u16string(text).substr(0, kMaxText) : u"";
  }
  st().post.stations[size_t(station)].push_back(std::move(l));
  return 1;
}

static const Macro* macro_at(int m) { return m >= 0 && m < kMacros ? &st().macros[size_t(m)] : nullptr; }
const wchar16* get_macro_name(int m) { return macro_at(m) ? macro_at(m)->name.c_str() : u""; }
const wchar16* get_macro_par_name(int m, int i) {
  return macro_at(m) && i >= 0 && i < kMacroParams ? macro_at(m)->par_names[size_t(i)].c_str() : u"";
}
const wchar16* n_get_macro_par_val(int m, int i, int length) {
  static thread_local std::u16string cut;
  if (!macro_at(m) || i < 0 || i >= kMacroParams) return u"";
  const std::u16string& v = macro_at(m)->par_values[size_t(i)];
  if (length <= 0 || int(v.size()) <= length) return v.c_str();
  cut = v.substr(0, size_t(length));
  return cut.c_str();
}
void change_macro_name(int m, const wchar16* t) {
  if (m >= 0 && m < kMacros && t) st().macros[size_t(m)].name = std::u16string(t).substr(0, kMaxName);
}
void change_par_macro_name(int m, int i, const wchar16* t) {
  if (m >= 0 && m < kMacros && i >= 0 && i < kMacroParams && t)
    st().macros[size_t(m)].par_names[size_t(i)] = std::u16string(t).substr(0, kMaxName);
}
void change_par_macro_val(int m, int i, const wchar16* t) {
  if (m >= 0 && m < kMacros && i >= 0 && i < kMacroParams && t)
    st().macros[size_t(m)].par_values[size_t(i)] = std::u16string(t).substr(0, kMaxName);
}
int read_macro(void) {
  std::string text, err;
  if (!read_file(bk::global_name(u"MACROS.VXM", VXF_POST), text)) {
    st().macros = Macros{};
    return 1;
  }
  if (!read_macros(text, st().macros, &err)) {
    std::u16string msg = bk::from_utf8("Macro file: " + err);
    cd_message_t(1, msg.c_str());
    return 0;
  }
  return 1;
}
int write_macro(void) {
  if (post_folder().empty()) return 0;
  return write_file(bk::global_name(u"MACROS.VXM", VXF_POST), write_macros(st().macros)) ? 1 : 0;
}
void macro_free(void) { st().macros = Macros{}; }
void post_free(void) {
  st().post = Definition{};
  st().pre = Definition{};
  st().post_loaded = st().pre_loaded = false;
  st().opts_set = false;
}

int get_KKFRAM(void) { return options().frame; }
int get_KKENTR(void) { return options().entry; }
int get_KKMARK(void) { return options().mark; }
int get_KKCOMP(void) { return options().comp; }
int get_KKSENS(void) { return options().sens; }
int get_KKDRIL(void) { return options().drill; }
int get_KKSEQ(void) { return options().seq; }
#define VX_SET_OPT(fn, field, lo, hi) \
  void fn(int v) {                    \
    Options o = options();            \
    o.field = std::clamp(v, lo, hi);  \
    set_options(o);                   \
  }
VX_SET_OPT(set_KKFRAM, frame, 0, 1)
VX_SET_OPT(set_KKENTR, entry, 0, 1)
VX_SET_OPT(set_KKMARK, mark, 0, 4)
VX_SET_OPT(set_KKCOMP, comp, 0, 1)
VX_SET_OPT(set_KKSENS, sens, 0, 1)
VX_SET_OPT(set_KKDRIL, drill, 0, 2)
#undef VX_SET_OPT
void set_KKSEQ(int v) {
  Options o = options();
  o.seq = v == 6 ? 6 : 0;
  set_options(o);
}
int get_KKDEV(void) { return st().dev; }
void set_KKDEV(int v) { st().dev = v; }
void set_KKDRAW(int v) { st().draw = v; }
int get_KKDRAW(void) { return st().draw; }
void set_KKRAPF(int v) { st().rapf = v; }
int get_KKRAPF(void) { return st().rapf; }
void set_KKEOBI(int v) { st().eobi = v ? 1 : 0; }
int get_KKEOBI(void) { return st().eobi; }
void set_LOWS(int ms) { st().lows = std::max(0, ms); }
int get_LOWS(void) { return st().lows; }
void set_nc_end_draw(int v) { st().end_draw = v; }
int get_nc_end_draw(void) { return st().end_draw; }
int get_KKC(int i, int* v) {
  if (i < 0 || i >= 10) return 0;
  if (v) *v = st().post.values[size_t(i)];
  return 1;
}
void nc_entry_from_order(int order_entry, int* seq, int* entry) {
  int s = order_entry >= 2 ? 6 : 0;
  int e = order_entry == 1 || order_entry == 3 ? 1 : 0;
  if (seq) *seq = s;
  if (entry) *entry = e;
}
int nc_entry_to_order(int seq, int entry) { return (seq == 6 ? 2 : 0) + (entry ? 1 : 0); }

// An extension is at most three letters or digits.
static bool safe_ext(std::u16string_view e) {
  if (e.empty() || e.size() > 3) return false;
  for (char16_t c : e)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
  return true;
}
const wchar16* get_id_name(void) {
  std::u16string e = item_text(st().post, 1, 4);
  st().id_name = safe_ext(e) ? e : u"NC";
  return st().id_name.c_str();
}
const wchar16* get_file_name(void) {
  std::u16string f = item_text(st().post, 1, 3);
  if (f.empty() && get_global_path(VXF_LISTINGS)) f = get_global_path(VXF_LISTINGS);
  st().file_name = f;
  return st().file_name.c_str();
}
const wchar16* get_disk_name(void) {
  st().disk_name = item_text(st().post, 1, 2);
  return st().disk_name.c_str();
}
