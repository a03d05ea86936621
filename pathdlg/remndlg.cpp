// The Remnant dialog (5127) on widgetkit: the remnant's method and lengths;
// values and checks in the module (pathmod_edit.h).
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "corekit.h"
#include "pathmod_edit.h"
#include "prefkit.h"
#include "dlgrows.h"
#include "vexodlg.h"

namespace {


// Lengths in the user's display units (inches when not millimetres).
constexpr double kInch = 0.039369924;
double to_shown(double mm) { return get_UserMilim() ? mm : mm * kInch; }
double from_shown(double v) { return get_UserMilim() ? v : v / kInch; }

class RemnantDlg : public VexoDlg {
 public:
  RemnantDlg() : VexoDlg(5127) {
    setWindowTitle(QStringLiteral("Remnant"));
    auto* g = new QGridLayout(this);
    auto* group = new QButtonGroup(this);
    int row = 0;
    for (const auto& [id, text] : {std::pair<int, const char*>{6308, "Around Parts Remnant"},
                                   {6309, "Remnant By Steps"},
                                   {6301, "Straight Line Remnant"}}) {
      auto* b = new QRadioButton(QString::fromUtf8(text), this);
      group->addButton(b);
      setControlId(b, id);
      g->addWidget(b, row++, 0, 1, 2);
      connect(b, &QRadioButton::toggled, this, [this] { enable_steps(); });
    }
    for (int k = 0; k < 6; ++k) {
      auto* l = new QLabel(QString::fromUtf8(kLabels[k]), this);
      setControlId(l, kLabelIds[k]);
      g->addWidget(l, row, 0);
      auto* e = new QLineEdit(this);
      setControlId(e, kEdits[k]);
      g->addWidget(e, row++, 1);
    }
    pathdlg_rows::ok_cancel_row(this, g, row);
  }

 protected:
  // Offset, strip, start, end, vertical step, horizontal step.
  static constexpr int kEdits[6] = {6302, 6303, 6305, 6304, 6306, 6307};
  static constexpr int kLabelIds[6] = {16073, 16074, 16075, 16076, 16077, 16078};
  static constexpr const char* kLabels[6] = {"Remnant Offset From Cutting", "Remnant Minimum Strip Size",
                                             "Remnant Cut Start Dist To Plate", "Remnant Cut End Dist From Plate",
                                             "Steps Remnant Vertical Step", "Steps Remnant Horizontal Step"};
  bool OnInitDialog() override {
    int method = 0;
    float v[6];
    cut_remnant_dlg_shown(&method, v);
    setControlText(method == 0 ? 6308 : method == 1 ? 6309 : 6301, QStringLiteral("1"));
    for (int k = 0; k < 6; ++k) setControlText(kEdits[k], QString::number(to_shown(v[k]), 'g', 10));
    enable_steps();
    return true;
  }
  bool OnOK() override {
    float v[6];
    for (int k = 0; k < 6; ++k) {
      bool ok = false;
      const double d = controlText(kEdits[k]).trimmed().toDouble(&ok);
      if (!ok) {
        krn_cd_message(1, 11320);
        control(kEdits[k])->setFocus();
        return false;
      }
      v[k] = float(from_shown(d));
    }
    const int method = checked(6309) ? 1 : checked(6301) ? 2 : 0;
    return cut_remnant_dlg_store(method, v) == 1;
  }

 private:
  bool checked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b && b->isChecked();
  }
  void enable_steps() {
    for (int id : {6306, 6307})
      if (QWidget* w = control(id)) w->setEnabled(checked(6309));
  }
};

}  // namespace

namespace pathdlg_edit {
int run_remnant() {
  RemnantDlg d;
  return d.DoModal() == IDOK ? 1 : 0;
}
}  // namespace pathdlg_edit
