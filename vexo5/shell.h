// The shell's side of module switching, the command road to the core, the
// service table, the journal hooks and the About dialog.
#pragma once
#include <string>

class QWidget;
class GuiToolBar;

// A command as it reaches the command core: the widget type ("Toolbar" or
// "Command" for live commands), the bar, the command id, the widget's text,
// the item position (-1 none) and three further words. The core reads only
// the command id and the item position.
struct CommandEvent {
  std::string type;
  int bar_id = 0;
  std::u16string bar_title;
  int id = 0;
  std::u16string text;
  int position = -1;
  int w1 = 0, w2 = 0, w3 = 0;
};

// Binds the module ids 2101..2122 to SwitchModule in corekit's command table.
void RegisterModuleSwitch();
// Switches to a module id; 1 when the id was handled, 0 for ids it does not
// know (2101, 2123, any id outside 2102..2124).
int SwitchModule(int id);
// The command core: 1 handled, 0 not (the framework then handles it).
int RunCommand(CommandEvent ev);
// The text of a command for the journal: the first line of its string, "-"
// when there is none.
std::u16string CommandText(int id);
// Fills basekit's service table with the shell's services.
void RegisterExeCallbacks();
// Registers the twenty journal hooks with lessonkit.
void RegisterJournalHooks();
// Runs the About dialog (5143) modally.
void RunAboutDialog(QWidget* parent);

// Services 200, 202 and 203.
int SvcRunToolbarCommand(int* id);
int SvcReplaceMenu(int* index);
int SvcResetToolTip(void*);

// Input dispatch of the drawing view (also the journal's playback hooks).
// Coordinates are world coordinates; each answers 1.
int DispatchMouseMove(int flags, int a, int b, float x, float y);
int DispatchWheel(int a, int flags, int delta, int x, int y);
// kind 1 down, 0 up, 2 double click.
int DispatchMouseButton(int button, int kind, int flags, float x, float y);
int DispatchKey(unsigned key, int fromKeyDown, int flags);
// Starts the start screen's timer (the switch to Start).
void StartTimerOn();
// The coordinates texts of the status bar for a world point ("X=%.*f",
// "Y=%.*f"); empty in the Start module.
void CoordinateTexts(float x, float y, std::u16string& xs, std::u16string& ys);
// The character a key of the current keyboard layout stands for: the Latin
// capital of the letter maps for layouts 25 (Russian), 13 (Hebrew) and 4
// (Chinese), the character itself otherwise.
unsigned MapLayoutChar(unsigned ch, int language);
// The primary language of the keyboard layout (tests set it; -1 asks the
// input method).
void SetKeyboardLanguage(int language);
