/*
 * Fills the two tables of a side pane with one kind of list at a time and makes a picked row the
 * current item of the module. A fill clears the pane, sets kind_, then the columns, then the rows;
 * kind_ afterwards decides how resizing, selecting and reading back treat the cells. A click
 * passes through OnItemSelected, which notes the list clicked and records a lesson step, and
 * SelectItem, which picks the action by kind_. The selecting methods read model, configuration and
 * thickness by fixed column numbers, so a change of columns in a fill must be followed there.
 */
#include "listlistview.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>

#include "basekit.h"
#include "batchmod.h"
#include "corekit.h"
#include "lessonkit.h"
#include "ordflat.h"
#include "ordsummary.h"
#include "panes.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "searchmod.h"
#include "shell.h"
#include "viewkit.h"

// Built on the first call and kept for the whole run, so all callers share one record and one
// current_list_id.
SidePanes& side_panes() {
  static SidePanes p;
  return p;
}

namespace {

// The Plates module's tool bar: its static field 0 names the plate shown.
constexpr int kPlateBar = 37;

// A row stands for one item, so a click in any cell selects the whole row. There is no horizontal
// scroll bar: the column widths have to fit clientWidth(), or the right columns cannot be reached.
QTableWidget* make_list(QWidget* parent) {
  auto* t = new QTableWidget(parent);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->hide();
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->setShowGrid(false);
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  t->horizontalHeader()->setStretchLastSection(false);
  return t;
}

QString u16(const std::u16string& s) { return QString::fromStdU16String(s); }

std::u16string to16(const QString& s) { return s.toStdU16String(); }

// Data word of the query module: its value modulo 3 is the query type.
int query_word() {
  // -1 stands for a query module without data; callers leave on a negative word before they use
  // it.
  void* d = krn_get_data_from_app(APP_QUERY);
  return d ? *static_cast<int*>(d) : -1;
}

}  // namespace

// The pane starts with the main list alone. All four widgets are its children, so Qt deletes them
// with it.
CListListView::CListListView(QWidget* parent)
    : QWidget(parent), list_(make_list(this)), upper_(make_list(this)), caption283_(new QLabel(this)),
      caption284_(new QLabel(this)) {
  setObjectName(QStringLiteral("CListListView"));
  upper_->hide();
  caption283_->hide();
  caption284_->hide();
  // cellClicked comes from the mouse only. Rows selected by code do not get here, which is why
  // ClickRow calls OnItemSelected itself.
  connect(list_, &QTableWidget::cellClicked, this, [this](int r, int) { OnItemSelected(list_, r); });
  connect(upper_, &QTableWidget::cellClicked, this, [this](int r, int) { OnItemSelected(upper_, r); });
  // The batch lists: a double click adds the candidate (or edits the
  // selection entry); the right button offers the list's commands.
  for (QTableWidget* t : {list_, upper_}) {
    // The row is picked first, so that command 9057 works on the entry under the mouse.
    connect(t, &QTableWidget::cellDoubleClicked, this, [this, t](int r, int) {
      if (get_module() != APP_AUTORD) return;
      OnItemSelected(t, r);
      gui_exec_msg(9057);
    });
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(t, &QWidget::customContextMenuRequested, this, [this, t](const QPoint& pos) {
      if (get_module() != APP_AUTORD) return;
      // rowAt gives -1 below the last row. The menu still opens there, without the two commands
      // that need a row.
      const int r = t->rowAt(pos.y());
      if (r >= 0) {
        t->selectRow(r);
        OnItemSelected(t, r);
      }
      QMenu menu(t);
      const bool selection = kind_ == PANE_AUTORD_SEL;
      // With the selection lists shown the menu has 9057, 9054 and 9062, otherwise 9057 and 9061.
      // Off the rows that leaves 9062 or 9061 alone.
      const std::pair<int, long> items[] = {{9057, selection ? 17530 : 17522}, {9054, 17523}, {9061, 17524},
                                            {9062, 17525}};
      for (const auto& [id, text] : items) {
        if (!selection && (id == 9054 || id == 9062)) continue;
        if (selection && id == 9061) continue;
        if (r < 0 && (id == 9057 || id == 9054)) continue;
        QAction* a = menu.addAction(QString::fromStdU16String(GetVexoMessage(text)));
        a->setData(id);
      }
      // exec waits for the user and gives null when the menu is dismissed; then no command runs.
      if (QAction* chosen = menu.exec(t->viewport()->mapToGlobal(pos))) gui_exec_msg(chosen->data().toInt());
    });
  }
}

