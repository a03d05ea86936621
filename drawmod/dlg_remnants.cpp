// The Save Remnant dialog (5103, "Save remnant in library") and the Retrieve
// Remnant dialog (5105, "Retrieve remnant from library"). Both list the
// remnants of the plate library with a preview; neither touches the drawing
// (the commands do, after the dialog).
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "partcmds.h"
#include "dlg_partpreview.h"
#include "partmerge.h"
#include "planekit.h"
#include "plates.h"
#include "prefkit.h"
#include "qtext.h"
#include "savepart.h"
#include "shapestore.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {

using vxw::q;
using vxw::w;
using vxw::text_of;

// The size text of limits in the display unit.
QString size_text(const float lim[4], double factor, double addend) {
  // lim holds the smallest x and y, then the largest x and y. With factor 1 and addend 0, limits
  // 10, 20, 110, 70 read "100 x 50" in millimetres; the other unit keeps one decimal, "100.0 x
  // 50.0".
  const bool mm = get_UserMilim() == 1;
  const double wd = (lim[2] - lim[0]) * factor + addend, ht = (lim[3] - lim[1]) * factor + addend;
  return mm ? QString::asprintf("%.0f x %.0f", wd, ht) : QString::asprintf("%.1f x %.1f", wd, ht);
}

// The remnant preview of both dialogs (paint_remnant_preview).
class RemnantPreview : public QWidget {
 public:
  explicit RemnantPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(220, 160); }
  void show_entry(int entry) {
    entry_ = entry;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawmod::paint_remnant_preview(p, rect(), entry_);
  }

 private:
  int entry_ = -1;
};

}  // namespace

void drawmod::paint_remnant_preview(QPainter& p, const QRect& rect, int entry) {
  const QColor back(35, 35, 142);
  p.fillRect(rect, back);
  // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the far edge: a
  // rect 220 wide from 0 has right() 219 and gives 220.
  const int r[4] = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  if (entry == -1) {
    p.setPen(QPen(QColor(0, 191, 0), 1));
    if (npgeo() >= 1) DisplayNewPart(&p, r);
    return;
  }
  if (entry < 0) return;
  float lim[4];
  float* pairs = nullptr;
  int count = 0;
  if (get_platelim(entry, &lim[0], &lim[1], &lim[2], &lim[3], 5) != 0) return;
  if (n_getrem(entry, &pairs, &count, nullptr) != 0) return;
  float scale = 1, xoff = 0, yoff = 0;
  dial_align(r, lim, &scale, &xoff, &yoff);
  const float tol = get_UserReal(28);
  bool first = true;
  // pairs is a run of contours, each led by a pair whose first number tells how many point pairs
  // follow. With count 9, a leading 4 covers pairs 1 to 4, the next lead at 5 says 3 and covers 6
  // to 8, and k ends at 9.
  for (int k = 0; k < count;) {
    const int m = int(pairs[2 * k]);
    ++k;
    // A length below 1 or past the end of the array stops the whole loop, since the place of the
    // next contour can no longer be known.
    if (m < 1 || m > count - k) break;
    RealPoint* pts = nullptr;
    const int n = geo_ucrtoor_tol(tol, 2103, reinterpret_cast<const RealPoint*>(pairs + 2 * k), m, &pts);
    // Moved on before the result is checked, so that continue goes on to the next contour and does
    // not read this one's points as a lead.
    k += m;
    if (n <= 0 || !pts) {
      if (!pts) NoMem("savepart");
      continue;
    }
    QPolygon poly;
    // Model y runs up and widget y runs down, hence the minus for y.
    for (int j = 0; j < n; ++j)
      poly << QPoint(int(std::lround(xoff + scale * pts[j].x)), int(std::lround(yoff - scale * pts[j].y)));
    utl_free(pts);
    p.setPen(QPen(QColor(0, 191, 0), 1));
    // The outline has to come first in pairs: a later contour is filled with the background colour
    // over it and so looks like a hole.
    p.setBrush(first ? QColor(0, 80, 0) : back);
    p.drawPolygon(poly);
    first = false;
  }
  utl_free(pairs);
}

