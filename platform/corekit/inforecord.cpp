// The information record of the Info folder and its input dialog's entry.
#include "inforecord.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "basekit.h"
#include "corekit.h"

namespace {

// The first line that is not blank must equal this exactly; format() writes it and parse() demands
// it.
constexpr char kMarker[] = "VEXO5 INFO 1";
// Larger files are no information files (16 fields of at most 130 bytes).
constexpr size_t kMaxFileBytes = 64 * 1024;

// Capitals, digits and underscore only, so a key can hold neither the tab that ends it in the file
// nor a line break.
bool key_ok(std::string_view k) {
  if (k.empty() || k.size() > kInfoKeyMax) return false;
  for (char c : k)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Control characters and the Unicode line and paragraph separators are refused, since a tab or
// line break inside a text would split its FIELD line. The limit counts UTF-16 units, so a
// character outside the basic plane counts as two.
bool text_ok(std::u16string_view t, size_t max) {
  if (t.size() > max) return false;
  for (char16_t c : t)
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029) return false;
  return true;
}

// Strict UTF-8 to UTF-16: false for any malformed sequence.
bool utf8_to_16(std::string_view s, std::u16string& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    size_t n = 0;
    if (c < 0x80) {
      cp = c, n = 1;
    } else if ((c & 0xe0) == 0xc0) {
      cp = c & 0x1f, n = 2;
    } else if ((c & 0xf0) == 0xe0) {
      cp = c & 0x0f, n = 3;
    } else if ((c & 0xf8) == 0xf0) {
      cp = c & 0x07, n = 4;
    } else {
      return false;
    }
    // Tested before the following bytes are read, so a sequence cut off at the end of the text is
    // refused.
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    // The smallest code point that needs n bytes, indexed by n. The bytes C0 AF decode to 0x2F,
    // below 0x80, and are refused as an overlong form; surrogate values and those above 0x10FFFF
    // are refused too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    if (cp >= 0x10000) {
      // Split into a surrogate pair: U+1F600 leaves 0xF600, whose upper part 0x3D gives D83D and
      // whose lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xd800 + (cp >> 10)));
      out.push_back(char16_t(0xdc00 + (cp & 0x3ff)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += n;
  }
  return true;
}

// An empty record means the file has not been looked at yet, which differs from a record without
// fields.
struct Kept {
  std::optional<KrnInfoRecord> record;
  bool damaged = false;
};
Kept& kept() {
  static Kept k;
  return k;
}

KrnInfoInputDialog g_dialog = nullptr;

std::u16string message_or(long n, const char16_t* fallback) {
  std::u16string t = GetVexoMessage(n);
  return t.empty() ? std::u16string(fallback) : t;
}

}  // namespace

namespace inforec {

bool value_ok(std::u16string_view v) { return text_ok(v, kInfoValueMax); }

// All or nothing: any fault empties the record, so a caller never sees half a file. bad_line gets
// the line counted from 1, or 0 when the file is too large, and is not written on success.
bool parse(std::string_view bytes, KrnInfoRecord& out, int* bad_line) {
  out = KrnInfoRecord{};
  int line_no = 0;
  bool marker = false, request = false;
  auto fail = [&] {
    if (bad_line) *bad_line = line_no;
    out = KrnInfoRecord{};
    return false;
  };
  if (bytes.size() > kMaxFileBytes) return fail();
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    // A last line without a line break moves pos past the end, which ends the loop.
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped but have been counted, so the reported number matches a text editor.
    if (line.empty()) continue;
    if (!marker) {
      if (line != kMarker) return fail();
      marker = true;
    } else if (line.rfind("REQUEST ", 0) == 0) {
      const std::string_view v = line.substr(8);
      // A second REQUEST line is refused even when it repeats the same value; without any, the
      // record keeps its default.
      if (request || (v != "0" && v != "1")) return fail();
      out.input_request = v == "1";
      request = true;
    } else if (line.rfind("FIELD ", 0) == 0) {
      if (int(out.fields.size()) >= kInfoMaxFields) return fail();
      const std::string_view rest = line.substr(6);
      // In "NAME\tLabel\tValue" the tabs are at 4 and 10. A third tab would fall into the value,
      // where value_ok() refuses it.
      const size_t t1 = rest.find('\t');
      const size_t t2 = t1 == std::string_view::npos ? t1 : rest.find('\t', t1 + 1);
      if (t2 == std::string_view::npos) return fail();
      KrnInfoField f;
      f.key = std::string(rest.substr(0, t1));
      if (!key_ok(f.key)) return fail();
      // Values are published by key, so two fields must not share one.
      for (const KrnInfoField& g : out.fields)
        if (g.key == f.key) return fail();
      // A label must not be empty, while a value may be.
      if (!utf8_to_16(rest.substr(t1 + 1, t2 - t1 - 1), f.label) || f.label.empty() ||
          !text_ok(f.label, kInfoLabelMax))
        return fail();
      if (!utf8_to_16(rest.substr(t2 + 1), f.value) || !value_ok(f.value)) return fail();
      out.fields.push_back(std::move(f));
    } else {
      return fail();
    }
  }
  // Reached without a marker only by an empty file or one of blank lines, which counts as damaged.
  if (!marker) return fail();
  return true;
}

// Writes the layout that parse() reads and checks nothing, so the fields must already satisfy the
// key and text rules.
std::string format(const KrnInfoRecord& r) {
  std::string s = std::string(kMarker) + "\r\n";
  s += r.input_request ? "REQUEST 1\r\n" : "REQUEST 0\r\n";
  for (const KrnInfoField& f : r.fields)
    s += "FIELD " + f.key + "\t" + bk::to_utf8(f.label) + "\t" + bk::to_utf8(f.value) + "\r\n";
  return s;
}

std::u16string file_path() { return bk::global_name(u"INFO.VXO", VXF_INFO); }

bool write(const KrnInfoRecord& r) {
  const std::u16string path = file_path();
  std::error_code ec;
  // The error is not looked at: when the folder could not be made, the write below fails and gives
  // the answer.
  std::filesystem::create_directories(std::filesystem::path(bk::path8(path)).parent_path(), ec);
  return bk::write_file_bytes(path, format(r));
}

}  // namespace inforec