// The place is also the source of the list ids: row 0 in column 2 makes 131072 for the main list
// and 131073 for the upper one.
void CListListView::SetID(int row, int col) { ViewPane::SetID(row, col); }

// A pane not laid out yet (20 pixels or less) counts as 200, so that a fill made early still gets
// usable columns: 300 gives 296, 15 gives 200.
int CListListView::clientWidth() const { return width() > 20 ? width() - 4 : 200; }

void CListListView::setCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->show();
}

// One blank: the caption strip is shown, with no words in it.
QString CListListView::batchCaption() const { return QStringLiteral(" "); }

// The caption of the main list is only hidden here, not shown, so setCaption must have run before.
// The layout is then done by a direct call of resizeEvent; null is fine, as the handler does not
// use its event.
void CListListView::ShowControls(int show) {
  const bool on = show != 0;
  two_lists_ = on;
  upper_->setVisible(on);
  caption284_->setVisible(on);
  if (!on) caption283_->hide();
  resizeEvent(nullptr);
}

// With two lists, upper_ lies below list_ in spite of its name. For a height of 300: caption 0 to
// 15, list_ to 215, second caption to 230, upper_ the last 70. Below a height of 90 upper_ gets no
// room.
void CListListView::resizeEvent(QResizeEvent*) {
  // Keeps a resize caused by the geometry calls below from starting the layout again.
  if (resizing_) return;
  resizing_ = true;
  const int W = width(), H = height();
  if (two_lists_) {
    caption283_->setGeometry(0, 0, W, 15);
    list_->setGeometry(0, 15, W, H * 2 / 3);
    caption284_->setGeometry(0, 15 + H * 2 / 3, W, 15);
    upper_->setGeometry(0, 30 + H * 2 / 3, W, std::max(0, H / 3 - 30));
  } else {
    const int top = caption283_->isVisible() ? 15 : 0;
    caption283_->setGeometry(0, 0, W, 15);
    list_->setGeometry(0, top, W, H - top);
    // The columns share the new width as their fill's table says.
    const int cw = clientWidth(), n = list_->columnCount();
    // The count is checked because a plates fill may end without columns, and cols is indexed by
    // column. The query list keeps the widths of its fill; the remaining kinds get equal shares.
    if (kind_ == PANE_PLATES && n == 5) {
      const auto cols = plates_columns(cw, inq_plt_kodlib());
      for (int c = 0; c < n; ++c) list_->horizontalHeader()->resizeSection(c, std::max(1, cols[size_t(c)].width));
    } else if (n > 0 && kind_ != PANE_QUERY && kind_ != PANE_AUTORD_SEL) {
      for (int c = 0; c < n; ++c) list_->horizontalHeader()->resizeSection(c, std::max(1, cw / n));
    }
  }
  resizing_ = false;
}

// Keys that the focused table ignores come up to the pane. The two handled here end in
// ListViewChar; the others go on to the parent.
void CListListView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F3)
    ListViewChar(1114);
  else if (e->key() == Qt::Key_F6)
    ListViewChar(117);
  else
    QWidget::keyPressEvent(e);
}

