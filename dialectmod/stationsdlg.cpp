// Post Stations (5151): the lines of one station at a time in a list of 100
// rows, text lines and routine calls; the routine list (5223); and the line
// commands Copy, Paste, Insert and Delete (9051-9054) with their clipboard.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "commandgrid.h"
#include "corekit.h"
#include "dialectmod.h"
#include "ncpost.h"
#include "postrows.h"
#include "vexodlg.h"

namespace {

QString msg(long n) { return QString::fromStdU16String(GetVexoMessage(n)); }
QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

// The line clipboard lives as long as the program.
std::vector<std::u16string>& clipboard() {
  // The vector is built on the first call and outlives each dialog, so lines copied in one run of
  // the dialog can be pasted in a later one.
  static std::vector<std::u16string> c;
  return c;
}

class CPostStationsDlg;
// The dialog that receives the line commands, or null when none is open. It is set in OnInitDialog
// and cleared on cancel and in the destructor; the dialog is a local of run_stations_dialog, so
// the pointer must not outlive it.
CPostStationsDlg* g_open = nullptr;

// ---------------------------------------------------------------- 5223
class CRoutineListDlg : public VexoDlg {
 public:
  CRoutineListDlg() : VexoDlg(5223) {
    setWindowTitle(QStringLiteral("List of Routines"));
    auto* v = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    setControlId(list_, 10791);
    v->addWidget(list_);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = b->button(QDialogButtonBox::Ok);
    setControlId(ok_, 1);
    setControlId(b->button(QDialogButtonBox::Cancel), 2);
    connect(b, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(b, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    v->addWidget(b);
  }
  // Row of the chosen routine, 0 to 12; -1 means that nothing was chosen.
  int routine = -1;

 protected:
  bool OnInitDialog() override {
    list_->clear();
    // The row order is a contract with choose_routine: rows 0 to 11 are messages 12608 to 12619,
    // and message 12607 comes last as row 12 although its number is the lowest.
    for (int m = 12608; m <= 12619; ++m) list_->addItem(msg(m));
    list_->addItem(msg(12607));
    if (getInfoUserFl()) ok_->setEnabled(false);
    return true;
  }
  bool OnOK() override {
    if (getInfoUserFl()) return false;
    routine = list_->currentRow();
    // A list can keep a current row after its selection is cleared, so both are tested before the
    // row counts as a choice.
    if (routine < 0 || list_->selectedItems().isEmpty()) {
      // Nothing chosen: the dialog ends as cancelled.
      routine = -1;
      done(IDCANCEL);
      // The dialog has already been ended with IDCANCEL, so false keeps the normal OK ending from
      // following it.
      return false;
    }
    if (!ifTutorPlay()) {
      const std::u16string title = windowTitle().toStdU16String();
      krnJournApiRecordWidgetEvent("Dialog", 5223, title.c_str(), 1, u"OK", 0, 0, 0, 0, u"ButtonClick", u"-", 0, 0,
                                   0.0, 0.0);
    }
    return true;
  }

 private:
  QListWidget* list_;
  QPushButton* ok_;
};

// ---------------------------------------------------------------- 5151
class CPostStationsDlg : public VexoDlg {
 public:
  CPostStationsDlg() : VexoDlg(5151) {
    setWindowTitle(QStringLiteral("Post Stations"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Select Stations Group:"), this);
    setControlId(label, 10975);
    groups_ = new QComboBox(this);
    setControlId(groups_, 10961);
    top->addWidget(label);
    top->addWidget(groups_, 1);
    v->addLayout(top);
    auto* buttons = new QGridLayout;
    for (int b = 1; b <= dm::kStationButtons; ++b) {
      auto* p = new QPushButton(this);
      p->setCheckable(true);
      p->setAutoDefault(false);
      setControlId(p, 10962 + b);
      connect(p, &QPushButton::clicked, this, [this, b] { station_button(b); });
      buttons->addWidget(p, (b - 1) / 6, (b - 1) % 6);
      station_buttons_.push_back(p);
    }
    v->addLayout(buttons);
    auto* body = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt must not open its editor by itself: a double click goes to edit_station_line, which
    // decides between typing text and choosing a routine.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setControlId(list_, 10962);
    list_->setMinimumWidth(380);
    body->addWidget(list_, 3);
    auto* side = new QVBoxLayout;
    text_ = new QRadioButton(QStringLiteral("Text"), this);
    routine_ = new QRadioButton(QStringLiteral("Routine"), this);
    setControlId(text_, 10976);
    setControlId(routine_, 10977);
    attr_ = new QPushButton(QStringLiteral("a"), this);
    attr_->setAutoDefault(false);
    setControlId(attr_, 10978);
    side->addWidget(text_);
    side->addWidget(routine_);
    side->addWidget(attr_);
    const char* line_names[4] = {"Copy", "Paste", "Insert", "Delete"};
    for (int i = 0; i < 4; ++i) {
      auto* p = new QPushButton(QString::fromLatin1(line_names[i]), this);
      p->setAutoDefault(false);
      setControlId(p, 9051 + i);
      // The buttons take the same path as any outside caller of edit_ctrl_init_actions, which
      // finds the dialog through g_open and ends in line_command.
      connect(p, &QPushButton::clicked, this, [i] { edit_ctrl_init_actions(9051 + i); });
      side->addWidget(p);
    }
    help1_ = new QLabel(QStringLiteral("Use # for a new line"), this);
    help2_ = new QLabel(QStringLiteral(" [DIS,XXX]"), this);
    help1_->setWordWrap(true);
    help2_->setWordWrap(true);
    setControlId(help1_, 10979);
    setControlId(help2_, 10980);
    side->addWidget(help1_);
    side->addWidget(help2_);
    side->addStretch(1);
    body->addLayout(side, 2);
    v->addLayout(body, 1);
    auto* box = dm::edit_buttons(this, &ok_, &apply_, [this] { save_station(); });
    v->addWidget(box);
    connect(groups_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int g) {
      if (!filling_) change_station_group(g);
    });
    connect(text_, &QRadioButton::toggled, this, [this] { attr_->setEnabled(text_->isChecked()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { edit_station_line(); });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
      if (!filling_) end_station_line_edit();
    });
    connect(attr_, &QPushButton::clicked, this, [this] { add_attribute_to_line(); });
    resize(720, 620);
  }
  ~CPostStationsDlg() override {
    if (g_open == this) g_open = nullptr;
  }

  // ---- the line commands
  int line_command(int id) {
    const bool ro = getInfoUserFl() != 0;
    const int mark = list_->currentRow();
    std::vector<int> selected = selected_rows();
    switch (id) {
      case 9051:
        // The old content goes first, so Copy with nothing selected leaves an empty clipboard.
        clipboard().clear();
        if (mark < 0 || selected.empty()) return 0;
        for (int r : selected) clipboard().push_back(list_->item(r)->text().toStdU16String());
        return 1;
      case 9052: {
        // Without a mark the lines go to the end.
        int at = mark >= 0 ? mark : list_->count();
        filling_ = true;
        // Advancing the position keeps the copied order: two lines pasted at row 3 become rows 3
        // and 4, and the old row 3 moves to 5.
        for (const auto& t : clipboard()) list_->insertItem(at++, new_item(q(t)));
        filling_ = false;
        break;
      }
      case 9053: {
        const int at = mark >= 0 ? mark : list_->count();
        if (text_->isChecked()) {
          wchar16 text[250] = {0};
          if (!krn_get_text(12532, text, 250)) return 1;
          filling_ = true;
          list_->insertItem(at, new_item(q(text)));
          filling_ = false;
        } else {
          int m = 0;
          if (choose_routine(&m) != IDOK) return 1;
          filling_ = true;
          list_->insertItem(at, new_item(q(dm::routine_line(dm::routine_of_message(m)))));
          filling_ = false;
        }
        break;
      }
      case 9054:
        if (mark < 0 || selected.empty()) return 0;
        filling_ = true;
        // Rows are removed from the bottom up because each removal shifts the rows below it. For
        // rows 1 and 2, row 2 goes first and row 1 still has its number. takeItem hands over
        // ownership, hence the delete.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) delete list_->takeItem(*it);
        filling_ = false;
        break;
      default: return 0;
    }
    if (!ro) apply_->setEnabled(true);
    modified_ = true;
    return 1;
  }

 protected:
  bool OnInitDialog() override {
    g_open = this;
    // Adding the first entry to an empty combo box changes its index; the flag keeps that signal
    // from starting a group change before the dialog is set up.
    filling_ = true;
    groups_->clear();
    for (int m = 99750; m <= 99755; ++m) groups_->addItem(msg(m));
    groups_->setCurrentIndex(0);
    filling_ = false;
    text_->setChecked(true);
    attr_->setEnabled(true);
    set_buttons(0);
    group_ = 0;
    show_button(1);
    if (getInfoUserFl()) {
      ok_->setEnabled(false);
      apply_->setEnabled(false);
    }
    modified_ = false;
    return true;
  }
  bool OnOK() override {
    if (getInfoUserFl()) return false;
    return save_station();
  }
  void OnCancel() override {
    // Edits that were not saved are dropped, with no question asked.
    modified_ = false;
    g_open = nullptr;
  }

 private:
  QListWidgetItem* new_item(const QString& t) {
    auto* i = new QListWidgetItem(t);
    i->setFlags(i->flags() | Qt::ItemIsEditable);
    return i;
  }
  std::vector<int> selected_rows() const {
    std::vector<int> rows;
    for (QListWidgetItem* i : list_->selectedItems()) rows.push_back(list_->row(i));
    // selectedItems promises no row order. Copy needs ascending rows to keep the lines in
    // sequence, and Delete needs them to walk backwards.
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  int shown_station() const { return dm::station_of(group_, button_); }

  // Labels the buttons for group g and hides those without a station, for which station_of gives a
  // negative number. A station whose name message is empty shows its number instead.
  void set_buttons(int g) {
    for (int b = 1; b <= dm::kStationButtons; ++b) {
      const int s = dm::station_of(g, b);
      QPushButton* p = station_buttons_[size_t(b - 1)];
      p->setVisible(s >= 0);
      if (s >= 0) {
        QString name = msg(n_get_station_nmess(s));
        p->setText(name.isEmpty() ? QString::number(s) : name);
      }
    }
  }

  // Offer to save the shown station; false when the user cancels (stay).
  bool offer_to_save() {
    if (getInfoUserFl() || button_ < 1 || !modified_) return true;
    // A negative answer means stay and 1 means save; any other answer drops the edits. A save that
    // fails also returns false, so the user stays with the unsaved rows.
    const int a = bk::ui_host().question(GetVexoMessage(100800), 3, 1);
    if (a < 0) return false;
    if (a == 1) return save_station();
    modified_ = false;
    return true;
  }

  void change_station_group(int g) {
    if (!offer_to_save()) {
      filling_ = true;
      // The combo box has already moved when this runs, so it is put back to the group still
      // shown. Without the flag, that would start another group change and ask again.
      groups_->setCurrentIndex(group_);
      filling_ = false;
      return;
    }
    group_ = g;
    set_buttons(g);
    show_button(1);
  }

  void station_button(int b) {
    if (!offer_to_save()) {
      // The click has already toggled a checkable button, so the checks are set again to match the
      // station that stays shown.
      for (int i = 1; i <= dm::kStationButtons; ++i) station_buttons_[size_t(i - 1)]->setChecked(i == button_);
      return;
    }
    show_button(b);
  }

  void show_button(int b) {
    // The number must be set first, because fill_list and set_help both read button_.
    button_ = b;
    fill_list();
    set_help();
    modified_ = false;
  }

  void fill_list() {
    // Exactly the shown station's button ends up checked, also when the user clicked the one that
    // was already checked.
    for (int i = 1; i <= dm::kStationButtons; ++i) station_buttons_[size_t(i - 1)]->setChecked(i == button_);
    filling_ = true;
    list_->clear();
    const int s = shown_station();
    if (s >= 0) {
      const int n = n_get_station_numbl(s);
      for (int j = 0; j < n; ++j) {
        wchar16 text[250] = {0};
        int routine = -1;
        QString row;
        // Text and routine are fresh for each row, so nothing carries over from the one before. A
        // routine number of 0 or more makes the row a call, shown by its routine line; otherwise
        // the text is shown.
        const int got = n_get_station_text_fun(s, j, text, &routine);
        if (got >= 1 && routine >= 0) row = q(dm::routine_line(routine));
        else if (got >= 1) row = q(text);
        // A line that cannot be read stays empty (it is not the row before).
        list_->addItem(new_item(row));
      }
      // Empty rows fill the list up so that there is room to type: a station with 3 lines gets 97
      // more. They are not stored, since station_lines skips empty rows.
      for (int j = n; j < dm::kStationRows; ++j) list_->addItem(new_item(QString()));
    }
    filling_ = false;
  }

  void set_help() {
    help1_->setVisible(false);
    help2_->setVisible(false);
    // Puts each message on its own line, with a blank line after those named in gap_after; in the
    // first help text these are 12201 and 12204.
    auto lines = [](std::initializer_list<long> ms, std::initializer_list<long> gap_after) {
      QString t;
      for (long m : ms) {
        t += msg(m) + QLatin1Char('\n');
        if (std::find(gap_after.begin(), gap_after.end(), m) != gap_after.end()) t += QLatin1Char('\n');
      }
      return t;
    };
    if (group_ == 0 && button_ == 1) {
      help1_->setText(lines({12200, 12201, 12202, 12203, 12204, 12205, 12206, 12207, 12208, 12209}, {12201, 12204}));
      help1_->setVisible(true);
    } else if (group_ == 1 || (group_ == 2 && button_ <= 4)) {
      // Only the last help line depends on the button: in group 1, button 6 ends with message
      // 12212 and button 7 with 12213.
      const bool alt = button_ == 1 || button_ == 2 || button_ == 5 || button_ == 6 || button_ == 9 || button_ == 10;
      help2_->setText(lines({12210, 12211}, {}) + msg(alt ? 12212 : 12213) + QLatin1Char('\n'));
      help2_->setVisible(true);
    }
  }

  void edit_station_line() {
    if (getInfoUserFl()) return;
    apply_->setEnabled(true);
    modified_ = true;
    QListWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected()) return;
    if (text_->isChecked()) {
      int r = -1;
      // In Text mode a row holding a routine call is emptied first, so the user types new text
      // instead of altering the call's wording.
      if (dm::routine_test(item->text().toStdU16String(), &r)) {
        filling_ = true;
        item->setText(QString());
        filling_ = false;
      }
      if (isVisible()) list_->editItem(item);
    } else {
      int m = 0;
      if (choose_routine(&m) == IDOK) item->setText(q(dm::routine_line(dm::routine_of_message(m))));
    }
  }

  void end_station_line_edit() {
    QListWidgetItem* item = list_->currentItem();
    if (item && item->text().size() > 250) {
      // Setting the text raises itemChanged again; the flag stops this method from being called
      // from within itself.
      filling_ = true;
      item->setText(item->text().left(250));
      filling_ = false;
    }
    modified_ = true;
    if (!getInfoUserFl()) apply_->setEnabled(true);
  }

  void add_attribute_to_line() {
    QListWidgetItem* item = list_->currentItem();
    if (!text_->isChecked() || getInfoUserFl()) return;
    apply_->setEnabled(true);
    modified_ = true;
    wchar16 text[128] = {0};
    if (SelectAttribute(text) == 1 && item) {
      // The attribute is added at the end of the row in the form NC texts use: [GEN14] becomes
      // [DIS,GEN14]. The change signal is left on here, so end_station_line_edit also cuts this
      // longer text to 250 characters.
      item->setText(item->text() + QString::fromStdU16String(dm::nc_attribute_text(text)));
      list_->setCurrentItem(item);
      if (isVisible()) list_->editItem(item);
    }
  }

  // Writes the shown rows to the station and then the whole post to its file; true means that the
  // caller may go on. Unmodified rows return at once, so the file is not written again.
  bool save_station() {
    if (!modified_) return true;
    const int s = shown_station();
    if (s >= 0) {
      std::vector<std::u16string> rows;
      for (int r = 0; r < list_->count(); ++r) rows.push_back(list_->item(r)->text().toStdU16String());
      // The station is emptied and rebuilt from the list, because rows may have been added,
      // removed or moved. Empty rows drop out on the way: a, empty, b is stored as two lines.
      clear_station(s);
      for (const dm::StationLine& l : dm::station_lines(rows))
        add_station_blck(s, l.text.c_str(), l.is_routine ? 1 : 0, l.is_routine ? l.routine : -1);
      const std::u16string name = dm::box_name(1);
      // write_post counts posts from 0, one less than get_post_number. If writing fails, modified_
      // stays true, so OK tries again instead of passing as already saved.
      if (!write_post(0, get_post_number(0, name.c_str()) - 1, name.c_str())) {
        dm::say(12529, name);
        return false;
      }
    }
    modified_ = false;
    return true;
  }

  QComboBox* groups_;
  QListWidget* list_;
  QRadioButton *text_, *routine_;
  QPushButton *attr_, *ok_, *apply_;
  QLabel *help1_, *help2_;
  std::vector<QPushButton*> station_buttons_;
  // The station on show. group_ changes only after offer_to_save agrees, so it can restore the
  // combo box; button_ counts from 1, and -1 means that no station has been shown yet.
  int group_ = 0, button_ = -1;
  // filling_ is true while code changes the controls, so that their signals are not taken for
  // edits by the user.
  bool modified_ = false, filling_ = false;
};

}  // namespace

extern "C" int edit_ctrl_init_actions(int id) {
  if (!g_open) return 0;
  return g_open->line_command(id);
}

namespace dm {

int run_stations_dialog() {
  CPostStationsDlg d;
  return d.DoModal();
}

int routine_of_message(int message) {
  // Reverses the numbering of choose_routine: 12611 gives 3, and 12607 gives 12, as does every
  // other number outside 12608 to 12619.
  return message >= 12608 && message <= 12619 ? message - 12608 : 12;
}

}  // namespace dm

int choose_routine(int* message) {
  CRoutineListDlg d;
  const int r = d.DoModal();
  // The row is checked besides the result, and on this path *message is left untouched, so callers
  // must test for IDOK before using it.
  if (r != IDOK || d.routine < 0) return IDCANCEL;
  // Row 3 gives 12611 and row 11 gives 12619, while row 12 is the one that goes back to 12607. A
  // null pointer is allowed when only the result matters.
  if (message) *message = d.routine <= 11 ? 12608 + d.routine : 12607;
  return IDOK;
}

namespace dm {

}  // namespace dm
