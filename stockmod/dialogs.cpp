// The Plates module's dialogs: Attributes of a plate and Add Plate /
// Remnant, with the addition of the new plate; the Info List's Print dialog
// is the shared list print dialog.
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "corekit.h"
#include "plates.h"
#include "printlist.h"
#include "prnlistdlg.h"
#include "stockmod.h"
#include "vexodlg.h"
#include "vexowidgets.h"
#include "viewkit.h"

using namespace stockmod;

namespace {

// Null until set_dialog_observer stores a function, so dialogs normally open unobserved.
void (*g_observer)(VexoDlg*) = nullptr;
// Called as the last step of OnInitDialog in both dialogs below, because the observer must find
// the fields already filled. The constant true becomes OnInitDialog's own answer.
bool shown(VexoDlg* d) {
  if (g_observer) g_observer(d);
  return true;
}

// A null pointer gives an empty string, so callers can pass library text on without testing it.
QString str(const wchar16* s) { return QString::fromStdU16String(s ? std::u16string(s) : std::u16string()); }
std::u16string u16(const QString& s) { return s.toStdU16String(); }
QString msg(long n, const char* fallback) {
  const std::u16string t = GetVexoMessage(n);
  return t.empty() ? QString::fromUtf8(fallback) : QString::fromStdU16String(t);
}

// Cuts the text to cap - 1 units and ends it with a zero: with cap 65, a text of 70 units keeps
// its first 64. A null out or a cap of 0 or less leaves everything untouched.
void copy_to(const QString& s, wchar16* out, int cap) {
  if (!out || cap <= 0) return;
  const std::u16string t = u16(s).substr(0, size_t(cap - 1));
  std::copy(t.begin(), t.end(), out);
  out[t.size()] = 0;
}

// A name or location the library keeps on one line of at most 64 units.
bool plain_text(const QString& s) {
  // The size is counted in UTF-16 units, so 64 of them and the ending zero just fill the 65-unit
  // buffers of plate_new_dialog.
  if (s.size() > 64) return false;
  // Refuses codes 0 to 31 and 127, so a tab inside a name fails. The callers trim first, so a tab
  // at either end is dropped rather than refused.
  for (QChar c : s)
    if (c.unicode() < 32 || c.unicode() == 127) return false;
  return true;
}

// OK and Cancel at the right of a row under the fields; `lead` (when given)
// stands at its left.
void add_ok_cancel(VexoDlg* d, QGridLayout* g, int row_at, QWidget* lead = nullptr) {
  auto* ok = new QPushButton(QStringLiteral("OK"), d);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), d);
  auto* row = new QHBoxLayout;
  if (lead) row->addWidget(lead);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  g->addLayout(row, row_at, 0, 1, 2);
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

// Puts a label in column 0 and its field in column 1 of the same row. The id given to setControlId
// is the number under which the observer later finds the field.
QLineEdit* edit(VexoDlg* d, QGridLayout* g, int row, const char* label, int id, bool read_only = false) {
  g->addWidget(new QLabel(QString::fromUtf8(label), d), row, 0);
  auto* e = new QLineEdit(d);
  e->setReadOnly(read_only);
  // Typed fields stop at 64, the same limit plain_text checks. QLineEdit also cuts text set by the
  // program at this limit, so read-only fields get the much larger one to show their whole value.
  e->setMaxLength(read_only ? 32767 : 64);
  d->setControlId(e, id);
  g->addWidget(e, row, 1);
  return e;
}

// ---------------------------------------------------------------- Attributes

class CPlateAttributesDlg : public VexoDlg {
 public:
  explicit CPlateAttributesDlg(int n) : VexoDlg(5219), n_(n) {
    setWindowTitle(QStringLiteral("Attributes"));
    auto* g = new QGridLayout(this);
    name_ = edit(this, g, 0, "Name", 12611, true);
    material_ = edit(this, g, 1, "Material", 12612, true);
    thickness_ = edit(this, g, 2, "Thickness", 12616, true);
    quantity_ = edit(this, g, 3, "Quantity", 12617, true);
    // This row is built without edit() because the label has to be kept in order_label_:
    // OnInitDialog hides it together with the field.
    order_label_ = new QLabel(QStringLiteral("From Order"), this);
    setControlId(order_label_, 12622);
    g->addWidget(order_label_, 4, 0);
    order_ = new QLineEdit(this);
    order_->setReadOnly(true);
    setControlId(order_, 12618);
    g->addWidget(order_, 4, 1);
    // The locations take rows 5 to 7 and ids 12613 to 12615. The OK row therefore stands at 8.
    for (int k = 0; k < 3; ++k) loc_[k] = edit(this, g, 5 + k, k == 0 ? "Location 1" : k == 1 ? "Location 2" : "Location 3",
                                               12613 + k);
    add_ok_cancel(this, g, 8);
  }

