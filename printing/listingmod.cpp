#include "listingmod.h"

#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "hardcopymod.h"
#include "orddraw.h"
#include "ordfigures.h"
#include "ordflat.h"
#include "outlines.h"
#include "orderprint.h"
#include "pagesettings.h"
#include "partnames.h"
#include "printpicture.h"
#include "prefkit.h"
#include "qtprint.h"
#include "viewkit.h"

namespace {

struct State {
  prn::PageRecord rec;
  prn::OrderPageLayout layout;
  prn::Picture pic;
  prn::Rect range;
  bool have_drawing = false;
  int redraw_guard = 0;
  int from_module = 0;
  const prn::NameBlock* block = nullptr;  // borrowed from the print module
  float* arrays[4] = {nullptr, nullptr, nullptr, nullptr};
  int name_flag = 0;
  // The plot status: the scale the drawing arrives with and the module to
  // go back to when the output cannot begin.
  float arrive_scale = 1;
  int return_module = 0;
};
State& st() {
  static State s;
  return s;
}

// Paints the sheet into the view: page units are the view's world units.
class ViewSink : public prn::PlotSink {
 public:
  void pen(int, int color) override {
    set_color_ind(color == 0 ? 7 : color);
  }
  void rect(const prn::Rect& r) override {
    cg_line(r.left, r.bottom, r.right, r.bottom);
    cg_line(r.right, r.bottom, r.right, r.top);
    cg_line(r.right, r.top, r.left, r.top);
    cg_line(r.left, r.top, r.left, r.bottom);
  }
  void path(const std::vector<vk::Seg>& segs) override {
    for (const vk::Seg& s : segs) {
      if (s.arc)
        cg_arc(s.cx, s.cy, s.r, s.a0, s.sweep);
      else
        cg_line(s.x0, s.y0, s.x1, s.y1);
    }
  }
  void text(float x, float y, float h, float, bool, std::u16string_view t) override {
    std::u16string s(t);
    cg_draw_text(x, y, h, reinterpret_cast<const wchar16*>(s.c_str()));
  }
  // A name centred on its point, turned as it is placed.
  void text_centred(float x, float y, float h, float a, bool, std::u16string_view t) override {
    std::u16string s(t);
    const int g = cg_begin_group();
    cg_draw_text_centred(x, y, h, reinterpret_cast<const wchar16*>(s.c_str()));
    cg_end_group();
    if (a != 0) cg_turn_group(g, x, y, a);
  }
  void clip(const prn::Rect*) override {}
  prn::FontMetrics metrics() override { return {160.f, 150.f}; }
};

void show_scale() {
  std::u16string t = bk::format("%6.4f", double(st().rec.scale));
  gui_bar_change_edit_str_value(4, 0, reinterpret_cast<const wchar16*>(t.c_str()));
}

std::array<std::u16string, prn::kTitleCount> texts() { return prn::title_texts(prn::gather_title_inputs(), false); }

// The drawing the previous module leaves: the nested plate with the names
// placed in the print module, the Nest module's nest (its utilisation kept
// with the order) or the Dimension module's drawing. Answers the module to
// go back to when there is nothing to print from it (0 none).
int gather_picture() {
  State& s = st();
  s.pic = prn::Picture{};
  s.have_drawing = false;
  int back = 0;
  if (s.from_module == APP_NEST) {
    float used = 0;
    n_utilit(APP_NEST, &used);
    if (ord_is_order()) ord_set_plate_util_db(used);
    pre_plotter(1.0f, APP_NEST, 3);
    if (prn::nest_to_print(1, &s.pic) != 0) back = APP_NEST;
  } else if (s.from_module == APP_DIMENSION) {
    pre_plotter(1.0f, APP_DIMENSION, 3);
    if (prn::DIM_TO_PRINT(&s.pic) == 0) prn::DRAW_DIM(&s.pic, 1);
  } else {
    pre_plotter(1.0f, s.from_module, 3);
    const bool names = s.block && s.arrays[0] && s.arrays[1] && s.arrays[2] && s.arrays[3];
    s.pic = prn::prtplt(3, names ? s.arrays[0] : nullptr, names ? s.arrays[1] : nullptr,
                        names ? s.arrays[2] : nullptr, names ? s.arrays[3] : nullptr, 0);
  }
  const prn::Rect r = prn::picture_range(s.pic);
  if (r.left <= r.right && r.bottom <= r.top) {
    s.range = r;
    s.have_drawing = true;
  }
  return back;
}

// Places the drawing at scale (0: the fit) and publishes the scale.
void place(float scale) {
  State& s = st();
  if (!s.rec.layout_ready) return;
  s.layout = prn::layout_order_page(s.rec, s.range, scale);
  if (s.layout.no_room) krn_cd_message(0, 5112);
  s.rec.scale = s.layout.scale;
  utl_set_ai_float("GEN13", double(s.rec.scale));
  show_scale();
}

void fit_and_redraw() {
  place(0);
  st().redraw_guard = 1;
  n_outrfs();
}

// The paper of the program's own output, which sets the page to the chosen
// orientation itself.
void default_paper() {
  prn::PageRecord& r = st().rec;
  if (r.paper_w <= 0 || r.paper_h <= 0) {
    r.paper_w = 297.f / 25.4f * prn::kUnitsPerInch;
    r.paper_h = 210.f / 25.4f * prn::kUnitsPerInch;
    // A 10 mm frame inside the paper edge.
    r.margin_left = r.margin_right = r.margin_up = r.margin_down = 10.f / 25.4f * prn::kUnitsPerInch;
  }
  // The page follows the chosen orientation: no turn of our own.
  r.rotation_flag = 0;
  r.device_orientation = r.orientation;
}

void set_orientation(int o) {
  prn::PageRecord& r = st().rec;
  gui_hide_button(4, 12057, o == 1);
  gui_hide_button(4, 12058, o == 0);
  r.orientation = o;
  r.device_orientation = o;
  fit_and_redraw();
}

// Title approval: the block alone, then the question. Answers 1 approved.
int approve_title() {
  prn::PageRecord& r = st().rec;
  if (r.title_symbol <= 0 || r.title_accepted) return 1;
  r.title_accepted = 1;
  krn_cd_message(0, 5114);
  int yes = krn_cdf_question(5064, 1, 1);
  if (!yes) r.title_accepted = 0;
  return yes;
}

// Printer set-up and output are refused while a lesson is recorded or
// played.
bool lesson_running() {
  if (!ifTutorRecordPlay()) return false;
  krn_cd_message(1, 103110);
  return true;
}

int do_print() {
  State& s = st();
  if (!s.rec.layout_ready || !s.have_drawing) {
    bk::ui_host().message(1, u"There is no drawing to print.");
    return 0;
  }
  show_scale();
  if (!approve_title()) return 0;
  s.redraw_guard = 1;
  n_outrfs();
  if (lesson_running()) return 0;
  if (!out_prepare()) return 0;
  auto t = texts();
  bool colour = true;
  if (s.rec.output_kind == 2) {
    auto choose = prn::printer_chooser();
    if (!choose) return 0;
    prn::PrinterChoice c = choose(s.rec.orientation != 0, get_UserInt(35) != 0);
    if (!c.ok) {
      bk::ui_host().message(0, u"Nothing was printed: no printer was chosen.");
      return 0;
    }
    if (c.printer.empty()) {
      s.rec.output_kind = 0;
      s.rec.device = c.pdf_file;
    } else {
      c.portrait = s.rec.orientation != 0;
      const prn::PageRecord rec = s.rec;
      int status = prn::print_with_qprinter(c, [&](prn::PlotSink& sink, float W, float H) {
        prn::PageRecord r = rec;
        r.paper_w = std::max(W, H);
        r.paper_h = std::min(W, H);
        prn::OrderPageLayout l = prn::layout_order_page(r, s.range, rec.scale);
        prn::draw_order_page(sink, r, l, s.pic, t, colour, false);
      });
      if (status != 0) bk::ui_host().message(1, u"Nothing was printed: the printer could not be set up.");
      return status == 0;
    }
  }
  // A plot file: the name is asked, offering the last one.
  std::u16string file = s.rec.device;
  if (file.empty()) {
    wchar16 name[80] = {};
    if (ord_is_order()) get_order_name(name, 65);
    file = std::u16string(reinterpret_cast<const char16_t*>(name)) + u".pdf";
  }
  if (!bk::ui_host().keyin(GetVexoMessage(120909), file) || file.empty()) return 0;
  s.rec.device = file;
  // A plain name goes into the Listings folder, as every printout does.
  file = prn::pdf_path(file);
  if (file.empty()) return 0;
  if (file.size() > 4 && (file.substr(file.size() - 4) == u".svg" || file.substr(file.size() - 4) == u".SVG") &&
      !prn::svg_available()) {
    bk::ui_host().message(1, u"SVG plot files are not available in this program: " + file);
    return 0;
  }
  int r = prn::plot_order_page_to_file(file, s.rec, s.range, s.pic, t, colour);
  // The name is reported as a text of its own, never used as a format.
  if (r == 0) {
    std::u16string t = GetVexoMessage(120908);
    const size_t at = t.find(u"%s");
    if (at != std::u16string::npos) t.replace(at, 2, file);
    else t += u" " + file;
    bk::ui_host().message(1, t);
  } else
    bk::ui_host().message(1, u"The plot file could not be written: " + file);
  s.rec.screen_mode = 0;
  return r == 0;
}

void key_scale() {
  State& s = st();
  float v = s.rec.scale;
  if (!krn_get_real(5115, &v)) return;
  if (prn::scale_means_fit(v)) {
    fit_and_redraw();
    return;
  }
  // The centre stays where it was.
  float px = s.layout.px, py = s.layout.py;
  place(v);
  s.layout.px = px;
  s.layout.py = py;
  s.redraw_guard = 1;
  n_outrfs();
}

void title_command() {
  State& s = st();
  prn::PageRecord& r = s.rec;
  m_draw_paper(1, 0, 0);
  set_PrnTitle(r.title_orientation, r.title_location, r.title_symbol - 1);
  prn::title_settings().on = r.title_symbol > 0 ? 1 : 0;
  save_screen(0);
  int ok = prn::run_title_dialog();
  save_screen(2);
  m_draw_paper(1, 1, 0);
  if (!ok) return;
  int16_t o = 0;
  int loc = 0, sym = 0;
  get_PrnTitle(&o, &loc, &sym);
  prn::choose_title_symbol(r, sym);
  r.title_orientation = o;
  r.title_location = loc;
  fit_and_redraw();
}

void frame_command() {
  prn::PageRecord& r = st().rec;
  const float k = 25.4f / prn::kUnitsPerInch;  // millimetres per page unit
  m_draw_paper(1, 0, 0);
  set_PrnFrame(r.frame_on, r.margin_left * k, r.margin_right * k, r.margin_up * k, r.margin_down * k);
  save_screen(0);
  int ok = prn::run_frame_dialog();
  save_screen(2);
  m_draw_paper(1, 1, 0);
  if (!ok) return;
  float l, rt, u, d;
  r.frame_on = get_PrnFrame(&l, &rt, &u, &d);
  r.margin_left = l / k;
  r.margin_right = rt / k;
  r.margin_up = u / k;
  r.margin_down = d / k;
  fit_and_redraw();
}

class PrintOrdModule : public AppModule {
 public:
  int appEnter(int) override { return app_print_ord(); }
  void appArrange() override {
    int back = 0;
    PrintOrdArrangeScreen(&back);
  }
  void fullScreen() override { fit_and_redraw(); }
  void appFunctionInit(int) override { PrintOrdFunctionInit(); }
  int appExit(int* next) override {
    save_screen(-1);
    PrintOrdExit(next);
    return 0;
  }
  void appRefresh() override {
    st().redraw_guard = 1;
    n_outrfs();
  }
  void setRC() override { set_RC("listingmod"); }
  void getAppBars(int ids[], int* count) override {
    if (ids) ids[0] = 4;
    if (count) *count = 1;
  }
  int saveWork() override { return 0; }
  const char* getRC() override { return "listingmod"; }
  void appDlgs() override {
    prn::run_frame_dialog();
    prn::run_line_dialog();
    prn::run_title_dialog();
  }
};

PrintOrdModule& module0() {
  static PrintOrdModule m;
  return m;
}

void register_module() { krn_add_app_cb(APP_PRINTORD, [] { changeCurApp(&module0()); }); }

const bool g_registered = [] {
  register_module();
  return true;
}();

// Window and shift of the drawing on the page: W or M chooses the gesture,
// a left-button drag gives its two points (view points are page points with
// y up; the record's y runs down).
int g_gesture = 0;  // 1 window, 3 shift
bool g_pressed = false;
float g_x0 = 0, g_y0 = 0;

void ord_down(float x, float y, int button) {
  if (button == 1 && g_gesture && st().rec.layout_ready) {
    g_pressed = true;
    g_x0 = x;
    g_y0 = y;
    return;
  }
  ViewMouseDown(x, y, button);
}
void ord_up(float x, float y, int button) {
  State& s = st();
  if (button == 1 && g_pressed) {
    g_pressed = false;
    if (g_gesture == 1)
      prn::window_layout(s.layout, s.rec, s.range, g_x0, -g_y0, x, -y);
    else
      prn::shift_layout(s.layout, g_x0, -g_y0, x, -y);
    s.rec.scale = s.layout.scale;
    utl_set_ai_float("GEN13", double(s.rec.scale));
    show_scale();
    s.rec.screen_mode = 0;
    s.redraw_guard = 1;
    n_outrfs();
    return;
  }
  ViewMouseUp(x, y, button);
}
void ord_key(float x, float y, int key) {
  if (key == 'C' || key == 'c') return;
  if (key == 'W' || key == 'w' || key == 'M' || key == 'm') {
    g_gesture = (key == 'W' || key == 'w') ? 1 : 3;
    // A window is dragged over the drawing with room around it.
    st().rec.screen_mode = g_gesture == 1 ? 11 : 0;
    st().redraw_guard = 1;
    n_outrfs();
    bk::ui_host().message(0, g_gesture == 1 ? u"Window: drag over the part of the drawing to fill the page."
                                            : u"Shift: drag the drawing to its new place.");
    return;
  }
  if (key == 27) {
    g_gesture = 0;
    if (st().rec.screen_mode == 11) {
      st().rec.screen_mode = 0;
      st().redraw_guard = 1;
      n_outrfs();
    }
  }
  if (key == 'F' || key == 'f') fit_and_redraw();
  if (key == 1113) save_current_file();
  ViewMouseChar(x, y, key);
}
void ord_wheel(float x, float y, int delta) { ViewMouseWheel(x, y, delta); }

}  // namespace

