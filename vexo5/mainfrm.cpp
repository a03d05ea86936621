#include "mainfrm.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QComboBox>
#include <QLineEdit>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolTip>

#include "dialogstatus.h"
#include "lessonkit.h"
#include "lessons.h"
#include "lessonui.h"
#include "launchmod.h"
#include "listlistview.h"
#include "menus.h"
#include "planekit.h"
#include "scripts.h"
#include "shell.h"
#include "splitter.h"
#include "statusbar.h"
#include "tlviewview.h"
#include "vexodoc.h"
#include "vexomenu.h"
#include "vexoview.h"
#include "vexowidgets.h"

namespace {
CMainFrame* g_frame = nullptr;

// The frame's menu for the whole run.
VexoMenu& frame_menu() {
  static VexoMenu m;
  return m;
}

// A command's text may end in its key after a run of blanks ("Order
// Attributes    W"); on a bar button the blanks would read as a second,
// unnamed button, so the key goes in brackets after the name.
QString ButtonLabel(const std::u16string& text) {
  const size_t gap = text.find(u"  ");
  if (gap == std::u16string::npos || gap == 0) return QString::fromStdU16String(text);
  const size_t key = text.find_first_not_of(u' ', gap);
  if (key == std::u16string::npos) return QString::fromStdU16String(text.substr(0, gap));
  const std::u16string hint = text.substr(key);
  if (hint.size() > 3 || hint.find(u' ') != std::u16string::npos) return QString::fromStdU16String(text);
  return QString::fromStdU16String(text.substr(0, gap) + u" (" + hint + u")");
}

// The bar id of the module selector.
constexpr int kModuleBar = 1;

// Status bar indicators and the strings that size them.
const int kIndicators[7] = {0, 9006, 9001, 9002, 9003, 9004, 9005};

// Keeps and restores basekit's resource selection around menu loading.
class ResourceScope {
 public:
  ResourceScope() : saved_(get_RC()) { set_RC("vexo5"); }
  ~ResourceScope() { set_RC(saved_.c_str()); }

 private:
  std::string saved_;
};
}  // namespace

std::u16string LoadStringRes(int id) {
  std::u16string t;
  krn::menu_texts().text(u"$$STRINGS", bk::format("%d", id), t);
  return t;
}

CMainFrame* GetMainFrame() { return g_frame; }

CMainFrame::CMainFrame(CVexoDoc* doc) : doc_(doc) { setAttribute(Qt::WA_DeleteOnClose, false); }

CMainFrame::~CMainFrame() {
  if (krn::screen_host() == this) RegisterInGuiDll(nullptr, nullptr);
  if (g_frame == this) g_frame = nullptr;
}

VexoMenu& CMainFrame::menu() { return frame_menu(); }

bool CMainFrame::OnCreate() {
  // 1. The frame and its client area.
  if (!OnCreateClient()) printc_f_dbg("splitter not created: the drawing view stands alone");
  // 2.
  g_frame = this;
  // 3. Status bar with its seven indicators.
  status_ = new CColoredStatusBar(this);
  std::vector<QString> sizing;
  for (int id : kIndicators) sizing.push_back(id ? QString::fromStdU16String(LoadStringRes(id)) : QString());
  if (!status_->SetIndicators(kIndicators, 7, sizing)) {
    printc_f_dbg("Failed to create status bar");
    return false;
  }
  setStatusBar(status_);
  // The note of a lesson being recorded or played, at the bar's right end.
  lesson_label_ = new QLabel(this);
  lesson_label_->setObjectName(QStringLiteral("lessonNote"));
  lesson_label_->setStyleSheet(QStringLiteral("QLabel { background-color: #c00000; color: white; padding: 0 6px; }"));
  lesson_label_->hide();
  status_->addPermanentWidget(lesson_label_);
  dialog_status_ = new DialogStatus(this);
  // 4.
  RegisterInGuiDll(this, status_);
  // 5. The message language file must be usable.
  wchar16 probe[64];
  if (c_get_mess(2370, 64, probe) < 0) {
    printc_f_dbg("message 2370 missing: the message file cannot be used");
    bk::ui_host().message(2, u"The message file MESS_EN.VXO in the program folder is missing or damaged "
                             u"(message 2370 cannot be read). The program cannot start.");
    return false;
  }
  // 6.
  RegisterJournalHooks();
  JournApiSetPointer(&JournalPointer);
  JournApiSetViewPointer(&JournalViewPointer);
  lu::install_qt_runners();
  // 7.
  int32_t ids[VX_MODULE_COUNT];
  for (int i = 0; i < VX_MODULE_COUNT; ++i) ids[i] = APP_START + i;
  gui_init_applications(VX_MODULE_COUNT, APP_EXIT, ids);
  // 8. Docking on all sides is the Qt main window's own.
  // 9.
  geo_ini_dll(utl_malloc, utl_realloc, utl_free);
  // 10., 11.
  RegisterModuleSwitch();
  RegisterExeCallbacks();
  // 12.
  krn_read_buttons_text_file();
  // The module selector bar (the shell's: shown in every module).
  // It lists the modules of the Module menu, in its order.
  gui_exec_group(u"Modules", 0, kModuleBar, "vexo5", 0, 0, -1, 0);
  for (int id : vx_module_ids()) gui_bar_add_button(kModuleBar, id);
  // 13.
  OnReplaceMenu(0, 1);
  // 14.
  SwitchModule(APP_START);
  return true;
}

