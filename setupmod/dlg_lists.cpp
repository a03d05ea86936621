// The settings module's list, title, serial line and project dialogs on
// screen. Each shows its headless form (listforms.h) and hands it every
// event; OK is disabled for a read-only user.
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "basekit.h"
#include "corekit.h"
#include "listforms.h"
#include "prefkit.h"
#include "setupmod.h"
#include "vexodlg.h"

namespace {

// Reads up to the terminating zero and copies the characters, so the result does not depend on the
// message buffer afterwards.
QString mess(long n) { return QString::fromUtf16(GetVexoMessage(n)); }
QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// OK and Cancel at the foot of a dialog; OK disabled for a read-only user.
QPushButton* add_ok_cancel(VexoDlg* d, QBoxLayout* into) {
  // The callers add this row last, so it stands at the foot of their column. The returned button
  // is for a caller that wants to change it further; the dialogs here ignore it.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* ok = new QPushButton(mess(113029), d);
  auto* cancel = new QPushButton(mess(113030), d);
  for (QPushButton* b : {ok, cancel}) {
    // Qt makes push buttons in a QDialog auto-default, and Enter pressed in an edit could then
    // click one of them.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  d->setControlId(ok, IDOK);
  d->setControlId(cancel, IDCANCEL);
  QObject::connect(ok, &QPushButton::clicked, d, &VexoDlg::accept);
  QObject::connect(cancel, &QPushButton::clicked, d, &VexoDlg::reject);
  // The same flag is tested again in each form's ok(), so nothing is written for such a user even
  // if OK is reached another way.
  ok->setEnabled(getInfoUserFl() == 0);
  into->addLayout(row);
  return ok;
}

// The dialog's title inside it as well (a window without a frame shows none).
void heading(VexoDlg* d, QBoxLayout* into) {
  // The title is copied here once: setWindowTitle() has to come before this call, and a later
  // change of the title would not show in the label.
  auto* l = new QLabel(d->windowTitle(), d);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  into->addWidget(l);
}

// Makes a button that carries its control id but has neither a place in a layout nor a handler;
// the caller adds both.
QPushButton* push(VexoDlg* d, long text, int id) {
  auto* b = new QPushButton(mess(text), d);
  b->setAutoDefault(false);
  d->setControlId(b, id);
  return b;
}

// A list with its buttons beside it.
struct ListWithButtons {
  QListWidget* list;
  QVBoxLayout* buttons;
};
// Puts the list at the left, where it takes all spare width, and hands back an empty column for
// the buttons. Callers end that column with a stretch so that the buttons stay at the top. The
// widgets belong to the dialog and the layouts to their parent layout, so the pointers returned
// need no delete.
ListWithButtons list_box(VexoDlg* d, QBoxLayout* into, int id) {
  auto* row = new QHBoxLayout;
  auto* list = new QListWidget(d);
  list->setMinimumSize(220, 220);
  d->setControlId(list, id);
  row->addWidget(list, 1);
  auto* buttons = new QVBoxLayout;
  row->addLayout(buttons);
  into->addLayout(row);
  return {list, buttons};
}

// ---------------------------------------------------------------- names

class CNameListDlg : public VexoDlg {
 public:
  // One class serves two dialogs: the kind picks the dialog number, the title and the control ids,
  // for example list 13203 for machines and 13191 for materials. Only widgets are made here; the
  // entries come in OnInitDialog().
  CNameListDlg(setup::NameListForm::Kind kind)
      : VexoDlg(kind == setup::NameListForm::kMachines ? 162 : 160), form_(kind) {
    const bool machines = kind == setup::NameListForm::kMachines;
    setWindowTitle(mess(machines ? 113173 : 113174));
    auto* v = new QVBoxLayout(this);
    heading(this, v);
    auto lb = list_box(this, v, machines ? 13203 : 13191);
    list_ = lb.list;
    auto* insert = push(this, 113168, machines ? 13201 : 13192);
    auto* remove = push(this, 113169, machines ? 13202 : 13193);
    lb.buttons->addWidget(insert);
    lb.buttons->addWidget(remove);
    lb.buttons->addStretch(1);
    // Passes the user's choice of a row on to the form, which needs it to know where to insert and
    // what to remove. Rows that change while fill() rebuilds the list are not the user's choice
    // and are held back.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int r) {
      if (!filling_) form_.select(r);
    });
    connect(insert, &QPushButton::clicked, this, [this] {
      // The form changes its own entries and selection first and returns true only if something
      // changed; the list is then rebuilt from it. A cancelled or refused entry leaves the screen
      // as it is.
      if (form_.insert()) fill();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
      if (form_.remove()) fill();
    });
    add_ok_cancel(this, v);
  }
  // open() has to come first, since fill() only shows what the form holds.
  bool OnInitDialog() override {
    form_.open();
    fill();
    return true;
  }
  bool OnOK() override {
    form_.ok();
    return true;
  }

