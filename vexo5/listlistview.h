// A list pane of the splitter's side columns (column 0 for Start, Plates,
// Query and Autord, column 2 beside the drawing). It shows one kind of list
// at a time: model files, order files, query results, plates or remnants,
// batch selections and parts, or the plate library. A click makes the row the
// current model, order, plate, query or batch item of the current module.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "paneformat.h"

class QLabel;
class QTableWidget;

// The side panes' common interface: their place in the splitter.
class ViewPane {
 public:
  virtual ~ViewPane() = default;
  virtual QTableWidget* getListCtrl() = 0;
  virtual void SetID(int row, int col) {
    row_ = row;
    col_ = col;
  }
  void GetID(int& row, int& col) const {
    row = row_;
    col = col_;
  }

 protected:
  int row_ = -1, col_ = -1;
};

// Rows from the current module (query, batch lists, plate library): the pane
// calls krn_app_function(&request, &rows) with rows a
// std::vector<std::vector<std::u16string>>; the module appends one vector of
// cells per row.

// List kinds.
enum PaneListKind {
  PANE_NONE = -1,
  PANE_ORDERS = 0,
  PANE_MODELS = 1,
  PANE_QUERY = 2,
  PANE_PLATES = 3,
  PANE_AUTORD_SEL = 11,
  PANE_AUTORD_PARTS = 12,
  PANE_PLATES_LIB = 13
};

class CListListView : public QWidget, public ViewPane {
  Q_OBJECT
 public:
  explicit CListListView(QWidget* parent = nullptr);
  QTableWidget* getListCtrl() override { return list_; }
  QTableWidget* upperList() const { return upper_; }
  // Tells the lists their ids ((column << 16) | row, the upper list row + 1).
  void SetID(int row, int col) override;
  int GetRow() const { return row_; }
  int GetCol() const { return col_; }
  int listId() const { return (col_ << 16) | (row_ < 0 ? 0 : row_); }
  int kind() const { return kind_; }

  void Clear(int with_items);
  void FillListModels();
  void FillListOrders();
  void FillListPlates();
  void FillListQuery();
  void FillAutordSelLists();
  void FillAutordPartList();
  void FillAutordPartHeader();
  void FillListPlatesLib();

  // A click's work (also run by tests): the frame's current list id, the
  // module's current item, the message command.
  void OnItemSelected(QTableWidget* list, int row);
  int SelectItem(const QString& text, int row);
  void SelectQueryItem(const QString& text, int row);
  void SelectAOItem(const QString& text, int row);
  void SelectCurrent();

  void SetListSelection(int row);
  void SetListSelection(const QString& name);
  void SetListSelection(const QString& name, const QString& second);
  QString GetCurrentModel() const;
  QString GetCurrentOrder() const;
  QString GetCurrentAOItem(int column) const;
  // Heading line then the selected row's cells; the count of fields.
  int GetCurrentQUItem(QStringList& fields) const;
  void ChangeQueryMode(const QString& name);
  void ChangeSelItemAttr();
  void ListViewChar(int ch);

  // Rows whose cell 0 is exactly name; -1 none.
  int findRow(const QString& name) const;
  // Clicks the row of that name (its extension, if any, left out) as the
  // user would: selected, taken by the pane and recorded in a lesson being
  // recorded. False when no row has the name.
  bool ClickRow(const QString& name);
  // Deletes row (from the main list, or the upper list when upper).
  void deleteRow(int row, bool upper);
  QString cell(int row, int col, bool upper = false) const;
  int rowCount(bool upper = false) const;
  int selectedRow(bool upper = false) const;
  // The main list (get_list_view_click) or the upper list (get_list1_click)
  // was clicked last.
  bool get_list_view_click() const { return main_clicked_; }
  bool get_list1_click() const { return upper_clicked_; }
  bool twoLists() const { return two_lists_; }
  void set_last(int v) { last_ = v; }
  int get_last() const { return last_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int clientWidth() const;
  void setColumns(QTableWidget* list, const std::vector<PaneColumn>& cols);
  void addRows(QTableWidget* list, const std::vector<QStringList>& rows);
  void fillFiles(int folder, const char* ext, int kind, const std::vector<PaneColumn>& cols);
  std::vector<QStringList> rowsFromModule(int request);
  // Shows (1) or hides (0) the upper list and the captions.
  void ShowControls(int show);
  void setCaption(QLabel* label, const QString& text);
  QString batchCaption() const;

  QTableWidget* list_;
  QTableWidget* upper_;
  QLabel* caption283_;
  QLabel* caption284_;
  int kind_ = PANE_NONE;
  bool two_lists_ = false;
  bool main_clicked_ = false, upper_clicked_ = false;
  int last_ = 0;
  int sort_type_ = 0;
  bool resizing_ = false;
};

// The side panes of the frame and the current list id (the pane list that
// was clicked or resized last). The frame fills them in; tests may too.
struct SidePanes {
  CListListView* left = nullptr;
  CListListView* right = nullptr;
  class CTLViewView* tree = nullptr;
  int current_list_id = 0;
};
SidePanes& side_panes();

// Registers the tree (1-20) and list (100-120) services.
void RegisterPaneServices();
