// The batch run's report data file and text report (see batchrun_report.h).
#include "batchrun_report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "basekit.h"

namespace rpp {

namespace {

// Turns a Report into the lines of its data file and back, and lays the same Report out as a
// printed listing. Writing runs from to_text to UTF-16LE bytes; reading runs from read_file
// through parse_bytes to parse, which builds a local Report and hands it over once the whole text
// is accepted. The listing starts from shown_orders, is split into blocks by new_block and goes to
// a file, a memory file or both. Writer and reader share the width constants and find fields by
// line position, so a change to one needs the same change in the other.
std::u16string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::u16string fmt(const char* f, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, f);
  // Output beyond 511 characters is cut and still terminated, so a long text is shortened and
  // cannot overrun buf.
  std::vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return bk::from_utf8(buf);
}

// A text field: one line, cut to its width.
std::u16string field(std::u16string_view s, size_t width) {
  // The reader finds fields by counting lines, so a line break left inside a name would shift the
  // fields after it.
  std::u16string t = bk::single_line(s);
  if (t.size() > width) t.resize(width);
  return t;
}

// printf would write "nan" or "inf" here, which to_float refuses; one such value would make the
// whole file unreadable, so it becomes 0.
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// A forward cursor over text it does not own: the text must outlive it. pos_ is where the next
// unread line starts.
class Lines {
 public:
  explicit Lines(std::u16string_view t) : t_(t) {}
  // The next line without its end; false at the end or for a line too long.
  bool next(std::u16string& line) {
    if (pos_ >= t_.size()) return false;
    size_t e = t_.find(u'\n', pos_);
    if (e == std::u16string_view::npos) e = t_.size();
    std::u16string_view l = t_.substr(pos_, e - pos_);
    // Without a final line end this goes one past the size: for "ab", e is 2 and pos_ becomes 3,
    // which the >= tests still take as the end.
    pos_ = e + 1;
    // Must come before the control character test, which would otherwise refuse the CR of a normal
    // CR LF ending.
    if (!l.empty() && l.back() == u'\r') l.remove_suffix(1);
    if (l.size() > kLineLimit) return false;
    // The writer keeps every text on one line: a control character inside
    // a line is damage.
    for (char16_t c : l)
      if (c < 0x20 && c != u'\t') return false;
    line.assign(l);
    return true;
  }
  // next answers false for the end and for damage alike; parse asks here first where the end is
  // allowed, so that a false from next then means damage.
  bool at_end() const { return pos_ >= t_.size(); }