bool CMainFrame::OnCreateClient() {
  view_ = new CVexoView(doc_);
  splitter_ = new CSplitterWndEx(this);
  splitter_created_ = splitter_->CreateStatic(1, 3) ? 1 : 0;
  if (!splitter_created_) {
    delete splitter_;
    splitter_ = nullptr;
    setCentralWidget(view_);
    return false;
  }
  tree_ = new CTLViewView;
  left_list_ = new CListListView;
  right_list_ = new CListListView;
  tree_view_index_ = splitter_->AddView(0, tree_);
  list_view_index_ = splitter_->AddView(0, left_list_);
  splitter_->AddView(1, view_);
  splitter_->AddView(2, right_list_);
  left_list_->SetID(0, 0);
  right_list_->SetID(0, 2);
  side_panes().left = left_list_;
  side_panes().right = right_list_;
  side_panes().tree = tree_;
  setCentralWidget(splitter_);
  active_column_ = 1;
  splitter_->SetActivePane(0, 1);
  return true;
}

void CMainFrame::set_columns(int c0i, int c0m, int c1i, int c1m, int c2i, int c2m) {
  splitter_->SetColumnInfo(0, c0i, c0m);
  splitter_->SetColumnInfo(1, c1i, c1m);
  splitter_->SetColumnInfo(2, c2i, c2m);
}

// Columns keep their numbers when hidden: the drawing view is always column
// 1, and it is the active pane whenever it stands alone.
void CMainFrame::SetSplitterColumns(int index) {
  if (!splitter_created_) return;
  const int W = width();
  splitter_->ReturnAllHided();
  int active = 1;
  // A list view in column 0 beside the drawing, each half the width.
  auto show_halves = [&](int view) {
    splitter_->ShowView(view);
    set_columns(W / 2, 10, W / 2, 10, 0, 0);
    splitter_->HideColumn(2);
    splitter_->RecalcLayout();
  };
  switch (index) {
    case 0:
      splitter_->ShowView(list_view_index_);
      set_columns(W / 4, 100, W / 2, 10, W / 4, 100);
      left_list_->Clear(1);
      right_list_->Clear(1);
      if (krn_get_last_application_id() == 0) {
        splitter_->RecalcLayout();
        krn_update_screen();
        BeginWait();
        left_list_->FillListModels();
        right_list_->FillListOrders();
        EndWait();
        krn_update_screen();
      }
      break;
    case 3:
    case 4:
      show_halves(tree_view_index_);
      if (index == 3)
        tree_->FillModels(1);
      else
        tree_->FillOrders(1);
      break;
    case 9:
    case 14:
      show_halves(list_view_index_);
      left_list_->Clear(1);
      left_list_->SetID(0, 0);
      BeginWait();
      if (index == 9) left_list_->FillListPlates();
      EndWait();
      break;
    case 13:
      splitter_->ShowView(list_view_index_);
      set_columns(W / 4, 100, W / 2, 10, W / 4, 100);
      splitter_->RecalcLayout();
      left_list_->Clear(1);
      right_list_->Clear(1);
      left_list_->SetID(0, 0);
      right_list_->SetID(0, 2);
      break;
    default:
      set_columns(0, 0, W, 10, 0, 0);
      splitter_->HideColumn(2);
      splitter_->HideColumn(0);
      break;
  }
  splitter_->RecalcLayout();
  active_column_ = active;
  splitter_->SetActivePane(0, active);
}

