/*
 * Carries settings from the user store into editable copies and back. Each form's open() reads the
 * store, the editing methods change only the form's members, and ok() writes them and marks the
 * settings as changed, so open() has to come before everything else. In the machine, material and
 * number lists the stored index of an entry links it to the store: ok() first deletes the indexes
 * no longer in the list, then adds the entries marked -1. The titles, serial values and projects
 * are simply written over.
 */
#include "listforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "basekit.h"
#include "corekit.h"
#include "prefkit.h"
#include "settingsmap.h"

namespace setup {

namespace {

bool read_only() { return getInfoUserFl() != 0; }

// Strips only spaces and tabs. A text of nothing but blanks brings a up to b and gives an empty
// string, which the callers treat as no input.
std::u16string trim(const std::u16string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
  return s.substr(a, b - a);
}

// Inches: the factor as a 32-bit float (not 1/25.4).
constexpr float kInch = 0.0393699259f;

}  // namespace

// ---------------------------------------------------------------- names

void NameListForm::open() {
  entries_.clear();
  sel_ = -1;
  // Every stored entry is listed, so list and store share one indexing.
  const int n = kind_ == kMachines ? std::max(0, get_UserMachu()) : get_UserMaterial_Num();
  // The position i is recorded as the stored index, which ok() later uses to tell kept entries
  // from removed ones.
  for (int i = 0; i < n; ++i) {
    std::u16string t;
    if (kind_ == kMachines) {
      t = get_UserMacName(i);
    } else {
      wchar16 buf[PK_NAME_LEN + 1];
      get_UserMaterial(i, buf);
      t = buf;
    }
    entries_.push_back({t, i, 0});
  }
}

// Names are compared exactly, so case and blanks count. With A, B, C listed and B selected (1),
// the new name goes to position 2: A, B, new, C.
bool NameListForm::insertText(const std::u16string& name) {
  if (name.empty()) return false;
  for (const ListEntry& e : entries_)
    if (e.text == name) return false;
  const int at = sel_ < 0 ? 0 : sel_ + 1;
  entries_.insert(entries_.begin() + at, ListEntry{name, -1, 0});
  sel_ = at;
  return true;
}

bool NameListForm::insert() {
  wchar16 buf[PK_NAME_LEN + 1] = {0};
  if (!Get_KeyInStr(buf, PK_NAME_LEN)) return false;
  return insertText(buf);
}

bool NameListForm::remove() {
  if (sel_ < 0) return false;
  // Only machines have a lower limit; the material list may be emptied.
  if (kind_ == kMachines && entries_.size() <= 1) {
    utl_message_boxS(5, GetVexoMessage(99628));
    return false;
  }
  entries_.erase(entries_.begin() + sel_);
  sel_ = -1;
  return true;
}

// The stored indexes date from open(), so the store must not be changed by others in between. For
// machines a negative count is taken as 0, as in open().
void NameListForm::ok() {
  if (read_only()) return;
  const int m = kind_ == kMachines ? std::max(0, get_UserMachu()) : get_UserMaterial_Num();
  std::vector<bool> kept(size_t(m), false);
  for (const ListEntry& e : entries_)
    if (e.stored >= 0 && e.stored < m) kept[size_t(e.stored)] = true;
  // Removed entries go from the last down; new ones are inserted where the
  // list shows them. A machine keeps its lead descriptors with its name.
  for (int i = m - 1; i >= 0; --i)
    if (!kept[size_t(i)]) kind_ == kMachines ? delete_UserMachine(i) : delete_UserMaterial(i);
  // Going upwards keeps the store equal to the list up to position i. Stored A, B, C with B
  // removed and D added after A: index 1 is deleted, leaving A, C, then D is inserted at 1, giving
  // A, D, C.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].stored < 0) {
      const wchar16* t = entries_[i].text.c_str();
      kind_ == kMachines ? insert_UserMachine(int(i), t) : insert_UserMaterial(int(i), t);
    }
  set_user_changed(1);
}

// ---------------------------------------------------------------- numbers

std::u16string NumberListForm::shown(float mm) const {
  // The inch factor lies slightly below 1/25.4, so a small amount is added before rounding: 25.4
  // mm comes to about 0.999996 and shows as 1.0000.
  double v = mm;
  if (get_UserMilim() == 0) v = double(mm * kInch + (kind_ == kRadii ? 1e-5f : 1e-6f));
  return bk::format("%10.4f", v);
}

// Sorting moves the indexes, so the selection is remembered by its text and looked up again.
// Should two entries show the same text, the last one becomes selected.
void NumberListForm::sort() {
  const std::u16string sel = sel_ >= 0 ? entries_[size_t(sel_)].text : u"";
  std::stable_sort(entries_.begin(), entries_.end(), [](const ListEntry& a, const ListEntry& b) { return a.mm < b.mm; });
  sel_ = -1;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!sel.empty() && entries_[i].text == sel) sel_ = int(i);
}

