// Module switching, services and journal hooks as far as start-up needs them.
// Further modules, services and the journal join here as they come.
#include "shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "corekit.h"
#include "launchmod.h"
#include "lessonkit.h"
#include "mainfrm.h"
#include "prefkit.h"
#include "vexodlg.h"
#include "viewkit.h"

namespace {

// Journal hooks whose work comes with the lesson journal: for now they only
// answer that nothing was done.
int SvcNoOp(void*) { return 1; }
int OnJournalStart() { return 0; }
int OnJournalEnd() { return 0; }
int ResetDataForJournal() { return 0; }
int PlayJournal() { return 0; }
void* GetMoveHandler() { return nullptr; }
void SetMoveHandler(void*) {}
int OnJournalTagEscape(void*) { return 1; }
int PlayJournalDialog(int) { return 0; }
int DispatchMouseButton(int, int, int, float, float) { return 1; }
int DispatchMouseMove(int, int, int, float, float) { return 1; }
int DispatchKey(unsigned, int, int) { return 1; }
int PlayWidgetEvent(void*) { return 0; }
int GetWidgetPlayPoint(void*) { return 0; }
void* GetDownHandler() { return nullptr; }
void SetDownHandler(void*) {}
void* GetUpHandler() { return nullptr; }
void SetUpHandler(void*) {}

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

}  // namespace

void RegisterModuleSwitch() {
  for (int id = APP_EXIT; id <= APP_PRINTORD; ++id) mbm_add_item_to_table(id, SwitchModule);
}

int SwitchModule(int id) {
  switch (id) {
    case APP_START:
      Start();
      break;
    default:
      // The other modules join with their libraries.
      return 0;
  }
  if (!krn_do_app_cb(id)) return 0;
  krn_app_start(id);
  return 1;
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
  utl_add_cb_item(202, reinterpret_cast<UtlCbItem>(&SvcReplaceMenu));
  utl_add_cb_item(203, reinterpret_cast<UtlCbItem>(&SvcResetToolTip));
}

void RegisterJournalHooks() {
  JournApiRegister(hook(&SvcNoOp), hook(&OnJournalStart), hook(&OnJournalEnd), hook(&ResetDataForJournal),
                   hook(&PlayJournal), hook(&GetMoveHandler), hook(&SetMoveHandler), hook(&cg_findwf),
                   hook(&cg_scrnxyf), hook(&OnJournalTagEscape), hook(&PlayJournalDialog), hook(&DispatchMouseButton),
                   hook(&DispatchMouseMove), hook(&DispatchKey), hook(&PlayWidgetEvent), hook(&GetWidgetPlayPoint),
                   hook(&GetDownHandler), hook(&SetDownHandler), hook(&GetUpHandler), hook(&SetUpHandler));
}

void RunAboutDialog(QWidget* parent) {
  AboutDlg dlg(parent);
  dlg.DoModal();
}
