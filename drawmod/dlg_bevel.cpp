// The bevel dialogs: Bevel (5109, the part or segment values of a run),
// Bevel Cut (5116, one stretch of a part bevel) and Pre cut (5111). They
// show and take the values of bevelrun.h; the library installs them as the
// run's dialogs when it loads.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "basekit.h"
#include "bevelcalls.h"
#include "bevelrun.h"
#include "prefkit.h"
#include "vexodlg.h"
#include "vexowidgets.h"

using namespace drawmod;

namespace {

// Builds the three dialogs of a bevel run on one base class that lays out labelled rows and
// converts between the millimetres stored and the unit shown. The Bevel and Pre cut dialogs edit
// the shared data of the run, while the Bevel Cut dialog edits a row handed in by its caller.
// Several fields are checked and stored as soon as they are left, and OK reads them again before
// it accepts. The results go back as numbers, with 11 for Undo, through functions that a static
// object registers when the library loads.
const int kLeadIcons[6] = {9901, 9902, 9903, 9904, 9919, 9905};

// The fallback is used when the message is null or empty, so a label still has text without the
// message file.
QString text_of(long n, const char* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? QString::fromStdU16String(t).trimmed() : QString::fromUtf8(fallback);
}

// The formats pad to a fixed width and the trim takes the padding off: 7.5 with "%10.3f" is shown
// as 7.500.
QString number(double v, const char* format) {
  char b[64];
  std::snprintf(b, sizeof b, format, v);
  return QString::fromUtf8(b).trimmed();
}

bool read_number(const QLineEdit* e, double* v) {
  bool ok = false;
  const double d = e->text().trimmed().toDouble(&ok);
  if (ok && std::isfinite(d)) *v = d;
  return ok && std::isfinite(d);
}

// A dialog of labelled rows with OK, Cancel and, where asked, Undo.
class BevelBase : public VexoDlg {
 public:
  BevelBase(int id, const QString& title) : VexoDlg(id) {
    setWindowTitle(title);
    auto* v = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    v->addLayout(grid_);
    box_ = new QDialogButtonBox(this);
    auto* ok = box_->addButton(text_of(103132, "OK"), QDialogButtonBox::AcceptRole);
    setControlId(ok, 1);
    auto* cancel = box_->addButton(text_of(99907, "Cancel"), QDialogButtonBox::RejectRole);
    setControlId(cancel, 2);
    connect(box_, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    connect(box_, &QDialogButtonBox::rejected, this, &VexoDlg::reject);
    v->addWidget(box_);
    // The unit is fetched once, when the dialog is built, and serves the dialog for as long as it
    // lives.
    unit_factors(&factor_, &addend_);
  }

 protected:
  QLineEdit* edit(int id, const QString& label) {
    auto* e = new QLineEdit(this);
    add(id, label, e);
    return e;
  }
  QComboBox* combo(int id, const QString& label) {
    auto* c = new QComboBox(this);
    add(id, label, c);
    return c;
  }
  QPushButton* undo_button(int id) {
    auto* b = box_->addButton(text_of(9015, "Undo"), QDialogButtonBox::ActionRole);
    setControlId(b, id);
    // Closes with 11, which bevelProc answers by taking back the last item and ask_stretch turns
    // into -2.
    connect(b, &QPushButton::clicked, this, [this] { done(11); });
    return b;
  }
  void add(int id, const QString& label, QWidget* w) {
    // A row goes below those already in the grid, so fields appear in the order in which the
    // constructor adds them.
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(label, this), row, 0);
    grid_->addWidget(w, row, 1);
    setControlId(w, id);
  }
  QString length(double mm, const char* format) const { return number(mm * factor_ + addend_, format); }
  // Typed text comes back by division: 1 inch becomes 1 / 0.03937, about 25.40005 mm, and not
  // exactly 25.4, so limits on converted lengths need some slack.
  double to_mm(double shown) const { return shown / factor_ + addend_; }
  // The two ranges differ by one because lead_in_sel is the kind less 1, while lead_out uses 0 for
  // none.
  void lead_list(QComboBox* c, bool lead_in) {
    initComboBoxImList(c, nullptr, kLeadIcons, lead_in ? 1 : 0, lead_in ? 5 : 4, 16, 16);
  }
  // The order is part of the data: entry 1 is stored as direction 1 and entry 0 as -1. Swapping
  // the entries would reverse the cuts.
  void direction_list(QComboBox* c) {
    c->addItem(text_of(1876, "Clockwise"));
    c->addItem(text_of(1875, "Counter-clockwise"));
  }
  void sensor_list(QComboBox* c) {
    c->addItem(text_of(4032, "Off"));
    c->addItem(text_of(4030, "On"));
  }
  // A length field left: below the minimum (mm) says so and takes back the
  // value before.
  bool checked_length(QLineEdit* e, double min_mm, long message, double* mm, double before) {
    double shown;
    // The text is parsed first, so shown is not used unless it was read. On failure *mm stays
    // untouched, and callers must store it only after true.
    if (!read_number(e, &shown) || to_mm(shown) < min_mm) {
      cd_message_box(1, message);
      e->setText(length(before, format_));
      return false;
    }
    *mm = to_mm(shown);
    return true;
  }