 private:
  std::u16string_view t_;
  size_t pos_ = 0;
};

// Text after the number is ignored, so "12  Not nested" gives 12. v is left alone on failure.
bool to_int(const std::u16string& s, int& v) {
  const std::string a = bk::to_utf8(s);
  char* end = nullptr;
  // strtol reports overflow through errno but does not clear it on success, so an old error would
  // look like a new one.
  errno = 0;
  const long x = std::strtol(a.c_str(), &end, 10);
  if (end == a.c_str() || errno != 0 || x < -2147483647L || x > 2147483647L) return false;
  v = int(x);
  return true;
}
// An overflowing number comes back from strtod as infinity, which the isfinite test catches, so
// errno is not needed.
bool to_float(const std::u16string& s, float& v) {
  const std::string a = bk::to_utf8(s);
  char* end = nullptr;
  const double x = std::strtod(a.c_str(), &end);
  if (end == a.c_str() || !std::isfinite(x) || std::fabs(x) > 1e9) return false;
  v = float(x);
  return true;
}
// "%d<text>" lines: the leading number.
bool lead_int(const std::u16string& s, int& v) { return to_int(s, v); }
bool two_floats(const std::u16string& s, float& a, float& b) {
  const std::string t = bk::to_utf8(s);
  double x = 0, y = 0;
  if (std::sscanf(t.c_str(), "%lf %lf", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y) ||
      std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
    return false;
  a = float(x), b = float(y);
  return true;
}
bool two_ints(const std::u16string& s, int& a, int& b) {
  const std::string t = bk::to_utf8(s);
  long x = 0, y = 0;
  if (std::sscanf(t.c_str(), "%ld %ld", &x, &y) != 2 || std::labs(x) > 1000000000L || std::labs(y) > 1000000000L)
    return false;
  a = int(x), b = int(y);
  return true;
}
// %ld skips the padding blanks before each number: " 3000x 1500" gives 3000 and 1500. The x must
// follow the first number directly.
bool size_line(const std::u16string& s, int& w, int& h) {
  const std::string t = bk::to_utf8(s);
  long x = 0, y = 0;
  if (std::sscanf(t.c_str(), "%ldx%ld", &x, &y) != 2 || std::labs(x) > 1000000000L || std::labs(y) > 1000000000L)
    return false;
  w = int(x), h = int(y);
  return true;
}

}  // namespace

std::u16string to_text(const Report& r) {
  std::u16string out;
  auto line = [&](const std::u16string& s) {
    out += s;
    out += u"\r\n";
  };
  line(u"Autoorder Report");
  line(fmt("%d", r.groups));
  for (const OrderRecord& o : r.orders) {
    line(field(o.name, kNameWidth));
    line(field(o.material, kMaterialWidth));
    line(fmt("%5dx%5d", o.width, o.height));
    // Any nonzero flag is written as 1, because parse refuses values other than 0 and 1.
    line(fmt("%d", o.remnant ? 1 : 0));
    line(fmt("%10.4f", finite(o.thickness)));
    line(fmt("%d", o.status));
    line(fmt("%d  Not nested", o.not_nested));
    line(fmt("%d   Cut", o.cut));
    line(fmt("%d   Not cut", o.not_cut));
    line(fmt("%5.2f", finite(o.util)));
  }
  // No order count is written, so this marker is what ends the orders; parse looks for it where
  // the next name would start.
  line(u"@@@@@");
  line(fmt("%d", int(r.not_nested.size())));
  for (const NotNestedRecord& n : r.not_nested) {
    line(field(n.name, kNameWidth));
    line(field(n.material, kMaterialWidth));
    line(field(n.model, kNameWidth));
    line(fmt("%f", finite(n.thickness)));
    line(fmt("%5.1f %5.1f", finite(n.width), finite(n.height)));
    line(fmt("%d %d", n.quantity, n.group));
  }
  if (!r.notes.empty()) {
    line(u"NOTES");
    line(fmt("%d", int(r.notes.size())));
    for (const std::u16string& n : r.notes) line(field(n, kNoteWidth));
  }
  return out;
}

bool write_file(std::u16string_view path, const Report& r) {
  const std::u16string text = to_text(r);
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    // Low byte first, whatever the machine's own byte order: 'A' (0x0041) is written as 41 00.
    bytes.push_back(char(c & 0xFF));
    bytes.push_back(char(c >> 8));
  }
  return bk::write_file_bytes(path, bytes);
}

// Fills a local Report, so out keeps its old contents whenever the answer is 1.
int parse(std::u16string_view text, Report& out) {
  if (!text.empty() && text.front() == u'\uFEFF') text.remove_prefix(1);
  Lines in(text);
  std::u16string l;
  Report r;
  if (!in.next(l) || l != u"Autoorder Report") return 1;
  if (!in.next(l) || !to_int(l, r.groups) || r.groups < 0 || r.groups > kMaxGroups) return 1;
  for (;;) {
    if (!in.next(l)) return 1;
    if (l == u"@@@@@") break;
    // Tested after the marker, so a file with exactly kMaxRecords orders is still accepted.
    if (int(r.orders.size()) >= kMaxRecords) return 1;
    OrderRecord o;
    o.name = l;
    // The nine lines that follow the name, in the order to_text writes them.
    std::u16string f[9];
    for (std::u16string& s : f)
      if (!in.next(s)) return 1;
    o.material = f[0];
    if (o.name.size() > kNameWidth || o.material.size() > kMaterialWidth) return 1;
    if (!size_line(f[1], o.width, o.height) || !to_int(f[2], o.remnant) || !to_float(f[3], o.thickness) ||
        !to_int(f[4], o.status) || !lead_int(f[5], o.not_nested) || !lead_int(f[6], o.cut) ||
        !lead_int(f[7], o.not_cut) || !to_float(f[8], o.util))
      return 1;
    if (o.remnant < 0 || o.remnant > 1 || o.status < 0 || o.not_nested < 0 || o.cut < 0 || o.not_cut < 0) return 1;
    r.orders.push_back(std::move(o));
  }
  int n = 0;
  if (!in.next(l) || !to_int(l, n) || n < 0 || n > kMaxRecords) return 1;
  for (int i = 0; i < n; ++i) {
    NotNestedRecord x;
    std::u16string f[6];
    for (std::u16string& s : f)
      if (!in.next(s)) return 1;
    x.name = f[0], x.material = f[1], x.model = f[2];
    if (x.name.size() > kNameWidth || x.material.size() > kMaterialWidth || x.model.size() > kNameWidth) return 1;
    if (!to_float(f[3], x.thickness) || !two_floats(f[4], x.width, x.height) || !two_ints(f[5], x.quantity, x.group))
      return 1;
    if (x.quantity < 0 || x.group < 1) return 1;
    r.not_nested.push_back(std::move(x));
  }
  bool notes = false;
  // After the parts, blank lines are skipped and a single NOTES section may follow; any other
  // line, or a second NOTES, is damage.
  while (!in.at_end()) {
    if (!in.next(l)) return 1;
    if (l.empty()) continue;
    if (l != u"NOTES" || notes) return 1;
    notes = true;
    int k = 0;
    if (!in.next(l) || !to_int(l, k) || k < 0 || k > kMaxRecords) return 1;
    for (int i = 0; i < k; ++i) {
      // An empty line counts as a note here, so an empty note survives writing and reading.
      if (!in.next(l) || l.size() > kNoteWidth) return 1;
      r.notes.push_back(l);
    }
  }
  out = std::move(r);
  return 0;
}

