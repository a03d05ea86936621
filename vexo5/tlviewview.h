// The tree-list pane of column 0 in the Model and Order modules: the models
// with their parts, or the current order with its unique parts, with columns
// for material, thickness, quantity (remaining for orders) and one optional
// value column.
#pragma once
#include <QString>
#include <QWidget>

#include "listlistview.h"

class QTreeWidget;
class QTreeWidgetItem;
class ModelPart;
class VexoModel;

class CTLViewView : public QWidget, public ViewPane {
  Q_OBJECT
 public:
  explicit CTLViewView(QWidget* parent = nullptr);
  QTableWidget* getListCtrl() override { return nullptr; }
  QTreeWidget* tree() const { return tree_; }
  // 1 models, 0 orders, -1 nothing.
  int kind() const { return kind_; }
  // Mode words: nonzero shows the current model (order) only.
  int modelsMode() const { return models_mode_; }
  int ordersMode() const { return orders_mode_; }
  void setModes(int mode) { models_mode_ = orders_mode_ = mode; }
  void setModelsMode(int m) { models_mode_ = m; }
  void setOrdersMode(int m) { orders_mode_ = m; }
  // Additional value column: 0 none, 10 + i the user part attribute i.
  // (corekit's setColumnType: the choice is the program's, not the pane's).
  void setAdditionalColumn(int type);

  void FillModels(int reset);
  void FillOrders(int reset);
  void Clear(int all);
  // Marks and selects the top row of the current model (order).
  void UpdateCurrent();

  // Services' work (see RegisterPaneServices).
  int selectTreeChild(const QString& name, bool part_display_off);
  int getTreeItem(QString& text) const;
  int renameTreePart();
  int updateTreePartRow(const QString& name);
  int insertTreeFile(const QString& name);
  int deleteTreeItem();
  int selectFirstTopItem(const QString& name);
  int selectModelFirstPart(const QString& name);
  bool partSelected() const;
  QString selectedPartModel() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void applyColumnWidths();
  bool additional() const;
  void addModelParts(QTreeWidgetItem* top, const VexoModel& m);
  void setPartColumns(QTreeWidgetItem* item, const ModelPart& p);
  QString additionalText(const ModelPart& p) const;
  QString additionalHeading() const;
  void setColumns(const std::vector<PaneColumn>& cols);
  int clientWidth() const;

  QTreeWidget* tree_;
  int kind_ = -1;
  int models_mode_ = 1, orders_mode_ = 1;
  bool all_models_ = false;
};
