// Import and export of a CAD drawing: the IGES files of the Cad Files
// folder, the items each offers (drawings, views, levels), the conversion of
// one of them into the current geometry through the IGES reader, and the
// current drawing written as an IGES file through the writer; both register
// themselves when their library loads. The import dialog of the screen
// chooses the file, the item and whether the current path (or drawing) is
// dropped.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "corekit_internal.h"

namespace fs = std::filesystem;

namespace {

// Lists the IGES files of the Cad Files folder, reads one item of a chosen file, and writes the
// current drawing as such a file. Reading, writing and choosing are left to registered callbacks;
// without a reader or writer the user gets a message, and without a dialog the import answers 0.
// GetImpFileDlg links the steps: it checks that there are files, runs the dialog, passes its
// choice to krn_cad_import and keeps the drop choice for GetGeocutFree. Names go through
// plain_name before a path is built from them.
KrnCadImport g_reader{};
bool g_have_reader = false;
KrnImportDialog g_dialog = nullptr;
KrnCadExport g_writer = nullptr;
int g_drop_path = 0;

std::u16string cad_folder() {
  const wchar16* p = get_global_path(VXF_CADFILES);
  return p ? std::u16string(p) : std::u16string();
}

// Looks at the last dot, in any case: "part.v2.IGS" counts, a name without a dot does not.
bool is_iges(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  // tolower is defined for unsigned char values, so a negative char must be converted first.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "igs" || ext == "iges";
}

// A name of the folder only: no separator, no "..".
bool plain_name(std::u16string_view name) {
  return !name.empty() && name.find(u'/') == std::u16string_view::npos &&
         name.find(u'\\') == std::u16string_view::npos && name != u"." && name != u"..";
}

// A message's text with its %s and %d filled in order.
std::u16string filled(long number, std::initializer_list<std::u16string> args) {
  std::u16string t = GetVexoMessage(number);
  size_t at = 0;
  for (const std::u16string& a : args) {
    size_t p = t.find(u'%', at);
    while (p != std::u16string::npos && p + 1 < t.size() && t[p + 1] != u's' && t[p + 1] != u'd') p = t.find(u'%', p + 1);
    if (p == std::u16string::npos || p + 1 >= t.size()) break;
    t.replace(p, 2, a);
    // Searching goes on behind the inserted text, so a % in a file name is not taken for a
    // placeholder: "%s: %d" with "A%d.IGS" and "3" gives "A%d.IGS: 3".
    at = p + a.size();
  }
  return t;
}

std::u16string number16(int n) { return bk::from_utf8(std::to_string(n)); }

}  // namespace

namespace krn {

std::vector<std::u16string> cad_files() {
  std::vector<std::u16string> names;
  const std::u16string dir = cad_folder();
  if (dir.empty()) return names;
  // With an error code the iterator does not throw; a folder that cannot be opened gives an empty
  // list.
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(bk::path8(dir)), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string fn = it->path().filename().string();
    if (is_iges(fn)) names.push_back(bk::from_utf8(fn));
  }
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    const std::u16string ua = bk::upper(a), ub = bk::upper(b);
    // Names that differ in case alone are ordered by exact comparison, so the order does not
    // depend on how the folder lists them.
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

std::vector<std::u16string> cad_items(std::u16string_view file) {
  std::vector<std::u16string> items;
  if (!g_have_reader || !g_reader.list || !plain_name(file)) return items;
  const std::u16string path = bk::global_name(std::u16string(file), VXF_CADFILES);
  wchar16* list = nullptr;
  const int n = g_reader.list(path.c_str(), &list);
  const int units = g_reader.name_units > 0 ? g_reader.name_units : 1;
  for (int k = 0; list && k < n && k < VX_MAX_FILE_COUNT; ++k) {
    // The list is one block of equal slots: with 65 units per name, entry 2 starts at 130. A name
    // may fill its slot without a terminator, so its length is counted up to the slot size.
    const wchar16* e = list + size_t(k) * size_t(units);
    size_t len = 0;
    while (len < size_t(units) && e[len]) ++len;
    items.emplace_back(e, len);
  }
  utl_free(list);
  if (g_reader.release) g_reader.release();
  return items;
}

}  // namespace krn

