#include "dlg_filters.h"
#include "qtext.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include <cmath>
#include <set>

#include "basekit.h"
#include "corekit.h"
#include "partkit.h"

namespace {

using vxw::q;
using vxw::w;
using vxw::text_of;

QDialogButtonBox* buttons(VexoDlg* d) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  QObject::connect(box, &QDialogButtonBox::accepted, d, &VexoDlg::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &VexoDlg::reject);
  return box;
}

}  // namespace

CFilterDlg::CFilterDlg(int kind, jobmod::StockFilter& f, QWidget* parent)
    : VexoDlg(5172, parent), kind_(kind), f_(f), units_(jobmod::UnitConv::current()) {
  setWindowTitle(kind == 1 ? text_of(99678, "Filter Orders") : text_of(99679, "Filter Parts"));
  auto* grid = new QGridLayout(this);
  auto* m = new QComboBox(this);
  m->setEditable(true);
  setControlId(m, 10550);
  grid->addWidget(new QLabel(text_of(99653, "Material"), this), 0, 0);
  grid->addWidget(m, 0, 1);
  auto* t = new QLineEdit(this);
  setControlId(t, 10551);
  grid->addWidget(new QLabel(text_of(99654, "Thickness"), this), 1, 0);
  grid->addWidget(t, 1, 1);
  grid->addWidget(buttons(this), 2, 0, 1, 2);
}

bool CFilterDlg::OnInitDialog() {
  auto* m = static_cast<QComboBox*>(control(10550));
  m->addItem(QStringLiteral("*"));
  // The materials of the model's parts to choose from.
  std::set<std::u16string> mats;
  for (int i = 0; i < std::max(0, model_ndets()); ++i)
    if (ModelPart* p = mod_part(i)) mats.insert(p->getPartMaterial());
  for (const auto& s : mats) m->addItem(q(s));
  const bool any_mat = f_.material.empty() || f_.material == u"*";
  if (!any_mat && m->findText(q(f_.material)) < 0) m->addItem(q(f_.material));
  m->setCurrentIndex(any_mat ? 0 : m->findText(q(f_.material)));
  const bool any_th = !(f_.thickness > 0 && f_.thickness < 9999);
  static_cast<QLineEdit*>(control(10551))->setText(any_th ? QStringLiteral("*") : q(units_.shown(f_.thickness)));
  return true;
}

bool CFilterDlg::OnOK() {
  jobmod::StockFilter f;
  f.material = w(controlText(10550).trimmed()).substr(0, 32);
  const QString th = controlText(10551).trimmed();
  if (!th.isEmpty() && th != QStringLiteral("*")) {
    double mm = 0;
    if (!units_.typed(w(th), &mm) || !std::isfinite(mm) || mm < 0 || mm >= 9999) {
      krn_cd_message(1, 11320);
      return false;
    }
    f.thickness = float(mm);
  }
  f_ = f;
  return true;
}

int CFilterDlg::run() { return DoModal() == IDOK ? 1 : 2; }

CPartAttrDlg::CPartAttrDlg(std::u16string_view part, std::vector<jobmod::PartAttrField>& fields, QWidget* parent)
    : VexoDlg(5173, parent), fields_(fields) {
  setWindowTitle(text_of(99651, "Part Attributes") + QStringLiteral(" - ") + q(part));
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (size_t k = 0; k < fields.size(); ++k, ++row) {
    const QString label =
        fields[k].name.empty() ? QStringLiteral("%1").arg(k + 1) : q(fields[k].name);
    auto* e = new QLineEdit(q(fields[k].value), this);
    e->setMaxLength(128);
    setControlId(e, 10560 + int(k));
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(e, row, 1);
  }
  grid->addWidget(buttons(this), row, 0, 1, 2);
}

bool CPartAttrDlg::OnOK() {
  for (size_t k = 0; k < fields_.size(); ++k) fields_[k].value = w(controlText(10560 + int(k)));
  return true;
}

int CPartAttrDlg::run() { return DoModal() == IDOK ? 1 : 2; }

namespace {

int run_filter(jobmod::StockFilter& f, int kind) {
  CFilterDlg d(kind, f, QApplication::activeWindow());
  return d.run();
}

int run_part_attrs(std::u16string_view part, std::vector<jobmod::PartAttrField>& fields) {
  CPartAttrDlg d(part, fields, QApplication::activeWindow());
  return d.run();
}

const bool g_filter_dialogs = [] {
  jobmod::set_filter_runner(run_filter);
  jobmod::set_part_attr_runner(run_part_attrs);
  return true;
}();

}  // namespace
