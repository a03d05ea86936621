// Menus built from tables (the program has no resource files), with their
// texts taken from the menu language file by menu id, or written out in the
// capture mode of dialog and menu texts.
#pragma once
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vexo_types.h"

class QMenu;
class QAction;

// One row of a menu table. A Popup row opens a sub-menu that an End row
// closes; Item rows carry a command id.
struct MenuEntry {
  enum Kind { Item, Separator, Popup, End };
  Kind kind;
  int id;
  const char16_t* text;
};

class VexoMenu {
 public:
  VexoMenu();
  ~VexoMenu();
  VexoMenu(const VexoMenu&) = delete;
  VexoMenu& operator=(const VexoMenu&) = delete;

  // The menu tables of the program, by menu id.
  static void RegisterMenu(int menu_id, std::vector<MenuEntry> table);
  static bool HasMenu(int menu_id);

  // Builds the menu of an id as a new menu bar. False (and nothing changes)
  // when there is no such menu or its table is broken.
  bool LoadMenu(int menu_id);
  // The menu bar built last; TakeMenu hands it to a window, which owns it.
  QMenuBar* GetMenu() const { return bar_; }
  QMenuBar* TakeMenu();
  int GetMenuId() const { return menu_id_; }
  // Drops the menu bar this object still owns.
  void DestroyMenu();

  // Replaces the texts of the built menu by those of its section in the menu
  // language file; rows without a text there keep the table's text.
  bool SetMenuTextFile(int menu_id);
  // Capture mode: writes the texts of the built menu as its section of the
  // capture file "MENU_CAP.VXO" in the User folder (a section written before
  // is replaced). False when the file cannot be written (the old one stays).
  bool SaveMenuTextFile(int menu_id);

  // The action of a command id in the built menu (null when none).
  QAction* FindAction(int id) const;
  // Every row as "id text" or "#path text" for popups, in menu order.
  std::vector<std::pair<std::u16string, std::u16string>> Rows() const;

  // Called with the command id when an item is chosen / hovered.
  std::function<void(int)> onCommand;
  std::function<void(int)> onHover;

 private:
  QMenuBar* bar_ = nullptr;  // owned until TakeMenu
  QPointer<QMenuBar> built_;  // the last built bar, also after TakeMenu
  int menu_id_ = 0;
};

VX_BEGIN_C
// 1 while the texts of dialogs and menus are captured instead of translated.
int get_write_flag(void);
void set_write_flag(int on);
VX_END_C
