/*
 * Runs dialogs either for a user or from a queued script, both through DoModal(). DialogScript
 * keeps the queued steps, the automatic flag and the outcomes in one static object; DoModal()
 * takes the front step, runs OnInitDialog(), writes the step's fields through setControlText() and
 * then calls OnOK() or OnCancel(). With neither a step nor the automatic flag it goes to exec()
 * and waits for the user. Controls are reached by numeric id, so setControlId() has to register a
 * widget before a field can name it.
 */
#include "vexodlg.h"

#include <QLabel>

#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QSpinBox>
#include <QTextEdit>

#include "basekit.h"
#include "gridctrl.h"

namespace {
struct Script {
  std::deque<vxw::DialogStep> steps;
  bool automatic = false;
  std::vector<vxw::DialogOutcome> outcomes;
};
// A function static is built at first use, so the queue is ready even for calls made while other
// statics are being set up.
Script& script() {
  static Script s;
  return s;
}
}  // namespace

namespace vxw {
void DialogScript::push(DialogStep step) { script().steps.push_back(std::move(step)); }
void DialogScript::clear() {
  script().steps.clear();
  script().outcomes.clear();
}
size_t DialogScript::pending() { return script().steps.size(); }
void DialogScript::setAutomatic(bool on) { script().automatic = on; }
bool DialogScript::automatic() { return script().automatic; }
const std::vector<DialogOutcome>& DialogScript::outcomes() { return script().outcomes; }
void DialogScript::record(DialogOutcome o) { script().outcomes.push_back(std::move(o)); }

// Hands out the front step and removes it, whether or not it fits. A step for -1 fits any dialog.
// On a misfit, such as a step for 5998 when 5999 runs, it still returns true with no fields and ok
// false, so DoModal() cancels instead of waiting in exec().
bool DialogScript::take(int dialog_id, DialogStep& step, std::string& problem) {
  Script& s = script();
  if (s.steps.empty()) return false;
  step = s.steps.front();
  s.steps.pop_front();
  if (step.dialog_id != -1 && step.dialog_id != dialog_id) {
    // A script that expected another dialog must not fill this one.
    problem = "expected dialog " + std::to_string(step.dialog_id) + ", got " + std::to_string(dialog_id);
    step.fields.clear();
    step.ok = false;
  }
  return true;
}
}  // namespace vxw

VexoDlg::VexoDlg(int dialog_id, QWidget* parent) : QDialog(parent), dialog_id_(dialog_id) { setModal(true); }

void VexoDlg::setControlId(QWidget* w, int id) {
  if (w) controls_[id] = w;
}

QWidget* VexoDlg::control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// A list: "select r1,r2" selects rows (the first becomes the current one),
// "double r" double-clicks row r, "r=text" ends an edit of row r's text.
static bool scriptList(QListWidget* l, const QString& value) {
  auto row_ok = [l](int r) { return r >= 0 && r < l->count(); };
  if (value == QLatin1String("select") || value.startsWith(QLatin1String("select "))) {
    // "select" alone: nothing selected and no current row.
    l->clearSelection();
    l->setCurrentRow(-1);
    bool first = true;
    for (const QString& part : value.mid(6).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      const int r = part.trimmed().toInt(&ok);
      if (!ok || !row_ok(r)) return false;
      if (first) l->setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
      else l->item(r)->setSelected(true);
      first = false;
    }
    return true;
  }
  if (value.startsWith(QLatin1String("double "))) {
    bool ok = false;
    const int r = value.mid(7).trimmed().toInt(&ok);
    if (!ok || !row_ok(r)) return false;
    l->setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    emit l->itemDoubleClicked(l->item(r));
    return true;
  }
  const int eq = value.indexOf(QLatin1Char('='));
  bool ok = false;
  // The first = splits the value, so "2=A=B" gives row 2 the text A=B. With nothing before the =
  // there is no row, ok stays false and the value is refused.
  const int r = eq > 0 ? value.left(eq).trimmed().toInt(&ok) : -1;
  if (!ok || !row_ok(r)) return false;
  l->setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
  l->item(r)->setText(value.mid(eq + 1));
  return true;
}

