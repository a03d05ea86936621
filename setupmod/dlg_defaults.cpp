/*
 * Builds the defaults sheet from data: each page turns the rows of its setup::SettingsPage engine
 * into widgets, and the engine keeps the values. Changes go to the engine by control id, and
 * fill() copies its values back to the widgets, with filling_ set so that this copying is not
 * taken for user input. CFeedPage adds two tables to the generic layout. CDefaults passes OK,
 * Apply and Cancel to sheet_, which owns the decision, after taking the field that still has the
 * focus. A static initialiser registers run_defaults_sheet in setup::dialogs().
 */
#include "dlg_defaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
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

QLineEdit* CSettingsPage::addEdit(int id) {
  auto* e = new QLineEdit(this);
  e->setMaxLength(127);
  e->setMinimumWidth(110);
  e->setMaximumWidth(180);
  // Being in edits_ is what makes fill() show the engine's text in this field and OnFieldLeft
  // accept its id.
  edits_[id] = e;
  setControlId(e, id);
  connect(e, &QLineEdit::editingFinished, this, [this, id] { OnFieldLeft(id); });
  return e;
}

CSettingsPage::CSettingsPage(setup::SettingsPage& engine, QWidget* parent)
    : VexoPropertyPage(engine.dialog(), mess(10040 + engine.tab()), parent), engine_(engine) {
  auto* outer = new QHBoxLayout(this);
  auto* main = new QFormLayout;
  outer->addLayout(main);
  // Boxes are found by the group's message number, so rows of one group share a box even when
  // other rows stand between them.
  std::map<long, QFormLayout*> groups;
  for (const setup::PageRow& r : engine_.rows()) {
    // A row with a label of its own may stand in a group box; a row without
    // one takes the group's title as its label.
    QString label = r.d.label ? mess(long(r.d.label)) : (r.group ? mess(r.group) : QString());
    QFormLayout* form = main;
    if (r.group && r.d.label) {
      auto it = groups.find(r.group);
      if (it == groups.end()) {
        auto* box = new QGroupBox(mess(r.group), this);
        form = new QFormLayout(box);
        outer->addWidget(box, 0, Qt::AlignTop);
        groups[r.group] = form;
      } else {
        form = it->second;
      }
    }
    const int id = r.control;
    switch (r.ctl) {
      case setup::RowCtl::Radios: {
        auto* row = new QWidget(this);
        // Many buttons stand in rows of four.
        auto* h = new QGridLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* group = new QButtonGroup(row);
        int n = 0;
        for (const setup::Choice& c : r.choices) {
          auto* b = new QRadioButton(mess(c.text), row);
          group->addButton(b);
          buttons_[c.control] = b;
          setControlId(b, c.control);
          const int cid = c.control;
          connect(b, &QRadioButton::clicked, this, [this, cid] {
            if (!filling_) engine_.click(cid);
          });
          // Button 5 (counted from 0) lands in row 1, column 1. Columns 0 to 3 hold buttons, and
          // the empty column 4 takes the spare width so that they stay at the left.
          h->addWidget(b, n / 4, n % 4);
          ++n;
        }
        h->setColumnStretch(4, 1);
        form->addRow(label, row);
        continue;
      }
      case setup::RowCtl::Check: {
        auto* b = new QCheckBox(label, this);
        buttons_[id] = b;
        setControlId(b, id);
        connect(b, &QCheckBox::clicked, this, [this, id] {
          if (!filling_) engine_.click(id);
        });
        // The check box carries the label itself, so the label column stays empty.
        form->addRow(QString(), b);
        continue;
      }
      case setup::RowCtl::List:
      case setup::RowCtl::IconList:
      case setup::RowCtl::ThickList: {
        auto* c = new QComboBox(this);
        c->setMinimumWidth(r.ctl == setup::RowCtl::IconList ? 60 : 110);
        c->setMaximumWidth(180);
        if (r.ctl == setup::RowCtl::IconList) {
          VexoImageList icons;
          // The bounds are first and last index, both included: five icons give 0 to 4.
          initComboBoxImList(c, &icons, r.icons.data(), 0, int(r.icons.size()) - 1, 16, 16);
          images_ += icons;
          icon_lists_[id] = c;
        } else {
          lists_[id] = c;
        }
        setControlId(c, id);
        connect(c, &QComboBox::currentIndexChanged, this, [this, id](int index) {
          // currentIndexChanged also fires when the program changes the list. Without the filling_
          // test, fill() would report -1 on clear() and 0 on the first addItem(), overwriting the
          // engine's selection.
          if (!filling_) engine_.listChanged(id, index);
        });
        form->addRow(label, c);
        continue;
      }
      case setup::RowCtl::Edit: break;
    }
    // Rows of type Edit arrive here; one with a list becomes a combo box instead of a line edit.
    if (r.list) {
      auto* c = new QComboBox(this);
      lists_[id] = c;
      setControlId(c, id);
      connect(c, &QComboBox::currentIndexChanged, this, [this, id](int index) {
        if (!filling_) engine_.listChanged(id, index);
      });
      form->addRow(label, c);
      continue;
    }
    // Such a row gets neither a control nor a label from this loop.
    if (r.d.kind == 2) continue;
    QLineEdit* e = addEdit(id);
    if (r.attribute > 0) {
      auto* row = new QWidget(this);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(e);
      auto* a = new QPushButton(QStringLiteral("a"), row);
      a->setAutoDefault(false);
      a->setToolTip(mess(113012));
      a->setMaximumWidth(28);
      setControlId(a, r.attribute);
      const int button = r.attribute;
      connect(a, &QPushButton::clicked, this, [this, button] {
        engine_.attributeButton(button);
        // The whole page is redrawn because the engine may have changed more than the field beside
        // the button.
        fill();
      });
      h->addWidget(a);
      h->addStretch(1);
      form->addRow(label, row);
    } else {
      form->addRow(label, e);
    }
  }
  if (const long note = engine_.note(); note > 0) {
    auto* l = new QLabel(mess(note), this);
    l->setWordWrap(true);
    l->setMaximumWidth(360);
    main->addRow(l);
  }
  // A page without rows and note would keep an empty form at the left of whatever a derived page
  // adds.
  if (main->rowCount() == 0) {
    outer->removeItem(main);
    delete main;  // a layout taken out of its parent is the caller's
  }
  // This stretch must stay the last item of the layout: CFeedPage removes the last item to put its
  // tables there.
  outer->addStretch(1);
  // Set in the constructor, so it is in place before OnInitDialog opens the engine. It asks for
  // the current state, so the flag can be cleared as well as set.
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
    // The entries are rebuilt on each fill, since they come from the engine; a selection of -1
    // leaves the combo without a choice.
    c->clear();
    for (const auto& t : engine_.entries(id)) c->addItem(qs(t));
    c->setCurrentIndex(engine_.selection(id));
  }
  for (auto& [id, c] : icon_lists_) c->setCurrentIndex(engine_.selection(id));
  for (auto& [id, b] : buttons_) {
    // A group with no value checks none of its buttons.
    if (auto* g = b->group(); g && !engine_.checked(id) && b->isChecked()) {
      // Qt ignores setChecked(false) on the checked button of an exclusive group, so exclusivity
      // is lifted for that one call. Check boxes have no group and take the other branch.
      g->setExclusive(false);
      b->setChecked(false);
      g->setExclusive(true);
    } else {
      b->setChecked(engine_.checked(id));
    }
  }
  filling_ = false;
}