  QGridLayout* grid_;
  QDialogButtonBox* box_;
  double factor_ = 1, addend_ = 0;
  const char* format_ = "%10.3f";
};

// ---------------------------------------------------------------- Bevel (5109)
class BevelDlg : public BevelBase {
 public:
  BevelDlg() : BevelBase(5109, text_of(1937, "Bevel")) {
    // Inches get a fourth decimal, as 0.001 inch is already about 0.025 mm.
    format_ = get_UserMilim() == 1 ? "%10.3f" : "%10.4f";
    part_ = new QRadioButton(text_of(1940, "Part bevel"), this);
    seg_ = new QRadioButton(text_of(1941, "Segment bevel"), this);
    setControlId(part_, 312);
    setControlId(seg_, 313);
    grid_->addWidget(part_, 0, 0);
    grid_->addWidget(seg_, 0, 1);
    angle_ = edit(311, text_of(1922, "Bevel angle"));
    thick_ = combo(301, text_of(1900, "Part thickness"));
    turn_ = edit(314, text_of(1923, "Turn radius/bevel dist"));
    land_ = edit(306, text_of(1963, "Bevel land"));
    in_ = combo(326, text_of(1912, "LeadIn"));
    in_off_ = edit(315, text_of(1911, "Leadin offset"));
    out_off_ = edit(316, text_of(1913, "Leadout offset"));
    dir_ = combo(303, text_of(1918, "Direction"));
    sensor_ = combo(318, text_of(1942, "Height sensor control"));
    out_ = combo(327, text_of(1914, "LeadOut"));
    undo_ = undo_button(328);
    // clicked comes from the user and not from setChecked, so checking the button in OnInitDialog
    // does not reload the mode.
    connect(part_, &QRadioButton::clicked, this, [this] { switch_mode(1); });
    connect(seg_, &QRadioButton::clicked, this, [this] { switch_mode(2); });
    connect(angle_, &QLineEdit::editingFinished, this, [this] { angle_left(); });
    connect(turn_, &QLineEdit::editingFinished, this, [this] {
      double mm;
      // The smallest turn comes from the settings, in millimetres. An accepted value is stored at
      // once, without waiting for OK.
      if (checked_length(turn_, get_UserReal(83), 1928, &mm, values().turn)) values().turn = float(mm);
    });
    connect(land_, &QLineEdit::editingFinished, this, [this] { land_left(); });
    // A lead offset of 0 is none (the shipped default); a value typed must
    // be 0 or at least 0.01 mm. Passing through a field checks nothing.
    for (QLineEdit* e : {in_off_, out_off_})
      connect(e, &QLineEdit::editingFinished, this, [this, e] {
        // editingFinished also comes when the focus just passes through. setText clears the
        // modified mark, so text written by the dialog itself is not checked here.
        if (!e->isModified()) return;
        e->setModified(false);
        float& keep = e == in_off_ ? values().lead_in_off : values().lead_out_off;
        double shown;
        if (read_number(e, &shown) && std::fabs(to_mm(shown)) < 1e-6) {
          keep = 0;
          return;
        }
        double mm;
        if (checked_length(e, 0.01, 1933, &mm, keep)) keep = float(mm);
      });
  }

