// A grid of text cells with fixed header rows and columns, the way the
// Bevel Test and the post editor dialogs use it: every cell (headers too) is
// addressed by row and column from 0; row 0 and column 0 are the headers when
// one fixed row and column are set. A cell is normal (edited as text),
// read-only, a combo (one of its options) or a button. The dialog hears of an
// edit's start (and may refuse it), its end and a button press; the dialog
// script sets cells and presses buttons through VexoDlg's fields as
// "row,col=text" and "row,col".
#pragma once
#include <QStringList>

#include "vexodlg.h"
#include <QTableWidget>
#include <functional>

class CGridCtrl : public QTableWidget {
  Q_OBJECT
 public:
  enum CellKind { Normal = 0, ReadOnly = 1, Combo = 2, Button = 3 };

  explicit CGridCtrl(QWidget* parent = nullptr);

  // Nothing to register with Qt; kept for the dialogs that call it.
  static bool RegisterWindowClass(const char* resource = nullptr) {
    (void)resource;
    return true;
  }

  // Every cell goes; no rows and columns are left.
  bool DeleteAllItems();
  bool SetRowCount(int rows);
  bool SetColumnCount(int columns);
  int GetRowCount() const { return rowCount(); }
  int GetColumnCount() const { return columnCount(); }
  // A row before row `before` (-1: at the end) with heading in column 0;
  // answers its index (-1 when before is out of range).
  int InsertRow(const QString& heading, int before = -1);
  // The first rows and columns are headers: grey, never edited.
  bool SetFixedRowCount(int n = 1);
  bool SetFixedColumnCount(int n = 1);
  int GetFixedRowCount() const { return fixed_rows_; }
  int GetFixedColumnCount() const { return fixed_cols_; }
  bool IsFixed(int row, int col) const { return row < fixed_rows_ || col < fixed_cols_; }

  // Cell text; false / "" out of range.
  bool SetItemText(int row, int col, const QString& text);
  QString GetItemText(int row, int col) const;
  // Background as 0xRRGGBB.
  bool SetItemBkColour(int row, int col, unsigned rgb);
  unsigned GetItemBkColour(int row, int col) const;
  // A cell's state bits: the dialogs' own (0 until set).
  unsigned GetItemState(int row, int col) const;
  bool SetItemState(int row, int col, unsigned state);
  bool SetColumnWidth(int col, int width);
  // Columns share the grid's width (their widths kept in proportion); too
  // wide, the widest column that is no header gives up the excess.
  void ExpandColumnsToFit();
  void OnExpandToFitCol() { ExpandColumnsToFit(); }
  void AutoSize();

  // Cell kinds.
  bool SetCellNormal(int row, int col);
  bool SetCellReadOnly(int row, int col);
  bool SetCellCombo(int row, int col);
  bool SetComboCellOptions(int row, int col, const QStringList& options);
  QStringList GetComboCellOptions(int row, int col) const;
  bool SetCellButton(int row, int col);
  bool SetButtonCellLable(int row, int col, const QString& label);
  CellKind GetCellKind(int row, int col) const;

  // Notifications to the dialog: an edit begins (answer false to refuse
  // it), an edit ended (its text is in the cell), a button cell was pressed.
  std::function<bool(int row, int col)> onBeginEdit;
  std::function<void(int row, int col)> onEndEdit;
  std::function<void(int row, int col)> onButton;

  // An edit as the user makes it: begins (refusable), takes the text (a
  // combo cell only one of its options) and ends. False when refused: a
  // fixed, read-only or button cell, an out-of-range cell, a refused start,
  // a text that is no option.
  bool EditCell(int row, int col, const QString& text);
  // Presses a button cell; false for any other cell.
  bool PressButton(int row, int col);
  // "row,col=text" edits a cell, "row,col" presses a button cell.
  bool ScriptCell(const QString& command);
  // Every row as its cells' texts joined by tabs, rows by "\n".
  QString Text() const;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  QTableWidgetItem* cell(int row, int col) const;
  void refreshFlags(int row, int col);
  int fixed_rows_ = 0, fixed_cols_ = 0;
  QModelIndex editing_;
};

// A dialog whose body is one grid (control 261) above its buttons; the
// dialogs that edit tables derive from it and lay their buttons around it.
class CGridCtrlDlg : public VexoDlg {
  Q_OBJECT
 public:
  explicit CGridCtrlDlg(int dialog_id, QWidget* parent = nullptr);
  CGridCtrl* grid() const { return grid_; }
  // The grid's columns share its width.
  void OnExpandToFitCol() { grid_->ExpandColumnsToFit(); }

 private:
  CGridCtrl* grid_;
};
