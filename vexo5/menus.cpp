// Menu tables. The texts here are the English defaults; the shown texts come
// from the menu language file, section "$$MENU <menu id>" (see MENU_EN.VXO).
#include "menus.h"

#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "mainfrm.h"
#include "module_ids.h"
#include "vexomenu.h"

namespace {

using E = MenuEntry;

// Indexed by module id minus 2102, so the order of the rows is the contract: Geocut, id 2112,
// gives index 10 and menu 5278. A new row can only go in at the place its module id dictates,
// because inserting one earlier would shift each later module to another's menu. Zero stands for a
// module without a menu. Two indexes may share one menu, as 1 and 18 do with 5271.
const int kMenuOfIndex[VX_MENU_TABLE_SIZE] = {
    100,   // 0 Start: the main menu
    5271,  // 1 Geometry
    5284,  // 2 Dimension
    5277,  // 3 Model
    5279,  // 4 Order
    5281,  // 5 Nest
    5275,  // 6 Cut
    5280,  // 7 NC
    5285,  // 8 Print
    5286,  // 9 Plates
    5278,  // 10 Geocut
    5276,  // 11 User
    5282,  // 12 Post
    5287,  // 13 Autord
    5288,  // 14 Query
    5283,  // 15 Info
    5289,  // 16 Bevel
    0,     // 17 Tubes: no menu of its own
    5271,  // 18 Shapes: the Geometry menu
    0,     // 19 Directions
    5290,  // 20 order printing
    5273,  // 21 no module; the program holds no menu 5273
};

// The modules as the Module menu and the module bar both list them.
const std::vector<MenuEntry>& module_entries() {
  // Built once, on the first call, and then shared by the menu builders, vx_module_name and
  // vx_module_ids, so a module added here turns up in all of them. Id 2120 has no row, and 2122
  // stands before 2121, so a row's position is not its index in kMenuOfIndex.
  static const std::vector<MenuEntry> items{
      {E::Item, 2102, u"Start"},    {E::Item, 2103, u"Geometry"},       {E::Item, 2104, u"Dimension"},
      {E::Item, 2105, u"Model"},    {E::Item, 2106, u"Order"},          {E::Item, 2107, u"Nest"},
      {E::Item, 2108, u"Cut"},      {E::Item, 2109, u"NC"},             {E::Item, 2110, u"Print"},
      {E::Item, 2111, u"Plates"},   {E::Item, 2112, u"Geocut"},         {E::Item, 2113, u"User"},
      {E::Item, 2114, u"Post"},     {E::Item, 2115, u"Autord"},         {E::Item, 2116, u"Query"},
      {E::Item, 2117, u"Info"},     {E::Item, 2118, u"Bevel"},          {E::Item, 2119, u"Tubes"},
      {E::Item, 2122, u"Order printing"}, {E::Item, 2121, u"Directions"},
  };
  // The reference stays valid until the program ends, since the vector is a function static, so
  // callers may iterate over it without a copy.
  return items;
}

// Returns the Module pop-up as a complete piece, from its Popup row to the matching End, so a
// builder can splice it in between two other pop-ups. Splicing it inside an open pop-up would make
// it a sub-menu there.
std::vector<MenuEntry> module_popup() {
  std::vector<MenuEntry> r{{E::Popup, 0, u"Module"}};
  r.insert(r.end(), module_entries().begin(), module_entries().end());
  // Closes the Popup row pushed first. Without it, whatever the caller appends next would fall
  // inside the Module pop-up.
  r.push_back({E::End, 0, nullptr});
  return r;
}

// A menu is a flat list in which Popup opens a level and End closes the innermost open one; Item
// and Separator rows belong to the level open at that point. Preferences shows the nesting: its
// three inner pop-ups each have their own End, and the last End of the list closes Preferences
// itself. Each Popup therefore needs exactly one End.
std::vector<MenuEntry> main_menu() {
  std::vector<MenuEntry> m{
      {E::Popup, 0, u"File"},        {E::Item, 11251, u"Config"}, {E::Item, 11252, u"Tutor"},
      {E::Item, 11262, u"Script Events"},
      {E::Separator, 0, nullptr},    {E::Item, 2101, u"Exit"},    {E::End, 0, nullptr},
  };
  auto mod = module_popup();
  // Put in before the rest is appended, because the order of the rows is the order of the titles:
  // Module comes second, right after File.
  m.insert(m.end(), mod.begin(), mod.end());
  const std::vector<MenuEntry> rest{
      {E::Popup, 0, u"&View"},
      {E::Item, 59392, u"&Toolbar"},
      {E::Item, 59393, u"&Status Bar"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"&Help"},
      {E::Item, 501, u"Log file"},
      {E::Item, 502, u"Explain\tF1"},
      {E::Separator, 0, nullptr},
      {E::Item, 57664, u"&About Vexo..."},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"Preferences"},
      {E::Popup, 0, u"Background color"},
      {E::Item, 11256, u"White"},
      {E::Item, 11257, u"Light Gray"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"Start Picture"},
      {E::Item, 11258, u"Parts"},
      {E::Item, 11259, u"Sea"},
      {E::Item, 11260, u"Boat"},
      {E::Item, 11261, u"Tank"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"Mouse Buttons"},
      {E::Item, 1201, u"Midle for Pan"},
      {E::Item, 1202, u"Middle for Functions"},
      {E::End, 0, nullptr},
      {E::End, 0, nullptr},
  };
  m.insert(m.end(), rest.begin(), rest.end());
  return m;
}

