// The tree-list pane of column 0: models or orders with their parts. For now
// it lists the model or order names as top rows.
#pragma once
#include <QWidget>

class QTreeWidget;

class CTLViewView : public QWidget {
  Q_OBJECT
 public:
  explicit CTLViewView(QWidget* parent = nullptr);
  void FillModels(int mode);
  void FillOrders(int mode);
  void Clear(int all);
  void SetID(int row, int col);
  QTreeWidget* tree() const { return tree_; }
  // 1 models, 0 orders, -1 nothing.
  int kind() const { return kind_; }

 private:
  void fill_from(int folder, const char* ext, int kind);
  QTreeWidget* tree_;
  int row_ = -1, col_ = -1, kind_ = -1;
};