 protected:
  bool OnInitDialog() override {
    BevelDialogData& d = bevel_dialog_data();
    // The lists are filled before show_values, which can only select entries that are already
    // there.
    direction_list(dir_);
    FillThickness(thick_);
    sensor_list(sensor_);
    lead_list(in_, true);
    lead_list(out_, false);
    (d.mode == 2 ? seg_ : part_)->setChecked(true);
    show_values();
    undo_->setEnabled(get_undo_bev() != 0);
    // The first OK locks the thickness, so the dialogs shown between picks cannot give later items
    // another one.
    thick_->setEnabled(bevel_thickness_editable() == 1);
    return true;
  }
  bool OnOK() override {
    BevelDialogData& d = bevel_dialog_data();
    BevelModeValues& v = values();
    double a, t, l, i, o;
    // All five numbers must be readable before OK stores any of them, so a bad field leaves no
    // half-taken set.
    if (!read_number(angle_, &a) || !read_number(turn_, &t) || !read_number(land_, &l) ||
        !read_number(in_off_, &i) || !read_number(out_off_, &o)) {
      cd_message_box(1, 1929);
      return false;
    }
    // An angle of 90 or more is cut back rather than refused: 120 becomes 89 and -90 becomes -89.
    if (std::fabs(a) >= 90) a = a > 0 ? 89 : -89;
    // A land beyond the thickness would put the bevel on the other side.
    const float thick = thickness_shown();
    // The slack of 0.0005 mm absorbs rounding: a thickness of 12.7 kept as float is 12.6999998,
    // and a land of 12.7 would otherwise be refused. A thickness of 0 sets no upper limit.
    if (to_mm(l) < 0 || (thick > 0 && to_mm(l) > thick + 0.0005)) {
      cd_message_box(1, 1936);
      return false;
    }
    v.angle = float(a);
    v.turn = float(to_mm(t));
    v.land = float(to_mm(l));
    v.lead_in_off = float(to_mm(i));
    v.lead_out_off = float(to_mm(o));
    // A list without a selection reports -1, which the clamp turns into the first entry.
    v.lead_in_sel = std::clamp(in_->currentIndex(), 0, 5);
    v.lead_out = std::clamp(out_->currentIndex(), 0, 5);
    v.direction = dir_->currentIndex() == 1 ? 1 : -1;
    v.code = sensor_->currentIndex() == 1 ? 1 : 0;
    d.thickness = thickness_shown();
    // Keeps load_bevel_mode_values from replacing these values with the settings when the dialog
    // opens again.
    v.confirmed = true;
    // The part values are handed on even when the segment values were the ones edited.
    set_bevel_part_values(d.part.angle, d.part.turn, d.part.land, d.part.code);
    set_bevel_thickness_editable(0);
    return true;
  }
  void OnCancel() override { set_bevel_thickness_editable(1); }

