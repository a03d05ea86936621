#include "dlg_orderattr.h"
#include "qtext.h"

#include "partattrs.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>

#include <cstdio>
#include <set>

#include "corekit.h"
#include "orddefaults.h"
#include "ordlife.h"
#include "ordmodule.h"
#include "partkit.h"
#include "prefkit.h"

namespace {

using vxw::q;
using vxw::w;
using vxw::text_of;

int dialog_id(int mode) { return mode == 2 ? 5226 : mode == 3 ? 5233 : 5138; }

std::u16string user_date(const QDate& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", d.year(), d.month(), d.day());
  std::u16string t;
  for (const char* p = b; *p; ++p) t.push_back(char16_t(*p));
  return changeDateFormat(t, 12, getUserDateFormat());
}

}  // namespace

void jobmod::order_file_dates(std::u16string_view name, std::u16string* created, std::u16string* modified) {
  const std::u16string n(name);
  wchar16 file[VX_MAX_PATH] = {0}, path[VX_MAX_PATH] = {0};
  QDate made = QDate::currentDate(), changed = made;
  if (!n.empty() && file_name_any_case(n.c_str(), u".ORD", VXF_ORDERS, file) &&
      get_global_name(file, VXF_ORDERS, path)) {
    const QFileInfo fi(QString::fromStdU16String(path));
    if (fi.lastModified().isValid()) changed = fi.lastModified().date();
    const QDateTime birth = fi.birthTime();
    made = birth.isValid() ? birth.date() : changed;
  }
  if (created) *created = user_date(made);
  if (modified) *modified = user_date(changed);
}

COrderAttrDlg::COrderAttrDlg(int mode, jobmod::OrderValues& values, QWidget* parent)
    : VexoDlg(dialog_id(mode), parent), mode_(mode), v_(values), units_(jobmod::UnitConv::current()) {
  setWindowTitle(mode == 3 ? text_of(99657, "Order") : text_of(99658, "Order Attributes"));
  auto* grid = new QGridLayout(this);
  int row = 0;
  edit(10508, text_of(99659, "Name"), row++);
  if (mode >= 2) {
    edit(11102, text_of(120297, "Created"), row++)->setReadOnly(true);
    edit(11103, text_of(120298, "Modified"), row++)->setReadOnly(true);
  }
  combo(10501, text_of(99653, "Material"), row++, true);
  combo(10502, text_of(99654, "Thickness"), row++, true);
  combo(10506, text_of(99660, "Machine"), row++, false);
  edit(10503, text_of(99661, "1/2 Kerf"), row++);
  edit(10504, text_of(99662, "Plate Margin"), row++);
  edit(10505, text_of(99663, "Parts Offset"), row++);
  combo(10507, text_of(99664, "Grain"), row++, false);
  edit(10512, text_of(99665, "Grain Tolerance Angle"), row++);
  combo(10516, text_of(99666, "Project"), row++, true);
  edit(10517, text_of(99667, "ID Number"), row++);
  edit(10518, text_of(99668, "Date"), row++);
  edit(10519, text_of(99669, "Key Word"), row++);
  if (mode == 3) {
    edit(10520, text_of(120295, "Plate Name"), row++)->setReadOnly(true);
    edit(10521, text_of(120296, "Plate Size"), row++)->setReadOnly(true);
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
  connect(box, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
  grid->addWidget(box, row, 0, 1, 2);
  auto* m = static_cast<QComboBox*>(control(10501));
  auto* t = static_cast<QComboBox*>(control(10502));
  connect(m, &QComboBox::activated, this, [this] { onMaterialOrThickness(); });
  connect(t, &QComboBox::activated, this, [this] { onMaterialOrThickness(); });
  for (int id : {10503, 10504, 10505}) {
    auto* e = static_cast<QLineEdit*>(control(id));
    connect(e, &QLineEdit::textEdited, this, [this, id] { edited_[id - 10503] = true; });
  }
}

QLineEdit* COrderAttrDlg::edit(int id, const QString& label, int row) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* e = new QLineEdit(this);
  grid->addWidget(new QLabel(label, this), row, 0);
  grid->addWidget(e, row, 1);
  setControlId(e, id);
  return e;
}

QComboBox* COrderAttrDlg::combo(int id, const QString& label, int row, bool editable) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* c = new QComboBox(this);
  c->setEditable(editable);
  grid->addWidget(new QLabel(label, this), row, 0);
  grid->addWidget(c, row, 1);
  setControlId(c, id);
  return c;
}

