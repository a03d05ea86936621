#include "hardcopymod.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "orddraw.h"
#include "ordflat.h"
#include "ordlife.h"
#include "outlines.h"
#include "planekit.h"
#include "plates.h"
#include "prefkit.h"
#include "partnames.h"
#include "printinfo.h"
#include "printpicture.h"
#include "printsheet.h"
#include "viewkit.h"

namespace prn {
void names_draw_all();
void names_reset_state();
}  // namespace prn
extern "C" int prn_name_command(int id);
void prn_name_follow(float x, float y);

namespace {

// Module statics.
struct State {
  prn::NameBlock block;
  int new_block = 0;
  float* arrays[4] = {nullptr, nullptr, nullptr, nullptr};
  int mark_text = 0;
  int display_order = 0;
  bool colour = true;        // 12007 checked, else 12008
  bool mark_menu_on = true;  // 12016 checked, else 12017
  std::u16string order_name;
  std::u16string last_pdf;  // the PDF file the last print went to
};
State& st() {
  static State s;
  return s;
}

bool screen_shown() {
  int a = 0, b = 0;
  if (!otordf(&a, &b)) return true;
  return b != 0 || a == 0;
}

bool arrays_ok() { return st().arrays[0] && st().arrays[1] && st().arrays[2] && st().arrays[3]; }

void free_block() {
  free_nsize_addr();
  utl_free(st().block.data);
  st().block = prn::NameBlock{};
  krn_set_application_data(nullptr);
  krn_set_data_for_app(APP_PRINTORD, nullptr);
}

// The limits of the nested plate: the plate outline and every placement.
bool plate_limits(float box[4]) {
  if (!ord_is_order()) return false;
  bool any = false;
  box[0] = box[1] = 1e30f;
  box[2] = box[3] = -1e30f;
  auto add = [&](float x0, float y0, float x1, float y1) {
    box[0] = std::min(box[0], x0);
    box[1] = std::min(box[1], y0);
    box[2] = std::max(box[2], x1);
    box[3] = std::max(box[3], y1);
    any = true;
  };
  int n = ord_get_nopl();
  if (n > 1 && n <= VX_MAX_FILE_COUNT) {
    std::vector<RealPoint> plate(size_t(n) + 10);
    float a, b, c, d;
    int count = 0;
    ord_getoplP(plate.data(), &count, &a, &b, &c, &d);
    float pb[4];
    geo_partbox(plate.data(), std::min(count, n), &pb[0], &pb[1], &pb[2], &pb[3]);
    if (pb[0] <= pb[2]) add(pb[0], pb[1], pb[2], pb[3]);
  }
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    float x0, y0, x1, y1;
    ord_getpin_lim(i, 0, &x0, &y0, &x1, &y1);
    if (x1 >= x0 && y1 >= y0) add(x0, y0, x1, y1);
  }
  return any;
}

void draw_picture() {
  ord_draw_order();
  prn::draw_mark_texts(st().mark_text);
  prn::names_draw_all();
}

// The menu's check marks follow the colour mode and the mark texts.
void show_checks() {
  mbm_check_menu_item(12007, st().colour ? 1 : 0);
  mbm_check_menu_item(12008, st().colour ? 0 : 1);
  mbm_check_menu_item(12016, st().mark_menu_on ? 1 : 0);
  mbm_check_menu_item(12017, st().mark_menu_on ? 0 : 1);
}

void show_title_bars(int width = 0);
void hide_title_bars();

class PrintModule : public AppModule {
 public:
  int appEnter(int) override { return app_print(); }
  void appArrange() override { PrintArrangeScreen(1); }
  void fullScreen() override {
    float box[4];
    if (st().display_order && plate_limits(box)) {
      cg_align(box, 0.05f);
      print_rfs();
    } else {
      AppModule::fullScreen();
    }
  }
  void appFunctionInit(int) override { PrintFunctionInit(); }
  int appExit(int* next) override {
    save_screen(-1);
    PrintExit(next);
    return 0;
  }
  void appRefresh() override { print_rfs(); }
  // The title bars follow the view's width.
  void appSize(int cx, int) override {
    if (st().display_order && ord_is_order() && cx > 0) show_title_bars(cx);
  }
  void setRC() override { set_RC("hardcopymod"); }
  void getAppBars(int ids[], int* count) override {
    if (ids) {
      ids[0] = 23;
      ids[1] = 27;
    }
    if (count) *count = 2;
  }
  int saveWork() override {
    if (ord_inq_npart() > 0 && ord_inq_nparts() != 0 && ord_get_nopl() > 0) return wrorder(0, APP_PRINT) == WRORDER_WRITTEN;
    return 0;
  }
  const char* getRC() override { return "hardcopymod"; }
  void appDlgs() override {}
};

