// The plate selection dialog (5171 "Plate Selection"): the stock of the
// order's material and thickness (plates, then remnants) in combo 10540,
// whose first item is a rectangle of the size in 10541 (length) and 10542
// (width), and the format name of a rectangle in 10543. The library installs
// it as the module's plate selection when it loads.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ordervalues.h"
#include "platesel.h"
#include "vexodlg.h"

class CPlateSelDlg : public VexoDlg {
  Q_OBJECT
 public:
  CPlateSelDlg(jobmod::PlateSelection& sel, QWidget* parent = nullptr);
  // 1 chosen, 2 Cancel.
  int run();

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;

 private:
  void onChoice();
  jobmod::PlateSelection& s_;
  jobmod::UnitConv units_;
  QLabel* info_ = nullptr;
};
