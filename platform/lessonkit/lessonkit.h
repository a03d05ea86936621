// lessonkit: the lesson journal engine. It records the program's input and
// widget events into a journal file per lesson and plays them back through
// the twenty hooks the program registers.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// A hook of the program; each slot has its own signature, cast to this type
// for registration and back by the engine.
typedef void (*JournHook)(void);
#define JOURN_HOOK_COUNT 20

// The twenty hooks, in this order: no-op service, journal start, journal end,
// reset data for a journal, play the current journal, get move handler, set
// move handler, screen to world, world to screen, record-escape result, play
// dialog, mouse button dispatch, mouse move dispatch, key dispatch, play a
// widget event, play a widget event inside dialogs, get down handler, set
// down handler, get up handler, set up handler.
void JournApiRegister(JournHook noop, JournHook start, JournHook end, JournHook reset, JournHook play,
                      JournHook get_move, JournHook set_move, JournHook to_world, JournHook to_screen,
                      JournHook escape, JournHook play_dialog, JournHook button, JournHook move, JournHook key,
                      JournHook widget, JournHook widget_in_dialog, JournHook get_down, JournHook set_down,
                      JournHook get_up, JournHook set_up);
// Hook i (0..19) as registered; null before registration or out of range.
JournHook JournApiGetHook(int i);
// 0 no journal, 1 playing, 2 recording, 3 playing.
int JournApiGetMode(void);

// ---------------------------------------------------------------- recording
// The journal's mode (the engine and tests set it).
void JournApiSetMode(int mode);
// Called with the new mode whenever the mode changes (null: nobody).
void JournApiSetModeHook(void (*changed)(int mode));
// Each record call is kept while the mode is 2 (recording); otherwise it is
// dropped. A widget event: type, bar id, bar title, command id, text, two
// words, parameter, a word, two texts, two words and a point.
void JournApiRecordWidgetEvent(const char* type, int bar_id, const wchar16* bar_title, int id, const wchar16* text,
                               int w1, int w2, long param, int w3, const wchar16* t1, const wchar16* t2, int w4,
                               int w5, float x, float y);
void JournApiRecordMouseMove(int flags, float x, float y);
// How moves in the drawing view are recorded: mode 1 (the default, and again
// after each JournApiReset) every move, for a running pick that follows the
// pointer; mode 0 only moves with a button held, and the last plain move
// just before the next button record. flags carry the held buttons as 0x1
// left, 0x2 right, 0x10 middle.
void JournApiSetMouseMoveClickMode(int mode);
int JournApiGetMouseMoveClickMode(void);
// In paced playback each recorded move first moves the screen pointer to the
// move's world point (the program maps it to the screen), then plays.
void JournApiSetViewPointer(void (*move)(float x, float y));
// kind 0 down, 1 up, 2 double click.
void JournApiRecordMouseButton(int button, int kind, int flags, float x, float y);
void JournApiRecordOnChar(unsigned ch, int repeat, int flags);
void JournApiRecordOnKey(unsigned key, int repeat, int flags);
// F3 (0) and F6 (1) of the journal; answers 1 when the journal took the key.
int JournApiJournalControl(int from);

// ---------------------------------------------------------------- journal
// A widget event as recorded and handed to the play hooks (hook 14
// PlayWidgetEvent (event, int* result) -> int; hook 15 GetWidgetPlayPoint
// (event, float point[2]) -> int).
typedef struct JournWidgetEvent {
  const char* type;
  int owner;
  const wchar16* title;
  int id;
  const wchar16* text;
  int w1, w2;
  long param;
  int w3;
  const wchar16* t1;
  const wchar16* t2;
  int w4, w5;
  double x, y;
} JournWidgetEvent;

// Play settings: explanations on, step by step on, action word and move word
// (each 10 - the speed chosen, speeds 1..9).
typedef struct JournalPlayModes {
  int explanations, step, action_speed, move_speed;
} JournalPlayModes;
// The earlier name, kept for existing callers.
typedef JournalPlayModes JournPlaySettings;

// Starts recording into the journal file at path (mode 2); the file is
// written when the recording ends (JournApiReset).
int JournApiRecordJurnal(const wchar16* path);
// Ends recording or playback: a recording is written to its file first.
// Answers 1 when a recording was written, 0 otherwise, -1 when writing failed.
int JournApiReset(void);
void JournApiSetJournFilePath(const wchar16* path);
const wchar16* JournApiGetJournFilePath(void);
// Reads the tags and explanations of a journal; 0 (with a message) when the
// journal is missing or damaged.
int JournApiFillJournalTagsContainer(const wchar16* path);
// The tags read last, one per line (an empty text when there are none).
const wchar16* JournApiGetTagList(int flag);
void JournApiPlaySetMode(const JournalPlayModes* settings, int from, int to, const wchar16* tags, int flag);
// Plays the journal at path from its start, or goes on where a paused
// playback of the same journal stopped. Playback pauses (mode 3) at each
// explanation in step mode. Answers 1 while it goes on or has ended as
// recorded, 0 when the journal was refused or stopped by an error.
int JournApiPlayJurnal(const wchar16* path, const JournalPlayModes* settings);
// The user ends the lesson: the program's end hook runs.
void JournApiUserExit(void);
// Turns a paused playback into a recording to path that keeps what was
// played so far.
int JournApiRecordJournalFromHere(const wchar16* path);
void JournApiRecordExplanation(const wchar16* text);
void JournApiRecordTag(const wchar16* text);
// Lessons of a lesson list, played one after the other: the list is set by
// the lesson dialogs; JournApiGetCurrentTutor answers the lesson being played
// (after a lesson has played to its end: the next one), null past the end.
void JournApiSetTutorList(const wchar16* const* lessons, int count);
const wchar16* JournApiGetCurrentTutor(void);
// Dialogs open while recording or playing (the program tells the engine).
void JournApiDialogOpened(void* dlg);
void JournApiDialogClosed(void* dlg);
void* JournApiGetCurrentDlg(void);
void* JournApiGetPrevDlg(void);
void JournApiRecordDialogClose(int a, int b, const char* text);
// Command ids a journal may run: a check the program registers (1 known).
// Without it every id is refused.
void JournApiSetCommandCheck(int (*known)(int id));
// The last error of playback ("" none).
const char* JournApiLastError(void);

