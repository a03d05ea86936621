// Reading and writing of the journal file.
#include "journal.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "basekit.h"

namespace lk {
namespace {

constexpr std::string_view kHeader = "VEXO-JOURNAL 1";

bool known_kind(std::string_view k) {
  for (std::string_view n : {"Widget", "Move", "Button", "Char", "Key", "Keyin", "Explain", "Tag"})
    if (k == n) return true;
  return false;
}

std::string encode(const std::u16string& s) {
  std::string u = bk::to_utf8(s), out;
  if (u.empty()) return "%";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : u) {
    if (c <= ' ' || c == '%' || c >= 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

int hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool decode(std::string_view w, std::u16string& out) {
  out.clear();
  if (w == "%") return true;
  std::string u;
  for (size_t i = 0; i < w.size(); ++i) {
    if ((unsigned char)w[i] <= ' ' || (unsigned char)w[i] >= 0x7F) return false;  // only escaped bytes
    if (w[i] != '%') {
      u += w[i];
      continue;
    }
    if (i + 2 >= w.size()) return false;
    int a = hexval(w[i + 1]), b = hexval(w[i + 2]);
    if (a < 0 || b < 0) return false;
    u += char(a * 16 + b);
    i += 2;
  }
  if (u.size() > kMaxTextBytes) return false;
  out = bk::from_utf8(u);
  return bk::to_utf8(out) == u;  // well-formed UTF-8 only
}

std::string number(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Words of a line split at blanks.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t s = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > s) w.push_back(line.substr(s, i - s));
  }
  return w;
}

template <class T>
bool whole(std::string_view w, T& v) {
  auto r = std::from_chars(w.data(), w.data() + w.size(), v);
  return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool real(std::string_view w, double& v) {
  auto r = std::from_chars(w.data(), w.data() + w.size(), v);
  return r.ec == std::errc() && r.ptr == w.data() + w.size() && std::isfinite(v) && std::fabs(v) < 1e9;
}

bool parse_record(std::string_view line, JournEvent& e, std::string& why) {
  auto w = words(line);
  size_t at = 0;
  auto next = [&]() -> std::string_view { return at < w.size() ? w[at++] : std::string_view(); };
  e = JournEvent();
  e.kind = std::string(next());
  if (!known_kind(e.kind)) return why = "unknown record", false;
  std::string_view type = next();
  if (type.empty() || type.size() > 32) return why = "no widget type", false;
  for (char c : type)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return why = "bad widget type", false;
  e.type = std::string(type);
  size_t n = 0;
  if (!whole(next(), n) || n > kMaxEventInts) return why = "bad number count", false;
  for (size_t k = 0; k < n; ++k) {
    long long v = 0;
    if (!whole(next(), v)) return why = "bad number", false;
    e.ints.push_back(v);
  }
  size_t m = 0;
  if (!whole(next(), m) || m > kMaxEventTexts) return why = "bad text count", false;
  for (size_t k = 0; k < m; ++k) {
    std::u16string t;
    std::string_view word = next();
    if (word.empty() || !decode(word, t)) return why = "bad text", false;
    e.texts.push_back(std::move(t));
  }
  if (!real(next(), e.x) || !real(next(), e.y)) return why = "bad point", false;
  if (at != w.size()) return why = "extra words", false;
  return true;
}

}  // namespace

std::string journal_text(const Journal& j) {
  std::string s(kHeader);
  s += '\n';
  for (const JournEvent& e : j.events) {
    s += e.kind + ' ' + (e.type.empty() ? std::string("-") : e.type) + ' ' + std::to_string(e.ints.size());
    for (long long v : e.ints) s += ' ' + std::to_string(v);
    s += ' ' + std::to_string(e.texts.size());
    for (const auto& t : e.texts) s += ' ' + encode(t);
    s += ' ' + number(e.x) + ' ' + number(e.y) + '\n';
  }
  return s;
}

bool parse_journal(std::string_view text, Journal& out, std::string& error) {
  out.events.clear();
  bool header = false;
  const bool read = each_line(text, [&](std::string_view line, size_t line_no) {
    if (!header) {
      if (line.size() >= 3 && (unsigned char)line[0] == 0xEF) line.remove_prefix(3);
      if (line != kHeader) {
        error = "This is not a lesson journal (first line must be \"" + std::string(kHeader) + "\").";
        return false;
      }
      header = true;
      return true;
    }
    if (line.empty() || line[0] == '#') return true;
    if (out.events.size() >= kMaxJournalEvents) {
      error = "The lesson journal is too long.";
      return false;
    }
    JournEvent e;
    std::string why;
    if (!parse_record(line, e, why)) {
      error = "The lesson journal is damaged at line " + std::to_string(line_no) + ": " + why + ".";
      out.events.clear();
      return false;
    }
    out.events.push_back(std::move(e));
    return true;
  });
  if (!read) return false;
  if (!header) {
    error = "The lesson journal is empty.";
    return false;
  }
  return true;
}

bool write_journal(const std::u16string& path, const Journal& j) {
  std::string text = journal_text(j);
  return bk::write_whole_file(path, 1, [&](BkFile* f) { FileWriteBuf(f, text.data(), text.size()); });
}

bool read_journal(const std::u16string& path, Journal& out, std::string& error) {
  std::ifstream in(bk::path8(path), std::ios::binary);
  if (!in) {
    error = "Cannot open the lesson journal " + bk::to_utf8(path) + ".";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.size() > 64u * 1024 * 1024) {
    error = "The lesson journal is too long.";
    return false;
  }
  return parse_journal(text, out, error);
}

std::vector<std::u16string> explanations(const Journal& j) {
  std::vector<std::u16string> out;
  for (const auto& e : j.events)
    if (e.kind == "Explain") out.push_back(e.t(0));
  return out;
}

std::vector<std::u16string> tags(const Journal& j) {
  std::vector<std::u16string> out;
  for (const auto& e : j.events)
    if (e.kind == "Tag") out.push_back(e.t(0));
  return out;
}

}  // namespace lk
