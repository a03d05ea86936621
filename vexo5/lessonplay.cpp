// Playback of recorded list, tree, grid, sheet-page and dialog events through
// the Qt widgets found by their recorded ids, their play points, the pace
// timer of the journal engine and the watch over open dialogs.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "lessons.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "menus.h"
#include "tlviewview.h"
#include "vexodlg.h"
#include "vexoview.h"
#include "viewkit.h"

namespace {

QString qs(const wchar16* s) { return s ? QString::fromStdU16String(std::u16string(s)) : QString(); }
std::string u8(const wchar16* s) { return s ? bk::to_utf8(s) : std::string(); }
// A recorded text that names nothing ("" or "-").
bool blank(const wchar16* s) { return !s || !*s || (s[0] == u'-' && s[1] == 0); }

// Dialogs shown while the program runs, newest last; the journal engine is
// told of each one opening and closing. A guard tells whether the dialog
// still lives; the pointer itself is compared only, never followed, once
// the guard is gone (a dialog being destroyed is no dialog any more).
struct OpenDialog {
  QPointer<QObject> guard;
  VexoDlg* dlg;
};
std::vector<OpenDialog>& open_dialogs() {
  static std::vector<OpenDialog> d;
  return d;
}

void dialog_closed(VexoDlg* d) {
  auto& all = open_dialogs();
  for (size_t i = all.size(); i-- > 0;)
    if (all[i].guard.isNull() || all[i].dlg == d) all.erase(all.begin() + long(i));
  JournApiDialogClosed(d);
}

// ---------------------------------------------------------------- recording of dialogs

// The lesson dialogs themselves are not part of a lesson.
bool lesson_dialog(int id) { return id == 155 || id == 156 || id == 157 || id == 159 || id == 161; }

bool recording() { return JournApiGetMode() == 2; }

// The dialog whose button was released last, while that click is handled: a
// dialog the click ends needs no end record of its own.
QPointer<QObject>& clicked_dialog() {
  static QPointer<QObject> d;
  return d;
}

void record_dialog(VexoDlg* d, int id, const QString& text, int act) {
  const std::u16string t = text.toStdU16String();
  JournApiRecordWidgetEvent("Dialog", d->dialogId(), u"-", id, t.c_str(), act, 0, 0, 0, u"-", u"-", 0, 0, 0.f, 0.f);
}

// Records what the user does with the dialog's fields: a button click, a
// check mark, a finished edit, a combo entry, a grid cell, a sheet page;
// and the end of the dialog when no recorded button ended it.
void record_dialog_fields(VexoDlg* d) {
  if (lesson_dialog(d->dialogId())) return;
  for (const auto& [id, w] : d->controls()) {
    const int cid = id;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      QObject::connect(b, &QAbstractButton::released, d, [d, b, cid] {
        if (!recording()) return;
        // A click has set the check mark before the button is released.
        QString state = QStringLiteral("-");
        if (b->isCheckable()) state = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        record_dialog(d, cid, state, 1);
        clicked_dialog() = d;
        QTimer::singleShot(0, [] { clicked_dialog() = nullptr; });
      });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // A hidden field (an access code) is never written into a lesson.
      if (e->echoMode() != QLineEdit::Normal) continue;
      QObject::connect(e, &QLineEdit::editingFinished, d, [d, e, cid] {
        if (!recording() || e->property("lessonText").toString() == e->text()) return;
        e->setProperty("lessonText", e->text());
        record_dialog(d, cid, e->text(), 1);
      });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      QObject::connect(c, &QComboBox::activated, d, [d, c, cid](int) {
        if (recording()) record_dialog(d, cid, c->currentText(), 1);
      });
    } else if (auto* g = qobject_cast<QTableWidget*>(w)) {
      QObject::connect(g, &QTableWidget::cellClicked, d, [cid](int row, int col) {
        if (recording())
          JournApiRecordWidgetEvent("GridCell", (col << 16) | row, u"-", cid, u"-", 0, 0, 0, 0, u"-", u"-", 0, 0, 0.f,
                                    0.f);
      });
    } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
      QObject::connect(t->tabBar(), &QTabBar::tabBarClicked, d, [cid](int index) {
        if (recording() && index >= 0)
          JournApiRecordWidgetEvent("SwitchPage", 0, u"-", cid, u"-", 1, index, 0, 0, u"-", u"-", 0, 0, 0.f, 0.f);
      });
    }
  }
  QObject::connect(d, &QDialog::finished, d, [d](int result) {
    if (!recording() || clicked_dialog() == static_cast<QObject*>(d)) return;
    JournApiRecordWidgetEvent("Dialog", 9999, u"-", result == QDialog::Accepted ? 1 : 2, u"-", 1, 0, 0, 0, u"-", u"-",
                              0, 0, 0.f, 0.f);
  });
}

class DialogWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
    auto* d = qobject_cast<VexoDlg*>(o);
    if (!d) return false;
    if (e->type() == QEvent::Show) {
      for (const auto& p : open_dialogs())
        if (p.dlg == d && !p.guard.isNull()) return false;
      open_dialogs().push_back({QPointer<QObject>(d), d});
      JournApiDialogOpened(d);
      if (!d->property("lessonWatched").toBool()) {
        d->setProperty("lessonWatched", true);
        QObject::connect(d, &QObject::destroyed, [d] { dialog_closed(d); });
        record_dialog_fields(d);
      }
    } else {
      dialog_closed(d);
    }
    return false;
  }
};

// The engine's dialog as a live dialog of ours (null when it is gone).
VexoDlg* live(void* p) {
  for (const auto& d : open_dialogs())
    if (!d.guard.isNull() && static_cast<void*>(d.dlg) == p) return d.dlg;
  return nullptr;
}

QPoint centre(QWidget* w, const QRect& r) { return w->mapToGlobal(r.center()); }

void put(float* point, const QPoint& p) {
  point[0] = float(p.x());
  point[1] = float(p.y());
}

template <class W>
W* dialog_widget(VexoDlg* d, int id) {
  if (!d) return nullptr;
  if (id != 0) return qobject_cast<W*>(d->control(id));
  return d->findChild<W*>();
}

// The row of a list event: the row showing the recorded text (the recorded
// row first), or the recorded row when no text was recorded; -1 none.
int list_row(QTableWidget* l, const JournWidgetEvent* ev) {
  const int n = l->rowCount();
  if (blank(ev->text)) return ev->w1 >= 0 && ev->w1 < n ? ev->w1 : -1;
  const QString text = qs(ev->text);
  auto shows = [&](int r) { return l->item(r, 0) && l->item(r, 0)->text() == text; };
  if (ev->w1 >= 0 && ev->w1 < n && shows(ev->w1)) return ev->w1;
  for (int r = 0; r < n; ++r)
    if (shows(r)) return r;
  return -1;
}

// The list of a list event and the event's row in it; null (the lesson
// stopped with a message) when either is not found.
QTableWidget* played_list(const JournWidgetEvent* ev, int* row) {
  QTableWidget* l = FindPaneListCtrl(ev->owner);
  if (!l) {
    JournalErrorStop(bk::format("Cannot find VexoListCtrl with Id=%d :(", ev->owner));
    return nullptr;
  }
  *row = list_row(l, ev);
  if (*row < 0) {
    JournalErrorStop(
        bk::format("Cannot find item <%s> in VexoListCtrl with Id=%d :(", u8(ev->text).c_str(), ev->owner));
    return nullptr;
  }
  return l;
}

QTreeWidgetItem* tree_item(QTreeWidget* t, const JournWidgetEvent* ev) {
  const QString top = qs(ev->t1), child = qs(ev->t2);
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = t->topLevelItem(i);
    if (it->text(0) != top) continue;
    if (blank(ev->t2)) return it;
    for (int k = 0; k < it->childCount(); ++k)
      if (it->child(k)->text(0) == child) return it->child(k);
  }
  return nullptr;
}

QTreeWidget* pane_tree() {
  CTLViewView* v = side_panes().tree;
  return v ? v->tree() : nullptr;
}

// The grid cell of an event (row = owner & 0xFFFF, column = owner >> 16) in
// the current dialog's grid; false when there is none.
bool grid_cell(const JournWidgetEvent* ev, QTableWidget*& grid, int& row, int& col) {
  grid = dialog_widget<QTableWidget>(CurrentLessonDialog(), ev->id);
  if (!grid || ev->owner < 0) return false;
  row = ev->owner & 0xFFFF;
  col = ev->owner >> 16;
  return row < grid->rowCount() && col < grid->columnCount();
}

QString stop_text_tree(const JournWidgetEvent* ev) {
  return QString::fromStdU16String(
      bk::format("Cannot find item <%s>-<%s>with Id=%d :(", u8(ev->t1).c_str(), u8(ev->t2).c_str(), ev->owner));
}

