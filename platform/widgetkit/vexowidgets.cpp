#include "vexowidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPolygonF>
#include <QPlainTextEdit>
#include <QString>
#include <QVBoxLayout>

#include "basekit.h"
#include "corekit.h"
#include "partattrs.h"
#include "plates.h"
#include "prefkit.h"
#include "partfilters.h"
#include "partkit.h"
#include "ncpost.h"
#include "vexodlg.h"

namespace vxw {

QIcon icon(int id) {
  if (id <= 0) return {};
  const QString path = QString::fromStdU16String(get_global_path(VXF_PROGRAM)) + QStringLiteral("/icons/%1.png").arg(id);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace vxw

namespace {

// DispASCII's dialog: the text read only, in a fixed-width font; its dialog
// id is the title's message number.
class TextDlg : public VexoDlg {
 public:
  TextDlg(long title, const QString& text) : VexoDlg(int(title)) {
    const wchar16* t = GetVexoMessage(title);
    setWindowTitle(*t ? QString::fromStdU16String(t) : QStringLiteral("Text"));
    auto* l = new QVBoxLayout(this);
    auto* view = new QPlainTextEdit(this);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setPlainText(text);
    view->setMinimumSize(560, 420);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setControlId(view, 100);
    l->addWidget(view);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(b, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    l->addWidget(b);
  }
};

int show_text(long title, const wchar16* text) {
  TextDlg d(title, QString::fromStdU16String(text ? text : u""));
  d.DoModal();
  return 1;
}

void paint_polyline(void* dc, const float* xy, int n, int closed) {
  auto* p = static_cast<QPainter*>(dc);
  QPolygonF poly;
  for (int i = 0; i < n; ++i) poly << QPointF(xy[2 * i], xy[2 * i + 1]);
  if (closed)
    p->drawPolygon(poly);
  else
    p->drawPolyline(poly);
}

const bool g_installed = [] {
  krn_set_text_viewer(show_text);
  krn_set_preview_painter(paint_polyline);
  return true;
}();

}  // namespace

int initComboBoxImList(QComboBox* combo, VexoImageList* list, const int* icons, int first, int last, int cx, int cy) {
  if (!combo || !icons || first < 0 || last < first || last - first > 1000) return 0;
  (void)g_installed;
  combo->clear();
  if (list) list->clear();
  if (cx > 0 && cy > 0) combo->setIconSize(QSize(cx, cy));
  for (int i = first; i <= last; ++i) {
    QIcon ic = vxw::icon(icons[i]);
    if (list) list->push_back(ic);
    if (ic.isNull()) {
      printc_f_dbg("icon %d is missing from the Program folder", icons[i]);
      combo->addItem(QStringLiteral("#%1").arg(icons[i]));
    } else {
      combo->addItem(ic, QString());
    }
    combo->setItemData(combo->count() - 1, icons[i], Qt::UserRole);
  }
  return 1;
}

int Browse(VexoDlg* dlg, int edit, int folder, int flag) {
  auto* e = dlg ? qobject_cast<QLineEdit*>(dlg->control(edit)) : nullptr;
  if (!e) return 0;
  QString start = e->text().trimmed();
  if (start.isEmpty() && folder >= 0 && folder < VXF_COUNT)
    start = QString::fromStdU16String(get_global_path(folder));
  QString chosen;
  vxw::DialogStep step;
  std::string problem;
  if (vxw::DialogScript::take(VXW_BROWSE_DIALOG, step, problem)) {
    if (problem.empty() && step.ok && !step.fields.empty()) chosen = step.fields.front().second;
    vxw::DialogScript::record({VXW_BROWSE_DIALOG, chosen.isEmpty() ? IDCANCEL : IDOK, problem});
  } else if (vxw::DialogScript::automatic()) {
    return 0;
  } else if (flag == 2) {
    chosen = QFileDialog::getSaveFileName(dlg, dlg->windowTitle(), start, QString(), nullptr,
                                          QFileDialog::DontConfirmOverwrite);
  } else {
    chosen = QFileDialog::getExistingDirectory(dlg, dlg->windowTitle(), start);
  }
  chosen = chosen.trimmed();
  if (chosen.isEmpty()) return 0;
  e->setText(chosen);
  emit e->editingFinished();
  return 1;
}

namespace {
void fill(QComboBox* box, const std::vector<std::u16string>& entries) {
  if (!box) return;
  box->clear();
  for (const std::u16string& e : entries) box->addItem(QString::fromStdU16String(e));
  box->setCurrentIndex(-1);
}
}  // namespace

void FillMaterials(QComboBox* box) { fill(box, krn::material_entries(0)); }
void FillAllMaterials(QComboBox* box, int flag) { fill(box, krn::material_entries(flag == 1 ? 2 : 1)); }
void FillThickness(QComboBox* box) { fill(box, krn::thickness_entries(0)); }
void FillAllThickness(QComboBox* box, int flag) { fill(box, krn::thickness_entries(flag == 1 ? 2 : 1)); }
void FillMachine(QComboBox* box) { fill(box, krn::machine_entries()); }

void FillGrains(QComboBox* box, int) {
  std::vector<std::u16string> names;
  for (int g = 0; g < 8; ++g) {
    const wchar16* t = GetVexoMessage(17470 + g);
    names.push_back(t && *t ? std::u16string(t) : bk::format("%d", g));
  }
  fill(box, names);
}

int Fill_ListParts(QListWidget* list, int, const wchar16* material, float thickness, const void* part_filters,
                   float** values, int** indices, int* count) {
  std::vector<ModelListRow> rows = model_list_parts(material ? material : u"", thickness);
  if (const auto* f = static_cast<const krn::StockFilter*>(part_filters); f && !f->any())
    std::erase_if(rows, [f](const ModelListRow& r) {
      ModelPart* p = mod_part(r.index);
      return !p || !f->passes(p->getPartMaterial(), p->getPartThickness());
    });
  if (values) *values = nullptr;
  if (indices) *indices = nullptr;
  if (count) *count = 0;
  if (list) list->clear();
  const int n = int(rows.size());
  if (n > 0 && values && indices) {
    *values = static_cast<float*>(utl_malloc(sizeof(float) * size_t(n)));
    *indices = static_cast<int*>(utl_malloc(sizeof(int) * size_t(n)));
    if (!*values || !*indices) {
      utl_free(*values);
      utl_free(*indices);
      *values = nullptr;
      *indices = nullptr;
      NoMem("Fill_ListParts");
      return 0;
    }
  }
  for (int k = 0; k < n; ++k) {
    if (list) list->addItem(QString::fromStdU16String(rows[size_t(k)].name));
    if (values && *values) (*values)[k] = rows[size_t(k)].thickness;
    if (indices && *indices) (*indices)[k] = rows[size_t(k)].index;
  }
  if (count) *count = n;
  return n;
}

void FillPosts(QComboBox* box) { fill(box, krn::post_entries()); }
void FillPre(QComboBox* box) {
  std::vector<std::u16string> list;
  const int n = get_number_of_posts("NAMP");
  for (int i = 0; i < n; ++i) {
    wchar16 name[65] = {0};
    if (n_get_pre_name(i, name)) list.push_back(name);
  }
  fill(box, list);
}

int Browse_NC(VexoDlg* dlg, int edit, int folder, int flag, const wchar16* text) {
  auto* e = dlg ? qobject_cast<QLineEdit*>(dlg->control(edit)) : nullptr;
  if (!e) return 0;
  if (text) e->setText(QString::fromStdU16String(text));
  (void)flag;
  return Browse(dlg, edit, folder, 1);
}

// ---------------------------------------------------------------- the model's own lists

void FillComboAllModMaterials(QComboBox* box) {
  std::vector<std::u16string> names{std::u16string(GetVexoMessage(49))};
  for (auto& m : partkit::model_materials()) names.push_back(m);
  fill(box, names);
}

void FillComboAllModThickness(QComboBox* box) {
  std::vector<std::u16string> names{std::u16string(GetVexoMessage(49)), u"*"};
  for (float t : partkit::model_thicknesses())
    if (t > 0 && t < 9999) names.push_back(krn::thickness_text(t));
  fill(box, names);
}

// ---------------------------------------------------------------- the remnant list

int Fill_ListPltRemn(QListWidget* list, int, int, const wchar16* material, const wchar16* thickness, int** indices,
                     int* count) {
  if (indices) *indices = nullptr;
  if (count) *count = 0;
  if (list) list->clear();
  const std::u16string none = GetVexoMessage(49);
  std::u16string mat = material ? std::u16string(material) : std::u16string();
  if (!none.empty() && bk::upper(mat) == bk::upper(none)) mat.clear();
  float th = 0;
  std::u16string t = thickness ? std::u16string(thickness) : std::u16string();
  while (!t.empty() && t.front() == u' ') t.erase(t.begin());
  double v = 0;
  if (!t.empty() && t != u"*" && (none.empty() || bk::upper(t) != bk::upper(none)) &&
      bk_sscanf(t.c_str(), "%lf", &v) == 1 && v > 0) {
    // The thickness text is in the display unit.
    th = float(get_UserMilim() == 1 ? v : v / 0.039369926 + 1e-6);
  }
  setPlateFilter(mat.c_str(), th);
  int* nums = nullptr;
  const int n = getFilterPlates(1, &nums);
  setPlateFilter(u"", 0);
  for (int k = 0; k < n; ++k) {
    wchar16 name[65] = {0};
    inq_plat_name(nums[k], name, 65);
    if (list) list->addItem(QString::fromStdU16String(name));
  }
  if (indices)
    *indices = nums;
  else
    utl_free(nums);
  if (count) *count = n;
  return n;
}
