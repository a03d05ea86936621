// corekit: the application core. Modules and their contract, the command
// table, the session with its status texts, messages, questions and key-ins
// through basekit's user-interface host, and the hooks of automatic runs.
// Headless: the screen reaches the core only through krn::ScreenHost, which
// the program implements; tests run everything without it.
#pragma once
#include "basekit.h"
#include "module_ids.h"

VX_BEGIN_C

// ---------------------------------------------------------------- messages
// Message by number: level 0 message line, 1 box.
void krn_cd_message(int level, long number);
// Non-modal, movable message by number.
void cdf_message_movable(int level, long number);
// Yes/no question by number; 1 for yes.
int krn_cdf_question(long number, int kind, int def);
// The choice box around a name: the texts of messages m2, the name and m1,
// then of m3 and m4 on a second line; answers 0 for yes, 10 for no and 2
// for cancel.
int GetUsefullDlg(long m1, long m2, long m3, long m4, const wchar16* name);
// Shows a text in the message line (a module's greeting, a progress note).
void gui_message(const wchar16* text);

// ---------------------------------------------------------------- key-ins
// Offers *value for editing with the prompt of a message number. 1 when the
// user accepted a valid number (then *value holds it), 0 when cancelled
// (*value unchanged). A text that is not a number is refused and asked again.
int krn_get_int(long message, int* value);
int krn_get_real(long message, float* value);
// Offers the number text `text` (at least KRN_KEYIN_TEXT units) for editing
// with the prompt text; 1 when accepted (text replaced), 0 when cancelled.
#define KRN_KEYIN_TEXT 64
int GetKeyinFloatNumber_c(const wchar16* prompt, wchar16* text);

// ---------------------------------------------------------------- modules
// A module's application callback: makes the module object current.
typedef void (*KrnAppCallback)(void);
// Registers the application callback of a module id (at library load).
// The id then names a module of this program (see krn_mark_outside_app).
void krn_add_app_cb(int id, KrnAppCallback callback);
// The module id belongs to a module that is not part of this program (the
// library registered only a stand-in): the shell says so instead of leaving
// the module the user is in. A later krn_add_app_cb of the id clears it.
void krn_mark_outside_app(int id);
int krn_app_outside(int id);
// The program's list of module ids: count ids, the exit id, then the ids.
void gui_init_applications(int count, int exit_id, const int32_t* ids);
// Number of module ids handed to gui_init_applications (0 before).
int krn_get_app_count(void);
// Leaves the current module (its appExit) and runs the callback of id, which
// makes the module object current. 1 when id has a callback, else 0 (nothing
// changes).
int krn_do_app_cb(int id);
// Enters the current module object as module id (setRC, then appEnter). The
// module starts with an empty pick task, no input handlers and an empty
// drawing marked changed (its appRefresh draws at the first refresh). A
// module that answers another module's id from appEnter or appExit is
// switched to through the command table. 1 entered, 0 no module object.
int krn_app_start(int id);
// Switches to module id as its module button does (the screen's command
// road, else the core's command table). Asked while a module is being
// entered (from its appEnter, or a dialog that runs in it), the switch takes
// place when that entry ends, as an id answered by appEnter does. 1 when
// asked, 0 for an id that is no module.
int GoToModule(int id);
// Module resets: a module registers (at library load) what brings its state
// back to that of a new run; krn_reset_modules runs them all. The program
// runs them when a lesson starts and when another configuration is made
// current (its folders, and so the modules' files, change).
typedef void (*KrnResetHook)(void);
void krn_add_reset_hook(KrnResetHook hook);
void krn_reset_modules(void);
// Current module id (-1 before any) and the one before it (0 before any).
int get_module(void);
int krn_get_last_application_id(void);
// The program ends: the current module is left and the core is released.
void GuiDllOnExit(void);
// Asks the frame to close (as after the Exit command).
void SendClose(int code);

// ---------------------------------------------------------------- commands
// A command handler answers 1 when it handled the id, else 0.
typedef int (*KrnCmdHandler)(int id);
// Binds a command id to a handler (a later binding replaces an earlier one).
void mbm_add_item_to_table(int id, KrnCmdHandler handler);
// Dispatches a command. Answers nonzero when handled and sets *menu_index:
// -1 no menu change, 0..20 the menu and layout of that module index (after a
// module switch), -2 close (Exit, id 2101).
int GuiDllOnCommand(int* id, int* menu_index);
// 1 when the command table holds a handler for the id (or it is Exit).
int mbm_item_in_table(int id);
// The core's own File commands 400-413, bound again when a module that took
// them is left: 401 saves the current module's work (its saveWork); the
// other ids are not handled (0).
int file_init_actions(int id);

// ---------------------------------------------------------------- start-up and screen
// Applies the start settings: user settings read, session texts reset.
void krn_set_start_settings(void);
// First-settings routine: asks for the unit system (millimetres unless the
// user says no), stores it and writes the user settings. 1 when stored.
int Init_Settings(void);
// Reads the button (tool-tip) texts of the current language.
int krn_read_buttons_text_file(void);
// Tool-tip text of a command id ("prompt\ntip") into buf (256 units); answers
// its length, 0 when there is none.
int krn_get_app_tooltip(int id, wchar16* buf);
void BeginWait(void);
void EndWait(void);
void krn_update_screen(void);
// Status texts of the session: pane 0 current message, 1 system message.
void krn_set_curr_msg(const wchar16* text);
// Holds text on pane 0 until the user acts (a button press, a key, a command)
// or another module is entered; prompts set meanwhile show when it goes.
void krn_hold_message(const wchar16* text);
void krn_release_message(void);
int krn_message_held(void);
void gui_sys_message(const wchar16* text);
// The three mouse-button texts of the status bar.
void gui_buttons(const wchar16* left, const wchar16* middle, const wchar16* right);

// ---------------------------------------------------------------- automatic runs
// Nonzero while an automatic (batch) run goes on.
int otordf(int* a, int* b);

// ================================================================ interactive layer
// Input handlers, actions and picks, bars, drawing, data loading and batch
// hooks. Coordinates are world coordinates (millimetres) throughout.

// ---------------------------------------------------------------- input handlers
// The handlers a module installs in the session (gui_start_dialog). Buttons:
// 1 left, 2 middle, 3 right, 4 the middle button when it pans. Keys:
// characters as typed, digits and Escape (27) from key-downs, other key-down
// codes from 70 up as 1000 + code.
typedef void (*KrnMoveHandler)(float x, float y);
typedef void (*KrnButtonHandler)(float x, float y, int button);
typedef void (*KrnKeyHandler)(float x, float y, int key);
typedef void (*KrnWheelHandler)(float x, float y, int delta);
// Handler words of the session.
enum KrnHandlerWord {
  KRN_H_MOVE = 3,
  KRN_H_DOWN = 4,
  KRN_H_UP = 5,
  KRN_H_DBLCLICK = 6,
  KRN_H_KEY = 7,
  KRN_H_WHEEL = 12
};
// Installs the six handlers (any may be null) of module id in the current
// session, replacing those there; the title becomes the session message.
int gui_start_dialog(const wchar16* title, int id, KrnMoveHandler move, KrnButtonHandler down, KrnButtonHandler up,
                     KrnButtonHandler dblclick, KrnKeyHandler key, KrnWheelHandler wheel);
// Input as the view delivers it, in world coordinates: a running pick task
// takes it first, then the module's handler. Each answers 1 when taken, 0
// when the session has neither (the event is dropped).
int krn_input_move(float x, float y);
// kind 1 down, 0 up, 2 double click.
int krn_input_button(int kind, int button, float x, float y);
int krn_input_key(float x, float y, int key);
int krn_input_wheel(float x, float y, int delta);
// The last world point of a mouse move.
void krn_get_current_context_cursor_loc(float* x, float* y);
void krn_set_current_context_cursor_loc(float x, float y);
// 0: the middle button pans (the module receives button 4); 1: the middle
// button belongs to the module. 0 until set.
int get_pref(void);
void set_pref(int v);
// 10 while a pick task runs (the view then holds the mouse), else 0.
int get_flSTATE(void);
// The graph scales of a module that draws a graph (1, 1 unless set): a
// plotted x is a value times sx, a plotted y a value times sy (0 is taken as
// 1). The status bar divides the cursor's coordinates by them.
void get_scale_xy(float* sx, float* sy);
void set_scale_xy(float sx, float sy);
// The same scales under the bevel graph's names: the angle (x) scale alone,
// and both.
void set_scale_ang(float sx);
float get_scale_ang(void);
void set_scale_ang_y(float sx, float sy);
float get_scale_ang_y(void);
// Which mouse button the status bar shows pressed: 0 none, 1..3.
void krn_set_status_bar_but(int button);
int krn_get_status_bar_but(void);
// Help of the current module (F1): shows its help message.
void help_module(void);

// ---------------------------------------------------------------- view actions
// What the view does with input of its own: button 4 (the panning middle
// button) drags the picture, the wheel zooms at the cursor, "+" and "-" zoom
// in and out, "0" fits the drawing. Modules call them from their handlers;
// each answers 1 when it used the event.
int ViewMouseDown(float x, float y, int button);
int ViewMouseUp(float x, float y, int button);
int ViewMouseMove(float x, float y);
int ViewMouseWheel(float x, float y, int delta);
int ViewMouseChar(float x, float y, int key);
// View commands: 602 zoom to a rubber box, 604 full screen (the module's
// fullScreen), 605 pan from a point to a point, 606 previous screen (the
// window before the last zoom, pan, scale or fit), 607 double scale, 608
// half scale, 609 cursor range (the whole drawing), 610 next screen (back to
// where 606 came from), 611 redraw. 1 when known. The picks of 602 and 605
// come before those of the application task, which goes on where it was
// afterwards. The wheel, the keys "+", "-" and "0" and a drag with the
// panning button keep the window for 606 as well; entering a module forgets
// the windows kept. A command of the View bar (601-611) or a view item of a
// context menu (651 zoom, 652 full screen, 654 previous screen, 655 double,
// 656 half scale) that the module does not bind runs here.
int view_init_actions(int id);

// ---------------------------------------------------------------- actions, tasks, picks
// A task is a list of actions (picks) completed one after the other by the
// user's clicks; when the last one is complete the task's processor runs.
// Built-in action kinds: 4 a rubber polygon (points until the right button
// or Enter), 5 one point ("ANY_POINT", or "INDICATE_PART"/"INDICATE_GROUP",
// which also find the placement under the point), 8 a rubber box (two
// corners). A module makes further kinds through AppModule::act_add_action.
enum KrnActionKind { KRN_ACT_POLYGON = 4, KRN_ACT_POINT = 5, KRN_ACT_BOX = 8 };
#ifdef __cplusplus
class guiTask;
class guiAction;
#else
typedef struct guiTask guiTask;
typedef struct guiAction guiAction;
#endif
// The processor answers nonzero to start the picks again, 0 to end the task.
typedef int (*KrnProcessor)(guiTask* task);
// The application task of the current module (made afresh on every module
// entry; null before any module).
guiTask* act_get_app_task(void);
// Adds an action to the task and answers it (null for a kind nobody knows).
// prompt is the message number shown while the action waits; a..d are the
// kind's own values.
guiAction* act_add_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c, int d);
// A polygon pick of a module's own kind (not yet in a task): points until the
// right button or Enter, at least three, with a rubber band to the cursor.
guiAction* act_new_polygon_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c,
                                  int d);