// The columns go in either case, and the upper list is always emptied. With kind_ at PANE_NONE a
// click selects nothing, so a fill must set its kind after this call. The flags of the last click
// are kept.
void CListListView::Clear(int with_items) {
  if (with_items) list_->setRowCount(0);
  list_->setColumnCount(0);
  upper_->setRowCount(0);
  upper_->setColumnCount(0);
  two_lists_ = false;
  upper_->hide();
  caption283_->hide();
  caption284_->hide();
  kind_ = PANE_NONE;
}

void CListListView::setColumns(QTableWidget* list, const std::vector<PaneColumn>& cols) {
  // The count comes first: labels are set only for columns that exist.
  list->setColumnCount(int(cols.size()));
  QStringList heads;
  for (const auto& c : cols) heads << c.heading;
  list->setHorizontalHeaderLabels(heads);
  for (int i = 0; i < int(cols.size()); ++i) list->horizontalHeader()->resizeSection(i, std::max(1, cols[size_t(i)].width));
}

// Replaces all rows, and must follow setColumns, since cells beyond the column count are dropped.
// A short row leaves cells without an item, which cell() reads as empty text.
void CListListView::addRows(QTableWidget* list, const std::vector<QStringList>& rows) {
  // With sorting on, a row could move as soon as its sort cell is set, and its other cells would
  // land in another row. The fills sort once, after this.
  list->setSortingEnabled(false);
  list->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < list->columnCount() && c < rows[size_t(r)].size(); ++c) {
      auto* item = new QTableWidgetItem(rows[size_t(r)][c]);
      item->setToolTip(rows[size_t(r)][c]);  // the whole text where the column cuts it
      list->setItem(r, c, item);
    }
}

// Lists a folder's files with their part counts and dates. Each file is read for its count; one
// that cannot be read is still listed, with "  0".
void CListListView::fillFiles(int folder, const char* ext, int kind, const std::vector<PaneColumn>& cols) {
  Clear(1);
  kind_ = kind;
  setColumns(list_, cols);
  std::vector<QStringList> rows;
  const QDir dir(QString::fromStdU16String(get_global_path(folder)));
  // The files as they are named on disk: the extension's case may differ.
  QHash<QString, QString> on_disk;
  // Keyed by the name without extension: for "mod", a file Gear.MOD is found under Gear. A name
  // not found here falls back to the extension as given.
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files))
    if (fi.suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0) on_disk.insert(fi.completeBaseName(), fi.fileName());
  // Lives until the method returns, so it spans all the file reads below.
  SharedLockKept lock;
  for (const QString& name : folder_file_names(folder, ext)) {
    QString count = QStringLiteral("  0");
    const QString file = on_disk.value(name, name + QLatin1Char('.') + QLatin1String(ext));
    if (kind == PANE_MODELS) {
      VexoModel m;
      if (partkit::read_file(bk::global_name(to16(file), VXF_MODELS), m) == MOD_READ)
        count = QString::asprintf("  %d", int(m.parts.size()));
    } else {
      // Unlike the model reader, this one takes the name without its extension, in a buffer of its
      // own.
      std::u16string n = to16(name);
      if (inf_reorder(n.data(), APP_START) == INF_READ) count = QString::asprintf("  %d", inf_ord_inq_npart());
    }
    const QString date = QFileInfo(dir.filePath(file)).lastModified().toString(QStringLiteral("yyyy-MM-dd"));
    rows.push_back({name, count, date});
  }
  // inf_ord_inq_npart takes no argument: it answers for the order read last, which is released
  // here.
  if (kind == PANE_ORDERS) inf_order_free();
  addRows(list_, rows);
  list_->sortItems(0);
  SelectCurrent();
}

void CListListView::FillListModels() { fillFiles(VXF_MODELS, "mod", PANE_MODELS, models_columns(clientWidth())); }
void CListListView::FillListOrders() { fillFiles(VXF_ORDERS, "ord", PANE_ORDERS, orders_columns(clientWidth())); }

