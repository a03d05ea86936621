// Pieces of the geocut module object shared by its files: the bars, the
// command table, the right-button menu and the module's own pick (Change
// Sequence and Delete Cuts). Not part of the flat interface.
#pragma once
#include <string>
#include "corekit.h"
#include "gecstate.h"

namespace gecmod {

// Bars of the module (View, bar 2, belongs to every module).
constexpr int kBarView = 2, kBarModify = 4, kBarFile = 23, kBarKerf = 25, kBarGeocutFile = 26, kBarNc = 34;

// Command ids.
enum {
  kCutMenu = 10371,
  kMarkMenu = 10372,
  kCutButton = 10373,
  kMarkButton = 10374,
  kRestart = 10375,
  kStartPoint = 10376,
  kSequence = 10377,
  kDeleteCuts = 10378,
  kSave = 10401,
  kCancelWork = 10402,
  kPrint = 10403,
  kImport = 10404,
  kUndo = 10405,
  kKerfLeft = 10211,
  kKerfRight = 10212,
  kKerfNone = 10213,
  kLeads = 483,
  kEndSequence = 9012,
  kUndoEndCut = 9015,
  kChangeDirection = 9042,
  kCoreUndo = 1011
};

// The kind of the module's own pick: picks of contours by their first point.
constexpr int kSequenceAction = 14;

// The post chosen in the post box in this run of the program (empty until
// one is chosen): the module loads it again on its next entry.
std::u16string& chosen_post();

void bind_commands();
void build_bars();
// The check marks of Cut/Mark and of the kerf side as the state is.
void sync_menu_checks();
// The right-button menu at (x, y); answers the command chosen (0 none).
int mb3_menu(float x, float y);
// The module's own action of a kind (null for any other kind).
guiAction* make_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c, int d);
// The Change Sequence or Delete Cuts pick running, or null.
guiAction* sequence_action();

}  // namespace gecmod