 private:
  // Looks up the mode at each call, so the field handlers write to the other set as soon as
  // switch_mode has changed it.
  BevelModeValues& values() {
    BevelDialogData& d = bevel_dialog_data();
    return d.mode == 2 ? d.segment : d.part;
  }
  // The entry "*" does not parse as a number and so gives 0, meaning no thickness.
  float thickness_shown() const {
    const QString t = thick_->currentText().trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v > 0 ? float(to_mm(v)) : 0.0f;
  }
  // The mode changes first, because show_values reads through values(). Choices in the lead,
  // direction and sensor lists are stored only by OK, so switching replaces them with the other
  // mode's stored ones.
  void switch_mode(int mode) {
    bevel_dialog_data().mode = mode;
    load_bevel_mode_values(mode);
    show_values();
  }
  void show_values() {
    BevelDialogData& d = bevel_dialog_data();
    const BevelModeValues& v = values();
    angle_->setText(number(v.angle, "%7.2f"));
    turn_->setText(length(v.turn, format_));
    land_->setText(length(v.land, format_));
    in_off_->setText(length(v.lead_in_off, format_));
    out_off_->setText(length(v.lead_out_off, format_));
    in_->setCurrentIndex(std::clamp(v.lead_in_sel, 0, 4));
    out_->setCurrentIndex(std::clamp(v.lead_out, 0, 4));
    dir_->setCurrentIndex(v.direction == 1 ? 1 : 0);
    sensor_->setCurrentIndex(v.code ? 1 : 0);
    // The thickness: "*" for none, else selected in the list (or its first entry).
    if (d.thickness <= 0 || d.thickness >= 9999) {
      int star = thick_->findText("*");
      if (star < 0) {
        thick_->addItem("*");
        star = thick_->count() - 1;
      }
      thick_->setCurrentIndex(star);
      d.thickness = 0;
    } else {
      std::u16string raw = number(d.thickness * factor_ + addend_, format_).toStdU16String();
      // The list is searched by text, so the number is brought to the list's form first. It is
      // shortened in place, and building the string again from c_str drops what lies behind the
      // new end.
      skip_trailing_zeros(raw.data());
      const QString t = QString::fromStdU16String(std::u16string(raw.c_str()));
      const int at = thick_->findText(t);
      if (at >= 0) {
        thick_->setCurrentIndex(at);
      } else if (thick_->count() > 0) {
        // A thickness that is not in the list gives way to the first entry, in the stored data
        // too: with 7 stored and a list starting at 5, the run goes on with 5.
        thick_->setCurrentIndex(0);
        d.thickness = thickness_shown();
      } else {
        thick_->addItem("*");
        d.thickness = 0;
      }
    }
  }
  void angle_left() {
    BevelModeValues& v = values();
    double a;
    if (!read_number(angle_, &a)) {
      angle_->setText(number(v.angle, "%7.2f"));
      return;
    }
    if (std::fabs(a) >= 90) {
      a = a > 0 ? 89 : -89;
      angle_->setText(number(a, "%7.2f"));
    }
    const float thick = thickness_shown();
    BevelDialogData& d = bevel_dialog_data();
    // Until the user sets a land, it follows the side of the angle. After that it changes only
    // when the angle crosses zero: from 30 to -45 with a thickness of 12 it becomes 12, while from
    // -45 to -30 a land of 3 stays 3.
    if (!d.land_edited) {
      v.land = a >= 0 ? 0 : thick;
    } else if (v.angle < 0 && a >= 0) {
      v.land = 0;
    } else if (v.angle >= 0 && a < 0) {
      v.land = thick;
    }
    // Stored only now, because the tests above compare the old angle with the new one.
    v.angle = float(a);
    land_->setText(length(v.land, format_));
  }
  void land_left() {
    BevelModeValues& v = values();
    double shown;
    const float thick = thickness_shown();
    if (!read_number(land_, &shown) || to_mm(shown) < 0 || to_mm(shown) > thick + 0.0005) {
      cd_message_box(1, 1936);
      land_->setText(length(v.land, format_));
      return;
    }
    v.land = float(to_mm(shown));
    // From here on angle_left keeps this land unless the angle changes sides.
    bevel_dialog_data().land_edited = true;
  }