void CMainFrame::SetSplitterColumnsWidth() {
  if (!splitter_created_) return;
  const int W = width();
  switch (get_module()) {
    case APP_START:
      set_columns(W / 4, 100, W / 2, 10, W / 4, 100);
      break;
    case APP_MODEL:
    case APP_ORDER:
    case APP_PLATES:
    case APP_QUERY:
      splitter_->SetColumnInfo(0, W / 2, 10);
      splitter_->SetColumnInfo(1, W / 2, 10);
      break;
    case APP_AUTORD:
      set_columns(2 * W / 5, 100, W / 5, 10, 2 * W / 5, 100);
      break;
    default:
      splitter_->SetColumnInfo(1, W, 10);
      break;
  }
  splitter_->RecalcLayout();
}

void CMainFrame::OnSizing(int w) {
  if (!splitter_created_) return;
  set_columns(w / 4, 10, w / 2, 10, w / 4, 10);
  splitter_->RecalcLayout();
}

void CMainFrame::OnReplaceMenu(unsigned index, int keep_layout) {
  int menu_id = vx_menu_of_index(index);
  if (menu_id == 0) return;
  ResourceScope rc;
  VexoMenu& m = frame_menu();
  // The new menu is built first: when it cannot be loaded, the current menu
  // and layout stay as they are.
  if (!m.LoadMenu(menu_id)) {
    printc_f_dbg("menu %d of module index %u cannot be loaded", menu_id, index);
    return;
  }
  if (get_write_flag() == 1)
    m.SaveMenuTextFile(menu_id);
  else
    m.SetMenuTextFile(menu_id);
  m.onCommand = [this](int id) { doCommand(unsigned(id), nullptr, 0); };
  m.onHover = [this](int id) { OnSetMessageString(id); };
  setMenuBar(m.TakeMenu());
  for (const auto& [id, on] : krn::menu_checks()) menuCheckChanged(id, on);
  if (!keep_layout) SetSplitterColumns(int(index));
}

void CMainFrame::menuCheckChanged(int id, bool on) {
  if (QAction* a = frame_menu().FindAction(id)) {
    a->setCheckable(true);
    a->setChecked(on);
  }
}

void CMainFrame::InitStatusBarInd() {
  if (!status_) return;
  guiSession* s = sessionMgr::GetCurrSession();
  // Under a modal dialog the first pane keeps what the dialog put there.
  std::u16string first = s->GetCurrentMessage();
  if (dialog_status_ && dialog_status_->anyOpen()) first = dialog_status_->line().toStdU16String();
  // The cursor's coordinates are not the session's: they stay as the last
  // move left them.
  auto coordinate = [this](int pane) {
    const std::u16string t = status_->paneText(pane).toStdU16String();
    return t.empty() ? std::u16string(u"    ") : t;
  };
  status_->setSBStrings({first, s->GetCurrentSysMessage(), s->GetCurrentButton(0), s->GetCurrentButton(1),
                         s->GetCurrentButton(2), coordinate(5), coordinate(6)});
  status_->initIndicators(7);
}

std::u16string CMainFrame::command_text(int id) const {
  std::u16string text;
  if (!get_write_flag()) {
    wchar16 buf[256];
    if (krn_get_app_tooltip(id, buf) > 0) text = buf;
  }
  if (text.empty()) {
    text = LoadStringRes(id);
    if (text.size() > 255) text.resize(255);
  }
  return text;
}

bool CMainFrame::OnSetMessageString(int id) {
  if (id == 0) return false;
  std::u16string text = command_text(id);
  if (text.empty()) return false;
  std::u16string line = text.substr(0, text.find(u'\n'));
  if (line.empty()) line = text;
  if (get_module() != APP_START && status_) status_->setPaneText(0, QString::fromStdU16String(line));
  last_message_id_ = id;
  return true;
}

bool CMainFrame::OnToolTipText(int id, QString& tip) {
  if (id == 0) {
    tip.clear();
    return true;
  }
  std::u16string text = command_text(id);
  if (text.empty()) return false;
  size_t nl = text.find(u'\n');
  std::u16string t = nl == std::u16string::npos ? text : text.substr(nl + 1);
  if (t.size() > 80) t.resize(80);
  tip = QString::fromStdU16String(t);
  return true;
}

void CMainFrame::OnToolTipReset() { QToolTip::hideText(); }

void CMainFrame::ActivateFrame(Qt::WindowState state) {
  setGeometry(10, 10, 790, 590);
  if (state == Qt::WindowMaximized) {
    // Without a window manager nothing maximizes the frame: fill the
    // screen ourselves so the bars have their room.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) setGeometry(s->availableGeometry());
    showMaximized();
  } else {
    show();
  }
}

