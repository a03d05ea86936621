// Reading an IGES file: the fixed records with or without line ends, the
// Global section with its delimiters and units, the directory, access to the
// parameter data of an entry, and the drawing, view and level lists.
#include <stdio.h>

#include <cmath>
#include <new>
#include <string>

#include "basekit.h"
#include "igs_internal.h"

namespace igs {

namespace {

State g_state;

// Largest IGES file taken into memory.
constexpr size_t kMaxFileBytes = size_t(1) << 30;
// Message: the file ends before the records it declares.
constexpr long kIncompleteFile = 10438;
// Message: composite curves point past the end of the directory.
constexpr long kPointerOutside = 120400;

std::u16string widen(const std::string& s, size_t max) {
  std::u16string r;
  for (size_t k = 0; k < s.size() && r.size() < max; ++k) r.push_back(char16_t(static_cast<unsigned char>(s[k])));
  return r;
}

std::u16string numbered(const char* format, int n) {
  char buf[48];
  snprintf(buf, sizeof buf, format, n);
  return widen(buf, IGS_NAME_LEN);
}

void out_of_memory(const char16_t* text, const char* trace) {
  cd_message_t(1, text);
  printc_f_dbg("%s", trace);
}

// Length of the line end at b[0..] (CR LF and LF CR count as one).
size_t line_end(const std::string& b, size_t at) {
  if (at >= b.size()) return 0;
  char c = b[at];
  if (c != '\r' && c != '\n') return 0;
  if (at + 1 < b.size()) {
    char d = b[at + 1];
    if ((d == '\r' || d == '\n') && d != c) return 2;
  }
  return 1;
}

// Integer of an 8-column directory field; blanks or junk give 0.
int dir_int(const char* p) {
  int k = 0;
  while (k < 8 && p[k] == ' ') ++k;
  bool neg = false;
  if (k < 8 && (p[k] == '-' || p[k] == '+')) neg = p[k++] == '-';
  long long v = 0;
  for (; k < 8 && p[k] >= '0' && p[k] <= '9'; ++k) v = v * 10 + (p[k] - '0');
  return int(neg ? -v : v);
}

int dir_field(const State& s, size_t e, int n) {
  if (n < 1 || n > 20) return -999;
  const char* rec = s.dir.data() + (2 * e + size_t((n - 1) / 10)) * kRecordColumns;
  return dir_int(rec + ((n - 1) % 10) * 8);
}

// Unit factor to millimetres of a unit name (flag 3); 0 when unknown.
double unit_of_name(std::string name) {
  for (char& c : name) c = char(toupper(static_cast<unsigned char>(c)));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  struct Unit {
    const char* name;
    double factor;
  };
  static const Unit units[] = {{"IN", 25.4},     {"INCH", 25.4},     {"INCHES", 25.4},  {"MM", 1},
                               {"FT", 304.8},    {"FEET", 304.8},    {"FOOT", 304.8},   {"MI", 1609344},
                               {"MILE", 1609344}, {"MILES", 1609344}, {"M", 1000},      {"KM", 1e6},
                               {"MIL", 0.0254},  {"MILS", 0.0254},   {"UM", 0.001},     {"MICRON", 0.001},
                               {"MICRONS", 0.001}, {"CM", 10},       {"UIN", 0.0000254}};
  for (const Unit& u : units)
    if (name == u.name) return u.factor;
  // Longer spellings by their first two letters.
  if (name.size() >= 2) {
    std::string two = name.substr(0, 2);
    if (two == "CM" || two == "CN" || two == "CE") return 10;
    if (two == "ME") return 1000;
    if (two == "FE" || two == "FT") return 304.8;
    if (two == "MI" && name.find("LLIM") != std::string::npos) return 1;  // millimetre
  }
  return 0;
}

// Factor of unit flags 1, 2 and 4 to 11; 0 for others.
double unit_of_flag(int flag) {
  static const double factors[] = {0, 25.4, 1, 0, 304.8, 1609344, 1000, 1e6, 0.0254, 0.001, 10, 0.0000254};
  return flag >= 1 && flag <= 11 ? factors[flag] : 0;
}

// One-character delimiter field of the Global section: an empty field keeps
// the default; otherwise "1H" and the character, followed by the parameter
// delimiter.
bool delimiter_field(FieldReader& r, char* value, char pdelim) {
  while (r.peek() == ' ') r.get();
  int c = r.peek();
  if (c == static_cast<unsigned char>(pdelim)) {
    r.get();
    return true;
  }
  if (c != '1') return false;
  r.get();
  c = r.get();
  if (c != 'H' && c != 'h') return false;
  int d = r.get();
  if (d < 0 || d == ' ' || (d >= '0' && d <= '9')) return false;
  *value = char(d);
  if (pdelim == '\0') pdelim = *value;  // the first field ends at its own delimiter
  while (r.peek() == ' ') r.get();
  return r.get() == static_cast<unsigned char>(pdelim);
}

bool parse_global(State& s) {
  if (s.global.empty()) return false;
  FieldReader r(s.global.data(), kRecordColumns, s.global.size() / kRecordColumns, kGlobalColumns, ',', ';');
  char pd = ',', rd = ';';
  if (!delimiter_field(r, &pd, '\0')) {
    // An empty first field is the default delimiter itself.
    FieldReader again(s.global.data(), kRecordColumns, s.global.size() / kRecordColumns, kGlobalColumns, ',', ';');
    if (!delimiter_field(again, &pd, ',')) return false;
    r = again;
  }
  if (!delimiter_field(r, &rd, pd)) return false;
  if (pd == rd) return false;
  s.pdelim = pd;
  s.rdelim = rd;
  r.set_delimiters(pd, rd);
  std::string text;
  int ival = 0;
  for (int f = 3; f <= 6; ++f) r.read_string(&text);
  for (int f = 7; f <= 11; ++f) r.read_int(&ival);
  r.read_string(&text);
  double scale = 1;
  if (!r.read_real(&scale)) scale = 1;
  scale = std::fabs(scale);
  s.model_scale = scale == 0 ? 1 : scale;
  int flag = 0;
  if (!r.read_int(&flag)) return false;
  std::string name;
  int has_name = r.read_string(&name);
  double factor = 0;
  if (flag == 3) {
    factor = has_name == 1 ? unit_of_name(name) : 0;
  } else if (flag == 0) {
    // Flag left empty: the unit name if it is one, else the format's default, inches.
    factor = has_name == 1 ? unit_of_name(name) : 0;
    if (factor == 0) factor = 25.4;
  } else {
    factor = unit_of_flag(flag);
  }
  if (factor == 0) return false;
  s.unit_flag = flag;
  s.factor = factor;
  return true;
}

bool read_file(State& s, const wchar16* path) {
  std::u16string p(path ? path : u"");
  while (!p.empty() && (p.back() == u' ' || p.back() == 0)) p.pop_back();
  if (p.empty()) return false;
  FILE* f = fopen(bk::to_utf8(p).c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  char buf[65536];
  for (;;) {
    size_t got = fread(buf, 1, sizeof buf, f);
    if (got == 0) break;
    if (s.bytes.size() + got > kMaxFileBytes) {
      ok = false;
      break;
    }
    s.bytes.append(buf, got);
  }
  if (ferror(f)) ok = false;
  fclose(f);
  return ok;
}

// A count of the Terminate record: the letter, then seven digits.
size_t declared_count(const char* field, char letter) {
  if (toupper(static_cast<unsigned char>(field[0])) != letter) return 0;
  size_t v = 0;
  for (int k = 1; k < 8; ++k) {
    const char c = field[k];
    if (c == ' ') continue;
    if (c < '0' || c > '9') return 0;
    v = v * 10 + size_t(c - '0');
  }
  return v;
}

// The record counts of the Directory and Parameter sections the Terminate
// record declares (columns 17 to 24 and 25 to 32).
void read_terminate(State& s, const char* rec) {
  s.terminated = true;
  s.declared_d = declared_count(rec + 16, 'D');
  s.declared_p = declared_count(rec + 24, 'P');
}

// Whether the Directory and Parameter sections hold the records the file
// declares: the counts of its Terminate record, and without one (a file cut
// short loses it first) the parameter lines every directory entry points at.
// A directory entry takes two records.
bool sections_complete(const State& s) {
  const size_t drecords = s.dir.size() / kRecordColumns;
  if (drecords % 2 != 0) return false;
  if (s.terminated) return drecords >= s.declared_d && s.pcount >= s.declared_p;
  for (const DirEntry& d : s.entries) {
    const size_t first = d.param < 1 ? 0 : size_t(d.param);
    const size_t lines = d.lines < 1 ? 1 : size_t(d.lines);
    if (first + lines - 1 > s.pcount) return false;
  }
  return true;
}

// Splits the file into records and keeps the Start, Global and Directory
// sections; stops at the first Parameter record.
bool read_sections(State& s) {
  std::string& b = s.bytes;
  if (b.compare(0, 3, "\xEF\xBB\xBF") == 0) b.erase(0, 3);  // a byte-order mark before the records
  if (b.size() < size_t(kRecordColumns) - 7) return false;
  // The record length comes from the first record: 80 columns and its line end.
  s.reclen = kRecordColumns + line_end(b, kRecordColumns);
  size_t n = b.size() / s.reclen;
  size_t rest = b.size() - n * s.reclen;
  if (rest >= size_t(kRecordColumns) - 7) {
    // A last record without its line end or its trailing blanks.
    b.append(s.reclen - rest, ' ');
    ++n;
  }
  s.nrecords = n;
  bool in_params = false;
  for (size_t i = 0; i < n; ++i) {
    const char* rec = b.data() + i * s.reclen;
    char letter = char(toupper(static_cast<unsigned char>(rec[72])));
    if (in_params) {
      if (letter == 'T') read_terminate(s, rec);
      if (letter != 'P') break;
      ++s.pcount;
      continue;
    }
    switch (letter) {
      case 'S':
        break;
      case 'G':
        if (!s.dir.empty()) return false;  // the Global section comes before the directory
        s.global.append(rec, kRecordColumns);
        break;
      case 'D':
        if (s.dir.empty() && !parse_global(s)) return false;
        s.dir.append(rec, kRecordColumns);
        break;
      case 'P':
        if (s.dir.empty() && !parse_global(s)) return false;
        s.pfirst = i;
        s.pcount = 1;
        in_params = true;
        break;
      case 'T':
      default:
        return false;
    }
  }
  // Directory records and no parameters after them: the file was cut short.
  if (!in_params && !s.dir.empty()) s.cut_short = true;
  return in_params;
}

void read_directory(State& s) {
  size_t count = s.dir.size() / (2 * kRecordColumns);
  s.entries.resize(count);
  s.converted.assign(count, 0);
  for (size_t e = 0; e < count; ++e) {
    DirEntry& d = s.entries[e];
    d.type = dir_field(s, e, 1);
    d.param = dir_field(s, e, 2);
    d.level = dir_field(s, e, 5);
    d.view = dir_field(s, e, 6);
    d.matrix = dir_field(s, e, 7);
    d.lines = dir_field(s, e, 14);
    d.form = dir_field(s, e, 15);
    d.code = entity_code(d.type);
  }
}

// Name from a property entry: a count and a string. Empty when there is none.
bool property_name(int pointer, std::u16string* name) {
  int pe = entry_of(pointer);
  if (pe < 0) return false;
  if (state().entries[size_t(pe)].type != 406) return true;
  FieldReader r;
  if (!open_params(pe, &r)) return false;
  int count = 0;
  std::string text;
  if (!r.read_int(&count)) return false;
  if (r.read_string(&text) == 1) *name = widen(text, IGS_NAME_LEN);
  return true;
}

bool add_drawing(State& s, int e) {
  FieldReader r;
  if (!open_params(e, &r)) return false;
  Drawing d;
  d.entry = e;
  int nviews = 0;
  if (!r.read_int(&nviews) || nviews < 0) return false;
  for (int k = 0; k < nviews; ++k) {
    int ptr = 0;
    double ox = 0, oy = 0;
    if (!r.more() || !r.read_int(&ptr) || !read_length(r, &ox) || !read_length(r, &oy)) return false;
    d.views.push_back(ptr);
  }
  int nann = 0;
  if (!r.read_int(&nann) || nann < 0) return false;
  for (int k = 0; k < nann; ++k) {
    int ptr = 0;
    if (!r.more() || !r.read_int(&ptr)) return false;
  }
  // Associativities, then properties: the first of either may name the drawing.
  int n = 0;
  if (!r.read_int(&n) || n < 0) return false;
  if (n > 0) {
    int ptr = 0;
    if (!r.read_int(&ptr) || !property_name(ptr, &d.name)) return false;
  } else {
    int np = 0, ptr = 0;
    if (!r.read_int(&np)) return false;
    if (np > 0 && (!r.read_int(&ptr) || !property_name(ptr, &d.name))) return false;
  }
  if (d.name.empty()) d.name = numbered("PLOT_%d", int(s.drawings.size()) + 1);
  s.drawings.push_back(std::move(d));
  return true;
}

bool add_view(State& s, int e) {
  FieldReader r;
  if (!open_params(e, &r)) return false;
  View v;
  v.entry = e;
  int ptr = 0;
  if (!r.read_int(&v.number) || !read_length(r, &v.scale)) return false;
  for (int k = 0; k < 6; ++k)
    if (!r.read_int(&ptr)) return false;
  int nassoc = 0;
  if (!r.read_int(&nassoc) || nassoc < 0) return false;
  if (nassoc == 0) {
    int np = 0;
    if (!r.read_int(&np) || !r.read_int(&ptr)) return false;
    if (ptr != 0 && !property_name(ptr, &v.name)) return false;
  } else {
    if (!r.read_int(&ptr) || !property_name(ptr, &v.name)) return false;
  }
  if (v.name.empty()) v.name = numbered("VIEW_%d", int(s.views.size()) + 1);
  s.views.push_back(std::move(v));
  return true;
}

void add_to_level(State& s, int number, int e) {
  auto it = s.level_index.find(number);
  if (it == s.level_index.end()) {
    it = s.level_index.emplace(number, int(s.levels.size())).first;
    Level l;
    l.number = number;
    l.name = numbered("%4d", number);
    s.levels.push_back(std::move(l));
  }
  s.levels[size_t(it->second)].entries.push_back(e);
}

// 0 entered, -2 an unusable level reference.
int enter_level(State& s, int e) {
  int level = s.entries[size_t(e)].level;
  if (level >= 0) {
    add_to_level(s, level, e);
    return 0;
  }
  int pe = entry_of(-level);
  if (pe < 0) return -2;
  const DirEntry& p = s.entries[size_t(pe)];
  if (p.type != 406 || p.form != 1) return -2;
  FieldReader r;
  if (!open_params(pe, &r)) return -2;
  int count = 0;
  if (!r.read_int(&count) || count < 1) return -2;
  for (int k = 0; k < count; ++k) {
    int number = 0;
    if (!r.more() || !r.read_int(&number)) return -2;
    add_to_level(s, number, e);
  }
  return 0;
}

// Composite curves whose member pointers leave the directory (below its
// first entry or past its last): the file is damaged. Tells the user how many
// there are and the first of them; false when there is any.
bool members_inside(State& s) {
  const long long last = 2 * (long long)s.entries.size() - 1;
  int damaged = 0, first_entity = 0, first_pointer = 0;
  for (size_t e = 0; e < s.entries.size(); ++e) {
    if (s.entries[e].type != 102) continue;
    FieldReader r;
    int n = 0;
    if (!open_params(int(e), &r) || !r.read_int(&n) || n <= 0) continue;  // the conversion tells these
    for (int k = 0; k < n; ++k) {
      int ptr = 0;
      if (!r.more() || !r.read_int(&ptr)) break;
      if (ptr >= 0 && ptr <= last) continue;
      if (damaged++ == 0) {
        first_entity = int(2 * e + 1);
        first_pointer = ptr;
      }
      break;
    }
  }
  if (damaged == 0) return true;
  wchar16 buf[512];
  std::u16string text = c_get_mess(kPointerOutside, 512, buf) >= 0 ? std::u16string(buf) : std::u16string();
  for (long long v : {(long long)damaged, (long long)first_entity, (long long)first_pointer, last}) {
    const size_t p = text.find(u"%d");
    if (p == std::u16string::npos) break;
    const std::string num = std::to_string(v);
    text.replace(p, 2, std::u16string(num.begin(), num.end()));
  }
  printc_f_dbg("IGS: %d composite curves point outside the directory (entity %d points to %d, the last entity is %lld)",
               damaged, first_entity, first_pointer, last);
  cd_message_t(1, text.c_str());
  return false;
}

bool on_level(int code) { return (code >= 0 && code <= 4) || (code >= 6 && code <= 22) || code == 28; }

int build_lists(State& s) {
  if (!members_inside(s)) return -1;
  for (size_t e = 0; e < s.entries.size(); ++e) {
    const DirEntry& d = s.entries[e];
    if (d.view != 0) s.by_view[d.view].push_back(int(e));
    if (d.type == 404) {
      if (!add_drawing(s, int(e))) return -1;
    } else if (d.type == 410) {
      if (!add_view(s, int(e))) return -1;
    } else if (on_level(d.code)) {
      int rc = enter_level(s, int(e));
      if (rc != 0) return rc;
    }
  }
  if (s.drawings.empty() && s.views.empty() && s.levels.empty()) return -1;
  s.names.reserve(s.drawings.size() + s.views.size() + s.levels.size() + 10);
  for (const Drawing& d : s.drawings) s.names.push_back(d.name);
  for (const View& v : s.views) s.names.push_back(v.name);
  for (const Level& l : s.levels) s.names.push_back(l.name);
  return 0;
}

}  // namespace

int entity_code(int type) {
  switch (type) {
    case 100: return 2;
    case 102: return 3;
    case 104: return 4;
    case 106: return 13;
    case 108: return 5;
    case 110: return 1;
    case 112: return 6;
    case 114: return 8;
    case 116: return 0;
    case 118: return 9;
    case 120: return 10;
    case 122: return 11;
    case 124: return 23;
    case 126: return 7;
    case 202: return 12;
    case 206: return 14;
    case 208: return 15;
    case 210: return 16;
    case 212: return 17;
    case 214: return 18;
    case 216: return 19;
    case 218: return 20;
    case 220: return 21;
    case 222: return 22;
    case 308: return 28;
    case 404: return 25;
    case 406: return 27;
    case 410: return 24;
    default: return 26;
  }
}

State& state() { return g_state; }

void reset_state() { g_state = State(); }

int entry_of(int pointer) {
  if (pointer < 1 || (pointer & 1) == 0) return -1;
  size_t e = size_t(pointer - 1) / 2;
  return e < g_state.entries.size() ? int(e) : -1;
}

bool open_params(int e, FieldReader* reader) {
  State& s = g_state;
  if (e < 0 || size_t(e) >= s.entries.size()) return false;
  const DirEntry& d = s.entries[size_t(e)];
  if (d.param < 1 || size_t(d.param) > s.pcount) return false;
  size_t first = size_t(d.param) - 1;
  size_t lines = d.lines < 1 ? 1 : size_t(d.lines);
  if (lines > s.pcount - first) return false;
  // A parameter list whose last record lacks the record delimiter takes one more.
  const char* last = s.bytes.data() + (s.pfirst + first + lines - 1) * s.reclen;
  bool closed = false;
  for (int c = 0; c < kParamColumns && !closed; ++c) closed = last[c] == s.rdelim;
  if (!closed && first + lines < s.pcount) ++lines;
  *reader = FieldReader(s.bytes.data() + (s.pfirst + first) * s.reclen, s.reclen, lines, kParamColumns, s.pdelim,
                        s.rdelim);
  int type = 0;
  return reader->read_int(&type) && type == d.type;
}

bool read_length(FieldReader& r, double* out) {
  if (!r.read_real(out)) return false;
  *out *= g_state.factor;
  return std::isfinite(*out);
}

}  // namespace igs

using namespace igs;

int get_igs_names(const wchar16* path, int* total, int* drawings, int* views, int* levels) {
  free_IGS_list();
  State& s = state();
  int rc = -1;
  try {
    if (!read_file(s, path)) {
      reset_state();
      return -1;
    }
    if (!read_sections(s)) {
      if (s.cut_short) cd_message(1, kIncompleteFile);
      reset_state();
      return -1;
    }
    read_directory(s);
    if (!sections_complete(s)) {
      // A file cut short: what is there is not the drawing.
      cd_message(1, kIncompleteFile);
      reset_state();
      return -1;
    }
    rc = build_lists(s);
  } catch (const std::bad_alloc&) {
    out_of_memory(u"IGS>Out of memory for list", "igs1>Out of memory for list");
    rc = -1;
  }
  if (rc != 0) {
    reset_state();
    return rc;
  }
  s.open = true;
  if (drawings) *drawings = int(s.drawings.size());
  if (views) *views = int(s.views.size());
  if (levels) *levels = int(s.levels.size());
  if (total) *total = int(s.names.size());
  return 0;
}

int get_igs_list(const wchar16* path, wchar16** list) {
  if (list) *list = nullptr;
  cd_message(0, 10408);
  int total = 0, nd = 0, nv = 0, nl = 0;
  int rc = get_igs_names(path, &total, &nd, &nv, &nl);
  cd_message(0, 2370);
  if (rc != 0 || total < 1) return 0;
  if (!list) return total;
  auto* names = static_cast<wchar16*>(utl_calloc(size_t(total), IGS_NAME_UNITS * sizeof(wchar16)));
  if (!names) {
    out_of_memory(u"IGS>Out of memory for list", "igs1>Out of memory for list");
    return 0;
  }
  const State& s = state();
  for (int i = 0; i < total; ++i) {
    const std::u16string& n = s.names[size_t(i)];
    size_t len = n.size() < IGS_NAME_LEN ? n.size() : IGS_NAME_LEN;
    std::copy(n.begin(), n.begin() + long(len), names + size_t(i) * IGS_NAME_UNITS);
  }
  *list = names;
  return total;
}

void free_IGS_list(void) { reset_state(); }