// Two bytes make one character, so an odd length is damage. A byte-order mark stays in the text
// for parse to drop.
int parse_bytes(std::string_view bytes, Report& out) {
  if (bytes.size() % 2 != 0) return 1;
  std::u16string t;
  t.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    t.push_back(char16_t(uint8_t(bytes[i]) | (uint16_t(uint8_t(bytes[i + 1])) << 8)));
  return parse(t, out);
}

int read_file(std::u16string_view path, Report& out) {
  // Binary mode matters: a translating text mode could change or drop single bytes and split the
  // pairs.
  std::ifstream f(bk::path8(path), std::ios::binary);
  if (!f) return -1;
  std::ostringstream s;
  s << f.rdbuf();
  return parse_bytes(s.str(), out);
}

std::vector<OrderRecord> shown_orders(const Report& r, bool* missing_parts) {
  std::vector<OrderRecord> v = r.orders;
  // The hundreds and the last two digits are read apart: 302 sets missing_parts, and as 302 % 100
  // is 2 the order is dropped too.
  const int last = v.empty() ? 0 : v.back().status;
  if (missing_parts) *missing_parts = last >= 100;
  if (!v.empty() && last % 100 == 2) v.pop_back();
  return v;
}

// Compares neighbours, not the block's first order: 3.0000, 3.0008 and 3.0016 stay in one block,
// since neither step exceeds 0.001.
bool new_block(const OrderRecord& prev, const OrderRecord& cur) {
  return bk::upper(prev.material) != bk::upper(cur.material) || std::fabs(prev.thickness - cur.thickness) > 0.001f;
}

