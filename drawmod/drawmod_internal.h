// Pieces of the geometry design module shared between its own sources and
// its tests. Not part of the module's exported interface.
#pragma once
#include <string>

#include "vexo_types.h"

namespace drawmod {

// ---------------------------------------------------------------- module object (module.cpp)
// The module's undo: a pick in progress first, else the drawing's last step.
int module_undo(int all);
// Registers the module object's callbacks again (after the core forgot them).
void register_module();

// ---------------------------------------------------------------- commands and bars (commands.cpp)
// Binds every command id of the module to its handler.
void bind_commands();
// The module's bars, groups and menu.
void build_bars();
// The command-level state that ends with the module (parameter fields, the
// context menu's check mark).
void leave_commands();

// ---------------------------------------------------------------- module state words (input.cpp)
// The action state the drawing module works with: 0 none, 1 a zoom box of
// the view, 3 a pan of the view, 10 a rubber line, 13 a polygon, 8 any
// other pick of the module.
int action_state();
// The view state a middle-button pan interrupted (-100 none).
int pending_view_state();
void set_pending_view_state(int s);
// The pick-context item the context menu showed checked last (0 none).
int checked_pick_item();
// The view command a middle-button release resumes for an interrupted
// state (0 none).
int resume_command(int state);
// The height of the bevel's angle texts (negative: not computed yet).
float bevel_cached_real();
void set_bevel_cached_real(float v);
// The text of a command or menu item: the message of that number, else the
// first part of its tool tip, else the fallback.
std::u16string item_text(int id, const char16_t* fallback);

// ---------------------------------------------------------------- editing (edit.cpp)
// The offset remembered between offset commands, in millimetres (0 until the
// first offset).
float remembered_offset();
void set_remembered_offset(float mm);
// The drawing kit (lines, boxes, circles, arcs, slots, points, fillets,
// verify): registered with the core when the module binds its commands.
void register_draw_kit();
// The bar of the symbol commands (Place Symbol, Place Lead Symbol, Explode),
// shown when Create's Symbol is chosen.
void show_symbol_bar();
// The radius the circle, slot and fillet commands start from (mm).
void set_draw_radius(float mm);
// The inch factors of the editing commands: inches to millimetres and back.
constexpr double kMmPerInch = 25.40009983255238;
constexpr float kInchPerMm = 0.0393699f;

}  // namespace drawmod
