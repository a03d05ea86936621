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
#include <string>
#include <vector>

#include "basekit.h"

namespace nestmod {

// Layout of the waiting-part cells (world coordinates, right of the plate).
struct WaitingCell {
  int part = 0;      // unique part from 1
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int count = 0;     // remaining count
};

// Controller state (one per process, user-interface thread only).
enum class Mode { Idle, Follow, Aim, Contact };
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
int nest_enter();            // answers a module id to go to instead, or 0
int nest_exit(int* next);    // writes the order; 0
void nest_redraw();          // plate, placements, drive outline, waiting parts
void nest_status();          // status fields of the drive-values bar

// Commands of the hand drive; each answers 1 when it changed something.
int pick_waiting(int part, float x, float y);  // unique part from 1, cursor
// A placed part under the cursor becomes the driven part and follows it.
int pick_placed(float x, float y);
int follow(float x, float y);
int turn_quarter();
// Turns the driven part by t radians about its middle (grain rules apply).
int turn_by(float t);
int mirror_driven();
int run_to(float x, float y);
int locate_driven();
int return_driven();

// The waiting cells as last laid out (nest_redraw lays them out).
const std::vector<WaitingCell>& waiting_cells();
// The waiting part under a world point (unique part from 1), 0 none.
int waiting_part_at(float x, float y);

// Input handlers installed in the session.
void on_move(float x, float y);
void on_down(float x, float y, int button);
void on_key(float x, float y, int key);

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
// Run length and gap of the Hit command (0: run to contact).
struct RunValues {
  float length = 0, gap = 0;
};
RunValues& run_values();
// Runs one drive command at the context cursor: 1 done, 0 refused.
int nest_command(int id);
// Binds the drive commands in the command table (done at entry).
void bind_commands();

// Helpers shared by the commands.
void say_message(long number);
void clear_message();
// Driven placement d follows the cursor held by its middle; picked 1 when it
// was taken from the waiting parts (leaving gives it back).
void start_follow(int d, float x, float y, int picked);
// The driven part stays where it is (no following) until set or returned.
void hold_driven();

// ---------------------------------------------------------------- bars and exit
constexpr int kBarView = 2, kBarFile = 23, kBarModify = 4, kBarDrive = 15, kBarOrder = 9, kBarNest = 18;
// Status field backgrounds (0xRRGGBB; all bits: the button face).
constexpr unsigned kBelowReference = 0xFFBFDF, kButtonFace = 0xFFFFFFFF;
// Makes the View, File, Modify, order and Nest bars; 0 when one could not be
// made (those made stay).
int make_bars();
// The part distance field's background: highlighted below its reference.
unsigned distance_background(float d, float reference);
// Before the module is left or the order changes: a driven part goes back
// (a picked copy to the waiting parts, a moved one to its pose), and the
// order's groups are dropped when no placement belongs to one.
void prepare_exit();
// The order combo box's choice: the current order is written and the chosen
// one loaded.
void order_combo_changed(int bar, int index, const wchar16* name);
// A semi-automatic batch stop: leaving goes on to the Cut module.
void set_semi_stop(int on);
int semi_stop();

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

// ---------------------------------------------------------------- file and nest commands
constexpr int kCmdSaveWork = 401, kCmdCancelWork = 402, kCmdAuto = 410, kCmdUpdate = 411, kCmdUtilization = 412;
// The automatic nesting entry of the Auto command and of a batch run: the
// batch runs its head passes and hands the summary to the core; an
// interactive run nests with the order's heads.
void nest_auto_nest();
// Save work, Auto, Update and Utilization: 1 handled, 0 not.
int nest_file_command(int id);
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
int nest_popup_group_command(int id);
// Shows the menu of the current cursor mode at (x, y); answers the chosen
// command id (0 none).
int nest_popup(float x, float y);

}  // namespace nestmod

extern "C" void Nest(void);
