/*
 * Keeps the editing state of the settings pages between the user's events and the settings store.
 * Opening a page snapshots stored values and fills the page's text, list and option maps from its
 * row table. Events then change those maps, while value fields and thickness lists also write to
 * the store at once. Options wait in options_ until OK or Apply runs writeOptions, and Cancel
 * writes the snapshots back; neither does anything here before open has run. The sheet passes OK,
 * Apply and Cancel on to its pages, and a read-only visit (getInfoUserFl) keeps edits out of the
 * store.
 */
#include "pages.h"

#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "settingsmap.h"

namespace setup {

namespace {

// entries() returns a reference, so a control without a list needs an empty vector that outlives
// the call.
const std::vector<std::u16string> kNoEntries;

}  // namespace

// ---------------------------------------------------------------- page

SettingsPage::SettingsPage(int tab, int dialog, long caption, std::vector<PageRow> rows)
    : tab_(tab), dialog_(dialog), caption_(caption), rows_(std::move(rows)) {
  // table_ and flags_ stay parallel to rows_: moddef takes both arrays with one row number, so the
  // three must keep the same order and length.
  for (const PageRow& r : rows_) {
    table_.push_back(r.d);
    flags_.push_back(r.d.kind == 3 ? 1 : 0);
  }
}

std::u16string SettingsPage::text(int control) const {
  auto it = texts_.find(control);
  return it == texts_.end() ? std::u16string() : it->second;
}

// Changes the page's text only; the store sees it when fieldLeft runs for the control.
void SettingsPage::type(int control, std::u16string_view t) { texts_[control] = std::u16string(t); }

const std::vector<std::u16string>& SettingsPage::entries(int control) const {
  auto it = entries_.find(control);
  return it == entries_.end() ? kNoEntries : it->second;
}

int SettingsPage::selection(int control) const {
  auto it = selections_.find(control);
  return it == selections_.end() ? -1 : it->second;
}

// The entries go in first because select checks the index against the list's new length.
void SettingsPage::setEntries(int control, std::vector<std::u16string> e, int sel) {
  entries_[control] = std::move(e);
  select(control, sel);
}

// An index outside the list becomes -1: with 4 entries, 3 is kept while 4 and -5 both give no
// selection.
void SettingsPage::select(int control, int index) {
  const int n = int(entries(control).size());
  selections_[control] = index >= 0 && index < n ? index : -1;
}

// For a radio row this finds only the first button's control, which the row carries as its own;
// click and checked search the choices instead.
int SettingsPage::rowOf(int control) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].control == control) return int(i);
  return -1;
}

void SettingsPage::showRow(int row) {
  wchar16 t[128];
  shodef(&table_[size_t(row)], t);
  texts_[rows_[size_t(row)].control] = t;
}

// Pairs are appended, so a derived page must add its own after SettingsPage::open, which empties
// both lists first.
void SettingsPage::snapshotReal(int index) { snap_reals_.emplace_back(index, get_UserReal(index)); }
void SettingsPage::snapshotInt(int index) { snap_ints_.emplace_back(index, get_UserInt(index)); }

// A read-only visit turns every mark into 0. modified_ is set before onModified runs, so the
// callback reads the new state, and it is called only when that state flips.
void SettingsPage::page_mark_changed(int n) {
  if (getInfoUserFl()) n = 0;
  const bool was = modified_;
  modified_ = n != 0;
  // The store's mark is only ever set here: clearing it would hide changes
  // that other pages stored and that are not written yet.
  if (n) set_user_changed(1);
  if (was != modified_ && onModified) onModified();
}

namespace {
// Edit and ThickList rows are left out because they store their values when edited, not through
// options_.
bool is_option(const PageRow& r) {
  return r.ctl == RowCtl::Radios || r.ctl == RowCtl::Check || r.ctl == RowCtl::List || r.ctl == RowCtl::IconList;
}
}  // namespace

