// The geometry design module (APP_GEOMETRY, and APP_SHAPES, which starts with
// the shape command): drawing and editing the current geometry and saving it
// into the open model as a part. The module object registers with the core
// when the library loads; the core enters it through its command ids, input
// handlers and bars.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library.
void Geo(void);

// ---------------------------------------------------------------- the module
// Enters the module as id (2103 or 2120): handlers, command table, bars,
// menu, the session's order and model, the start command. Answers 0.
int app_geometry(int id);
// Status fields, the work file, the screen parameters, the start command.
void GeometryFunctionInit(int id);
// Fits the view again; the work file is read again only when the drawing
// holds nothing that is not in it.
void GeometryArrangeScreen(void);
// Leaves the module (work file written, drawing freed); *next becomes -1.
void GeometryExit(int* next);
// Redraws the drawing.
void geometry_rfs(void);

// ---------------------------------------------------------------- command handlers
// Each answers 1 when it handled the id, 0 otherwise.
int create_init_actions(int command);   // 901-913
int help_init_actions(int command);     // 501, 502
int delete_init_actions(int command);   // 1501-1510
int modify_init_actions(int command);   // 1001-1010 (1013 answers 0)
int stretch_init_actions(int command);  // 2001, 2002
int menu_init_actions(int command);     // 701-703, 2203-2208
int remnant_init_actions(int command);  // 408, 409
// 401-407, the File bar: Import (406) adds the chosen IGES drawing (or
// replaces the drawing with it); the others as the core's file commands
// (401 save, 407 Export as an IGES file).
int geometry_file_commands(int command);
int model_order_commands(int command);  // 373, 383
int undo_to_redo(int command);          // 9048
int trim_at_cursor(int command);        // 9016
int undo_command(int command);          // 1011, 9015
// The V key: 701 saves the part when a model is open.
int geo_char(int code);

// Trims the curve under (x, y) (lines only in the hatching mode): 1 when
// trimmed, 0 otherwise.
int trim_at_point(float x, float y);

// ---------------------------------------------------------------- input handlers
void geometry_mouse_down(float x, float y, int button);
void geometry_mouse_up(float x, float y, int button);
void geometry_double_click(float x, float y, int button);
void geometry_key(float x, float y, int key);
void geometry_context_menu(float x, float y);

// ---------------------------------------------------------------- part save
// Hands the part data of the record to the part save state (the module
// object's appFunction); see savepart.h for the record.
// save_part_in_model(open-polygon slot, ask flag, spare, caller value):
// merges the drawing into the open model as the part of the save state and
// writes the model. 0 when saved, -1 when refused or failed (a message says
// why). With ask 1 the user may clear the drawing afterwards (*caller -1).
int save_part_in_model(int open_polygons, int ask, int spare, int* caller);
VX_END_C
