// The shell's side of module switching, the service table, the journal hooks
// and the About dialog.
#pragma once

class QWidget;

// Binds the module ids 2101..2122 to SwitchModule in corekit's command table.
void RegisterModuleSwitch();
// Switches to a module id; 1 when the id was handled, 0 for ids it does not
// know. Only the modules whose libraries exist can be entered.
int SwitchModule(int id);
// Fills basekit's service table with the shell's services.
void RegisterExeCallbacks();
// Registers the twenty journal hooks with lessonkit.
void RegisterJournalHooks();
// Runs the About dialog (5143) modally.
void RunAboutDialog(QWidget* parent);

// Services 202 and 203.
int SvcReplaceMenu(int* index);
int SvcResetToolTip(void*);
