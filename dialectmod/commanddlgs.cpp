// The command table dialogs: Commands of the post (5188, fifteen groups) and
// of the pre (5189, three groups). A group change keeps the shown group's
// edits in the loaded definition; Apply and OK write the definition; Cancel
// reads it again from its file, which drops every edit not yet applied.
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QResizeEvent>
#include <QShowEvent>

#include "commandgrid.h"
#include "corekit.h"
#include "dialectmod.h"
#include "gridctrl.h"
#include "ncpost.h"
#include "postrows.h"

namespace {

// Shows the command groups of the loaded post or pre in a grid, one group at a time. A group
// button leads to select_command_group, which reads edited cells back into the loaded definition
// before show_group fills the grid anew. Apply and OK go through apply_command_group, which also
// writes the definition under the name in the box. group_, rows_ and the grid must describe the
// same group, so show_group sets them together. While getInfoUserFl() is true, nothing is read
// back or written.
QString msg(long n) { return QString::fromStdU16String(GetVexoMessage(n)); }

// Entry g - 1 belongs to group g, and g is passed on to the grid engine, so the order is fixed. A
// caption stays only where OnInitDialog gets an empty message.
const char* const kPostGroups[] = {"General Commands",  "Motion Commands",       "Axis Commands",
                                   "Feed Commands",     "Messages Commands",     "Compensation Commands",
                                   "Height Sensor Commands", "Corner Commands",  "Tool Change Commands",
                                   "Pre Leadin Commands",    "Bevel Commands",   "Bevel Computed Attributes",
                                   "Bevel Parameters",  "Customized Post",       "Tube Commands"};
const char* const kPreGroups[] = {"General Commands", "Motion Commands", "Tool Commands"};

class CCommandsDlg : public CGridCtrlDlg {
 public:
  CCommandsDlg(int id, int post) : CGridCtrlDlg(id, nullptr), post_(post) {
    setWindowTitle(QStringLiteral("Commands"));
    CGridCtrl::RegisterWindowClass(get_RC());
    // The group buttons left of the grid, the dialog's buttons below.
    auto* outer = new QVBoxLayout(this);
    auto* left = new QVBoxLayout;
    const int groups = post ? 15 : 3;
    for (int g = 1; g <= groups; ++g) {
      auto* b = new QPushButton(QString::fromLatin1(post ? kPostGroups[g - 1] : kPreGroups[g - 1]), this);
      b->setCheckable(true);
      // Buttons in a dialog are auto-default in Qt; without this, Enter could press a group
      // button.
      b->setAutoDefault(false);
      // Post groups get ids 10761 to 10775, pre groups 10871 to 10873. The next post id, 10776, is
      // already the Apply button's.
      setControlId(b, (post ? 10760 : 10870) + g);
      connect(b, &QPushButton::clicked, this, [this, g] { select_command_group(g); });
      buttons_.push_back(b);
      left->addWidget(b);
    }
    left->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(grid(), 1);
    outer->addLayout(body, 1);
    auto* box = dm::edit_buttons(this, &ok_, &apply_, [this] { apply_command_group(); });
    outer->addWidget(box);
    // An edit counts from its start, even if the text ends up the same; read_command_grid compares
    // the texts later and stores only real differences.
    grid()->onBeginEdit = [this](int, int) {
      if (!getInfoUserFl()) {
        modified_ = true;
        apply_->setEnabled(true);
      }
      return true;
    };
    grid()->onButton = [this](int row, int) { attribute_button(row); };
    resize(760, 560);
  }

 protected:
  bool OnInitDialog() override {
    for (int g = 1; g <= int(buttons_.size()); ++g) {
      const int m = post_ ? n_inq_com_nmess(g + 2) : n_inq_pre_com_nmess(g + 1);
      const QString t = msg(m);
      if (!t.isEmpty()) buttons_[size_t(g - 1)]->setText(t);
    }
    show_group(1);
    if (getInfoUserFl()) {
      ok_->setEnabled(false);
      apply_->setEnabled(false);
    }
    // Must follow show_group(1), because general_position reads the grid. Later choices are held
    // against this position before the user is asked.
    if (post_) remembered_ = general_position();
    return true;
  }
  bool OnOK() override {
    if (getInfoUserFl()) return false;
    return apply_command_group();
  }
  // The columns share the grid's width once the dialog has its size.
  void resizeEvent(QResizeEvent* e) override {
    CGridCtrlDlg::resizeEvent(e);
    OnExpandToFitCol();
  }
  void showEvent(QShowEvent* e) override {
    CGridCtrlDlg::showEvent(e);
    OnExpandToFitCol();
  }
  void OnCancel() override {
    // Group changes have already put edits into the loaded definition, so closing the dialog alone
    // would leave them there.
    const std::u16string name = dm::box_name(post_);
    wchar16 buf[66] = {0};
    int ignored = 0;
    if (post_) n_repost(get_post_number(0, name.c_str()), buf);
    else n_readpre(get_post_number(1, name.c_str()), buf, &ignored);
  }