// ---------------------------------------------------------------- pace of playback
// With a timer the program registers, playback runs at the pace of the play
// settings: before each action (command, widget, button, key) it waits
// 60 ms times the action word (word 5: 300 ms), before each mouse move 4 ms
// times the move word, and 1000 ms after a lesson's last event before the
// next lesson (or the end). later (ms, token) must call JournApiPlayStep
// (token) after ms milliseconds on the same thread. Without a timer, or with
// immediate playback on, all events play within JournApiPlayJurnal.
void JournApiSetTimer(void (*later)(int ms, int token));
void JournApiPlayStep(int token);
void JournApiSetImmediate(int on);
int JournApiGetImmediate(void);
// An automatic run stops the paced playback while it works (JrnFreezePlay)
// and lets it go on afterwards (JrnApiUnfreezePlay, once for each freeze);
// a step that fell due meanwhile plays at once then. JournApiPlayFrozen
// answers 1 while frozen.
void JrnFreezePlay(void);
void JrnApiUnfreezePlay(void);
int JournApiPlayFrozen(void);
// In paced playback the pointer is moved to each widget's play point (when
// the program finds one) and rests there one action pause before the widget
// plays, so the user sees where the lesson works; move (event, x, y) takes
// screen coordinates.
void JournApiSetPointer(void (*move)(const JournWidgetEvent* ev, float x, float y));

// ---------------------------------------------------------------- working files of lessons
// Copies the working files of a new user lesson into its folder: the user's
// data files of the lesson copy table (as "Attrib.vxx" ...) and
// "Tutor_files.lst", the models and orders the user's folders hold now.
// 1 when everything was written.
int copy_tuts(const wchar16* lesson);
// Writes "explanation.lst" (UTF-16, one explanation a line) of a lesson
// folder from the explanations of its journal; 1 when written.
int rebuild_lang_explanations(const wchar16* folder);

// ---------------------------------------------------------------- lesson folders and settings
// Play settings and the current journal's folder and file name, kept between
// dialogs.
void getJournPlayMode(JournalPlayModes* out);
void setJournPlayMode(const JournalPlayModes* in);
const wchar16* getJournFilePath(void);
const wchar16* getJournFileName(void);
void setJournFilePath(const wchar16* path);
void setJournFileName(const wchar16* name);
// The system lesson folder ("Tutor" in the Program folder) and the user
// lesson folder ("Tutor" in the User folder), without a trailing separator.
const wchar16* get_tutor_dir(void);
const wchar16* get_user_tutor_dir(void);
// Which lesson list is current: 0 system, 1 user.
int get_u_tut(void);
void set_u_tut(int user);
// A new lesson is being recorded (1) or not.
void setNewTutor(int on);
int getNewTutor(void);
// The lesson's configuration folder: its sub-folder of the current lesson
// folder (models, orders and data files the lesson starts with).
const wchar16* get_tutor_conf_dir(const wchar16* lesson);
// Lessons to play or record, with the repeat and all-selected flags.
void JournApiSetArrayTutors(const wchar16* const* lessons, int count, int repeat, int all);
void JournApiResetUserData(void);

VX_END_C

#ifdef __cplusplus
#include <string>
#include <string_view>
#include <vector>
namespace lk {
// What was recorded, one line per record ("Toolbar 7 2102", "Button 1 0",
// ...), and forgetting it (tests).
const std::vector<std::string>& recorded();
void clear_recorded();
struct Journal;
// The journal being recorded or played.
const Journal& current_journal();
// Lesson name of a journal file name: the part before the last "."; for
// country 86 without a "." the part before the last U+3002.
std::u16string lesson_name(const std::u16string& file_name, int country);
// A name from lesson data that may be joined to a folder: not empty, no
// folder separators, not "." or "..", no control characters.
bool plain_name(std::u16string_view name);
struct JournEvent;
// Milliseconds playback waits before an event with the play settings;
// words outside 0..9 count as 9.
int play_delay(const JournEvent& e, const JournalPlayModes& s);
constexpr int kLessonEndPause = 1000;
// The folder (VXF_*) of a lesson data file ("Macros.vxx" -> VXF_POST); -1
// when it is not one of them.
int tutor_data_folder(std::u16string_view file);
// The name the program reads a lesson data file under ("Leads.vxx" ->
// "LEADS.VXO").
std::u16string tutor_data_target(std::u16string_view file);
// "Tutor_files.lst" of a lesson: the models and orders the user had when the
// lesson was made. A UTF-8 text "VEXO-LESSON-FILES 1", then "M <name>" and
// "O <name>" lines.
struct TutorFiles {
  std::vector<std::u16string> models, orders;
};
std::string tutor_files_text(const TutorFiles& f);
// False with a message for a foreign or damaged list (names must be plain
// file names).
bool parse_tutor_files(std::string_view text, TutorFiles& out, std::string& error);
}  // namespace lk
// The models and orders a user lesson made: those of the Models and Orders
// folders its "Tutor_files.lst" does not name (none without a list). 0 when
// there is no list to compare with.
int tut_get_new_mod_ord(const wchar16* lesson, std::vector<std::u16string>& models,
                        std::vector<std::u16string>& orders);
#endif