 private:
  // Rebuilds the whole list from the form. Clearing and filling a QListWidget can emit
  // currentRowChanged; without the flag, clear() would send row -1 to the form and the selection
  // read a few lines later would be lost. A selection of -1 leaves no row current.
  void fill() {
    filling_ = true;
    list_->clear();
    for (const auto& e : form_.entries()) list_->addItem(qs(e.text));
    list_->setCurrentRow(form_.selection());
    filling_ = false;
  }
  setup::NameListForm form_;
  QListWidget* list_;
  bool filling_ = false;
};

// ---------------------------------------------------------------- numbers

class CNumberListDlg : public VexoDlg {
 public:
  // As with the names, the kind picks dialog, title and ids. Only the radius dialog gets the edit
  // of the maximum, so max_ stays null for thicknesses and has to be tested before each use.
  CNumberListDlg(setup::NumberListForm::Kind kind)
      : VexoDlg(kind == setup::NumberListForm::kThicknesses ? 161 : 182), form_(kind) {
    const bool thick = kind == setup::NumberListForm::kThicknesses;
    setWindowTitle(mess(thick ? 113175 : 113176));
    auto* v = new QVBoxLayout(this);
    heading(this, v);
    if (!thick) {
      auto* row = new QHBoxLayout;
      row->addWidget(new QLabel(mess(9395), this));
      max_ = new QLineEdit(this);
      max_->setMaxLength(127);
      setControlId(max_, 14051);
      row->addWidget(max_);
      v->addLayout(row);
    }
    auto lb = list_box(this, v, thick ? 13213 : 14054);
    list_ = lb.list;
    // Entries are padded to ten characters, so a font of fixed width lines up their decimal
    // points.
    list_->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    auto* add = push(this, 113170, thick ? 13211 : 14052);
    auto* remove = push(this, 113169, thick ? 13212 : 14053);
    lb.buttons->addWidget(add);
    lb.buttons->addWidget(remove);
    lb.buttons->addStretch(1);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int r) {
      if (!filling_) form_.select(r);
    });
    // The new number is sorted in by the form, so its row is not known here; fill() takes it from
    // the form's selection.
    connect(add, &QPushButton::clicked, this, [this] {
      if (form_.add()) fill();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
      if (form_.remove()) fill();
    });
    add_ok_cancel(this, v);
  }
  bool OnInitDialog() override {
    form_.open();
    if (max_) max_->setText(qs(form_.maxText()));
    fill();
    return true;
  }
  // The form checks its own copy of the maximum, so the edit's text has to be handed over before
  // ok(). The form's answer is passed on because a refused maximum must not close the dialog.
  bool OnOK() override {
    if (max_) form_.setMaxText(max_->text().toStdU16String());
    return form_.ok();
  }

 private:
  void fill() {
    filling_ = true;
    list_->clear();
    for (const auto& e : form_.entries()) list_->addItem(qs(e.text));
    list_->setCurrentRow(form_.selection());
    filling_ = false;
  }
  setup::NumberListForm form_;
  QListWidget* list_;
  QLineEdit* max_ = nullptr;
  bool filling_ = false;
};