PrintModule& module0() {
  static PrintModule m;
  return m;
}

void register_module() { krn_add_app_cb(APP_PRINT, [] { changeCurApp(&module0()); }); }

const bool g_registered = [] {
  register_module();
  return true;
}();

void print_down(float x, float y, int button) {
  if (button == 3) {
    mb3_print_cb(x, y);
    krn_set_current_context_cursor_loc(x, y);
    return;
  }
  ViewMouseDown(x, y, button);
}

void print_up(float x, float y, int button) { ViewMouseUp(x, y, button); }

void print_key(float x, float y, int key) {
  if (key == 26) {
    gui_exec_msg(9015);
    return;
  }
  if (std::strchr("CDIPSXcdipsx", key) && key < 128 && key > 0) return;
  if (key == 1113) {
    save_current_file();
  }
  ViewMouseChar(x, y, key);
}

void print_wheel(float x, float y, int delta) { ViewMouseWheel(x, y, delta); }

void bind_commands() {
  for (int id = 12001; id <= 12008; ++id) mbm_add_item_to_table(id, prn_file_init_actions);
  for (int id = 12016; id <= 12023; ++id) mbm_add_item_to_table(id, prn_part_init_actions);
  for (int id = 9017; id <= 9021; ++id) mbm_add_item_to_table(id, move_prn_name);
  mbm_add_item_to_table(9015, UndoNameCB);
  for (int id : {602, 604, 605, 607, 608, 609}) mbm_add_item_to_table(id, view_init_actions);
}

std::u16string upper(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return s;
}

// The title bars of an earlier visit (the module's own only).
void hide_title_bars() {
  for (int bar : {38, 9, 15, 39})
    if (GuiToolBar* b = sessionMgr::GetDialogBarById(bar); b && b->owner() == APP_PRINT) gui_remove_bar(bar);
}

// The four title bars: the title texts of the printout (no range mark),
// their fields sized to the drawing view's width (0: as it is now).
void show_title_bars(int width) {
  auto t = prn::title_texts(prn::gather_title_inputs(), false);
  // The information line shows while the order has no entries of its own.
  if (ord_is_order() && ord_inq_nentry() >= 1) t[12].clear();
  int W = width, H = 0;
  if (W <= 0) cg_inq_screen(&W, &H);
  int U = std::max(200, W - W / 20) / 8;  // in characters
  struct Field {
    int bar;
    std::u16string text;
    int width;
  };
  const Field fields[] = {{38, t[0], U / 6},  {38, t[1], U / 3},  {38, t[2], U / 6},  {9, t[3], U / 6},
                          {9, t[4], U / 6},   {9, t[5], U / 4},   {9, t[6], U / 6},   {15, t[7], 3 * U / 5},
                          {15, t[8], 3 * U / 10}, {39, t[10], U / 7}, {39, t[11], U / 7}, {39, t[12], 4 * U / 7}};
  const struct {
    int bar;
    long caption;
  } bars[] = {{38, 101019}, {9, 101002}, {15, 101007}, {39, 101012}};
  for (const auto& b : bars) gui_exec_group(GetVexoMessage(b.caption), 1, b.bar, "5101", 0, 0, -1, 0);
  int pos[64] = {};
  for (const Field& f : fields) {
    int p = ++pos[f.bar];
    gui_bar_ex_add_static(f.bar, p, std::max(1, f.width), 1);
    // A bar made earlier takes the widths of the view as it is now.
    if (GuiToolBar* b = sessionMgr::GetDialogBarById(f.bar))
      if (GuiBarItem* it = b->field(GuiBarItem::Static, p)) it->width = std::max(1, f.width);
    std::u16string s = upper(f.text);
    gui_bar_ex_set_static_text(f.bar, p, reinterpret_cast<const wchar16*>(s.c_str()));
  }
}

}  // namespace

