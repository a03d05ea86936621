// The dialogs of the "Modify" group: Bridge (5079: width and corner radius)
// and Relocate (5112: mode, operation, area, copies and angle).
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "basekit.h"
#include "gapbridge.h"
#include "prefkit.h"
#include "qtext.h"
#include "relocate.h"
#include "savepart.h"
#include "vexodlg.h"

namespace {

using vxw::text_of;

// A number as the unit shows it: four decimals at most, trailing zeros cut.
QString shown(double v) {
  // Four decimals are printed, so 2.5 starts as "2.5000". skip_trailing_zeros() works on the
  // buffer in place, and w keeps its old length; rebuilding from c_str() stops at the first null.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::u16string w(buf, buf + std::char_traits<char>::length(buf));
  skip_trailing_zeros(w.data());
  return QString::fromStdU16String(std::u16string(w.c_str()));
}

// A field that checks its number when it is left; the focus returns on a
// text that is no number.
class NumberEdit : public QLineEdit {
 public:
  NumberEdit(QWidget* parent, QString name) : QLineEdit(parent), name_(std::move(name)) {}
  // Gives true only for a finite number. The value is looked at only after a result of 0, so a
  // caller must not use v when this returns false.
  bool valid(float* v) const {
    const std::u16string t = text().toStdU16String(), n = name_.toStdU16String();
    return check_string_input(t.c_str(), v, 0, n.c_str()) == 0 && std::isfinite(*v);
  }

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    // The base class handles the event first, so its own end of editing is done before setFocus()
    // can take the focus back.
    QLineEdit::focusOutEvent(e);
    float v = 0;
    if (!valid(&v)) setFocus();
  }

 private:
  QString name_;
};

// The slots are named through QDialog, but accept and reject are virtual there, so a derived
// dialog's own versions run.
void add_buttons(QDialog* dlg, QVBoxLayout* layout) {
  auto* box = new QDialogButtonBox(dlg);
  box->addButton(text_of(9809, "OK"), QDialogButtonBox::AcceptRole);
  box->addButton(text_of(99907, "Cancel"), QDialogButtonBox::RejectRole);
  QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  layout->addWidget(box);
}

// ---------------------------------------------------------------- Bridge