void NumberListForm::open() {
  entries_.clear();
  opened_.clear();
  sel_ = -1;
  const int n = kind_ == kThicknesses ? get_UserThick_Num() : get_UserRadNum();
  for (int i = 0; i < n; ++i) {
    const float mm = kind_ == kThicknesses ? get_UserThick(i) : get_UserRad(i);
    // opened_ stays in store order while entries_ gets sorted; stored values 5, 2 become entries 2
    // (stored 1) and 5 (stored 0).
    opened_.push_back(mm);
    entries_.push_back({shown(mm), i, mm});
  }
  sort();
  if (kind_ == kRadii) {
    wchar16 t[128];
    const SettingDescriptor d = pk::descriptor(pk::kReal, 48);
    shodef(&d, t);
    max_text_ = t;
  }
}

bool NumberListForm::addText(const std::u16string& typed) {
  double v = 0;
  char extra = 0;
  // Exactly one item may be read: "12.5x" reads two, and empty text or "abc" reads none. The
  // finite test stops "inf" and "nan", which the scan accepts as numbers.
  if (std::sscanf(bk::to_utf8(trim(typed)).c_str(), "%lf %c", &v, &extra) != 1 || !std::isfinite(v)) return false;
  const float mm = get_UserMilim() == 0 ? float(v / double(kInch) + 1e-6) : float(v);
  // The limits apply to millimetres in either unit: a radius of 40 inches is about 1016 mm and is
  // refused, 39 inches is accepted.
  const bool fits = kind_ == kThicknesses ? mm > 0 && mm < 9999 : mm > 0 && mm < 1000;
  if (!fits) return false;
  // Duplicates are found by the shown text, so values that agree to four decimals count as one:
  // 1.00001 and 1.00002 both show 1.0000.
  ListEntry e{bk::format("%10.4f", v), -1, mm};
  for (const ListEntry& x : entries_)
    if (x.text == e.text) return false;
  entries_.push_back(e);
  sel_ = int(entries_.size()) - 1;
  sort();
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].text == e.text) sel_ = int(i);
  return true;
}

bool NumberListForm::add() {
  wchar16 text[KRN_KEYIN_TEXT] = {0};
  if (!GetKeyinFloatNumber_c(GetVexoMessage(kind_ == kThicknesses ? 99956 : 99955), text)) return false;
  return addText(text);
}

bool NumberListForm::remove() {
  if (sel_ < 0) return false;
  entries_.erase(entries_.begin() + sel_);
  sel_ = -1;
  return true;
}

// The maximum is checked before the lists are touched, so a refusal leaves them unchanged. A
// read-only user gets true, which lets the dialog close without writing.
bool NumberListForm::ok() {
  if (read_only()) return true;
  if (kind_ == kRadii) {
    const SettingDescriptor d = pk::descriptor(pk::kReal, 48);
    const int flag = 0;
    float result = 0;
    if (moddef(&d, 0, &flag, max_text_.c_str(), &result) < 0) return false;
  }
  const int m = int(opened_.size());
  std::vector<bool> kept(size_t(m), false);
  for (const ListEntry& e : entries_)
    if (e.stored >= 0 && e.stored < m) kept[size_t(e.stored)] = true;
  // Untouched entries keep their exact stored values (no drift through the
  // shown text); removed ones go, new ones are appended.
  for (int i = m - 1; i >= 0; --i)
    if (!kept[size_t(i)]) kind_ == kThicknesses ? delete_UserThick(i) : delete_UserRad(i);
  // New values go to the end of the store in sorted order; the store itself is not sorted, since
  // open() sorts for display.
  for (const ListEntry& e : entries_)
    if (e.stored < 0) kind_ == kThicknesses ? add_UserThick(e.mm) : add_UserRad(e.mm);
  set_user_changed(1);
  return true;
}

// ---------------------------------------------------------------- titles

void TitlesForm::open() {
  for (int i = 0; i < 3; ++i) {
    wchar16 t[PK_TITLE_LEN + 1];
    get_UserTitle(i, t);
    opened_[i] = texts_[i] = t;
  }
}

void TitlesForm::fieldLeft(int i, const std::u16string& typed) {
  if (i < 0 || i > 2) return;
  // Blanks are removed before the length is cut, so leading blanks do not use up room in the
  // title.
  std::u16string t = trim(typed);
  if (t.size() > PK_TITLE_LEN) t.resize(PK_TITLE_LEN);
  texts_[i] = t.empty() ? opened_[i] : t;
}