  QRadioButton *part_, *seg_;
  QLineEdit *angle_, *turn_, *land_, *in_off_, *out_off_;
  QComboBox *thick_, *in_, *dir_, *sensor_, *out_;
  QPushButton* undo_;
};

// ---------------------------------------------------------------- Bevel Cut (5116)
class BevelCutDlg : public BevelBase {
 public:
  // The row belongs to the caller and must outlive the dialog. The angle and turn handlers write
  // into it when their fields are left, so it can change before OK.
  explicit BevelCutDlg(BevelRow* row) : BevelBase(5116, text_of(1938, "Bevel Cut")), row_(row) {
    format_ = "%8.4f";
    move(40, 150);
    angle_ = edit(351, text_of(1922, "Bevel Angle"));
    turn_ = edit(352, text_of(1943, "Turn radius / Dist"));
    land_ = edit(353, text_of(1963, "Bevel Land"));
    sensor_ = combo(354, text_of(1942, "Height Sensor Control"));
    undo_button(355);
    connect(angle_, &QLineEdit::editingFinished, this, [this] { angle_left(); });
    connect(turn_, &QLineEdit::editingFinished, this, [this] {
      double mm;
      if (checked_length(turn_, get_UserReal(83), 1928, &mm, row_->turn)) row_->turn = float(mm);
    });
    connect(land_, &QLineEdit::editingFinished, this, [this] { land_edited_ = true; });
  }

 protected:
  bool OnInitDialog() override {
    sensor_list(sensor_);
    // Values that arrive out of range are corrected in the row itself before they are shown, with
    // a message: an angle of 95 becomes 89, and a turn below the minimum in the settings is raised
    // to it.
    if (std::fabs(row_->angle) >= 90) {
      row_->angle = row_->angle > 0 ? 89 : -89;
      cd_message(1, 1929);
    }
    if (row_->turn < get_UserReal(83)) {
      row_->turn = get_UserReal(83);
      cd_message(1, 1928);
    }
    angle_->setText(number(row_->angle, "%7.2f"));
    turn_->setText(length(row_->turn, format_));
    land_->setText(length(row_->land, format_));
    sensor_->setCurrentIndex(row_->code ? 1 : 0);
    // Comes after the angle's text is set, since it reads the angle from the field.
    sensor_state();
    return true;
  }
  bool OnOK() override {
    double a, t, l;
    // Unlike the Bevel dialog, an angle of 90 or more is refused here and not cut back.
    if (!read_number(angle_, &a) || !read_number(turn_, &t) || !read_number(land_, &l) || std::fabs(a) >= 90) {
      cd_message(1, 1929);
      return false;
    }
    const float thick = bevel_dialog_data().thickness > 0 ? bevel_dialog_data().thickness : 0;
    // The land is checked only for a real bevel. An angle of 0.005 counts as upright, so a land of
    // 50 passes here and is stored as 0 below.
    if (std::fabs(a) >= 0.01 && (to_mm(l) < 0 || (thick > 0 && to_mm(l) > thick + 0.0005))) {
      cd_message(1, 1936);
      return false;
    }
    row_->angle = float(a);
    row_->turn = float(to_mm(t));
    row_->land = float(to_mm(l));
    // The sensor works on either side: only an upright cut has it off.
    row_->code = std::fabs(a) >= 0.01 && sensor_->currentIndex() == 1 ? 1 : 0;
    if (std::fabs(a) < 0.01) row_->land = 0;
    return true;
  }

 private:
  void sensor_state() {
    // The start value matters: an unreadable angle leaves it at 0, so the cut counts as upright
    // and the sensor is switched off and disabled.
    double a = 0;
    read_number(angle_, &a);
    const bool upright = std::fabs(a) < 0.01;
    if (upright) sensor_->setCurrentIndex(0);
    sensor_->setEnabled(!upright);
  }
  void angle_left() {
    double a;
    if (!read_number(angle_, &a) || std::fabs(a) >= 90) {
      cd_message(1, 1929);
      angle_->setText(number(row_->angle, "%7.2f"));
      return;
    }
    const float thick = bevel_dialog_data().thickness > 0 ? bevel_dialog_data().thickness : 0;
    if (!land_edited_) {
      row_->land = a >= 0 ? 0 : thick;
    } else if (row_->angle < 0 && a >= 0) {
      row_->land = 0;
    } else if (row_->angle >= 0 && a < 0) {
      row_->land = thick;
    }
    // The row keeps the old angle until the side has been compared.
    row_->angle = float(a);
    land_->setText(length(row_->land, format_));
    sensor_state();
  }