// ---------------------------------------------------------------- titles

class CTitleDlg : public VexoDlg {
 public:
  CTitleDlg() : VexoDlg(154) {
    setWindowTitle(mess(113177));
    auto* v = new QVBoxLayout(this);
    heading(this, v);
    auto* g = new QGridLayout;
    // The index i ties together label 113180 + i, control 13021 + i and title i of the form, so
    // the three numberings must keep the same order.
    for (int i = 0; i < 3; ++i) {
      g->addWidget(new QLabel(mess(113180 + i), this), i, 0);
      auto* e = new QLineEdit(this);
      e->setMaxLength(PK_TITLE_LEN);
      e->setMinimumWidth(320);
      setControlId(e, 13021 + i);
      // The form trims the text, or puts back the opening title for an empty one, and the edit
      // then shows what the form kept. The lambda captures e and i by value because both end with
      // the loop pass.
      connect(e, &QLineEdit::editingFinished, this, [this, e, i] {
        form_.fieldLeft(i, e->text().toStdU16String());
        e->setText(qs(form_.text(i)));
      });
      edits_[i] = e;
      g->addWidget(e, i, 1);
    }
    v->addLayout(g);
    add_ok_cancel(this, v);
  }
  bool OnInitDialog() override {
    form_.open();
    for (int i = 0; i < 3; ++i) edits_[i]->setText(qs(form_.text(i)));
    return true;
  }
  // Takes all three edits once more, so a title still counts if its edit did not report the end of
  // editing before OK.
  bool OnOK() override {
    for (int i = 0; i < 3; ++i) form_.fieldLeft(i, edits_[i]->text().toStdU16String());
    form_.ok();
    return true;
  }

 private:
  setup::TitlesForm form_;
  QLineEdit* edits_[3];
};

// ---------------------------------------------------------------- serial line

