// Field readers over fixed IGES records: Hollerith strings, integers and reals,
// with fields that end at a delimiter and run on across records.
#include <charconv>
#include <cmath>
#include <limits>

#include "igs_internal.h"

namespace igs {

int FieldReader::peek() {
  if (col_ >= columns_) {
    col_ = 0;
    ++rec_;
  }
  if (rec_ >= count_) return -1;
  return static_cast<unsigned char>(base_[rec_ * stride_ + size_t(col_)]);
}

int FieldReader::get() {
  int c = peek();
  if (c >= 0) ++col_;
  return c;
}

void FieldReader::skip_blanks() {
  for (int c = peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0; c = peek()) ++col_;
}

bool FieldReader::more() {
  if (ended_) return false;
  skip_blanks();
  if (peek() < 0) {
    ended_ = true;
    return false;
  }
  return true;
}

// Collects the non-blank characters of the field up to its delimiter, which is
// consumed; the record delimiter ends the parameters.
void FieldReader::take_field(std::string* text) {
  if (text) text->clear();
  if (ended_) return;
  for (;;) {
    int c = get();
    if (c < 0) {
      ended_ = true;
      return;
    }
    if (c == static_cast<unsigned char>(rd_)) {
      ended_ = true;
      return;
    }
    if (c == static_cast<unsigned char>(pd_)) return;
    if (text && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0) text->push_back(char(c));
  }
}

bool FieldReader::read_raw(std::string* out) {
  if (!more()) {
    out->clear();
    return false;
  }
  take_field(out);
  return true;
}

int FieldReader::read_string(std::string* out) {
  out->clear();
  if (ended_) return -1;
  skip_blanks();
  int c = peek();
  if (c < 0) {
    ended_ = true;
    return -1;
  }
  if (c == static_cast<unsigned char>(pd_) || c == static_cast<unsigned char>(rd_)) {
    take_field(nullptr);
    return -1;
  }
  if (c < '0' || c > '9') {
    take_field(nullptr);
    return 0;
  }
  long count = 0;
  while (c >= '0' && c <= '9') {
    if (count <= kMaxHollerith) count = count * 10 + (c - '0');
    get();
    c = peek();
  }
  if ((c != 'H' && c != 'h') || count > kMaxHollerith) {
    take_field(nullptr);
    return 0;
  }
  get();
  out->reserve(size_t(count) < 256 ? size_t(count) : 256);
  for (long k = 0; k < count; ++k) {
    int ch = get();
    if (ch < 0) {  // the count runs past the data
      ended_ = true;
      out->clear();
      return 0;
    }
    out->push_back(char(ch));
  }
  take_field(nullptr);
  return 1;
}

bool FieldReader::read_int(int* out) {
  std::string t;
  take_field(&t);
  *out = 0;
  if (t.empty()) return true;
  size_t k = 0;
  bool neg = false;
  if (t[k] == '+' || t[k] == '-') neg = t[k++] == '-';
  long long v = 0;
  size_t digits = 0;
  for (; k < t.size() && t[k] >= '0' && t[k] <= '9'; ++k, ++digits) {
    v = v * 10 + (t[k] - '0');
    if (v > std::numeric_limits<int>::max()) return false;
  }
  if (digits == 0) return false;
  *out = int(neg ? -v : v);
  return true;
}

bool FieldReader::read_real(double* out) {
  std::string raw;
  take_field(&raw);
  *out = 0;
  if (raw.empty()) return true;
  std::string t;
  int dots = 0, plus = 0, minus = 0, es = 0, ds = 0;
  bool nonzero = false;
  for (size_t k = 0; k < raw.size(); ++k) {
    char c = raw[k];
    // The ideographic full stop (UTF-8 E3 80 82) stands for the decimal point.
    if (static_cast<unsigned char>(c) == 0xE3 && k + 2 < raw.size() &&
        static_cast<unsigned char>(raw[k + 1]) == 0x80 && static_cast<unsigned char>(raw[k + 2]) == 0x82) {
      c = '.';
      k += 2;
    }
    if (c >= '0' && c <= '9') {
      nonzero = nonzero || c != '0';
    } else if (c == '.') {
      ++dots;
    } else if (c == '+') {
      ++plus;
    } else if (c == '-') {
      ++minus;
    } else if (c == 'E' || c == 'e') {
      ++es;
      c = 'E';
    } else if (c == 'D' || c == 'd') {
      ++ds;
      c = 'E';
    } else {
      return false;
    }
    t.push_back(c);
  }
  if (dots > 2 || plus > 2 || minus > 2 || es > 1 || ds > 1) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  if (b != e && *b == '+') ++b;
  double v = 0;
  auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range || !std::isfinite(v)) return false;
  if (ec != std::errc() || p == b) v = 0;
  if (v == 0 && nonzero) return false;
  *out = v;
  return true;
}

}  // namespace igs
