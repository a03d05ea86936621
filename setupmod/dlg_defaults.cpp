#include "dlg_defaults.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "basekit.h"
#include "setupmod.h"
#include "corekit.h"
#include "lessonkit.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }
QString mess(long n) { return QString::fromUtf16(GetVexoMessage(n)); }

}  // namespace

// ---------------------------------------------------------------- page

CSettingsPage::CSettingsPage(setup::SettingsPage& engine, QWidget* parent)
    : VexoPropertyPage(engine.dialog(), mess(10040 + engine.tab()), parent), engine_(engine) {
  auto* form = new QFormLayout(this);
  for (const setup::PageRow& r : engine_.rows()) {
    const QString label = mess(long(r.d.label));
    if (r.list) {
      auto* c = new QComboBox(this);
      lists_[r.control] = c;
      setControlId(c, r.control);
      const int id = r.control;
      connect(c, &QComboBox::currentIndexChanged, this, [this, id](int index) {
        if (filling_) return;
        engine_.listChanged(id, index);
      });
      form->addRow(label, c);
      continue;
    }
    if (r.d.kind == 2) continue;  // options: the page's own controls
    auto* e = new QLineEdit(this);
    e->setMaxLength(127);
    edits_[r.control] = e;
    setControlId(e, r.control);
    const int id = r.control;
    connect(e, &QLineEdit::editingFinished, this, [this, id] { OnFieldLeft(id); });
    if (r.attribute > 0) {
      auto* row = new QWidget(this);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(e);
      auto* a = new QPushButton(QStringLiteral("a"), row);
      a->setAutoDefault(false);
      a->setToolTip(mess(113012));
      setControlId(a, r.attribute);
      const int button = r.attribute;
      connect(a, &QPushButton::clicked, this, [this, button] {
        engine_.attributeButton(button);
        fill();
      });
      h->addWidget(a);
      form->addRow(label, row);
    } else {
      form->addRow(label, e);
    }
  }
  engine_.onModified = [this] { SetModified(engine_.modified()); };
}

bool CSettingsPage::OnInitDialog() {
  engine_.open();
  if (engine_.caption() > 0) setWindowTitle(mess(engine_.caption()));
  fill();
  return true;
}

void CSettingsPage::fill() {
  filling_ = true;
  for (auto& [id, e] : edits_) e->setText(qs(engine_.text(id)));
  for (auto& [id, c] : lists_) {
    c->clear();
    for (const auto& t : engine_.entries(id)) c->addItem(qs(t));
    c->setCurrentIndex(engine_.selection(id));
  }
  filling_ = false;
}

void CSettingsPage::OnFieldLeft(int id) {
  auto it = edits_.find(id);
  if (it == edits_.end()) return;
  engine_.type(id, it->second->text().toStdU16String());
  engine_.fieldLeft(id);
  filling_ = true;
  it->second->setText(qs(engine_.text(id)));
  filling_ = false;
}

CPendingPage::CPendingPage(int dialog, const QString& title, QWidget* parent) : VexoPropertyPage(dialog, title, parent) {
  auto* v = new QVBoxLayout(this);
  auto* l = new QLabel(mess(113020), this);
  l->setWordWrap(true);
  v->addWidget(l);
  v->addStretch(1);
}

// ---------------------------------------------------------------- sheet

CDefaults::CDefaults(QWidget* parent) : VexoPropertySheet(setup::kDefaultsSheetId, mess(100170), parent) {
  for (int t = 0; t < setup::kPageCount; ++t) {
    setup::SettingsPage* p = sheet_.page(t);
    if (t == setup::kDimPageTab) AddPage(new CDimPage(*p, this));
    else if (p->rows().empty()) AddPage(new CPendingPage(p->dialog(), mess(10040 + t), this));
    else AddPage(new CSettingsPage(*p, this));
  }
  resize(560, 420);
}

bool CDefaults::OnInitDialog() {
  const bool ok = VexoPropertySheet::OnInitDialog();
  for (int t = 0; t < setup::kPageCount; ++t) setTabTitle(t, mess(10040 + t));
  applyButton()->setEnabled(false);
  return ok;
}

bool CDefaults::OnOK() {
  if (sheet_.defaults_on_ok() == 2) {
    endCancelled();
    return false;
  }
  return true;
}

void CDefaults::OnCancel() { sheet_.defaults_on_cancel(); }

void CDefaults::OnApplyNow() {
  if (getInfoUserFl()) return;
  // The field being edited is taken first.
  VexoPropertyPage* active = activePage();
  if (QWidget* f = focusWidget(); f && active && active->isAncestorOf(f))
    for (int id : active->controlIds())
      if (active->control(id) == f) active->OnFieldLeft(id);
  sheet_.defaults_on_apply(activeIndex());
  if (active) active->SetModified(false);
}

bool CDefaults::PreTranslateKey(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (e->key() == Qt::Key_F10 && ifTutorPlayStop()) enter = true;
  if (!enter) return false;
  if (!ifTutorPlay()) {
    const std::u16string title = windowTitle().toStdU16String();
    JournApiRecordWidgetEvent("Dialog", dialogId(), title.c_str(), 1, u"OK", 0, 0, 0, 0, u"ButtonClick", u"-", 0, 0,
                              0.0f, 0.0f);
  }
  // OK runs once: the key is consumed here.
  accept();
  return true;
}

namespace setup {
int run_defaults_sheet() {
  CDefaults sheet;
  return sheet.DoModal() == IDOK ? 1 : 2;
}
}  // namespace setup

namespace {
// The screen's dialog takes the place of the headless runner at load.
const bool g_installed = [] {
  setup::dialogs().defaults = setup::run_defaults_sheet;
  return true;
}();
}  // namespace