// A table of whole rows: "select r" selects row r ("select" alone: none),
// "double r" double-clicks it.
static bool scriptTable(QTableWidget* t, const QString& value) {
  const bool dbl = value.startsWith(QLatin1String("double "));
  if (!dbl && value != QLatin1String("select") && !value.startsWith(QLatin1String("select "))) return false;
  const QString arg = value.mid(dbl ? 7 : 6).trimmed();
  t->clearSelection();
  t->setCurrentCell(-1, -1);
  // "select" alone has done its work once the selection is cleared, but a double-click needs a
  // row.
  if (arg.isEmpty()) return !dbl;
  bool ok = false;
  const int r = arg.toInt(&ok);
  if (!ok || r < 0 || r >= t->rowCount()) return false;
  t->setCurrentCell(r, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  t->selectRow(r);
  if (dbl) emit t->cellDoubleClicked(r, 0);
  return true;
}

// Finds the control's type by trying casts in turn and writes the value the way that type takes
// it. False means an unknown id or a value the control does not accept; DoModal() turns it into a
// problem.
bool VexoDlg::setControlText(int id, const QString& value) {
  QWidget* w = control(id);
  if (!w) return false;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(value);
    return true;
  }
  if (auto* l = qobject_cast<QLabel*>(w)) {
    // A static text the dialog fills (the names beside its buttons).
    l->setText(value);
    return true;
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    int i = c->findText(value);
    if (i >= 0) {
      c->setCurrentIndex(i);
      return true;
    }
    // An editable box takes any text, so "#3" is plain text there. The position form below is for
    // fixed lists, and an entry whose text matches was already chosen above.
    if (c->isEditable()) {
      c->setEditText(value);
      return true;
    }
    // "#n" chooses entry n of a box whose entries show images only.
    bool ok = false;
    const int n = value.startsWith(QLatin1Char('#')) ? value.mid(1).toInt(&ok) : -1;
    if (ok && n >= 0 && n < c->count()) {
      c->setCurrentIndex(n);
      return true;
    }
    return false;
  }
  // Asked before QTableWidget, whose cast a grid would pass as well; it would then get the row
  // commands instead of its cell syntax.
  if (auto* g = qobject_cast<CGridCtrl*>(w)) return g->ScriptCell(value);
  if (auto* l = qobject_cast<QListWidget*>(w)) return scriptList(l, value);
  if (auto* t = qobject_cast<QTableWidget*>(w)) return scriptTable(t, value);
  if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    // A report list: "double r" double-clicks row r.
    bool ok = false;
    const int r = value.startsWith(QLatin1String("double ")) ? value.mid(7).trimmed().toInt(&ok) : -1;
    if (!ok || r < 0 || r >= t->topLevelItemCount()) return false;
    t->setCurrentItem(t->topLevelItem(r));
    emit t->itemDoubleClicked(t->topLevelItem(r), 0);
    return true;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // A checkable push button (a tab-like group button) is pressed by "click" too.
    if (!b->isCheckable() || (qobject_cast<QPushButton*>(b) && value == QLatin1String("click"))) {
      // "click" presses a push button as the user does.
      if (value != QLatin1String("click") || !b->isEnabled()) return false;
      // The handlers run inside click(). One of them may end the dialog through done(), which
      // leaves its code for DoModal().
      b->click();
      return true;
    }
    b->setChecked(value == QLatin1String("1"));
    return true;
  }
  if (auto* s = qobject_cast<QSpinBox*>(w)) {
    bool ok = false;
    int v = value.toInt(&ok);
    // Checked here because setValue() would clamp without a word: with a maximum of 99, "120"
    // would turn into 99 and the script would seem to have worked.
    if (!ok || v < s->minimum() || v > s->maximum()) return false;
    s->setValue(v);
    return true;
  }
  if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
    bool ok = false;
    double v = value.toDouble(&ok);
    if (!ok || v < s->minimum() || v > s->maximum()) return false;
    s->setValue(v);
    return true;
  }
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
    t->setPlainText(value);
    return true;
  }
  if (auto* t = qobject_cast<QTextEdit*>(w)) {
    t->setPlainText(value);
    return true;
  }
  return false;
}

// Reads a control back as text; tables and trees give one line per row with tabs between the
// cells. An unknown id yields a null control, a cast of null is null, and so the result is an
// empty string.
QString VexoDlg::controlText(int id) const {
  QWidget* w = control(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* g = qobject_cast<CGridCtrl*>(w)) return g->Text();
  if (auto* t = qobject_cast<QTreeWidget*>(w)) {
    QStringList rows;
    for (int r = 0; r < t->topLevelItemCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < t->columnCount(); ++c) cells << t->topLevelItem(r)->text(c);
      rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\n'));
  }
  if (auto* t = qobject_cast<QTableWidget*>(w); t && !qobject_cast<CGridCtrl*>(w)) {
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < t->columnCount(); ++c) cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
      rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\n'));
  }
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    QStringList rows;
    for (int r = 0; r < l->count(); ++r) rows << l->item(r)->text();
    return rows.join(QLatin1Char('\n'));
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isCheckable() ? QString(b->isChecked() ? "1" : "0") : b->text();
  if (auto* s = qobject_cast<QSpinBox*>(w)) return QString::number(s->value());
  if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) return QString::number(s->value());
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  return {};
}