// The name field of the bar is blanked first and stays so unless a row gets selected at the end.
// When no plates are loaded, repltrem is called before the library kind is asked for.
void CListListView::FillListPlates() {
  Clear(1);
  kind_ = PANE_PLATES;
  gui_bar_ex_set_static_text(kPlateBar, 0, u"");
  if (!plt_is_plate()) {
    int err = 0;
    repltrem(get_module(), 0, &err);
  }
  const int lib = inq_plt_kodlib();
  if (lib != 0 && lib != 1) return;  // another kind fills nothing, headings included
  sort_type_ = lib;
  setColumns(list_, plates_columns(clientWidth(), lib));
  int* nums = nullptr;
  // The array of plate numbers is the pane's to release, with utl_free.
  const int n = getFilterPlates(lib, &nums);
  const bool mm = pane_units_mm();
  std::vector<QStringList> rows;
  for (int i = 0; i < n; ++i) {
    const int p = nums[i];
    wchar16 name[65], mat[65];
    inq_plat_name(p, name, 65);
    inq_plat_material(p, mat, 65);
    // The quantity is padded to six places (12 becomes "    12"). ChangeSelItemAttr rewrites
    // column 2 in the same form.
    rows.push_back({QString::fromStdU16String(name), plate_size_text(inq_plat_xsize(p), inq_plat_ysize(p), mm),
                    QString::asprintf("%6d", inq_plat_quantity(p)), plate_material_text(QString::fromStdU16String(mat)),
                    plate_thickness_text(inq_plat_thickness(p), mm)});
  }
  utl_free(nums);
  addRows(list_, rows);
  if (!rows.empty()) {
    list_->sortItems(0);
    // Highlights the first row after sorting and puts its name on the bar, without the work of a
    // click.
    SetListSelection(0);
  }
}

void CListListView::FillListPlatesLib() {
  Clear(1);
  kind_ = PANE_PLATES_LIB;
  const int lib = inq_plt_kodlib();
  setCaption(caption283_, batchCaption());
  // A negative library kind takes the columns of kind 0.
  setColumns(list_, plates_lib_columns(clientWidth(), lib < 0 ? 0 : lib));
  auto rows = rowsFromModule(4);
  for (auto& r : rows) {
    while (r.size() < 6) r << QString();
    r[5] = lib == 1 ? QStringLiteral("REMNANT") : QStringLiteral("PLATE");
  }
  addRows(list_, rows);
  if (!rows.empty()) list_->sortItems(0);
  // The caption now takes the top 15 pixels, so the list has to move down; the same call shares
  // the width equally among the columns.
  resizeEvent(nullptr);
}

// Asks the current module for one list: 1 the batch parts, 2 the selections, 3 their plates, 4 the
// plate library. SelectAOItem passes the same numbers back. A module that appends nothing gives an
// empty list.
std::vector<QStringList> CListListView::rowsFromModule(int request) {
  std::vector<std::vector<std::u16string>> raw;
  krn_app_function(&request, &raw);
  std::vector<QStringList> rows;
  for (const auto& r : raw) {
    QStringList cells;
    for (const auto& c : r) cells << u16(c);
    rows.push_back(cells);
  }
  return rows;
}