namespace {

// ================================================================ Save Remnant

class SaveRemnantDlg : public VexoDlg {
 public:
  // out is written by OnOK() alone and must outlive the dialog.
  explicit SaveRemnantDlg(drawmod::RemnantSaveData& out, QWidget* parent = nullptr)
      : VexoDlg(5103, parent), out_(out) {
    setWindowTitle(text_of(5103, "Save remnant in library"));
    auto* top = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    int row = 0;
    auto add = [&](QWidget* wdg, int id, const QString& label) {
      grid->addWidget(new QLabel(label, this), row, 0);
      grid->addWidget(wdg, row++, 1);
      setControlId(wdg, id);
    };
    auto* name = new QLineEdit(this);
    name->setMaxLength(64);
    add(name, 2601, text_of(9766, "Remnant Name"));
    auto* material = new QComboBox(this);
    material->setEditable(true);
    // Typed text stays in the edit line and is not added to the list of materials.
    material->setInsertPolicy(QComboBox::NoInsert);
    material->lineEdit()->setMaxLength(32);
    add(material, 2604, text_of(99891, "Material"));
    auto* thickness = new QComboBox(this);
    add(thickness, 2603, text_of(99892, "Thickness"));
    add(new QLineEdit(this), 2602, text_of(9767, "Number in library"));
    auto* location = new QPushButton(text_of(9768, "Location"), this);
    setControlId(location, 2615);
    grid->addWidget(location, row, 0);
    // The location fields are made in the order 2607, 2609, 2608, the same order in which OnOK()
    // and listSelection() number them 0 to 2. A change here has to be made in both locs arrays
    // too.
    for (int id : {2607, 2609, 2608}) {
      auto* e = new QLineEdit(this);
      setControlId(e, id);
      grid->addWidget(e, row++, 1);
    }
    preview_ = new RemnantPreview(this);
    const drawmod::PreviewColumn right = drawmod::add_preview_column(this, top, 2605, preview_, 2606, 2610);
    QListWidget* list = right.list;
    drawmod::add_accept_cancel(this, right.column, text_of(99906, "Save"));
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { listSelection(); });
    // activated comes from the user's choice, not from setCurrentIndex() or setEditText(). That
    // keeps listSelection(), which sets both boxes, from starting a refill in the middle of its
    // work.
    connect(material, &QComboBox::activated, this, [this] { refill(); });
    connect(thickness, &QComboBox::activated, this, [this] { refill(); });
    connect(name, &QLineEdit::editingFinished, this, [this] { lookUp(); });
  }

 protected:
  bool OnInitDialog() override {
    // The unit factors come first, since refill() at the end can lead to size_text() and
    // thickness_text(). The boxes must also hold their start values, "*" and the first thickness,
    // by then, because refill() reads them as filters.
    drawmod::display_unit(&factor_, &addend_, &format_);
    FillAllMaterials(static_cast<QComboBox*>(control(2604)), 0);
    FillAllThickness(static_cast<QComboBox*>(control(2603)), 0);
    static_cast<QComboBox*>(control(2604))->setEditText(QStringLiteral("*"));
    static_cast<QComboBox*>(control(2603))->setCurrentIndex(0);
    static_cast<QLineEdit*>(control(2602))->setText(QStringLiteral("1"));
    QString name = QStringLiteral("Geometry");
    wchar16 tb[65] = {0};
    get_part_nameTB(tb);
    const QString shown = q(tb).trimmed();
    if (!shown.isEmpty()) name = shown;
    static_cast<QLineEdit*>(control(2601))->setText(name);
    refill();
    return true;
  }

