// The settings module's small dialogs, headless: the machine, material,
// thickness and small-hole radius lists, the print titles, the serial line
// and the projects. Each fills itself from the store when it opens, keeps
// the user's edits, and writes them back only at OK (nothing for a
// read-only user). The screen's dialogs (dlg_lists) show these forms.
#pragma once
#include <string>
#include <vector>

namespace setup {

// List entries keep the stored index they came from (-1: added here), so OK
// deletes what was removed and inserts what was added, and an entry the
// user did not touch is not written again.
struct ListEntry {
  std::u16string text;
  int stored = -1;
  float mm = 0;  // number lists: the value in millimetres
};

// Machines (dialog 162) and materials (160).
class NameListForm {
 public:
  enum Kind { kMachines, kMaterials };
  explicit NameListForm(Kind kind) : kind_(kind) {}
  void open();
  const std::vector<ListEntry>& entries() const { return entries_; }
  int selection() const { return sel_; }
  void select(int i) { sel_ = i >= 0 && i < int(entries_.size()) ? i : -1; }
  // Insert: asks for a name (Get_KeyInStr); a name not yet in the list goes
  // after the selected entry (at the top without one) and is selected.
  bool insert();
  bool insertText(const std::u16string& name);
  // Remove: the selected entry; the last machine stays (message 99628).
  bool remove();
  void ok();

 private:
  Kind kind_;
  std::vector<ListEntry> entries_;
  int sel_ = -1;
};

// Thicknesses (dialog 161) and small-hole radii (182, with the maximum
// small-hole radius UserReal 48). Entries are shown "%10.4f" in the user's
// unit and kept sorted by value.
class NumberListForm {
 public:
  enum Kind { kThicknesses, kRadii };
  explicit NumberListForm(Kind kind) : kind_(kind) {}
  void open();
  const std::vector<ListEntry>& entries() const { return entries_; }
  int selection() const { return sel_; }
  void select(int i) { sel_ = i >= 0 && i < int(entries_.size()) ? i : -1; }
  // Add: asks for a number (GetKeyinFloatNumber_c, prompt 99956 or 99955) in
  // the unit shown; a text that is no number, or a value the list cannot
  // hold, adds nothing.
  bool add();
  bool addText(const std::u16string& typed);
  bool remove();
  // The radius dialog's edit of UserReal 48.
  std::u16string maxText() const { return max_text_; }
  void setMaxText(const std::u16string& t) { max_text_ = t; }
  // false: the maximum radius was refused (a message said why); nothing is
  // written and the dialog stays open.
  bool ok();
  // The text an entry shows of a value in millimetres.
  std::u16string shown(float mm) const;

 private:
  void sort();
  Kind kind_;
  std::vector<ListEntry> entries_;
  std::vector<float> opened_;  // stored values at the opening
  int sel_ = -1;
  std::u16string max_text_;
};

// The three print titles (dialog 154).
class TitlesForm {
 public:
  void open();
  const std::u16string& text(int i) const { return texts_[i]; }
  // A title's edit is left: its text without blanks at both ends; an empty
  // result is the title as it was at the opening.
  void fieldLeft(int i, const std::u16string& typed);
  void ok();

 private:
  std::u16string opened_[3], texts_[3];
};

// The serial line (dialog 152, UserInt 4 to 11).
class SerialForm {
 public:
  void open();
  int port = 0;          // entry position (UserInt 4 - 1)
  int baud = 0;          // entry position (UserInt 5)
  int stop = -1;         // 0, 1, 2 for 1, 1.5, 2 stop bits; -1 none checked
  int parity = -1;       // 0 none, 1 odd, 2 even; -1 none checked
  int flow = 0;          // 0 none, 1 Xon/Xoff, 2 hardware
  bool eight = true;     // "8" checked, else "7"
  int dataClicked = -1;  // the data bits button clicked last (0 "7", 1 "8")
  std::u16string tx, rx;
  // A buffer edit is left (0 transmit, 1 receive): false when the text is no
  // whole number (the field is named in the message).
  bool bufferLeft(int which);
  void ok();
};

// The projects and the date format (dialog 184).
class ProjectsForm {
 public:
  void open();
  const std::vector<std::u16string>& projects() const { return list_; }
  int selection() const { return sel_; }
  void select(int i) { sel_ = i >= 0 && i < int(list_.size()) ? i : -1; }
  int datePosition = 0;
  bool add();     // asks for a name (message 99962)
  bool remove();  // the selected entry; nothing stays selected
  bool edit();    // asks with the selected entry's text (message 99963)
  void ok();
  void cancel() { list_.clear(); }

 private:
  std::vector<std::u16string> list_;
  int sel_ = -1;
};

}  // namespace setup
