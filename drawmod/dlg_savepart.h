// The Save Part dialog (5102, "Save part in Model"): the part's name, order
// data, attributes and the treatment of open polygons, over the part save
// state. The library installs it as the module's Save Part dialog when it
// loads.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "vexodlg.h"

namespace drawmod {
class ModelPartPreview;
}

class SavePartDlg : public VexoDlg {
  Q_OBJECT
 public:
  explicit SavePartDlg(QWidget* parent = nullptr);
  ~SavePartDlg() override;

  // The row of the preview's part (-1: the current drawing) and its model
  // index (-1 none).
  int previewIndex() const;

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;
  void OnCancel() override;

 private:
  QLineEdit* edit(int id, const QString& label, int row);
  QComboBox* combo(int id, const QString& label, int row, bool editable);
  void showThickness(double mm);
  void showQuantity(int q);
  void listSelection();
  void nameFinished();
  void thicknessChosen();
  void setMode(int mode);
  void updateSize();
  void freeList();
  int listRow(const QString& name) const;

  double factor_ = 1, addend_ = 0;
  const char* format_ = "%10.3f";
  QString last_name_;
  drawmod::ModelPartPreview* preview_ = nullptr;
  class QGridLayout* grid_ = nullptr;
};
