// The NC module (2109): the post of the order's machine is chosen, the NC
// path of the current cutting list is built and drawn, and the NC program
// is written to the NC folder, to a folder of a removable medium, or sent
// over the serial line.
//
// The NC text comes from the NC writer (ncwriter.h) through the loaded post;
// this module decides which post, which options, which file and when.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// The library's empty entry: the shell calls it so that the library loads.
void Tape(void);

// ---------------------------------------------------------------- controller
// Enters the module: 0 stay, 2106 no order (Order module), 2102 no post
// (Start module), 2119 back to Tubes, 2115 back to the automatic run.
int app_nc(void);
// Leaves the module; *next becomes -1.
void NcExit(int* next);
// Fits the view to the plate; 0.
int NcArrangeScreen(void);
void NcFunctionInit(void);
// Redraws the order and the NC path.
void tape_rfs(void);
void TAPRFS(void);
// The NC screen geometry of the current order for the view window (pixels)
// and a factor (0.95): world units per pixel, the plate size, the view
// rectangle and the three margins in world units. 0 done, -1 without order.
int tape_screen(float factor, float* scale, float* plateW, float* plateH, float* x1, float* y1, float* x2, float* y2,
                float* marginX, float* marginY, float* marginTop);
// The pending interrupt key once (the key flag is cleared), else 0.
int check_key_nc(void);
int CHECK_KEY_NC(int* key);
// Asks a running NC drawing to stop: queues the key "0".
void reset_draw(void);
void set_iorg(int v);
int get_iorg(void);
// Gives the Orders folder back the path it had when the module was entered.
void put_saved_path(void);
// The post combo's choice (bar 24).
void GetPostNC(int combo, int index, const wchar16* selected);
// Chooses and loads the post of the current order: 0, 2106 or 2119.
int nc_select_post(void);
// The order's machine name (65 units); *missing 1 when the order names none.
void nc_get_order_machine(wchar16* name, int* missing);
// The order bar (bar 9 of kind, after bar neighbour, its box calling combo)
// without New, Display and Delete Order, and the View bar without Zoom In/Out,
// Cursor range and Show axis. 1 built, 0 when the View bar could not be.
int nc_build_bars(int kind, int neighbour, void (*combo)(int bar, int index, const wchar16* text));
// The order combo's choice (bar 9).
void nc_order_combo_changed(int combo, int index, const wchar16* selected);
// Order toolbar commands 11521-11527 (refused while the NC path is drawn).
int nc_forward_order_command(int id);

// ---------------------------------------------------------------- commands and files
// 10601 Create NC File, 10602 Display NC File, 10603 Options, 10604 Display
// ASCII; 1 when the command ran.
int nc_init_actions(int command);
// Writes the NC file of the current order: 1 done, -1 cancelled or failed.
int nc_create_file(const wchar16* machine);
// The NC file's full path (VX_MAX_PATH units); empty when the name or
// folder cannot be used.
void nc_file_name(wchar16* out);
// Name (65 units) and folder (VX_MAX_PATH units) of the NC file; answers the
// device choice: 1 no folder (Send Direct), 2 NC folder, 3 removable medium.
int nc_file_target(wchar16* name, wchar16* folder);
// The bevel test run of mode 1 to 3 (see corekit's set_runtest): writes the
// program of the run's test pieces (krn::bevel_test_cuts) on the test
// order's plate and thickness through the loaded post into the NC folder as
// "BEV_TEST<mode>" without the dialog and tells the user (messages 100604,
// 100605). 0 written, -1 not (a message said why: no piece, the pieces do
// not fit, a post that cannot tilt the torch, a file that cannot be
// written).
int nc_write_test_program(int mode);
// Display NC File: 0 done, -1 cancelled.
int nc_display_file(void);
// Draws the NC path step by step with the delay of speed (0-10).
void nc_draw_path(int speed);
void nc_redraw_path(int speed);
// Decides the origin code (asks question 4126 when the path does not start
// at the post's origin corner and nothing was decided yet).
void nc_check_origin(int* origin);
// The Create NC File dialog; 1 OK.
int nc_create_dialog(void);

// ---------------------------------------------------------------- post options
// The Post Options dialog; *changed 1 when a button was used. 1 OK.
int nc_options_dialog(int* changed);
// Clears the remembered output choice (the dialogs' reset).
void nc_reset_dialogs(void);

VX_END_C

#ifdef __cplusplus
#include <string>
#include <string_view>
#include <vector>

namespace ncm {

// ---- post selection
// Which post an order's machine name takes: the first post whose name
// equals it ignoring case, else post 0 (fallback). number counts from 1.
struct PostChoice {
  int number = 0;
  std::u16string name;
  bool fallback = true;
};
PostChoice choose_post(std::u16string_view machine, bool missing, const std::vector<std::u16string>& posts);
// The machine name as the order gives it: empty or "macnam" in any case is
// no machine (missing).
bool machine_missing(std::u16string_view machine);

// ---- the Post Options dialog's values
struct DialogOptions {
  int frame = 0, entry = 0, mark = 1, comp = 0, sens = 0, drill = 0;
  bool seq6 = false;
};
// From the order's stored values (entry 2/3 = sequence mode 6), clamped.
DialogOptions dialog_from_order(int frame, int entry, int mark, int comp, int sens, int drill);
// The entry value the order stores for the dialog's values.
int order_entry(const DialogOptions& d);
// Stores the values in the order and hands them to the post (one conversion).
void apply_options(const DialogOptions& d);

// ---- files
// True when a name can be the NC file's name: not empty, no folder
// separator, no "..", no control character, no ':' '*' '?' '"' '<' '>' '|'.
bool safe_name(std::u16string_view name);
// folder + "/" (when missing; an empty folder gives no separator) + name +
// "." + extension. Empty when the name or the extension is not safe.
std::u16string file_path(std::u16string_view folder, std::u16string_view name, std::u16string_view ext);
// Writes the NC program of the current cutting list through the loaded post
// to path (temporary file, then the final name). 0 done, -1 failed.
int write_program(const std::u16string& path, std::u16string_view name, int* origin);
// The private folder of the display copy (made on first use, mode 0700).
std::u16string private_temp_folder();

// ---- origin
// 1 when the first cutting point (x0, y0) is more than 0.01 away from the
// origin corner (0 lower left, 1 upper left, 2 upper right, 3 lower right)
// of a frame fx by fy.
bool origin_differs(int corner, float fx, float fy, float x0, float y0);

// ---- screen
struct ScreenGeom {
  float scale = 1, w = 0, h = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, mx = 0, my = 0, mtop = 0;
};
// View rectangle of a plate box in a view of the given pixel size.
ScreenGeom screen_geom(float factor, float left, float bottom, float right, float top, float xmin, float ymin,
                       float xmax, float ymax);

// ---- state seen by tests
// The module's state: the origin code, the drawing flags and the remembered
// output choice.
int done_flag();
int path_drawn();
int tube_list_flag();
const std::u16string& saved_orders_path();
const std::u16string& current_order_name();
// The file the last Display ASCII made ("" when none is left).
const std::u16string& display_copy();
// The last program text shown by Display ASCII.
const std::u16string& last_ascii_text();
// Drawn steps of the last NC path drawing.
int drawn_steps();
// Forgets every module static (tests).
void reset_for_tests();

}  // namespace ncm
#endif
