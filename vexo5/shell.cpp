// Module switching, the command core, the service table and the journal
// hooks.
#include "shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "batchmod.h"
#include "corekit.h"
#include "dialectmod.h"
#include "drawmod.h"
#include "hardcopymod.h"
#include "jobmod.h"
#include "launchmod.h"
#include "lessonkit.h"
#include "lessons.h"
#include "listingmod.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "menus.h"
#include "measuremod.h"
#include "ncmod.h"
#include "ordflat.h"
#include "partkit.h"
#include "partlibmod.h"
#include "pathmod.h"
#include "prefkit.h"
#include "searchmod.h"
#include "setupmod.h"
#include "slantmod.h"
#include "statsmod.h"
#include "stockmod.h"
#include "tracemod.h"
#include "vexodlg.h"
#include "splitter.h"
#include "vexomenu.h"
#include "viewkit.h"

// The nesting module's entry, when its library is part of the program.
extern "C" __attribute__((weak)) void Nest(void);

namespace {

int SvcNoOp(void*) { return 1; }
// The journal keeps and swaps the session's move, down and up handlers.
const guiSession::Handlers& handlers_now() { return sessionMgr::GetCurrSession()->handlers(); }
template <class F>
void change_handlers(F change) {
  guiSession::Handlers h = handlers_now();
  change(h);
  sessionMgr::GetCurrSession()->setHandlers(h);
}
void* GetMoveHandler() { return reinterpret_cast<void*>(handlers_now().move); }
void SetMoveHandler(void* f) {
  change_handlers([&](guiSession::Handlers& h) { h.move = reinterpret_cast<KrnMoveHandler>(f); });
}
void* GetDownHandler() { return reinterpret_cast<void*>(handlers_now().down); }
void SetDownHandler(void* f) {
  change_handlers([&](guiSession::Handlers& h) { h.down = reinterpret_cast<KrnButtonHandler>(f); });
}
void* GetUpHandler() { return reinterpret_cast<void*>(handlers_now().up); }
void SetUpHandler(void* f) {
  change_handlers([&](guiSession::Handlers& h) { h.up = reinterpret_cast<KrnButtonHandler>(f); });
}

template <class F>
JournHook hook(F* f) {
  return reinterpret_cast<JournHook>(f);
}

class AboutDlg : public VexoDlg {
 public:
  explicit AboutDlg(QWidget* parent) : VexoDlg(5143, parent) {
    int major = 0, minor = 0;
    vexo_ver(&major, &minor);
    setWindowTitle(QStringLiteral("About Vexo"));
    auto* l = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Vexo %1.%2 - build %3\nCAD/CAM for CNC thermal cutting")
                                .arg(major)
                                .arg(minor)
                                .arg(QString::fromStdU16String(vexo_build_num())),
                            this);
    l->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VexoDlg::accept);
    l->addWidget(buttons);
  }
};

// Switches counted for the capture of dialog texts (the first never captures).
int g_switches = 0;
bool g_captured = false;
// The first return to Start may still have to ask for the unit system.
bool g_back_to_start = false;

// Leaving for module id whose library is not part of the program.
int not_available(int id) {
  std::u16string text = GetVexoMessage(9651);
  if (text.empty()) text = u"This module is not available yet:";
  bk::ui_host().message(1, text + u" " + vx_module_name(id));
  return 1;
}

// A module that is not part of this program: the user is told and stays in
// the module in use.
int not_part_of_program(int id) {
  std::u16string text = GetVexoMessage(120800);
  if (text.empty()) text = u"The %s module is not part of this program.";
  if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, vx_module_name(id));
  bk::ui_host().message(1, text);
  return 1;
}

}  // namespace

void RegisterModuleSwitch() {
  for (int id = APP_EXIT; id <= APP_PRINTORD; ++id) mbm_add_item_to_table(id, SwitchModule);
}

