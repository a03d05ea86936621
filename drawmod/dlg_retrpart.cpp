// The Retrieve Part dialog (5104, "Retrieve Part from Model"): the parts of
// the open model, filtered by material, thickness and the user's part filter,
// with the chosen part's data and preview. Replace, Add and Select load the
// part's data into the part save state; the drawing is left to the command,
// which empties it only when the chosen part is there to load.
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
#include "partattrs.h"
#include "partcmds.h"
#include "partfilters.h"
#include "partkit.h"
#include "dlg_partpreview.h"
#include "prefkit.h"
#include "qtext.h"
#include "savepart.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {

using vxw::q;
using vxw::w;
using vxw::text_of;
// Message 49 doubles as the marker for "no value": filters and fields are compared with this very
// text, so showing and reading back must use the same source.
QString none_text() { return text_of(49, "None"); }

// List row k stands for the model index indices_[k], and refill() renews both together. Replace,
// Add and Select read the chosen part back from the edit fields, store it through fill_pick() and
// close through finish(). The result leaves by the caller's PartPick, the part save state and the
// end code.
class RetrievePartDlg : public VexoDlg {
 public:
  explicit RetrievePartDlg(drawmod::PartPick& out, QWidget* parent = nullptr) : VexoDlg(5104, parent), out_(out) {
    setWindowTitle(text_of(5104, "Retrieve Part from Model"));
    auto* top = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    int row = 0;
    // Each call takes the next grid row, so the order of the calls is the order on screen. The id
    // set here is the one control() and controlText() look up later.
    auto add = [&](QWidget* wdg, int id, const QString& label) {
      grid->addWidget(new QLabel(label, this), row, 0);
      grid->addWidget(wdg, row++, 1);
      setControlId(wdg, id);
    };
    add(new QComboBox(this), 2702, text_of(9781, "Material filter"));
    add(new QComboBox(this), 2703, text_of(9782, "Thickness filter"));
    const std::tuple<int, long, const char*> fields[] = {
        {2704, 99890, "Part Name"},     {2705, 99891, "Material"},       {2707, 99892, "Thickness"},
        {2708, 99893, "Grain"},         {2706, 9783, "Number per model"}, {2716, 99895, "Model Assembly"},
        {2717, 99896, "Due Date"},      {2718, 99897, "Drawing Number"}, {2719, 99898, "ID Number"},
        {2720, 99899, "Created By"},    {2721, 99900, "Key Word"}};
    for (auto [id, label, fb] : fields) {
      auto* e = new QLineEdit(this);
      add(e, id, text_of(label, fb));
    }
    auto* attributes = new QPushButton(text_of(99901, "Attributes"), this);
    setControlId(attributes, 2723);
    grid->addWidget(attributes, row++, 1);
    preview_ = new drawmod::ModelPartPreview(this, false);
    const drawmod::PreviewColumn right = drawmod::add_preview_column(this, top, 2701, preview_, 2709, 2710);
    QListWidget* list = right.list;
    auto* buttons = new QHBoxLayout;
    right.column->addLayout(buttons);
    auto button = [&](int id, long text, const char* fb, auto fn) {
      auto* b = new QPushButton(text_of(text, fb), this);
      setControlId(b, id);
      buttons->addWidget(b);
      connect(b, &QPushButton::clicked, this, fn);
    };
    button(1, 9770, "Replace", [this] { replace(); });
    button(2715, 9771, "Add", [this] { add_part(); });
    button(2737, 9772, "Select", [this] { select(); });
    button(2, 99907, "Cancel", [this] { reject(); });
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { listSelection(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { replace(); });
    // activated comes from a choice by the user, not from setCurrentIndex(), so OnInitDialog() can
    // preset both filters without a refill for each.
    connect(static_cast<QComboBox*>(control(2702)), &QComboBox::activated, this, [this] {
      material_filter_ = controlText(2702);
      refill(true);
    });
    connect(static_cast<QComboBox*>(control(2703)), &QComboBox::activated, this, [this] {
      thickness_filter_ = filter_thickness(controlText(2703));
      refill(true);
    });
  }

 protected:
  bool OnInitDialog() override {
    // This must come first: listSelection() and filter_thickness() convert with these three
    // values.
    drawmod::display_unit(&factor_, &addend_, &format_);
    wchar16 tb[65] = {0};
    get_part_nameTB(tb);
    name_ = q(tb).trimmed();
    auto* th = static_cast<QComboBox*>(control(2703));
    FillComboAllModThickness(th);
    auto* mat = static_cast<QComboBox*>(control(2702));
    FillComboAllModMaterials(mat);
    mat->setCurrentIndex(0);  // the text of message 49: no filter
    material_filter_ = none_text();
    thickness_filter_ = 9999;
    th->setCurrentIndex(0);
    // With false, refill() neither selects a row nor clears name_, so the name read above can
    // still be searched for below.
    refill(false);
    auto* list = static_cast<QListWidget*>(control(2701));
    int row = find(name_);
    if (model_ndets() == 1) row = 0;  // the one part of the model
    if (row >= 0) list->setCurrentRow(row);
    // Called directly as well, because without a row no selection signal comes and the preview
    // still has to be set.
    listSelection();
    return true;
  }
  // The buttons end the dialog themselves; the default OK is Replace.
  bool OnOK() override {
    // A button has already filled the pick by then. Filling it again with true would turn the
    // replace flag of Add or Select from 0 into 1.
    if (ended_) return true;
    return fill_pick(true);
  }
  // Does the same cleanup as finish(), but leaves the caller's pick as it was.
  void OnCancel() override {
    indices_.clear();
    ResetPartFilters();
  }

 private:
  // Turns typed thickness into a filter value, with 9999 meaning no filter. The none text, "*", an
  // empty field, text without a number and values outside 0.01 to 9999 give 9999. With factor 1,
  // addend 0 and "%10.3f", "2.50049" gives 2.5, while "0.004" and "12000" both give 9999.
  double filter_thickness(const QString& text) const {
    const QString t = text.trimmed();
    if (t == none_text() || t == QStringLiteral("*") || t.isEmpty()) return 9999;
    double v = 0;
    if (bk_sscanf(w(t).c_str(), "%lf", &v) != 1) return 9999;
    v = v / factor_ + addend_;
    // The rounding to the display format comes before the range test: with three decimals 0.0096
    // becomes 0.010 and still counts as a thickness.
    const QString r = QString::asprintf(format_, v);
    v = r.toDouble();
    return v < 0.01 || v > 9999 ? 9999 : v;
  }

  // Looks only at the rows now listed, so a part hidden by the filters gives -1. The comparison is
  // exact, and the first of several equal names wins.
  int find(const QString& name) const {
    auto* list = static_cast<QListWidget*>(control(2701));
    for (int k = 0; k < list->count(); ++k)
      if (list->item(k)->text() == name) return k;
    return -1;
  }

  // Rebuilds the list and indices_ from the current filters. With keep set, the part in name_ is
  // selected again by its name, since its row may have moved or gone.
  void refill(bool keep) {
    auto* list = static_cast<QListWidget*>(control(2701));
    for (int id : {2704, 2705, 2707, 2708, 2706}) static_cast<QLineEdit*>(control(id))->clear();
    float* values = nullptr;
    int* idx = nullptr;
    int count = 0;
    const krn::StockFilter filter = krn::part_filter();
    const std::u16string mat = w(material_filter_);
    {
      // Without the blocker a selection change during the fill would run listSelection() while
      // indices_ still describes the old rows.
      QSignalBlocker b(list);
      Fill_ListParts(list, 1, mat.c_str(), float(thickness_filter_), &filter, &values, &idx, &count);
    }
    // The indices are copied before the two arrays are released; both have to be freed here on
    // each fill.
    indices_.assign(idx, idx + count);
    utl_free(values);
    utl_free(idx);
    preview_->show_index(-1);
    if (!keep) return;
    const int row = find(name_);
    if (row >= 0)
      list->setCurrentRow(row);
    else
      name_.clear();  // the kept part is no longer listed
    listSelection();
  }

  // Gives the model index of the selected row, or -1. The selection is tested too, because a list
  // can have a current row with nothing selected.
  int currentIndex() const {
    auto* list = static_cast<QListWidget*>(control(2701));
    const int row = list->currentRow();
    return row >= 0 && size_t(row) < indices_.size() && !list->selectedItems().isEmpty() ? indices_[size_t(row)]
                                                                                          : -1;
  }

  void listSelection() {
    auto* list = static_cast<QListWidget*>(control(2701));
    const int index = currentIndex();
    if (index < 0) {
      preview_->show_index(-1);
      return;
    }
    const QString name = list->currentItem()->text();
    wchar16 material[65] = {0};
    float thickness = 0;
    int grain = 0, quantity = 1;
    std::vector<VexoAttribute*> attrs;
    // Without a name there is nothing to look up by, so the user gets a message and the part is
    // read by its model index.
    if (name.isEmpty()) {
      krn_cd_message(1, 99636);
      Get_Part_Attr_N(index, material, 65, &thickness, &grain, &quantity, &attrs);
    } else {
      Get_Part_Attr(w(name).c_str(), material, 65, &thickness, &grain, &quantity, &attrs);
    }
    // Remembered so that a later refill(true) can find this part again.
    name_ = name;
    static_cast<QLineEdit*>(control(2704))->setText(name);
    static_cast<QLineEdit*>(control(2705))->setText(q(material));
    static_cast<QLineEdit*>(control(2706))->setText(QString::asprintf("%d", quantity));
    // Grain 0 to 7 has its own message, so 3 shows message 17473; other values show as a plain
    // number. fill_pick() reverses this by comparing texts.
    static_cast<QLineEdit*>(control(2708))->setText(
        grain >= 0 && grain <= 7 ? text_of(17470 + grain, std::to_string(grain).c_str()) : QString::number(grain));
    QString th;
    // 0 is shown as "*" and values outside the range, such as 9999, as the none text. fill_pick()
    // maps these two texts back to 0 and 9999.
    if (thickness > 0.01 && thickness < 9999)
      th = q(drawmod::thickness_text(thickness, factor_, addend_, format_));
    else if (thickness == 0)
      th = QStringLiteral("*");
    else
      th = none_text();
    static_cast<QLineEdit*>(control(2707))->setText(th);
    const int attr_ids[6] = {2716, 2717, 2718, 2719, 2720, 2721};
    for (int k = 0; k < 6; ++k) {
      QString v;
      // Position k of the attributes belongs to attr_ids[k]. The list may be short or hold null
      // entries; then slot 0 shows "*", slot 1 today's date, slot 2 "0" and the rest stay empty.
      if (size_t(k) < attrs.size() && attrs[size_t(k)]) {
        v = q(attrs[size_t(k)]->getAttrValue());
      } else if (k == 0) {
        v = QStringLiteral("*");
      } else if (k == 1) {
        v = q(changeDateFormat(bk::format("%lu", (unsigned long)n_inq_date()), 12, getUserDateFormat()));
      } else if (k == 2) {
        v = QStringLiteral("0");
      }
      static_cast<QLineEdit*>(control(attr_ids[k]))->setText(v);
    }
    // The attribute objects belong to this method after the call, and their values have been
    // copied into the fields by now.
    for (VexoAttribute* a : attrs) delete a;
    preview_->show_index(index);
    float lim[4];
    if (n_modlim(APP_GEOMETRY, index, &lim[0], &lim[1], &lim[2], &lim[3], 1, 0) == 0) {
      // Millimetres are shown without decimals, other units with one: 100.4 by 50 reads "100 x 50"
      // or "100.4 x 50.0".
      const bool mm = get_UserMilim() == 1;
      const double wd = (lim[2] - lim[0]) * factor_ + addend_, ht = (lim[3] - lim[1]) * factor_ + addend_;
      static_cast<QLabel*>(control(2710))
          ->setText(mm ? QString::asprintf("%.0f x %.0f", wd, ht) : QString::asprintf("%.1f x %.1f", wd, ht));
    }
  }

  // The part's data into the part save state and the pick; false when no
  // part is chosen.
  bool fill_pick(bool replace, const QString* material_override = nullptr) {
    out_.index = currentIndex();
    out_.name = w(controlText(2704).trimmed());
    out_.replace = replace ? 1 : 0;
    // The name and the replace flag are set even without a selected part, but the save state stays
    // untouched and the result is still true.
    if (out_.index < 0) return true;  // the command loads nothing
    RetrievedPartRecord r;
    r.name = out_.name;
    r.material = material_override ? w(*material_override) : w(controlText(2705));
    const QString th = controlText(2707).trimmed();
    r.thickness = th == none_text() ? 9999.f : th == QStringLiteral("*") ? 0.f : float(filter_thickness(th));
    r.assembly = w(controlText(2716));
    r.drawing_number = u"0";
    r.id_number = u"0";
    r.due_date = drawmod::due_date_of(w(controlText(2717)));
    r.grain = 0;
    // A grain text that matches none of the eight messages leaves the grain at 0.
    for (int g = 0; g < 8; ++g)
      if (controlText(2708) == text_of(17470 + g, std::to_string(g).c_str())) r.grain = g;
    bool ok = false;
    const int qn = controlText(2706).toInt(&ok);
    // Text that is no number, zero and negative numbers all count as 1.
    r.quantity = ok && qn > 0 ? qn : 1;
    drawmod::load_save_part_data(r);
    return true;
  }

  void finish(int code) {
    indices_.clear();
    ResetPartFilters();
    // Must be set before done(), so that OnOK() sees the pick as already filled.
    ended_ = true;
    done(code);
  }

  // Ends with the same code as Replace; the caller tells the two apart by the replace flag in the
  // pick.
  void add_part() {
    fill_pick(false);
    finish(IDOK);
  }
  void replace() {
    fill_pick(true);
    // Passes on the filters in force, not the chosen part's own values as select() does. No
    // material filter becomes an empty string.
    const std::u16string mat = material_filter_ == none_text() ? std::u16string() : w(material_filter_);
    set_krn_Part_Retr_Attr(mat.c_str(), float(thickness_filter_));
    finish(IDOK);
  }
  void select() {
    QString mat = controlText(2705);
    if (mat == none_text()) mat.clear();
    // The override puts an empty material into the record where the field shows the none text.
    fill_pick(false, &mat);
    const QString th = controlText(2707).trimmed();
    const float t = th == none_text() ? 9999.f : th == QStringLiteral("*") ? 0.f : float(filter_thickness(th));
    set_krn_Part_Retr_Attr(w(mat).c_str(), t);
    // A code of its own, which run_retrieve_part() hands on unchanged.
    finish(10);
  }

  // Refers to the caller's object, which must outlive the dialog.
  drawmod::PartPick& out_;
  drawmod::ModelPartPreview* preview_ = nullptr;
  std::vector<int> indices_;
  QString name_, material_filter_;
  double thickness_filter_ = 9999;
  double factor_ = 1, addend_ = 0;
  const char* format_ = "%10.3f";
  bool ended_ = false;
};

int run_retrieve_part(drawmod::PartPick& pick) {
  RetrievePartDlg dlg(pick, QApplication::activeWindow());
  const int r = dlg.DoModal();
  return r == IDOK ? 1 : r == 10 ? 10 : 2;
}

// The initialiser runs when the program loads and registers the dialog; the constant itself
// carries no information. The capture entry uses a pick of its own that is dropped afterwards.
const bool g_installed = [] {
  drawmod::set_retrieve_part_runner(run_retrieve_part);
  drawmod::add_text_capture_dialog(5104, [] {
    drawmod::PartPick p;
    return run_retrieve_part(p);
  });
  return true;
}();

}  // namespace
