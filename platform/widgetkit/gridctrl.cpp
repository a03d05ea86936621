/*
 * Keeps a grid of text cells in a QTableWidget, with each cell's kind, combo options and state
 * bits stored as data roles on its item. Cell setters go through cell(), which creates the item on
 * first use; getters create nothing and answer a default instead. refreshFlags turns the kind and
 * the fixed position into Qt item flags, so it has to follow a change of either. User edits run
 * through edit() and closeEditor(), scripted ones through EditCell(), and both call onBeginEdit
 * and later onEndEdit. The delegate reads the same roles to pick an editor or paint a button.
 */
#include "gridctrl.h"

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kOptionsRole = Qt::UserRole + 2;
constexpr int kStateRole = Qt::UserRole + 3;
const QColor kFixedColour(212, 208, 200);

// An item with no kind stored gives an invalid QVariant, whose toInt is 0, which is Normal. That
// value of the enum must therefore stay 0.
CGridCtrl::CellKind kind_of(const QModelIndex& i) { return CGridCtrl::CellKind(i.data(kKindRole).toInt()); }

// Combo cells are edited with a combo box of their options; button cells
// are painted as push buttons.
class GridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The options are read when the editor opens, so a list changed later shows up at the next edit.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    if (kind_of(i) != CGridCtrl::Combo) return QStyledItemDelegate::createEditor(parent, o, i);
    auto* c = new QComboBox(parent);
    c->addItems(i.data(kOptionsRole).toStringList());
    return c;
  }
  // The text is trimmed for the search: " B " among the options A and B selects index 1. A text
  // that matches no option gives -1 and leaves the box without a selection, instead of on its
  // first entry.
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    if (auto* c = qobject_cast<QComboBox*>(editor); c && kind_of(i) == CGridCtrl::Combo)
      c->setCurrentIndex(c->findText(i.data(Qt::DisplayRole).toString().trimmed()));
    else
      QStyledItemDelegate::setEditorData(editor, i);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
    if (auto* c = qobject_cast<QComboBox*>(editor); c && kind_of(i) == CGridCtrl::Combo) {
      // With no option selected the cell keeps its old text, so opening and closing the box does
      // not wipe a value that is missing from the list.
      if (c->currentIndex() >= 0) m->setData(i, c->currentText(), Qt::EditRole);
    } else {
      QStyledItemDelegate::setModelData(editor, m, i);
    }
  }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    if (kind_of(i) != CGridCtrl::Button) {
      QStyledItemDelegate::paint(p, o, i);
      return;
    }
    QStyleOptionButton b;
    b.rect = o.rect.adjusted(1, 1, -1, -1);
    b.text = i.data(Qt::DisplayRole).toString();
    // The state is fixed and not taken from o.state, so a selected button cell looks like the
    // others.
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* w = o.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, p, w);
  }
};

}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // setItemDelegate does not take ownership; the grid as parent is what deletes the delegate.
  setItemDelegate(new GridDelegate(this));
  setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
  setSelectionMode(SingleSelection);
  // Handles mouse clicks only. A scripted press reaches the same callback through PressButton.
  connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) {
    if (GetCellKind(r, c) == Button && onButton) onButton(r, c);
  });
}

// Answers null only for a cell outside the grid. An empty place gets an item here, owned by the
// table; setItem must come before refreshFlags, which looks the item up by its position.
QTableWidgetItem* CGridCtrl::cell(int row, int col) const {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    auto* self = const_cast<CGridCtrl*>(this);
    it = new QTableWidgetItem;
    self->setItem(row, col, it);
    self->refreshFlags(row, col);
  }
  return it;
}

// Only normal and combo cells outside the headers can be edited; headers and the other kinds stay
// enabled and selectable. A place without an item is skipped, as cell() calls this when it creates
// one.
void CGridCtrl::refreshFlags(int row, int col) {
  QTableWidgetItem* it = item(row, col);
  if (!it) return;
  const bool fixed = IsFixed(row, col);
  const CellKind k = CellKind(it->data(kKindRole).toInt());
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!fixed && (k == Normal || k == Combo)) f |= Qt::ItemIsEditable;
  it->setFlags(f);
  // Grey is set only where no background exists, so a colour given by SetItemBkColour survives
  // later refreshes.
  if (fixed && !it->data(Qt::BackgroundRole).isValid()) it->setBackground(kFixedColour);
}

// The fixed row and column counts are kept, so a grid filled again has the same headers.
bool CGridCtrl::DeleteAllItems() {
  clear();
  setRowCount(0);
  setColumnCount(0);
  return true;
}

bool CGridCtrl::SetRowCount(int rows) {
  if (rows < 0) return false;
  setRowCount(rows);
  return true;
}

bool CGridCtrl::SetColumnCount(int columns) {
  if (columns < 0) return false;
  setColumnCount(columns);
  return true;
}

