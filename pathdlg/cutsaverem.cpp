// The Save Remnant dialog (5185) on widgetkit: the remnant's name, quantity,
// name mark and location; values in the module (pathmod_edit.h).
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "basekit.h"
#include "corekit.h"
#include "pathmod_edit.h"
#include "dlgrows.h"
#include "vexodlg.h"

namespace {

using pathdlg_rows::qs;
using pathdlg_rows::u16;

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
    // The quantity trimmed, an empty one read as 0, a text that is no whole
    // number refused with the field named.
    QString q = controlText(9252).trimmed();
    if (q.isEmpty()) q = QStringLiteral("0");
    setControlText(9252, q);
    const std::u16string qt = u16(q);
    if (!utl_check_number(qt.c_str(), int(qt.size()))) {
      inp_err_mess(1, 0, u"Quantity To Save");
      control(9252)->setFocus();
      return false;
    }
    const int quantity = q.toInt();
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
int run_save_remnant() {
  SaveRemnantDlg d;
  return d.DoModal() == IDOK ? 1 : 2;
}
}  // namespace pathdlg_edit
