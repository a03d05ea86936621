/*
 * Puts widgets around a ConfigForm, which holds all the state: configuration names, folder texts
 * and which buttons are usable. Each user action calls one method of form_ and then fill(), which
 * redraws everything from the form, so a text the form refused is replaced by the one it kept.
 * Apply and OK first collect edits that were not reported yet. A static initialiser registers
 * run_config_dialog in setup::dialogs().
 */
#include "dlg_config.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "basekit.h"
#include "setupmod.h"
#include "corekit.h"
#if __has_include("vexowidgets.h")
#include "vexowidgets.h"
#define SETUP_HAS_BROWSE 1
#endif

namespace {
QString mess(long n) { return QString::fromUtf16(GetVexoMessage(n)); }
QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }
}  // namespace

CConfigDlg::CConfigDlg(QWidget* parent) : VexoDlg(169, parent) {
  setWindowTitle(mess(113031));
  auto* g = new QGridLayout(this);
  combo_ = new QComboBox(this);
  setControlId(combo_, setup::ConfigForm::kCombo);
  new_ = new QPushButton(mess(113032), this);
  rename_ = new QPushButton(mess(113033), this);
  delete_ = new QPushButton(mess(113034), this);
  setControlId(new_, setup::ConfigForm::kNew);
  setControlId(rename_, setup::ConfigForm::kRename);
  setControlId(delete_, setup::ConfigForm::kDelete);
  auto* top = new QHBoxLayout;
  top->addWidget(combo_, 1);
  top->addWidget(new_);
  top->addWidget(rename_);
  top->addWidget(delete_);
  g->addLayout(top, 0, 0, 1, 3);
  user_ = new QLabel(this);
  program_ = new QLabel(this);
  setControlId(user_, 17552);
  setControlId(program_, 17553);
  g->addWidget(new QLabel(mess(113036), this), 1, 0);
  g->addWidget(user_, 1, 1, 1, 2);
  g->addWidget(new QLabel(mess(113037), this), 2, 0);
  g->addWidget(program_, 2, 1, 1, 2);
  // Control ids and captions are computed from the folder number: folder 2 has edit 17554, button
  // 17532 and message 113042, and stands in grid row 3. The numbers leave room up to folder 17
  // only, since browseOf(18) would be 17548, the id of Apply.
  for (int i = 2; i < VXF_COUNT; ++i) {
    const int row = i + 1;
    g->addWidget(new QLabel(mess(113040 + i), this), row, 0);
    auto* e = new QLineEdit(this);
    edits_[size_t(i)] = e;
    setControlId(e, setup::ConfigForm::editOf(i));
    g->addWidget(e, row, 1);
    auto* b = new QPushButton(QStringLiteral("..."), this);
    b->setAutoDefault(false);
    setControlId(b, setup::ConfigForm::browseOf(i));
    g->addWidget(b, row, 2);
    if (i == VXF_3DVIEWER) {
      // The 3D viewer's folder is kept as it is: neither shown nor taken.
      e->setEnabled(false);
      b->setEnabled(false);
      continue;
    }
    connect(e, &QLineEdit::editingFinished, this, [this, e, i] {
      // Texts that fill() is writing come from the form and must not be sent back to it as if they
      // had been typed.
      if (filling_) return;
      form_.folderEdited(i, e->text().toStdU16String());
      fill();
    });
#ifdef SETUP_HAS_BROWSE
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (Browse(this, setup::ConfigForm::editOf(i), i, 1) != 1) return;
      // The path is read from the edit, so Browse must have written it there when it answers 1.
      // Any other answer leaves the form untouched.
      form_.folderBrowsed(i, edits_[size_t(i)]->text().toStdU16String());
      fill();
    });
#else
    b->setEnabled(false);