void SettingsPage::open() {
  snap_reals_.clear();
  snap_ints_.clear();
  // Cancel brings back the values fields and lists store at once; options
  // are written by OK and Apply only.
  for (const PageRow& r : rows_) {
    // The snapshot is taken before anything is shown or edited. Kinds 0 and 3 are read as reals
    // and kind 1 as an integer.
    if (r.d.kind == 0 || r.d.kind == 3) snapshotReal(int(r.d.index));
    else if (r.d.kind == 1) snapshotInt(int(r.d.index));
  }
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].ctl == RowCtl::Edit && rows_[i].d.kind != 2 && !rows_[i].list) showRow(int(i));
  for (size_t i = 0; i < rows_.size(); ++i) {
    const PageRow& r = rows_[i];
    const int row = int(i);
    if (r.ctl == RowCtl::ThickList) {
      // The millimetres and the entry texts are parallel: listChanged uses the selected index to
      // look up the value here, so an insertion must go into both.
      std::vector<float>& mm = thick_mm_[r.control];
      mm.clear();
      for (int k = 0; k < get_UserThick_Num(); ++k) mm.push_back(get_UserThick(k));
      // The entry of the stored thickness, matched by value: a stored value
      // no entry holds shows no selection and stays until one is chosen.
      const float v = get_UserReal(int(r.d.index));
      int sel = -1;
      for (size_t k = 0; k < mm.size() && sel < 0; ++k)
        if (std::fabs(mm[k] - v) <= 0.0005f) sel = int(k);
      std::vector<std::u16string> e = krn::thickness_entries(0);
      if (sel < 0) {
        // The stored thickness is in no entry: it is shown first, so the
        // list is never empty and choosing it keeps the value.
        mm.insert(mm.begin(), v);
        e.insert(e.begin(), krn::thickness_text(v));
        sel = 0;
      }
      setEntries(r.control, e, sel);
      continue;
    }
    if (!is_option(r)) continue;
    const int stored = get_UserInt(int(r.d.index));
    std::vector<int> values;
    if (r.ctl == RowCtl::List || r.ctl == RowCtl::IconList) {
      const size_t n = r.ctl == RowCtl::List ? r.entries.size() : r.icons.size();
      // Entry k stands for k + offset: four entries with offset 0 give 0 to 3, five with offset 1
      // give 1 to 5.
      for (size_t k = 0; k < n; ++k) values.push_back(int(k) + r.offset);
    } else if (r.ctl == RowCtl::Check) {
      values = {0, 1};
    } else {
      for (const Choice& c : r.choices) values.push_back(c.value);
    }
    int shown = kNoValue;
    for (int v : values)
      if (v == stored) shown = v;
    // The stored value matches no button or entry, so the row's rule picks what is shown. The
    // store itself is not changed here.
    if (shown == kNoValue && !values.empty()) {
      if (r.ctl == RowCtl::Check) {
        shown = 0;
      } else if (r.unmatched == kKeep) {
        auto it = options_.find(row);
        // The first opening finds nothing in options_ and takes r.initial; a later one keeps the
        // value from the visit before.
        shown = it != options_.end() ? it->second : r.initial;
      } else if (r.unmatched == kClamp) {
        // With buttons for 1 and 2, a stored 0 shows 1 and a stored 5 shows 2.
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        shown = stored < *lo ? *lo : *hi;
      } else {
        shown = r.unmatched;
      }
    }
    options_[row] = shown;
    if (r.ctl == RowCtl::List || r.ctl == RowCtl::IconList) {
      std::vector<std::u16string> e;
      if (r.ctl == RowCtl::List)
        for (long m : r.entries) e.push_back(GetVexoMessage(m));
      else
        for (int icon : r.icons) e.push_back(bk::format("#%d", icon));
      // Turns the value back into an index: with offset 1, a value of 3 selects index 2. kNoValue
      // is tested first so that INT_MIN never enters the subtraction.
      setEntries(r.control, e, shown == kNoValue ? -1 : shown - r.offset);
    }
  }
  // writeOptions and cancel do nothing until this is set.
  initialised_ = true;
}