// With 3 rows, before -1 or 3 appends and answers 3, while 4 is out of range and answers -1. If
// the grid has no columns yet, the row is added but the heading is not stored.
int CGridCtrl::InsertRow(const QString& heading, int before) {
  if (before < -1 || before > rowCount()) return -1;
  const int r = before < 0 ? rowCount() : before;
  insertRow(r);
  if (columnCount() > 0) SetItemText(r, 0, heading);
  for (int c = 0; c < columnCount(); ++c) refreshFlags(r, c);
  return r;
}

// Whether a cell is a header depends on these counts, so the flags of the whole grid are worked
// out again.
bool CGridCtrl::SetFixedRowCount(int n) {
  if (n < 0) return false;
  fixed_rows_ = n;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) refreshFlags(r, c);
  return true;
}

bool CGridCtrl::SetFixedColumnCount(int n) {
  if (n < 0) return false;
  fixed_cols_ = n;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) refreshFlags(r, c);
  return true;
}

bool CGridCtrl::SetItemText(int row, int col, const QString& text) {
  QTableWidgetItem* it = cell(row, col);
  if (!it) return false;
  it->setText(text);
  return true;
}

// Checks the range itself instead of calling cell(), so that reading does not create items.
QString CGridCtrl::GetItemText(int row, int col) const {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return {};
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

bool CGridCtrl::SetItemBkColour(int row, int col, unsigned rgb) {
  QTableWidgetItem* it = cell(row, col);
  if (!it) return false;
  // Splits 0xRRGGBB into its channels: 0xFF8000 gives 255, 128 and 0.
  it->setBackground(QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
  return true;
}

unsigned CGridCtrl::GetItemBkColour(int row, int col) const {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return 0xFFFFFF;
  const QTableWidgetItem* it = item(row, col);
  // A cell with no colour of its own answers the header grey, 0xD4D0C8, or white. The mask drops
  // the alpha byte that QColor::rgb() adds.
  if (!it || !it->data(Qt::BackgroundRole).isValid()) return IsFixed(row, col) ? kFixedColour.rgb() & 0xFFFFFF : 0xFFFFFF;
  return it->background().color().rgb() & 0xFFFFFFu;
}

unsigned CGridCtrl::GetItemState(int row, int col) const {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return 0;
  const QTableWidgetItem* it = item(row, col);
  return it ? it->data(kStateRole).toUInt() : 0;
}

bool CGridCtrl::SetItemState(int row, int col, unsigned state) {
  QTableWidgetItem* it = cell(row, col);
  if (!it) return false;
  it->setData(kStateRole, state);
  return true;
}

bool CGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= columnCount() || width < 0) return false;
  setColumnWidth(col, width);
  return true;
}

void CGridCtrl::ExpandColumnsToFit() {
  const int n = columnCount();
  if (n == 0) return;
  int total = 0;
  for (int c = 0; c < n; ++c) total += columnWidth(c);
  const int room = viewport()->width();
  if (total <= 0 || room == total) return;
  if (room < total) {
    // Too wide: the widest column below the headers gives up the excess, so
    // the headers (the row labels) and narrow columns (buttons) keep their
    // texts and no scroll bar appears.
    const int first = fixed_cols_ < n ? fixed_cols_ : 0;
    int widest = first;
    for (int c = first + 1; c < n; ++c)
      if (columnWidth(c) > columnWidth(widest)) widest = c;
    // Widths 100, 200 and 60 with one fixed column and room for 300 are 60 too wide, so the 200
    // becomes 140. The floor of 40 wins even if the columns then still exceed the room.
    setColumnWidth(widest, std::max(40, columnWidth(widest) - (total - room)));
    return;
  }
  int used = 0;
  for (int c = 0; c < n; ++c) {
    // Integer division rounds down, and the last column takes what is left: three columns of 100
    // in a room of 400 become 133, 133 and 134.
    int w = c == n - 1 ? room - used : columnWidth(c) * room / total;
    setColumnWidth(c, w);
    used += w;
  }
}

void CGridCtrl::AutoSize() {
  resizeColumnsToContents();
  resizeRowsToContents();
}

namespace {
bool set_kind(CGridCtrl* g, QTableWidgetItem* it, CGridCtrl::CellKind k) {
  if (!it) return false;
  it->setData(kKindRole, int(k));
  (void)g;
  return true;
}
}  // namespace

// The kind is stored first because refreshFlags reads it back from the item. Outside the grid
// set_kind answers false and refreshFlags finds no item. The other kind setters work the same way.
bool CGridCtrl::SetCellNormal(int row, int col) {
  bool ok = set_kind(this, cell(row, col), Normal);
  refreshFlags(row, col);
  return ok;
}

bool CGridCtrl::SetCellReadOnly(int row, int col) {
  bool ok = set_kind(this, cell(row, col), ReadOnly);
  refreshFlags(row, col);
  return ok;
}

// Until options are set the list is empty, and EditCell then refuses every text for this cell.
bool CGridCtrl::SetCellCombo(int row, int col) {
  bool ok = set_kind(this, cell(row, col), Combo);
  refreshFlags(row, col);
  return ok;
}