 protected:
  // Reads every value from the entry when the dialog opens, so the fields show the list in memory
  // and not the file.
  bool OnInitDialog() override {
    wchar16 t[VX_MAX_PATH] = {0};
    // The order row concerns remnants. With list 0 shown, both its label and its field are hidden
    // and the order is not read at all.
    const bool remnants = inq_plt_kodlib() != 0;
    order_->setVisible(remnants);
    order_label_->setVisible(remnants);
    if (remnants) {
      inq_plat_order(n_, t, VX_MAX_PATH);
      order_->setText(str(t));
    }
    inq_plat_name(n_, t, VX_MAX_PATH);
    name_->setText(str(t));
    inq_plat_material(n_, t, VX_MAX_PATH);
    QString m = str(t);
    // A material equal to message 49 means none was chosen, and is shown with the same star that
    // bar_text uses for it.
    if (m == str(GetVexoMessage(49))) m = QStringLiteral("*");
    material_->setText(m);
    const float th = inq_plat_thickness(n_);
    // Both ends count as no definite thickness: 0 and 9999 give a star, while 10 in millimetres
    // gives "  10.0000", nine characters wide with four decimals.
    if (th <= 0 || th >= 9999)
      thickness_->setText(QStringLiteral("*"));
    else
      thickness_->setText(QString::asprintf("%*.*f", 9, inches() ? 3 : 4, attr_shown(th, inches())));
    // Padded on the left to six characters: a quantity of 4 shows as five blanks and the digit.
    quantity_->setText(QString::asprintf("%6d", inq_plat_quantity(n_)));
    for (int k = 0; k < 3; ++k) {
      get_plt_loc(n_, k, t, VX_MAX_PATH);
      loc_[k]->setText(str(t));
    }
    return shown(this);
  }
  // All three locations are checked before the first is stored, so a refusal leaves the entry as
  // it was and keeps the dialog open.
  bool OnOK() override {
    for (auto* l : loc_)
      if (!plain_text(l->text().trimmed())) {
        bk::ui_host().message(1, u16(msg(100908, "A name or location holds at most 64 characters and no control characters.")));
        return false;
      }
    for (int k = 0; k < 3; ++k) set_plt_loc(n_, k, u16(loc_[k]->text().trimmed()).c_str());
    return true;
  }

 private:
  // Index of the entry in the list held in memory. The list must not be reloaded or reordered
  // while the dialog is open, since OnOK stores through this index.
  int n_;
  QLineEdit *name_, *material_, *thickness_, *quantity_, *order_, *loc_[3];
  QLabel* order_label_;
};

// ---------------------------------------------------------------- Add Plate / Remnant

struct NewPlate {
  QString name, loc[3];
  int quantity = 0;
  // Already in millimetres, whatever unit the user typed.
  float x = 0, y = 0;
};

// Carries the accepted values from PlateAddDlg::OnOK to plate_new_dialog. It keeps the last
// accepted plate between dialogs, so it may be read only after IDOK.
NewPlate& new_plate() {
  static NewPlate p;
  return p;
}

class PlateAddDlg : public VexoDlg {
 public:
  PlateAddDlg() : VexoDlg(5220) {
    setWindowTitle(QStringLiteral("Add Plate / Remnant "));
    auto* g = new QGridLayout(this);
    name_ = edit(this, g, 0, "Name", 12631);
    quantity_ = edit(this, g, 1, "Quantity", 12634);
    x_ = edit(this, g, 2, "X Size", 12632);
    y_ = edit(this, g, 3, "Y Size", 12633);
    auto* location = new QPushButton(QStringLiteral("Location"), this);
    setControlId(location, 12642);
    g->addWidget(location, 4, 0);
    for (int k = 0; k < 3; ++k) {
      loc_[k] = new QLineEdit(this);
      loc_[k]->setMaxLength(64);
      setControlId(loc_[k], 12635 + k);
      g->addWidget(loc_[k], 4 + k, 1);
    }
    add_ok_cancel(this, g, 7);
  }

 protected:
  bool OnInitDialog() override {
    // The quantity may stay 0, but the sizes must be changed: plate_new_dialog answers 2 for a
    // size of zero.
    quantity_->setText(QStringLiteral("0"));
    x_->setText(QStringLiteral("0.0000"));
    y_->setText(QStringLiteral("0.0000"));
    return shown(this);
  }
  // Checks the name, the characters, the quantity and then the sizes, stopping at the first
  // failure. new_plate() is written after the last check, so a refused OK never leaves it half
  // filled.
  bool OnOK() override {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
      bk::ui_host().message(1, u16(msg(100905, "Enter the name of the plate.")));
      name_->setFocus();
      return false;
    }
    bool plain = plain_text(name);
    for (auto* l : loc_) plain = plain && plain_text(l->text().trimmed());
    if (!plain) {
      bk::ui_host().message(1, u16(msg(100908, "A name or location holds at most 64 characters and no control characters.")));
      name_->setFocus();
      return false;
    }
    bool okq = false, okx = false, oky = false;
    // toInt fails on empty text, on a fraction such as "2.5" and on overflow; all of these end in
    // the quantity message.
    const int q = quantity_->text().trimmed().toInt(&okq);
    const double x = x_->text().trimmed().replace(',', '.').toDouble(&okx);
    const double y = y_->text().trimmed().replace(',', '.').toDouble(&oky);
    if (!okq || q < 0) {
      bk::ui_host().message(1, u16(msg(100906, "The quantity must be a whole number, 0 or more.")));
      quantity_->setFocus();
      return false;
    }
    if (!okx || !oky || !std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0 || x > 1e7 || y > 1e7) {
      bk::ui_host().message(1, u16(msg(100907, "The sizes must be numbers above 0.")));
      (okx && x >= 0 ? y_ : x_)->setFocus();
      return false;
    }
    NewPlate& p = new_plate();
    p.name = name;
    p.quantity = q;
    p.x = add_size_mm(x, inches());
    p.y = add_size_mm(y, inches());
    // A size typed as 0 stays 0 (the caller refuses it).
    if (x == 0) p.x = 0;
    // In inches add_size_mm(0) gives 0.00001, not 0, and the comparison with zero in
    // plate_new_dialog would miss it.
    if (y == 0) p.y = 0;
    for (int k = 0; k < 3; ++k) p.loc[k] = loc_[k]->text().trimmed();
    return true;
  }

 private:
  QLineEdit *name_, *quantity_, *x_, *y_, *loc_[3];
};