extern "C" {

// The reader is copied, so the caller's record need not live on; null unregisters it.
void krn_set_cad_import(const KrnCadImport* reader) {
  g_have_reader = reader != nullptr;
  g_reader = reader ? *reader : KrnCadImport{};
}

void krn_set_import_dialog(KrnImportDialog dialog) { g_dialog = dialog; }

int krn_cad_import(const wchar16* file, int item) {
  if (!g_have_reader || !g_reader.list || !g_reader.read) {
    krn_cd_message(1, 1844);
    return 0;
  }
  const std::u16string name = file ? file : u"";
  if (!plain_name(name) || item < 0) {
    krn_cd_message(1, 1842);
    return 0;
  }
  const std::u16string path = bk::global_name(name, VXF_CADFILES);
  wchar16* list = nullptr;
  // read below is given no path, so list must run first with it, and release must wait until read
  // is done. The names are freed at once because the count is enough to check item.
  const int n = g_reader.list(path.c_str(), &list);
  utl_free(list);
  if (n <= 0 || item >= n) {
    if (g_reader.release) g_reader.release();
    krn_cd_message(1, 1842);
    return 0;
  }
  // Starts as a failure, so a reader that never sets it is not taken for a success.
  int result = -1;
  g_reader.read(nullptr, item, &result);
  if (g_reader.release) g_reader.release();
  if (result != 0) {
    krn_cd_message(1, 1843);
    return 0;
  }
  return 1;
}

int GetImpFileDlg(void) {
  if (!g_dialog) return 0;
  if (krn::cad_files().empty()) {
    krn_cd_message(1, 1841);
    return 0;
  }
  wchar16 file[VX_MAX_PATH] = {0};
  int item = 0, drop = 0;
  if (g_dialog(file, &item, &drop) != 1) return 0;
  if (!krn_cad_import(file, item)) return 0;
  // Set after a successful import; a cancelled or failed one leaves the earlier choice standing.
  g_drop_path = drop ? 1 : 0;
  return 1;
}

int GetGeocutFree(void) { return g_drop_path; }

void krn_set_cad_export(KrnCadExport writer) { g_writer = writer; }

// Answers the writer's count, or 0 when nothing was written, the name was refused or the user
// declined.
int krn_cad_export(const wchar16* file) {
  std::u16string name = file ? file : u"";
  while (!name.empty() && name.back() == u' ') name.pop_back();
  if (!plain_name(name)) {
    krn_cd_message(1, 1848);
    return 0;
  }
  // "PART" becomes "PART.IGS"; a name that already has a dot is kept.
  if (name.find(u'.') == std::u16string::npos) name += u".IGS";
  const std::u16string path = bk::global_name(name, VXF_CADFILES);
  if (!g_writer || path.empty()) {
    cd_message_t(1, filled(120905, {name}).c_str());
    return 0;
  }
  std::error_code ec;
  if (fs::exists(fs::path(bk::path8(path)), ec)) {
    if (krn_cd_question(filled(120906, {name}).c_str(), 4, 0) != 1) return 0;
  }
  // Starts at 0, so a writer that leaves it alone gets the plain success message.
  int left = 0;
  const int n = g_writer(path.c_str(), &left);
  if (n < 0) {
    cd_message_t(1, filled(120905, {path}).c_str());
    return 0;
  }
  if (n == 0) {
    krn_cd_message(1, 120903);
    return 0;
  }
  if (left > 0)
    cd_message_t(1, filled(120904, {path, number16(n), number16(left)}).c_str());
  else
    cd_message_t(1, filled(120902, {path, number16(n)}).c_str());
  return n;
}

int krn_export_drawing(void) {
  wchar16 name[65] = {0};
  get_part_nameTB(name);
  // Eight characters are the seven letters and the terminator.
  if (!name[0]) std::copy_n(u"DRAWING", 8, name);
  if (krn_get_text(120901, name, 65) != 1) return 0;
  return krn_cad_export(name);
}

int krn_import_drawing(void) {
  // The view is redrawn whatever the answer, after a cancelled import too.
  const int r = GetImpFileDlg();
  set_disp_changed(1);
  FULL_Func();
  krn_refresh_current_view();
  return r;
}

}  // extern "C"