void CListListView::FillListQuery() {
  Clear(1);
  kind_ = PANE_QUERY;
  const int d = query_word();
  if (d < 0) return;
  const int W = clientWidth();
  const QString nm = pane_heading(100950, "Name"), where = pane_heading(100140, "Model"),
                mat = pane_heading(100122, "Material"), th = pane_heading(100130, "Thickness"),
                qty = pane_heading(17050, "Quantity"), cfg = pane_heading(9107, "Configuration");
  // Type 0 lists parts, 1 models and 2 orders. Word 6 is also of type 0 (6 % 3 = 0) but has a
  // quantity column, which moves the configuration from column 4 to 5.
  switch (d % 3) {
    case 0:
      sort_type_ = 3;
      if (d == 6)
        setColumns(list_, {{nm, W / 5}, {where, W / 5}, {mat, W / 5}, {th, W / 10}, {qty, W / 10}, {cfg, W / 5}});
      else
        setColumns(list_, {{nm, W / 5}, {where, W / 5}, {mat, W / 5}, {th, W / 5}, {cfg, W / 5}});
      break;
    case 1:
      sort_type_ = 1;
      setColumns(list_, {{nm, W - W / 2}, {cfg, W / 2}});
      break;
    default:
      sort_type_ = 2;
      // The last column takes what rounding leaves: a width of 200 gives 66, 66, 33 and 35.
      setColumns(list_, {{nm, W / 3}, {mat, W / 3}, {th, W / 6}, {cfg, W - 2 * (W / 3) - W / 6}});
  }
  krn_update_screen();
  int word = d;
  std::vector<std::vector<std::u16string>> raw;
  krn_app_function(&word, &raw);
  std::vector<QStringList> rows;
  for (const auto& r : raw) {
    QStringList cells;
    for (const auto& c : r) cells << u16(c);
    rows.push_back(cells);
  }
  addRows(list_, rows);
  if (!rows.empty()) list_->sortItems(0);
}

void CListListView::FillAutordSelLists() {
  Clear(1);
  kind_ = PANE_AUTORD_SEL;
  const int W = clientWidth();
  setCaption(caption283_, pane_heading(100632, "Selections"));
  setCaption(caption284_, pane_heading(100633, "Plates"));
  setColumns(list_, {{pane_heading(106, "Part"), W / 5}, {pane_heading(17050, "Quantity"), W / 5},
                     {pane_heading(17051, "Nested"), W / 5}, {pane_heading(100140, "Model"), W / 5},
                     {pane_heading(207, "Configuration"), W / 5}});
  // The size ("3000 x 1500") takes more room than the quantity and kind.
  setColumns(upper_, {{pane_heading(2193, "Plate"), W * 2 / 10}, {pane_heading(17485, "Size"), W * 3 / 10},
                      {pane_heading(17050, "Quantity"), W * 15 / 100}, {pane_heading(100483, "Material"), W * 2 / 10},
                      {pane_heading(17054, "Kind"), W * 15 / 100}});
  // Both captions and all columns are set by now, so the lists are laid out once, before the rows
  // come.
  ShowControls(1);
  addRows(list_, rowsFromModule(2));
  addRows(upper_, rowsFromModule(3));
  // Column 3 is the model in the main list and the material in the upper one.
  if (list_->rowCount()) list_->sortItems(3);
  if (upper_->rowCount()) upper_->sortItems(3);
}

// Sets up the parts list without rows; FillAutordPartList adds them, sorted by model.
void CListListView::FillAutordPartHeader() {
  Clear(1);
  kind_ = PANE_AUTORD_PARTS;
  const int W = clientWidth();
  setCaption(caption283_, batchCaption());
  setColumns(list_, {{pane_heading(106, "Part"), W / 4}, {pane_heading(100122, "Material"), W / 4},
                     {pane_heading(100130, "Thickness"), W / 4}, {pane_heading(17050, "Quantity"), W / 8},
                     {pane_heading(100140, "Model"), W / 8}});
  resizeEvent(nullptr);
}

void CListListView::FillAutordPartList() {
  FillAutordPartHeader();
  addRows(list_, rowsFromModule(1));
  if (list_->rowCount()) list_->sortItems(4);
}

// ---------------------------------------------------------------- selection

QString CListListView::cell(int row, int col, bool upper) const {
  const QTableWidget* l = upper ? upper_ : list_;
  // item() is null for a cell never set and for a row or column out of range, so callers may pass
  // any row.
  const QTableWidgetItem* it = l->item(row, col);
  return it ? it->text() : QString();
}

