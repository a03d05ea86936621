// The shell's side of lessons: the journal engine's hooks, starting and
// playing lessons, finishing recordings, and playback of widget events.
#pragma once
#include <string>
#include <vector>

#include "lessonkit.h"

int OnJournalStart(const wchar16* lesson, int command);
int OnJournalEnd(void);
int ResetDataForJournal(void);
int PlayJournal(void);
int OnJournalTagEscape(const wchar16* tags);
int PlayJournalDialog(int new_lesson);
int PlayWidgetEvent(const JournWidgetEvent* ev, int* result);
int GetWidgetPlayPoint(const JournWidgetEvent* ev, float* point);
// F3 in the Start module: the lesson selection; 1 when something was started.
// File -> Tutor (command 11252): while a lesson is recorded or played, the
// journal's own dialog (as F3); otherwise the lesson start dialog, from any
// module (a lesson starts in Start). The command itself is not recorded.
constexpr int kTutorCommand = 11252;
int TutorCommand(void);
int StartJournalDialog(void);
// Starts recording a lesson into the journal path, on the current model and
// order: without either the user is told so and nothing is recorded (0).
// The lesson's first steps choose them again in the Start lists.
int StartLessonRecording(const std::u16string& path);
// Runs the Start module's command through the command core.
int ReturnToStartModule(void);
int RebuildExplanations(void);
// Copies a lesson's models (*.mox), orders (*.orx) and data files (*.vxx)
// from its configuration folder into the user's folders. A user file that
// would be replaced is kept as "<name>.bak" (or .bak1, .bak2 ...); the listed
// new models and orders of the lesson are moved to backups, never deleted.
// Answers the number of files copied.
int CopyTutorConfig(const std::u16string& conf_dir, const std::vector<std::u16string>& new_models,
                    const std::vector<std::u16string>& new_orders);
// Folder index of a lesson data file ("Macros.vxx" -> 9); -1 when it is not
// copied.
int TutorDataFolder(std::u16string_view file);
// 1 when a journal may run the command id.
int JournalCommandKnown(int id);
// The error stop of widget playback: the lesson ends with the message; the
// program goes on.
void JournalErrorStop(const std::u16string& text);
// The user chose entry index of a bar's combo: recorded as a "DlgBar" event
// (bar id, entry text), then handed to the core.
void ChooseBarCombo(int bar, int index);

// ---------------------------------------------------------------- Qt widgets of playback
class QTableWidget;
class VexoDlg;
// Watches the program's dialogs opening and closing and tells the journal
// engine (once per run).
void WatchLessonDialogs();
// The dialog the journal engine names as current, while it is open.
VexoDlg* CurrentLessonDialog();
// The engine's pace timer: JournApiPlayStep (token) after ms milliseconds.
void JournalLater(int ms, int token);
// The engine's pointer: the mouse pointer moves to a widget's play point
// (a menu command's menus open on the way).
void JournalPointer(const JournWidgetEvent* ev, float x, float y);
// The pointer to a recorded move's world point in the drawing view.
void JournalViewPointer(float x, float y);
// The list control of a list id: in a current dialog its control of that id
// (none: a message and null), else the side pane's list at (row = id &
// 0xFFFF, column = id >> 16).
QTableWidget* FindPaneListCtrl(int id);
// Each plays one event kind (error stop when its widget is missing).
int PlayListEvent(const JournWidgetEvent* ev);
int PlayTreeEvent(const JournWidgetEvent* ev);
int PlayGridEvent(const JournWidgetEvent* ev);
int PlaySwitchPage(const JournWidgetEvent* ev);
int PlayDialogEvent(const JournWidgetEvent* ev);
// The screen point of Toolbar, DlgBar, ListCtrl, TreeView, GridCell,
// SwitchPage and Dialog events.
int WidgetPlayPointQt(const JournWidgetEvent* ev, float* point);