 private:
  // The grid row (from 1) of an item of the shown group, 0 when not shown.
  int row_of(int item) const {
    // Grid row 0 holds the headers, so model index 0 is grid row 1.
    for (int i = 0; i < rows_.size(); ++i)
      if (rows_.items[size_t(i)] == item) return i + 1;
    return 0;
  }
  // Looks at the cell, not the definition, so an edit not yet read back counts. An item without a
  // row answers none. GetParamsEnum takes items from 0, hence item - 1.
  int position_of_row(int item, int none) const {
    const int r = row_of(item);
    if (!r) return none;
    std::vector<std::u16string> list;
    GetParamsEnum(group_, item - 1, list, post_);
    return dm::choice_position(list, grid()->GetItemText(r, 1).toStdU16String(), none);
  }
  int general_position() const {
    if (group_ != 1) return 0;
    return position_of_row(2, 0);
  }
  // Changes only the cell; the definition gets the choice at the next read_back. An item without a
  // row or without choices is left alone.
  void first_choice(int item) {
    const int r = row_of(item);
    if (!r) return;
    std::vector<std::u16string> list;
    GetParamsEnum(group_, item - 1, list, post_);
    if (!list.empty()) grid()->SetItemText(r, 1, QString::fromStdU16String(list[0]));
  }

  // Fills from the loaded definition, so cell edits not read back before this call are lost.
  void show_group(int g) {
    // A click toggles a checkable button by itself, so all marks are cleared first; only the post
    // dialog then marks the shown group.
    for (QPushButton* b : buttons_) b->setChecked(false);
    modified_ = false;
    group_ = g;
    QPushButton* b = buttons_[size_t(g - 1)];
    const std::u16string title = post_ && g == 9 ? std::u16string(GetVexoMessage(12786)) : b->text().toStdU16String();
    if (post_) b->setChecked(true);
    dm::load_command_group(grid(), title, rows_, g, post_);
    OnExpandToFitCol();
  }

  // True on a corner/feed conflict of the shown group (said to the user; the
  // checked row goes back to its first choice).
  bool conflict() {
    if (!post_ || (group_ != 8 && group_ != 4)) return false;
    const int item = group_ == 8 ? 1 : 11;
    const int p = position_of_row(item, 0);
    // Position of item 1 in group 4, or 2 when that item has no row; group 8 passes 0.
    const int q = group_ == 4 ? position_of_row(1, 2) : 0;
    // Only one of the two groups is in the grid, so stored values are passed as well. Tables are
    // group + 2: table 6 is group 4 and table 10 is group 8.
    if (!dm::exclusivity_conflict(group_, p, q, n_inq_com_int_val(6, 11), n_inq_com_int_val(6, 1),
                                  n_inq_com_int_val(10, 1)))
      return false;
    cd_message(1, 12846);
    first_choice(item);
    // After this, a group change redraws the group from the definition, while Apply leaves the
    // other edited cells in the grid.
    modified_ = false;
    return true;
  }

  // Reads the shown group back into the definition; false when a cell was
  // refused (said, the group stays shown).
  bool read_back() {
    int bad = 0;
    if (!dm::read_command_grid(grid(), rows_, group_, post_, &bad)) {
      // bad is a grid row, so column 0 gives the label of the refused cell; 0 means no row was
      // named.
      const std::u16string label = bad > 0 ? grid()->GetItemText(bad, 0).trimmed().toStdU16String() : u"";
      dm::say(12328, label);
      return false;
    }
    return true;
  }

  bool write() {
    const std::u16string name = dm::box_name(post_);
    const int n = get_post_number(post_ ? 0 : 1, name.c_str());
    // get_post_number counts from 1 and the writers take an index from 0: number 3 is written as
    // 2.
    const int ok = post_ ? write_post(0, n - 1, name.c_str()) : write_pre(0, n - 1, name.c_str());
    if (!ok) {
      dm::say(12529, name);
      return false;
    }
    modified_ = false;
    return true;
  }