void CSettingsPage::OnFieldLeft(int id) {
  auto it = edits_.find(id);
  if (it == edits_.end()) return;
  // The engine gets the raw text first and then the notice that the field was left; its text is
  // read back because it may differ from what was typed. Ids that are not line edits were turned
  // away above.
  engine_.type(id, it->second->text().toStdU16String());
  engine_.fieldLeft(id);
  filling_ = true;
  it->second->setText(qs(engine_.text(id)));
  filling_ = false;
}

CFeedPage::CFeedPage(setup::SettingsPage& engine, QWidget* parent) : CSettingsPage(engine, parent) {
  auto* outer = qobject_cast<QHBoxLayout*>(layout());
  auto table = [&](long title, int field, long field_label, int first, int first_p, long heading) {
    auto* box = new QGroupBox(mess(title), this);
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(mess(field_label), box), 0, 0, 1, 2);
    g->addWidget(addEdit(field), 0, 2);
    g->addWidget(new QLabel(mess(heading), box), 1, 1);
    g->addWidget(new QLabel(mess(113160), box), 1, 2);
    // Each table takes six consecutive ids per column: the first has 13501 to 13506 and 13507 to
    // 13512. A seventh row would use 13507 twice. Rows start at 2, below the single field and the
    // headings.
    for (int k = 0; k < 6; ++k) {
      g->addWidget(new QLabel(QString::number(k + 1), box), k + 2, 0);
      g->addWidget(addEdit(first + k), k + 2, 1);
      g->addWidget(addEdit(first_p + k), k + 2, 2);
    }
    outer->addWidget(box, 0, Qt::AlignTop);
  };
  // takeAt() hands the item to the caller, hence the delete.
  delete outer->takeAt(outer->count() - 1);  // the stretch goes after the tables
  table(113157, 13552, 113162, 13501, 13507, 113159);
  table(113158, 13534, 113163, 13513, 13528, 113161);
  outer->addStretch(1);
}