void VexoDlg::showEvent(QShowEvent* e) {
  // A window manager draws the title in bold beside the frame's icon and
  // buttons (each about a title bar high); a dialog narrower than that shows
  // its title clipped.
  QFont bold = font();
  bold.setBold(true);
  const int title = QFontMetrics(bold).horizontalAdvance(windowTitle());
  // Six title bar heights, each taken as at least 16: a bar of 24 gives 144, one of 10 gives 96.
  const int frame = 6 * std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 16);
  if (minimumWidth() < title + frame) setMinimumWidth(title + frame);
  QDialog::showEvent(e);
}

int VexoDlg::DoModal() {
  vxw::DialogStep step;
  std::string problem;
  bool scripted = vxw::DialogScript::take(dialog_id_, step, problem);
  if (!scripted && !vxw::DialogScript::automatic()) {
    if (!OnInitDialog()) return IDCANCEL;
    // A dialog that ends with a code of its own (done) answers that code.
    const int r = exec();
    return r == QDialog::Rejected ? IDCANCEL : r;
  }
  int result = IDCANCEL;
  if (OnInitDialog()) {
    // -1 stands for not ended, since 0 is a real code: QDialog::Rejected.
    scripted_end_ = -1;
    scripting_ = true;
    for (const auto& [id, value] : step.fields) {
      if (scripted_end_ >= 0) break;  // a pressed button ended the dialog
      if (!setControlText(id, value) && problem.empty())
        problem = "field " + std::to_string(id) + " does not take \"" + value.toStdString() + "\"";
    }
    scripting_ = false;
    // A button that ended the dialog wins over the step's ok and over an earlier problem, and
    // OnOK() is not called from here; the problem is still recorded.
    if (scripted_end_ >= 0) {
      result = scripted_end_ == QDialog::Rejected ? IDCANCEL : scripted_end_;
    } else if (problem.empty() && step.ok) {
      // Cleared first so that a set flag can only come from this OnOK(). False with the flag set
      // is a wanted cancel; false without it is a refusal and becomes a problem.
      end_cancelled_ = false;
      if (OnOK())
        result = IDOK;
      else if (end_cancelled_)
        end_cancelled_ = false;
      else
        problem = "the dialog refused its values";
    } else {
      OnCancel();
    }
  } else {
    problem = "the dialog did not open";
  }
  if (!problem.empty()) printc_f_dbg("scripted dialog %d: %s", dialog_id_, problem.c_str());
  // result() tells OK from the rest; a button's own code reaches the caller through the return
  // value and the outcome.
  setResult(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
  vxw::DialogScript::record({dialog_id_, result, problem});
  return result;
}

// QDialog's accept and reject end here too, so a scripted click on OK or Cancel is noticed like a
// button with its own code. The base call still hides the window.
void VexoDlg::done(int r) {
  if (scripting_) scripted_end_ = r;
  QDialog::done(r);
}

// OnOK() decides: true accepts, false leaves the dialog open, and false with end_cancelled_ set
// closes it as cancelled. That path calls QDialog::reject() directly, so OnCancel() does not run.
void VexoDlg::accept() {
  end_cancelled_ = false;
  if (OnOK()) {
    QDialog::accept();
  } else if (end_cancelled_) {
    end_cancelled_ = false;
    QDialog::reject();
  }
}

void VexoDlg::reject() {
  OnCancel();
  QDialog::reject();
}

// Return and Enter move to the next field instead of pressing the default button, as QDialog would
// do. With a push button or a multi-line edit in focus the key is left to QDialog; with no focus
// widget the casts give null and the focus moves on.
void VexoDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    QWidget* f = focusWidget();
    bool button = qobject_cast<QPushButton*>(f) != nullptr;
    bool multiline = qobject_cast<QPlainTextEdit*>(f) || qobject_cast<QTextEdit*>(f);
    if (!button && !multiline) {
      focusNextChild();
      e->accept();
      return;
    }
  }
  QDialog::keyPressEvent(e);
}
