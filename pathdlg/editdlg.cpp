// Dialogs of the cutting list's editing commands on widgetkit: Stop (5125),
// Macro (5126), Macro parameters (5187). Their values and checks live in the
// module (pathmod_edit.h).
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "corekit.h"
#include "ncpost.h"
#include "pathdlg.h"
#include "pathmod_edit.h"
#include "pathmod_ui.h"
#include "dlgrows.h"
#include "vexodlg.h"

namespace {

using pathdlg_rows::qs;
using pathdlg_rows::u16;

class StopDlg : public VexoDlg {
 public:
  StopDlg() : VexoDlg(5125) {
    setWindowTitle(QStringLiteral("Stop"));
    auto* g = new QGridLayout(this);
    auto* group = new QButtonGroup(this);
    int row = 0;
    pathdlg_rows::radio_rows(this, g, group,
                             {{6194, "Install Stop/Message"},
                              {6195, "Mark All Stop/Message"},
                              {6191, "Display Message"},
                              {6192, "Modify Message"},
                              {6193, "Delete Stop/Message"}},
                             row);
    pathdlg_rows::ok_cancel_row(this, g, row);
  }
  int result = 0;

 protected:
  static constexpr int kIds[5] = {6194, 6195, 6191, 6192, 6193};
  bool OnInitDialog() override {
    int s[5];
    cut_stop_dlg_states(s);
    for (int k = 0; k < 5; ++k)
      if (s[k]) setControlText(kIds[k], QStringLiteral("1"));
    return true;
  }
  bool OnOK() override {
    int s[5];
    for (int k = 0; k < 5; ++k) {
      auto* b = qobject_cast<QAbstractButton*>(control(kIds[k]));
      s[k] = b && b->isChecked() ? 1 : 0;
    }
    result = cut_stop_dlg_ok(s);
    return true;
  }
};

class MacroDlg : public VexoDlg {
 public:
  MacroDlg() : VexoDlg(5126) {
    setWindowTitle(QStringLiteral("Macro"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Macro"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 1);
    auto* group = new QButtonGroup(this);
    for (int k = 0; k < 10; ++k) {
      auto* b = new QRadioButton(QStringLiteral("Macro %1").arg(k + 1), this);
      group->addButton(b);
      setControlId(b, button(k));
      g->addWidget(b, k + 1, 0);
      auto* l = new QLabel(this);
      setControlId(l, 6211 + k);
      g->addWidget(l, k + 1, 1);
    }
    pathdlg_rows::ok_cancel_row(this, g, 11);
  }
  int result = -1;

 protected:
  static int button(int k) { return k == 0 ? 6210 : 6200 + k; }
  bool OnInitDialog() override {
    int s[10];
    cut_macro_dlg_states(s);
    for (int k = 0; k < 10; ++k) {
      if (s[k]) setControlText(button(k), QStringLiteral("1"));
      setControlText(6211 + k, qs(get_macro_name(k)));
    }
    return true;
  }
  bool OnOK() override {
    int s[10];
    for (int k = 0; k < 10; ++k) {
      auto* b = qobject_cast<QAbstractButton*>(control(button(k)));
      s[k] = b && b->isChecked() ? 1 : 0;
    }
    result = cut_macro_dlg_ok(s);
    return true;
  }
};

class MacroParsDlg : public VexoDlg {
 public:
  explicit MacroParsDlg(int m) : VexoDlg(5187), m_(m) {
    setWindowTitle(QStringLiteral("Macro"));
    auto* g = new QGridLayout(this);
    for (int i = 0; i < 10; ++i) {
      auto* l = new QLabel(QStringLiteral("Par%1").arg(i + 1), this);
      setControlId(l, 9311 + i);
      g->addWidget(l, i, 0);
      auto* e = new QLineEdit(this);
      e->setMaxLength(cut_macro_value_max());
      setControlId(e, 9321 + i);
      g->addWidget(e, i, 1);
    }
    pathdlg_rows::ok_cancel_row(this, g, 10);
  }

 protected:
  bool OnInitDialog() override {
    wchar16 names[10][32], values[10][32];
    cut_macro_pars_shown(m_, names, values);
    for (int i = 0; i < 10; ++i) {
      setControlText(9311 + i, qs(names[i]));
      setControlText(9321 + i, qs(values[i]));
    }
    return true;
  }
  bool OnOK() override {
    std::u16string n[10], v[10];
    const wchar16 *pn[10], *pv[10];
    for (int i = 0; i < 10; ++i) {
      n[i] = u16(controlText(9311 + i));
      v[i] = u16(controlText(9321 + i).trimmed());
      pn[i] = n[i].c_str();
      pv[i] = v[i].c_str();
    }
    return cut_macro_pars_ok(m_, pn, pv) == 1;
  }

 private:
  int m_;
};

int run_stop() {
  StopDlg d;
  return d.DoModal() == IDOK ? d.result : 0;
}
int run_macro() {
  MacroDlg d;
  return d.DoModal() == IDOK ? d.result : -1;
}
int run_macro_pars(int m) {
  MacroParsDlg d(m);
  return d.DoModal() == IDOK ? 1 : 0;
}

}  // namespace

namespace pathdlg_edit {
// Remnant and Save Remnant forms (remnantdlg.cpp).
int run_remnant();
int run_save_remnant();
}  // namespace pathdlg_edit

extern "C" void cut_install_edit_dialogs(void) {
  CutEditDialogs d{};
  d.stop = run_stop;
  d.macro = run_macro;
  d.macro_pars = run_macro_pars;
  d.remnant = pathdlg_edit::run_remnant;
  d.save_remnant = pathdlg_edit::run_save_remnant;
  // The Start Point dialog is the core's (widgetkit shows it).
  d.start_point = GetStartPointDlg;
  cut_set_edit_dialogs(&d);
}

namespace {
const bool g_installed = [] {
  cut_install_edit_dialogs();
  // The module's appDlgs runs every dialog once by its resource id.
  cut_register_dialog(5187, [] { return run_macro_pars(0); });
  cut_register_dialog(5185, [] { return pathdlg_edit::run_save_remnant(); });
  cut_register_dialog(5126, [] { return run_macro(); });
  cut_register_dialog(5127, [] { return pathdlg_edit::run_remnant(); });
  cut_register_dialog(5184, [] { return cut_run_stitch_dialog(); });
  cut_register_dialog(5125, [] { return run_stop(); });
  return true;
}();
}  // namespace