int CListListView::rowCount(bool upper) const { return (upper ? upper_ : list_)->rowCount(); }

int CListListView::selectedRow(bool upper) const {
  const QTableWidget* l = upper ? upper_ : list_;
  const auto sel = l->selectionModel()->selectedRows();
  return sel.isEmpty() ? -1 : sel.first().row();
}

int CListListView::findRow(const QString& name) const {
  for (int r = 0; r < list_->rowCount(); ++r)
    if (cell(r, 0) == name) return r;
  return -1;
}

bool CListListView::ClickRow(const QString& name) {
  QString base = name;
  const int dot = base.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) base.truncate(dot);
  // The full name is tried first, so an item whose own name has a dot, like "Gear.v2", is found
  // before "Gear".
  int r = findRow(name);
  if (r < 0) r = findRow(base);
  if (r < 0) return false;
  list_->setCurrentCell(r, 0);
  OnItemSelected(list_, r);
  return true;
}

void CListListView::deleteRow(int row, bool upper) {
  QTableWidget* l = upper ? upper_ : list_;
  if (row >= 0 && row < l->rowCount()) l->removeRow(row);
}

// The flags are set before SelectItem, because SelectAOItem and GetCurrentAOItem tell the two
// lists apart by them. A click in the upper list counts only while two lists are shown.
void CListListView::OnItemSelected(QTableWidget* list, int row) {
  if (list == upper_) {
    if (!two_lists_) return;
    upper_clicked_ = true;
    main_clicked_ = false;
  } else {
    main_clicked_ = true;
    upper_clicked_ = false;
  }
  side_panes().current_list_id = listId() + (list == upper_ ? 1 : 0);
  // Mode 2 is recording. The step is written before the selection acts, so it precedes whatever
  // the selection sets off.
  if (JournApiGetMode() == 2) {
    const std::u16string text = to16(cell(row, 0, list == upper_));
    JournApiRecordWidgetEvent("ListCtrl", side_panes().current_list_id, u"-", 0, text.c_str(), row, 0, 0, 0, u"-",
                              u"-", 0, 0, 0.f, 0.f);
  }
  SelectItem(cell(row, 0, list == upper_), row);
  if (get_module() == APP_AUTORD)
    gui_exec_msg(9056);
  // Only with no lesson recorded or played, and only for a pane that stands in a window.
  if (JournApiGetMode() == 0 && parentWidget() && window()) {
    // The drawing view takes the focus back.
    if (QWidget* v = window()->findChild<QWidget*>(QStringLiteral("CVexoView"))) v->setFocus();
  }
}

// Answers 1 when the row was taken, 0 when the module or the kind of list has no current item to
// set.
int CListListView::SelectItem(const QString& text, int row) {
  const int m = get_module();
  if (m != APP_START && m != APP_PLATES && m != APP_AUTORD && m != APP_QUERY) return 0;
  const std::u16string t = to16(text);
  switch (kind_) {
    case PANE_MODELS:
      krn_set_current_model_name(t.c_str());
      break;
    case PANE_ORDERS:
      krn_set_current_order_name(t.c_str());
      break;
    case PANE_QUERY:
      SelectQueryItem(text, row);
      krn_app_arrange();
      break;
    case PANE_PLATES:
      gui_bar_ex_set_static_text(kPlateBar, 0, t.c_str());
      krn_app_arrange();
      break;
    case PANE_AUTORD_SEL:
    case PANE_AUTORD_PARTS:
    case PANE_PLATES_LIB:
      SelectAOItem(text, row);
      krn_app_arrange();
      break;
    default:
      return 0;
  }
  return 1;
}

