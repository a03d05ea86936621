/*
 * Lets the user name the current drawing and give it material, thickness, grain, quantity and
 * attributes before it is saved as a part of the model. The fields are a view of the shared save
 * state: OnInitDialog() fills them from it, the handlers write single choices back at once, and
 * OnOK() checks and stores the whole set. Selecting a listed part, by click or by typing its name,
 * loads that part's data into state and fields. List rows match the state's list_indices by
 * position, so both must be filled and dropped together. The saving itself is left to whoever
 * called the runner.
 */
#include "dlg_savepart.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "basekit.h"
#include "corekit.h"
#include "partkit.h"
#include "partmerge.h"
#include "dlg_partpreview.h"
#include "prefkit.h"
#include "qtext.h"
#include "savepart.h"
#include "shapestore.h"
#include "vexowidgets.h"

using drawmod::save_state;

namespace {

using vxw::q;
using vxw::w;
using vxw::text_of;

// Shown for "no material" and compared again in OnOK(), where it is turned into "*".
QString none_text() { return text_of(49, "None"); }

// Today in the user's date format.
QString today_text() {
  const std::u16string d = changeDateFormat(bk::format("%u", n_inq_date()), 12, getUserDateFormat());
  return q(d);
}

// Used for the due date kept in the save state, whereas today_text() asks for the current date.
QString date_text(unsigned date) {
  const std::u16string d = changeDateFormat(bk::format("%u", date), 12, getUserDateFormat());
  return q(d);
}

}  // namespace

SavePartDlg::SavePartDlg(QWidget* parent) : VexoDlg(5102, parent) {
  setWindowTitle(text_of(5102, "Save part in Model"));
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  // Must exist before the first edit() or combo() call, since both place their widgets through
  // grid_.
  grid_ = new QGridLayout;
  auto* grid = grid_;
  left->addLayout(grid);
  top->addLayout(left);
  int row = 0;
  auto* name = edit(2506, text_of(99890, "Part Name"), row++);
  // The same limit as the cut to 64 characters in nameFinished() and OnOK(). Material is held to
  // 32 and assembly to 64 in the same way.
  name->setMaxLength(64);
  auto* material = combo(2502, text_of(99891, "Material"), row++, true);
  material->lineEdit()->setMaxLength(32);
  combo(2504, text_of(99892, "Thickness"), row++, true);
  combo(2503, text_of(99893, "Grain"), row++, false);
  edit(2505, text_of(99894, "Quantity"), row++);
  auto* assembly = combo(2509, text_of(99895, "Model Assembly"), row++, true);
  assembly->lineEdit()->setMaxLength(64);
  edit(2510, text_of(99896, "Due Date"), row++);
  edit(2511, text_of(99897, "Drawing Number"), row++);
  edit(2512, text_of(99898, "ID Number"), row++);
  edit(2513, text_of(99899, "Created By"), row++);
  edit(2514, text_of(99900, "Key Word"), row++);
  auto* attributes = new QPushButton(text_of(99901, "Attributes"), this);
  setControlId(attributes, 2520);
  grid->addWidget(attributes, row++, 1);
  auto* group = new QButtonGroup(this);
  // Pairs of control id and open mode. The mode equals the position in the table, and setMode()
  // relies on the same order of ids.
  const int modes[3][2] = {{2529, 0}, {2530, 1}, {2527, 2}};
  const char* names[3] = {"Indicate Open Polygons", "Mark Open Polygons", "Cut Open Polygons"};
  for (int k = 0; k < 3; ++k) {
    auto* b = new QRadioButton(text_of(99902 + k, names[k]), this);
    group->addButton(b);
    setControlId(b, modes[k][0]);
    const int mode = modes[k][1];
    // toggled also comes for the button that goes off; acting only on the one switched on keeps
    // the old mode from being written back.
    connect(b, &QRadioButton::toggled, this, [this, mode](bool on) {
      if (on) setMode(mode);
    });
    grid->addWidget(b, row++, 0, 1, 2);
  }
  auto* reduce = new QPushButton(text_of(99905, "Reduce points corridor"), this);
  reduce->setCheckable(true);
  setControlId(reduce, 2528);
  connect(reduce, &QPushButton::toggled, this, [](bool on) {
    // Pressed once, the reduction stays for this part.
    if (on) save_state().reduce = 1;
  });
  grid->addWidget(reduce, row++, 0, 1, 2);

  // The preview: the part of the row chosen in the list, else the drawing.
  preview_ = new drawmod::ModelPartPreview(this, true);
  const drawmod::PreviewColumn right = drawmod::add_preview_column(this, top, 2501, preview_, 2507, 2508);
  QListWidget* list = right.list;
  drawmod::add_accept_cancel(this, right.column, text_of(99906, "Save"));

  connect(list, &QListWidget::itemSelectionChanged, this, [this] { listSelection(); });
  connect(list, &QListWidget::itemDoubleClicked, this, [this] {
    // A double click saves at once and always with this mode, whatever radio button was set. It
    // must be set before accept() ends the dialog.
    setMode(OPEN_INDICATE);
    accept();
  });
  connect(name, &QLineEdit::editingFinished, this, [this] { nameFinished(); });
  connect(static_cast<QLineEdit*>(control(2505)), &QLineEdit::editingFinished, this, [this] {
    int qv = 0;
    // An unreadable quantity leaves the stored one alone and gives no message here; OnOK() reports
    // it.
    if (drawmod::read_quantity(w(controlText(2505)), &qv)) save_state().quantity = qv;
  });
  connect(material, &QComboBox::activated, this, [this] { save_state().material = w(controlText(2502)); });
  connect(assembly, &QComboBox::activated, this, [this] { save_state().assembly = w(controlText(2509)); });
  connect(static_cast<QComboBox*>(control(2503)), &QComboBox::activated, this,
          [](int i) { save_state().grain = std::max(0, i); });
  connect(static_cast<QComboBox*>(control(2504)), &QComboBox::activated, this, [this] { thicknessChosen(); });
}