  BevelRow* row_;
  bool land_edited_ = false;
  QLineEdit *angle_, *turn_, *land_;
  QComboBox* sensor_;
};

// ---------------------------------------------------------------- Pre cut (5111)
class PreCutDlg : public BevelBase {
 public:
  PreCutDlg() : BevelBase(5111, text_of(1939, "Pre cut")) {
    format_ = "%8.4f";
    in_ = combo(2908, text_of(1912, "Leadin"));
    out_ = combo(2909, text_of(1914, "Leadout"));
    in_off_ = edit(2901, text_of(1911, "Leadin offset"));
    out_off_ = edit(2903, text_of(1913, "Leadout offset"));
    radius_ = edit(2902, text_of(1915, "Corner turn radius"));
    angle_ = edit(2904, text_of(1916, "Max angle for turn"));
    dir_ = combo(2907, text_of(1918, "Direction"));
    // Choosing no lead-out clears its offset on screen. The signal also comes while OnInitDialog
    // fills the list, so the stored offset has to be written after that.
    connect(out_, &QComboBox::currentIndexChanged, this, [this](int i) {
      if (i == 0) out_off_->setText(length(0, format_));
    });
  }

 protected:
  bool OnInitDialog() override {
    const PreCutData& p = precut_dialog_data();
    lead_list(in_, true);
    lead_list(out_, false);
    direction_list(dir_);
    in_->setCurrentIndex(std::clamp(p.lead_in_sel, 0, 4));
    out_->setCurrentIndex(std::clamp(p.lead_out, 0, 4));
    in_off_->setText(length(p.lead_in_off, format_));
    out_off_->setText(length(p.lead_out == 0 ? 0 : p.lead_out_off, format_));
    radius_->setText(length(p.radius, format_));
    angle_->setText(number(p.max_angle, "%7.2f"));
    dir_->setCurrentIndex(p.direction == 1 ? 1 : 0);
    return true;
  }
  bool OnOK() override {
    PreCutData& p = precut_dialog_data();
    double i, o, r, a;
    // One unreadable field refuses OK before anything is stored. Lengths have no range check here;
    // current_precut_values later turns those below 0.01 mm into 0.
    if (!read_number(in_off_, &i) || !read_number(out_off_, &o) || !read_number(radius_, &r) ||
        !read_number(angle_, &a)) {
      cd_message_box(1, 1933);
      return false;
    }
    p.lead_in_sel = std::clamp(in_->currentIndex(), 0, 5);
    p.lead_out = std::clamp(out_->currentIndex(), 0, 5);
    p.lead_in_off = float(to_mm(i));
    p.lead_out_off = p.lead_out == 0 ? 0 : float(to_mm(o));
    p.radius = float(to_mm(r));
    p.max_angle = float(a);
    p.direction = dir_->currentIndex() == 1 ? 1 : -1;
    // Without this the next load_precut_values could overwrite the accepted values with the
    // settings.
    p.loaded = true;
    return true;
  }

 private:
  QComboBox *in_, *out_, *dir_;
  QLineEdit *in_off_, *out_off_, *radius_, *angle_;
};

int run_bevel() {
  BevelDlg d;
  return d.DoModal();
}
int run_precut() {
  PreCutDlg d;
  return d.DoModal();
}
int ask_stretch(BevelRow* row) {
  BevelCutDlg d(row);
  const int r = d.DoModal();
  // The asker's answers differ from the run's: 1 for OK, -2 for Undo and -1 for anything else.
  return r == IDOK ? 1 : (r == 11 ? -2 : -1);
}

// The constructor runs during static initialisation, when the globals of bevelrun.cpp may not be
// built yet. Its two runner setters reach function-local statics, so the order of the files does
// not matter to them.
struct Install {
  Install() {
    set_bevel_dialog_runner(run_bevel);
    set_precut_dialog_runner(run_precut);
    set_stretch_asker(ask_stretch);
  }
} g_install;

}  // namespace