void CListListView::SelectQueryItem(const QString& text, int row) {
  const int d = query_word();
  if (d < 0) return;
  const std::u16string t = to16(text);
  const int module = get_module();
  if (d % 3 == 1) {
    gui_bar_ex_set_static_text(0, 10, t.c_str());
    // The loaded model is freed before the new one is read. If reading fails, window 13 is erased
    // and the bar field blanked, so that the old model does not seem to be the one picked. Orders
    // go the same way below.
    model_free();
    if (krn_rmodel(t.c_str(), module) != 0) {
      cg_erase_wind(13);
      gui_bar_ex_set_static_text(0, 10, u" ");
    } else {
      inf_rmodel(t.c_str(), module);
    }
    change_qu_icons(1);
  } else if (d % 3 == 2) {
    gui_bar_ex_set_static_text(0, 9, t.c_str());
    order_free();
    if (krn_reorder(t.c_str(), 1, module) != 0) {
      cg_erase_wind(13);
      gui_bar_ex_set_static_text(0, 9, u" ");
    } else {
      std::u16string n = t;
      inf_reorder(n.data(), module);
    }
    change_qu_icons(2);
  } else {
    gui_bar_ex_set_static_text(0, 27, t.c_str());
    // "*" becomes 0 and the text of message 49 becomes -1; anything else is read as a number, in
    // inches converted to millimetres: "0.25" gives 6.35. An empty message 49 is not compared,
    // since it would match an empty cell.
    const QString th = cell(row, 3).trimmed();
    float thickness = 0;
    const wchar16* any = GetVexoMessage(49);
    if (th == QLatin1String("*"))
      thickness = 0;
    else if (any && *any && th == QString::fromStdU16String(any))
      thickness = -1;
    else {
      thickness = th.toFloat();
      if (!pane_units_mm()) thickness = float(thickness * 25.4);  // exact inch to millimetre
    }
    set_part(t.c_str(), to16(cell(row, 1)).c_str(), to16(cell(row, d == 6 ? 5 : 4)).c_str(),
             to16(cell(row, 2)).c_str(), thickness, d == 6);
    change_qu_icons(3);
  }
  setQuUpdate(1);
}

void CListListView::SelectAOItem(const QString& text, int row) {
  // The batch module keeps its own current entry: the row picked becomes it
  // (found by name and model, the rows being sorted).
  set_last(row);
  const std::u16string name = to16(text);
  // The kinds with one list are tested first: upper_clicked_ may still be set from selection lists
  // shown earlier. The model is in column 4 of the parts but column 3 of the selections, where
  // column 4 is the configuration.
  if (kind_ == PANE_AUTORD_PARTS)
    set_ao_part(1, -1, name.c_str(), to16(cell(row, 4)).c_str(), u"", 0);
  else if (kind_ == PANE_PLATES_LIB)
    set_ao_plata(4, -1, name.c_str(), u"", u"", 0);
  else if (upper_clicked_)
    set_ao_plata(3, -1, name.c_str(), u"", u"", 0);
  else
    set_ao_part(2, -1, name.c_str(), to16(cell(row, 3)).c_str(), to16(cell(row, 4)).c_str(), 0);
}

// Highlights the row of the loaded model or order after a fill. It does not go through SelectItem,
// so nothing is loaded or set again.
void CListListView::SelectCurrent() {
  if (two_lists_) return;
  std::u16string name;
  if (kind_ == PANE_MODELS && mod_is_model()) {
    wchar16 buf[VX_MAX_PATH];
    get_model_name(buf, VX_MAX_PATH);
    name = buf;
  } else if (kind_ == PANE_ORDERS && ord_is_order()) {
    wchar16 buf[VX_MAX_PATH];
    get_order_name(buf, VX_MAX_PATH);
    name = buf;
  } else {
    return;
  }
  const QString n = name_without_extension(QString::fromStdU16String(name));
  const int r = findRow(n);
  if (r >= 0) list_->selectRow(r);
}