// Reads the selection of a bar's box. An empty selection and message 49 both become a star, so the
// caller has one value to test for "none".
QString bar_text(int bar) {
  wchar16 t[KRN_BOX_TEXT] = {0};
  gui_bar_combo_get_selection(bar, 0, t);
  QString s = str(t).trimmed();
  if (s.isEmpty() || s == str(GetVexoMessage(49))) s = QStringLiteral("*");
  return s;
}

}  // namespace

int PlateAttributesDlg(int n) {
  CPlateAttributesDlg d(n);
  return d.DoModal();
}

// The Print dialog is the shared list print dialog.
int plate_print_dialog(int* kind, int* selected, int cap) {
  const int r = GetPrnListDlg(selected, cap);
  // Read after the dialog has closed, as the chosen list is kept by the print dialog and not
  // returned in r.
  if (kind) *kind = krn_prn_list_choices().list;
  return r;
}

const wchar16* plate_print_file_name(void) { return prn_list_file_name(); }

void plate_print_reset(void) { prn_list_reset(); }

void stockmod::set_dialog_observer(void (*observer)(VexoDlg*)) {
  g_observer = observer;
  // The print dialog is not built here and does not pass through shown(), so it needs the observer
  // handed to it separately.
  vxw::set_prn_list_observer(observer);
}

int plate_new_dialog(wchar16* name, int* quantity, float size[2], wchar16* loc1, wchar16* loc2, wchar16* loc3) {
  save_screen(0);
  PlateAddDlg d;
  const int r = d.DoModal();
  // Stands before the test of r so that a cancelled dialog is also paired with the save_screen(0)
  // above.
  save_screen(2);
  if (r != IDOK) return 0;
  const NewPlate& p = new_plate();
  // Returns before any output is written, so on 2, as on 0, the caller's buffers keep what they
  // held.
  if (p.name.isEmpty() || p.x == 0 || p.y == 0) return 2;
  copy_to(p.name, name, 65);
  if (quantity) *quantity = p.quantity;
  if (size) size[0] = p.x, size[1] = p.y;
  copy_to(p.loc[0], loc1, 65);
  copy_to(p.loc[1], loc2, 65);
  copy_to(p.loc[2], loc3, 65);
  return 1;
}

int plate_add_from_dialog(wchar16* name) {
  wchar16 n[65] = {0}, l[3][65] = {{0}};
  int q = 0;
  float size[2] = {0, 0};
  // A cancelled dialog (0) and a zero size (2) both end here as "nothing added".
  if (plate_new_dialog(n, &q, size, l[0], l[1], l[2]) != 1) return 0;
  const QString material = bar_text(kBarMaterial);
  const QString th_text = bar_text(kBarThickness);
  // Stays 0 when the bar shows a star, a text that is no number, or a value outside the range
  // below. The Attributes dialog later shows such a thickness as a star.
  float th = 0;
  if (th_text != QStringLiteral("*")) {
    bool ok = false;
    const double v = QString(th_text).replace(',', '.').toDouble(&ok);
    // The limits are compared with the number as shown in the bar; the conversion to millimetres
    // comes afterwards.
    if (ok && v > 0.01 && v < 9999) th = bar_thickness_mm(v, inches());
  }
  const int added = add_plata(APP_PLATES, 0, n, u16(material).c_str(), th, q, size[0], size[1], 1, u" ");
  if (!added) return 0;
  // add_plata's answer serves only as success or failure, so the new entry's index is looked up by
  // name before its locations are stored.
  const int k = get_plt_number_by_name(n);
  for (int i = 0; i < 3; ++i) set_plt_loc(k, i, l[i]);
  // Copies all 65 units, the zero filling included, so the caller's buffer must be that large even
  // for a short name.
  if (name) std::copy(n, n + 65, name);
  return added;
}