#endif
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(mess(113029), this);
  auto* cancel = new QPushButton(mess(113030), this);
  apply_ = new QPushButton(mess(113035), this);
  // An auto-default button in a QDialog can be pressed by Enter typed in an edit; with this off,
  // leaving a folder with Enter does not also start New or Delete.
  for (QPushButton* b : {ok_, cancel, apply_, new_, rename_, delete_}) b->setAutoDefault(false);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  buttons->addWidget(apply_);
  g->addLayout(buttons, VXF_COUNT + 1, 0, 1, 3);
  setControlId(ok_, IDOK);
  setControlId(cancel, IDCANCEL);
  setControlId(apply_, setup::ConfigForm::kApply);
  connect(ok_, &QPushButton::clicked, this, &VexoDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &VexoDlg::reject);
  connect(apply_, &QPushButton::clicked, this, [this] {
    // Texts set without leaving the field have sent no editingFinished, so they are collected
    // before the form applies.
    takeEdits();
    form_.config_apply();
    fill();
  });
  connect(new_, &QPushButton::clicked, this, [this] {
    form_.new_configuration();
    fill();
  });
  connect(rename_, &QPushButton::clicked, this, [this] {
    form_.rename_configuration();
    fill();
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    form_.delete_configuration();
    fill();
  });
  // One handler switches: a selection made with the keys or the mouse.
  connect(combo_, &QComboBox::activated, this, [this](int index) {
    // activated comes from a choice by the user and not from setCurrentIndex(), so the refill
    // below does not start a second switch.
    form_.switch_configuration(index);
    fill();
  });
  resize(640, 0);
}

bool CConfigDlg::OnInitDialog() {
  form_.open();
  fill();
  return true;
}

void CConfigDlg::fill() {
  filling_ = true;
  combo_->clear();
  for (const auto& n : form_.entries()) combo_->addItem(qs(n));
  combo_->setCurrentIndex(form_.selection());
  user_->setText(qs(form_.folder(VXF_USER)));
  program_->setText(qs(form_.folder(VXF_PROGRAM)));
  // Folders 0 and 1 are the labels above; the loop stops at 16, the last folder the form lets the
  // user edit.
  for (int i = 2; i <= 16; ++i) edits_[size_t(i)]->setText(qs(form_.folder(i)));
  apply_->setEnabled(form_.applyEnabled());
  for (QPushButton* b : {ok_, new_, rename_, delete_}) b->setEnabled(!form_.locked());
  filling_ = false;
}

void CConfigDlg::takeEdits() {
  for (int i = 2; i <= 16; ++i) {
    const std::u16string t = edits_[size_t(i)]->text().toStdU16String();
    // Only a text that differs from the form's goes through folderEdited, so unchanged folders are
    // not checked again and raise no question. A refused text is simply dropped here, as the form
    // keeps its own.
    if (t != form_.folder(i)) form_.folderEdited(i, t);
  }
}

bool CConfigDlg::setControlText(int id, const QString& value) {
  QWidget* w = control(id);
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    if (!b->isEnabled() || (value != QLatin1String("1") && value != QLatin1String("click"))) return false;
    b->click();
    return true;
  }
  if (w == combo_) {
    const int i = combo_->findText(value);
    if (i < 0) return false;
    combo_->setCurrentIndex(i);
    // setCurrentIndex() alone does not emit activated, so it is emitted by hand to run the same
    // switch as a user's choice.
    emit combo_->activated(i);
    return true;
  }
  if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isEnabled()) {
    e->setText(value);
    // setText() does not emit editingFinished either. The answer is true even if the form refuses
    // the folder, because it only says that the control took the text.
    emit e->editingFinished();
    return true;
  }
  return VexoDlg::setControlText(id, value);
}

bool CConfigDlg::OnOK() {
  // Disabling ok_ stops only the button; this test covers other calls of accept(). A locked form
  // is cancelled instead of applied, and the dialog ends as cancelled.
  if (form_.locked()) {
    endCancelled();
    OnCancel();
    return false;
  }
  takeEdits();
  form_.ok();
  return true;
}

void CConfigDlg::OnCancel() { form_.cancel(); }

namespace setup {
int run_config_dialog() {
  CConfigDlg d;
  return d.DoModal() == IDOK ? 1 : 2;
}
}  // namespace setup

namespace {
// The screen's dialog takes the place of the headless runner at load.
const bool g_installed = [] {
  setup::dialogs().config = setup::run_config_dialog;
  return true;
}();
}  // namespace