void act_set_processor_cb(guiTask* task, KrnProcessor processor);
// Starts the application task: its first action waits for a pick. 1 when
// it has actions, else 0.
int doAppStart(void);
// Ends the running task without its processor (as Escape does).
void act_cancel_task(void);
// The running action's kind, -1 when no task runs.
int act_get_cur_action_state(void);
guiAction* act_get_action_by_index(guiTask* task, int i);
// Results of a completed action: reals (point: x, y; box: xmin, ymin, xmax,
// ymax; polygon: x0, y0, x1, y1, ...), ints (indicate: the placement from
// 0, -1 none). Out of range: 0.
float act_get_result_real(guiAction* action, int i);
// The action's reals (its own array, valid until the task restarts);
// answers their number.
int act_get_arr_real(guiAction* action, float** values);
int act_get_result_int(guiAction* action, int i);
void act_set_result_int(guiAction* action, int i, int v);
// Removes the task's actions (a stopped task only), so that a command can
// give it new picks.
void act_clear_task(guiTask* task);

// ---------------------------------------------------------------- bars
// Toolbars and dialog bars as data: the screen builds them and sends their
// commands back through the command road. A bar belongs to the module that
// was current when it was made (0: the shell's, always shown).
typedef void (*KrnComboCallback)(int bar, int index, const wchar16* text);
// A bar of buttons for the command ids first..last (kind 0 toolbar, 1
// dialog bar); an existing bar of that id is replaced. Answers the bar id,
// 0 for a bad id or range.
int gui_exec_group(const wchar16* title, int kind, int bar, const char* resource, int first, int last, int position,
                   int flags);
// A toolbar with the title of message title_msg and the buttons first..last
// (none when first is 0 or less), placed after the bar neighbour. style 1
// and 2 give it a drop-down box first, 3 an editable box (the typed text is
// kept, see gui_bar_ex_get_combo_sel), 5 no box; width is the box's width in
// pixels (0 or less: its own). A choice in the box calls combo. The prompt
// and key messages, the resource, kind and the two zeros are kept for the
// callers. Answers the bar id, 0 for a bad id or range.
int gui_toolbar_ex(long title_msg, long prompt_msg, long key_msg, int bar, int resource, int kind, int neighbour,
                   int first, int last, int a, int b, int style, int width, KrnComboCallback combo);
// Adds one button to a bar; 1 done.
int gui_bar_add_button(int bar, int id);
void gui_remove_bar(int bar);
// Status fields of a dialog bar, by position.
int gui_bar_ex_add_static(int bar, int position, int width, int flag);
void gui_bar_ex_set_static_text(int bar, int position, const wchar16* text);
// The text of a static field into buf (cap units); answers its length, -1
// when the bar has no such field (buf then "").
int gui_bar_ex_get_static_text(int bar, int position, wchar16* buf, int cap);
void gui_bar_ex_change_static_bk(int bar, int position, unsigned rgb);
// Text fields of a dialog bar, by position.
int gui_bar_add_edit_str(int bar, int position, int width, const wchar16* text);
void gui_bar_change_edit_str_value(int bar, int position, const wchar16* text);
// The combo box of a bar.
int gui_bar_ex_add_combo_string(int bar, const wchar16* text);
void gui_bar_ex_clear_combo(int bar);
int gui_bar_ex_set_combo_sel(const wchar16* name, int bar);
int gui_bar_ex_set_combo_sel1(int index, int bar);
int gui_bar_ex_get_combo_sel1(int bar);
int gui_bar_ex_find_combo_string(const wchar16* name, int bar);
// Removes the entry of that text from the bar's combo; answers its former
// position, -1 when there is none.
int gui_bar_ex_delete_combo_name(const wchar16* name, int bar);
// The user chose entry index of the bar's combo (the screen calls it).
void gui_bar_combo_chosen(int bar, int index);
void gui_hide_button(int bar, int id, int hide);
void gui_set_button_pressed(int bar, int id, int state);
// Marks the module selector button of id pressed, the others up.
void gui_appl_selector(int a, int b, int id);
// Runs a command id as if chosen from the menu (through the screen's
// command road when there is a screen, else the core's dispatcher).
int gui_exec_msg(int id);

// ---------------------------------------------------------------- drawing
// The kernels' drawing entries (by reference): colour index, overlay, line
// width, a line and a closed outline in world coordinates.
void G_SET_COLOR(int* color);
void G_SET_OVL(int* overlay);
void G_SET_LNWIDTH(int* width);
void G_LINE(float* x1, float* y1, float* x2, float* y2);
void G_POLYGON(float* x, float* y, int* n);
// The world length of n pixels.
void G_GET_UDIST(int* pixels, float* world);
// The kernels' inside test (by reference): *inside 1 when the closed
// outline x1, y1 (n1 points) lies inside the closed outline x2, y2 (n2
// points) without touching it, else 0.
void INSIDE(const float* x1, const float* y1, const int* n1, const float* x2, const float* y2, const int* n2,
            int* inside);
// The module's drawing changed: 1 redraw it at the next refresh, 2 redraw
// and fit; 0 clears.
void set_disp_changed(int v);
int get_disp_changed(void);
// Object groups: the drawing that follows (until drw_end_group) forms one
// group that can be moved, turned or deleted. Answers the group id.
int drw_create_obj_group(int a, int color, int b, int c, int d);
int drw_create_temp_group(int a, int b, int c);
void drw_end_group(void);
void drw_move_group1(int group, float dx, float dy);
void drw_turn_group(int group, float px, float py, float angle);
void drw_delete_group(int group);
void drw_mark_point(float x, float y);
// Fits the view to the current module's drawing (its fullScreen).
void FULL_Func(void);
// The view repaints: rebuilds the module's drawing when it was marked
// changed (appRefresh), then fits it when asked.
void GuiDllOnRefresh(void);
void krn_refresh_current_view(void);
// The Start screen shows the current model (1) or order (0) in place of
// the picture: the drawing is rebuilt from it and fitted.
void StartArrangeScreen(int model);

// ---------------------------------------------------------------- drawing memory
// The drawing-done flag of animated drawings: 0 while one runs, 1 when none
// does (a drawing worker writes it, the screen reads it).
void set_gec_end_draw(int done);
int get_gec_end_draw(void);
// The thread of the running animated drawing (an opaque handle; null when
// none runs). While one runs the program switches no module.
void set_thread_handle(void* handle);
void* get_thread_handle(void);
// The last point of a drawn path: an NC drawing starts its first traverse
// there.
void set_last(float x, float y);
void get_last(float* x, float* y);
// Lets the screen handle its events for up to ms milliseconds (without a
// screen: waits that long).
void krn_pump_events(int ms);
// Cutting paths drawn (colour, overlay and width in force): a point list with
// arc markers, style 0 the path, style 1 its background pass (wider).
void cut_draw_string(const RealPoint* pts, int n, int style);
// A direction arrow at the middle of the line from (x1, y1) to (x2, y2).
void n_erolin(float x1, float y1, float x2, float y2);
// An arrow from (x1, y1) to its head at (x2, y2) with a kerf mark on the
// side (-1 left of the direction, +1 right, 0 none).
void n_erolin_gc(float x1, float y1, float x2, float y2, int side);
// An arrow at (x, y) along the arc about (cx, cy) (direction +1
// counter-clockwise, -1 clockwise) with a kerf mark on the side.
void n_eroarc(float cx, float cy, int direction, float x, float y, int side);
// Kerf marks along a point list with arc markers, one at the middle of each
// line and arc, on the side.
void n_eropol_gc(const RealPoint* pts, int n, int side);
// The highlight of a candidate (item, its n points, colour, side, direction,
// preview flag, selection mode, kerf value), remembered so that a redraw
// after a zoom shows it again; an item below 0 forgets it. get_for_zoom
// answers 1 with the values when one is remembered.
void set_for_zoom(int item, const float* points, int n, int colour, int side, int direction, int preview, int mode,
                  int kerf);
int get_for_zoom(int* item, int* colour, int* side, int* direction, int* preview, int* mode, int* kerf);
// The traverse line last drawn, remembered for redraws.
void set_move_for_zoom(float x1, float y1, float x2, float y2);
int get_move_for_zoom(float* x1, float* y1, float* x2, float* y2);
// Marks the picked point (a point mark in an overlay of its own; a mark
// shown before goes).
void krn_SetIndication(float x, float y);
// Frees the display list when a module is left: the drawing and what was
// remembered for redraws go.
void free_display_list(void);

// ---------------------------------------------------------------- pick context, Start Point, geocut files
// The pick context of the running command (2301 indicate ... 2311 corner).
void krn_set_current_context_id(int id);
int krn_get_current_context_id(void);
// The pick-mode and end commands of a pick: 2301 to 2311 set the pick
// context; 9012 (End Polygon) and 9013 (End Spline) end the running
// multi-point pick as Enter does. 1 when used, 0 otherwise.
int GeometryChangeMethod(int id);
// The last pick of the running application task taken back: the task's
// undo callback first (act_set_undo_cb), else guiTask::undoLast (a point of
// the pick in progress, else the pick before). 1 when something was undone;
// 0 at the first pick (the module's own undo then goes on).
int act_undo_last(void);
// The Start Point dialog: *mode 0 a pick, 1 a pick near a part, 2 the typed
// point (*x, *y in millimetres; they hold the default shown). The screen
// registers the dialog; 1 OK, 0 Cancel (nothing changes) or without one.
typedef int (*KrnStartPointDialog)(int* mode, float* x, float* y);
void krn_set_start_point_dialog(KrnStartPointDialog dialog);
int GetStartPointDlg(int* mode, float* x, float* y);
// The geocut files (".gec", any case) of the Geocut folder, without their
// extension and sorted, as the entries of the box of bar 26; answers their
// number.
int FillExGecCombo(void);

// ---------------------------------------------------------------- CAD import
// The IGES reader registers how the core reaches it when its library loads:
// the list of a file's items (each name entry name_units units, terminated;
// an array from utl_malloc that the caller frees; answers their number, 0
// when the file cannot be read), the conversion of item index of the file
// listed last into the current geometry (*result 0 done), and the release of
// the file.
typedef struct KrnCadImport {
  int (*list)(const wchar16* path, wchar16** names);
  int name_units;
  void (*read)(void* unused, int index, int* result);
  void (*release)(void);
} KrnCadImport;
void krn_set_cad_import(const KrnCadImport* reader);
// Converts item `item` of the IGES file `file` (a name of the Cad Files
// folder) into the current geometry, adding to it. 1 done; 0 with a message
// (no reader 1844, a file that cannot be read or an item beyond its list
// 1842, a conversion that failed 1843).
int krn_cad_import(const wchar16* file, int item);
// The import dialog of the screen: it chooses a file of the Cad Files
// folder (file, VX_MAX_PATH units), one of its items and whether the current
// path is dropped; 1 OK, 0 Cancel.
typedef int (*KrnImportDialog)(wchar16* file, int* item, int* drop);
void krn_set_import_dialog(KrnImportDialog dialog);
// Runs the import dialog and converts the chosen item: 1 when a drawing was
// imported; 0 when cancelled, without a dialog, without IGES files (message
// 1841) or when the import failed.
int GetImpFileDlg(void);
// The import dialog's choice to drop the current path (1), or keep it (0);
// in the Geometry module, to replace the current drawing.
int GetGeocutFree(void);
// The IGES writer registers itself when its library loads: write(path,
// &left out) writes the current drawing's points, lines, arcs and polylines
// to path and answers how many entities it wrote (0 none, -1 the file could
// not be written); *left out counts the items it does not write.
typedef int (*KrnCadExport)(const wchar16* path, int* left_out);
void krn_set_cad_export(KrnCadExport writer);
// Writes the current drawing as the IGES file `file` of the Cad Files folder
// (a plain name; ".IGS" is added when it has no extension), asking before it
// replaces a file. Says what was written (120902) or why nothing was
// (120903 nothing to write, 120905 no writer or a write failure, 1848 a
// name that cannot be used). Answers the entities written, 0 none.
int krn_cad_export(const wchar16* file);
// Export (407): asks the file's name (the part name of the part bar, else
// "DRAWING", offered) and writes it with krn_cad_export.
int krn_export_drawing(void);
// Import (406): the import dialog, then the view fitted to the drawing.
// Answers GetImpFileDlg's answer.
int krn_import_drawing(void);