const KrnInfoRecord& krn_info_record(void) {
  Kept& k = kept();
  if (k.record) return *k.record;
  // The empty record is set before the file is read. Every later call then returns at once, so the
  // file is read and its damage reported only once until krn_info_record_forget().
  k.record.emplace();
  k.damaged = false;
  const std::string path = bk::path8(inforec::file_path());
  std::error_code ec;
  // A missing file is no damage: the record stays empty and no message appears.
  if (!std::filesystem::exists(path, ec)) return *k.record;
  const auto size = std::filesystem::file_size(path, ec);
  std::string bytes;
  // The size is tested first so that an oversized file is not loaded into memory.
  bool read = !ec && size <= kMaxFileBytes;
  if (read) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    read = !in.bad();
  }
  KrnInfoRecord r;
  if (read && inforec::parse(bytes, r)) {
    *k.record = std::move(r);
    return *k.record;
  }
  k.damaged = true;
  bk::ui_host().message(1, message_or(103244, u"The information file is damaged and is not used:") + u" " +
                               inforec::file_path());
  return *k.record;
}

// Does not read the file itself; it answers false until krn_info_record() has been called.
bool krn_info_record_damaged(void) { return kept().record && kept().damaged; }

void krn_info_publish(void) {
  for (const KrnInfoField& f : krn_info_record().fields)
    utl_set_ai_char(f.key.c_str(), f.value.c_str(), int(f.value.size()) + 1);  // with its end
}

// Values match the fields by position. All are checked before anything changes, so 0 means the
// record is as before. 1 means stored and written, -1 that the values hold for this session but
// are not in the file.
int krn_info_set_values(const std::vector<std::u16string>& values) {
  const KrnInfoRecord& now = krn_info_record();
  if (values.size() != now.fields.size()) return 0;
  for (const std::u16string& v : values)
    if (!inforec::value_ok(v)) return 0;
  KrnInfoRecord r = now;
  for (size_t i = 0; i < values.size(); ++i) r.fields[i].value = values[i];
  const bool damaged = kept().damaged;
  *kept().record = r;
  // Published before the write, so the new values take effect even when the file cannot be
  // written.
  krn_info_publish();
  // A damaged file is left for the user to mend; the values serve this
  // session only.
  if (damaged || !inforec::write(r)) {
    bk::ui_host().message(1, message_or(103245, u"The information file cannot be written:") + u" " +
                                 inforec::file_path());
    return -1;
  }
  return 1;
}

// The next call of krn_info_record() reads the file again. References it returned earlier are no
// longer valid after this.
void krn_info_record_forget(void) { kept() = Kept{}; }

extern "C" {

void krn_set_info_input_dialog(KrnInfoInputDialog dialog) { g_dialog = dialog; }

int GetInfoInputDlg(void) {
  // Asking for the record may read the file and show the damage message first; without fields or a
  // dialog the answer is 0.
  if (krn_info_record().fields.empty() || !g_dialog) return 0;
  return g_dialog();
}

}  // extern "C"