// A module's menu: its commands come with the module; until then it offers
// Exit, the way to the other modules and About.
std::vector<MenuEntry> module_menu() {
  // This same list is registered under thirteen menu ids, so a command added here would appear in
  // the menus of all those modules.
  std::vector<MenuEntry> m{{E::Popup, 0, u"File"}, {E::Item, 2101, u"Exit"}, {E::End, 0, nullptr}};
  auto mod = module_popup();
  m.insert(m.end(), mod.begin(), mod.end());
  const std::vector<MenuEntry> help{
      {E::Popup, 0, u"&Help"}, {E::Item, 57664, u"&About Vexo..."}, {E::End, 0, nullptr}};
  m.insert(m.end(), help.begin(), help.end());
  return m;
}

// The Geocut module's menu: its cut or mark choice and kerf side carry check
// marks; the commands of its bars are there too.
std::vector<MenuEntry> geocut_menu() {
  // The geocut files and the NC output, as on bars 26 and 34.
  std::vector<MenuEntry> m{{E::Popup, 0, u"File"},
                           {E::Item, 10423, u"Retrieve Geometry"},
                           {E::Item, 10424, u"Retrieve Geocut File"},
                           {E::Item, 10425, u"Save Geocut File"},
                           {E::Item, 10426, u"Delete Geocut File"},
                           {E::Item, 10427, u"Display Geocut File"},
                           {E::Separator, 0, nullptr},
                           {E::Item, 10438, u"Create NC File"},
                           {E::Item, 10439, u"Display NC File"},
                           {E::Item, 10440, u"Display ASCII"},
                           {E::Separator, 0, nullptr},
                           {E::Item, 2101, u"Exit"},
                           {E::End, 0, nullptr}};
  auto mod = module_popup();
  m.insert(m.end(), mod.begin(), mod.end());
  // These rows give just a kind, an id and a text, with no check state. A change of a mark is
  // reported by command id, through CMainFrame::menuCheckChanged, so the ids have to stay as they
  // are even if the rows are moved or reworded.
  const std::vector<MenuEntry> rest{
      {E::Popup, 0, u"Geocut"},
      {E::Item, 10371, u"Cut"},
      {E::Item, 10372, u"Mark"},
      {E::Separator, 0, nullptr},
      {E::Item, 10211, u"Kerf Left"},
      {E::Item, 10212, u"Kerf Right"},
      {E::Item, 10213, u"Kerf None"},
      {E::Item, 483, u"Leads"},
      {E::Separator, 0, nullptr},
      {E::Item, 10375, u"Restart Cutting"},
      {E::Item, 10376, u"Start Point"},
      {E::Item, 10377, u"Change Sequence"},
      {E::Item, 10378, u"Modify: Delete Cuts"},
      {E::Separator, 0, nullptr},
      {E::Item, 10404, u"Import"},
      {E::Item, 10405, u"Undo"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"&Help"},
      {E::Item, 57664, u"&About Vexo..."},
      {E::End, 0, nullptr},
  };
  m.insert(m.end(), rest.begin(), rest.end());
  return m;
}