// The geocut module's NC file target (dialog 5182): dest 1 write to folder,
// 2 write to removable media, 3 send direct; the folder, the removable-media
// folder and the file name (at most 63 units and the extension) as the
// dialog shows them.
typedef struct KrnNcTarget {
  int dest;
  wchar16 folder[VX_MAX_PATH];
  wchar16 disk[VX_MAX_PATH];
  wchar16 file[VX_MAX_PATH];
} KrnNcTarget;
// The screen registers the dialog; 1 OK (the target changed), else 0.
typedef int (*KrnNcTargetDialog)(KrnNcTarget* target);
void krn_set_nc_target_dialog(KrnNcTargetDialog dialog);
// Runs it; 0 without a dialog.
int GecNcFileDlg(KrnNcTarget* target);
// Delete Geocut File: what to do with the named file (name may be empty) and
// the work: *clear_work 1 clears drawing and path, *delete_file 1 deletes the
// file. Answers 2 for cancel, else 1. Without a registered dialog the named
// file is deleted (its removal asks first) and the work kept.
typedef int (*KrnDelFileDialog)(const wchar16* name, int* clear_work, int* delete_file);
void krn_set_del_file_dialog(KrnDelFileDialog dialog);
int DelFileDlg(const wchar16* name, int* clear_work, int* delete_file);
// The geocut module's Leads dialog (5222): the lead-in kind's entry (kind - 1,
// 0..4), the lead-out kind's (kind, 0 none..5) and both lengths as shown
// (display unit). The dialog calls changed after each live change (control
// 2908 or 2909 selected, 2901 or 2903 left) with the fields taken, and shows
// the fields again afterwards (the module may have changed them).
typedef struct KrnLeadsDialog {
  int in_sel, out_sel;
  wchar16 in_len[32];
  wchar16 out_len[32];
  void (*changed)(struct KrnLeadsDialog* dialog, int control);
  // OK with the fields taken: 0 keeps the dialog open (the module said why).
  int (*accept)(struct KrnLeadsDialog* dialog);
} KrnLeadsDialog;
// The screen registers the dialog; 1 OK (fields taken), else 0.
typedef int (*KrnLeadsDialogFn)(KrnLeadsDialog* dialog);
void krn_set_leads_dialog(KrnLeadsDialogFn dialog);
int GecLeadsDlg(KrnLeadsDialog* dialog);
// The DXF Layers dialog (5144): a list of count names; OK (or a double click)
// gives the chosen entry's index and text.
typedef struct KrnLayersDialog {
  int count;
  const wchar16* const* names;
  int index;
  wchar16 name[VX_MAX_PATH];
} KrnLayersDialog;
typedef int (*KrnLayersDialogFn)(KrnLayersDialog* dialog);
void krn_set_layers_dialog(KrnLayersDialogFn dialog);
int GecLayersDlg(KrnLayersDialog* dialog);

// ---------------------------------------------------------------- data loading
// The libraries that hold models and orders register how the core reads,
// frees, tests and draws them (kind 0 order, 1 model). Hooks may be null.
typedef struct KrnDataHooks {
  int (*read)(const wchar16* name, int mode, int module);  // 0 read
  int (*is_loaded)(void);
  void (*free_data)(void);
  void (*draw)(void);
  // The placement (from 0) under a world point, -1 none.
  int (*indicate)(int kind, float x, float y);
} KrnDataHooks;
void krn_set_data_hooks(int kind, const KrnDataHooks* hooks);
// Reads an order (mode 1) or a model for module; 0 on success (the name
// becomes the current name), nonzero when it cannot be read (a message said
// why) or nobody reads that kind.
int krn_reorder(const wchar16* name, int mode, int module);
int krn_rmodel(const wchar16* name, int module);
// The current names (at most 64 characters and a terminating 0). They are
// kept in "CURRENT.VXO" of the User folder whenever they change, and
// krn_set_start_settings takes them back at the next start (a name whose
// file is gone from its folder is not taken back; a name already set stays):
// the program opens on the last current model and order.
// krn_restore_current_names answers how many names it took back.
int krn_restore_current_names(void);
void krn_set_current_order_name(const wchar16* name);
void krn_get_current_order_name(wchar16* name);
void krn_set_current_model_name(const wchar16* name);
void krn_get_current_model_name(wchar16* name);
// Loaded-data tests and frees through the hooks (0 / nothing without).
int krn_is_order(void);
int krn_is_model(void);
void krn_free_order(void);
void krn_free_model(void);

// ---------------------------------------------------------------- batch hooks
// The automatic-order module registers what the core answers for it.
typedef struct KrnBatchHooks {
  int (*autoinf)(wchar16* text, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6);
  void (*after_nest)(int count, const int* ints, const float* floats);
  void (*divhed)(int* heads, float* distance);
} KrnBatchHooks;
void krn_set_batch_hooks(const KrnBatchHooks* hooks);
// Marks an automatic run on or off (otordf answers it).
void krn_set_auto_run(int on);
// The settings of the automatic run: a text (64 units) and six words. Without
// a hook, while a run is on: the list name, the heads of the next nest, the
// division kind, minimum utilisation, minimum distance, run mode and view
// (batchcore.h), answer 1; outside a run zeros, an empty text and 0.
int autoinf(wchar16* text, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6);
// The nesting summary handed to the batch (ints and floats of 32 each).
void after_nest(int count, const int* ints, const float* floats);
// The last summary after_nest received; answers its count (0 none).
int krn_get_nest_summary(int* ints, float* floats);
// The copies the last automatic nesting left waiting, for the batch run's
// report: n entries of unique part (from 0), copies and reason (1 larger
// than the plate, 2 no room left, 3 run stopped, 4 outline cannot be grown).
void krn_set_nest_unplaced(int n, const int* parts, const int* counts, const int* reasons);
// Copies up to cap entries into the arrays (any may be null); answers the
// number of entries kept.
int krn_get_nest_unplaced(int cap, int* parts, int* counts, int* reasons);
// Divides the plate among the heads: the number of heads and the distance.
void DIVHED(int* heads, float* distance);
// The module that knows the plate registers how DIVHED divides it (null: one
// head, the distance left as it is).
void krn_set_divhed(void (*divhed)(int* heads, float* distance));

// ------------------------------------------------------- automatic nesting aids
// Automatic nesting running (1) or not (0).
void n_set_otonest(int on);
int get_otonest(void);
// The parts a trial cut found too close to their neighbours, with the distance
// each needs (1-based unique part numbers; room for 12 entries). The trial cut
// sets them; automatic nesting reads them and leaves that distance between
// copies of those parts. n_oto_fails answers the count through count.
#define KRN_OTO_FAILS 12
void n_set_oto_fails(int count, const int* parts, const float* distances);
void n_oto_fails(int* count, int* parts, float* distances);
// The drawing mode of the nesting display: 1 normal, 7 head paving, 99 re-nest.
void n_set_MODRAW(int mode);
int n_get_MODRAW(void);
// A marker drawn over the display at (x, y), n pixels across: symbol 28 is the
// contact marker of a driven part. A colour of -1 with symbol 0 clears it; one
// marker stands at a time.
void cg_text_bit_col(int colour, int symbol, float x, float y, int n);
// 1 while a marker stands (for the display's tests).
int cg_text_bit_shown(void);
// Frees the index lists the core keeps of what is shown (the parts the last
// trial cut found too close, and what the modules registered): they are built
// again for the next display. A module registers its own release once.
void n_free_ind(void);
void krn_add_index_release(void (*release)(void));
// The lesson journal's recording of mouse moves in the drawing view
// (lessonkit's JournApiSetMouseMoveClickMode): 1 every move, 0 the moves
// with a button held and the last one before a click.
void krnJournApiSetMouseMoveClickMode(int mode);
// The order display's rule for the pointer at (x, y): 1 when moves drive
// something (a part being moved, a pick that follows the pointer), 0 when
// only the clicks matter. Without a registered rule every move is recorded.
typedef int (*KrnJournClickRule)(float x, float y);
void krn_set_journ_click_rule(KrnJournClickRule rule);
void ord_recompute_journ_mouse_click_mode(float x, float y);

// ---------------------------------------------------------------- printer dialog
// The print library registers its printer dialog: it chooses the printer (or
// the file) that the next prints go to. GetPrintDlg answers 1 when one was
// chosen, 0 when cancelled or without a print library.
typedef int (*KrnPrintDialog)(void);
void krn_set_print_dialog(KrnPrintDialog dialog);
int GetPrintDlg(void);
// The print library also registers how a text file is printed (on the
// printer chosen last, else the default one). G_PRFILE prints the file of
// path (its first length units when length is above 0); 1 printed, 0 not
// (no print library, no printer, a file that does not open: a message says
// which).
typedef int (*KrnPrintFile)(const wchar16* path);
void krn_set_print_file(KrnPrintFile printer);
int G_PRFILE(const wchar16* path, int length);

// ---------------------------------------------------------------- text display and questions
// The text file DispASCII shows: a module writes it and names it here ("" or
// null: none). The screen registers the dialog that shows a text; DispASCII
// reads the file and shows it with the title of message title. 1 when the
// file was read (shown when there is a screen), 0 when it does not open (a
// message names it).
typedef int (*KrnTextViewer)(long title, const wchar16* text);
void krn_set_text_viewer(KrnTextViewer viewer);
void krn_set_ascii_file(const wchar16* path);
int DispASCII(long title);
// Previews of dialogs: the screen registers how a polyline in pixels is
// drawn on a dialog's drawing surface (dc: the screen's painter, with the pen
// the dialog set). Without it previews draw nothing.
typedef void (*KrnPreviewPainter)(void* dc, const float* xy, int n, int closed);
void krn_set_preview_painter(KrnPreviewPainter painter);
// Draws a polyline (n pairs of pixel coordinates) through it; 1 drawn.
int krn_preview_polyline(void* dc, const float* xy, int n, int closed);
// A yes/no question with the text, Yes the default (AreYouSureNoDlg: No the
// default). 1 for yes, 0 for no or when it is cancelled.
int AreYouSureDlg(const wchar16* text);
int AreYouSureNoDlg(const wchar16* text);

