// The program's menus as tables (menu id -> rows) and the menu of each module
// index (module id - 2102).
#pragma once

// Number of entries of the module menu table (indices 0..21).
#define VX_MENU_TABLE_SIZE 22
// Menu id of a module index; 0 when the module has no menu of its own or the
// index lies outside the table.
int vx_menu_of_index(unsigned index);
// Registers every menu table of the program with widgetkit's VexoMenu.
void vx_register_menus();
#include <string>
// The name of a module id as the Module menu shows it ("" for other ids).
std::u16string vx_module_name(int id);
