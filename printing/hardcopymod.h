// The print module (APP_PRINT): shows the current nested plate with its part
// names, lets the user place the names, and prints the plate or the zoomed
// section with its title block. The library's module object registers with
// the core when the library loads.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library.
void Print(void);

// Enters the module (also the batch module's entry).
int app_print(void);
// Makes the part-name block, or takes over the one kept from order printing.
void PrintFunctionInit(void);
// Builds the screen: the plate, its cutting path and the part names; with
// new_block the names get their first placement.
void PrintArrangeScreen(int new_block);
// Leaves the module; *next is the module entered next, set to -1.
void PrintExit(int* next);
// Redraws the module's drawing.
void print_rfs(void);
// The module's bars (arguments not read); 1, or 0 when a group failed.
int gui_win_print_selector(int a, int b, int c);
// File commands 12001..12008 and Part commands 12016..12023: 1 handled.
int prn_file_init_actions(int id);
int prn_part_init_actions(int id);
// The right-button menu at a world point.
void mb3_print_cb(float x, float y);
// The part-name arrays the drawing uses: cleared (answers 0), or set to the
// four arrays with the mark-text flag (answers the flag pointer).
int free_nsize_addr(void);
int* set_nsize_addr(float* heights, float* angles, float* xs, float* ys, int* mark_text);
// Name placing commands 9015, 9017..9021: 1 handled.
int move_prn_name(int id);
int UndoNameCB(int id);
void _PrintMouseMove(float x, float y);

// The part-name block is owned here. Order printing borrows it (it reads
// the count and the arrays) and gives it back by calling this when it is
// left towards a module other than the print module.
void prn_release_name_block(void);
VX_END_C

#ifdef __cplusplus
#include <string>
namespace prn {
// Registers the module object with the core again (after the core forgot
// its modules).
void register_print_module();
// The part-name block: one allocation of (n + 10) x 4 floats, array k
// (height, angle, x, y) at k * (n + 10); n is kept with it.
struct NameBlock {
  int n = 0;
  float* data = nullptr;
  float* array(int k) const { return data ? data + size_t(k) * size_t(n + 10) : nullptr; }
};
// The block, or null.
const NameBlock* name_block();
// Whether the colour output is chosen (menu 12007 checked).
bool colour_print();
// Whether the mark texts are shown.
int mark_text_flag();
// Text of placement i's name: its unique part's name, upper-cased ("" for
// a group placement or out of range).
std::u16string placement_name(int i);
}  // namespace prn
#endif