// ---------------------------------------------------------------- shell services of the core
// Resource selection around a module's entry (nothing to do here).
void krn_set_resource_handle(void);
void krn_set_main_resource_handle(void);
// Capture of dialog texts: runs every dialog of the core, or of the module.
void krn_krn_dlgs(void);
void krn_app_dlgs(void);
// The core's own dialogs (those of the screen library that the core runs for
// the modules) register a runner by their resource id; krn_krn_dlgs runs
// each once, in id order. A null runner removes the id. krn_core_dialog_ids
// writes at most cap ids in that order and answers how many are registered.
typedef int (*KrnCoreDialogRunner)(void);
void krn_add_core_dialog(int id, KrnCoreDialogRunner runner);
int krn_core_dialog_ids(int* ids, int cap);
// The Start screen's timer: on 1 starts, 0 stops; answers whether it runs.
int set_timer_start(void* window, int* timer, int on);
// Saves the current module's work (F2): its saveWork; 1 saved.
int save_current_file(void);
// The Directions dialog; 1 shown.
int GetDirectionsDlg(void);
// The Tubes module: 0 when it is not available.
int tubes_load_symbols(void);
typedef void (*KrnTubeEntry)(void);
// Its entry table (null without it).
KrnTubeEntry* tubes_get_vtbl(void);
// A message box by number answered with a button (service 201).
int GetMB(int* number);
// Leaves the current module (its appExit with next) before another is
// entered; answers the id the module asks to go to instead, or 0.
int krn_leave_app(int next);

// ---------------------------------------------------------------- application data and functions
// The current module's application data (its setAppData / appData).
void krn_set_application_data(void* data);
void* krn_get_application_data(void);
// Data one module leaves for module id (the part names the print module
// hands to order printing, ...): kept until replaced; null when none.
void krn_set_data_for_app(int id, void* data);
void* krn_get_data_from_app(int id);
// The current module's appFunction and appArrange; 0 / nothing without one.
int krn_app_function(void* a, void* b);
void krn_app_arrange(void);
// The module before the current one (krn_get_last_application_id).
int get_prev_module(void);
// The function (command) running in the module and its sub-function: set
// when it begins, 0 when it ends.
void setupGui(int id);
void setupGuiSubfun(int id);
void gui_set_current_fun_id(int id);
int gui_get_current_fun_id(void);
int gui_get_current_subfun_id(void);
// Clears the three mouse-button texts.
void clear_gui_buttons(void);
// The buttons of a bar act as one group: pressing one releases the others.
void gui_set_switching(int bar, int on);

// ---------------------------------------------------------------- more questions and key-ins
// A yes/no question with its text; 1 yes, 0 no, -1 cancel.
int krn_cd_question(const wchar16* text, int kind, int def);
// A message box with a text (type 5 informs, 2 asks yes or no: 6 for yes).
int krn_utl_message_boxS(const wchar16* text, int type);
// Offers text (cap units with the zero) for editing with the prompt of a
// message number; 1 accepted (text replaced, cut to cap - 1), 0 cancelled.
int krn_get_text(long message, wchar16* text, int cap);
// Asks for the speed of an animated drawing (message 10609): 0 slowest to
// 10 fastest, the last one given offered again (5 at first). 1 with *speed
// set (clamped to 0..10), 0 when cancelled (*speed unchanged). *flag, when
// given, becomes 0 (no step mode).
int get_drawing_speed(int* speed, int* flag);
// As GetKeyinFloatNumber_c for whole numbers.
int GetKeyinIntNumber_c(const wchar16* prompt, wchar16* text);
// The screen's window kept (0) and given back (2) around a question.
void FSAVE_SCREEN(int* mode);

// ---------------------------------------------------------------- pop-up menus
// A module's context menu as data; the screen shows it, a test or an
// automatic run answers in its place (krn::set_popup_chooser).
// A new empty menu; answers its id (from 1).
int mbm_create_menu(void);
// An item with a command id and text; flags 1 checked, 2 greyed. 1 done.
int mbm_append_item(int menu, int id, const wchar16* text, int flags);
int mbm_append_separator(int menu);
// Shows the menu at pixel (sx, sy) of the drawing view and forgets it; the
// chosen command runs through the command road. Answers the chosen command
// id, 0 when nothing was chosen (or the menu does not exist). mode is kept
// for the callers (1 at the cursor).
int mbm_show_menu(int menu, int mode, int sx, int sy);
// Closes a menu that is shown (a click in the view, a key or a command).
void mbm_delete_last_menu(void);
// While a lesson plays a menu choice: 1 when the menu took the command.
int mbm_play_menu(int id, int position);

// ---------------------------------------------------------------- bars with boxes
// A dialog bar of fields only (no buttons) with the caption of message
// caption_msg, placed after the bar neighbour; an existing bar of that id is
// replaced. resource, kind and width are kept for the callers. Answers the
// bar id, 0 for a bad id.
int gui_bar_selector(int resource, int bar, long caption_msg, int kind, int neighbour, int width);
// The box of a bar (one a bar; the Parts' box index is 0): a drop-down list
// width pixels wide (0 or less: its own) labelled with the text of message
// label_msg (no label when it has none), starting with text as its only entry
// when text is not empty. A choice calls cb. a, b, tip_msg and flag are kept
// for the callers. 1 made, 0 when the bar does not exist.
int gui_bar_add_box(int bar, long label_msg, int a, int width, long tip_msg, int b, const wchar16* text,
                    KrnComboCallback cb, int flag = 0);
// A box of images: one entry for each of icons[first..last], showing that
// icon (resource id; the entry's text is empty). cx and cy are the icon size.
int gui_bar_add_box_ex(int bar, long label_msg, int width, const int* icons, int first, int last, int cx, int cy,
                       long tip_msg, int a, int b, KrnComboCallback cb);
// The bar's box by box index (only 0 exists): add an entry (answers its
// position, -1 for a bad bar or box), select the entry of a text (answers its
// position, -1 when no entry has the text: the selection stays), copy the
// selected entry's text into text (KRN_BOX_TEXT units, "" when none; answers
// the position, -1 none), select by position (-1 clears).
#define KRN_BOX_TEXT 66
int gui_bar_combo_add_string(int bar, int box, const wchar16* text, int flag);
int gui_bar_combo_set_selection(int bar, int box, const wchar16* text);
int gui_bar_combo_get_selection(int bar, int box, wchar16* text);
int gui_bar_comboEx_set_selection(int bar, int box, int index);
// The box of a bar by bar (the landed forms above take (..., bar) too):
// empty it; the shown text (the selected entry, else the text typed into an
// editable box) into buf (KRN_BOX_TEXT units), answering the selected
// position (-1 none); add an entry (answers its position); replace the entry
// at position; remove the entry at position (answers it, -1 when out of range).
void gui_bar_ex_reset_combo(int bar);
int gui_bar_ex_get_combo_sel(wchar16* buf, int bar);
int gui_bar_ex_add_combo_str(const wchar16* text, int bar);
int gui_bar_ex_change_combo_str(const wchar16* text, int position, int bar);
int gui_bar_ex_delete_combo_str(int position, int bar);
// The user typed text into an editable box (the screen calls it): the
// selection becomes the entry of that exact text, or none.
void gui_bar_combo_typed(int bar, const wchar16* text);
// The sub-function (button command) a bar remembers as the last one pressed;
// 0 clears. Answers 0 for a bar that does not exist.
void gui_bar_set_last_subfun_id(int bar, int id);
int gui_bar_get_last_subfun_id(int bar);

// ---------------------------------------------------------------- module-object calls
// The function and sub-function of a command begin (setupGui,
// setupGuiSubfun under the names the modules call).
void appSetupGui(int id);
void appSetupGuiSubfun(int id);
// Shows the menu of module id, keeping the pane layout. Answers 0 (the
// module goes on), also for an id without a menu (traced).
int Menu_creation(int id);
// Where a command ends without work of its own (a refused or finished
// command); nothing is left to undo here.
void dummy(void);
// The module whose numeric work follows (as planekit's VALUES); kept.
void COMMON_VALUES(int* module);
// The screen parameters: the limits a module fits its drawing to. setScrParam
// keeps them and clears the zoom flag; the view's own zoom and pan (wheel,
// "+", "-", view commands) set the flag. getScrParam answers the kept limits,
// or the window the view shows while the flag is set, and the flag (any out
// may be null).
void setScrParam(float xmin, float ymin, float xmax, float ymax);
void getScrParam(float* xmin, float* ymin, float* xmax, float* ymax, int* zoom);
// A button press the module's up handler is waiting for (1), none (0).
void set_pressed(int on);
int get_pressed(void);
// The status bar shows a mouse button pressed (3 the right one; 0 none).
void set_red_button(int button);
// A click taken by another window (the pane lists, a bar) must not reach the
// view's release: the flag a module's up handler clears and stops at.
void setNC_fl(int on);
int getNC_fl(void);
// Makes id the current module without entering it (the automatic run steps
// through the modules' own entries); the module before stays as it was.
void set_current_module(int id);
// A release the running pick takes as a click: code 2 a click of the left
// button, 4 the end of a multi-point pick (as Enter). context is kept for the
// callers. 1 when the pick took it, 0 when no pick runs or it refused.
int cd_mouse_up(float x, float y, int context, int code);
// A key while a pick runs: Escape (27) ends the pick without its processor,
// Enter (13) and the others go to the pick. 1 when used, 0 otherwise (the
// caller goes on with ViewMouseChar).
int ViewMouseChar_verify(float x, float y, int key, int state);
// The wheel zooms at the cursor step by step and keeps nothing between
// steps: nothing to reset (the coordinates stay as they are).
void reset_wheel(void);
void reset_wheel_coord(float* x, float* y);
// Menu check marks, by command id, for every module's menu: the screen shows
// them on the menu it builds and follows their changes.
void mbm_check_menu_item(int id, int on);
int mbm_menu_item_checked(int id);

// ---------------------------------------------------------------- the user's lists in boxes
// The boxes of the user's materials, thicknesses, machines and of the posts.
// A thickness shows in the user's unit ("%10.3f" millimetres, "%10.4f"
// inches, trailing zeros and blanks cut; krn::thickness_text). "*" stands
// for any material or thickness, the text of message 49 for none chosen (no
// filter). Dialog boxes are filled by widgetkit's forms of the same names
// from the same entries.
// A bar's box: the text of message 49, "*", then the list; entry 0 chosen.
// flag is kept for the callers.
void FillBarMaterial(int bar, int flag);
void FillBarThickness(int bar, int flag);
// Box callbacks of the material and thickness bars: the choice becomes the
// plate library's filter (message 49's text, "*" or "" any), the other value
// kept; a plate list in memory is shown again in the side pane (service 106).
void GetMaterial(int bar, int index, const wchar16* text);
void GetThickness(int bar, int index, const wchar16* text);
// The post boxes: bar 24 (FillPostCombo, the NC and batch modules) and bar 34
// (FillExPostCombo, the post editor and geocut) get every post by name, the
// loaded post chosen.
void FillPostCombo(void);
void FillExPostCombo(void);
// A post chosen in a box is loaded; when it cannot be, the box shows the
// loaded post again.
void GetPost(int bar, int index, const wchar16* text);

// ---------------------------------------------------------------- lessons
// 1 while a lesson is recorded or played / played / paused in its playback.
int ifTutorRecordPlay(void);
int ifTutorPlay(void);
int ifTutorPlayStop(void);
// Records a widget event into the lesson being recorded (lessonkit's
// JournApiRecordWidgetEvent; dropped when nothing is recorded).
void krnJournApiRecordWidgetEvent(const char* type, int bar_id, const wchar16* bar_title, int id,
                                  const wchar16* text, int w1, int w2, long param, int w3, const wchar16* t1,
                                  const wchar16* t2, int w4, int w5, float x, float y);