int SettingsPage::option(int row) const {
  auto it = options_.find(row);
  return it == options_.end() ? kNoValue : it->second;
}

bool SettingsPage::checked(int control) const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    const PageRow& r = rows_[i];
    // An option at kNoValue equals neither 1 nor a button's value, so nothing is checked.
    if (r.ctl == RowCtl::Check && r.control == control) return option(int(i)) == 1;
    if (r.ctl != RowCtl::Radios) continue;
    for (const Choice& c : r.choices)
      if (c.control == control) return option(int(i)) == c.value;
  }
  return false;
}

void SettingsPage::click(int control) {
  for (size_t i = 0; i < rows_.size(); ++i) {
    const PageRow& r = rows_[i];
    if (r.ctl == RowCtl::Check && r.control == control) {
      page_mark_changed(1);
      // Anything but 1 turns into 1, including kNoValue. On a read-only visit the box still
      // toggles, but writeOptions stores nothing.
      options_[int(i)] = option(int(i)) == 1 ? 0 : 1;
      return;
    }
    if (r.ctl != RowCtl::Radios) continue;
    for (const Choice& c : r.choices)
      if (c.control == control) {
        page_mark_changed(1);
        options_[int(i)] = c.value;
        return;
      }
  }
}

void SettingsPage::writeOptions(bool ok) {
  if (!initialised_ || getInfoUserFl()) return;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const PageRow& r = rows_[i];
    // A row marked okOnly is skipped on Apply, so its choice stays on the page until OK.
    if (!is_option(r) || (r.okOnly && !ok)) continue;
    const int v = option(int(i));
    // Skipping kNoValue leaves the stored value alone when the page shows no choice for it.
    if (v != kNoValue) set_UserInt(int(r.d.index), v);
  }
}

void SettingsPage::fieldLeft(int control) {
  const int row = rowOf(control);
  // Options and lists have their own paths to the store; running their empty text through moddef
  // would treat it as typed input.
  if (row < 0 || rows_[size_t(row)].d.kind == 2 || rows_[size_t(row)].list) return;
  page_mark_changed(1);
  // A read-only visit may type but stores nothing.
  if (getInfoUserFl()) return;
  const std::u16string typed = text(control);
  float result = 0;
  // moddef refuses a text longer than its buffer of 128 units itself.
  const int r = moddef(table_.data(), row, flags_.data(), typed.c_str(), &result);
  // A refused text stays in the field; a stored one shows as the store holds it.
  if (r >= 0) showRow(row);
}

void SettingsPage::attributeButton(int button) {
  for (const PageRow& r : rows_) {
    if (r.attribute != button || r.attribute == 0) continue;
    wchar16 chosen[128] = {0};
    // Any answer but 1 leaves the field and the modified mark as they were.
    if (SelectAttribute(chosen) != 1) return;
    type(r.control, chosen);
    // The call is virtual, so a page's own fieldLeft also handles the chosen attribute.
    fieldLeft(r.control);
    return;
  }
}

void SettingsPage::listChanged(int control, int index) {
  page_mark_changed(1);
  select(control, index);
  const int row = rowOf(control);
  if (row < 0) return;
  const PageRow& r = rows_[size_t(row)];
  if (r.ctl == RowCtl::List || r.ctl == RowCtl::IconList) {
    // Reads the selection back after select has checked it, so a bad index gives kNoValue and not
    // a value outside the list. Index 2 with offset 1 becomes 3.
    options_[row] = selection(control) < 0 ? kNoValue : selection(control) + r.offset;
  } else if (r.ctl == RowCtl::ThickList && !getInfoUserFl()) {
    // The chosen thickness is stored at once, as its exact millimetres.
    const std::vector<float>& mm = thick_mm_[control];
    const int k = selection(control);
    if (k >= 0 && size_t(k) < mm.size()) {
      set_UserReal(int(r.d.index), mm[size_t(k)]);
      set_user_changed(1);
    }
  }
}