  bool OnOK() override {
    const std::u16string name = w(controlText(2601).trimmed());
    if (name.empty()) {
      // A remnant without a name cannot be found again: refused.
      krn_cd_message(1, 9760);
      control(2601)->setFocus();
      return false;
    }
    auto* th = static_cast<QComboBox*>(control(2603));
    out_.name = name;
    out_.material = drawmod::remnant_material(w(controlText(2604)));
    out_.thickness = drawmod::remnant_thickness(w(th->currentText()), th->currentIndex(), factor_);
    bool ok = false;
    // Text that is no whole number, or a negative number, becomes 1; 0 is kept.
    const int n = controlText(2602).trimmed().toInt(&ok);
    out_.number = ok && n >= 0 ? n : 1;
    const int locs[3] = {2607, 2609, 2608};
    for (int k = 0; k < 3; ++k) out_.loc[k] = w(controlText(locs[k]).trimmed());
    freeList();
    return true;
  }
  void OnCancel() override { freeList(); }

 private:
  void freeList() { rows_.clear(); }

  void refill() {
    // The list and rows_ must stay in step: row k of the list is plate entry rows_[k]. The index
    // array is copied and then freed here; with no hits the range is empty. lookUp() then finds
    // the row that fits the name field.
    int* idx = nullptr;
    int count = 0;
    const std::u16string mat = w(controlText(2604));
    const std::u16string th = w(static_cast<QComboBox*>(control(2603))->currentText());
    Fill_ListPltRemn(static_cast<QListWidget*>(control(2605)), 1, 1, mat.c_str(), th.c_str(), &idx, &count);
    rows_.assign(idx, idx + count);
    utl_free(idx);
    lookUp();
  }

  void lookUp() {
    auto* list = static_cast<QListWidget*>(control(2605));
    const QString name = controlText(2601).trimmed();
    // The first row whose text equals the name exactly, capitals included, is taken.
    // listSelection() is also called directly, since a row that is already current and selected
    // gives no signal; a second run only sets the same values again.
    for (int k = 0; k < list->count(); ++k)
      if (list->item(k)->text() == name) {
        if (list->currentRow() != k) list->setCurrentRow(k);
        listSelection();
        return;
      }
    // clearSelection() leaves the current row in place, so its signal would run listSelection() on
    // the old row and put that remnant's name over the one just typed. The blocker holds the
    // list's signals back until the function ends.
    QSignalBlocker b(list);
    list->clearSelection();
    list->setCurrentRow(-1);
    showDrawing();
  }

  void showDrawing() {
    preview_->show_entry(-1);
    float lim[4] = {0, 0, 0, 0};
    // The size line is emptied when there is no drawing or its limits cannot be had, so no older
    // size stays beside the picture.
    if (npgeo() >= 1 && n_get_limgeo(&lim[0], &lim[1], &lim[2], &lim[3]) == 0)
      static_cast<QLabel*>(control(2610))->setText(size_text(lim, factor_, addend_));
    else
      static_cast<QLabel*>(control(2610))->clear();
  }

  void listSelection() {
    auto* list = static_cast<QListWidget*>(control(2605));
    const int row = list->currentRow();
    if (row < 0 || size_t(row) >= rows_.size()) return;
    const int n = rows_[size_t(row)];
    static_cast<QLineEdit*>(control(2601))->setText(list->item(row)->text());
    wchar16 buf[130];
    inq_plat_material(n, buf, 65);
    auto* mat = static_cast<QComboBox*>(control(2604));
    const int mi = mat->findText(q(buf));
    // findText() gives -1 for a material that is not in the box; setEditText() then still shows it
    // as plain text.
    if (mi >= 0) mat->setCurrentIndex(mi);
    mat->setEditText(q(buf));
    auto* th = static_cast<QComboBox*>(control(2603));
    const QString tt = q(drawmod::thickness_text(inq_plat_thickness(n), factor_, addend_, format_));
    const int ti = th->findText(tt);
    // A thickness that is not in the box falls back to the first entry.
    th->setCurrentIndex(ti >= 0 ? ti : 0);
    static_cast<QLineEdit*>(control(2602))->setText(QString::number(inq_plat_quantity(n)));
    const int locs[3] = {2607, 2609, 2608};
    for (int k = 0; k < 3; ++k) {
      get_plt_loc(n, k, buf, 130);
      static_cast<QLineEdit*>(control(locs[k]))->setText(q(buf));
    }
    preview_->show_entry(n);
    float lim[4];
    if (get_platelim(n, &lim[0], &lim[1], &lim[2], &lim[3], 5) == 0)
      static_cast<QLabel*>(control(2610))->setText(size_text(lim, factor_, addend_));
  }