  // Apply: the checks, the grid read back, the definition written.
  bool apply_command_group() {
    if (getInfoUserFl()) return false;
    if (group_ > 0 && modified_) {
      if (conflict()) return false;
      if (post_ && group_ == 1) {
        const int p = general_position();
        // Any answer but 1 puts item 2 back to its first choice, and saving goes on with that.
        if (dm::general_needs_question(p, remembered_) && AreYouSureNoDlg(GetVexoMessage(12658)) != 1)
          first_choice(2);
      }
    }
    // Runs even when modified_ is false: show_group clears the flag, yet groups left earlier may
    // have edits in the loaded definition that still need writing.
    if (!read_back()) return false;
    // A failed write returns before the refill, so edited cells still differ from rows_.shown and
    // the next Apply stores them again.
    if (!write()) return false;
    // Rows now show what is stored.
    for (int i = 0; i < rows_.size(); ++i) dm::fill_command_row(grid(), i, rows_, group_, post_);
    return true;
  }

  // Only a group with a started edit is checked and read back. A conflict redraws the current
  // group, and a refused cell keeps it as it is; in both cases the user stays there.
  void select_command_group(int g) {
    if (!getInfoUserFl() && group_ > 0 && modified_) {
      if (conflict()) {
        show_group(group_);
        return;
      }
      if (post_ && group_ == 1) {
        const int p = general_position();
        if (dm::general_needs_question(p, remembered_) && AreYouSureNoDlg(GetVexoMessage(12658)) != 1)
          first_choice(2);
      }
      if (!read_back()) {
        // Undoes the toggle of the click. Unchecking comes first, so the mark survives when the
        // clicked group is the shown one.
        buttons_[size_t(g - 1)]->setChecked(false);
        if (post_) buttons_[size_t(group_ - 1)]->setChecked(true);
        return;
      }
      apply_->setEnabled(true);
    }
    show_group(g);
  }

  void attribute_button(int row) {
    if (getInfoUserFl()) return;
    wchar16 text[128] = {0};
    if (SelectAttribute(text) != 1) return;
    grid()->SetItemText(row, 1, grid()->GetItemText(row, 1) + QString::fromStdU16String(dm::nc_attribute_text(text)));
    // The text was appended by code rather than typed, so the edit is flagged here.
    modified_ = true;
    apply_->setEnabled(true);
  }

  int post_;
  // Counted from 1; -1 until show_group first runs.
  int group_ = -1;
  bool modified_ = false;
  int remembered_ = 0;
  // Also keeps the texts the cells were filled with, against which read_command_grid finds the
  // edits.
  dm::RowModel rows_;
  std::vector<QPushButton*> buttons_;
  QPushButton *ok_ = nullptr, *apply_ = nullptr;
};

class CPostCommandsDlg : public CCommandsDlg {
 public:
  CPostCommandsDlg() : CCommandsDlg(5188, 1) {}
};
class CPreCommandsDlg : public CCommandsDlg {
 public:
  CPreCommandsDlg() : CCommandsDlg(5189, 0) {}
};

}  // namespace

namespace dm {

int run_commands_dialog(int post) {
  if (post) {
    CPostCommandsDlg d;
    return d.DoModal();
  }
  CPreCommandsDlg d;
  return d.DoModal();
}

// The box is a child of dlg and dlg is the context of the connections, so on_apply may capture the
// dialog. Its result is not used: a refused Apply just leaves the dialog open.
QDialogButtonBox* edit_buttons(VexoDlg* dlg, QPushButton** ok, QPushButton** apply, std::function<void()> on_apply) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, dlg);
  *ok = box->button(QDialogButtonBox::Ok);
  *apply = box->button(QDialogButtonBox::Apply);
  dlg->setControlId(*ok, 1);
  dlg->setControlId(box->button(QDialogButtonBox::Cancel), 2);
  dlg->setControlId(*apply, 10776);
  QObject::connect(box, &QDialogButtonBox::accepted, dlg, &VexoDlg::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dlg, &VexoDlg::reject);
  QObject::connect(*apply, &QPushButton::clicked, dlg, std::move(on_apply));
  return box;
}

}  // namespace dm
