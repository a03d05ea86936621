#include "pages.h"

#include "basekit.h"
#include "corekit.h"
#include "settingsmap.h"

namespace setup {

namespace {

// Dialog of each tab, and whether the page sets its caption when it opens.
constexpr int kPageDialog[kPageCount] = {155, 156, 157, 158, 164, 163, 165, 176, 177, 159,
                                         166, 167, 168, 170, 171, 172, 173, 174, 175};
constexpr bool kCaptionAtOpening[kPageCount] = {false, true, true, true, true,  true, true, false, true, true,
                                                true,  true, true, true, true, false, true, true,  true};

const std::vector<std::u16string> kNoEntries;

}  // namespace

// ---------------------------------------------------------------- page

SettingsPage::SettingsPage(int tab, int dialog, long caption, std::vector<PageRow> rows)
    : tab_(tab), dialog_(dialog), caption_(caption), rows_(std::move(rows)) {
  for (const PageRow& r : rows_) {
    table_.push_back(r.d);
    flags_.push_back(r.d.kind == 3 ? 1 : 0);
  }
}

std::u16string SettingsPage::text(int control) const {
  auto it = texts_.find(control);
  return it == texts_.end() ? std::u16string() : it->second;
}

void SettingsPage::type(int control, std::u16string_view t) { texts_[control] = std::u16string(t); }

const std::vector<std::u16string>& SettingsPage::entries(int control) const {
  auto it = entries_.find(control);
  return it == entries_.end() ? kNoEntries : it->second;
}

int SettingsPage::selection(int control) const {
  auto it = selections_.find(control);
  return it == selections_.end() ? -1 : it->second;
}

void SettingsPage::setEntries(int control, std::vector<std::u16string> e, int sel) {
  entries_[control] = std::move(e);
  select(control, sel);
}

void SettingsPage::select(int control, int index) {
  const int n = int(entries(control).size());
  selections_[control] = index >= 0 && index < n ? index : -1;
}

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

void SettingsPage::snapshotReal(int index) { snap_reals_.emplace_back(index, get_UserReal(index)); }
void SettingsPage::snapshotInt(int index) { snap_ints_.emplace_back(index, get_UserInt(index)); }

void SettingsPage::page_mark_changed(int n) {
  if (getInfoUserFl()) n = 0;
  const bool was = modified_;
  modified_ = n != 0;
  // The store's mark is only ever set here: clearing it would hide changes
  // that other pages stored and that are not written yet.
  if (n) set_user_changed(1);
  if (was != modified_ && onModified) onModified();
}

void SettingsPage::open() {
  snap_reals_.clear();
  snap_ints_.clear();
  for (const PageRow& r : rows_) {
    if (r.d.kind == 0 || r.d.kind == 3) snapshotReal(int(r.d.index));
    else snapshotInt(int(r.d.index));
  }
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].d.kind != 2 && !rows_[i].list) showRow(int(i));
  initialised_ = true;
}

void SettingsPage::fieldLeft(int control) {
  const int row = rowOf(control);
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
    if (SelectAttribute(chosen) != 1) return;
    type(r.control, chosen);
    fieldLeft(r.control);
    return;
  }
}

void SettingsPage::listChanged(int control, int index) {
  page_mark_changed(1);
  select(control, index);
}

void SettingsPage::ok() {}
void SettingsPage::apply() {}

void SettingsPage::cancel() {
  if (!initialised_) return;
  for (const auto& [index, v] : snap_reals_) set_UserReal(index, v);
  for (const auto& [index, v] : snap_ints_) set_UserInt(index, v);
}

// ---------------------------------------------------------------- pending page

PendingPage::PendingPage(int tab, int dialog) : SettingsPage(tab, dialog, 0, {}) {}

// ---------------------------------------------------------------- Dimension page

namespace {
PageRow dim_row(uint8_t store, int index, int control, bool list = false) {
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
  setEntries(kAccuracyList, e, get_UserInt(int(d.index)) - int(d.min));
}

void DimPage::listChanged(int control, int index) {
  SettingsPage::listChanged(control, index);
  if (control != kAccuracyList || index < 0 || getInfoUserFl()) return;
  set_UserInt(int(table()[6].index), int(table()[6].min) + index);
}

// ---------------------------------------------------------------- sheet

DefaultsSheet::DefaultsSheet() {
  for (int t = 0; t < kPageCount; ++t) {
    if (t == kDimPageTab) pages_[size_t(t)] = std::make_unique<DimPage>();
    else pages_[size_t(t)] = std::make_unique<PendingPage>(t, kPageDialog[t]);
  }
  (void)kCaptionAtOpening;
}

std::u16string DefaultsSheet::tabTitle(int tab) { return GetVexoMessage(10040 + tab); }

int DefaultsSheet::defaults_on_ok() {
  if (getInfoUserFl()) {
    utl_message_boxS(1, GetVexoMessage(99954));
    for (auto& p : pages_) p->cancel();
    return 2;
  }
  for (auto& p : pages_) p->ok();
  return 1;
}

void DefaultsSheet::defaults_on_apply(int active_tab) {
  if (getInfoUserFl()) return;  // Apply stays disabled on a read-only visit
  for (auto& p : pages_) p->apply();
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