SavePartDlg::~SavePartDlg() = default;

QLineEdit* SavePartDlg::edit(int id, const QString& label, int row) {
  auto* grid = grid_;
  auto* e = new QLineEdit(this);
  grid->addWidget(new QLabel(label, this), row, 0);
  grid->addWidget(e, row, 1);
  setControlId(e, id);
  return e;
}

QComboBox* SavePartDlg::combo(int id, const QString& label, int row, bool editable) {
  auto* grid = grid_;
  auto* c = new QComboBox(this);
  c->setEditable(editable);
  // Pressing Enter in the box then does not add the typed text to its entries.
  if (editable) c->setInsertPolicy(QComboBox::NoInsert);
  grid->addWidget(new QLabel(label, this), row, 0);
  grid->addWidget(c, row, 1);
  setControlId(c, id);
  return c;
}

// Gives the model index behind the selected row, or -1, which stands for the current drawing. A
// row beyond list_indices also gives -1, as happens once freeList() has emptied it.
int SavePartDlg::previewIndex() const {
  auto* list = static_cast<QListWidget*>(control(2501));
  const int row = list ? list->currentRow() : -1;
  const SavePartState& s = save_state();
  if (row < 0 || size_t(row) >= s.list_indices.size() || list->selectedItems().isEmpty()) return -1;
  return s.list_indices[size_t(row)];
}

int SavePartDlg::listRow(const QString& name) const {
  auto* list = static_cast<QListWidget*>(control(2501));
  for (int k = 0; list && k < list->count(); ++k)
    if (list->item(k)->text() == name) return k;
  return -1;
}

// Shows a stored thickness in the user's unit. It is matched as formatted text, so a value that
// equals an entry after rounding selects that entry; otherwise the text goes into the edit line.
void SavePartDlg::showThickness(double mm) {
  auto* box = static_cast<QComboBox*>(control(2504));
  const QString t = q(drawmod::thickness_text(mm, factor_, addend_, format_));
  const int i = box->findText(t);
  if (i >= 0)
    box->setCurrentIndex(i);
  else
    box->setEditText(t);
}

void SavePartDlg::showQuantity(int v) { static_cast<QLineEdit*>(control(2505))->setText(QString::number(v)); }

void SavePartDlg::setMode(int mode) {
  save_state().open_mode = mode;
  const int ids[3] = {2529, 2530, 2527};
  for (int k = 0; k < 3; ++k)
    if (auto* b = qobject_cast<QRadioButton*>(control(ids[k]))) {
      // Without the blocker setChecked() would send toggled and call setMode() again from inside
      // itself.
      const QSignalBlocker block(b);
      b->setChecked(k == mode);
    }
}

// Empties both vectors together, since they describe the same rows.
void SavePartDlg::freeList() {
  save_state().list_values.clear();
  save_state().list_indices.clear();
}