// ---------------------------------------------------------------- bevel test runs
// The Bevel module's test cuts. Run Test1, Run Test2 and Run Test3 of its
// dialog set the run-test mode 1, 2 or 3 (0: no test run), hand the run's
// test pieces over (krn::set_bevel_test_cuts), make the test order
// "BEV_TEST" current (its plate, in the set's material, thickness and
// machine) and switch to the NC module. The NC module, entered while the
// mode is above 0, writes the program of the test pieces on the order's
// plate through the post of its machine at once, without the Create NC File
// dialog: into the NC folder as "BEV_TEST<mode>" with the post's extension,
// with that name as the program's name, and tells the user which test run
// it wrote (message 100604 with the mode and the path), or why it wrote
// none; then the mode goes back to 0, and the module goes on as usual.
void set_runtest(int mode);
int get_runtest(void);

// ---------------------------------------------------------------- insertion mark
// The point where cuts are inserted into the cutting list, marked in its own
// overlay of the drawing: on 1 marks (x, y) (a mark shown before moves
// there), on 0 removes the mark.
void cut_insmar(int on, float x, float y);
// 1 with the marked point while a mark is shown, else 0.
int cut_insmar_at(float* x, float* y);

// ---------------------------------------------------------------- picks of the drawing
// Action kinds of the drawing modules, beside the built-in 4, 5 and 8:
//   1  a line by two points (reals x1, y1, x2, y2);
//   7  an entity: the live curve under the click ("GET_ENTITY",
//      "INDICATE_CURVE"): reals x, y of the click and the foot point on the
//      curve, ints 0 its index, 1 its kind, 2 found (1); a click that finds
//      none says so (message 1506) and the pick waits on;
//   10 a rubber line: two points with a rubber line from the first (reals
//      x1, y1, x2, y2);
//   13 a point that follows the pick context (see krn_snap_point): reals
//      x, y; a context that finds nothing says so (1506) and the pick waits.
// A point pick (kind 5) named "GET_POINT" whose first value is a pick
// context (2301..2311) follows the pick context too; "INDICATE_GIVEN_POINT"
// finds the point item under the click: ints 0 its index (-1 none), 2 found.
// Ints set on an action before its task starts (act_set_result_int) stay
// through every start of the task; a pick overwrites only its own ints.
enum KrnDrawActionKind {
  KRN_ACT_LINE = 1,
  KRN_ACT_ENTITY = 7,
  KRN_ACT_RUBBER_LINE = 10,
  KRN_ACT_GEO_POINT = 13,
  KRN_ACT_DRAW_POINT = 14
};
// Kind 14, the point pick of the drawing commands: a point that follows the
// pick context (reals x, y) and, while the cursor moves, shows the snap
// marker where the context finds a point and the task's rubber band (the
// item the command would make with the cursor's point) drawn by the task's
// rubber callback with the view's drawing calls (cg_line, cg_arc, ...).
typedef void (*KrnRubber)(guiTask* task, float x, float y);
void act_set_rubber_cb(guiTask* task, KrnRubber rubber);
// What the library holding the drawing answers for picks (registered when it
// loads; without it entity picks find nothing and points are not moved):
// the live curve under (x, y) within tol (its index, -1 none, with kind, foot
// and parameter), the live point item under it (-1 none), and the point a
// pick context gives near (x, y): 1 with the point, 0 when it finds none.
typedef struct KrnGeoPicks {
  int (*entity)(float x, float y, float tol, int* kind, float* fx, float* fy, float* t);
  int (*point_item)(float x, float y, float tol);
  int (*snap)(int context, float x, float y, float tol, float* sx, float* sy);
} KrnGeoPicks;
void krn_set_geo_picks(const KrnGeoPicks* picks);
// The point the pick context gives for a click at (x, y), with the pick
// distance of the view (12 pixels): 2301 indicate (the click itself), 2302
// node, 2303 key-in (the coordinates typed; message 99880 and 99881), 2304
// middle of the curve, 2305 centre of the arc, 2306 end of the curve, 2307
// nearest point on the curve, 2308 a point item, 2309 a crossing of two
// curves, 2310 delta (typed offsets from the last point picked; 99882, 99883),
// 2311 corner (where the two nearest lines meet). 1 with (*sx, *sy); 0 when
// the context finds nothing there or a key-in was cancelled.
int krn_snap_point(int context, float x, float y, float* sx, float* sy);
// The last point a pick took (the origin of the delta context).
void krn_get_last_pick_point(float* x, float* y);
void krn_set_last_pick_point(float x, float y);

// ---------------------------------------------------------------- calls of the drawing modules
// A real key-in by message number (krn_get_real under the drawing modules'
// name): 1 accepted, 0 cancelled.
int krn_get_ireal(long message, float* value);
// The parameter fields of the running command: a bar (KRN_PRM_BAR) with one
// labelled number field per name. prm_add_real shows the value (its text
// with trailing zeros cut) and keeps its bounds; prm_get_real_value reads the
// field: a text that is no number, or a number outside the bounds, gives
// the value shown last. prm_set_real_text types into a field (the screen,
// tests). prm_clear removes the fields and the bar. index is kept for the
// callers. 1 done, 0 for a bad name.
#define KRN_PRM_BAR 41
int prm_add_real(int index, const char* name, const wchar16* label, float value, float min, float max);
float prm_get_real_value(int index, const char* name);
int prm_set_real_text(int index, const char* name, const wchar16* text);
void prm_clear(void);
// The hatching mode of the drawing module: while it is set trimming takes
// lines only and the context menu offers no pick contexts.
int get_sw_mode(void);
void set_sw_mode(int on);
// Rotation of an entity being placed by the middle button: 1 when it turned
// one, 0 when nothing is being placed (the caller goes on).
int RotateMidCB(float x, float y);
// The mouse move of the drawing modules: the view's own drag of the picture
// (ViewMouseMove); the running pick saw the move before.
void GeometryMouseMove(float x, float y);
int get_move_flag(void);
// The view command whose picks run (602 zoom box, 605 pan), 0 none.
int act_get_view_command(void);
// The system task: picks of the core's own commands, run in place of the
// application task (which goes on afterwards). doSysStart starts it.
guiTask* act_get_sys_task(void);
int doSysStart(void);
// Starts the picks of the application task again.
int act_do_task_restart(void);
// Stops every task and empties the application task.
void act_clear_actionMgr(void);
// The current pick context asks for a change of contexts: 1 / 0; changeContexts
// makes the change (the context applies at once here: it clears the flag).
int krn_context_change_flag(void);
void changeContexts(void);
void gui_set_current_subfun_id(int id);
// A command's sub-function hands over to the symbol bar.
void dummy_subf(void);
// The rubber-band and box flags of the running picks.
void set_flRubber(int on);
void set_flBox(int on);
// The module's application data is released (krn_set_application_data(0)).
void resetAppData(void);
// The work files of the current module: the module registers its writer when
// it is entered (null: none); save_files hands the flag to it (0 on leaving
// and at F2, 1 for saveWork). Answers its answer, 0 without a writer.
typedef int (*KrnSaveFiles)(int flag);
void krn_set_save_files(KrnSaveFiles writer);
int save_files(int flag);
// Illustrations: the lines the drawing module shows over the drawing (marks
// of verified points and measures). DRAW_ILL draws them, n_free_ill forgets
// them.
void krn_ill_add_line(float x1, float y1, float x2, float y2);
int krn_ill_count(void);
void DRAW_ILL(void);
void n_free_ill(void);
// View steps: mode 1 shows the box (x1, y1)..(x2, y2); mode 3 asks whether
// the view redraws itself from a picture it kept (never here: 0). Answers 1
// when the view took the step.
int zoom_scr(int mode, float x1, float y1, float x2, float y2);
// Moves the window by (-dx, -dy), so that a drawing moved by (-dx, -dy)
// stays where it was on the screen.
void c_sftwin(float* dx, float* dy);
// The part name shown in the part bar's box (bar 27).
void set_part_nameTB(const wchar16* name);
// Copies it (at most 64 units) into name (65 units), blanks cut off; answers
// its length.
int get_part_nameTB(wchar16* name);
// The text of an editable box of a bar (KRN_BOX_TEXT units); its length.
int gui_bar_ex_get_edit_text(int bar, wchar16* text);
// The colour bar: a field labelled label with the colour chosen; GetColor
// chooses a colour (0xRRGGBB) for drawing and shows it there.
typedef void (*KrnColorCallback)(int bar, const wchar16* name, unsigned rgb);
int gui_bar_add_color(int bar, const wchar16* label, int width, const wchar16* text, int flag, KrnColorCallback cb);
void GetColor(int bar, const wchar16* name, unsigned rgb);
unsigned krn_get_draw_color(void);
// A button shows a drop-down arrow (kept for the screen).
void gui_set_button_dropped(int bar, int id);
int gui_button_dropped(int bar, int id);
// Memory functions handed to the picture library (nothing to keep here).
void bmp_ini_dll(const void* functions);
void bmp_exit_dll(void);
// The shapes library: not available in this version. shapes_load_symbols
// says so (message 9681) and answers 0; the others do nothing.
int shapes_load_symbols(void);
void shapes_unload_symbols(void);
void* shapes_get_vtbl(void);
int shapes_init_actions(int answer);
void free_shp_mess(void);
// The tool bar customisation of a bar: not available here (message 9682).
void gui_customize_toolbar(int bar);
// Help of the current module: its topic, and the topic shown.
int geo_help(int* topic);
void DispHelp(int topic);
// Shows a menu as mbm_show_menu does (the form used while something is being
// moved).
int mbm_show_menu_u(int menu, int mode, int sx, int sy);
// States of the running drawing picks for the context menu: 1 when the
// entry is to be dimmed (End Polygon with fewer than three points, End or
// Edit Spline without a spline pick, pick contexts while a dimension point
// is taken).
int if_end_poly(void);
int if_end_spline(void);
int if_dim_point(void);
void processRubberSpline(float x, float y);
void exitRubberSpline(void);
// The text and symbol parameters of what is being placed, in the user's
// unit: angle, size, mirror flag; 0 when nothing is placed.
int getTxtPrmsUnits(float* angle, float* size, int* mirror);
int getSymbolPrmsUnits(float* angle, float* size, int* mirror);
// The bevel state of the drawing module (reset when the drawing changes
// hands: reset_bev; reset_bev1 also forgets the bevel's part).
void reset_bev(void);
void reset_bev1(void);
// The drawing commands that come with a later version of the drawing
// module: each says so (message 9683) and answers 1.
int verify_init_actions(int id);
int verify_bar_init_actions(int id);
int line_init_actions(int id);
int arc_init_actions(int id);
int point_init_actions(int id);
int spline_init_actions(int id);
int corner_init_actions(int id);
int symbols_init_actions(int id);
int ellipse_init_actions(int id);
int polyline_init_actions(int id);
int box_init_actions(int id);
int part_opt_init_actions(int id);
int move_entity(int id);
int LocateCB(int id);
// The drawing kit: the library holding the drawing registers the handler of
// the drawing commands below (0 for an id it does not handle: the command
// then says it comes with a later version).
typedef int (*KrnDrawKit)(int id);
void krn_set_draw_kit(KrnDrawKit kit);
// The drawing commands (ids, meaning). Every point pick follows the pick
// context; each finished item is one undo step; Escape or the right button
// ends the command and leaves no partial item. Lengths are shown and typed
// in millimetres or inches as the unit flag says.
//   Lines:   1701 by two points, 1702 horizontal, 1703 vertical, 1704 at an
//            angle (angle field, length to the cursor), 1705 parallel to a line
//            at a distance (distance field; then a point on the side wanted),
//            1706 perpendicular from a point to a curve (a line taken
//            endless), 1707 tangent from a point to an arc (the touching
//            point nearer the pick), 1708 tangent to two arcs (outer or
//            crossing, by the picks), 1709 bisector of two lines (from their
//            corner between the sides picked, as long as the farther pick),
//            1710 continuous (each line starts at the last end), 1711 by
//            length and angle from a point (fields), 1712 through the centres
//            of two arcs, 1713 at an angle to a line (the line, the start,
//            the length to the cursor), 1714 mirror axis (a construction
//            line through two points, on the mark code 19).
//   Arcs:    1301 circle by centre (radius field), 1302 circle by centre and a
//            point on it, 1303 arc by three points, 1304 arc by centre, start
//            and end (counter-clockwise), 1305 circle by the two ends of a
//            diameter, 1306 circle by three points, 1307 arc by two points
//            and a radius (then a point near the arc's middle chooses which),
//            1308 circle tangent to two curves (radius field; the touching
//            points nearest the picks), 1309 circle tangent to three lines
//            (nearest the picks), 1310 concentric circle at a distance
//            (distance field, negative inwards), 1311 arc leaving the end of
//            a line (the end nearer the pick) tangent to it through a point,
//            1312 slot by two centres (radius field), 1313 circle by centre
//            (diameter field), 1314 arc by centre, radius and two angles
//            (fields; counter-clockwise).
//   Points:  1801 at a position, 1802 on a curve at a distance from its near
//            end, 1803 dividing a curve into N parts (its ends included),
//            1804 at the crossings of two curves, 1805 at the centre of an
//            arc, 1806 at the ends of a curve, 1807 at the middle of a curve,
//            1808 a row of N points between two points (ends included),
//            1809-1814 as 1801 (kept for the bars).
//   Splines: 1901 through points (Enter or End Spline ends), 1902 a spline's
//            point moved (a polyline's vertex for a spline not drawn in this
//            session), 1903 ends the spline being drawn.
//   Corners: 1401 fillet (radius field; a full circle is touched and stays
//            whole), 1402 chamfer by two distances, 1403 chamfer by a
//            distance and an angle, 1404 trim corner (the two lines cut or
//            extended to meet), 1405 notch (an arc of the radius about the
//            corner of two lines).
//   Others:  904 box by two corners, 906 ellipse by centre, an axis end and
//            the other half axis (a closed polyline), 907 polyline (points
//            until Enter), 951 user symbol (SYMBOLS.VXO) placed at a point
//            (symbol number, angle and scale fields), 952 lead symbol
//            (LEADS.VXO) placed, 953 symbol exploded into its items.
//   Verify:  7002 coordinates of a point, 7003 distance between two points,
//            7004 radius and centre of an arc, 7005 length of a curve, 7006
//            angle between two lines; 1114 the verify bar (starts 7002).
//   Options: part: 704 a curve made a cut path of the part, 705 a text mark
//            placed (text typed; angle and height fields), 706 a curve made
//            a mark, 707 the part name's mark placed, 708 a part cut, text or
//            mark deleted, 709 a part cut or mark made plain geometry again,
//            710 as 704, 711 as 706. Plate: 801 a plate cut or mark made
//            plain geometry again, 802 and 806 a curve made a plate cut, 803
//            and 807 a plate text placed, 804 and 808 a curve made a plate
//            mark, 805 and 809 a plate cut, text or mark deleted, 810 as 806,
//            811 as 808. The part save carries the part's cuts, marks and
//            texts into the model.
//   While a symbol is placed: 9017-9021 move_entity (turn 90, mirror in x,
//            mirror in y, turn by the angle field, back), 9044 LocateCB
//            (the placement point keyed in).
// The running command's group shows as bar 13 of its commands.
// A part option by its command at the cursor (the keys of the drawing
// module): as part_opt_init_actions.
int opt_char(int command, float x, float y);
// The model and order boxes of the bars: bar 10 gets the models (".mod"
// files of the Models folder) and bar 9 the orders (".ORD" files of the
// Orders folder, through the order list filter when one is set), sorted and
// without their extension, the current one chosen (added when missing).
// flag is kept for the callers. Answer the number of entries.
int FillExModelCombo(int flag);
int FillExOrderCombo(void);
// The order module's filter of the order list: 1 keeps the order of that
// name (null: every order is kept).
typedef int (*KrnOrderListFilter)(const wchar16* name);
void krn_set_order_list_filter(KrnOrderListFilter filter);
// ---------------------------------------------------------------- settings: read-only guard
// How the core decides that the user of the settings or information module
// is read-only: with an access code set (basekit getAuthCode), entering
// module 2113 (User) or 2117 (Info) asks for the code once, by a key-in that
// hides what is typed and that no lesson journal records. The right code
// gives a visit with every right; a wrong or cancelled one a read-only visit
// (dialogs open, but OK, Apply and the box choices change nothing). An
// automatic run asks nothing and visits read-only. Without a code nobody is
// asked. Entering any other module clears the flag. The code stops casual
// changes at the screen; it does not protect the files themselves: whoever
// may edit CONFIG.VXO or the settings file can change them.
// Non-zero while the visit is read-only.
int getInfoUserFl(void);
// The decision on entering module id (krn_app_start runs it before the
// module's appEnter).
void krn_decide_info_user(int id);
// Sets the flag (tests, the screen's own checks).
void krn_set_info_user(int read_only);
// For a read-only visit: says so (a message box) and answers 1; else 0.
int krn_refuse_read_only(void);