// The Geometry module's menu (also the Shapes module's): its commands by
// group, the pick contexts and the view.
std::vector<MenuEntry> geometry_menu() {
  std::vector<MenuEntry> m{
      {E::Popup, 0, u"File"},
      {E::Item, 701, u"Save Part In Model\tV"},
      {E::Item, 702, u"Retrieve Part From Model"},
      {E::Item, 2203, u"New Part"},
      {E::Separator, 0, nullptr},
      {E::Item, 406, u"Import"},
      {E::Item, 407, u"Export"},
      {E::Separator, 0, nullptr},
      {E::Item, 373, u"New Model"},
      {E::Separator, 0, nullptr},
      {E::Item, 2101, u"Exit"},
      {E::End, 0, nullptr},
  };
  auto mod = module_popup();
  m.insert(m.end(), mod.begin(), mod.end());
  // Texts repeat between the pop-ups, so only the id tells the commands apart: "Point" is 901
  // under Create, 1507 under Delete and 7002 under Verify.
  const std::vector<MenuEntry> rest{
      {E::Popup, 0, u"Create"},
      {E::Item, 901, u"Point"},
      {E::Item, 902, u"Line"},
      {E::Item, 903, u"Arc"},
      {E::Item, 904, u"Box"},
      {E::Item, 905, u"Corner"},
      {E::Item, 906, u"Ellipse"},
      {E::Item, 907, u"Polyline"},
      {E::Item, 908, u"Spline"},
      {E::Item, 909, u"Symbol"},
      {E::Item, 910, u"Shapes"},
      {E::Item, 911, u"Text"},
      {E::Item, 912, u"Bevel"},
      {E::Item, 913, u"Pre-cut"},
      {E::Separator, 0, nullptr},
      {E::Item, 1702, u"Horizontal Line"},
      {E::Item, 1703, u"Vertical Line"},
      {E::Item, 1302, u"Circle by Centre and Point"},
      {E::Item, 1303, u"Arc by Three Points"},
      {E::Item, 1304, u"Arc by Centre, Start and End"},
      {E::Item, 1312, u"Slot"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"Modify"},
      {E::Item, 9015, u"Undo\tCtrl+Z"},
      {E::Separator, 0, nullptr},
      {E::Item, 1001, u"Relocate"},
      {E::Item, 1004, u"Origin"},
      {E::Item, 1005, u"Scale"},
      {E::Item, 1006, u"Offset"},
      {E::Item, 1007, u"Chain"},
      {E::Item, 1008, u"Break into Points"},
      {E::Item, 1009, u"Gap"},
      {E::Item, 1010, u"Bridge"},
      {E::Separator, 0, nullptr},
      {E::Item, 2001, u"Stretch In"},
      {E::Item, 2002, u"Stretch Elongate"},
      {E::Item, 9016, u"Trim"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"Delete"},
      {E::Item, 1501, u"In Box"},
      {E::Item, 1502, u"In Polygon"},
      {E::Item, 1503, u"Out of Box"},
      {E::Item, 1504, u"Out of Polygon"},
      {E::Item, 1505, u"Only in Box"},
      {E::Item, 1506, u"Only in Polygon"},
      {E::Separator, 0, nullptr},
      {E::Item, 1507, u"Point"},
      {E::Item, 1508, u"All Points"},
      {E::Item, 1509, u"Chain"},
      {E::Item, 1510, u"All"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"Pick"},
      {E::Item, 2301, u"Indicate"},
      {E::Item, 2302, u"Node"},
      {E::Item, 2303, u"Key-in"},
      {E::Item, 2304, u"Mid Curve"},
      {E::Item, 2305, u"Centre"},
      {E::Item, 2306, u"End Curve"},
      {E::Item, 2307, u"Near Curve"},
      {E::Item, 2308, u"Given Point"},
      {E::Item, 2309, u"Intersection"},
      {E::Item, 2310, u"Delta"},
      {E::Item, 2311, u"Corner"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"View"},
      {E::Item, 652, u"Full Screen"},
      {E::Item, 651, u"Zoom"},
      {E::Item, 654, u"Previous Screen"},
      {E::Item, 655, u"Double Scale"},
      {E::Item, 656, u"Half Scale"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"Verify"},
      {E::Item, 7002, u"Point"},
      {E::Item, 7003, u"Distance"},
      {E::Item, 7004, u"Arc"},
      {E::Item, 7005, u"Length"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"&Help"},
      {E::Item, 502, u"Explain\tF1"},
      {E::Item, 57664, u"&About Vexo..."},
      {E::End, 0, nullptr},
  };
  m.insert(m.end(), rest.begin(), rest.end());
  return m;
}

// The Bevel module's menu: the spline commands of a shown graph (also in
// its right-button menu).
std::vector<MenuEntry> bevel_menu() {
  std::vector<MenuEntry> m{{E::Popup, 0, u"File"}, {E::Item, 2101, u"Exit"}, {E::End, 0, nullptr}};
  auto mod = module_popup();
  m.insert(m.end(), mod.begin(), mod.end());
  // Two pop-ups in one list: the End after the spline commands closes Spline before Help opens,
  // which keeps Help a title of its own.
  const std::vector<MenuEntry> rest{
      {E::Popup, 0, u"Spline"},  {E::Item, 9014, u"Edit Spline"},   {E::Item, 9013, u"End Spline"},
      {E::End, 0, nullptr},      {E::Popup, 0, u"&Help"},           {E::Item, 57664, u"&About Vexo..."},
      {E::End, 0, nullptr},
  };
  m.insert(m.end(), rest.begin(), rest.end());
  return m;
}

