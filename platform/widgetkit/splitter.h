// A splitter of one row and three columns. Columns can be hidden and shown
// again, each column can hold several views of which one shows, and each
// column has an ideal and a minimum width that RecalcLayout applies.
#pragma once
#include <QSplitter>
#include <vector>

class QStackedWidget;

class CSplitterWndEx : public QSplitter {
  Q_OBJECT
 public:
  explicit CSplitterWndEx(QWidget* parent = nullptr);
  // Creates the columns (one row only); false when already created or for a
  // bad shape.
  bool CreateStatic(int rows, int cols);
  bool isCreated() const { return !cols_.empty(); }
  int GetColumnCount() const { return int(cols_.size()); }
  // Adds a view to a column and answers its index (-1 for a bad column). The
  // first view of a column shows until ShowView picks another.
  int AddView(int col, QWidget* view);
  // Makes the view of an index the one its column shows; false when unknown.
  bool ShowView(int index);
  QWidget* GetView(int index) const;
  int ViewColumn(int index) const;
  // The view a column shows (row is always 0).
  QWidget* GetPane(int row, int col) const;
  void HideColumn(int col);
  void ShowColumn(int col);
  bool IsColumnHidden(int col) const;
  // Shows every hidden column again.
  void ReturnAllHided();
  void SetColumnInfo(int col, int ideal, int min);
  void GetColumnInfo(int col, int& ideal, int& min) const;
  // Lays the shown columns out from the left with their ideal widths; a
  // column whose ideal width is below its minimum gets no width, and the last
  // shown column takes what is left.
  void RecalcLayout();
  void SetActivePane(int row, int col);
  int GetActiveColumn() const { return active_; }
  QWidget* GetActivePane() const;

 private:
  struct Column {
    QStackedWidget* stack = nullptr;
    int ideal = 0;
    int min = 0;
    bool hidden = false;
  };
  std::vector<Column> cols_;
  std::vector<std::pair<int, QWidget*>> views_;
  int active_ = -1;
};