void TitlesForm::ok() {
  if (read_only()) return;
  for (int i = 0; i < 3; ++i) set_UserTitle(i, texts_[i].c_str());
  set_user_changed(1);
}

// ---------------------------------------------------------------- serial line

void SerialForm::open() {
  // A stop or parity number outside 0 to 2 becomes -1, shows no button and is left alone by ok().
  // An unknown flow number becomes 0 instead and is stored as 0 at OK.
  const int st = get_UserInt(7), pa = get_UserInt(8), fl = get_UserInt(11);
  stop = st >= 0 && st <= 2 ? st : -1;
  parity = pa >= 0 && pa <= 2 ? pa : -1;
  eight = get_UserInt(6) != 0;
  dataClicked = -1;
  flow = fl == 1 || fl == 2 ? fl : 0;
  tx = bk::format("%d", get_UserInt(9));
  rx = bk::format("%d", get_UserInt(10));
  // Stored ports count from 1: port 3 is position 2, and a stored 0 is brought up to position 0.
  port = std::clamp(get_UserInt(4) - 1, 0, 3);
  baud = std::clamp(get_UserInt(5), 0, 4);
}

bool SerialForm::bufferLeft(int which) {
  // A reference, so the trimmed text stays in the form for the dialog to show.
  std::u16string& t = which == 0 ? tx : rx;
  t = trim(t);
  if (utl_check_number(t.c_str(), -1) && !t.empty() && t[0] != u'-' && t.size() <= 9) return true;
  inp_err_mess(1, 0, GetVexoMessage(which == 0 ? 113190 : 113191));
  return false;
}

void SerialForm::ok() {
  if (read_only()) return;
  if (stop >= 0) set_UserInt(7, stop);
  if (parity >= 0) set_UserInt(8, parity);
  if (dataClicked >= 0) set_UserInt(6, dataClicked);
  set_UserInt(11, flow);
  // Each buffer is tested again here, without a message; one that fails keeps its stored number
  // while the other settings are still written.
  for (int which : {0, 1}) {
    const std::u16string t = trim(which == 0 ? tx : rx);
    if (utl_check_number(t.c_str(), -1) && !t.empty() && t[0] != u'-' && t.size() <= 9)
      set_UserInt(which == 0 ? 9 : 10, int(std::strtol(bk::to_utf8(t).c_str(), nullptr, 10)));
  }
  set_UserInt(4, std::clamp(port, 0, 3) + 1);
  set_UserInt(5, std::clamp(baud, 0, 4));
  set_user_changed(1);
}

// ---------------------------------------------------------------- projects

void ProjectsForm::open() {
  const VexoAttribute* due = getUserPartAttr(1);
  // Formats 10 and 11 give positions 0 and 1. Without the attribute, or with another format, the
  // user's date format decides, and position 0 is the last resort.
  datePosition = due ? due->getAttrFormat() - 10 : -1;
  if (datePosition < 0 || datePosition > 1) {
    const int f = getUserDateFormat();
    datePosition = f == 0 || f == 1 ? f : 0;
  }
  list_.clear();
  getUserProjects(list_);
  sel_ = -1;
}

bool ProjectsForm::add() {
  wchar16 buf[PK_TITLE_LEN + 1] = {0};
  if (!krn_get_text(99962, buf, PK_TITLE_LEN + 1)) return false;
  const std::u16string t = trim(buf);
  if (t.empty()) return false;
  // Appended without a check for duplicates; the selection stays where it was.
  list_.push_back(t);
  return true;
}

bool ProjectsForm::remove() {
  if (sel_ < 0) return false;
  list_.erase(list_.begin() + sel_);
  sel_ = -1;
  return true;
}

bool ProjectsForm::edit() {
  if (sel_ < 0) return false;
  // The prompt works on a copy, so a cancelled or blank answer leaves the project's name
  // unchanged.
  wchar16 buf[PK_TITLE_LEN + 1] = {0};
  u16ncpy0(buf, list_[size_t(sel_)].c_str(), PK_TITLE_LEN + 1);
  if (!krn_get_text(99963, buf, PK_TITLE_LEN + 1)) return false;
  const std::u16string t = trim(buf);
  if (t.empty()) return false;
  list_[size_t(sel_)] = t;
  return true;
}

// Unlike the other forms, this one also calls n_wruser() once the values are set. The list is
// emptied even for a read-only user, so the form needs open() before it is used again.
void ProjectsForm::ok() {
  if (!read_only()) {
    setUserDateFormat(datePosition);
    setUserProjects(list_);
    set_user_changed(1);
    n_wruser(0);
  }
  list_.clear();
}

}  // namespace setup
