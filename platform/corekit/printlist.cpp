// The list print dialog's choices and the library list output.
#include "printlist.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "plates.h"

namespace {

KrnPrnListDialog g_dialog = nullptr;

// Falls back to the built-in text when the message lookup gives an empty string, so the user never
// gets a blank notice.
std::u16string message(long n, const char16_t* fallback) {
  std::u16string t = GetVexoMessage(n);
  return t.empty() ? std::u16string(fallback) : t;
}

// Gives the list in memory back as it was, on every way out.
class HeldList {
 public:
  // Takes its own copy of the entries together with their kind, so later calls may replace the
  // list in memory. A negative kind means there is nothing to put back, and the destructor then
  // frees whatever was loaded meanwhile.
  HeldList() : kind_(inq_plt_kodlib()), list_(plates::entries()) {}
  ~HeldList() {
    if (kind_ >= 0)
      plates::set_list(kind_, std::move(list_));
    else
      plate_free();
  }
  int kind() const { return kind_; }

 private:
  int kind_;
  std::vector<PlateEntry> list_;
};

void cannot_write(const std::u16string& path) {
  bk::ui_host().message(1, message(9645, u"The file cannot be written:") + u" " + path);
}

// A message with its %s filled.
void say_with(long number, const std::u16string& value) {
  std::u16string t = GetVexoMessage(number);
  const size_t at = t.find(u"%s");
  // Only the first %s is replaced; a message without one gets the value appended after a space, so
  // the value is shown either way.
  if (at != std::u16string::npos) t.replace(at, 2, value);
  else t += u" " + value;
  bk::ui_host().message(1, t);
}

}  // namespace

std::u16string krn_private_listing_file(const char* stem) {
  const std::u16string dir = get_global_path(VXF_LISTINGS);
  std::error_code ec;
  std::filesystem::create_directories(bk::path8(dir), ec);
  std::string t = bk::path8(dir);
  if (!t.empty() && t.back() != '/') t += '/';
  t += stem;
  t += "XXXXXX";
  // mkstemp overwrites the six X in place and creates the file, which reserves the name. The
  // caller owns that file and has to remove it.
  const int fd = mkstemp(t.data());
  if (fd < 0) return u"";
  close(fd);
  return bk::from_utf8(t);
}

std::u16string krn_prn_list_file(std::u16string typed) {
  while (!typed.empty() && typed.back() == u' ') typed.pop_back();
  while (!typed.empty() && typed.front() == u' ') typed.erase(typed.begin());
  // An empty name or one with a slash is returned as trimmed. Otherwise " JOB1 " becomes JOB1.PRT
  // in the listings folder, while "a.txt" keeps its extension.
  if (typed.empty() || typed.find(u'/') != std::u16string::npos) return typed;
  if (typed.find(u'.') == std::u16string::npos) typed += u".PRT";
  wchar16 path[VX_MAX_PATH] = {0};
  get_global_name(typed.c_str(), VXF_LISTINGS, path);
  return path;
}

int krn_prn_list_of_rows(const std::vector<std::u16string>& rows, long title, const char16_t* default_file,
                         int* selected, int cap, std::u16string* file) {
  // The plate and remnant list keep their own file and default.
  KrnPrnListChoices& c = krn_prn_list_choices();
  // The dialog works on the one shared set of choices, so both names are saved here and put back
  // at the end. The list, output and selection choices are not restored.
  const std::u16string kept_file = c.file, kept_default = c.default_file;
  c.rows = rows;
  c.title = title;
  c.file.clear();
  c.default_file = default_file ? default_file : u"";
  const int r = GetPrnListDlg(selected, cap);
  // Must run before the kept names are restored, because c still holds what this dialog left.
  if (file) *file = krn_prn_list_file(c.file.empty() ? c.default_file : c.file);
  c.rows.clear();
  c.title = 0;
  c.file = kept_file;
  c.default_file = kept_default;
  return r;
}

KrnPrnListChoices& krn_prn_list_choices() {
  static KrnPrnListChoices c;
  return c;
}

void krn_set_prn_list_dialog(KrnPrnListDialog dialog) { g_dialog = dialog; }

int GetPrnListDlg(int* selected, int cap) {
  if (!g_dialog) return 2;
  const int r = g_dialog(selected, cap);
  // Any answer other than the three outputs counts as cancelled, so callers need to handle only
  // 10, 11, 12 and 2.
  return r == 10 || r == 11 || r == 12 ? r : 2;
}

const wchar16* prn_list_file_name(void) {
  // The static string keeps the returned pointer valid, but only until the next call.
  static std::u16string f;
  const KrnPrnListChoices& c = krn_prn_list_choices();
  f = krn_prn_list_file(c.file.empty() ? c.default_file : c.file);
  return f.c_str();
}

void prn_list_reset(void) { krn_prn_list_choices() = KrnPrnListChoices{}; }

int estimate(const wchar16*, int mode) {
  const KrnPrnListChoices& c = krn_prn_list_choices();
  const int out = mode == -9 ? c.output : mode;
  if (out != 10 && out != 11 && out != 12) return 0;
  if (out != 10 && ifTutorRecordPlay()) {
    krn_cd_message(1, 103110);
    return 0;
  }
  const int kind = c.list == 1 ? 1 : 0;
  // Declared before anything touches the list, so that every return below puts the old one back.
  HeldList held;
  if (held.kind() >= 0) wrpltrem(held.kind(), 0);
  if (kind != held.kind()) {
    int err = 0;
    repltrem(0, kind, &err);
    if (err || inq_plt_kodlib() != kind) return 0;
  }
  int* list = nullptr;
  wchar16 material[65] = {0};
  float thickness = 0;
  const int count = getFilterPlates1(kind, &list, material, &thickness);
  if (count <= 0) {
    utl_free(list);
    krn_cd_message(1, 120914);
    return 0;
  }
  // One flag per entry of the list in memory (rows the dialog did not show
  // stay selected).
  std::vector<int> selected(plates::entries().size(), 1);
  // With five entries and dialog flags 1, 0, 1 the result is 1, 0, 1, 1, 1; surplus dialog flags
  // are ignored.
  for (size_t i = 0; i < selected.size() && i < c.selected.size(); ++i) selected[i] = c.selected[i];
  int length = 0, lines = 0, done = 0;
  if (out == 12) {
    const std::u16string file = prn_list_file_name();
    if (pltrem_prt(list, count, thickness, material, file.c_str(), nullptr, &length, 2, &lines, selected.data()) != 0)
      cannot_write(file);
    else
      done = 1, say_with(120911, file);
  } else {
    // Display and print go through a temporary file that is removed below, whether or not the
    // output succeeded.
    const std::u16string file = krn_private_listing_file("PLIST");
    if (file.empty() || pltrem_prt(list, count, thickness, material, file.c_str(), nullptr, &length,
                                   out == 10 ? 0 : 1, &lines, selected.data()) != 0) {
      cannot_write(file.empty() ? std::u16string(get_global_path(VXF_LISTINGS)) : file);
    } else if (out == 10) {
      krn_set_ascii_file(file.c_str());
      DispASCII(100675);
      // Cleared again because the file this name points to is about to be deleted.
      krn_set_ascii_file(nullptr);
      done = 1;
    } else {
      G_PRFILE(file.c_str(), length);
      done = 1;
    }
    if (!file.empty()) std::filesystem::remove(bk::path8(file));
  }
  utl_free(list);
  return done;
}