void stop(const QString& text) { JournalErrorStop(text.toStdU16String()); }

}  // namespace

void WatchLessonDialogs() {
  static DialogWatch* watch = nullptr;
  if (watch || !qApp) return;
  watch = new DialogWatch(qApp);
  qApp->installEventFilter(watch);
}

VexoDlg* CurrentLessonDialog() { return live(JournApiGetCurrentDlg()); }

void JournalLater(int ms, int token) {
  QTimer::singleShot(ms < 0 ? 0 : ms, qApp, [token] { JournApiPlayStep(token); });
}

void JournalPointer(const JournWidgetEvent* ev, float x, float y) {
  QCursor::setPos(QPoint(qRound(x), qRound(y)));
  // A menu command: its menus open on the way to the entry, as a user
  // opens them; the command closes them when it plays.
  CMainFrame* f = GetMainFrame();
  if (f && ev && ev->type && std::string(ev->type) == "Command")
    vx_open_menu_to(qobject_cast<QMenuBar*>(f->menuWidget()), ev->id);
}

void JournalViewPointer(float x, float y) {
  CMainFrame* f = GetMainFrame();
  CVexoView* v = f ? f->drawingView() : nullptr;
  if (!v || !v->isVisible()) return;
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  QCursor::setPos(v->mapToGlobal(QPoint(sx, sy)));
}

QTableWidget* FindPaneListCtrl(int id) {
  if (VexoDlg* d = CurrentLessonDialog()) {
    auto* l = qobject_cast<QTableWidget*>(d->control(id));
    if (!l) utl_message_boxS(1, u"Can't play unitialized VexoListCtrl!");
    return l;
  }
  if (id < 0) return nullptr;
  const int col = id >> 16;
  CListListView* pane = col == 0 ? side_panes().left : col == 2 ? side_panes().right : nullptr;
  if (!pane) return nullptr;
  if (pane->listId() == id) return pane->getListCtrl();
  if (pane->twoLists() && pane->listId() + 1 == id) return pane->upperList();
  return nullptr;
}

int PlayListEvent(const JournWidgetEvent* ev) {
  int row = -1;
  QTableWidget* l = played_list(ev, &row);
  if (!l) return -1;
  l->setCurrentCell(row, 0);
  emit l->cellClicked(row, 0);  // the pane's selection follows
  return 1;
}

int PlayTreeEvent(const JournWidgetEvent* ev) {
  QTreeWidget* t = pane_tree();
  QTreeWidgetItem* it = t ? tree_item(t, ev) : nullptr;
  if (!it) {
    stop(stop_text_tree(ev));
    return 0;
  }
  t->setCurrentItem(it);
  emit t->itemClicked(it, 0);
  return 1;
}

int PlayGridEvent(const JournWidgetEvent* ev) {
  QTableWidget* grid = nullptr;
  int row = 0, col = 0;
  if (!grid_cell(ev, grid, row, col)) {
    JournalErrorStop(u"Cannot find grid cell :(");
    return 0;
  }
  grid->setCurrentCell(row, col);
  if (ev->w1) {  // the cell's text was edited
    QTableWidgetItem* it = grid->item(row, col);
    if (!it) grid->setItem(row, col, it = new QTableWidgetItem);
    it->setText(qs(ev->text));
  }
  emit grid->cellClicked(row, col);
  return 1;
}

int PlaySwitchPage(const JournWidgetEvent* ev) {
  if (!ev->w1) return 0;
  auto* sheet = dialog_widget<QTabWidget>(CurrentLessonDialog(), ev->id);
  if (!sheet || ev->w2 < 0 || ev->w2 >= sheet->count()) {
    JournalErrorStop(u"Cannot find sheet_tab :(");
    return 0;
  }
  sheet->setCurrentIndex(ev->w2);
  return 1;
}

