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
#include <vector>
// The module ids in the order the Module menu and the module bar list them.
std::vector<int> vx_module_ids();

// Lesson playback: the screen point of a command's entry in a menu bar. A
// top-level entry answers its title on the bar; an entry of a pull-down menu
// answers where it lies once its menu (and the menus above it) opens below
// its title, a sub-menu to the right of its parent entry. 1 with the point,
// 0 when no shown entry of the bar runs the command (point untouched).
class QMenuBar;
int vx_menu_play_point(QMenuBar* bar, int id, float point[2]);
// The same on the frame's menu bar.
int mbm_get_menu_play_point(int id, int position, float point[2]);
// Lesson playback shows the way to a command: the menus leading to its entry
// open and the entry is highlighted (false when no shown entry runs it);
// vx_close_menu_bar closes whatever menu of the bar is open.
bool vx_open_menu_to(QMenuBar* bar, int id);
void vx_close_menu_bar(QMenuBar* bar);