void CFeedPage::OnFieldLeft(int id) {
  auto it = edits_.find(id);
  if (it == edits_.end() || filling_) return;
  engine_.type(id, it->second->text().toStdU16String());
  engine_.fieldLeft(id);
  filling_ = true;
  it->second->setText(qs(engine_.text(id)));
  filling_ = false;
}

// ---------------------------------------------------------------- sheet

CDefaults::CDefaults(QWidget* parent) : VexoPropertySheet(setup::kDefaultsSheetId, mess(100170), parent) {
  // Pages are added in engine order, so a page's position in the sheet equals its tab number;
  // refusedTab(), activeIndex() and the tab titles depend on that.
  for (int t = 0; t < setup::kPageCount; ++t) {
    setup::SettingsPage* p = sheet_.page(t);
    if (t == setup::kDimPageTab) AddPage(new CDimPage(*p, this));
    else if (t == 12) AddPage(new CFeedPage(*p, this));
    else AddPage(new CSettingsPage(*p, this));
  }
  resize(980, 640);
}

bool CDefaults::OnInitDialog() {
  const bool ok = VexoPropertySheet::OnInitDialog();
  // Titles are set after the base has opened the sheet; tab 12, for instance, takes message 10052.
  for (int t = 0; t < setup::kPageCount; ++t) setTabTitle(t, mess(10040 + t));
  applyButton()->setEnabled(false);
  return ok;
}

bool CDefaults::OnOK() {
  // The field being edited is taken first.
  VexoPropertyPage* active = activePage();
  // PreTranslateKey takes Enter before the edit sees it, so no editingFinished has come and the
  // typed text would be lost. The focused widget is matched to its control id; for a control that
  // is not a line edit OnFieldLeft does nothing.
  if (QWidget* f = focusWidget(); f && active && active->isAncestorOf(f))
    for (int id : active->controlIds())
      if (active->control(id) == f) active->OnFieldLeft(id);
  // The answer 2 ends the sheet as cancelled, 0 keeps it open on the refusing page, and the rest
  // closes it as OK.
  const int r = sheet_.defaults_on_ok();
  if (r == 2) {
    endCancelled();
    return false;
  }
  if (r == 0) {
    // A page refused (it said why): the sheet stays open on it.
    setActivePage(sheet_.refusedTab());
    if (auto* p = dynamic_cast<CSettingsPage*>(page(sheet_.refusedTab()))) p->refill();
    return false;
  }
  return true;
}

void CDefaults::OnCancel() { sheet_.defaults_on_cancel(); }

void CDefaults::OnApplyNow() {
  // Nothing is taken or applied while this flag is set, not even the field with the focus.
  if (getInfoUserFl()) return;
  // The field being edited is taken first.
  VexoPropertyPage* active = activePage();
  if (QWidget* f = focusWidget(); f && active && active->isAncestorOf(f))
    for (int id : active->controlIds())
      if (active->control(id) == f) active->OnFieldLeft(id);
  // Apply concerns the active tab alone, whereas OK calls defaults_on_ok() for the sheet.
  sheet_.defaults_on_apply(activeIndex());
  if (active) active->SetModified(false);
  // A page may show other values after its Apply (the feed tables' warning).
  if (auto* p = dynamic_cast<CSettingsPage*>(active)) p->refill();
}

bool CDefaults::PreTranslateKey(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // F10 counts as Enter only while ifTutorPlayStop() answers nonzero; otherwise it is left to the
  // normal key handling.
  if (e->key() == Qt::Key_F10 && ifTutorPlayStop()) enter = true;
  if (!enter) return false;
  if (!ifTutorPlay()) {
    const std::u16string title = windowTitle().toStdU16String();
    // Enter is recorded as a click on OK, so the journal has the same event for both. Nothing is
    // recorded while a lesson is being played.
    JournApiRecordWidgetEvent("Dialog", dialogId(), title.c_str(), 1, u"OK", 0, 0, 0, 0, u"ButtonClick", u"-", 0, 0,
                              0.0f, 0.0f);
  }
  // OK runs once: the key is consumed here.
  accept();
  // The key counts as handled even if a page refused and the sheet stayed open, so the focused
  // edit does not receive it as well.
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
  // The constant exists only so that this assignment runs during static initialisation, before the
  // sheet is first asked for through dialogs().
  setup::dialogs().defaults = setup::run_defaults_sheet;
  return true;
}();
}  // namespace