// Shows the size of the selected part, or of the drawing when none is selected, and points the
// preview at the same thing.
void SavePartDlg::updateSize() {
  auto* size = static_cast<QLabel*>(control(2508));
  float lim[4] = {0, 0, 0, 0};
  const int index = previewIndex();
  bool have;
  // The two calls report success in opposite ways: n_modlim() with 0, n_get_limgeo() with a value
  // other than 0.
  if (index >= 0)
    have = n_modlim(APP_GEOMETRY, index, &lim[0], &lim[1], &lim[2], &lim[3], 1, 0) == 0;
  else
    have = n_get_limgeo(&lim[0], &lim[1], &lim[2], &lim[3]) != 0;
  if (!have) {
    size->clear();
  } else {
    const double wd = (lim[2] - lim[0]) * factor_ + addend_, ht = (lim[3] - lim[1]) * factor_ + addend_;
    // With factor 1 and addend 0, 1200.4 by 600 reads "1200 x 600"; with another factor one
    // decimal is shown.
    size->setText(q(bk::format(factor_ == 1.0 ? "%.0f x %.0f" : "%.1f x %.1f", wd, ht)));
  }
  preview_->show_index(index);
}

// Fills the fields in two passes: first from the save state and its attributes, then, depending on
// whether the name is already in the model, from the kept values or from the listed part.
bool SavePartDlg::OnInitDialog() {
  SavePartState& s = save_state();
  drawmod::display_unit(&factor_, &addend_, &format_);
  s.list_index = -1;
  // These defaults apply to the first opening only; later ones keep what was entered before. A
  // material already in the state is kept, and the thickness is brought into range: 0.005 becomes
  // 0 and 12000 becomes 9999.
  if (!s.initialised) {
    if (s.material.empty()) s.material = GetVexoMessage(49);
    if (s.thickness < 0.01) s.thickness = 0;
    if (s.thickness > 9999) s.thickness = 9999;
    s.id_number = u"0";
    s.drawing_number = u"0";
    s.assembly = u"*";
    s.due_date = n_inq_date();
    s.grain = 0;
  }
  wchar16 bar_name[65] = {0};
  get_part_nameTB(bar_name);
  // A different name means a different part, so its count starts at 1. The comparison has to come
  // before s.name is overwritten.
  if (s.name != bar_name) s.quantity = 1;
  s.name = bar_name;

  auto* material = static_cast<QComboBox*>(control(2502));
  auto* thickness = static_cast<QComboBox*>(control(2504));
  auto* grain = static_cast<QComboBox*>(control(2503));
  FillAllMaterials(material, 0);
  FillAllThickness(thickness, 0);
  FillGrains(grain, 0);
  float* values = nullptr;
  int* indices = nullptr;
  int count = 0;
  // The none text, 9999 and the null filter ask for the list without any restriction.
  Fill_ListParts(static_cast<QListWidget*>(control(2501)), 1, GetVexoMessage(49), 9999, nullptr, &values, &indices,
                 &count);
  // A null array gives an empty vector whatever the count says. The copies must be made before the
  // arrays are freed.
  s.list_values.assign(values, values ? values + count : values);
  s.list_indices.assign(indices, indices ? indices + count : indices);
  utl_free(values);
  utl_free(indices);
  grain->setCurrentIndex(std::clamp(s.grain, 0, 7));
  const int mi = material->findText(q(s.material));
  if (mi >= 0)
    material->setCurrentIndex(mi);
  else
    material->setEditText(q(s.material));
  showThickness(s.thickness);
  thickness->setEnabled(s.thickness_editable == 1);
  showQuantity(s.quantity);
  static_cast<QLineEdit*>(control(2506))->setText(q(s.name));
  // Lets nameFinished() recognise an unchanged name, so that leaving the field does not reload the
  // part.
  last_name_ = q(s.name);

  if (s.attrs.empty()) drawmod::fill_default_attributes(s.attrs);
  auto* assembly = static_cast<QComboBox*>(control(2509));
  std::vector<std::u16string> values0;
  // Offers the assembly names already used in the model; attribute slot 0 is the assembly.
  mod_get_all_part_attr_values(0, values0);
  assembly->clear();
  for (const auto& v : values0) assembly->addItem(q(v));
  const QString slot0 = s.attrs.size() > 0 ? q(s.attrs[0]->getAttrValue()) : QStringLiteral("*");
  if (assembly->findText(slot0) >= 0)
    assembly->setCurrentIndex(assembly->findText(slot0));
  else
    assembly->setEditText(slot0);
  static_cast<QLineEdit*>(control(2510))->setText(today_text());
  // Slots 0 and 1 are the assembly and the due date, so the field at position k takes slot k + 2:
  // 2511 shows slot 2 and 2514 slot 5.
  const int edits[4] = {2511, 2512, 2513, 2514};
  for (int k = 0; k < 4; ++k)
    static_cast<QLineEdit*>(control(edits[k]))
        ->setText(size_t(k + 2) < s.attrs.size() ? q(s.attrs[size_t(k + 2)]->getAttrValue()) : QString());

  const int row = listRow(q(s.name));
  // A name not yet in the model keeps the values of the save state, which replace the attribute
  // texts and today's date set above.
  if (row < 0) {
    const int m2 = material->findText(q(s.material));
    if (m2 >= 0) material->setCurrentIndex(m2);
    showThickness(s.thickness);
    grain->setCurrentIndex(std::clamp(s.grain, 0, 7));
    static_cast<QLineEdit*>(control(2505))->setText(q(bk::format(" %d", s.quantity)));
    static_cast<QLineEdit*>(control(2510))->setText(date_text(s.due_date));
    assembly->setEditText(q(s.assembly));
    static_cast<QLineEdit*>(control(2511))->setText(q(s.drawing_number));
    static_cast<QLineEdit*>(control(2512))->setText(q(s.id_number));
    static_cast<QLineEdit*>(control(2513))->clear();
    static_cast<QLineEdit*>(control(2514))->clear();
    updateSize();
  } else {
    // For a listed name the part's own data replaces what was filled in so far.
    static_cast<QListWidget*>(control(2501))->setCurrentRow(row);
    listSelection();
  }
  setMode(s.open_mode);
  s.initialised = 1;
  return true;
}