// ---------------------------------------------------------------- settings: attributes, boxes, leads
// Lets the user choose an attribute reference: a key-in of its key ("GEN14",
// "[MAT12]"; families and numbers as prefkit's references); a text that
// names no key is refused and asked again. 1 with text (128 units) holding
// the reference in brackets ("[GEN14]"), 0 when cancelled (text unchanged).
int SelectAttribute(wchar16* text);
// Box handlers of the settings bars (KrnComboCallback). GetUnits: entry 1
// millimetres, 0 inches (refused on a read-only visit). GetLanguage: entry n
// is the language of message 9161 + n; its texts are loaded when the
// Program folder holds them, else a message says they are not installed.
// GetMachine: the chosen machine's lead descriptors become the user's lead
// defaults, which the lead commands of the settings module then edit and
// write back into that machine; index -1 (or an empty text) takes the box's
// current selection.
void GetUnits(int bar, int index, const wchar16* text);
void GetLanguage(int bar, int index, const wchar16* text);
void GetMachine(int bar, int index, const wchar16* text);
// The machine GetMachine chose last ("" none).
const wchar16* krn_settings_machine(void);
// The user's lead defaults changed: they are written back into that machine.
void krn_user_leads_changed(void);
// The lead commands and the lead database: the order library, which knows
// the lead kinds, registers what they do. command runs a lead button (9599
// to 9642) for module; database edits the user's values of the built-in lead
// kinds of a side (0 lead-in, 1 lead-out). Each answers 1 when done.
typedef struct KrnLeadHooks {
  int (*command)(int id, int module);
  int (*database)(int side, int module);
} KrnLeadHooks;
void krn_set_lead_hooks(const KrnLeadHooks* hooks);
// Lead buttons 9599 to 9642 (0 for another id or without the hooks).
int leads_init_actions(int id);
// The lead database of a side (0 lead-in, 1 lead-out); bar, a and b are
// kept for the callers. 1 when changed.
int GetLead(int bar, int a, int b, int side);

// ---------------------------------------------------------------- settings: configurations
// Asks for a text of at most cap characters (buf holds cap + 1 units and
// its text is offered for editing). 1 accepted, 0 cancelled.
int Get_KeyInStr(wchar16* buf, int cap);
// The lists of models and orders the side panes show are read again (their
// folder changed).
void free_model_list(void);
void free_order_list(void);
// ---------------------------------------------------------------- rubber lines and pick undo
// A rubber line from (ox, oy) to the cursor (x, y) in the rubber overlay
// (13), replacing the one drawn before; mode 0 only clears it.
void RubberLineMouseMove(float x, float y, float ox, float oy, int mode);
// The same for a chain of picks (the group polygon): from the last picked
// point to the cursor; started tells whether a line was drawn before.
void RubberGroupMouseMove(float x, float y, float ox, float oy, int started);
// Removes the rubber line.
void drw_clear_rubber(void);
// A rubber polygon (picks joined in pick order): the points picked so far as
// a temporary polyline in the rubber overlay, what stood there before gone;
// while the cursor moves, the same and a rubber line from the last point to
// the cursor (x, y).
void createTempPolyline(const float* xs, const float* ys, int n);
void RubberPolMouseMove(float x, float y, const float* xs, const float* ys, int n);
// The undo of a task's picks: its running action takes its last pick back
// (as Ctrl+Z, key 26, does). 1 when the task runs, else 0.
int UndoGroupPolyTaskCB(guiTask* task);

// ---------------------------------------------------------------- cutting and NC services
// A rapid move of the cutting path drawn as it is written: mode 0 in the
// path's rapid colour, dashed; any other mode highlighted.
void cut_dromuv(float x0, float y0, float x1, float y1, int mode);
// The fix run of the automatic cutting: the cutting module registers it;
// fix_auto_cut runs it with the fix state on (fix_mode answers 1 during
// it) and answers its answer (above 0: the fix may be run again), 0
// without a fix run.
typedef int (*KrnFixRun)(void);
void krn_set_fix_run(KrnFixRun run);
int fix_mode(void);
int fix_auto_cut(void);
// The kernels' pause for a key between two tracing drawings: the view is
// repainted; the program waits for no key.
void G_WAIT_KEY(void);


VX_END_C

#ifdef __cplusplus
#include <string>
#include <string_view>

#include <functional>
#include <vector>

class guiTask;
class guiAction;

// One entry of a pop-up menu (id 0: a separator).
struct KrnPopupItem {
  int id = 0;
  std::u16string text;
  bool checked = false, greyed = false;
};

// Base class of the module objects. corekit drives the current module through
// these operations; a module overrides what it needs. The framework's own
// steps come first, then the module contract in its fixed order.
class AppModule {
 public:
  AppModule() = default;
  virtual ~AppModule() = default;
  AppModule(const AppModule&) = delete;
  AppModule& operator=(const AppModule&) = delete;

  // Framework steps: initialisation answers 1; exit answers 0.
  virtual int initInstance() { return 1; }
  virtual int exitInstance() { return 0; }

  // Enters the module as id: binds commands, handlers, bars and menu, then
  // runs appFunctionInit and appArrange. Answers a module id to go to, or 0.
  virtual int appEnter(int id) = 0;
  virtual void appArrange() = 0;
  // Fits the view to the drawing limits.
  virtual void fullScreen();
  // Status fields of the module.
  virtual void appFunctionInit(int id) = 0;
  // Leaves the module; *next holds the id being entered and becomes -1, or
  // the id of a module to go to instead.
  virtual int appExit(int* next) = 0;
  virtual void appSize(int cx, int cy);
  // Redraws the module's drawing.
  virtual void appRefresh() = 0;
  // The key that interrupts a long computation, answered once; else 0.
  virtual int checkKey();
  // Selects the module's resources.
  virtual void setRC() = 0;
  // The module's own bars: ids into ids[], their number into *count.
  virtual void getAppBars(int ids[], int* count) = 0;
  // An action object of a kind for a task (null when the kind is unknown).
  virtual guiAction* act_add_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c,
                                    int d);
  // Saves the work (key F2); 1 saved.
  virtual int saveWork() = 0;
  virtual int retrAppFile();
  virtual int readFile(const wchar16* name);
  // Undo (Ctrl+Z, the Undo command): the default takes the last pick of the
  // running command back (act_undo_last); 1 when something was undone.
  virtual int undo(int all);
  virtual int appFunction(void* a, void* b);
  virtual const char* getRC() = 0;
  // Runs every dialog of the module once (capture of dialog texts).
  virtual void appDlgs() = 0;
  virtual void setAppData(void* data);

  // The module's application data (setAppData).
  void* appData() const { return app_data_; }

 protected:
  void* app_data_ = nullptr;
};

