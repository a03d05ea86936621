// A list pane of the splitter's side columns. It lists the names of models,
// orders or plates; selection, services and the other list kinds come later.
#pragma once
#include <QWidget>

class QListWidget;

class CListListView : public QWidget {
  Q_OBJECT
 public:
  explicit CListListView(QWidget* parent = nullptr);
  // Model files (".mod" in the Models folder) / order files (".ord" in the
  // Orders folder), by name without extension.
  void FillListModels();
  void FillListOrders();
  // The plate library is not there yet: the list stays empty.
  void FillListPlates();
  void Clear(int all);
  // The pane's place in the splitter.
  void SetID(int row, int col);
  int GetRow() const { return row_; }
  int GetCol() const { return col_; }
  QListWidget* list() const { return list_; }
  // What the list shows: -1 nothing, 0 orders, 1 models, 3 plates.
  int kind() const { return kind_; }

 private:
  void fill_from(int folder, const char* ext, int kind);
  QListWidget* list_;
  int row_ = -1, col_ = -1, kind_ = -1;
};