int SwitchModule(int id) {
  // Modules that send the user to each other when left cannot loop for ever.
  static int depth = 0;
  if (depth >= 8) {
    printc_f_dbg("switch to module %d dropped: too many switches asked by modules in a row", id);
    return 0;
  }
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } guard;
  // While an animated drawing runs the screen only waits for it.
  if (get_thread_handle()) return 0;
  if (krn_app_outside(id)) return not_part_of_program(id);
  if (id != APP_NC) n_set_tub_flag(0);
  // The second pane names what the module being left was doing; the module
  // entered sets its own.
  gui_sys_message(u"");
  switch (id) {
    case APP_START: {
      // The module being left may still write its order or model: it is left
      // before they are freed.
      if (int go = krn_leave_app(APP_START)) {
        int cmd = go, menu = -1;
        GuiDllOnCommand(&cmd, &menu);
        return 1;
      }
      // The model and the order are freed; the core keeps their names, so
      // that the next module opens them again.
      model_free();
      order_free();
      Start();
      StartTimerOn();
      break;
    }
    case APP_GEOMETRY:
    case APP_SHAPES:
      Geo();
      break;
    case APP_DIMENSION:
      Dim();
      break;
    case APP_MODEL:
      Model();
      break;
    case APP_ORDER:
      Order();
      break;
    case APP_NEST:
      if (!Nest) return not_available(id);
      Nest();
      break;
    case APP_CUT:
      Cut();
      break;
    case APP_NC:
      Tape();
      break;
    case APP_PRINT:
      Print();
      break;
    case APP_PLATES:
      Plates();
      break;
    case APP_GEOCUT:
      Geocut();
      break;
    case APP_USER:
      User();
      break;
    case APP_POST:
      Post();
      break;
    case APP_AUTORD:
      Autord();
      break;
    case APP_QUERY:
      Query();
      break;
    case APP_INFO:
      InfoApp();
      break;
    case APP_BEVEL:
      Bevel();
      break;
    case APP_PRINTORD:
      PrintOrd();
      break;
    case APP_TUBES: {
      // Without the Tubes module nothing changes, but the user hears why.
      if (!tubes_load_symbols()) return not_part_of_program(id);
      // The table comes from a library loaded at run time: checked before use.
      KrnTubeEntry* table = tubes_get_vtbl();
      if (!table || !table[0]) return 1;
      changeCurApp(nullptr);
      table[0]();
      if (CMainFrame* f = GetMainFrame()) f->show();
      int back = n_get_tub_flag() ? APP_NC : krn_get_last_application_id();
      if (back == APP_NC && !n_get_tub_flag() && !ord_is_order()) back = APP_START;
      if (auto svc = reinterpret_cast<int (*)(int*)>(utl_get_cb_item(200))) svc(&back);
      return 1;
    }
    case APP_DIRECTIONS:
      GetDirectionsDlg();
      return 1;
    case APP_AUTOINFO: {
      wchar16 text[64];
      int w[6];
      autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
      break;
    }
    default:
      return 0;
  }
  // A module whose library registered no module object changes nothing.
  if (!krn_do_app_cb(id)) return id == APP_AUTOINFO ? 1 : not_available(id);
  krn_set_resource_handle();
  int last = krn_get_last_application_id();
  if (!((id == APP_GEOMETRY && last == APP_DIMENSION) || (id == APP_DIMENSION && last == APP_GEOMETRY)))
    RESET_APP_FILE();
  krn_app_start(id);
  gui_appl_selector(0, 0, get_module());
  if (get_write_flag() == 1 && g_switches > 0) {
    if (id == APP_GEOMETRY) krn_krn_dlgs();
    krn_app_dlgs();
    g_captured = true;
  } else if (!g_captured) {
    ++g_switches;
  }
  return 1;
}

std::u16string CommandText(int id) {
  std::u16string t = LoadStringRes(id);
  if (t.empty()) return u"-";
  size_t end = t.find_first_of(u"\n\r");
  if (end == 0) return u"-";
  return end == std::u16string::npos ? t : t.substr(0, end);
}