class CPortDlg : public VexoDlg {
 public:
  CPortDlg() : VexoDlg(152) {
    setWindowTitle(mess(113178));
    auto* v = new QVBoxLayout(this);
    heading(this, v);
    auto* top = new QGridLayout;
    port_ = new QComboBox(this);
    // Ports and baud rates are exchanged with the form by position, not by text: the order of the
    // entries is what the stored numbers mean, so a new entry in the middle would shift the stored
    // settings.
    for (const char* p : {"1", "2", "3", "4"}) port_->addItem(QString::fromLatin1(p));
    baud_ = new QComboBox(this);
    for (const char* b : {"1200 ", "2400", "4800", "9600", "19200"}) baud_->addItem(QString::fromLatin1(b));
    setControlId(port_, 12971);
    setControlId(baud_, 12972);
    top->addWidget(new QLabel(mess(113183), this), 0, 0);
    top->addWidget(port_, 0, 1);
    top->addWidget(new QLabel(mess(113184), this), 1, 0);
    top->addWidget(baud_, 1, 1);
    v->addLayout(top);
    // Builds one box with a row of radio buttons. Each button's group id is its control id, so
    // checkedId() returns a control id, and OnInitDialog() and OnOK() convert between that and the
    // form's small numbers.
    auto group = [&](long title, std::initializer_list<std::pair<int, QString>> buttons) {
      auto* box = new QGroupBox(mess(title), this);
      auto* h = new QHBoxLayout(box);
      auto* g = new QButtonGroup(box);
      for (const auto& [id, text] : buttons) {
        auto* b = new QRadioButton(text, box);
        setControlId(b, id);
        g->addButton(b, id);
        h->addWidget(b);
      }
      v->addWidget(box);
      return g;
    };
    // The ids within stop bits and parity run without a gap in the order of the form's values 0,
    // 1, 2; the conversions by adding and subtracting the first id rely on this.
    stop_ = group(113186, {{12975, QStringLiteral("1")}, {12976, QStringLiteral("1.5")}, {12977, QStringLiteral("2")}});
    data_ = group(113185, {{12978, QStringLiteral("7")}, {12979, QStringLiteral("8")}});
    parity_ = group(113187, {{12980, mess(113192)}, {12981, mess(113193)}, {12982, mess(113194)}});
    flow_ = group(113188, {{12983, mess(113195)}, {12984, mess(113196)}, {12985, mess(113192)}});
    // idClicked comes from a click and not from setChecked(), so showing the stored setting does
    // not count as a choice. Without a click dataClicked stays -1 and OK leaves the stored data
    // bits alone.
    connect(data_, &QButtonGroup::idClicked, this, [this](int id) { form_.dataClicked = id == 12979 ? 1 : 0; });
    auto* buffers = new QGroupBox(mess(113189), this);
    auto* bg = new QGridLayout(buffers);
    for (int k = 0; k < 2; ++k) {
      bg->addWidget(new QLabel(mess(113190 + k), buffers), k, 0);
      auto* e = new QLineEdit(buffers);
      // Nine digits make at most 999999999, which fits a 32-bit int; the form applies the same
      // limit.
      e->setMaxLength(9);
      setControlId(e, 12973 + k);
      connect(e, &QLineEdit::editingFinished, this, [this, e, k] {
        (k == 0 ? form_.tx : form_.rx) = e->text().toStdU16String();
        // bufferLeft() trims the form's text in place, so the edit is refreshed from the form. A
        // refused text stays in the edit, which gets the focus back for correction.
        if (form_.bufferLeft(k)) e->setText(qs(k == 0 ? form_.tx : form_.rx));
        else e->setFocus();
      });
      buf_[k] = e;
      bg->addWidget(e, k, 1);
    }
    auto* note = new QLabel(mess(113200), buffers);
    note->setWordWrap(true);
    bg->addWidget(note, 2, 0, 1, 2);
    v->addWidget(buffers);
    add_ok_cancel(this, v);
  }
  bool OnInitDialog() override {
    form_.open();
    // Checks one button of a group, or none for a negative id. An exclusive group does not let its
    // checked button be unchecked, so exclusivity is lifted while all are cleared and then
    // restored.
    auto check = [](QButtonGroup* g, int id) {
      if (id < 0) {
        g->setExclusive(false);
        for (auto* b : g->buttons()) b->setChecked(false);
        g->setExclusive(true);
      } else if (auto* b = g->button(id)) {
        b->setChecked(true);
      }
    };
    // Form value 1 becomes id 12976, the button "1.5"; -1 is passed on so that no button is
    // checked.
    check(stop_, form_.stop < 0 ? -1 : 12975 + form_.stop);
    check(parity_, form_.parity < 0 ? -1 : 12980 + form_.parity);
    check(data_, form_.eight ? 12979 : 12978);
    // Here the button order differs from the form's numbers, since "none" is 0 but stands last, so
    // each case is mapped by itself.
    check(flow_, form_.flow == 1 ? 12983 : form_.flow == 2 ? 12984 : 12985);
    port_->setCurrentIndex(form_.port);
    baud_->setCurrentIndex(form_.baud);
    buf_[0]->setText(qs(form_.tx));
    buf_[1]->setText(qs(form_.rx));
    return true;
  }
  // Reads the controls back with the reverse of the conversions above: id 12977 gives stop value
  // 2, and an unchecked group gives -1, which the form does not store. The data bits are missing
  // here because the click handler has already recorded them.
  bool OnOK() override {
    const int s = stop_->checkedId(), p = parity_->checkedId(), f = flow_->checkedId();
    form_.stop = s < 0 ? -1 : s - 12975;
    form_.parity = p < 0 ? -1 : p - 12980;
    form_.flow = f == 12983 ? 1 : f == 12984 ? 2 : 0;
    form_.port = port_->currentIndex();
    form_.baud = baud_->currentIndex();
    form_.tx = buf_[0]->text().toStdU16String();
    form_.rx = buf_[1]->text().toStdU16String();
    form_.ok();
    return true;
  }

 private:
  setup::SerialForm form_;
  QComboBox *port_, *baud_;
  QButtonGroup *stop_, *data_, *parity_, *flow_;
  QLineEdit* buf_[2];
};