  drawmod::RemnantSaveData& out_;
  RemnantPreview* preview_ = nullptr;
  std::vector<int> rows_;
  double factor_ = 1, addend_ = 0;
  const char* format_ = "%10.3f";
};

// ================================================================ Retrieve Remnant

// The filters the dialog keeps for the run (none until first set).
struct RetrieveRemnantState {
  bool filters_set = false;
  QString material, thickness;
};
RetrieveRemnantState& retr_state() {
  // One object serves successive dialogs, made at the first call and kept to the end of the
  // program. The reset clears only filters_set; the old texts stay until OnInitDialog() overwrites
  // them.
  static RetrieveRemnantState s;
  return s;
}

class RetrieveRemnantDlg : public VexoDlg {
 public:
  explicit RetrieveRemnantDlg(drawmod::RemnantPick& out, QWidget* parent = nullptr)
      : VexoDlg(5105, parent), out_(out) {
    setWindowTitle(text_of(5105, "Retrieve remnant from library"));
    auto* top = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    int row = 0;
    auto add = [&](QWidget* wdg, int id, const QString& label) {
      grid->addWidget(new QLabel(label, this), row, 0);
      grid->addWidget(wdg, row++, 1);
      setControlId(wdg, id);
    };
    add(new QComboBox(this), 2801, text_of(9781, "Material filter"));
    add(new QComboBox(this), 2802, text_of(9782, "Thickness filter"));
    for (auto [id, label, fb] : {std::tuple{2804, 9766, "Remnant Name"}, std::tuple{2805, 99891, "Material"},
                                 std::tuple{2807, 99892, "Thickness"}, std::tuple{2806, 9767, "Number in library"}}) {
      auto* l = new QLabel(this);
      add(l, id, text_of(label, fb));
    }
    preview_ = new RemnantPreview(this);
    const drawmod::PreviewColumn right = drawmod::add_preview_column(this, top, 2808, preview_, 2803, 2809);
    QListWidget* list = right.list;
    drawmod::add_accept_cancel(this, right.column, text_of(9769, "Retrieve"));
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { listSelection(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    for (int id : {2801, 2802})
      connect(static_cast<QComboBox*>(control(id)), &QComboBox::activated, this, [this] { refill(); });
  }

 protected:
  bool OnInitDialog() override {
    drawmod::display_unit(&factor_, &addend_, &format_);
    auto* mat = static_cast<QComboBox*>(control(2801));
    auto* th = static_cast<QComboBox*>(control(2802));
    FillAllThickness(th, 1);
    FillAllMaterials(mat, 1);
    RetrieveRemnantState& s = retr_state();
    if (!s.filters_set) {
      s.material = s.thickness = text_of(49, "None");
      s.filters_set = true;
    }
    // The boxes must be filled by now, since findText() searches their entries. A kept filter that
    // is no longer among them gives -1, which std::max turns into the first entry.
    mat->setCurrentIndex(std::max(0, mat->findText(s.material)));
    th->setCurrentIndex(std::max(0, th->findText(s.thickness)));
    wchar16 tb[65] = {0};
    get_part_nameTB(tb);
    // refill() looks for this name, so a remnant named like the current part is already chosen
    // when the dialog opens.
    name_ = q(tb).trimmed();
    refill();
    return true;
  }

  bool OnOK() override {
    RetrieveRemnantState& s = retr_state();
    // The filters are kept even if the choice is then refused, but not on Cancel.
    s.material = controlText(2801);
    s.thickness = controlText(2802);
    auto* list = static_cast<QListWidget*>(control(2808));
    // A current row can outlive its selection, so the selection is asked first; otherwise a row no
    // longer marked could be retrieved.
    const int row = list->selectedItems().isEmpty() ? -1 : list->currentRow();
    if (row < 0) {
      // Retrieve with no row chosen would close and load nothing without a word.
      krn_cd_message(1, 9765);
      return false;
    }
    out_.index = row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)] : -1;
    out_.name = row >= 0 ? w(list->item(row)->text()) : std::u16string();
    rows_.clear();
    return true;
  }
  void OnCancel() override { rows_.clear(); }