namespace {
std::vector<std::u16string> words(std::u16string_view s) {
  std::vector<std::u16string> w;
  std::u16string cur;
  for (char16_t c : s) {
    if (c == u' ' || c == u'\t') {
      if (!cur.empty()) w.push_back(cur), cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) w.push_back(cur);
  return w;
}
// Too few words in a message leave a column blank instead of indexing past the end.
std::string w8(const std::vector<std::u16string>& w, size_t i) { return i < w.size() ? bk::to_utf8(w[i]) : ""; }
// The text ends in a tab. For a value that fits seven columns, the %7.7s of the part lines cuts
// the tab off, while the %9.9s of the block line keeps it.
std::u16string thickness_text(float mm, bool inch) {
  if (mm <= 0) return fmt("%7.7s\t", "*");
  return inch ? fmt("%7.3f\t", mm * 0.039369926) : fmt("%7.2f\t", mm);
}
}  // namespace

void write_text_report(const Report& r, const TextReportWords& w, bool inch, BkNewFile* file, BkMemText* mem) {
  auto line = [&](const char* format, const std::u16string& text) { w_txtf(file, mem, format, text); };
  auto empty = [&](int n) {
    for (int i = 0; i < n; ++i) w_txtf(file, mem, w_empty, u"");
  };
  bool missing = false;
  const std::vector<OrderRecord> orders = shown_orders(r, &missing);
  // Leaves before anything is written, so unplaced parts and notes are not listed either when no
  // order remains.
  if (orders.empty()) return;
  empty(2);
  for (const std::u16string& t : w.titles) line(w_title, n_talign(121, t));
  empty(2);
  std::u16string head = w.heading;
  head.erase(0, head.find_first_not_of(u' ') == std::u16string::npos ? head.size() : head.find_first_not_of(u' '));
  line(w_text, head), under_p(file, mem, head), empty(1);
  // Column heads and order lines are set after a blank of their own and
  // written after the listing's blank: they stand one column right of the
  // block lines.
  const std::vector<std::u16string> h1 = words(w.heads1), h2 = words(w.heads2);
  // The widths 12, 4, 12 and 8 are those of the order rows below; change both formats together or
  // the columns drift apart.
  auto heads = [&](const std::vector<std::u16string>& h) {
    return fmt(" %-12.12s\t %-4.4s\t %12.12s\t %8.8s\t %-4.4s", w8(h, 0).c_str(), w8(h, 1).c_str(), w8(h, 2).c_str(),
               w8(h, 3).c_str(), w8(h, 4).c_str());
  };
  int block = 0;
  for (size_t i = 0; i < orders.size(); ++i) {
    const OrderRecord& o = orders[i];
    // i == 0 is tested first, which keeps orders[i - 1] in range.
    if (i == 0 || new_block(orders[i - 1], o)) {
      ++block;
      empty(3);
      const std::u16string b = fmt("%-6.6s\t %02d\t %-16.16s\t %9.9s", bk::to_utf8(w.block_label).c_str(), block,
                                   bk::to_utf8(o.material).c_str(), bk::to_utf8(thickness_text(o.thickness, inch)).c_str());
      line(w_text, b), under_p(file, mem, b), empty(1);
      line(w_text, heads(h1));
      const std::u16string second = heads(h2);
      line(w_text, second), under_p(file, mem, second), empty(1);
    }
    std::u16string row = fmt(" %-12.12s\t %-4.4s\t %12.12s\t %8.1f\t", bk::to_utf8(o.name).c_str(),
                             o.remnant ? "R" : "P", bk::to_utf8(fmt("%5dx%5d", o.width, o.height)).c_str(), o.util);
    // With nothing cut, the row ends after the utilisation.
    if (o.cut > 0) row += fmt(" %4d", o.cut);
    line(w_text, row);
  }
  if (missing) line(w_text, w.missing);
  if (!r.not_nested.empty()) {
    int total = 0;
    // Adds quantities, not records: two entries of 4 and 3 give 7.
    for (const NotNestedRecord& n : r.not_nested) total += n.quantity;
    empty(3);
    // The total's format comes from a message: only its first %d is used.
    std::u16string f = w.nn_total;
    std::u16string t;
    // The message is never used as a printf format, so other % signs stay plain text. "Parts: %d
    // pcs" with 7 gives "Parts: 7 pcs"; without a %d the number is appended.
    const size_t at = f.find(u"%d");
    t = at == std::u16string::npos ? f + u" " + fmt("%d", total) : f.substr(0, at) + fmt("%d", total) + f.substr(at + 2);
    line(w_text, t), under_p(file, mem, t), empty(1);
    const std::vector<std::u16string> nh = words(w.nn_heads);
    const std::u16string hl = fmt("%-12.12s\t %4.4s\t %-16.16s\t %7.7s\t %-12.12s\t %-15.15s\t %2.2s", w8(nh, 0).c_str(),
                                  w8(nh, 1).c_str(), w8(nh, 2).c_str(), w8(nh, 3).c_str(), w8(nh, 4).c_str(),
                                  w8(nh, 5).c_str(), w8(nh, 6).c_str());
    line(w_text, hl), under_p(file, mem, hl);
    // -1 means no part written yet, so the blank line appears between groups and not before the
    // first.
    int group = -1;
    for (const NotNestedRecord& n : r.not_nested) {
      if (group >= 0 && n.group != group) empty(1);
      group = n.group;
      // In millimetres the factor 1 and addend 0 change nothing. In inches 254 mm comes to about
      // 9.99997 and prints as 10.0.
      const float k = inch ? 0.039369926f : 1.0f, e = inch ? 0.00001f : 0.0f;
      line(w_text, fmt("%-12.12s\t %4d\t %-16.16s\t %7.7s\t %-12.12s\t %7.1fx%7.1f\t %02d", bk::to_utf8(n.name).c_str(),
                       n.quantity, bk::to_utf8(n.material).c_str(), bk::to_utf8(thickness_text(n.thickness, inch)).c_str(),
                       bk::to_utf8(n.model).c_str(), n.width * k + e, n.height * k + e, n.group));
    }
  }
  if (!r.notes.empty()) {
    empty(2);
    for (const std::u16string& n : r.notes) line(w_text, n);
  }
}

std::vector<std::u16string> text_report(const Report& r, const TextReportWords& w, bool inch) {
  BkMemText* mem = mem_open(nullptr, kReportWidth);
  write_text_report(r, w, inch, nullptr, mem);
  // The lines must be fetched before mem_close gives up the memory file.
  std::vector<std::u16string> lines = bk::mem_lines(mem);
  mem_close(mem);
  return lines;
}

}  // namespace rpp