namespace prn {
void register_print_module() { register_module(); }
const NameBlock* name_block() { return st().block.data ? &st().block : nullptr; }
bool colour_print() { return st().colour; }
int mark_text_flag() { return st().mark_text; }
}  // namespace prn

namespace {

// The information record asks for its texts on entering the module: after
// a short pause under the busy cursor (the screen settles first), the
// information input dialog over the kept screen.
void ask_information() {
  const KrnInfoStruct* info = getInfoStruct();
  if (!info || !info->input_request) return;
  BeginWait();
  utl_pause(1000);
  EndWait();
  save_screen(0);
  GetInfoInputDlg();
  save_screen(2);
}

}  // namespace

extern "C" {

void Print(void) { (void)g_registered; }

int app_print(void) {
  (void)g_registered;
  State& s = st();
  s.display_order = 0;
  krn_set_curr_msg(GetVexoMessage(20008));
  clear_gui_buttons();
  // The order's changed mark is kept: changes of the previous module are
  // still written when the module is left.
  bool shown = screen_shown();
  gui_start_dialog(GetVexoMessage(206), APP_PRINT, _PrintMouseMove, print_down, print_up, nullptr, print_key,
                   print_wheel);
  int a = 0, b = 0;
  bool batch = otordf(&a, &b) != 0;
  if (batch) cg_erase_wind(0);
  if (shown) {
    bind_commands();
    gui_win_print_selector(0, 0, 0);
  }
  wchar16 name[80] = {};
  if (!ord_is_order()) {
    krn_get_current_order_name(name);
    if (name[0]) krn_reorder(name, 1, APP_PRINT);
  }
  name[0] = 0;
  if (ord_is_order()) get_order_name(name, 65);
  s.order_name = reinterpret_cast<const char16_t*>(name);
  gui_buttons(u"  ", u"  ", GetVexoMessage(23));
  // The block is kept only across a visit to order printing.
  if (krn_get_last_application_id() != APP_PRINTORD && s.block.data) free_block();
  PrintFunctionInit();
  PrintArrangeScreen(s.new_block);
  if (shown) {
    if (ord_is_order()) {
      show_title_bars();
    } else {
      // Without an order the title block has nothing to show: its bars go
      // and the status line says what is missing.
      hide_title_bars();
      krn_set_curr_msg(GetVexoMessage(20021));
    }
  }
  if (batch) {
    wchar16 text[80] = {};
    int w[6] = {};
    autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
    if (w[3]) print_screen();
    int next = -1;
    PrintExit(&next);
  }
  if (shown) krn_update_screen();
  if (!batch) ask_information();
  return 0;
}

void PrintFunctionInit(void) {
  State& s = st();
  int n = ord_is_order() ? std::max(0, ord_inq_nparts()) : 0;
  s.new_block = 0;
  // A kept block made for another number of placements is made anew.
  if (s.block.data && s.block.n != n) free_block();
  if (!s.block.data) {
    s.block.data = static_cast<float*>(utl_malloc(size_t(n + 10) * 4 * sizeof(float)));
    if (!s.block.data) {
      s.block.n = 0;
      set_nsize_addr(nullptr, nullptr, nullptr, nullptr, nullptr);
      krn_set_application_data(nullptr);
      return;
    }
    s.block.n = n;
    s.new_block = 1;
    std::memset(s.block.data, 0, size_t(n + 10) * 4 * sizeof(float));
  }
  set_nsize_addr(s.block.array(0), s.block.array(1), s.block.array(2), s.block.array(3), nullptr);
  krn_set_application_data(&s.block);
  krn_set_data_for_app(APP_PRINTORD, &s.block);
}

void PrintArrangeScreen(int new_block) {
  State& s = st();
  if (!screen_shown()) {
    if (new_block && arrays_ok()) n_namsee(0, s.block.array(0), s.block.array(1), s.block.array(2), s.block.array(3));
    return;
  }
  cg_erase_wind(0);
  BeginWait();
  float box[4];
  if (plate_limits(box)) cg_align(box, 0.05f);
  s.display_order = 1;
  if (new_block && arrays_ok()) n_namsee(0, s.block.array(0), s.block.array(1), s.block.array(2), s.block.array(3));
  s.mark_text = 1;
  s.mark_menu_on = true;
  draw_picture();
  show_checks();
  set_disp_changed(1);
  EndWait();
}

void print_rfs(void) {
  cg_erase_wind(0);
  if (!st().display_order) return;
  draw_picture();
}

void PrintExit(int* next) {
  State& s = st();
  // Written only when it has something to keep (unique parts, placements,
  // plate outline).
  if (ord_is_order() && ord_inq_npart() > 0 && ord_inq_nparts() != 0 && ord_get_nopl() > 0) wrorder(0, APP_PRINT);
  int to = next ? *next : -1;
  if (to != APP_PRINTORD) free_block();
  prn::names_reset_state();
  s.display_order = 0;
  if (next) *next = -1;
}

int gui_win_print_selector(int, int, int) {
  gui_appl_selector(0, 0, APP_PRINT);
  if (!gui_exec_group(u"File", 0, 23, "5061", 12001, 12006, -1, 0)) return 0;
  // The colour button shows the mode; without a choice from the menu
  // neither shows.
  gui_hide_button(23, 12002, 1);
  gui_hide_button(23, 12003, 1);
  if (gui_exec_group(u"Part", 0, 27, "5062", 12016, 12023, -1, 0)) {
    for (int id : {12017, 12016, 12022}) gui_hide_button(27, id, 1);
  }
  if (!gui_exec_group(u"View", 0, 2, "5015", 601, 611, -1, 0)) return 0;
  for (int id : {601, 603, 606, 607, 608, 609, 610, 611}) gui_hide_button(2, id, 1);
  return 1;
}

int prn_file_init_actions(int id) {
  State& s = st();
  if (id < 12001 || id > 12008) return 0;
  setupGui(id);
  save_screen(0);
  switch (id) {
    case 12001: {
      int next = APP_PRINTORD;
      PrintExit(&next);
      gui_exec_msg(APP_PRINTORD);
      break;
    }
    case 12002:  // the colour button: black and white
    case 12008:
      if (id == 12008 && !s.colour) break;
      s.colour = false;
      gui_hide_button(23, 12002, 1);
      gui_hide_button(23, 12003, 0);
      show_checks();
      break;
    case 12003:
    case 12007:
      if (id == 12007 && s.colour) {
        gui_hide_button(23, 12002, 0);
        gui_hide_button(23, 12003, 1);
        break;
      }
      s.colour = true;
      gui_hide_button(23, 12002, 0);
      gui_hide_button(23, 12003, 1);
      show_checks();
      break;
    case 12004: {
      if (!ord_is_order()) {
        krn_cd_message(1, 20021);
        break;
      }
      wchar16 text[96] = {};
      if (ord_is_order()) ord_getComment(text);
      // The key-in holds at most what the order keeps (80 characters).
      if (ord_is_order() && krn_get_text(100370, text, 81)) {
        ord_setComment(text);
        gui_bar_ex_set_static_text(15, 1, text);
        set_order_changed(1);
      }
      break;
    }
    case 12005:
      if (!prn::info_list_command()) {
        save_screen(2);
        setupGui(0);
        return 0;
      }
      break;
    case 12006:
      if (ifTutorRecordPlay()) {
        krn_cd_message(1, 103110);
        break;
      }
      if (!ord_is_order()) {
        krn_cd_message(1, 20021);
        break;
      }
      print_screen();
      break;
  }
  save_screen(1);
  save_screen(2);
  setupGui(0);
  return 1;
}

int prn_part_init_actions(int id) {
  State& s = st();
  if (id < 12016 || id > 12023) return 0;
  setupGui(id);
  switch (id) {
    case 12016:
    case 12022:
      if (id == 12016 && s.mark_menu_on) break;
      s.mark_menu_on = true;
      gui_hide_button(27, 12023, 0);
      gui_hide_button(27, 12022, 1);
      s.mark_text = 1;
      break;
    case 12017:
    case 12023:
      if (id == 12017 && !s.mark_menu_on) break;
      s.mark_menu_on = false;
      gui_hide_button(27, 12023, 1);
      gui_hide_button(27, 12022, 0);
      s.mark_text = 0;
      break;
    default: {
      prn_name_command(id);
      set_order_changed(1);
      setupGui(0);
      return 1;
    }
  }
  show_checks();
  set_disp_changed(1);
  krn_refresh_current_view();
  setupGui(0);
  return 1;
}

int free_nsize_addr(void) {
  State& s = st();
  for (auto& a : s.arrays) a = nullptr;
  s.mark_text = 0;
  return 0;
}

int* set_nsize_addr(float* heights, float* angles, float* xs, float* ys, int* mark_text) {
  free_nsize_addr();
  State& s = st();
  s.arrays[0] = heights;
  s.arrays[1] = angles;
  s.arrays[2] = xs;
  s.arrays[3] = ys;
  s.mark_text = mark_text ? *mark_text : 0;
  return mark_text;
}

void _PrintMouseMove(float x, float y) { prn_name_follow(x, y); }

void prn_release_name_block(void) {
  if (get_module() != APP_PRINT) free_block();
}

// ---------------------------------------------------------------- printing

int print_screen(void) {
  float box[4] = {0, 0, 0, 0};
  bool have = plate_limits(box);
  bool zoomed = false;
  // The view zoomed to a section that does not hold the whole plate: the
  // section is printed.
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  if (have && w > 0 && h > 0) {
    const float tol = 1e-3f * std::max(box[2] - box[0], box[3] - box[1]);
    bool holds = x0 <= box[0] + tol && y0 <= box[1] + tol && x0 + w >= box[2] - tol && y0 + h >= box[3] - tol;
    if (!holds) {
      box[0] = x0;
      box[1] = y0;
      box[2] = x0 + w;
      box[3] = y0 + h;
      zoomed = true;
    }
  }
  int status = -1;
  if (!have) {
    krn_cd_message(1, 5122);
    return -1;
  }
  print_sheet(box[0], box[1], box[2], box[3], zoomed ? 1 : 0, &status);
  // Nothing printed is said, not passed over; a PDF file is named.
  if (status < 0) krn_cd_message(0, 5121);
  if (status > 0) krn_cd_message(1, 5119);
  if (status == 0 && !st().last_pdf.empty()) {
    std::u16string t = GetVexoMessage(5118);
    const size_t at = t.find(u"%s");
    if (at != std::u16string::npos) t.replace(at, 2, st().last_pdf);
    else t += u" " + st().last_pdf;
    bk::ui_host().message(1, t);
  }
  return status;
}

void print_sheet(float xmin, float ymin, float xmax, float ymax, int zoomed, int* status) {
  int dummy = 0;
  if (!status) status = &dummy;
  *status = -1;
  auto choose = prn::printer_chooser();
  auto printer = prn::sheet_printer();
  if (!choose || !printer) return;
  prn::PrinterChoice c = choose(get_UserInt(34) >= 1, get_UserInt(35) != 0);
  st().last_pdf.clear();
  if (!c.ok) return;
  if (c.printer.empty() && !c.pdf_file.empty()) {
    // A PDF file: a plain name goes into the Listings folder, with ".pdf".
    c.pdf_file = prn::pdf_path(c.pdf_file);
    st().last_pdf = c.pdf_file;
  }
  auto texts = prn::title_texts(prn::gather_title_inputs(), zoomed != 0);
  // The picture: the plate as the module draws it, with the names turned
  // as placed and the mark texts while they are shown.
  const bool names = prn::name_block() && arrays_ok();
  prn::Picture pic = prn::prtplt(2, names ? st().arrays[0] : nullptr, names ? st().arrays[1] : nullptr,
                                 names ? st().arrays[2] : nullptr, names ? st().arrays[3] : nullptr,
                                 st().mark_text);
  prn::Rect range{xmin, ymin, xmax, ymax};
  bool colour = st().colour;
  *status = printer(c, [&](prn::PlotSink& sink, float W, float H) {
    prn::draw_sheet(sink, W, H, range, zoomed != 0, texts, pic, colour);
  });
}

}  // extern "C"
