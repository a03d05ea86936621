// The page mechanics of the Defaults sheet, headless: each page is a table
// of descriptor rows over the settings store. A value field is stored the
// moment it is left (moddef), options and lists are kept on the page until
// OK or Apply, the values the page showed at its opening come back on
// Cancel, and a page that was never shown writes and restores nothing. The
// sheet's screen (dlg_defaults) shows these fields and hands every event to
// them; tests and scripts drive them directly.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "prefkit.h"

namespace setup {

// Dialog ids and tab count of the Defaults sheet.
constexpr int kDefaultsSheetId = 100170;  // its caption message
constexpr int kPageCount = 19;
constexpr int kDimPageTab = 11;

// One row of a page: the descriptor, the control that shows it (an edit,
// or a list when `list` is set) and the attribute button beside it (0 none).
struct PageRow {
  SettingDescriptor d;
  int control;
  int attribute;
  bool list = false;
};

class SettingsPage {
 public:
  SettingsPage(int tab, int dialog, long caption, std::vector<PageRow> rows);
  virtual ~SettingsPage() = default;
  SettingsPage(const SettingsPage&) = delete;
  SettingsPage& operator=(const SettingsPage&) = delete;

  int tab() const { return tab_; }
  int dialog() const { return dialog_; }
  long caption() const { return caption_; }
  const std::vector<PageRow>& rows() const { return rows_; }
  // The page's descriptor table and attribute flags as moddef takes them.
  const std::vector<SettingDescriptor>& table() const { return table_; }
  const std::vector<int>& attributeFlags() const { return flags_; }

  // The text a field shows (by control id) and what the user types into it.
  std::u16string text(int control) const;
  void type(int control, std::u16string_view t);
  // A list's entries and selected index (-1 none).
  const std::vector<std::u16string>& entries(int control) const;
  int selection(int control) const;

  bool initialised() const { return initialised_; }
  bool modified() const { return modified_; }
  // Told when the page's modified mark changes (the sheet's Apply button).
  std::function<void()> onModified;

  // Opening: snapshot, rows shown, options and lists set; initialised.
  virtual void open();
  // A value field is left: its text is stored (moddef) unless the visit is
  // read-only; the fields show the page's values again.
  void fieldLeft(int control);
  // The "a" button of a field: the chosen attribute becomes its text and is
  // stored as when the field is left.
  void attributeButton(int button);
  // A list's selection changed.
  virtual void listChanged(int control, int index);
  virtual void ok();
  virtual void apply();
  virtual void cancel();
  // Marks the page modified (n 1) or not; always 0 on a read-only visit.
  void page_mark_changed(int n);

 protected:
  // The row of a control (-1 none).
  int rowOf(int control) const;
  void showRow(int row);
  // The snapshot: the values the page's Cancel brings back.
  void snapshotReal(int index);
  void snapshotInt(int index);
  void setEntries(int control, std::vector<std::u16string> entries, int selection);
  void select(int control, int index);
  bool initialised_ = false;

 private:
  int tab_, dialog_;
  long caption_;
  std::vector<PageRow> rows_;
  std::vector<SettingDescriptor> table_;
  std::vector<int> flags_;
  std::map<int, std::u16string> texts_;
  std::map<int, std::vector<std::u16string>> entries_;
  std::map<int, int> selections_;
  std::vector<std::pair<int, float>> snap_reals_;
  std::vector<std::pair<int, int>> snap_ints_;
  bool modified_ = false;
};

// A page whose controls are not built yet: it shows a note and changes
// nothing.
class PendingPage : public SettingsPage {
 public:
  PendingPage(int tab, int dialog);
};

// Dimension page (dialog 167, tab 11): six value rows and the accuracy list.
class DimPage : public SettingsPage {
 public:
  DimPage();
  static constexpr int kAccuracyList = 13457;
  void open() override;
  // Accuracy: stored at once.
  void listChanged(int control, int index) override;
};

// The Defaults sheet's pages in tab order and its buttons.
class DefaultsSheet {
 public:
  DefaultsSheet();
  SettingsPage* page(int tab) const { return tab >= 0 && tab < kPageCount ? pages_[size_t(tab)].get() : nullptr; }
  // Title of tab n: message 10040 + n.
  static std::u16string tabTitle(int tab);
  // OK (command 1): 1 the sheet closes with OK; 2 it closes as cancelled (a
  // read-only visit: message 99954, every page restored).
  int defaults_on_ok();
  // Apply (command 12321): Apply of every page in tab order; the active page
  // is marked unchanged.
  void defaults_on_apply(int active_tab);
  // Cancel (command 2): Cancel of every page in tab order.
  void defaults_on_cancel();
  bool anyModified() const;

 private:
  std::array<std::unique_ptr<SettingsPage>, kPageCount> pages_;
};

}  // namespace setup
