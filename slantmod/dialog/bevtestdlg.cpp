/*
 * Shows the bevel test form as a modal dialog and returns the code it ended with. The constructor
 * builds the widgets, and OnInitDialog fills the combos, gives their entries to the form and sizes
 * the grids. After that each user action makes the same round: toForm() copies the widgets in, one
 * bevelform function works on form_, and fromForm() copies the result back if the dialog goes on.
 * While filling_ is set, the edit handlers ignore changes the code itself makes. g_open lets the
 * hooks registered at load close a dialog that is running.
 */
#include "bevtestdlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "basekit.h"
#include "slantmod.h"
#include "vexowidgets.h"

using namespace bevform;

namespace {

// Not owned: the dialog lives on the stack of run_bevel_test_dialog. It is set in OnInitDialog,
// not in the constructor, and cleared when the dialog ends.
CBevelTestDlg* g_open = nullptr;

QString q(const std::u16string& s) { return QString::fromStdU16String(s); }

// The language text of a message number (the control's own number).
QString text(int number) { return QString::fromStdU16String(GetVexoMessage(number)); }

}  // namespace

CBevelTestDlg* CBevelTestDlg::openDialog() { return g_open; }

CBevelTestDlg::CBevelTestDlg(QWidget* parent) : VexoDlg(5206, parent) {
  setWindowTitle(text(5206));
  CGridCtrl::RegisterWindowClass("slantmod");
  auto* top = new QVBoxLayout(this);

  // The set and the two edits.
  auto* set = new QGridLayout;
  material_ = new QComboBox(this);
  thickness_ = new QComboBox(this);
  machine_ = new QComboBox(this);
  actual_ = new QLineEdit(this);
  tolerance_ = new QLineEdit(this);
  const struct {
    QWidget* w;
    int id;
  } fields[] = {{material_, kMaterialCombo},
                {thickness_, kThicknessCombo},
                {machine_, kMachineCombo},
                {actual_, kActualEdit},
                {tolerance_, kToleranceEdit}};
  int col = 0;
  // Label in row 0, field below it in row 1. After the five fields col is 5, the column the
  // restart button then takes.
  for (const auto& f : fields) {
    set->addWidget(new QLabel(text(f.id), this), 0, col);
    set->addWidget(f.w, 1, col++);
    setControlId(f.w, f.id);
  }
  auto* restart = new QPushButton(text(kRestart), this);
  setControlId(restart, kRestart);
  set->addWidget(restart, 1, col);
  top->addLayout(set);

  // A grid with its buttons at its right.
  auto section = [&](CGridCtrl*& g, int id, int height, std::initializer_list<int> buttons) {
    auto* box = new QGroupBox(text(id), this);
    auto* row = new QHBoxLayout(box);
    g = new CGridCtrl(box);
    setControlId(g, id);
    QFont font = g->font();
    font.setPixelSize(11);
    g->setFont(font);
    g->setMinimumHeight(height);
    row->addWidget(g, 1);
    auto* side = new QGridLayout;
    int k = 0;
    for (int control : buttons) {
      auto* b = new QPushButton(text(control), box);
      setControlId(b, control);
      // Two buttons to a row: the fourth (k = 3) lands in row 1, column 1. Listing each graph
      // button just before its reset keeps the pair side by side.
      side->addWidget(b, k / 2, k % 2);
      connect(b, &QPushButton::clicked, this, [this, c = control] { pressed(c); });
      ++k;
    }
    row->addLayout(side);
    top->addWidget(box);
  };
  section(param_, kParamGrid, 130,
          {kCurrentGraphButton, kResetCurrent, kFeedrateGraphButton, kResetFeedrate, kVoltageGraphButton,
           kResetVoltage, kHeightGraphButton, kResetHeight});
  section(angle_, kAngleGrid, 220, {kAngleGraphButton, kResetAngle, kRunTest1Button, kRunTest2Button});
  section(kerf_, kKerfGrid, 240, {kKerfGraphButton, kResetKerf, kAdjustGraphButton, kResetAdjust, kRunTest3Button});
  connect(restart, &QPushButton::clicked, this, [this] { pressed(kRestart); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(text(103132), this);
  auto* cancel = new QPushButton(text(103124), this);
  setControlId(ok, 1);
  setControlId(cancel, 2);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &VexoDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CBevelTestDlg::reject);

  // A choice in a combo is another set.
  const std::pair<QComboBox*, int> combos[] = {{material_, 0}, {thickness_, 1}, {machine_, 2}};
  for (auto [c, kind] : combos)
    connect(c, &QComboBox::currentIndexChanged, this, [this, k = kind] {
      // fromForm() sets the combos' indexes, which emits this signal again; without the check
      // change_set would be re-entered from its own refresh.
      if (filling_) return;
      toForm();
      change_set(form_, k);
      fromForm();
    });
  connect(actual_, &QLineEdit::editingFinished, this, [this] {
    if (filling_) return;
    toForm();
    apply_actual_thickness(form_);
    fromForm();
  });
  connect(tolerance_, &QLineEdit::editingFinished, this, [this] {
    if (filling_) return;
    toForm();
    apply_tolerance(form_);
    fromForm();
  });
  for (int id : {int(kParamGrid), int(kAngleGrid), int(kKerfGrid)}) {
    CGridCtrl* g = grid(id);
    g->onBeginEdit = [](int, int) { return true; };
    g->onEndEdit = [this, id](int r, int c) { gridEdited(id, r, c); };
  }
  resize(900, 760);
}

CBevelTestDlg::~CBevelTestDlg() {
  // Compared with this so that destroying one dialog cannot clear the pointer to another.
  if (g_open == this) g_open = nullptr;
}

CGridCtrl* CBevelTestDlg::grid(int control) const {
  // Any number other than the first two gives the kerf grid, so callers must pass one of the three
  // grid ids.
  return control == kParamGrid ? param_ : control == kAngleGrid ? angle_ : kerf_;
}

bool CBevelTestDlg::OnInitDialog() {
  g_open = this;
  end_code_ = kClosed;
  // Filling a combo can change its current index while the form has no entries yet; the flag keeps
  // change_set from running on that half-built form.
  filling_ = true;
  FillThickness(thickness_);
  FillMaterials(material_);
  FillMachine(machine_);
  auto entries = [](QComboBox* c) {
    std::vector<std::u16string> v;
    for (int i = 0; i < c->count(); ++i) v.push_back(c->itemText(i).toStdU16String());
    return v;
  };
  // Read back from the filled combos, so that a sel index means the same item in the form and on
  // the screen.
  form_.material.entries = entries(material_);
  form_.thickness.entries = entries(thickness_);
  form_.machine.entries = entries(machine_);
  filling_ = false;
  init_dialog(form_);
  // The grids take their layout once, then follow the form.
  for (int id : {int(kParamGrid), int(kAngleGrid), int(kKerfGrid)}) {
    CGridCtrl* g = grid(id);
    const Grid* f = grid_of(form_, id);
    g->DeleteAllItems();
    g->SetRowCount(f->rows);
    g->SetColumnCount(f->cols);
    g->SetFixedRowCount(1);
    g->SetFixedColumnCount(1);
  }
  fromForm();
  return true;
}

void CBevelTestDlg::fit_grids() {
  for (int id : {int(kParamGrid), int(kAngleGrid), int(kKerfGrid)}) {
    // The order matters: expanding has to start from the content widths that AutoSize sets.
    grid(id)->AutoSize();
    grid(id)->ExpandColumnsToFit();
  }
}

void CBevelTestDlg::showEvent(QShowEvent* e) {
  VexoDlg::showEvent(e);
  // The grids have their width only now: their columns share it.
  fit_grids();
}

void CBevelTestDlg::toForm() {
  form_.material.sel = material_->currentIndex();
  form_.thickness.sel = thickness_->currentIndex();
  form_.machine.sel = machine_->currentIndex();
  form_.actual = actual_->text().toStdU16String();
  form_.tolerance = tolerance_->text().toStdU16String();
  for (int id : {int(kParamGrid), int(kAngleGrid), int(kKerfGrid)}) {
    CGridCtrl* g = grid(id);
    Grid* f = grid_of(form_, id);
    // Starts at 1 because row 0 and column 0 are fixed headings, which the form owns and only
    // fromForm() writes.
    for (int r = 1; r < f->rows && r < g->GetRowCount(); ++r)
      for (int c = 1; c < f->cols && c < g->GetColumnCount(); ++c) f->at(r, c) = g->GetItemText(r, c).toStdU16String();
  }
}

void CBevelTestDlg::fromForm() {
  filling_ = true;
  material_->setCurrentIndex(form_.material.sel);
  thickness_->setCurrentIndex(form_.thickness.sel);
  machine_->setCurrentIndex(form_.machine.sel);
  actual_->setText(q(form_.actual));
  tolerance_->setText(q(form_.tolerance));
  for (int id : {int(kParamGrid), int(kAngleGrid), int(kKerfGrid)}) {
    CGridCtrl* g = grid(id);
    Grid* f = grid_of(form_, id);
    for (int r = 0; r < f->rows && r < g->GetRowCount(); ++r)
      for (int c = 0; c < f->cols && c < g->GetColumnCount(); ++c) {
        g->SetItemText(r, c, q(f->at(r, c)));
        // 0xFFFFFFFF marks a cell without a colour of its own; the grid's present background is
        // left alone.
        if (f->bk(r, c) != 0xFFFFFFFFu) g->SetItemBkColour(r, c, f->bk(r, c));
      }
  }
  // Wide enough for every value typed, the columns still sharing the grid's
  // width (a grid must not shrink under the user's hands after an edit).
  fit_grids();
  filling_ = false;
}

void CBevelTestDlg::gridEdited(int control, int row, int col) {
  if (filling_) return;
  toForm();
  grid_cell_edited(form_, control, row, col);
  fromForm();
}

void CBevelTestDlg::finish(int code) {
  // Stored before done(), since the caller reads endCode() once the modal loop has returned.
  end_code_ = code;
  if (g_open == this) g_open = nullptr;
  done(code);
}

void CBevelTestDlg::pressed(int control) {
  toForm();
  const int code = press(form_, control);
  // The widgets are refreshed even when the dialog is about to end. A kStay answer leaves it open,
  // as a test run without its splines does.
  fromForm();
  if (code != kStay) finish(code);
}

bool CBevelTestDlg::OnOK() {
  toForm();
  end_code_ = press(form_, kOk);
  if (g_open == this) g_open = nullptr;
  return true;
}

void CBevelTestDlg::OnCancel() {
  // A scripted Cancel ends the dialog either way: refused, it closes as the
  // close box does.
  toForm();
  // The second branch is what gives 100 in the test that clicks 12487 and then cancels by script.
  end_code_ = cancel_dialog(form_) == kCancel ? kCancel : close_with_save(form_, kClosed);
  if (g_open == this) g_open = nullptr;
}

void CBevelTestDlg::reject() {
  toForm();
  // A refused cancel leaves the dialog open, with g_open and end_code_ untouched.
  if (cancel_dialog(form_) != kCancel) return;
  end_code_ = kCancel;
  if (g_open == this) g_open = nullptr;
  QDialog::reject();
}

void CBevelTestDlg::closeEvent(QCloseEvent* e) {
  // The event is ignored because finish() ends the dialog itself. QDialog's own handler would go
  // through reject() and so ask cancel_dialog instead of close_with_save.
  e->ignore();
  toForm();
  finish(close_with_save(form_, kClosed));
}

void CBevelTestDlg::keyPressEvent(QKeyEvent* e) {
  // Esc does not close the dialog; Enter in an edit applies it, elsewhere
  // it moves on (the dialog's base).
  if (e->key() == Qt::Key_Escape) {
    // Consumed here, because QDialog answers Escape with reject().
    e->accept();
    return;
  }
  VexoDlg::keyPressEvent(e);
}

int run_bevel_test_dialog(void) {
  CBevelTestDlg dlg;
  dlg.DoModal();
  return dlg.endCode();
}

namespace {

void close_open_dialog() {
  // close() arrives at closeEvent, so closing from the module also runs close_with_save.
  if (CBevelTestDlg* d = CBevelTestDlg::openDialog()) d->close();
}

// The variable exists only to run the lambda at load. hooks is static so that the address handed
// over stays valid after the lambda returns.
const bool g_registered = [] {
  static const BevTestDialog hooks = {run_bevel_test_dialog, close_open_dialog};
  bev_set_test_dialog(&hooks);
  return true;
}();

}  // namespace