// Highlights only; of a click's work just the plate name on the bar is done. A row out of range
// clears the selection.
void CListListView::SetListSelection(int row) {
  list_->setFocus();
  if (row < 0 || row >= list_->rowCount()) {
    list_->clearSelection();
    return;
  }
  list_->selectRow(row);
  if (kind_ == PANE_PLATES) gui_bar_ex_set_static_text(kPlateBar, 0, to16(cell(row, 0)).c_str());
}

void CListListView::SetListSelection(const QString& name) {
  // The first row is the fallback: it stays selected when no row has the name.
  SetListSelection(0);
  const int r = findRow(name);
  if (r >= 0) SetListSelection(r);
}

// The row must also have second in column 4, the model of a part or the configuration of a
// selection. Otherwise nothing stays selected.
void CListListView::SetListSelection(const QString& name, const QString& second) {
  if (get_module() != APP_AUTORD) return;
  list_->setFocus();
  list_->clearSelection();
  side_panes().current_list_id = 0;
  const int r = findRow(name);
  if (r >= 0 && cell(r, 4) == second) list_->selectRow(r);
}

// Every kind but the orders list answers here, with the first cell of the selected row.
QString CListListView::GetCurrentModel() const {
  const int r = selectedRow();
  return kind_ == PANE_ORDERS || r < 0 ? QString() : cell(r, 0);
}

QString CListListView::GetCurrentOrder() const {
  const int r = selectedRow();
  return kind_ != PANE_ORDERS || r < 0 ? QString() : cell(r, 0);
}

// Reads the list clicked last, and answers empty text until one has been clicked.
QString CListListView::GetCurrentAOItem(int column) const {
  if (!main_clicked_ && !upper_clicked_) return QString();
  const bool up = upper_clicked_;
  const int r = selectedRow(up);
  return r < 0 ? QString() : cell(r, column, up);
}

// The answer is one more than the number of columns: six columns give 7. It is 0 without query
// data or a selected row.
int CListListView::GetCurrentQUItem(QStringList& fields) const {
  fields.clear();
  const int d = query_word();
  const int r = selectedRow();
  if (d < 0 || r < 0) return 0;
  QStringList heads;
  for (int c = 0; c < list_->columnCount(); ++c)
    heads << (list_->horizontalHeaderItem(c) ? list_->horizontalHeaderItem(c)->text() : QString());
  fields << heads.join(QStringLiteral("\t "));
  for (int c = 0; c < list_->columnCount(); ++c) fields << cell(r, c);
  return int(fields.size());
}

void CListListView::ChangeQueryMode(const QString& name) {
  if (kind_ != PANE_QUERY) return;
  const int d = query_word();
  if (d < 0) return;
  static int word;  // the module keeps the pointer
  // Goes from a model or an order to its parts: word 1 becomes 9 and word 2 becomes 6, both of
  // type 0. A word already of type 0 stays, and the list is only filled again.
  word = d % 3 == 1 ? 9 : d % 3 == 2 ? 6 : d;
  krn_set_data_for_app(APP_QUERY, &word);
  FillListQuery();
  const int r = findRow(name);
  if (r >= 0) {
    list_->selectRow(r);
    SelectItem(name, r);
  }
}

// Updates the quantity in place; sorting is off, so the row keeps its position.
void CListListView::ChangeSelItemAttr() {
  if (kind_ != PANE_PLATES) return;
  const int r = selectedRow();
  if (r < 0) return;
  const int n = get_plt_number_by_name(to16(cell(r, 0)).c_str());
  if (n < 0) return;
  // As the list was filled, so that the column stays aligned.
  if (QTableWidgetItem* it = list_->item(r, 2)) it->setText(QString::asprintf("%6d", inq_plat_quantity(n)));
}

void CListListView::ListViewChar(int ch) {
  if (ch == 1114 && get_module() == APP_START)
    JournApiJournalControl(0);
  else if (ch == 117)
    JournApiJournalControl(1);
  // The key is dispatched in every case, also when the journal control above has run.
  DispatchKey(unsigned(ch), 0, 0);
}
