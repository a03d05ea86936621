// The page mechanics of the Defaults sheet, headless: each page is a table
// of descriptor rows over the settings store. A value field is stored the
// moment it is left (moddef), options and lists are kept on the page until
// OK or Apply, the values the page showed at its opening come back on
// Cancel, and a page that was never shown writes and restores nothing. The
// sheet's screen (dlg_defaults) shows these fields and hands every event to
// them; tests and scripts drive them directly.
#pragma once
#include <array>
#include <climits>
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

// How a row is shown.
enum class RowCtl : uint8_t {
  Edit,       // a value field (or, with `list`, a list stored at once)
  Radios,     // an option: one button per value
  Check,      // an option: a check box, 1 checked
  List,       // an option: a list whose entry + offset is the value
  IconList,   // the same with icons (resource ids in `icons`)
  ThickList,  // a real: the user's thicknesses, stored at once when chosen
};

// An option's value when none is shown (no button checked).
constexpr int kNoValue = INT_MIN;
// What a stored value that no button shows does: kKeep leaves the buttons as
// the page last set them; kClamp takes the nearest button's value; any
// other value is the button shown.
constexpr int kKeep = INT_MIN + 1;
constexpr int kClamp = INT_MIN + 2;

// A button of an option row: its control, the value it stands for and its
// text (a message number).
struct Choice {
  int control;
  int value;
  long text;
};

// One row of a page: the descriptor, the control that shows it and the
// attribute button beside it (0 none). Options (kind 2) are kept on the page
// and written by OK and Apply (`okOnly`: by OK alone).
struct PageRow {
  SettingDescriptor d;
  int control;
  int attribute;
  bool list = false;
  RowCtl ctl = RowCtl::Edit;
  std::vector<Choice> choices;
  std::vector<int> icons;       // IconList: resource ids of the entries
  std::vector<long> entries;    // List: entry texts (messages)
  int offset = 0;               // List, IconList: value = entry + offset
  int unmatched = kKeep;        // see kKeep
  int initial = kNoValue;       // shown before the page ever set a value
  bool okOnly = false;
  long group = 0;               // title of the row's group (message), 0 the label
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
  // A message the page shows below its rows: where its values go (0 none).
  long note() const;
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
  virtual void fieldLeft(int control);
  // The "a" button of a field: the chosen attribute becomes its text and is
  // stored as when the field is left.
  void attributeButton(int button);
  // A list's selection changed.
  virtual void listChanged(int control, int index);
  // A radio button or check box is clicked.
  virtual void click(int control);
  // The value an option row shows (kNoValue none) and whether a button is
  // checked.
  int option(int row) const;
  bool checked(int control) const;
  // Asked before any page's OK: false keeps the sheet open (the page said
  // why).
  virtual bool okAllowed() { return true; }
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
  // Writes the option rows (OK: ok true, also the okOnly rows).
  void writeOptions(bool ok);
  void setOption(int row, int value) { options_[row] = value; }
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
  std::map<int, int> options_;  // row -> value shown
  std::map<int, std::vector<float>> thick_mm_;  // ThickList entries in millimetres
  bool modified_ = false;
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

// The page of a tab, built from its table (pagetables.cpp).
std::unique_ptr<SettingsPage> make_page(int tab);
// Dialog id of a tab's page.
int page_dialog(int tab);

// System Control (dialog 155, tab 0): its options; OK also sets the file
// format (UserInt 55) to UNICODE. The sheet's OK writes the settings file.
class SysPage : public SettingsPage {
 public:
  SysPage();
  void ok() override;
};

// Feed Rate (dialog 168, tab 12): the arc and corner feed tables. Fields are
// checked when left but stored only by OK and Apply, after the radii (rising)
// and the angles (not falling) are found in order.
class FeedPage : public SettingsPage {
 public:
  FeedPage();
  struct Field {
    int control;
    int index;
    int showKind, showFlag, storeKind, storeFlag;
    long message;     // message of the field check
    float lo, hi;     // limits after the check (lo > hi: none)
    const char16_t* name;
  };
  static const std::vector<Field>& fields();
  void open() override;
  void fieldLeft(int control) override;
  bool okAllowed() override;
  void ok() override;
  void apply() override;
  void cancel() override;
  // The store of OK and Apply: true when the tables were stored; false after
  // an order warning (nothing stored, the sheet stays open).
  bool store();
  // A feed field's text: 0 a number (*value), 2 an attribute reference
  // (*value 0), -1 refused (message `message` shown).
  static int feed_parse_value(const std::u16string& text, float* value, long message, const char16_t* name);

 private:
  // The order check: false after its warning (the field of the first pair
  // out of order shows the stored value again).
  bool inOrder();
  std::map<int, float> parsed_;  // control -> number of the last check
  bool edited_ = false;          // a field was left since the opening
};

// The Defaults sheet's pages in tab order and its buttons.
class DefaultsSheet {
 public:
  DefaultsSheet();
  SettingsPage* page(int tab) const { return tab >= 0 && tab < kPageCount ? pages_[size_t(tab)].get() : nullptr; }
  // Title of tab n: message 10040 + n.
  static std::u16string tabTitle(int tab);
  // OK (command 1): 1 the sheet closes with OK (every page's OK, then the
  // settings file is written); 2 it closes as cancelled (a read-only visit:
  // message 99954, every page restored); 0 it stays open (a page refused,
  // see refusedTab).
  int defaults_on_ok();
  // After defaults_on_ok answered 0: the tab of the page that refused (the
  // sheet stays open on it).
  int refusedTab() const { return refused_tab_; }
  // Apply (command 12321): Apply of every page in tab order; the active page
  // is marked unchanged.
  void defaults_on_apply(int active_tab);
  // Cancel (command 2): Cancel of every page in tab order.
  void defaults_on_cancel();
  bool anyModified() const;

 private:
  std::array<std::unique_ptr<SettingsPage>, kPageCount> pages_;
  int refused_tab_ = -1;
};

}  // namespace setup