namespace prn {
void register_order_print_module() { register_module(); }
PageRecord& order_page() { return st().rec; }
const OrderPageLayout& order_layout() { return st().layout; }
}  // namespace prn

extern "C" {

void PrintOrd(void) { (void)g_registered; }

int prn_ord_actions(int id) {
  switch (id) {
    case 12051:
    case 12052: return 1;
    case 12053: key_scale(); return 1;
    case 12054: title_command(); return 1;
    case 12055: {
      int16_t a[2], b[5], c[8], d[3], e[8];
      get_PrnLine(a, b, c, d, e);
      // The words change only when the dialog is left with OK.
      if (prn::run_line_dialog()) {
        st().redraw_guard = 1;
        n_outrfs();
      }
      return 1;
    }
    case 12056: frame_command(); return 1;
    case 12057:
    case 12062:
      if (id == 12062 && st().rec.orientation == 1) return 1;
      set_orientation(1);
      return 1;
    case 12058:
    case 12061:
      if (id == 12061 && st().rec.orientation == 0) return 1;
      set_orientation(0);
      return 1;
    case 12059: {
      if (lesson_running()) return 1;
      // The system printer: its page follows the chosen orientation.
      st().rec.output_kind = 2;
      default_paper();
      fit_and_redraw();
      return 1;
    }
    case 12060:
      do_print();
      // Screen mode 0 again, whatever the output did.
      st().rec.screen_mode = 0;
      st().redraw_guard = 1;
      n_outrfs();
      return 1;
    default: return 0;
  }
}

int app_print_ord(void) {
  (void)g_registered;
  krn_set_curr_msg(GetVexoMessage(20020));
  clear_gui_buttons();
  gui_start_dialog(GetVexoMessage(217), APP_PRINTORD, nullptr, ord_down, ord_up, nullptr, ord_key, ord_wheel);
  for (int id = 12051; id <= 12062; ++id) mbm_add_item_to_table(id, prn_ord_actions);
  for (int id : {602, 604, 605}) mbm_add_item_to_table(id, view_init_actions);
  gui_appl_selector(0, 0, APP_PRINTORD);
  gui_set_switching(1, 1);
  gui_exec_group(u"Order Print", 0, 4, "5063", 12051, 12060, -1, 0);
  gui_bar_add_edit_str(4, 0, 80, u"1.0000");
  // 12051 and 12052 are the place of the scale field: no buttons of their own.
  for (int id : {12051, 12052, 12058}) gui_hide_button(4, id, 1);
  if (get_UserInt(35) != 0) gui_hide_button(4, 12059, 1);
  if (gui_exec_group(u"View", 0, 2, "5015", 601, 611, -1, 0))
    for (int id : {601, 603, 606, 607, 608, 609, 610, 611}) gui_hide_button(2, id, 1);
  st().redraw_guard = 0;
  PrintOrdFunctionInit();
  int back = 0;
  PrintOrdArrangeScreen(&back);
  if (back > 0) {
    if (auto svc = reinterpret_cast<int (*)(int*)>(utl_get_cb_item(200))) return svc(&back);
    return 0;
  }
  st().redraw_guard = 1;
  n_outrfs();
  krn_update_screen();
  return 0;
}

void PrintOrdFunctionInit(void) {
  State& s = st();
  s.from_module = get_prev_module();
  // The block stays the print module's; it is only looked at here.
  s.block = static_cast<const prn::NameBlock*>(krn_get_data_from_app(APP_PRINTORD));
  if (s.block && s.block->data)
    pset_nsize_addr(s.block->data, s.block->array(1), s.block->array(2), s.block->array(3), 0);
  else
    pset_nsize_addr(nullptr, nullptr, nullptr, nullptr, 0);
}

void PrintOrdArrangeScreen(int* back) {
  State& s = st();
  int dummy = 0;
  if (!back) back = &dummy;
  *back = 0;
  s.rec.layout_ready = 0;
  const int from_nest = gather_picture();
  if (from_nest) {
    krn_cd_message(1, 5134);
    *back = from_nest;
    return;
  }
  if (!out_set_beg(0)) {
    krn_cd_message(1, 5134);
    *back = s.return_module > 0 && s.return_module != APP_PRINTORD ? s.return_module : 0;
    return;
  }
  default_paper();
  s.rec.layout_ready = 1;
  s.rec.title_accepted = 0;
  place(0);
}

void n_outrfs(void) {
  State& s = st();
  if (!s.redraw_guard) return;
  s.redraw_guard = 0;
  cg_erase_wind(0);
  if (s.rec.layout_ready) {
    ViewSink sink;
    const prn::Rect sh = s.layout.sheet;
    switch (s.rec.screen_mode) {
      case 0: {
        // The sheet with the drawing and the title block.
        prn::draw_order_page(sink, s.rec, s.layout, s.pic, texts(), true, true);
        float box[4] = {sh.left, -sh.top, sh.right, -sh.bottom};
        cg_align(box, 0.08f);
        break;
      }
      case 11: {
        // The drawing alone, with room around the sheet and the drawing.
        prn::PageRecord r = s.rec;
        r.frame_on = 0;
        prn::OrderPageLayout l = s.layout;
        l.has_title = false;
        prn::draw_order_page(sink, r, l, s.pic, {}, true, false);
        float box[4] = {sh.left, -sh.top, sh.right, -sh.bottom};
        float drawn[4];
        if (cg_group_box(0, drawn)) {
          box[0] = std::min(box[0], drawn[0]);
          box[1] = std::min(box[1], drawn[1]);
          box[2] = std::max(box[2], drawn[2]);
          box[3] = std::max(box[3], drawn[3]);
        }
        cg_align(box, 0.5f);
        break;
      }
      case 12: {
        // The bare paper with the drawing: no title block.
        prn::OrderPageLayout l = s.layout;
        l.has_title = false;
        prn::draw_order_page(sink, s.rec, l, s.pic, {}, true, true);
        float box[4] = {sh.left, -sh.top, sh.right, -sh.bottom};
        cg_align(box, 0.08f);
        break;
      }
      case 13:
        // The output runs: nothing is drawn, and the next redraw is the
        // usual one.
        s.rec.screen_mode = 0;
        break;
      default:
        break;
    }
  }
  s.redraw_guard = 1;
  // A redraw the module asked for itself (a key, a command) shows at once.
  if (krn::ScreenHost* h = krn::screen_host()) h->repaintView();
}

void PrintOrdExit(int* next) {
  State& s = st();
  s.rec.layout_ready = 0;
  s.redraw_guard = 0;
  g_gesture = 0;
  g_pressed = false;
  s.pic = prn::Picture{};
  s.have_drawing = false;
  cg_erase_wind(0);
  if (!next || *next != APP_PRINT) pfree_nsize_addr();
}

int pre_plotter(float scale, int module, int) {
  State& s = st();
  s.arrive_scale = scale > 0 ? scale : 1;
  s.return_module = module;
  return 1;
}

int out_set_beg(int) { return st().have_drawing ? 1 : 0; }

int out_prepare(void) {
  State& s = st();
  if (!s.rec.layout_ready || !s.have_drawing) return 0;
  // While the output runs the screen is left alone.
  s.rec.screen_mode = 13;
  return 1;
}

int m_draw_paper(int screen, int frame, int) {
  State& s = st();
  if (!screen || !s.rec.layout_ready) return 0;
  s.rec.screen_mode = frame ? 0 : 12;
  s.redraw_guard = 1;
  n_outrfs();
  return 1;
}

int pset_nsize_addr(float* block, float* a1, float* a2, float* a3, int flag) {
  State& s = st();
  s.arrays[0] = block;
  s.arrays[1] = a1;
  s.arrays[2] = a2;
  s.arrays[3] = a3;
  s.name_flag = flag;
  return 1;
}

void pfree_nsize_addr(void) {
  State& s = st();
  pset_nsize_addr(nullptr, nullptr, nullptr, nullptr, 0);
  s.block = nullptr;
  // The block's one owner frees it.
  prn_release_name_block();
}

}  // extern "C"