// The session: the current module object, its status texts and the mouse
// button texts the status bar shows.
class guiSession {
 public:
  // Makes a module object current (null: none).
  void changeCurApp(AppModule* app);
  AppModule* curApp() const { return app_; }

  const wchar16* GetCurrentMessage() const { return message_.c_str(); }
  const wchar16* GetCurrentSysMessage() const { return sys_message_.c_str(); }
  // Button text 0 left, 1 middle, 2 right ("" out of range).
  const wchar16* GetCurrentButton(int i) const { return i >= 0 && i < 3 ? buttons_[i].c_str() : u""; }
  void SetCurrentMessage(std::u16string_view text) { message_ = text; }
  void SetCurrentSysMessage(std::u16string_view text) { sys_message_ = text; }
  void SetCurrentButton(int i, std::u16string_view text) {
    if (i >= 0 && i < 3) buttons_[i] = text;
  }
  // Back to the state of a new run.
  void reset();

  // The module's input handlers (gui_start_dialog).
  struct Handlers {
    KrnMoveHandler move = nullptr;
    KrnButtonHandler down = nullptr, up = nullptr, dblclick = nullptr;
    KrnKeyHandler key = nullptr;
    KrnWheelHandler wheel = nullptr;
  };
  const Handlers& handlers() const { return handlers_; }
  void setHandlers(const Handlers& h) { handlers_ = h; }
  // The handler of a handler word (3, 4, 5, 6, 7, 12), null when none.
  void* GetHandler(int word) const;
  // The menu index whose bars the session shows (ChangeMenuW).
  void ChangeMenuW(int index);
  int menuIndex() const { return menu_index_; }

 private:
  AppModule* app_ = nullptr;
  std::u16string message_, sys_message_, buttons_[3];
  Handlers handlers_;
  int menu_index_ = 0;
};

class GuiToolBar;
class sessionMgr {
 public:
  static guiSession* GetCurrSession();
  // Bars by id, and the shown bar holding a command button (null when none).
  static GuiToolBar* GetToolBarById(int id);
  static GuiToolBar* GetToolBarByButton(int command);
  static GuiToolBar* GetDialogBarById(int id);
  // Text of a status pane (0 message, 1 system message, 2-4 buttons, 5-6 x, y).
  static void SetPaneText(int pane, const wchar16* text);
};

// Makes a module object current in the current session (null: none).
void changeCurApp(AppModule* app);

namespace krn {

// What the core asks of the screen. The program's frame implements it and
// registers with RegisterInGuiDll; without one every request is dropped.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  virtual void updateScreen() {}
  virtual void setWaitCursor(bool on) { (void)on; }
  // Status bar pane text (see sessionMgr::SetPaneText).
  virtual void setStatusText(int pane, std::u16string_view text) {
    (void)pane;
    (void)text;
  }
  // Menu (and, unless keep_layout, pane layout) of a module index.
  virtual void replaceMenu(int index, int keep_layout) {
    (void)index;
    (void)keep_layout;
  }
  // The frame closes (the program ends).
  virtual void closeFrame() {}
  // The bars or their items changed: the screen rebuilds what it shows.
  virtual void barsChanged() {}
  // Which buttons show pressed changed (a command ended or goes on): the
  // screen shows a button pressed when its bar marks it so or
  // krn::bar_command_held answers true.
  virtual void barPressesChanged() {}
  // Runs a command as the menus do (gui_exec_msg); false when the screen
  // leaves it to the core's dispatcher.
  virtual bool runCommand(int id) {
    (void)id;
    return false;
  }
  // The drawing view repaints (display list or window changed).
  virtual void repaintView() {}
  // Shows a pop-up menu at a pixel of the drawing view and answers the
  // chosen command id (0 none); closes a shown one.
  virtual int showPopup(const std::vector<KrnPopupItem>& items, int sx, int sy) {
    (void)items;
    (void)sx;
    (void)sy;
    return 0;
  }
  virtual void closePopup() {}
  // A menu check mark changed (mbm_check_menu_item).
  virtual void menuCheckChanged(int id, bool on) {
    (void)id;
    (void)on;
  }
  // Handles the screen's pending events for up to ms milliseconds (while a
  // worker draws); the default waits.
  virtual void pumpEvents(int ms);
};

ScreenHost* screen_host();

// The command of a bar button runs (cmdstate.cpp): begin before its dispatch,
// dispatched after it. Its button stays pressed while a task the command
// started runs, and is released when that task ends.
void bar_command_begin(int bar, int id);
void bar_command_dispatched();
bool bar_command_held(int bar, int id);
// The text the status line shows when no command prompts (the module's own,
// given at gui_start_dialog; empty before).
const std::u16string& idle_message();

// A menu language file ("MENU_EN.VXO"): "$$" lines open sections, records are
// "date<tab> key<tab> text". Texts keep "\n" and "\t" as escapes in the file.
class LangFile {
 public:
  // Reads a file (UTF-16 with a byte-order mark, else UTF-8). Answers the
  // number of records, -1 when it does not open.
  int read(const std::u16string& path);
  // Text of a key in a section ("" and false when missing). Section names are
  // compared without regard to case, keys exactly.
  bool text(std::u16string_view section, std::u16string_view key, std::u16string& out) const;
  bool hasSection(std::u16string_view section) const;
  void clear();
  struct Impl;
  LangFile();
  ~LangFile();
  LangFile(const LangFile&) = delete;
  LangFile& operator=(const LangFile&) = delete;

 private:
  Impl* d_;
};

// The program's menu language file (Program folder), read on first use.
const LangFile& menu_texts();
// Forgets it, so that the next use reads it again (tests).
void reload_menu_texts();
// Reads another menu language file in its place (tests, other languages);
// answers its number of records, -1 when it does not open.
int load_menu_texts(const std::u16string& path);

// Every menu check mark set so far (id, on), for the screen building a menu.
std::vector<std::pair<int, bool>> menu_checks();
// The module value COMMON_VALUES kept (0 before any).
int common_values();
// Entries of the user's lists for boxes. first: 0 the list alone, 1 "*"
// then the list, 2 message 49's text, "*", then the list.
std::vector<std::u16string> material_entries(int first);
std::vector<std::u16string> thickness_entries(int first);
std::vector<std::u16string> machine_entries();
std::vector<std::u16string> post_entries();
// A thickness in millimetres as a box shows it ("*" for 0 and for 9999 or
// more), and back: "*", "" and message 49's text give 0, a number in the
// user's unit its millimetres, anything else -1.
std::u16string thickness_text(float mm);
float thickness_of_text(std::u16string_view text);
// The text DispASCII read last ("" none), for tests and automatic runs.
const std::u16string& last_ascii_text();
// The IGES files of the Cad Files folder (names, sorted), and the items one
// of them offers (drawings, views, levels) through the IGES reader.
std::vector<std::u16string> cad_files();
std::vector<std::u16string> cad_items(std::u16string_view file);

// Forgets modules, commands, session texts and counters (tests start afresh).
void reset_for_tests();

// Animated drawings. A step is a piece of drawing; it runs on the screen's
// thread only.
using DrawStep = std::function<void()>;
// Outside a drawing worker the step runs at once; on the worker it is queued
// for the screen's thread.
void post_draw(DrawStep step);
// True on the thread of run_drawing_worker's work.
bool on_drawing_worker();
// Runs work on a worker thread in the order of an animated drawing. The
// caller has cleared the done flag; the worker starts, its handle goes to
// set_thread_handle, the screen's thread runs the posted steps and pumps its
// events until done() answers 1 or more (work sets the flag at its end), then
// joins the worker, runs what is left and clears the handle; the caller then
// sets the flag and redraws. 0, or -1 when no worker could be started
// ("Create Thread Error" traced, nothing pumped, work not run).
int run_drawing_worker(const std::function<void()>& work, const std::function<int()>& done);
// Tests: the next workers fail to start.
void set_worker_start_fault(bool on);

// Answers pop-up menus in place of the screen (tests, automatic runs): the
// chooser gets the items and answers a command id (0 none). Null: the
// screen shows them.
void set_popup_chooser(std::function<int(const std::vector<KrnPopupItem>&)> chooser);

// The test pieces of a bevel test run, handed by the Bevel module to the NC
// module with the run-test mode (set_runtest): one per test angle, with the
// angle (degrees), the tilt to command, the feed (mm/min, 0: the post's) and
// the widening of each bevelled side (mm); width is the nominal test width
// (mm). Set anew by every run; cleared by the module reset.
struct BevelTestCut {
  double angle = 0, tilt = 0, feed = 0, widen = 0;
};
void set_bevel_test_cuts(std::vector<BevelTestCut> cuts, double width);
const std::vector<BevelTestCut>& bevel_test_cuts();
double bevel_test_width();

}  // namespace krn

// One folder path of the current configuration (folder index 0..17) / sets
// it in memory (n_write_config makes it lasting).
void get_config_path_cpp(int folder, std::u16string& path);
void put_config_path_cpp(int folder, const std::u16string& path);

// Registers the frame as the screen host and the status bar (opaque here).
void RegisterInGuiDll(krn::ScreenHost* frame, void* status_bar);
void* krn_get_status_bar(void);
#endif

#ifdef __cplusplus
// ================================================================ interactive layer (C++)
#include <memory>
#include <vector>

// One pick of a task. The built-in kinds (point, box, polygon) live in
// corekit; a module derives its own kinds and hands them out from
// AppModule::act_add_action.
class guiAction {
 public:
  guiAction(guiTask* task, std::string name, int kind, long prompt, int a = 0, int b = 0, int c = 0, int d = 0);
  virtual ~guiAction() = default;
  guiAction(const guiAction&) = delete;
  guiAction& operator=(const guiAction&) = delete;

  // A click of button at (x, y): answers 1 when the action is complete.
  virtual int pick(float x, float y, int button);
  // The cursor moved (rubber drawing).
  virtual void move(float x, float y);
  // A key: Enter (13) ends a polygon. Answers 1 when complete.
  virtual int key(int key);
  // Back to waiting (the task starts its picks again); preset ints and a
  // preset completion stay.
  virtual void restart();
  // Takes back the last pick of an action still in progress (a box's first
  // corner, a polygon's last point, a line's first point); 1 when something
  // was undone. A completed or waiting action answers 0 (the task then takes
  // the action before back, guiTask::undoLast).
  virtual int undoLast();
  // Complete from every start on (presetDone): never waited for.
  bool presetComplete() const { return preset_done_; }

  guiTask* task() const { return task_; }
  const std::string& name() const { return name_; }
  int kind() const { return kind_; }
  long prompt() const { return prompt_; }
  int param(int i) const { return i >= 0 && i < 4 ? params_[i] : 0; }
  // 0 waiting, 1 in progress, 2 complete.
  int state() const { return state_; }
  float getResReal(int i) const { return i >= 0 && i < int(reals_.size()) ? reals_[i] : 0.f; }
  int getResInt(int i) const { return i >= 0 && i < int(ints_.size()) ? ints_[i] : 0; }
  void setResInt(int i, int v);
  // An int set before the task starts: it stays through every start.
  void presetInt(int i, int v);
  // The action counts as complete with these reals from every start on (a
  // pick the core makes itself, such as the cursor point of a command).
  void presetDone(std::vector<float> reals);
  std::vector<float>& reals() { return reals_; }
  // The last picked point.
  RealPoint point{0, 0};

