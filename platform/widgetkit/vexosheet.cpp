#include "vexosheet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

// ---------------------------------------------------------------- page

VexoPropertyPage::VexoPropertyPage(int dialog_id, const QString& title, QWidget* parent)
    : QWidget(parent), dialog_id_(dialog_id) {
  setWindowTitle(title);
}

void VexoPropertyPage::SetModified(bool changed) {
  modified_ = changed;
  if (sheet_) sheet_->pageModified();
}

void VexoPropertyPage::setControlId(QWidget* w, int id) {
  if (!w) return;
  if (!controls_.count(id)) ids_.push_back(id);
  controls_[id] = w;
  if (sheet_) sheet_->setControlId(w, id);
}

QWidget* VexoPropertyPage::control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

bool VexoPropertyPage::openPage() {
  if (opened_) return true;
  opened_ = true;
  return OnInitDialog();
}

void VexoPropertyPage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    QWidget* f = focusWidget();
    const bool multiline = qobject_cast<QPlainTextEdit*>(f) || qobject_cast<QTextEdit*>(f);
    if (f && isAncestorOf(f) && !qobject_cast<QAbstractButton*>(f) && !multiline) {
      // The field is left (its text is taken) and the next one gets the focus.
      focusNextChild();
      e->accept();
      return;
    }
  }
  QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- sheet

VexoPropertySheet::VexoPropertySheet(int dialog_id, const QString& caption, QWidget* parent)
    : VexoDlg(dialog_id, parent) {
  setWindowTitle(caption);
  auto* v = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  v->addWidget(tabs_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(tr("OK"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  apply_ = new QPushButton(tr("Apply"), this);
  for (QPushButton* b : {ok_, cancel_, apply_}) {
    // Enter on a button reaches the sheet, which runs OK once.
    b->setAutoDefault(false);
    b->setDefault(false);
    buttons->addWidget(b);
  }
  v->addLayout(buttons);
  apply_->setEnabled(false);
  setControlId(ok_, IDOK);
  setControlId(cancel_, IDCANCEL);
  setControlId(apply_, ID_APPLY_NOW);
  connect(ok_, &QPushButton::clicked, this, &VexoDlg::accept);
  connect(cancel_, &QPushButton::clicked, this, &VexoDlg::reject);
  connect(apply_, &QPushButton::clicked, this, [this] { OnApplyNow(); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
    if (VexoPropertyPage* p = page(i)) p->openPage();
  });
}

void VexoPropertySheet::AddPage(VexoPropertyPage* p) {
  if (!p) return;
  p->sheet_ = this;
  pages_.push_back(p);
  for (int id : p->controlIds()) setControlId(p->control(id), id);
  const bool quiet = tabs_->signalsBlocked();
  tabs_->blockSignals(true);  // pages open when the sheet shows them
  tabs_->addTab(p, p->windowTitle());
  tabs_->blockSignals(quiet);
}

VexoPropertyPage* VexoPropertySheet::activePage() const { return page(tabs_->currentIndex()); }
int VexoPropertySheet::activeIndex() const { return tabs_->currentIndex(); }

void VexoPropertySheet::setActivePage(int i) {
  if (!page(i)) return;
  if (tabs_->currentIndex() == i) page(i)->openPage();
  else tabs_->setCurrentIndex(i);
}

void VexoPropertySheet::setTabTitle(int i, const QString& title) {
  if (i >= 0 && i < tabs_->count()) tabs_->setTabText(i, title);
}

void VexoPropertySheet::pageModified() {
  bool any = false;
  for (VexoPropertyPage* p : pages_) any = any || p->modified();
  apply_->setEnabled(any);
}

bool VexoPropertySheet::OnInitDialog() {
  if (pages_.empty()) return true;
  if (tabs_->currentIndex() != 0) tabs_->setCurrentIndex(0);
  return pages_[0]->openPage();
}

bool VexoPropertySheet::OnOK() {
  for (VexoPropertyPage* p : pages_) p->OnOK();
  return true;
}

void VexoPropertySheet::OnCancel() {
  for (VexoPropertyPage* p : pages_) p->OnCancel();
}

void VexoPropertySheet::OnApplyNow() {
  VexoPropertyPage* active = activePage();
  // The field being edited is left before the pages apply.
  if (QWidget* f = focusWidget(); f && active && active->isAncestorOf(f))
    for (int id : active->controlIds())
      if (active->control(id) == f) active->OnFieldLeft(id);
  for (VexoPropertyPage* p : pages_) p->OnApply();
  if (active) active->SetModified(false);
}

bool VexoPropertySheet::setControlText(int id, const QString& value) {
  if (id == ID_APPLY_NOW) {
    if (apply_->isEnabled()) OnApplyNow();
    return true;
  }
  VexoPropertyPage* owner = nullptr;
  int index = -1;
  for (int i = 0; i < pageCount() && !owner; ++i)
    if (pages_[size_t(i)]->control(id)) owner = pages_[size_t(i)], index = i;
  if (!owner) return VexoDlg::setControlText(id, value);
  setActivePage(index);
  QWidget* w = owner->control(id);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // Buttons are clicked as the user would: a push button by "1", a check
    // box or radio button to the state given.
    if (!b->isEnabled()) return false;
    const bool on = value == QLatin1String("1") || value == QLatin1String("click");
    if (!b->isCheckable()) {
      if (on) b->click();
      return on;
    }
    if (b->isChecked() != on) b->click();
    return b->isChecked() == on;
  }
  if (!VexoDlg::setControlText(id, value)) return false;
  if (qobject_cast<QLineEdit*>(w)) owner->OnFieldLeft(id);
  return true;
}

bool VexoPropertySheet::PreTranslateKey(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    accept();
    return true;
  }
  return false;
}

void VexoPropertySheet::keyPressEvent(QKeyEvent* e) {
  if (PreTranslateKey(e)) {
    e->accept();
    return;
  }
  VexoDlg::keyPressEvent(e);
}