bool COrderAttrDlg::OnInitDialog() {
  auto* name = static_cast<QLineEdit*>(control(10508));
  name->setText(q(v_.name));
  name->setReadOnly(mode_ >= 2);
  if (mode_ >= 2) {
    std::u16string made, changed;
    jobmod::order_file_dates(v_.name, &made, &changed);
    static_cast<QLineEdit*>(control(11102))->setText(q(made));
    static_cast<QLineEdit*>(control(11103))->setText(q(changed));
  }
  // Materials and thicknesses the current model offers, the order's first.
  auto* m = static_cast<QComboBox*>(control(10501));
  auto* t = static_cast<QComboBox*>(control(10502));
  const std::vector<std::u16string> mats = partkit::model_materials();
  const std::vector<float> ths = partkit::model_thicknesses();
  m->addItem(q(v_.material));
  for (const auto& s : mats)
    if (s != v_.material) m->addItem(q(s));
  // Then the user's materials, so that a material is offered before any
  // model is loaded.
  for (int k = 0; k < get_UserMaterial_Num(); ++k) {
    const QString s = q(get_UserMaterial(k));
    if (!s.isEmpty() && m->findText(s, Qt::MatchFixedString) < 0) m->addItem(s);
  }
  auto th_text = [this](double th) {
    return th == 0 || th == 9999 ? QStringLiteral("*") : q(units_.shown(th));
  };
  t->addItem(th_text(v_.thickness));
  for (float th : ths)
    if (th != float(v_.thickness)) t->addItem(th_text(th));
  for (int k = 0; k < get_UserThick_Num(); ++k) {
    const QString s = th_text(get_UserThick(k));
    if (t->findText(s) < 0) t->addItem(s);
  }
  auto* mac = static_cast<QComboBox*>(control(10506));
  for (int k = 0; k < get_UserMachu(); ++k) mac->addItem(q(get_UserMacName(k)));
  if (!v_.machine.empty() && mac->findText(q(v_.machine)) < 0) mac->addItem(q(v_.machine));
  mac->setCurrentIndex(std::max(0, mac->findText(q(v_.machine))));
  static_cast<QLineEdit*>(control(10503))->setText(q(units_.shown(v_.halfKerf)));
  static_cast<QLineEdit*>(control(10504))->setText(q(units_.shown(jobmod::offset_shown(v_.plateMargin))));
  static_cast<QLineEdit*>(control(10505))->setText(q(units_.shown(jobmod::offset_shown(v_.partOffset))));
  auto* grain = static_cast<QComboBox*>(control(10507));
  for (int g = 0; g < 8; ++g) grain->addItem(text_of(17470 + g, std::to_string(g).c_str()));
  grain->setCurrentIndex(std::clamp(v_.grain, 0, 7));
  static_cast<QLineEdit*>(control(10512))->setText(QString::number(v_.grainTolerance, 'g', 6));
  auto* project = static_cast<QComboBox*>(control(10516));
  project->addItem(q(v_.attrs[0]));
  static_cast<QLineEdit*>(control(10517))->setText(q(v_.attrs[1]));
  static_cast<QLineEdit*>(control(10518))->setText(q(v_.attrs[2]));
  static_cast<QLineEdit*>(control(10519))->setText(q(v_.attrs[3]));
  if (mode_ == 3 || mode_ == 1) {
    // The view shows the order; continuation keeps material, thickness and machine.
    for (int id : {10501, 10502, 10506}) control(id)->setEnabled(false);
    if (mode_ == 3)
      for (int id : {10503, 10504, 10505, 10507, 10512}) control(id)->setEnabled(false);
  }
  if (mode_ == 3) showPlate();
  return true;
}

