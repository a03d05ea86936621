#include "pavedlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "pave_order.h"

CPaveDlg::CPaveDlg(QWidget* parent) : VexoDlg(kId, parent) {
  setWindowTitle(QStringLiteral("Pave"));
  auto* top = new QVBoxLayout(this);
  auto pair = [&](int id1, const char* t1, int id2, const char* t2, QRadioButton** b1, QRadioButton** b2) {
    auto* box = new QGroupBox(this);
    auto* l = new QVBoxLayout(box);
    auto* g = new QButtonGroup(box);
    *b1 = new QRadioButton(QString::fromUtf8(t1), box);
    *b2 = new QRadioButton(QString::fromUtf8(t2), box);
    for (QRadioButton* b : {*b1, *b2}) {
      g->addButton(b);
      l->addWidget(b);
    }
    setControlId(*b1, id1);
    setControlId(*b2, id2);
    top->addWidget(box);
  };
  pair(12561, "Horizontal and Vertical Pave", 12562, "Directional Pave", &hv_, &dir_);
  pair(12563, "Horizontal Priority", 12564, "Vertical Priority", &hfirst_, &vfirst_);
  auto* box = new QGroupBox(this);
  auto* l = new QVBoxLayout(box);
  // Alone in its group: once set, a click keeps it set.
  brk_ = new QRadioButton(QStringLiteral("Break Group Pave"), box);
  (new QButtonGroup(box))->addButton(brk_);
  l->addWidget(brk_);
  setControlId(brk_, 12566);
  top->addWidget(box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  setControlId(buttons->button(QDialogButtonBox::Ok), 1);
  setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
  top->addWidget(buttons);
}

bool CPaveDlg::OnInitDialog() {
  packmod::pave::pave_options() = packmod::pave::PaveOptions{};
  const packmod::pave::PaveOptions& o = packmod::pave::pave_options();
  hv_->setChecked(o.horizontal_vertical != 0);
  dir_->setChecked(o.directional != 0);
  hfirst_->setChecked(o.horizontal_first != 0);
  vfirst_->setChecked(o.vertical_first != 0);
  brk_->setChecked(o.break_group != 0);
  return true;
}

bool CPaveDlg::OnOK() {
  packmod::pave::PaveOptions& o = packmod::pave::pave_options();
  o.horizontal_vertical = dir_->isChecked() ? 0 : 1;
  o.directional = 1 - o.horizontal_vertical;
  o.horizontal_first = vfirst_->isChecked() ? 0 : 1;
  o.vertical_first = 1 - o.horizontal_first;
  // The break flag is only ever set by the dialog, never cleared.
  o.break_group = brk_->isChecked() ? 1 : o.break_group;
  return true;
}

int n_pave_dialog(int* kind, int* priority, int* group) {
  // The options go back to the defaults on every opening, also when the
  // dialog is cancelled.
  packmod::pave::pave_options() = packmod::pave::PaveOptions{};
  CPaveDlg dlg;
  const int result = dlg.DoModal();
  if (result == IDOK) n_pave_options(kind, priority, group);
  return result;
}