class BridgeDlg : public VexoDlg {
 public:
  explicit BridgeDlg(QWidget* parent) : VexoDlg(5079, parent) {
    setWindowTitle(text_of(9806, "Bridge"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    width_ = new NumberEdit(this, text_of(9807, "Width"));
    radius_ = new NumberEdit(this, text_of(9808, "Corner radius"));
    g->addWidget(new QLabel(text_of(9807, "Width"), this), 0, 0);
    g->addWidget(width_, 0, 1);
    g->addWidget(new QLabel(text_of(9808, "Corner radius"), this), 1, 0);
    g->addWidget(radius_, 1, 1);
    v->addLayout(g);
    add_buttons(this, v);
    setControlId(width_, 14169);
    setControlId(radius_, 14170);
  }

 protected:
  bool OnInitDialog() override {
    // The stored values are converted to the display unit for the fields, and OnOK() converts them
    // back with ReadConvertUnits(), so the two calls must stay a pair.
    float w = 0, r = 0;
    drawmod::bridge_settings(&w, &r);
    width_->setText(shown(WriteConvertUnits(w)));
    radius_->setText(shown(WriteConvertUnits(r)));
    return true;
  }
  bool OnOK() override {
    float w = 0, r = 0;
    // Both texts must be numbers before either value is handed on. accept_bridge_values() has the
    // last word: a result other than 1 makes OnOK() return false, just as a bad number does.
    if (!width_->valid(&w)) return false;
    if (!radius_->valid(&r)) return false;
    return drawmod::accept_bridge_values(float(ReadConvertUnits(w)), float(ReadConvertUnits(r))) == 1;
  }

 private:
  NumberEdit *width_, *radius_;
};

int run_bridge() {
  BridgeDlg dlg(QApplication::activeWindow());
  return dlg.DoModal() == IDOK ? 1 : 0;
}

// ---------------------------------------------------------------- Relocate

class RelocateDlg : public VexoDlg {
 public:
  explicit RelocateDlg(QWidget* parent) : VexoDlg(5112, parent) {
    setWindowTitle(text_of(9810, "Relocate"));
    auto* v = new QVBoxLayout(this);
    auto radio = [&](QLayout* l, int id, long msg, const char* fb) {
      auto* b = new QRadioButton(text_of(msg, fb), this);
      l->addWidget(b);
      setControlId(b, id);
      // A change within a group toggles two buttons, one off and one on. Acting only on the one
      // switched on gives one call of pressed() per change.
      connect(b, &QRadioButton::toggled, this, [this, id](bool on) {
        if (on) pressed(id);
      });
      return b;
    };
    auto* modes = new QHBoxLayout;
    move_ = radio(modes, 3401, 9811, "Relocate");
    copy_ = radio(modes, 3402, 9812, "Copy");
    // All eight radio buttons are children of the dialog and would exclude one another as
    // siblings. The three button groups split them, so mode, operation and area each keep their
    // own choice.
    auto* mode_group = new QButtonGroup(this);
    mode_group->addButton(move_), mode_group->addButton(copy_);
    v->addLayout(modes);
    auto* ops = new QHBoxLayout;
    transfer_ = radio(ops, 3408, 9818, "Transfer");
    rotate_ = radio(ops, 3405, 9815, "Rotate");
    mirror_ = radio(ops, 3406, 9816, "Mirror");
    align_ = radio(ops, 3407, 9817, "Align");
    auto* op_group = new QButtonGroup(this);
    for (auto* b : {transfer_, rotate_, mirror_, align_}) op_group->addButton(b);
    v->addLayout(ops);
    auto* areas = new QHBoxLayout;
    box_ = radio(areas, 3403, 9813, "In box");
    polygon_ = radio(areas, 3404, 9814, "In polygon");
    auto* area_group = new QButtonGroup(this);
    area_group->addButton(box_), area_group->addButton(polygon_);
    v->addLayout(areas);
    auto* g = new QGridLayout;
    copies_ = new QLineEdit(this);
    angle_ = new NumberEdit(this, text_of(9820, "Angle"));
    g->addWidget(new QLabel(text_of(9819, "Copies"), this), 0, 0);
    g->addWidget(copies_, 0, 1);
    g->addWidget(new QLabel(text_of(9820, "Angle"), this), 1, 0);
    g->addWidget(angle_, 1, 1);
    v->addLayout(g);
    add_buttons(this, v);
    setControlId(copies_, 3409);
    setControlId(angle_, 3410);
    connect(copies_, &QLineEdit::editingFinished, this, [this] {
      copies_->setText(QString::number(drawmod::clamp_copies(copies_->text().toStdU16String())));
    });
  }

 protected:
  bool OnInitDialog() override {
    const drawmod::RelocateSettings& s = drawmod::relocate_settings();
    (s.copy_mode ? copy_ : move_)->setChecked(true);
    // Operations count from 1, so slot 0 only fills the array. A stored value outside 1 to 4, such
    // as 0 or 7, selects Transfer.
    QRadioButton* ops[5] = {transfer_, transfer_, rotate_, mirror_, align_};
    ops[s.operation >= 1 && s.operation <= 4 ? s.operation : 1]->setChecked(true);
    (s.area ? polygon_ : box_)->setChecked(true);
    copies_->setText(QString::fromStdU16String(s.copies));
    angle_->setText(shown(s.angle));
    // Checking the radio buttons has already run apply(), but the stored copies were put in after
    // that. With Relocate chosen and "5" stored, this call sets the field back to "1".
    apply();
    return true;
  }
  bool OnOK() override {
    float a = 0;
    // The angle is checked before the shared settings are touched, so a refused OK leaves them as
    // they were. This holds for every operation, even while the angle field is disabled.
    if (!angle_->valid(&a)) return false;
    drawmod::RelocateSettings& s = drawmod::relocate_settings();
    s.copy_mode = copy_->isChecked() ? 1 : 0;
    s.operation = rotate_->isChecked() ? 2 : mirror_->isChecked() ? 3 : align_->isChecked() ? 4 : 1;
    s.area = polygon_->isChecked() ? 1 : 0;
    // Clamped here as well, so the stored text does not depend on the field having finished its
    // editing.
    s.copies = QString::number(drawmod::clamp_copies(copies_->text().toStdU16String())).toStdU16String();
    s.angle = a;
    return true;
  }

 private:
  // The fields each radio state allows.
  void apply() {
    // Copies can be entered only for Copy together with Transfer or Rotate. Any other combination
    // forces "1" and locks the field, and the earlier count does not come back: Copy with 5, then
    // Mirror, then Transfer leaves 1.
    const bool mirror = mirror_->isChecked(), align = align_->isChecked(), rotate = rotate_->isChecked();
    const bool copies = copy_->isChecked() && !mirror && !align;
    if (!copies) copies_->setText("1");
    copies_->setEnabled(copies);
    angle_->setEnabled(rotate);
  }
  void pressed(int id) {
    // This comes before setFocus() because a disabled widget cannot take the focus, and apply() is
    // what enables the angle field.
    apply();
    if (id == 3405) angle_->setFocus();
  }
  QRadioButton *move_, *copy_, *transfer_, *rotate_, *mirror_, *align_, *box_, *polygon_;
  QLineEdit* copies_;
  NumberEdit* angle_;
};

int run_relocate() {
  RelocateDlg dlg(QApplication::activeWindow());
  return dlg.DoModal() == IDOK ? 1 : 0;
}

const bool g_installed = [] {
  drawmod::set_bridge_runner(run_bridge);
  drawmod::set_relocate_runner(run_relocate);
  drawmod::add_text_capture_dialog(5079, run_bridge);
  drawmod::add_text_capture_dialog(5112, run_relocate);
  return true;
}();

}  // namespace