// The options are stored whatever the cell's kind, so this may be called before or after
// SetCellCombo.
bool CGridCtrl::SetComboCellOptions(int row, int col, const QStringList& options) {
  QTableWidgetItem* it = cell(row, col);
  if (!it) return false;
  it->setData(kOptionsRole, options);
  return true;
}

QStringList CGridCtrl::GetComboCellOptions(int row, int col) const {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return {};
  const QTableWidgetItem* it = item(row, col);
  return it ? it->data(kOptionsRole).toStringList() : QStringList();
}

bool CGridCtrl::SetCellButton(int row, int col) {
  bool ok = set_kind(this, cell(row, col), Button);
  refreshFlags(row, col);
  return ok;
}

// A button's label is simply its cell text, which the delegate paints.
bool CGridCtrl::SetButtonCellLable(int row, int col, const QString& label) { return SetItemText(row, col, label); }

CGridCtrl::CellKind CGridCtrl::GetCellKind(int row, int col) const {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return Normal;
  const QTableWidgetItem* it = item(row, col);
  return it ? CellKind(it->data(kKindRole).toInt()) : Normal;
}

// Qt calls this for triggers that open no editor as well. starts repeats the conditions for
// opening one, so that onBeginEdit is asked only about real edits; the rest goes straight to the
// base class.
bool CGridCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool starts = state() != EditingState && index.isValid() && (model()->flags(index) & Qt::ItemIsEditable) &&
                      (trigger == AllEditTriggers || (editTriggers() & trigger));
  if (!starts) return QTableWidget::edit(index, trigger, event);
  if (onBeginEdit && !onBeginEdit(index.row(), index.column())) return false;
  if (!QTableWidget::edit(index, trigger, event)) return false;
  // Remembered only once the editor is open, so closeEditor reports no end for a refused or failed
  // start.
  editing_ = index;
  return true;
}

void CGridCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableWidget::closeEditor(editor, hint);
  if (!editing_.isValid()) return;
  const int r = editing_.row(), c = editing_.column();
  // Cleared before the callback, so that a handler which itself touches the editor does not find
  // the finished cell still recorded. The hint is not looked at: an edit dropped with Escape
  // reports its end too.
  editing_ = QModelIndex();
  if (onEndEdit) onEndEdit(r, c);
}

// Does without an editor but keeps the order of a user's edit. All checks on the cell and text
// come before onBeginEdit, so the dialog is asked only about an edit that can be carried out.
// Options are compared exactly, with case and blanks.
bool CGridCtrl::EditCell(int row, int col, const QString& text) {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount() || IsFixed(row, col)) return false;
  const CellKind k = GetCellKind(row, col);
  if (k != Normal && k != Combo) return false;
  if (k == Combo && !GetComboCellOptions(row, col).contains(text)) return false;
  if (onBeginEdit && !onBeginEdit(row, col)) return false;
  SetItemText(row, col, text);
  if (onEndEdit) onEndEdit(row, col);
  return true;
}

// Answers true for a button cell even when no onButton handler is set.
bool CGridCtrl::PressButton(int row, int col) {
  if (GetCellKind(row, col) != Button || row >= rowCount() || col >= columnCount()) return false;
  if (onButton) onButton(row, col);
  return true;
}

bool CGridCtrl::ScriptCell(const QString& command) {
  // Only the first "=" separates, so "2,3=a=b" puts "a=b" in row 2, column 3. The text is passed
  // on untrimmed, while blanks round the numbers are ignored. Anything but two whole numbers
  // answers false.
  const int eq = command.indexOf(QLatin1Char('='));
  const QStringList rc = command.left(eq < 0 ? command.size() : eq).split(QLatin1Char(','));
  bool ok_r = false, ok_c = false;
  const int r = rc.size() == 2 ? rc[0].trimmed().toInt(&ok_r) : -1;
  const int c = rc.size() == 2 ? rc[1].trimmed().toInt(&ok_c) : -1;
  if (!ok_r || !ok_c) return false;
  return eq < 0 ? PressButton(r, c) : EditCell(r, c, command.mid(eq + 1));
}

QString CGridCtrl::Text() const {
  QStringList rows;
  for (int r = 0; r < rowCount(); ++r) {
    QStringList cells;
    // A cell without an item gives an empty text, so each row keeps the same number of tabs and
    // columns stay in step.
    for (int c = 0; c < columnCount(); ++c) cells << GetItemText(r, c);
    rows << cells.join(QLatin1Char('\t'));
  }
  return rows.join(QLatin1Char('\n'));
}

// The dialog is the grid's parent and deletes it. The grid is not placed in a layout here.
CGridCtrlDlg::CGridCtrlDlg(int dialog_id, QWidget* parent) : VexoDlg(dialog_id, parent), grid_(new CGridCtrl(this)) {
  setControlId(grid_, 261);
}