bool CMainFrame::doCommand(unsigned id, GuiToolBar* bar, long param) {
  const int cmd = int(id & 0xFFFF);
  if (bar) {
    bar->pressNotify();
    std::u16string text = CommandText(cmd);
    int a = 0, b = 0;
    if (otordf(&a, &b) == 0)
      JournApiRecordWidgetEvent("Toolbar", bar->GetBarId(), bar->GetBarTitle().c_str(), cmd, text.c_str(), 0, 0,
                                param, 0, u"-", u"-", 0, 0, 0.f, 0.f);
    if (RunCommand({"Toolbar", bar->GetBarId(), bar->GetBarTitle(), cmd, u"toolbar", -1, 0, 0, 0})) return true;
  } else if (param == 0 && cmd == kTutorCommand) {
    TutorCommand();
    return true;
  } else if (param == 0) {
    std::u16string text = CommandText(cmd);
    JournApiRecordWidgetEvent("Command", 0, text.c_str(), cmd, u"-", -1, 0, 0, 0, u"-", u"-", 0, 0, 0.f, 0.f);
    if (RunCommand({"Command", 0, u"-", cmd, u"-", -1, 0, 0, 0})) return true;
  }
  // The framework's own commands.
  switch (cmd) {
    case 59393:  // status bar on or off
      if (status_) status_->setVisible(!status_->isVisible());
      return true;
    case 59392:  // tool bars on or off
      for (auto& [bid, tb] : bars_) tb->setVisible(!tb->isVisible());
      return true;
    case 57664:
      RunAboutDialog(this);
      return true;
    case vxscripts::kScriptEventsCommand:
      RunScriptEventsDialog(this);
      return true;
    case 11258:
    case 11259:
    case 11260:
    case 11261: {
      static const char16_t* const kPictures[4] = {u"Start_parts.bmp", u"Start_sea.bmp", u"Start_boat.bmp",
                                                   u"Start_tank.bmp"};
      setPictureFile(kPictures[cmd - 11258]);
      if (view_) view_->update();
      return true;
    }
    case 1201:
    case 1202:
      set_pref(cmd == 1201 ? 0 : 1);
      return true;
    default:
      return false;
  }
}

QToolBar* CMainFrame::toolBar(int bar_id) const {
  auto it = bars_.find(bar_id);
  return it == bars_.end() ? nullptr : it->second;
}

void CMainFrame::barsChanged() {
  // Many changes come together: the bars are rebuilt once, afterwards.
  if (bars_pending_) return;
  bars_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    bars_pending_ = false;
    rebuild_bars();
  });
}

void CMainFrame::barPressesChanged() {
  // A button shows pressed while its bar marks it so or its command runs.
  for (const auto& [bid, tb] : bars_) {
    GuiToolBar* gb = sessionMgr::GetToolBarById(bid) ? sessionMgr::GetToolBarById(bid)
                                                     : sessionMgr::GetDialogBarById(bid);
    if (!gb || !tb) continue;
    for (QAction* a : tb->actions()) {
      if (!a->isCheckable()) continue;
      const int id = a->data().toInt();
      const GuiBarItem* f = gb->button(id);
      const bool on = (f && f->pressed) || krn::bar_command_held(bid, id);
      if (a->isChecked() != on) a->setChecked(on);
    }
  }
}