// The Plates module's menu: the list shown carries a check mark.
std::vector<MenuEntry> plates_menu() {
  std::vector<MenuEntry> m{{E::Popup, 0, u"File"}, {E::Item, 2101, u"Exit"}, {E::End, 0, nullptr}};
  auto mod = module_popup();
  m.insert(m.end(), mod.begin(), mod.end());
  const std::vector<MenuEntry> rest{
      {E::Popup, 0, u"Plates"},
      {E::Item, 12224, u"Plates"},
      {E::Item, 12225, u"Remnants"},
      {E::Separator, 0, nullptr},
      {E::Item, 12233, u"Attributes"},
      {E::Item, 12234, u"Quantity"},
      {E::Item, 12236, u"Delete"},
      {E::Item, 12237, u"New Plate"},
      {E::Item, 12235, u"Info List"},
      {E::End, 0, nullptr},
      {E::Popup, 0, u"&Help"},
      {E::Item, 57664, u"&About Vexo..."},
      {E::End, 0, nullptr},
  };
  m.insert(m.end(), rest.begin(), rest.end());
  return m;
}

}  // namespace

// Gives the built-in English name, not the text from the language file. Shapes is answered first
// because the module list has no row named so; an id found in neither place gives an empty string.
// The conversion from e.text relies on each module row having a text, so a Separator or End row
// must not be added to that list.
std::u16string vx_module_name(int id) {
  if (id == APP_SHAPES) return u"Shapes";
  for (const MenuEntry& e : module_entries())
    if (e.id == id) return e.text;
  return u"";
}

// The ids come in the order of the Module menu, which is not purely ascending and has a gap. The
// position in the result must not be used as a menu index: position 18 holds 2122, whose index is
// 2122 - 2102 = 20.
std::vector<int> vx_module_ids() {
  std::vector<int> ids;
  for (const MenuEntry& e : module_entries()) ids.push_back(e.id);
  return ids;
}

// The unsigned parameter lets one comparison cover both ends: a module id below 2102 wraps to a
// huge index and gives 0, like an index past the table. A nonzero result does not prove that the
// menu is registered, as index 21 gives 5273, which vx_register_menus does not register.
int vx_menu_of_index(unsigned index) { return index < VX_MENU_TABLE_SIZE ? kMenuOfIndex[index] : 0; }

void vx_register_menus() {
  VexoMenu::RegisterMenu(100, main_menu());
  // These modules share the plain menu, each id getting its own freshly built list. When one of
  // them receives a builder of its own, take its id out of this loop so that it is not registered
  // twice.
  for (int id : {5275, 5276, 5277, 5279, 5280, 5281, 5282, 5283, 5284, 5285, 5287, 5288, 5290})
    VexoMenu::RegisterMenu(id, module_menu());
  VexoMenu::RegisterMenu(5289, bevel_menu());
  // One registration serves both Geometry and Shapes, because kMenuOfIndex sends indexes 1 and 18
  // to this id.
  VexoMenu::RegisterMenu(5271, geometry_menu());
  VexoMenu::RegisterMenu(5278, geocut_menu());
  VexoMenu::RegisterMenu(5286, plates_menu());
  // The pop-up menu of the side panes (loaded by no one yet).
  VexoMenu::RegisterMenu(5272, {{E::Popup, 0, u"Pane"},
                                {E::Item, 4001, u"Delete"},
                                {E::Item, 4002, u"Display"},
                                {E::Item, 4003, u"Rename"},
                                {E::Item, 4004, u"Properties"},
                                {E::End, 0, nullptr}});
}

// ---------------------------------------------------------------- play points of menu entries

namespace {

// The entry of the command in the menu (depth first, shown entries only);
// `path` receives the sub-menu entries leading to it, outermost first.
QAction* find_entry(QMenu* menu, int id, std::vector<QAction*>& path) {
  for (QAction* a : menu->actions()) {
    // Hidden entries are skipped together with everything below them, so a command in a hidden
    // sub-menu counts as not found. Disabled entries are still considered.
    if (!a->isVisible() || a->isSeparator()) continue;
    if (QMenu* sub = a->menu()) {
      // Pushed before the descent and popped when it fails, so after a miss `path` is just as the
      // caller passed it. After a hit it keeps the chain of sub-menu entries, without the found
      // entry itself.
      path.push_back(a);
      if (QAction* hit = find_entry(sub, id, path)) return hit;
      path.pop_back();
    } else if (a->data().toInt() == id) {
      return a;
    }
  }
  return nullptr;
}

}  // namespace

