// The Pave dialog: kind of pave, priority of the pitches and whether a group
// placement is broken into its members, kept in the module's pave options.
#pragma once
#include "vexodlg.h"

class QRadioButton;

class CPaveDlg : public VexoDlg {
  Q_OBJECT
 public:
  static constexpr int kId = 5213;
  explicit CPaveDlg(QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;

 private:
  QRadioButton* hv_;
  QRadioButton* dir_;
  QRadioButton* hfirst_;
  QRadioButton* vfirst_;
  QRadioButton* brk_;
};

extern "C" {
// Resets the pave options, runs the dialog and, on OK, gives the choices
// (as n_pave_options does). Answers IDOK or IDCANCEL.
int n_pave_dialog(int* kind, int* priority, int* group);
}