void CMainFrame::rebuild_bars() {
  std::vector<GuiToolBar*> shown = krn::shown_bars();
  // Bars no longer shown go.
  for (auto it = bars_.begin(); it != bars_.end();) {
    bool keep = false;
    for (GuiToolBar* b : shown) keep |= b->GetBarId() == it->first;
    if (keep) {
      ++it;
    } else {
      removeToolBar(it->second);
      placed_.erase(std::remove(placed_.begin(), placed_.end(), it->second), placed_.end());
      it->second->deleteLater();
      it = bars_.erase(it);
    }
  }
  for (GuiToolBar* b : shown) {
    const int bid = b->GetBarId();
    QToolBar*& tb = bars_[bid];
    if (!tb) {
      tb = new QToolBar(QString::fromStdU16String(b->GetBarTitle()), this);
      tb->setObjectName(QStringLiteral("bar%1").arg(bid));
      addToolBar(Qt::TopToolBarArea, tb);
    }
    tb->clear();
    if (b->hasCombo()) {
      if (!b->comboLabel().empty()) tb->addWidget(new QLabel(QString::fromStdU16String(b->comboLabel()), tb));
      auto* combo = new QComboBox(tb);
      combo->setObjectName(QStringLiteral("box%1").arg(bid));
      const auto& icons = b->comboIcons();
      for (size_t k = 0; k < b->comboStrings().size(); ++k) {
        const int icon = k < icons.size() ? icons[k] : 0;
        combo->addItem(icon ? vxw::icon(icon) : QIcon(), QString::fromStdU16String(b->comboStrings()[k]));
      }
      if (b->comboWidth() > 0) combo->setMinimumWidth(b->comboWidth());
      if (b->comboEditable()) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (b->comboSelection() < 0) combo->setEditText(QString::fromStdU16String(b->comboText()));
        connect(combo, &QComboBox::editTextChanged, this,
                [bid](const QString& t) { gui_bar_combo_typed(bid, t.toStdU16String().c_str()); });
      }
      if (b->comboSelection() >= 0 || !b->comboEditable()) combo->setCurrentIndex(b->comboSelection());
      // A choice, like a button's command below, runs once the widget's own
      // event is over.
      connect(
          combo, qOverload<int>(&QComboBox::activated), this, [bid](int i) { ChooseBarCombo(bid, i); },
          Qt::QueuedConnection);
      tb->addWidget(combo);
    }
    for (const GuiBarItem& item : b->items()) {
      if (item.hidden) continue;
      switch (item.type) {
        case GuiBarItem::Button: {
          std::u16string name = vx_module_name(item.id);
          if (name.empty()) name = CommandText(item.id);
          QAction* a = tb->addAction(ButtonLabel(name));
          a->setData(item.id);
          a->setCheckable(true);
          a->setChecked(item.pressed || krn::bar_command_held(bid, item.id));
          const int id = item.id;
          QString tip;
          if (OnToolTipText(id, tip) && !tip.isEmpty()) a->setToolTip(tip);
          connect(a, &QAction::hovered, this, [this, id] { OnSetMessageString(id); });
          // The command runs once the click is over. A command that waits
          // (a dialog, a worker's run) lets the bars be built anew meanwhile,
          // which deletes this very button; run inside the button's click,
          // the click would go on in freed memory when the command returns.
          connect(
              a, &QAction::triggered, this,
              [this, bid, id] {
                GuiToolBar* gb = sessionMgr::GetToolBarById(bid) ? sessionMgr::GetToolBarById(bid)
                                                                 : sessionMgr::GetDialogBarById(bid);
                if (!gb) return;
                // Qt checks every button clicked: the command tells, once
                // dispatched, which buttons stay pressed (barPressesChanged).
                doCommand(unsigned(id), gb, 0);
              },
              Qt::QueuedConnection);
          break;
        }
        case GuiBarItem::Static: {
          auto* l = new QLabel(QString::fromStdU16String(item.text), tb);
          if (item.width > 0) l->setMinimumWidth(l->fontMetrics().averageCharWidth() * item.width);
          if (item.background != 0xFFFFFFFFu)
            l->setStyleSheet(QStringLiteral("background-color: #%1").arg(item.background, 6, 16, QLatin1Char('0')));
          tb->addWidget(l);
          break;
        }
        case GuiBarItem::Edit: {
          auto* e = new QLineEdit(QString::fromStdU16String(item.text), tb);
          if (item.width > 0) e->setMaximumWidth(e->fontMetrics().averageCharWidth() * (item.width + 2));
          const int pos = item.id;
          connect(e, &QLineEdit::editingFinished, this, [bid, pos, e] {
            gui_bar_change_edit_str_value(bid, pos, e->text().toStdU16String().c_str());
          });
          tb->addWidget(e);
          break;
        }
        case GuiBarItem::Combo:
          break;
      }
    }
  }
  // The module's own bars stand on rows below the module selector, so that
  // the selector does not fold them away: a break before the first of them,
  // and before each bar that would not fit on its row any more. They stand
  // in the order the module made them, whichever module showed one of them
  // before: a module looks the same on every visit and after a restart.
  std::vector<std::pair<long, QToolBar*>> own;
  for (GuiToolBar* b : shown) {
    const int bid = b->GetBarId();
    QToolBar* tb = bars_[bid];
    if (bid == kModuleBar || !tb) continue;
    if (toolBarBreak(tb)) removeToolBarBreak(tb);
    own.emplace_back(b->seq(), tb);
  }
  std::sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QToolBar*> order;
  for (const auto& [seq, tb] : own) order.push_back(tb);
  if (order != placed_) {
    // Placed again at the end of the bar rows, in this order (only when the
    // order changed: bars rebuilt in place keep the view where it is).
    for (QToolBar* tb : order) {
      removeToolBar(tb);
      addToolBar(Qt::TopToolBarArea, tb);
      tb->show();
    }
    placed_ = order;
  }
  int row = 0;
  for (size_t k = 0; k < own.size(); ++k) {
    QToolBar* tb = own[k].second;
    const int w = tb->sizeHint().width();
    if (k == 0 || (row > 0 && row + w > width())) {
      insertToolBarBreak(tb);
      row = 0;
    }
    row += w;
  }
  // The parameter fields of a running command stand on a row of their own,
  // where the other bars cannot push them out of sight.
  if (auto it = bars_.find(KRN_PRM_BAR); it != bars_.end() && it->second && !toolBarBreak(it->second))
    insertToolBarBreak(it->second);
}