// Finds the screen point at the middle of a command's entry by adding up menu geometry, without
// opening any menu. Returns 1 with the point filled in, or 0 with `point` left untouched. When
// several entries carry the id, the first one with a usable rectangle under each title in turn
// decides.
int vx_menu_play_point(QMenuBar* bar, int id, float point[2]) {
  if (!bar || !point) return 0;
  for (QAction* top : bar->actions()) {
    if (!top->isVisible() || top->isSeparator()) continue;
    const QRect title = bar->actionGeometry(top);
    if (!top->menu()) {
      // A title without a pull-down is itself the command, so its own centre is the target. An
      // empty rectangle offers no place to aim at, and the search moves on.
      if (top->data().toInt() != id || title.isEmpty()) continue;
      const QPoint p = bar->mapToGlobal(title.center());
      point[0] = float(p.x());
      point[1] = float(p.y());
      return 1;
    }
    // The title takes slot 0, so the sub-menu entries found below it start at 1, where the loop
    // over `path` begins.
    std::vector<QAction*> path{top};
    QAction* entry = find_entry(top->menu(), id, path);
    if (!entry || title.isEmpty()) continue;
    // The pull-down opens below the title; each sub-menu to the right of
    // the entry that opens it, level with that entry.
    QPoint origin = bar->mapToGlobal(title.bottomLeft() + QPoint(0, 1));
    QMenu* menu = top->menu();
    // Each pass moves `origin` to the top left corner of the next sub-menu. QRect's right and
    // bottom are the last pixels inside, hence the added 1. With a title at (0,0) sized 40 by 22,
    // the pull-down starts at (0,22); a sub-menu entry at (1,50) sized 120 by 20 moves that to
    // (121,72). An entry at (1,1) sized 100 by 20 has its centre at (50,10), giving (171,82)
    // relative to the bar.
    for (size_t i = 1; i < path.size(); ++i) {
      const QRect r = menu->actionGeometry(path[i]);
      origin += QPoint(r.right() + 1, r.top());
      menu = path[i]->menu();
    }
    const QRect r = menu->actionGeometry(entry);
    // The entry exists but has no area here, so the remaining titles are tried before giving up.
    if (r.isEmpty()) continue;
    const QPoint p = origin + r.center();
    point[0] = float(p.x());
    point[1] = float(p.y());
    return 1;
  }
  return 0;
}

// Highlights the way to a command without triggering it. Nothing on the bar is touched until the
// entry is found, so a false result leaves the bar as it was. Unlike vx_menu_play_point, it passes
// over titles without a pull-down, so a command sitting directly on the bar gives false.
bool vx_open_menu_to(QMenuBar* bar, int id) {
  if (!bar) return false;
  for (QAction* top : bar->actions()) {
    if (!top->isVisible() || !top->menu()) continue;
    std::vector<QAction*> path{top};
    QAction* entry = find_entry(top->menu(), id, path);
    if (!entry) continue;
    bar->setActiveAction(top);
    QMenu* menu = top->menu();
    // Works from the outside in: each menu gets its active entry before the step into the sub-menu
    // which that entry leads to. The command's own entry is set last, in the innermost menu.
    for (size_t i = 1; i < path.size(); ++i) {
      menu->setActiveAction(path[i]);
      menu = path[i]->menu();
    }
    menu->setActiveAction(entry);
    return true;
  }
  return false;
}

// Hides the pull-downs that are showing and then clears the active title, which would otherwise
// stay highlighted. A null bar is accepted and does nothing.
void vx_close_menu_bar(QMenuBar* bar) {
  if (!bar) return;
  for (QAction* top : bar->actions())
    if (QMenu* m = top->menu(); m && m->isVisible()) m->hide();
  bar->setActiveAction(nullptr);
}

int mbm_get_menu_play_point(int id, int /*position*/, float point[2]) {
  CMainFrame* f = GetMainFrame();
  // The frame's menu widget need not be a QMenuBar; if it is absent or of another class, the cast
  // gives null and vx_menu_play_point answers 0, the same result as before the frame exists. The
  // position argument has no influence.
  return f ? vx_menu_play_point(qobject_cast<QMenuBar*>(f->menuWidget()), id, point) : 0;
}