 protected:
  void setState(int s) { state_ = s; }
  std::vector<float> reals_;
  std::vector<int> ints_;
  std::vector<int> preset_;
  std::vector<float> preset_reals_;
  bool preset_done_ = false;

 private:
  guiTask* task_;
  std::string name_;
  int kind_;
  long prompt_;
  int params_[4];
  int state_ = 0;
};

class guiTask {
 public:
  guiTask() = default;
  ~guiTask() = default;
  guiTask(const guiTask&) = delete;
  guiTask& operator=(const guiTask&) = delete;
  guiAction* addAction(std::unique_ptr<guiAction> action);
  void setProcessor(KrnProcessor p) { processor_ = p; }
  void setRubber(KrnRubber r) { rubber_ = r; }
  KrnRubber rubber() const { return rubber_; }
  int count() const { return int(actions_.size()); }
  guiAction* action(int i) const { return i >= 0 && i < count() ? actions_[i].get() : nullptr; }
  // The action waiting for input (null when the task does not run).
  guiAction* current() const { return running_ ? action(current_) : nullptr; }
  bool running() const { return running_; }
  // Starts the picks from the first action; false without actions.
  bool start();
  void stop();
  // Drops every action of a stopped task.
  void clear() {
    if (!running_) {
      actions_.clear();
      current_ = 0;
    }
  }
  // Takes the last pick of the running task back: the current action's own
  // last point, else, while the current action waits, the action before it
  // waits again (its result gone). 1 when something was taken back, 0 at
  // the first pick or when the task does not run.
  int undoLast();
  // Input while running; each answers true when the task used it.
  bool onButton(float x, float y, int button);
  bool onMove(float x, float y);
  bool onKey(int key);

 private:
  // The current action completed: the next one, or the processor.
  void advance();
  void prompt() const;
  std::vector<std::unique_ptr<guiAction>> actions_;
  KrnProcessor processor_ = nullptr;
  KrnRubber rubber_ = nullptr;
  int current_ = 0;
  bool running_ = false;
};

// A bar as data: the screen builds the widgets from it.
struct GuiBarItem {
  enum Type { Button, Static, Edit, Combo } type = Button;
  int id = 0;        // command id of a button; position of a field
  int width = 0;     // fields, in characters
  std::u16string text;
  unsigned background = 0xFFFFFFFF;  // 0xRRGGBB of a static field; all bits: none
  bool hidden = false, pressed = false;
};

class GuiToolBar {
 public:
  GuiToolBar(int id, int kind, std::u16string title, int owner);
  virtual ~GuiToolBar() = default;
  int GetBarId() const { return id_; }
  const std::u16string& GetBarTitle() const { return title_; }
  int kind() const { return kind_; }
  // The module the bar belongs to (0 the shell's).
  int owner() const { return owner_; }
  // The press notification of a button (before its command runs).
  virtual void pressNotify() { ++presses_; }
  int presses() const { return presses_; }
  bool holds(int command) const;
  std::vector<GuiBarItem>& items() { return items_; }
  const std::vector<GuiBarItem>& items() const { return items_; }
  GuiBarItem* field(GuiBarItem::Type type, int position);
  GuiBarItem* button(int command);
  // The combo box (at most one per bar).
  bool hasCombo() const { return has_combo_; }
  void setCombo(KrnComboCallback cb) {
    has_combo_ = true;
    combo_cb_ = cb;
  }
  KrnComboCallback comboCallback() const { return combo_cb_; }
  std::vector<std::u16string>& comboStrings() { return combo_; }
  const std::vector<std::u16string>& comboStrings() const { return combo_; }
  int comboSelection() const { return combo_sel_; }
  void setComboSelection(int i) { combo_sel_ = i; }
  // Buttons that act as one group (gui_set_switching).
  bool switching() const { return switching_; }
  void setSwitching(bool on) { switching_ = on; }
  // The box: editable (typed text kept), its width in pixels (0 its own),
  // its label, and the icon of each entry (0 none; parallel to the strings).
  bool comboEditable() const { return combo_editable_; }
  void setComboEditable(bool on) { combo_editable_ = on; }
  int comboWidth() const { return combo_width_; }
  void setComboWidth(int w) { combo_width_ = w > 0 ? w : 0; }
  const std::u16string& comboLabel() const { return combo_label_; }
  void setComboLabel(std::u16string t) { combo_label_ = std::move(t); }
  std::vector<int>& comboIcons() { return combo_icons_; }
  const std::vector<int>& comboIcons() const { return combo_icons_; }
  // The text typed into an editable box ("" none).
  const std::u16string& comboText() const { return combo_text_; }
  void setComboText(std::u16string t) { combo_text_ = std::move(t); }
  // The bar it is placed after (0 none) and its last sub-function.
  int neighbour() const { return neighbour_; }
  void setNeighbour(int n) { neighbour_ = n; }
  int lastSubfun() const { return last_subfun_; }
  void setLastSubfun(int id) { last_subfun_ = id; }
  // The order the bars were made in (a bar made again takes a new place):
  // a module that builds its bars alike gets them alike on every visit.
  long seq() const { return seq_; }

 private:
  int id_, kind_, owner_;
  long seq_ = 0;
  std::u16string title_;
  std::vector<GuiBarItem> items_;
  bool has_combo_ = false;
  KrnComboCallback combo_cb_ = nullptr;
  std::vector<std::u16string> combo_;
  int combo_sel_ = -1;
  int presses_ = 0;
  bool switching_ = false;
  bool combo_editable_ = false;
  int combo_width_ = 0;
  std::u16string combo_label_, combo_text_;
  std::vector<int> combo_icons_;
  int neighbour_ = 0;
  int last_subfun_ = 0;
};

namespace krn {
// Every bar, and those shown for the current module.
std::vector<GuiToolBar*> all_bars();
std::vector<GuiToolBar*> shown_bars();
}  // namespace krn

namespace krn {
// The module object of a library whose module is not part of this program:
// entering it says so (message 120800 with the module's name) and sends the
// user back to the module before (Start when there is none). The shell
// refuses such a module before the one in use is left (krn_app_outside).
class PendingModule : public AppModule {
 public:
  PendingModule(int id, std::u16string name, const char* rc) : id_(id), name_(std::move(name)), rc_(rc) {}
  int appEnter(int id) override;
  void appArrange() override {}
  void appFunctionInit(int) override {}
  int appExit(int* next) override {
    if (next) *next = -1;
    return 0;
  }
  void appRefresh() override {}
  void setRC() override { set_RC(rc_); }
  void getAppBars(int[], int* count) override {
    if (count) *count = 0;
  }
  int saveWork() override { return 0; }
  const char* getRC() override { return rc_; }
  void appDlgs() override {}
  int id() const { return id_; }
  const std::u16string& name() const { return name_; }

 private:
  int id_;
  std::u16string name_;
  const char* rc_;
};
}  // namespace krn
#endif

// ---------------------------------------------------------------- button images
VX_BEGIN_C
// Button `button` (its position among the bar's buttons, from 0) of bar `bar`
// shows image `image` (a resource id of the program's icons). 1 when the bar
// has that button.
int gui_change_button_bitmap(int bar, int button, int image);
// The image a button was given (0 none, -1 no such button).
int gui_get_button_bitmap(int bar, int button);
VX_END_C

// ---------------------------------------------------------------- save as order
VX_BEGIN_C
// Saves the drawing as the current order's own geometry: the drawing's live
// order cut paths, order marks and order texts become the order's cut lines,
// marks and texts (which the Cut module cuts with the plate), and the order
// file is written. 0 written; -1 without an order, or when the order could
// not be written (the order module says why). The order store registers the
// work when it loads; without it the answer is -1.
int SaveAsOrder(void);
typedef int (*KrnSaveAsOrder)(void);
void krn_set_save_as_order(KrnSaveAsOrder fn);
VX_END_C

// ---------------------------------------------------------------- further task callbacks
VX_BEGIN_C
// A task's callbacks beside its processor (kept until act_clear_task): the
// end callback runs when the running task is left without completing
// (Escape, act_cancel_task); the undo callback is asked first by
// act_undo_last while the task runs (nonzero: it took something back).
typedef int (*KrnTaskCallback)(guiTask* task);
void act_set_end_cb(guiTask* task, KrnTaskCallback cb);
void act_set_undo_cb(guiTask* task, KrnTaskCallback cb);
// The undo callback of the relocate picks: takes back the pick in progress;
// 0 when there is none (the drawing's undo then takes back the last run).
int UndoRelocTasksCB(guiTask* task);
// Dims (0) or enables (1) the pick-mode submenu while a command's own picks
// run; point_submenu_enabled reads the state (1 at start).
void dim_point_submenu(int enable);
int point_submenu_enabled(void);
VX_END_C

// ---------------------------------------------------------------- text outlines
VX_BEGIN_C
// The logical font of the text commands (the fields of a font request; the
// face is matched to an installed outline font by the glyph provider).
typedef struct KrnLogFont {
  int height, width, escapement, orientation, weight;
  unsigned char italic, underline, strike_out, char_set, out_precision, clip_precision, quality, pitch_family;
  wchar16 face[32];
} KrnLogFont;
// One character's outline in font units where the font's cap height is 1
// (baseline at y 0): its advance and its closed contours, each counts[k]
// points in xy (x, y pairs), curves already made into points within the
// tolerance (font units). Allocated by the provider with utl_malloc; freed
// with krn_free_glyph.
typedef struct KrnGlyph {
  float advance;
  int contours;
  int* counts;
  float* xy;
} KrnGlyph;
// Where letters come from: the screen registers installed outline fonts, the
// engine's tests a provider of their own. glyph answers 1 with the outline
// of ch (a blank: no contours), 0 when the font cannot be had.
typedef struct KrnGlyphProvider {
  int (*glyph)(const KrnLogFont* font, wchar16 ch, float tolerance, KrnGlyph* out);
} KrnGlyphProvider;
void krn_set_glyph_provider(const KrnGlyphProvider* provider);
int krn_get_glyph(const KrnLogFont* font, wchar16 ch, float tolerance, KrnGlyph* out);
void krn_free_glyph(KrnGlyph* glyph);
// The held font edited by the user's font choice (the screen's font dialog);
// 1 when the user chose one, 0 when cancelled or headless (the font as held).
typedef int (*KrnFontChooser)(KrnLogFont* font);
void krn_set_font_chooser(KrnFontChooser chooser);
int font_selection(KrnLogFont* font);
// The primary language of the keyboard (1 Arabic, 13 Hebrew, 4 Chinese, 9
// English, ...): set by the screen from its input locale, else read from the
// environment's locale (LC_ALL, LC_CTYPE, LANG); a test may set it
// (krn_set_keyboard_language, -1 back to the environment).
int krn_keyboard_language(void);
void krn_set_keyboard_language(int language);
VX_END_C
VX_BEGIN_C
// 1 while the program runs in lesson mode (a lesson selected, recorded or
// played: ifTutorRecordPlay, or the mode set by the lesson dialogs).
int tutor_mode(void);
void krn_set_tutor_mode(int on);
VX_END_C

// The batch run's share of the core.
#include "batchcore.h"