// Loads the selected part into the save state first and then shows the state, so fields and state
// agree. With nothing selected it only resets list_index and the size, and the fields keep their
// contents.
void SavePartDlg::listSelection() {
  SavePartState& s = save_state();
  drawmod::fill_default_attributes(s.attrs);
  auto* list = static_cast<QListWidget*>(control(2501));
  if (!list || list->currentRow() < 0 || list->selectedItems().isEmpty()) {
    s.list_index = -1;
    updateSize();
    return;
  }
  const QString name = list->currentItem()->text();
  s.list_index = list->currentRow();
  s.name = w(name);
  static_cast<QLineEdit*>(control(2506))->setText(name);
  last_name_ = name;
  wchar16 material[40] = {0};
  float thickness = 0;
  int grain = 0, quantity = 1;
  std::vector<VexoAttribute*> attrs;
  // 0 means the part was read. Otherwise the state keeps its former material, grain, quantity and
  // thickness, and those are shown.
  if (Get_Part_Attr(s.name.c_str(), material, 40, &thickness, &grain, &quantity, &attrs) == 0) {
    s.material = material;
    s.grain = grain;
    s.quantity = quantity;
    // A fixed thickness survives the selection of another part; OnOK() and OnCancel() lift the
    // lock.
    if (!s.thickness_fixed) s.thickness = thickness;
    // The pointers pass into s.attrs and are not deleted here. An empty result leaves the
    // attributes already there.
    if (!attrs.empty()) {
      s.attrs.clear();
      for (VexoAttribute* a : attrs) s.attrs.emplace_back(a);
    }
  }
  auto* mbox = static_cast<QComboBox*>(control(2502));
  if (mbox->findText(q(s.material)) >= 0)
    mbox->setCurrentIndex(mbox->findText(q(s.material)));
  else
    mbox->setEditText(q(s.material));
  static_cast<QLineEdit*>(control(2505))->setText(q(bk::format(" %d", s.quantity)));
  static_cast<QComboBox*>(control(2503))->setCurrentIndex(std::clamp(s.grain, 0, 7));
  showThickness(s.thickness);
  // Slot 0 is read without a test just below, so the list must not be empty.
  if (s.attrs.empty()) drawmod::fill_default_attributes(s.attrs);
  auto* assembly = static_cast<QComboBox*>(control(2509));
  assembly->setEditText(q(s.attrs[0]->getAttrValue()));
  const int edits[5] = {2510, 2511, 2512, 2513, 2514};
  for (int k = 0; k < 5; ++k)
    static_cast<QLineEdit*>(control(edits[k]))
        ->setText(size_t(k + 1) < s.attrs.size() ? q(s.attrs[size_t(k + 1)]->getAttrValue()) : QString());
  updateSize();
}

