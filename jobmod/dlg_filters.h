// The filter dialog (5172 "Filter": material combo 10550, thickness 10551,
// "*" for any) for the part filter and the order filter, and the part
// attribute dialog (5173 "Part Attributes": one field per attribute,
// 10560 + k, labelled with the attribute's name). The library installs them
// as the module's runners when it loads.
#pragma once
#include <QLineEdit>

#include <vector>

#include "filters.h"
#include "ordervalues.h"
#include "vexodlg.h"

class CFilterDlg : public VexoDlg {
  Q_OBJECT
 public:
  // kind 0 parts, 1 orders.
  CFilterDlg(int kind, jobmod::StockFilter& f, QWidget* parent = nullptr);
  int run();  // 1 OK, 2 Cancel

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;

 private:
  int kind_;
  jobmod::StockFilter& f_;
  jobmod::UnitConv units_;
};

class CPartAttrDlg : public VexoDlg {
  Q_OBJECT
 public:
  CPartAttrDlg(std::u16string_view part, std::vector<jobmod::PartAttrField>& fields, QWidget* parent = nullptr);
  int run();  // 1 OK, 2 Cancel

 protected:
  bool OnOK() override;

 private:
  std::vector<jobmod::PartAttrField>& fields_;
};
