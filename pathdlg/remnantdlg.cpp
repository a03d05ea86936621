// The Remnant (5127) and Save Remnant (5185) dialogs on widgetkit; values
// and checks in the module (pathmod_edit.h).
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

using pathdlg_rows::qs;
using pathdlg_rows::u16;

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

class SaveRemnantDlg : public VexoDlg {
 public:
  SaveRemnantDlg() : VexoDlg(5185) {
    setWindowTitle(QStringLiteral("Save Remnant"));
    auto* g = new QGridLayout(this);
    auto label = [&](int id, const char* text, int row) {
      auto* l = new QLabel(QString::fromUtf8(text), this);
      setControlId(l, id);
      g->addWidget(l, row, 0);
    };
    auto edit = [&](int id, int row, int col = 1) {
      auto* e = new QLineEdit(this);
      setControlId(e, id);
      g->addWidget(e, row, col, 1, 2);
    };
    label(9258, "Remnant Name", 0);
    edit(9251, 0);
    label(9259, "Quantity To Save", 1);
    edit(9252, 1);
    label(9260, "Mark Remnant Name", 2);
    auto* group = new QButtonGroup(this);
    auto* yes = new QRadioButton(QStringLiteral("Yes"), this);
    auto* no = new QRadioButton(QStringLiteral("No"), this);
    group->addButton(yes);
    group->addButton(no);
    setControlId(yes, 9253);
    setControlId(no, 9254);
    g->addWidget(yes, 2, 1);
    g->addWidget(no, 2, 2);
    label(9261, "Location", 3);
    edit(9255, 3);
    edit(9256, 4);
    edit(9257, 5);
    pathdlg_rows::ok_cancel_row(this, g, 6, "Save");
  }

 protected:
  bool OnInitDialog() override {
    wchar16 name[65] = {}, loc[3][64] = {};
    int quantity = 1, mark = 1;
    cut_save_remnant_shown(name, 65, &quantity, &mark, loc);
    setControlText(9251, qs(name));
    setControlText(9252, QString::number(quantity));
    setControlText(mark ? 9253 : 9254, QStringLiteral("1"));
    for (int k = 0; k < 3; ++k) setControlText(9255 + k, qs(loc[k]));
    return true;
  }
  bool OnOK() override {
    bool ok = false;
    const QString q = controlText(9252).trimmed();
    const int quantity = q.isEmpty() ? 0 : q.toInt(&ok);
    if (!q.isEmpty() && !ok) {
      krn_cd_message(1, 11320);
      control(9252)->setFocus();
      return false;
    }
    std::u16string loc[3];
    const wchar16* lp[3];
    for (int k = 0; k < 3; ++k) {
      loc[k] = u16(controlText(9255 + k));
      lp[k] = loc[k].c_str();
    }
    auto* yes = qobject_cast<QAbstractButton*>(control(9253));
    const std::u16string name = u16(controlText(9251).trimmed());
    return cut_save_remnant_store(name.c_str(), quantity, yes && yes->isChecked() ? 1 : 0, lp) == 1;
  }
};

}  // namespace

namespace pathdlg_edit {
int run_remnant() {
  RemnantDlg d;
  return d.DoModal() == IDOK ? 1 : 0;
}
int run_save_remnant() {
  SaveRemnantDlg d;
  return d.DoModal() == IDOK ? 1 : 2;
}
}  // namespace pathdlg_edit