int RunCommand(CommandEvent ev) {
  if (JournApiGetMode() == 1 && mbm_play_menu(ev.id, ev.position)) return 1;
  // A bar button's command: its button shows pressed while the command's
  // picks run and is released when it ends.
  struct BarCommand {
    bool on;
    BarCommand(const CommandEvent& e) : on(e.type == "Toolbar" && e.bar_id != 0) {
      if (on) krn::bar_command_begin(e.bar_id, e.id);
    }
    ~BarCommand() {
      if (on) krn::bar_command_dispatched();
    }
  } bar_command(ev);
  mbm_delete_last_menu();
  CMainFrame* f = GetMainFrame();
  if (f) {
    f->OnToolTipReset();
    f->update();
  }
  int id = ev.id, menu = -1;
  const int before = get_module();
  int handled = GuiDllOnCommand(&id, &menu);
  // A command may paint the view while it runs (a long run shows its
  // progress): that painting uses up the update asked above, and the
  // screen would keep it. The view is painted again with what the command
  // left.
  if (CMainFrame* g = GetMainFrame()) g->repaintView();
  // A menu index (0..20): the module's menu and layout; the negative
  // answers below are actions of their own.
  if (handled && menu >= 0) {
    // A module that refused the switch (one that is not part of the
    // program) leaves the module in use as it is: menu, panes and all.
    if (get_module() != ev.id && get_module() != before) {
      if (f) f->OnReplaceMenu(unsigned(menu), 0);
      sessionMgr::GetCurrSession()->ChangeMenuW(menu);
      if (menu == 3 || menu == 4) {
        if (f && f->getSplitter())
          if (QWidget* w = f->getSplitter()->GetPane(0, 0)) w->update();
        krn_update_screen();
      } else if (menu == 0) {
        if (f && f->getSplitter()) {
          for (int col : {0, 2})
            if (QWidget* w = f->getSplitter()->GetPane(0, col)) w->update();
        }
        krn_update_screen();
        if (!g_back_to_start) {
          g_back_to_start = true;
          if (get_UserMilim() < 0) Init_Settings();
        }
      }
    }
    return 1;
  }
  switch (menu) {
    case -2:
      SendClose(0);
      return 1;
    case -3:
      save_current_file();
      return 1;
    case -4:
    case -5:
      return 1;
    default:
      return 0;
  }
}

int SvcRunToolbarCommand(int* id) {
  if (!id) return 0;
  GuiToolBar* bar = sessionMgr::GetToolBarByButton(*id);
  if (!bar) return 0;
  CMainFrame* f = GetMainFrame();
  if (f) return f->doCommand(unsigned(*id), bar, 0) ? 1 : 0;
  // Without a frame (automatic runs) the command goes to the core directly.
  bar->pressNotify();
  return RunCommand({"Toolbar", bar->GetBarId(), bar->GetBarTitle(), *id, u"toolbar", -1, 0, 0, 0});
}

int SvcReplaceMenu(int* index) {
  if (CMainFrame* f = GetMainFrame(); f && index) f->OnReplaceMenu(unsigned(*index), 1);
  return 0;
}

int SvcResetToolTip(void*) {
  if (CMainFrame* f = GetMainFrame()) f->OnToolTipReset();
  return 1;
}

void RegisterExeCallbacks() {
  utl_init_table();
  // The tree (1-20) and list (100-120) services of the side panes.
  RegisterPaneServices();
  utl_add_cb_item(200, reinterpret_cast<UtlCbItem>(&SvcRunToolbarCommand));
  utl_add_cb_item(201, reinterpret_cast<UtlCbItem>(&GetMB));
  utl_add_cb_item(202, reinterpret_cast<UtlCbItem>(&SvcReplaceMenu));
  utl_add_cb_item(203, reinterpret_cast<UtlCbItem>(&SvcResetToolTip));
}

void RegisterJournalHooks() {
  JournApiRegister(hook(&SvcNoOp), hook(&OnJournalStart), hook(&OnJournalEnd), hook(&ResetDataForJournal),
                   hook(&PlayJournal), hook(&GetMoveHandler), hook(&SetMoveHandler), hook(&cg_findwf),
                   hook(&cg_scrnxyf), hook(&OnJournalTagEscape), hook(&PlayJournalDialog), hook(&DispatchMouseButton),
                   hook(&DispatchMouseMove), hook(&DispatchKey), hook(&PlayWidgetEvent), hook(&GetWidgetPlayPoint),
                   hook(&GetDownHandler), hook(&SetDownHandler), hook(&GetUpHandler), hook(&SetUpHandler));
  JournApiSetCommandCheck(&JournalCommandKnown);
  // The frame shows while a lesson is recorded or played.
  JournApiSetModeHook([](int mode) {
    if (CMainFrame* f = GetMainFrame()) f->ShowLessonMode(mode);
  });
  JournApiSetTimer(&JournalLater);
  WatchLessonDialogs();
}

void RunAboutDialog(QWidget* parent) {
  AboutDlg dlg(parent);
  dlg.DoModal();
}