// Runs when editing of the name ends. An empty name is refused with a message and not stored. A
// changed name is looked up in the list, and in both outcomes the name goes to the save state and
// to set_part_nameTB().
void SavePartDlg::nameFinished() {
  const QString name = controlText(2506).trimmed();
  if (name.isEmpty()) {
    krn_cd_message(1, 99608);
    control(2506)->setFocus();
    return;
  }
  if (name != last_name_) {
    last_name_ = name;
    const int row = listRow(name);
    auto* list = static_cast<QListWidget*>(control(2501));
    // A new name belongs to no listed part, so the selection is dropped and preview and size go
    // back to the drawing. The other fields keep their contents.
    if (row < 0) {
      list->clearSelection();
      list->setCurrentRow(-1);
      save_state().list_index = -1;
      updateSize();
    } else {
      list->setCurrentRow(row);
      listSelection();
    }
  }
  save_state().name = w(name).substr(0, 64);
  set_part_nameTB(save_state().name.c_str());
}

void SavePartDlg::thicknessChosen() {
  double mm = 0;
  // Text that cannot be read leaves the stored thickness as it was.
  if (drawmod::read_thickness(w(controlText(2504)), factor_, addend_, &mm)) save_state().thickness = mm;
}

// Name, material, thickness and quantity are all checked before any of them is stored. A failed
// check shows a message and returns false; for a missing name or an unreadable number the focus
// also moves to the field.
bool SavePartDlg::OnOK() {
  SavePartState& s = save_state();
  s.thickness_fixed = 0;
  const std::u16string name = w(controlText(2506).trimmed());
  if (name.empty()) {
    krn_cd_message(1, 99608);
    control(2506)->setFocus();
    return false;
  }
  std::u16string material = w(controlText(2502).trimmed());
  if (!drawmod::plain_text(name) || !drawmod::plain_text(material)) {
    krn_cd_message(1, 1984);
    return false;
  }
  double thickness = 0;
  if (!drawmod::read_thickness(w(controlText(2504)), factor_, addend_, &thickness)) {
    krn_cd_message(1, 99886);
    control(2504)->setFocus();
    return false;
  }
  int quantity = 0;
  if (!drawmod::read_quantity(w(controlText(2505)), &quantity)) {
    krn_cd_message(1, 99887);
    control(2505)->setFocus();
    return false;
  }
  s.name = name.substr(0, 64);
  // No material is stored as "*", whether the field holds the none text or nothing. The comparison
  // needs the full text, so the cut to 32 characters comes after it.
  if (material == none_text().toStdU16String() || material.empty()) material = u"*";
  s.material = material.substr(0, 32);
  // The box reports -1 when no entry is chosen, which is stored as 0.
  s.grain = std::max(0, static_cast<QComboBox*>(control(2503))->currentIndex());
  s.thickness = thickness;
  s.quantity = quantity;
  freeList();
  std::u16string assembly = w(controlText(2509).trimmed());
  if (assembly.empty()) assembly = u"*";
  s.assembly = assembly.substr(0, 64);
  // Slots 0 to 5 are written below, so a shorter list is filled up with defaults first.
  if (s.attrs.size() < 6) drawmod::fill_default_attributes(s.attrs);
  s.attrs[0]->setAttrValue(s.assembly);
  const int edits[5] = {2510, 2511, 2512, 2513, 2514};
  for (int k = 0; k < 5; ++k) {
    std::u16string v = w(controlText(edits[k]).trimmed());
    if (!drawmod::plain_text(v)) {
      krn_cd_message(1, 1984);
      return false;
    }
    s.attrs[size_t(k + 1)]->setAttrValue(v);
  }
  // Copied out of slots 2 and 3 because OnInitDialog() reads these two members, not the
  // attributes, when the name is not in the list.
  s.drawing_number = s.attrs[2]->getAttrValue();
  s.id_number = s.attrs[3]->getAttrValue();
  set_part_nameTB(s.name.c_str());
  return true;
}

// Lifts the thickness lock and drops the list data. Values that the handlers have already written
// to the save state stay there.
void SavePartDlg::OnCancel() {
  save_state().thickness_fixed = 0;
  freeList();
}

namespace {

int run_save_part() {
  SavePartDlg dlg(QApplication::activeWindow());
  return dlg.DoModal() == IDOK ? 1 : 2;
}

// Runs when the program loads and registers the dialog, both as the save part runner and under its
// number 5102 for text capture.
const bool g_installed = [] {
  drawmod::set_save_part_runner(run_save_part);
  drawmod::add_text_capture_dialog(5102, run_save_part);
  return true;
}();

}  // namespace
