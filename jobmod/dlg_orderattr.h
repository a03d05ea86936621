// The order dialogs: new order / continuation (5138 "Order Attributes"),
// change order attributes (5226) and the read-only order view (5233). The
// library installs them as the module's dialog runners when it loads.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ordervalues.h"
#include "vexodlg.h"

class COrderAttrDlg : public VexoDlg {
  Q_OBJECT
 public:
  // mode 0 new order, 1 continuation, 2 change attributes (5226), 3 view
  // (5233: only the four attributes can change).
  COrderAttrDlg(int mode, jobmod::OrderValues& values, QWidget* parent = nullptr);
  // 1 OK, 2 Cancel, 10 open the existing order of the typed name.
  int run();

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;

 private:
  QLineEdit* edit(int id, const QString& label, int row);
  QComboBox* combo(int id, const QString& label, int row, bool editable);
  void onMaterialOrThickness();
  void showPlate();
  bool length(int id, double* mm, const char16_t* what);

  int mode_;
  jobmod::OrderValues& v_;
  jobmod::UnitConv units_;
  int result_ = 2;
  bool edited_[3] = {false, false, false};
};

// Change order attributes (5226): an order without unique parts.
class CChangeOrdAttrDlg : public COrderAttrDlg {
 public:
  explicit CChangeOrdAttrDlg(jobmod::OrderValues& values, QWidget* parent = nullptr);
};

// The order attributes view (5233): an order with unique parts; only the
// four named attributes change. Shows the plate's name and size besides.
class COrdAttrParamDlg : public COrderAttrDlg {
 public:
  explicit COrdAttrParamDlg(jobmod::OrderValues& values, QWidget* parent = nullptr);
};

namespace jobmod {
// The dates the order file of that name was made and last changed, in the
// user's date format; today's date for both when there is no such file.
// The file system may not keep when a file was made: its last change is
// taken then.
void order_file_dates(std::u16string_view name, std::u16string* created, std::u16string* modified);
}  // namespace jobmod
