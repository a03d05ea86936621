// The Bevel Test dialog (5206) on the screen: combos of the set, the actual
// thickness and tolerance edits, the parameter, angle and kerf grids, and
// the buttons of the graphs, test runs and resets. What it does lives in
// bevelform.h; the dialog copies its widgets into the form around each step.
#pragma once
#include <QComboBox>
#include <QLineEdit>

#include "bevelform.h"
#include "gridctrl.h"
#include "vexodlg.h"

class CBevelTestDlg : public VexoDlg {
  Q_OBJECT
 public:
  explicit CBevelTestDlg(QWidget* parent = nullptr);
  ~CBevelTestDlg() override;
  // The code the dialog ended with (bevelform::Code); kClosed until it ends.
  int endCode() const { return end_code_; }
  // The open dialog (null when none).
  static CBevelTestDlg* openDialog();

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;
  void OnCancel() override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 public slots:
  void reject() override;

 private:
  // Widgets into the form, and back.
  void toForm();
  void fromForm();
  // A button pressed: the form's answer ends the dialog unless it stays.
  void pressed(int control);
  void finish(int code);
  void gridEdited(int control, int row, int col);
  CGridCtrl* grid(int control) const;
  // Columns to their contents, then sharing each grid's width.
  void fit_grids();

  bevform::Form form_;
  QComboBox *material_, *thickness_, *machine_;
  QLineEdit *actual_, *tolerance_;
  CGridCtrl *param_, *angle_, *kerf_;
  int end_code_ = bevform::kClosed;
  bool filling_ = false;
};

// Runs the dialog once: its end code.
int run_bevel_test_dialog(void);