// The menus' road: the command goes to the core through the command core
// once. doCommand answers false also for a command the core ran (menu index
// -1), so the answer here is that the road was taken; gui_exec_msg must
// not hand the command to the dispatcher a second time.
bool CMainFrame::runCommand(int id) {
  doCommand(unsigned(id), nullptr, 0);
  return true;
}

int CMainFrame::showPopup(const std::vector<KrnPopupItem>& items, int sx, int sy) {
  QMenu menu(this);
  for (const KrnPopupItem& i : items) {
    if (i.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromStdU16String(i.text));
    a->setData(i.id);
    a->setCheckable(i.checked);
    a->setChecked(i.checked);
    a->setEnabled(!i.greyed);
  }
  QWidget* at = view_ ? static_cast<QWidget*>(view_) : this;
  popup_ = &menu;
  QAction* chosen = menu.exec(at->mapToGlobal(QPoint(sx, sy)));
  popup_ = nullptr;
  return chosen ? chosen->data().toInt() : 0;
}

void CMainFrame::closePopup() {
  if (popup_) popup_->close();
}

void CMainFrame::pumpEvents(int ms) {
  // The events waiting now; then a short rest, so that waiting for a worker
  // does not keep a processor busy.
  QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
  if (ms > 0) QThread::msleep(unsigned(std::min(ms, 10)));
}

void CMainFrame::repaintView() {
  if (view_) view_->update();
}

void CMainFrame::updateScreen() {
  if (view_ && view_->isVisible() && !view_->painting()) view_->repaint();
}

void CMainFrame::setWaitCursor(bool on) {
  if (on == wait_cursor_) return;
  wait_cursor_ = on;
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void CMainFrame::setStatusText(int pane, std::u16string_view text) {
  if (status_) status_->setPaneText(pane, QString::fromUtf16(text.data(), qsizetype(text.size())));
}

void CMainFrame::replaceMenu(int index, int keep_layout) {
  if (index >= 0) OnReplaceMenu(unsigned(index), keep_layout);
}

void CMainFrame::closeFrame() { close(); }

void CMainFrame::ShowLessonMode(int mode) {
  if (title_.isEmpty()) title_ = windowTitle();
  if (!lesson_label_) return;
  if (mode == 0) {
    lesson_label_->hide();
    setWindowTitle(title_);
    return;
  }
  const std::u16string lesson = lk::lesson_name(getJournFileName(), get_country());
  const long number = mode == 2 ? 120803 : 120804;
  std::u16string text = GetVexoMessage(number);
  if (text.empty()) text = mode == 2 ? u"Recording the lesson %s" : u"Playing the lesson %s";
  if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, lesson);
  const QString t = QString::fromStdU16String(text);
  lesson_label_->setText(t);
  lesson_label_->show();
  setWindowTitle(title_ + QStringLiteral(" - ") + t);
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // Only a resize by the user (from the window system) restores the
  // quarter, half, quarter widths.
  if (e->spontaneous()) OnSizing(e->size().width());
}

void CMainFrame::paintEvent(QPaintEvent* e) {
  InitStatusBarInd();
  QMainWindow::paintEvent(e);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  GuiDllOnExit();
  e->accept();
}

void CMainFrame::focusInEvent(QFocusEvent* e) {
  QMainWindow::focusInEvent(e);
  if (splitter_) {
    if (QWidget* w = splitter_->GetPane(0, active_column_)) w->setFocus();
  } else if (view_) {
    view_->setFocus();
  }
}
