// Macro (5154): the ten macros of the posts, one at a time, with their ten
// parameters; Modify Parameter (5156) changes one parameter. A value "*"
// (no default) is shown and kept as it is.
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "corekit.h"
#include "dialectmod.h"
#include "ncpost.h"
#include "vexodlg.h"

namespace {

QString msg(long n) { return QString::fromStdU16String(GetVexoMessage(n)); }
QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

// The name and value that Modify Parameter takes in and hands back.
QString g_par_name, g_par_value;

// The data travels through g_par_name and g_par_value: the constructor fills them, OnInitDialog
// copies them into the fields and OnOK stores the fields back. Cancel leaves them alone, which is
// how run_macro_param_dialog can hand back the old texts. The pair is shared, so a second dialog
// built while one is open would overwrite the first one's texts.
class CMacroParamDlg : public VexoDlg {
 public:
  CMacroParamDlg(const QString& name, const QString& value) : VexoDlg(5156) {
    g_par_name = name;
    g_par_value = value;
    setWindowTitle(QStringLiteral("Modify Parameter"));
    auto* g = new QGridLayout(this);
    name_ = new QLineEdit(this);
    value_ = new QLineEdit(this);
    name_->setMaxLength(64);
    value_->setMaxLength(64);
    setControlId(name_, 11042);
    setControlId(value_, 11044);
    g->addWidget(new QLabel(QStringLiteral("Parameter Name"), this), 0, 0);
    g->addWidget(name_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Default Value"), this), 1, 0);
    g->addWidget(value_, 1, 1);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setControlId(b->button(QDialogButtonBox::Ok), 1);
    setControlId(b->button(QDialogButtonBox::Cancel), 2);
    connect(b, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(b, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    g->addWidget(b, 2, 0, 1, 2);
    setMinimumWidth(360);
  }

 protected:
  bool OnInitDialog() override {
    name_->setText(g_par_name);
    value_->setText(g_par_value);
    return true;
  }
  bool OnOK() override {
    g_par_name = name_->text();
    g_par_value = value_->text();
    return true;
  }

 private:
  QLineEdit *name_, *value_;
};

// Edits one macro at a time. A changed name goes to memory as soon as the field is left, while
// parameter edits stay in the list until store_rows copies them; write_macro is called after that.
// n_ counts from 1, but the macro functions and buttons_ count from 0, hence the n_ - 1 in the
// calls.
class CPostMacroDlg : public VexoDlg {
 public:
  CPostMacroDlg() : VexoDlg(5154) {
    setWindowTitle(QStringLiteral("Macro"));
    auto* v = new QVBoxLayout(this);
    auto* buttons = new QGridLayout;
    for (int n = 1; n <= ncpost::kMacros; ++n) {
      auto* b = new QPushButton(QStringLiteral("Macro%1").arg(n), this);
      b->setCheckable(true);
      // Push buttons in a Qt dialog are auto-default, so without this Enter in the name field
      // could press a macro button.
      b->setAutoDefault(false);
      setControlId(b, 11020 + n);
      connect(b, &QPushButton::clicked, this, [this, n] { macro_button(n); });
      // Five buttons to a row: n = 6 lands in row 1, column 0, with control id 11026.
      buttons->addWidget(b, (n - 1) / 5, (n - 1) % 5);
      buttons_.push_back(b);
    }
    v->addLayout(buttons);
    auto* row = new QHBoxLayout;
    number_ = new QLabel(this);
    setControlId(number_, 11032);
    name_ = new QLineEdit(this);
    name_->setMaxLength(64);
    setControlId(name_, 11033);
    row->addWidget(number_);
    row->addWidget(name_, 1);
    v->addLayout(row);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionResizeMode(QHeaderView::Stretch);
    setControlId(list_, 11031);
    v->addWidget(list_, 1);
    auto* box = dm::edit_buttons(this, &ok_, &apply_, [this] { apply(); });
    v->addWidget(box);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { edit_row(); });
    connect(name_, &QLineEdit::editingFinished, this, [this] { name_left(); });
    resize(560, 480);
  }

 protected:
  bool OnInitDialog() override {
    for (int i = 0; i < ncpost::kMacros; ++i) buttons_[size_t(i)]->setText(q(get_macro_name(i)));
    // A macro without a name gets a caption such as "Macro4" on its button only; its stored name
    // stays empty.
    for (int i = 0; i < ncpost::kMacros; ++i)
      if (buttons_[size_t(i)]->text().isEmpty()) buttons_[size_t(i)]->setText(QStringLiteral("Macro%1").arg(i + 1));
    list_->setHeaderLabels({msg(103203), msg(103204)});
    show_macro(1);
    if (getInfoUserFl()) {
      ok_->setEnabled(false);
      apply_->setEnabled(false);
    }
    return true;
  }
  bool OnOK() override {
    if (getInfoUserFl()) return false;
    name_left();
    // The rows are stored whether or not modified_ is set, and after name_left, so that a name
    // still being typed is included. If the write fails, the edits remain in memory.
    store_rows();
    if (!write_macro()) {
      dm::say(12533);
      return false;
    }
    return true;
  }
  void OnCancel() override {
    // name_left and apply may already have changed the macros in memory, so Cancel drops them and
    // reads them again.
    macro_free();
    read_macro();
  }

 private:
  // Runs when the name field is left and again before OK, Apply and a change of macro. Once the
  // stored name equals the trimmed text, a further call returns early and does not set modified_.
  void name_left() {
    // A read-only user's edit changes nothing, not even in memory.
    if (getInfoUserFl() || n_ < 1) {
      if (n_ >= 1) name_->setText(q(get_macro_name(n_ - 1)));
      return;
    }
    const std::u16string t = name_->text().trimmed().toStdU16String();
    if (t == get_macro_name(n_ - 1)) return;
    apply_->setEnabled(true);
    modified_ = true;
    change_macro_name(n_ - 1, t.c_str());
    buttons_[size_t(n_ - 1)]->setText(name_->text().trimmed());
  }

  // True when the dialog may move to another macro. A negative answer stays, 1 saves and moves on
  // only if apply succeeds, and other answers move on without storing the rows.
  bool offer_to_save() {
    if (getInfoUserFl() || n_ < 1 || !modified_) return true;
    const int a = bk::ui_host().question(GetVexoMessage(100800), 3, 1);
    if (a < 0) return false;
    if (a == 1) return apply();
    return true;
  }

  void macro_button(int n) {
    // Must come before the question: a name just typed sets modified_ here, and offer_to_save
    // looks at that flag.
    name_left();
    if (!offer_to_save()) {
      // The click has already toggled the checkable button, so a refused change has to put the
      // check marks back on macro n_.
      for (int i = 1; i <= ncpost::kMacros; ++i) buttons_[size_t(i - 1)]->setChecked(i == n_);
      return;
    }
    show_macro(n);
  }

  void show_macro(int n) {
    n_ = n;
    name_->setText(buttons_[size_t(n - 1)]->text());
    // The field must end up with the stored name, even an empty one whose button reads "Macro4".
    // Otherwise name_left would see a difference and store the caption as the name.
    if (q(get_macro_name(n - 1)) != name_->text()) name_->setText(q(get_macro_name(n - 1)));
    number_->setText(QStringLiteral("%1%2").arg(QStringLiteral("Macro")).arg(n));
    for (int i = 1; i <= ncpost::kMacros; ++i) buttons_[size_t(i - 1)]->setChecked(i == n);
    modified_ = false;
    list_->clear();
    for (int i = 0; i < ncpost::kMacroParams; ++i) {
      // Row i stands for parameter i, and store_rows writes back by row position, so the list must
      // not be sorted.
      auto* item = new QTreeWidgetItem(list_);
      item->setText(0, q(get_macro_par_name(n - 1, i)));
      item->setText(1, q(n_get_macro_par_val(n - 1, i, 0)));
    }
  }

  void store_rows() {
    if (n_ < 1) return;
    for (int i = 0; i < ncpost::kMacroParams && i < list_->topLevelItemCount(); ++i) {
      const std::u16string a = list_->topLevelItem(i)->text(0).toStdU16String();
      const std::u16string b = list_->topLevelItem(i)->text(1).toStdU16String();
      change_par_macro_name(n_ - 1, i, a.c_str());
      change_par_macro_val(n_ - 1, i, b.c_str());
    }
  }

  bool apply() {
    if (getInfoUserFl()) return false;
    name_left();
    // With nothing modified this succeeds without writing. After a failed write modified_ stays
    // set, so the next Apply tries again.
    if (modified_) {
      store_rows();
      if (!write_macro()) {
        dm::say(12533);
        return false;
      }
    }
    modified_ = false;
    return true;
  }

  void edit_row() {
    if (getInfoUserFl()) return;
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    std::u16string name = item->text(0).toStdU16String(), value = item->text(1).toStdU16String();
    // The result needs no test, because after Cancel the same two texts come back.
    dm::run_macro_param_dialog(&name, &value);
    item->setText(0, q(name));
    item->setText(1, q(value));
    apply_->setEnabled(true);
    modified_ = true;
  }

  std::vector<QPushButton*> buttons_;
  QLabel* number_;
  QLineEdit* name_;
  QTreeWidget* list_;
  QPushButton *ok_, *apply_;
  int n_ = -1;
  bool modified_ = false;
};

}  // namespace

namespace dm {

int run_macro_dialog() {
  CPostMacroDlg d;
  return d.DoModal();
}

int run_macro_param_dialog(std::u16string* name, std::u16string* value) {
  CMacroParamDlg d(name ? q(*name) : QString(), value ? q(*value) : QString());
  const int r = d.DoModal();
  // After OK the edited texts, after Cancel the ones handed in.
  if (name) *name = g_par_name.toStdU16String();
  if (value) *value = g_par_value.toStdU16String();
  return r;
}

}  // namespace dm