// ---------------------------------------------------------------- projects

class CProjectDlg : public VexoDlg {
 public:
  // Same pattern as the other list dialogs, plus the date format. The list and its buttons are
  // laid out inside the group box, the date row below it.
  CProjectDlg() : VexoDlg(184) {
    setWindowTitle(mess(113179));
    auto* v = new QVBoxLayout(this);
    heading(this, v);
    auto* box = new QGroupBox(mess(113197), this);
    auto* bv = new QVBoxLayout(box);
    auto lb = list_box(this, bv, 14103);
    list_ = lb.list;
    auto* add = push(this, 113170, 14104);
    auto* del = push(this, 113171, 14105);
    auto* edit = push(this, 113172, 14106);
    for (auto* b : {add, del, edit}) lb.buttons->addWidget(b);
    lb.buttons->addStretch(1);
    v->addWidget(box);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(mess(113198), this));
    date_ = new QComboBox(this);
    // The position of these two entries is the form's datePosition, 0 or 1, so their order must
    // not change.
    date_->addItem(mess(99915));
    date_->addItem(mess(99916));
    setControlId(date_, 14107);
    row->addWidget(date_);
    row->addStretch(1);
    v->addLayout(row);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int r) {
      if (!filling_) form_.select(r);
    });
    // Connected only after the entries are in, because adding the first one moves the current
    // index from -1 to 0 and would report that as a choice.
    connect(date_, &QComboBox::currentIndexChanged, this, [this](int i) { form_.datePosition = i; });
    connect(add, &QPushButton::clicked, this, [this] {
      if (form_.add()) fill();
    });
    connect(del, &QPushButton::clicked, this, [this] {
      if (form_.remove()) fill();
    });
    connect(edit, &QPushButton::clicked, this, [this] {
      // Editing keeps the form's selection, so the renamed project is still the current row after
      // the refill; after a removal no row is.
      if (form_.edit()) fill();
    });
    add_ok_cancel(this, v);
  }
  bool OnInitDialog() override {
    form_.open();
    date_->setCurrentIndex(form_.datePosition);
    fill();
    return true;
  }
  bool OnOK() override {
    form_.ok();
    return true;
  }
  // Drops the form's working list; nothing has been stored before OK, so there is nothing to undo.
  void OnCancel() override { form_.cancel(); }

 private:
  void fill() {
    filling_ = true;
    list_->clear();
    for (const auto& p : form_.projects()) list_->addItem(qs(p));
    list_->setCurrentRow(form_.selection());
    filling_ = false;
  }
  setup::ProjectsForm form_;
  QListWidget* list_;
  QComboBox* date_;
  bool filling_ = false;
};

// Builds the dialog anew for each run, so no entries or selection carry over from the last one.
// Any result other than IDOK counts as Cancel and gives 2.
template <typename D, typename... A>
int run_dialog(A... a) {
  D d(a...);
  return d.DoModal() == IDOK ? 1 : 2;
}

// The screen's dialogs take the place of the headless runners at load.
const bool g_installed = [] {
  // Runs once while the module's globals are initialised; the constant exists only to trigger it.
  // Each number registered must be the one that the dialog's constructor passes to VexoDlg for
  // that kind.
  auto& d = setup::dialogs();
  d.setOther(162, [] { return run_dialog<CNameListDlg>(setup::NameListForm::kMachines); });
  d.setOther(160, [] { return run_dialog<CNameListDlg>(setup::NameListForm::kMaterials); });
  d.setOther(161, [] { return run_dialog<CNumberListDlg>(setup::NumberListForm::kThicknesses); });
  d.setOther(182, [] { return run_dialog<CNumberListDlg>(setup::NumberListForm::kRadii); });
  d.setOther(154, [] { return run_dialog<CTitleDlg>(); });
  d.setOther(152, [] { return run_dialog<CPortDlg>(); });
  d.setOther(184, [] { return run_dialog<CProjectDlg>(); });
  return true;
}();

}  // namespace