 private:
  void refill() {
    int* idx = nullptr;
    int count = 0;
    const std::u16string mat = w(controlText(2801)), th = w(controlText(2802));
    auto* list = static_cast<QListWidget*>(control(2808));
    Fill_ListPltRemn(list, 1, 1, mat.c_str(), th.c_str(), &idx, &count);
    rows_.assign(idx, idx + count);
    utl_free(idx);
    // The search goes by name_, so the choice survives a change of filter. When the filters hide
    // the remnant, name_ is left alone, and unless another row is chosen meanwhile it is found
    // again once they let it back in.
    for (int k = 0; k < list->count(); ++k)
      if (list->item(k)->text() == name_) {
        list->setCurrentRow(k);
        listSelection();
        return;
      }
    preview_->show_entry(-2);  // the background only
  }

  void listSelection() {
    auto* list = static_cast<QListWidget*>(control(2808));
    const int row = list->currentRow();
    if (row < 0 || size_t(row) >= rows_.size()) return;
    const int n = rows_[size_t(row)];
    name_ = list->item(row)->text();
    wchar16 name[65] = {0}, material[65] = {0};
    float thickness = 0;
    int number = 0;
    if (n_get_remnant_pars(n, name, material, &thickness, &number, nullptr, nullptr, nullptr) != 0) return;
    static_cast<QLabel*>(control(2804))->setText(name_);
    static_cast<QLabel*>(control(2805))->setText(q(material));
    // A thickness of 0 or less, or from 9999 up, is shown as "*"; a value such as 12 goes through
    // thickness_text().
    static_cast<QLabel*>(control(2807))->setText(
        thickness <= 0 || thickness >= 9999 ? QStringLiteral("*")
                                            : q(drawmod::thickness_text(thickness, factor_, addend_, format_)));
    static_cast<QLabel*>(control(2806))->setText(QString::asprintf("%d", number));
    preview_->show_entry(n);
    float lim[4];
    if (get_platelim(n, &lim[0], &lim[1], &lim[2], &lim[3], 5) == 0)
      static_cast<QLabel*>(control(2809))->setText(size_text(lim, factor_, addend_));
  }

  drawmod::RemnantPick& out_;
  RemnantPreview* preview_ = nullptr;
  std::vector<int> rows_;
  QString name_;
  double factor_ = 1, addend_ = 0;
  const char* format_ = "%10.3f";
};

// Returns 1 when the dialog was accepted and 2 otherwise; the dialog fills data only on
// acceptance.
int run_save_remnant(drawmod::RemnantSaveData& data) {
  SaveRemnantDlg dlg(data, QApplication::activeWindow());
  return dlg.DoModal() == IDOK ? 1 : 2;
}

int run_retrieve_remnant(drawmod::RemnantPick& pick) {
  RetrieveRemnantDlg dlg(pick, QApplication::activeWindow());
  return dlg.DoModal() == IDOK ? 1 : 2;
}

const bool g_installed = [] {
  drawmod::set_save_remnant_runner(run_save_remnant);
  drawmod::set_retrieve_remnant_runner(run_retrieve_remnant);
  // The capture runs work on a local object that is dropped at the end, so what is entered there
  // reaches no command.
  drawmod::add_text_capture_dialog(5103, [] {
    drawmod::RemnantSaveData d;
    return run_save_remnant(d);
  });
  drawmod::add_text_capture_dialog(5105, [] {
    drawmod::RemnantPick p;
    return run_retrieve_remnant(p);
  });
  return true;
}();

}  // namespace

// The remnant dialogs' state ends with the module.
void drawmod_reset_remnant_dialogs() { retr_state().filters_set = false; }
