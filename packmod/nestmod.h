// The Nest module (2107): hand nesting of an order's waiting parts on its
// plate. The controller below has no Qt: the screen drives it through
// corekit's session handlers, and tests call the same handlers.
//
// Screen: the plate with its placed parts; to the right of it the waiting
// parts, one cell each, with their remaining counts. A left click on a
// waiting part with copies left picks one, a left click on a placed part
// picks that placement: it follows the cursor. While a
// part is driven: "T" turns it a quarter turn, "M" mirrors it (both refused
// with message 2400 where the grain codes refuse), "H" holds it still so that
// the cursor can aim, and "H" again runs it towards the cursor until it meets
// a part or the plate edge; "S" slides it along what it touches and "W"
// swings it about it, towards the cursor; "C" over a placed part drives a
// copy of it; a left click locates it
// there (set down), Escape or the right button gives it back.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"

namespace nestmod {

// Layout of the waiting-part cells (world coordinates, right of the plate).
struct WaitingCell {
  int part = 0;      // unique part from 1
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int count = 0;     // remaining count
  int group = 0;     // display group of its drawing
};

// Controller state (one per process, user-interface thread only).
// Rotate: the part turns towards the cursor; Pave: a pave matrix preview
// follows the cursor; PaveDir: a directional pave waits for its direction.
enum class Mode { Idle, Follow, Aim, Contact, Rotate, Pave, PaveDir };
struct NestView {
  Mode mode = Mode::Idle;
  float grab_dx = 0, grab_dy = 0;  // insertion point minus cursor while following
  int picked = 0;                  // the driven placement was picked here (from 1)
  float from_x = 0, from_y = 0, from_a = 0;  // pose of a placed part when it was picked
  int from_m = 0;
  int entered = 0;
};
NestView& view();

// Registers the module object with the core (done at load, again harmless).
void register_nest_module();

// Module steps (the module object calls these).
int app_nest();            // answers a module id to go to instead, or 0
int NestExit(int* next);    // writes the order; 0
int NestSaveWork();          // F2: writes an order with parts and a plate; 1 when written
void NestRedrawNest();          // plate, placements, drive outline, waiting parts
void NestFullScreen();       // the nest drawn again and fitted to the window
// Draws (*a = 1) or erases (*a = 0) the driven part; b is not used.
int F_NEST_DRODRV(int* a, int* b);
// Plate-selection display: while on, the redraw shows the plate outline (in
// the temporary overlay) and the waiting parts, no placements.
int get_plate_sel();
void set_plate_sel(int on);
void NestFunctionInit();          // status fields of the drive-values bar

// Commands of the hand drive; each answers 1 when it changed something.
int pick_waiting(int part, float x, float y);  // unique part from 1, cursor
// A placed part under the cursor becomes the driven part and follows it.
int pick_placed(float x, float y);
int NestFloatMove(float x, float y);
int turn_quarter();
// Turns the driven part by t radians about its middle (grain rules apply).
int turn_by(float t);
int mirror_driven();
int run_to(float x, float y);
int NestSetDown();
// The driven part goes back to the waiting parts (Return).
int NestAbandonDrive();
// The move is called off: a placed part that was being moved goes back to
// where it lay (with its head copies), one taken from the waiting parts or
// copied goes back to them.
int NestCancelDrive();
// The same without ending the drive's display state; false without a
// driven part.
bool put_driven_back();

// Draws (flag 1, with count, or its remaining count when count < 0) or
// erases (flag 0) waiting part u (from 0) in its cell, alone; 0 when it has
// no cell.
int draw_waiting_part(int u, int flag, int count = -1);
// The waiting cells as last laid out (NestRedrawNest lays them out).
const std::vector<WaitingCell>& waiting_cells();
// The waiting part under a world point (unique part from 1), 0 none.
int waiting_part_at(float x, float y);
// A pick task of one action for a group or return command: the drive is
// abandoned, the task cleared and given the action and its processor.
guiAction* start_pick(int id, const char* name, int kind, long prompt, KrnProcessor processor);

// Input handlers installed in the session.
void NestMouseMove(float x, float y);
// The move handler that moves nothing (a directional pave waiting).
void NestNoMove(float x, float y);
void NestMouseDown(float x, float y, int button);
void NestKey(float x, float y, int key);

// Last message number given by the module or its kernels (tests).
long last_message();

// ---------------------------------------------------------------- menu commands
// Command ids of the drive commands (menus and keys send them; the cursor
// comes from the current context).
constexpr int kCmdRotate = 9017, kCmdMirror = 9020, kCmdCopy = 9051, kCmdLocate = 9044, kCmdFloatPlaced = 9073,
              kCmdCornerStick = 9075, kCmdCornerHandle = 9074, kCmdSetTurn = 9077, kCmdSetPlaced = 9078,
              kCmdEdgeHandle = 9079, kCmdEdgeStick = 9080, kCmdReturn = 9082, kCmdVector = 9083, kCmdSlide = 9084,
              kCmdSwing = 9085, kCmdHit = 9086, kCmdRunLength = 9090, kCmdRunGap = 9091, kCmdEnterAngle = 9092,
              kCmdAngleCw = 9093, kCmdAngleCcw = 9094, kCmdAngle180 = 9095;
// Runs one drive command at the context cursor: 1 done, 0 refused.
int nest_command(int id);
// Binds the drive commands in the command table (done at entry).
void NestBindCommands();

// Helpers shared by the commands.
void say_message(long number);
void clear_message();
// Driven placement d follows the cursor held by its middle; picked 1 when it
// was taken from the waiting parts (leaving gives it back).
void start_follow(int d, float x, float y, int picked);
// The driven part stays where it is (no following) until set or returned.
void hold_driven();
// 32 while the driven part hangs on an edge handle, 33 on a corner handle,
// else 0.
int handle_mode();
void drop_handle();

// ---------------------------------------------------------------- bars and exit
constexpr int kBarView = 2, kBarFile = 23, kBarModify = 4, kBarDrive = 15, kBarOrder = 9, kBarNest = 18;
// Status field backgrounds (0xRRGGBB; all bits: the button face).
constexpr unsigned kBelowReference = 0xFFBFDF, kButtonFace = 0xFFFFFFFF;
// Makes the View, File, Modify, order and Nest bars; 0 when one could not be
// made (those made stay).
int NestCreateBars();
// The part distance field's background: highlighted below its reference.
unsigned distance_background(float d, float reference);
// Before the module is left or the order changes: a driven part goes back
// (a picked copy to the waiting parts, a moved one to its pose), and the
// order's groups are dropped when no placement belongs to one.
void NestPrepareToExit();
// The order combo box's choice: the current order is written and the chosen
// one loaded.
void NestOrderComboChanged(int bar, int index, const wchar16* name);
// Fills the order combo with the orders of the Orders folder and selects the
// current order.
void fill_order_combo();
// A semi-automatic batch stop (the core's get_semi): leaving goes on to the
// Cut module.

// ---------------------------------------------------------------- pave preview
constexpr int kPaveOverlay = 12;
// Rubber outlines of a pave matrix of rows x cols copies of the outline
// (x, y, n points): row i and column j are offset by i * d1 * (b, a) +
// j * d2 * (-a, b); copy (0, 0) is the part itself and is not drawn; at most
// limit + 1 copies are counted. With several heads each copy also shows its
// head images (not copy (0, 0)'s in mode 3). Mode 0 only clears. *set
// becomes 1. Answers the copies drawn (head images not counted).
int pave_preview(int mode, float a, float b, float d1, float d2, const float* x, const float* y, int n, int rows,
                 int cols, int limit, int* set);
// The same for a part of several outlines (a group's members), each copy
// drawing all of them.
struct PreviewOutline {
  std::vector<float> x, y;
};
int pave_preview_outlines(int mode, float a, float b, float d1, float d2, const std::vector<PreviewOutline>& outlines,
                          int rows, int cols, int limit, int* set);

// ---------------------------------------------------------------- file and nest commands
constexpr int kCmdSaveWork = 401, kCmdCancelWork = 402, kCmdAuto = 410, kCmdUpdate = 411, kCmdUtilization = 412;
// The automatic nesting entry of the Auto command and of a batch run: the
// batch runs its head passes and hands the summary to the core; an
// interactive run nests with the order's heads.
void NestAutoNest();
// Save work, Auto, Update and Utilization: 1 handled, 0 not.
int NestFileCommand(int id);
// Binds those commands in the command table (done at entry), with Plates.
void bind_file_commands();
// Plates: the plates to nest keyed in; the waiting copies follow the change.
constexpr int kCmdPlates = 455;
int nest_value_command(int id);

// ---------------------------------------------------------------- group and return commands
// Each adds one pick to the application task (a rubber box, a rubber polygon
// or a part) and acts on the picks when they are complete.
constexpr int kCmdBreakSame = 10673, kCmdBreakAll = 10674, kCmdGroupInBox = 10675, kCmdAutoGroupByPoly = 10677,
              kCmdAutoGroupByBox = 10678, kCmdReturnAll = 10691, kCmdReturnInBox = 10692,
              kCmdReturnInPolygon = 10693, kCmdReturnSame = 10694, kCmdReturnInPave = 10695,
              kCmdReturnPart = 10696;
int nest_group_command(int id);
int nest_return_command(int id);
void bind_group_commands();

// ---------------------------------------------------------------- right-button menu
constexpr int kCmdBreakGroup = 9100, kCmdBreakSamePopup = 9101;
// The menu items of a cursor mode at (x, y): command ids, 0 a separator;
// empty for a mode without a menu.
std::vector<int> popup_items(int mode, float x, float y);
// Break Group / Break Same Groups at the menu's cursor point.
int NestPopupGroupCommand(int id);
// Shows the menu of the current cursor mode at (x, y); answers the chosen
// command id (0 none).
int NestPopup(float x, float y);

// ---------------------------------------------------------------- cursor modes, rotation, part and pave commands
constexpr int kCmdFloatWaiting = 9071, kCmdEdgeWaiting = 9081, kCmdCornerWaiting = 9076, kCmdFloatHandle = 9072,
              kCmdStopRotation = 9021, kCmdPartAttributes = 9023, kCmdDeletePart = 9025, kCmdAutoPriority = 9096,
              kCmdPaveHit = 9087, kCmdHitUndo = 9089, kCmdPaveMatrix = 9097, kCmdEndPave = 9098,
              kCmdUndoPave = 9099, kCmdVerticalSpace = 9102, kCmdHorizontalSpace = 9103, kCmdUndo = 9015;
constexpr int kCmdChangePlate = 10661, kCmdGroupBar = 10662, kCmdPave = 10663, kCmdReturnBar = 10664;
// The cursor mode for the cursor at (x, y) from the drive state (what the
// cursor is over and what a click does); stored with n_set_kurmod.
int curs_nest(float x, float y);
// Rotation by the cursor: the driven part turns about its middle towards the
// cursor until it is set or the rotation stops (Stop Rotation: it follows
// the cursor again). Refused with 2400 where the grain forbids turning.
int rotate_start();
int NestRotateMove(float x, float y);
// Attributes, delete and priority of the part at the cursor (placed or
// waiting): 1 done, 0 refused.
int NestPartCommand(int id, float x, float y);
// The pave of the driven part: started after the Pave dialog with its
// choices (kind 1 horizontal and vertical, 2 directional; priority 1
// horizontal first, 2 vertical first; group 2 breaks a group placement).
int NestStartPave(int kind, int group, int priority);
// Matrix, End Pave, Undo Pave, Hit/Undo of a directional pave, spacings.
int nest_pave_command(int id, float x, float y);
// The preview follows the cursor: 1 when the matrix changed.
int pave_follow(float x, float y);
// The matrix as last shown: copies along and across, signed pitches.
struct PaveView {
  int kind = 0, priority = 1, group = 1;
  float sin_t = 0, cos_t = 1;
  float hspace = 0, vspace = 0;
  float along = 0, across = 0;
  int cols = 1, rows = 1, limit = 0, previews = 0;
};
PaveView& pave_view();
// The contact point of the driven part (while in contact): false when none.
bool contact_point(float* x, float* y);
// Binds the commands above (done at entry).
void bind_part_pave_commands();
// The redraw of the nest wipes the whole drawing: the pave preview and the
// chain of a running gather are drawn again after it.
void redraw_pave_preview();
void redraw_gather_chain();

// Dialogs the module opens; the program's dialog libraries answer them when
// loaded, tests replace them. Each answers as the dialog does.
struct NestDialogs {
  std::function<int(int*, int*, int*)> pave;                        // IDOK 1 / IDCANCEL 2
  std::function<int(const wchar16*)> part_attributes;               // 1 changed
  std::function<int(float*, float*, wchar16*, const wchar16*, float)> plate_selection;  // 1 chosen
  std::function<int()> print;                                       // 1 printed
};
NestDialogs& dialogs();

// ---------------------------------------------------------------- keys, pending key, task menu, journal
// A command started from a key or a menu item at (x, y): group and return
// commands take that point as their pick.
int NestKeyCommand(int id, float x, float y);
int key_command_flag();
// The items of the menu while a pick task runs (action state s): Undo, and
// End Polygon while a polygon is entered.
std::vector<int> task_popup_items(int state);
// The last button-down point.
void NestGetLastClick(float* x, float* y);
// A button down: kept as the last click, journalled over the waiting parts.
void note_click(float x, float y, int button);
// The key table: true when it took the key.
bool nest_key_taken(float x, float y, int key);
void clear_key_command();
int NestTaskPopup(float x, float y);
void bind_module_commands();
void journal_return(int id);
// The text of a menu item: the command's text; Auto Priority shows the
// priority of the waiting part at (x, y) after it.
std::u16string popup_item_text(int id, float x, float y);
// The message base of an item whose text names the mouse button its action
// uses (0 for the others).
int popup_text_base(int id);

// ---------------------------------------------------------------- file, modify and value commands
// File commands 400-413 of the module; ids without a command answer 0.
// Leaving the module hands 400-413 back to the core's file commands.
void bind_all_file_commands();
void unbind_file_commands();
int NestModifyCommand(int id);
constexpr int kCmdPrint = 403, kCmdOffset = 451, kCmdMargin = 453, kCmdHeads = 457;
int nest_value_command2(int id);
// Plates, Offset, Margin and Heads.
int NestValueCommand(int id);
// The module's arrangement of the screen: -1 without an order or with a
// plate that cannot be nested (nothing drawn); else the reference part
// distance is raised to 0.02 at least and the nest drawn and fitted.
int NestArrangeScreen();

// ---------------------------------------------------------------- group commands II
constexpr int kCmdGather = 10671, kCmdBreakGroupCmd = 10672;
// Gather Group: the chain of picks around the parts to group (kind 25).
constexpr int kGatherActionKind = 25;
// One gather record: the pick, the placement (from 1, 0 none), the nearest
// outline point of contour 0, its element and parameter, the part's area.
struct GatherRecord {
  float px = 0, py = 0;
  int placement = 0;
  float ox = 0, oy = 0;
  int elem = 0;
  float param = 0, area = 0;
};
// The module's own pick action of the gather (made by the module object for
// kind 25).
guiAction* make_gather_action(guiTask* task, const char* name, long prompt);
// The module object's action factory: the gather for kind 25, the core's
// actions for the others.
guiAction* NestAddAction(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c, int d);
const std::vector<GatherRecord>* gather_records();
// Builds the group of the gathered chain: answers the new group placement
// (from 1), 0 when nothing was made (a message says why).
// *placement (when given) gets the same.
int NestBuildGatheredGroup(const std::vector<GatherRecord>& records, int* placement = nullptr);
// The outline of a chain of records (closed), before any checks.
std::vector<RealPoint> gathered_outline(const std::vector<GatherRecord>& records);
// True when the closed outline (last point = first) crosses itself.
bool outline_crosses(const std::vector<RealPoint>& p);
// A record for a pick at (x, y): nearest outline point of the placement.
GatherRecord NestGatherPick(float x, float y);
int nest_group_command2(int id);
// Group commands (both sets) and return commands started at (x, y).
int NestGroupCommand(int id, float x, float y);
int NestReturnCommandSet(int id, float x, float y);
// The automatic group modes: the k collected placements (list from 1) are
// outlined and made one group placement.
void automatic_group_outline(int k, const int* list);
void bind_group_commands2();

// ---------------------------------------------------------------- the driven part's display and its commands
// The driven part is drawn from its placement: its display moves with the
// placement's insertion point. NestMoveDisplay puts the insertion point at
// (x, y) and redraws; NestCentreDisplay only puts it there.
void NestMoveDisplay(float x, float y);
void NestCentreDisplay(float x, float y);
// The turn of the driven part kept in its placement: the angle brought into
// [-pi, pi). 1 when a part is driven.
int NestStoreTurn();
// Enter Angle (9092, keyed in degrees), Angle 90 cw (9093), Angle 90 ccw
// (9094) and Angle 180 (9095): the driven part turned by that angle; with a
// grain restriction to the angle the grain allows. 1 turned, 0 refused or
// no part driven.
int NestAngleCommand(int id);
// Distance (9090) and Gap (9091) of the next Hit, Vertical Space (9102) and
// Horizontal Space (9103) of the pave preview, keyed in. 1 stored.
int NestRunValueCommand(int id);
// The vector of a run: a rubber line from the driven part (where the cursor
// holds it) to the cursor (cursor mode 28), snapped to the horizontal or
// vertical within 5 degrees. NestStartVector starts it, NestVectorMove
// follows the cursor, NestSnapVector snaps a target point.
void NestStartVector();
void NestVectorMove(float x, float y);
void NestSnapVector(float* x, float* y);
// Vector (9083): contact off, then the vector starts, or, with the cursor
// within 1 of the held point, the part is set down.
int NestVectorCommand();
// Hit (9086 or 1): the driven part runs along the vector (snapped) with the
// run distance and gap, which go back to 0; a target within 1 sets it down.
// Undo (9089 or 2): the vector is dropped and the part held where it is.
int NestHitCommand(int id);
// The end of a command: the temporary layer cleared and the core's current
// function ended; of a pick task: the same for the sub-function.
void NestEndCommand();
void NestEndSubfunction();
// The module command whose picks are running: 0 when none (no function, or
// Pave); else the core's sub-function, and the journal records mouse moves
// as clicks while one runs.
int NestActiveSubfunction();
// Double click: nothing (the view delivers world coordinates already).
void NestDoubleClick(float x, float y, int button);
// The head-copy list (40 entries) that the head-copy checks of the drive
// commands fill.
int* NestGetHeadCopyList();
constexpr int kHeadCopyListSize = 40;

}  // namespace nestmod

extern "C" void Nest(void);

// By-reference entries of the nest drawing: DROPUP draws (draw 1) or erases
// (0) waiting part u (from 1); NESDRO redraws the nest; DISNUM shows the
// count of the waiting part whose cell holds (x, y).
extern "C" {
void DROPUP(int* u, float* scale, int* colour, int* draw);
void NESDRO(void);
void DISNUM(int* count, int* side_count, int* side, float* x, float* y, int* draw);
}