void SettingsPage::ok() { writeOptions(true); }
void SettingsPage::apply() { writeOptions(false); }

void SettingsPage::cancel() {
  if (!initialised_) return;
  // Writes back every snapshotted value, edited or not. The store's changed mark is left as it is,
  // since other pages may have set it.
  for (const auto& [index, v] : snap_reals_) set_UserReal(index, v);
  for (const auto& [index, v] : snap_ints_) set_UserInt(index, v);
}

// ---------------------------------------------------------------- Dimension page

namespace {
PageRow dim_row(uint8_t store, int index, int control, bool list = false) {
  // The 0 means no attribute button. With list true, open and fieldLeft skip the row as a text
  // field.
  return {pk::descriptor(store, index), control, 0, list};
}
}  // namespace

DimPage::DimPage()
    : SettingsPage(kDimPageTab, 167, 10051,
                   {dim_row(pk::kReal, 36, 13451), dim_row(pk::kReal, 37, 13452), dim_row(pk::kReal, 38, 13453),
                    dim_row(pk::kReal, 39, 13454), dim_row(pk::kReal, 34, 13455), dim_row(pk::kReal, 35, 13456),
                    dim_row(pk::kInt, 1, kAccuracyList, true)}) {}

void DimPage::open() {
  SettingsPage::open();
  // The list holds the integers from row 6's minimum to its maximum.
  const SettingDescriptor& d = table()[6];
  std::vector<std::u16string> e;
  for (int v = int(d.min); v <= int(d.max); ++v) e.push_back(bk::format("%d", v));
  // The index is the distance from the minimum: with a minimum of 1, a stored 3 selects index 2. A
  // stored value outside the range selects nothing.
  setEntries(kAccuracyList, e, get_UserInt(int(d.index)) - int(d.min));
}

void DimPage::listChanged(int control, int index) {
  // The base call marks the page and moves the selection but stores nothing for this row, whose
  // ctl is Edit; the line below does that.
  SettingsPage::listChanged(control, index);
  if (control != kAccuracyList || index < 0 || getInfoUserFl()) return;
  set_UserInt(int(table()[6].index), int(table()[6].min) + index);
}

// ---------------------------------------------------------------- sheet

DefaultsSheet::DefaultsSheet() {
  // The array index is the tab number. make_page must return a page for every tab below
  // kPageCount, because the loops over pages_ do not test for null.
  for (int t = 0; t < kPageCount; ++t) pages_[size_t(t)] = make_page(t);
}

std::u16string DefaultsSheet::tabTitle(int tab) { return GetVexoMessage(10040 + tab); }

int DefaultsSheet::defaults_on_ok() {
  if (getInfoUserFl()) {
    utl_message_boxS(1, GetVexoMessage(99954));
    for (auto& p : pages_) p->cancel();
    return 2;
  }
  refused_tab_ = -1;
  // All pages are asked before any is stored, so a refusal leaves every page's ok() uncalled. The
  // first refusing page in tab order is the one reported.
  for (auto& p : pages_)
    if (!p->okAllowed()) {
      refused_tab_ = p->tab();
      return 0;
    }
  for (auto& p : pages_) p->ok();
  // The settings file is written once every page has stored its values,
  // also when the System Control page was never shown.
  n_wruser(0);
  return 1;
}

void DefaultsSheet::defaults_on_apply(int active_tab) {
  if (getInfoUserFl()) return;  // Apply stays disabled on a read-only visit
  for (auto& p : pages_) p->apply();
  // Only the active page loses its mark; anyModified stays true while another page still has one.
  if (SettingsPage* a = page(active_tab)) a->page_mark_changed(0);
}

void DefaultsSheet::defaults_on_cancel() {
  for (auto& p : pages_) p->cancel();
}

bool DefaultsSheet::anyModified() const {
  for (const auto& p : pages_)
    if (p->modified()) return true;
  return false;
}

}  // namespace setup