// The order's plate: its format's name and its size in the user's units,
// "w  x  h" with one decimal.
void COrderAttrDlg::showPlate() {
  wchar16 name[80] = {0};
  float pw = 0, ph = 0;
  if (ord_inq_forma(name, &pw, &ph) < 0) return;
  static_cast<QLineEdit*>(control(10520))->setText(q(name));
  char size[64];
  std::snprintf(size, sizeof size, "%.1f  x  %.1f", double(pw * units_.factor + units_.addend),
                double(ph * units_.factor + units_.addend));
  static_cast<QLineEdit*>(control(10521))->setText(QString::fromUtf8(size));
}

// A new material or thickness brings the offsets of the settings again
// unless the user typed them.
void COrderAttrDlg::onMaterialOrThickness() {
  jobmod::OrderValues d = jobmod::order_defaults(w(controlText(10501)), v_.thickness);
  if (!edited_[0]) static_cast<QLineEdit*>(control(10503))->setText(q(units_.shown(d.halfKerf)));
  if (!edited_[1]) static_cast<QLineEdit*>(control(10504))->setText(q(units_.shown(jobmod::offset_shown(d.plateMargin))));
  if (!edited_[2]) static_cast<QLineEdit*>(control(10505))->setText(q(units_.shown(jobmod::offset_shown(d.partOffset))));
}

bool COrderAttrDlg::length(int id, double* mm, const char16_t*) {
  if (units_.typed(w(controlText(id)), mm)) return true;
  krn_cd_message(1, 11320);
  if (QWidget* c = control(id)) c->setFocus();
  return false;
}

bool COrderAttrDlg::OnOK() {
  jobmod::OrderValues v = v_;
  if (mode_ <= 1) {
    const std::u16string typed = w(controlText(10508));
    v.name = jobmod::clean_order_name(typed);
    if (v.name.empty()) {
      ordlife::refuse_name(typed);
      return false;
    }
    if (mode_ == 0 && jobmod::order_file_exists(v.name)) {
      // Open the order of that name, type another name, or leave.
      const int a = GetUsefullDlg(100667, 100701, 100669, 100702, v.name.c_str());
      if (a == 0) {
        v_.name = v.name;
        result_ = 10;
        return true;
      }
      if (a == 2) {
        result_ = 2;
        return true;
      }
      control(10508)->setFocus();
      return false;
    }
  }
  if (mode_ != 3) {
    if (mode_ != 1) {
      std::u16string mat = w(controlText(10501)).substr(0, 32);
      v.material = mat.empty() ? u"*" : mat;
      const QString th = controlText(10502).trimmed();
      double t = 0;
      if (th == QStringLiteral("*") || th.isEmpty()) t = 0;
      else if (!units_.typed(w(th), &t)) {
        krn_cd_message(1, 11320);
        return false;
      }
      v.thickness = t;
      v.machine = w(controlText(10506));
    }
    if (!length(10503, &v.halfKerf, u"kerf") || !length(10504, &v.plateMargin, u"margin") ||
        !length(10505, &v.partOffset, u"offset"))
      return false;
    v.grain = std::max(0, static_cast<QComboBox*>(control(10507))->currentIndex());
    bool ok = false;
    const double angle = controlText(10512).trimmed().toDouble(&ok);
    if (!ok || angle < 0 || angle > 360) {
      krn_cd_message(1, 11320);
      return false;
    }
    v.grainTolerance = angle;
  }
  const int ids[4] = {10516, 10517, 10518, 10519};
  for (int k = 0; k < 4; ++k) {
    std::u16string a = w(controlText(ids[k]).trimmed());
    v.attrs[size_t(k)] = a.empty() ? u"*" : a;
  }
  v_ = v;
  result_ = 1;
  return true;
}

int COrderAttrDlg::run() {
  result_ = 2;
  const int r = DoModal();
  return r == IDOK ? result_ : 2;
}

namespace {

int run_new(jobmod::OrderValues& v, int mode) {
  COrderAttrDlg d(mode == 1 ? 1 : 0, v, QApplication::activeWindow());
  return d.run();
}

int run_attrs(jobmod::OrderValues& v, int read_only) {
  if (read_only) {
    COrdAttrParamDlg d(v, QApplication::activeWindow());
    return d.run();
  }
  CChangeOrdAttrDlg d(v, QApplication::activeWindow());
  return d.run();
}

const bool g_dialogs = [] {
  jobmod::set_new_order_runner(run_new);
  jobmod::set_attr_runner(run_attrs);
  return true;
}();

}  // namespace
