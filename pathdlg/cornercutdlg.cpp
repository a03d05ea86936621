// The Corner Cutting dialog (5128): the corner type, the triangle edge or arc
// radius and the maximum angle of the corner loops. The module runs it by id
// (the mode toolbar's corner buttons, the capture of dialog texts), together
// with the other dialogs this library registers.
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "basekit.h"
#include "corekit.h"
#include "pathdlg.h"
#include "pathmod.h"
#include "pathmod_ui.h"
#include "prefkit.h"
#include "dlgrows.h"
#include "vexodlg.h"
#include "viewkit.h"

#include <cmath>

namespace {

// Lengths are kept in millimetres and shown in the user's unit.
double to_user(double mm) { return get_UserMilim() == 0 ? mm / 25.4 : mm; }
double from_user(double v) { return get_UserMilim() == 0 ? v * 25.4 : v; }

// A number as the whole text of a field; false for anything else.
bool read_number(const QString& text, double* v) {
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d)) return false;
  *v = d;
  return true;
}

class CCornerCutDlg : public VexoDlg {
 public:
  CCornerCutDlg() : VexoDlg(5128) {
    setWindowTitle(QStringLiteral("Corner Cutting"));
    auto* g = new QGridLayout(this);
    combo_ = new QComboBox(this);
    for (const char* t : {"Straight", "Triangle", "Arc", "Fillet"}) combo_->addItem(QString::fromUtf8(t));
    setControlId(combo_, 6351);
    g->addWidget(combo_, 0, 0, 1, 2);
    auto field = [&](int row, int id, const char* label) {
      g->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
      auto* e = new QLineEdit(this);
      setControlId(e, id);
      g->addWidget(e, row, 1);
      return e;
    };
    edge_ = field(1, 6352, "Triangle Edge Or Radius");
    angle_ = field(2, 6353, "Corner Cut Maximum Angle");
    pathdlg_rows::ok_cancel_row(this, g, 3);
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int i) { enable(i); });
  }

 protected:
  bool OnInitDialog() override {
    int type = 0;
    float angle = 0, edge = 0;
    GetCornerCutParam(&type, &angle, &edge);
    combo_->setCurrentIndex(type >= 0 && type <= 3 ? type : 0);
    edge_->setText(QString::number(to_user(edge), 'g', 6));
    angle_->setText(QString::number(double(angle), 'g', 6));
    enable(combo_->currentIndex());
    return true;
  }
  bool OnOK() override {
    const int type = combo_->currentIndex();
    double edge = 0, angle = 0;
    if (type != 0) {
      // A field that is not a number keeps the dialog open on it.
      if (!read_number(edge_->text(), &edge)) {
        krn_cd_message(1, 99120);
        edge_->setFocus();
        return false;
      }
      if (!read_number(angle_->text(), &angle)) {
        krn_cd_message(1, 99121);
        angle_->setFocus();
        return false;
      }
    }
    SetCornerCutParam(type, float(angle), float(from_user(edge)));
    return true;
  }

 private:
  void enable(int type) {
    edge_->setEnabled(type != 0);
    angle_->setEnabled(type != 0);
  }
  QComboBox* combo_;
  QLineEdit *edge_, *angle_;
};

int run_corner_dialog() {
  save_screen(0);
  CCornerCutDlg d;
  const int r = d.DoModal();
  save_screen(2);
  return r == IDOK ? 1 : 2;
}

int run_heads_dialog(int* heads, int* below) { return GetHeadsNumber(nullptr, heads, below); }

const bool g_registered = [] {
  cut_register_dialog(5128, run_corner_dialog);
  cut_register_dialog(5117, [] { return cut_run_autocut_dialog(); });
  cut_register_dialog(5120, [] {
    int heads = 1, below = 0;
    return GetHeadsNumber(nullptr, &heads, &below);
  });
  // The mode toolbar's Modes dialog: the chosen mode's index, -2 when
  // cancelled.
  cut_register_dialog(5137, [] {
    const int mode = cut_run_modes_dialog(cut_get_Inout_mode());
    return mode > 0 ? mode - 1 : -2;
  });
  cut_set_heads_dialog(run_heads_dialog);
  return true;
}();

}  // namespace
