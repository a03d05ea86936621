/*
 * Runs the modal window for changing an access code: three hidden fields feed a form object, which
 * decides whether the new code is taken. Each field hands its text to form_ when it is left, and
 * OnOK hands over all three again before asking form_.ok(). Both ways out blank the fields after
 * the form has been called. A static initialiser registers run_auth_dialog in setup::dialogs();
 * its callers get 1 for OK and 2 for any other ending.
 */
#include "dlg_auth.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "basekit.h"
#include "setupmod.h"
#include "corekit.h"

namespace {
// The fallback serves both a null pointer and an empty text, so a label is blank only when its
// fallback is blank too.
QString mess(long n, const char* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? QString::fromUtf16(t) : QString::fromUtf8(fallback);
}
}  // namespace

CAuthDlg::CAuthDlg(QWidget* parent) : VexoDlg(183, parent) {
  setWindowTitle(mess(113026, "Authorization For User And Info"));
  auto* g = new QGridLayout(this);
  auto* text = new QLabel(this);
  text->setWordWrap(true);
  setControlId(text, 14071);
  g->addWidget(text, 0, 0, 1, 2);
  auto field = [&](int id, int label_id, const QString& label, int row) {
    auto* l = new QLabel(label, this);
    setControlId(l, label_id);
    auto* e = new QLineEdit(this);
    // What is typed is hidden, and the lesson journal records no such field.
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(64);
    setControlId(e, id);
    connect(e, &QLineEdit::editingFinished, this, [this, e, id] { form_.fieldLeft(id, e->text().toStdU16String()); });
    g->addWidget(l, row, 0);
    g->addWidget(e, row, 1);
    return e;
  };
  old_ = field(setup::AuthCodeForm::kOld, 14075, mess(113027, "Enter Old Code"), 1);
  new_ = field(setup::AuthCodeForm::kNew, 14076, mess(113028, "Enter New Code"), 2);
  again_ = field(setup::AuthCodeForm::kAgain, 14077, mess(113028, "Enter New Code"), 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(mess(113029, "OK"), this);
  auto* cancel = new QPushButton(mess(113030, "Cancel"), this);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  g->addLayout(buttons, 4, 0, 1, 2);
  setControlId(ok_, IDOK);
  setControlId(cancel, IDCANCEL);
  connect(ok_, &QPushButton::clicked, this, &VexoDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &VexoDlg::reject);
}

bool CAuthDlg::OnInitDialog() {
  if (auto* text = qobject_cast<QLabel*>(control(14071))) text->setText(mess(99952, ""));
  form_.open();
  wipeFields();
  // A nonzero getInfoUserFl() leaves OK disabled while the fields and Cancel stay usable.
  ok_->setEnabled(getInfoUserFl() == 0);
  return true;
}

void CAuthDlg::wipeFields() {
  for (QLineEdit* e : {old_, new_, again_}) {
    // setText() and clear() do not emit editingFinished, so the blanking itself passes nothing to
    // form_.
    e->setText(QString(e->text().size(), QChar(u' ')));
    e->clear();
  }
}

bool CAuthDlg::OnOK() {
  // Fields filled without leaving them (a script) are taken now.
  form_.fieldLeft(setup::AuthCodeForm::kOld, old_->text().toStdU16String());
  form_.fieldLeft(setup::AuthCodeForm::kNew, new_->text().toStdU16String());
  form_.fieldLeft(setup::AuthCodeForm::kAgain, again_->text().toStdU16String());
  // The texts must be handed over before wipeFields() empties them. Any answer other than 1 ends
  // the dialog as cancelled, so DoModal() is not to report IDOK.
  const int r = form_.ok();
  wipeFields();
  if (r == 1) return true;
  endCancelled();
  return false;
}

void CAuthDlg::OnCancel() {
  form_.cancel();
  wipeFields();
}

namespace setup {
int run_auth_dialog() {
  CAuthDlg d;
  return d.DoModal() == IDOK ? 1 : 2;
}
}  // namespace setup

namespace {
// The screen's dialog takes the place of the headless runner at load.
const bool g_installed = [] {
  setup::dialogs().auth = setup::run_auth_dialog;
  return true;
}();
}  // namespace