int PlayDialogEvent(const JournWidgetEvent* ev) {
  VexoDlg* d = CurrentLessonDialog();
  if (!d) return 0;
  if (QWidget* c = d->control(ev->id)) {
    if (auto* b = qobject_cast<QAbstractButton*>(c)) {
      if (!b->isCheckable()) {
        b->click();
        return 1;
      }
      // A check mark is set as a click sets it, so that the dialog follows.
      const QString v = qs(ev->text);
      if (v != QLatin1String("0") && v != QLatin1String("1")) {
        JournalErrorStop(bk::format("The value <%s> does not fit control %d of dialog %d :(", u8(ev->text).c_str(),
                                    ev->id, d->dialogId()));
        return 0;
      }
      const bool on = v == QLatin1String("1");
      if (b->isChecked() != on) b->click();
      if (b->isChecked() != on) b->setChecked(on);
      return 1;
    }
    if (!d->setControlText(ev->id, qs(ev->text))) {
      JournalErrorStop(bk::format("The value <%s> does not fit control %d of dialog %d :(", u8(ev->text).c_str(),
                                  ev->id, d->dialogId()));
      return 0;
    }
    return 1;
  }
  if (ev->owner == 9999) {  // the end of a dialog
    if (!ev->w1) return 1;
    VexoDlg* target = d;
    if (ev->id == 1 || ev->id == 2)
      JournApiRecordDialogClose(0, 0, "?");
    else
      target = live(JournApiGetPrevDlg());
    if (!target) return 0;
    if (ev->id == 1)
      target->accept();
    else if (ev->id == 2)
      target->reject();
    else
      target->done(ev->id == 12321 ? 4 : 3);
    return 0;
  }
  if (ev->id == 2) {
    if (!ev->w1) return 1;
    d->reject();
  }
  return 0;
}

int WidgetPlayPointQt(const JournWidgetEvent* ev, float* point) {
  const std::string type = ev->type;
  if (type == "Toolbar" || type == "DlgBar") {
    CMainFrame* f = GetMainFrame();
    QToolBar* tb = f ? f->toolBar(ev->owner) : nullptr;
    if (!tb) return 0;
    if (type == "DlgBar") {
      auto* combo = tb->findChild<QComboBox*>();
      if (!combo || combo->findText(qs(ev->text)) < 0) return 0;
      put(point, centre(combo, combo->rect()));
      return 1;
    }
    for (QAction* a : tb->actions()) {
      QWidget* w = a->data().toInt() == ev->id ? tb->widgetForAction(a) : nullptr;
      if (!w) continue;
      const QRect r = w->rect();
      const bool edge = ev->id == 4 || ev->id == 5;
      int x = edge ? r.right() : r.center().x(), y = r.center().y();
      if (tb->orientation() == Qt::Vertical)
        y -= r.height() / 3;
      else if (!edge)
        x -= r.width() / 3;
      put(point, w->mapToGlobal(QPoint(x, y)));
      return 1;
    }
    return 0;
  }
  if (type == "ListCtrl") {
    int row = -1;
    QTableWidget* l = played_list(ev, &row);
    if (!l) return -1;
    put(point, centre(l->viewport(), l->visualRect(l->model()->index(row, 0))));
    return 1;
  }
  if (type == "TreeView") {
    QTreeWidget* t = pane_tree();
    QTreeWidgetItem* it = t ? tree_item(t, ev) : nullptr;
    if (!it) {
      stop(stop_text_tree(ev));
      return 0;
    }
    put(point, centre(t->viewport(), t->visualItemRect(it)));
    return 1;
  }
  if (type == "GridCell") {
    QTableWidget* grid = nullptr;
    int row = 0, col = 0;
    if (!grid_cell(ev, grid, row, col)) {
      JournalErrorStop(u"Cannot find grid cell :(");
      return 0;
    }
    put(point, centre(grid->viewport(), grid->visualRect(grid->model()->index(row, col))));
    return 1;
  }
  if (type == "SwitchPage") {
    auto* sheet = dialog_widget<QTabWidget>(CurrentLessonDialog(), ev->id);
    if (!sheet || ev->w2 < 0 || ev->w2 >= sheet->count()) {
      JournalErrorStop(u"Cannot find sheet_tab :(");
      return 0;
    }
    put(point, centre(sheet->tabBar(), sheet->tabBar()->tabRect(ev->w2)));
    return 1;
  }
  if (type == "Dialog") {
    VexoDlg* d = CurrentLessonDialog();
    if (!d) {
      JournalErrorStop(bk::format("Invalid dialog with btnID=%d :", ev->id));
      return 0;
    }
    if (QWidget* c = d->control(ev->id)) {
      put(point, centre(c, c->rect()));
      return 1;
    }
    // The end of a dialog without a button of that id: the dialog itself.
    if (ev->owner == 9999 || ev->id == 1 || ev->id == 2) {
      put(point, centre(d, d->rect()));
      return 1;
    }
    JournalErrorStop(bk::format("Cannot find control with btnID=%d in dialog :(", ev->id));
    return 0;
  }
  return 0;
}
