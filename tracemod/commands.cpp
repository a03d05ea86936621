// The geocut module's commands: Cut and Mark, the kerf side, Restart, Start
// Point, Change Sequence and Delete Cuts, Cancel work, Import, Undo, the view
// commands and the boxes of its bars.
#include <algorithm>
#include <cmath>

#include "cutlist.h"
#include "gecfile.h"
#include "gecleads.h"
#include "gecnc.h"
#include "gecmodule.h"
#include "gecstate.h"
#include "krngeo.h"
#include "ncpost.h"
#include "shapestore.h"
#include "tracemod.h"
#include "viewkit.h"

namespace gecmod {

std::u16string& chosen_post() {
  static std::u16string name;
  return name;
}

namespace {

void refresh() { krn_refresh_current_view(); }

// The end of a command that makes itself the current function.
void end_as_function(int id) {
  gui_set_current_fun_id(id);
  gui_bar_set_last_subfun_id(kBarModify, 0);
  gui_set_button_pressed(kBarModify, id, 0);
}

// The start every command shares: refused while a drawing runs (which is
// told to finish at once); a pending branch selection ends. Answers -1 when
// refused, else whether a selection was ended.
int command_start(int id) {
  if (get_gec_end_draw() == 0) {
    reset_draw_gec();
    return -1;
  }
  // A contour pick that was left with Escape leaves its mode behind.
  if (gec::st().mode == gec::kSelContours && !sequence_action()) gec::st().mode = gec::kSelNone;
  const int ended = gec::end_pending_selection();
  if (id < kKerfLeft || id > kKerfNone) appSetupGui(id);
  return ended;
}

// Cut or Mark: the menu's check marks and which of the two buttons shows.
void cut_or_mark(bool cut) {
  const int on = cut ? kCutMenu : kMarkMenu, off = cut ? kMarkMenu : kCutMenu;
  if (mbm_menu_item_checked(on)) return;
  mbm_check_menu_item(on, 1);
  mbm_check_menu_item(off, 0);
  gui_hide_button(kBarModify, kCutButton, cut ? 0 : 1);
  gui_hide_button(kBarModify, kMarkButton, cut ? 1 : 0);
}

void kerf_side(int id) {
  for (int k = kKerfLeft; k <= kKerfNone; ++k) mbm_check_menu_item(k, k == id ? 1 : 0);
  gec::st().kerf_sel = id - kKerfLeft;
  gui_bar_ex_set_combo_sel1(id - kKerfLeft, kBarKerf);
}

int start_point_picked(guiTask* task) {
  guiAction* a = act_get_action_by_index(task, 0);
  gec::set_start_point(act_get_result_real(a, 0), act_get_result_real(a, 1));
  krn_set_current_context_id(2301);
  refresh();
  return 0;
}

// Start Point: typed, or picked (near a part for mode 1).
int start_point() {
  float x = 0, y = 0;
  if (cut_inq_npct() > 0) x = cut_xct(0), y = cut_yct(0);
  int mode = 0;
  if (GetStartPointDlg(&mode, &x, &y) != 1) return 0;
  if (mode == 2) {
    gec::set_start_point(x, y);
    end_as_function(kStartPoint);
    refresh();
    return 1;
  }
  krn_set_current_context_id(mode == 0 ? 2301 : 2302);
  guiTask* t = act_get_app_task();
  if (!t) return 0;
  if (act_get_cur_action_state() >= 0) act_cancel_task();
  act_clear_task(t);
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, mode == 0 ? 99501 : 99507, 0, 0, 0, 0);
  act_set_processor_cb(t, start_point_picked);
  return doAppStart();
}

int sequence_done(guiTask*);

// Change Sequence (mode 0) and Delete Cuts (1): the contours are picked by
// their first points with the module's own pick.
int sequence(int mode) {
  if (gec::contour_table().empty()) return 0;
  guiTask* t = act_get_app_task();
  if (!t) return 0;
  if (act_get_cur_action_state() >= 0) act_cancel_task();
  act_clear_task(t);
  if (!act_add_action(t, "RUBBER_POLYGON", kSequenceAction, 99521, mode, 0, 0, 0)) return 0;
  act_set_processor_cb(t, sequence_done);
  gec::st().mode = gec::kSelContours;
  return doAppStart();
}

int import() {
  const int r = GetImpFileDlg();
  n_force_geo_changed();
  if (r == 1) {
    // Only an import clears the changed flag of the path.
    set_gec_chn(0);
    if (GetGeocutFree()) {
      fremem1();
      gec::saved_drop();
    }
    n_dubdel();
    // The path keeps naming the items it cuts as deleted ones go.
    sqzgeocut(0, 0, nullptr);
    geocut_colors();
    gec::index_reset();
    set_geocut_start_points(0, 0);
    if (cut_inq_npct() == 0) gec::st().cur_x = 0, gec::st().cur_y = 0;
    gec::saved_renew();
  }
  // The view is fitted to the drawing as it is now drawn.
  set_disp_changed(2);
  refresh();
  return 1;
}

int geocut_command(int id) {
  const int ended = command_start(id);
  if (ended < 0) return 0;
  int result = 1;
  switch (id) {
    case kCutMenu:
    case kCutButton:
      cut_or_mark(true);
      break;
    case kMarkMenu:
    case kMarkButton:
      cut_or_mark(false);
      break;
    case kRestart:
      if (cut_inq_npct() > 0 && AreYouSureDlg(GetVexoMessage(99124)) == 1) {
        gec::restart_cutting();
        n_force_geo_changed();
        refresh();
      }
      break;
    case kStartPoint:
      return start_point();
    case kSequence:
      return sequence(0);
    case kDeleteCuts:
      return sequence(1);
    case kCancelWork:
      cg_erase_wind(7);
      cut_freect();
      gec::saved_drop();
      GeocutFunctionInit();
      set_gec_end_draw(1);
      set_disp_changed(1);
      refresh();
      break;
    case kImport:
      import();
      break;
    case kUndo:
      if (ended) return 0;
      gui_exec_msg(kCoreUndo);
      set_disp_changed(1);
      break;
    case kKerfLeft:
    case kKerfRight:
    case kKerfNone:
      kerf_side(id);
      return 1;
    case kLeads:
      if (n_npgeo_a() > 0) gec::leads_dialog();
      return 1;
    case kSave:
    case kPrint:
      break;
    default:
      return 0;
  }
  if ((id >= kCutMenu && id <= kRestart) || id == kSave || id == kPrint || id == kImport) end_as_function(id);
  return result;
}

// The geocut file commands of bar 26, the replay and the NC output.
int file_command(int id) {
  if (command_start(id) < 0) return 0;
  std::u16string name = gec::geocut_box_text();
  std::u16string bare = name;
  while (!bare.empty() && bare.front() == u' ') bare.erase(bare.begin());
  switch (id) {
    case 10423:
      load_geocut_source(u"Geometry");
      gui_bar_ex_set_combo_sel1(-1, kBarGeocutFile);
      utl_set_ai_Gen(5, u"");
      n_force_geo_changed();
      set_gec_chn(0);
      break;
    case 10424:
      if (bare.empty()) {
        krn_cd_message(1, 1848);
        utl_set_ai_Gen(5, u"");
        break;
      }
      if (load_geocut_source(bare.c_str()) == 0) {
        utl_set_ai_Gen(5, bare.c_str());
        gui_bar_ex_set_combo_sel(bare.c_str(), kBarGeocutFile);
      }
      n_force_geo_changed();
      set_gec_chn(0);
      break;
    case 10425: {
      if (bare.empty()) {
        if (write_geocut() != 0) gec::say_not_written(u"GEOCUT.VXO");
        utl_set_ai_Gen(5, u"");
        break;
      }
      std::u16string file;
      if (!gec::gec_file_name(bare, file)) {
        gec::say_bad_name(bare);
        break;
      }
      if (n_writegct(file.c_str(), 0, nullptr) != 0) {
        gec::say_not_written(file);
        break;
      }
      // The box lists the names without their extension.
      const std::u16string shown = file.substr(0, file.size() - 4);
      if (gui_bar_ex_get_combo_sel1(kBarGeocutFile) < 0) {
        gui_bar_ex_add_combo_str(shown.c_str(), kBarGeocutFile);
        gui_bar_ex_set_combo_sel(shown.c_str(), kBarGeocutFile);
      }
      utl_set_ai_Gen(5, shown.c_str());
      set_gec_chn(0);
      break;
    }
    case 10426: {
      std::u16string file;
      const bool named = !bare.empty();
      if (named && !gec::gec_file_name(bare, file)) {
        gec::say_bad_name(bare);
        break;
      }
      int clear = 0, remove = 0;
      if (DelFileDlg(named ? file.substr(0, file.size() - 4).c_str() : u"", &clear, &remove) == 2) break;
      if (remove && named && remove_gec(file.c_str(), 1) == 0) {
        const int at = gui_bar_ex_get_combo_sel1(kBarGeocutFile);
        if (at >= 0) gui_bar_ex_delete_combo_str(at, kBarGeocutFile);
      }
      if (clear) {
        cut_freect();
        n_geomet_free();
        gec::reset_path();
        gec::saved_drop();
        cg_erase_wind(7);
        if (write_geocut() != 0) gec::say_not_written(u"GEOCUT.VXO");
        utl_set_ai_Gen(5, u"");
      }
      break;
    }
    case 10427:
      gec::replay_command();
      return 1;
    case 10438:
      gec::create_nc_command();
      return 1;
    case 10439:
      gec::nc_display_command();
      return 1;
    case 10440:
      gec::display_ascii_command();
      return 1;
    default:
      return 0;
  }
  set_disp_changed(2);
  refresh();
  return 1;
}

int undo_command(int) {
  if (get_gec_end_draw() == 0) {
    reset_draw_gec();
    return 0;
  }
  if (AppModule* app = sessionMgr::GetCurrSession()->curApp()) app->undo(0);
  refresh();
  return 1;
}

int direction_command(int) {
  if (get_gec_end_draw() == 0) {
    reset_draw_gec();
    return 0;
  }
  set_disp_changed(1);
  next_candidate();
  refresh();
  return 1;
}

int end_sequence_command(int id) { return GeometryChangeMethod(id); }

int view_command(int id) {
  if (get_gec_end_draw() == 0) {
    reset_draw_gec();
    return 1;
  }
  switch (id) {
    case 602:
    case 651:
      return view_init_actions(602);
    case 604:
    case 609:
    case 652:
      return view_init_actions(604);
    case 605:
      return view_init_actions(605);
    case 654:  // Previous Screen
      return view_init_actions(606);
    case 607:
    case 655:
      return view_init_actions(607);
    case 608:
    case 656:
      return view_init_actions(608);
    default:
      return 0;
  }
}

void kerf_box(int, int index, const wchar16*) {
  gec::end_pending_selection();
  if (index >= 0 && index <= 2) gui_exec_msg(kKerfLeft + index);
}

void post_box(int bar, int index, const wchar16* text) {
  end_selection();
  GetPost(bar, index, text);
  // The user's choice stays for the next visit.
  if (const wchar16* p = get_post_name(); p && *p) chosen_post() = p;
}

void geocut_box(int bar, int, const wchar16* text) {
  std::u16string name = text ? text : u"";
  if (name.size() > 64) name.resize(64);
  while (!name.empty() && name.back() == u' ') name.pop_back();
  while (!name.empty() && name.front() == u' ') name.erase(name.begin());
  if (name.empty()) {
    krn_cd_message(1, 1848);
    utl_set_ai_Gen(5, u"");
    return;
  }
  if (get_gec_end_draw() == 0) {
    reset_draw_gec();
    return;
  }
  (void)bar;
  if (load_geocut_source(name.c_str()) == 0) utl_set_ai_Gen(5, name.c_str());
  set_disp_changed(2);
  refresh();
}

}  // namespace

void bind_commands() {
  for (int id = kCutMenu; id <= kDeleteCuts; ++id) mbm_add_item_to_table(id, geocut_command);
  for (int id = kSave; id <= kUndo; ++id) mbm_add_item_to_table(id, geocut_command);
  for (int id = kKerfLeft; id <= kKerfNone; ++id) mbm_add_item_to_table(id, geocut_command);
  mbm_add_item_to_table(kLeads, geocut_command);
  for (int id = 10423; id <= 10427; ++id) mbm_add_item_to_table(id, file_command);
  for (int id = 10438; id <= 10440; ++id) mbm_add_item_to_table(id, file_command);
  mbm_add_item_to_table(kEndSequence, end_sequence_command);
  mbm_add_item_to_table(kChangeDirection, direction_command);
  mbm_add_item_to_table(kUndoEndCut, undo_command);
  mbm_add_item_to_table(kCoreUndo, undo_command);
  for (int id : {602, 604, 605, 607, 608, 609, 651, 652, 654, 655, 656}) mbm_add_item_to_table(id, view_command);
}

void build_bars() {
  gui_appl_selector(0, 0, APP_GEOCUT);
  gui_set_switching(1, 1);
  if (gui_exec_group(u"View", 0, kBarView, "5015", 601, 611, 1, 0))
    for (int id : {601, 603, 606, 609, 610, 611}) gui_hide_button(kBarView, id, 1);
  gui_toolbar_ex(101004, 2370, 101004, kBarNc, 5053, 2, 2, 10436, 10440, 0, 0, 2, -1, post_box);
  // The ids of a bar's box are no buttons.
  for (int id : {10436, 10437}) gui_hide_button(kBarNc, id, 1);
  gui_exec_group(u"File", 0, kBarFile, "5051", kSave, kUndo, 2, 0);
  gui_hide_button(kBarFile, kPrint, 1);
  // The Modify bar begins with the Cut or Mark button, the one in force.
  gui_exec_group(u"Modify", 0, kBarModify, "5030", kCutButton, kDeleteCuts, 2, 0);
  gui_toolbar_ex(101031, 2370, 101031, kBarKerf, 5076, 2, 4, 481, kLeads, 0, 0, 2, 45, kerf_box);
  for (int id : {481, 482}) gui_hide_button(kBarKerf, id, 1);
  gui_bar_ex_clear_combo(kBarKerf);
  for (int id = kKerfLeft; id <= kKerfNone; ++id) {
    wchar16 text[256] = {0};
    krn_get_app_tooltip(id, text);
    std::u16string t = text;
    // The tool tip reads "prompt\ntip": the box shows the tip.
    if (const size_t nl = t.find(u'\n'); nl != std::u16string::npos) t = t.substr(nl + 1);
    gui_bar_ex_add_combo_string(kBarKerf, t.c_str());
  }
  gui_bar_ex_set_combo_sel1(gec::st().kerf_sel, kBarKerf);
  gui_toolbar_ex(101000, 2370, 101000, kBarGeocutFile, 5052, 2, 25, 10421, 10427, 0, 0, 3, 120, geocut_box);
  for (int id : {10421, 10422}) gui_hide_button(kBarGeocutFile, id, 1);
}

void sync_menu_checks() {
  const bool mark = mbm_menu_item_checked(kMarkMenu) != 0;
  mbm_check_menu_item(kCutMenu, mark ? 0 : 1);
  mbm_check_menu_item(kMarkMenu, mark ? 1 : 0);
  gui_hide_button(kBarModify, kCutButton, mark ? 1 : 0);
  gui_hide_button(kBarModify, kMarkButton, mark ? 0 : 1);
  for (int k = kKerfLeft; k <= kKerfNone; ++k) mbm_check_menu_item(k, k - kKerfLeft == gec::st().kerf_sel ? 1 : 0);
}

int mb3_menu(float x, float y) {
  const int menu = mbm_create_menu();
  if (!menu) return 0;
  auto item = [&](int id, int flags = 0, long message = 0) {
    wchar16 text[256] = {0};
    if (message) {
      const std::u16string t = GetVexoMessage(message);
      std::copy(t.begin(), t.begin() + std::min<size_t>(t.size(), 255), text);
    } else {
      krn_get_app_tooltip(id, text);
      // A tool tip reads "prompt\ntip": the menu shows the tip.
      const std::u16string t = text;
      if (const size_t nl = t.find(u'\n'); nl != std::u16string::npos) {
        const std::u16string tip = t.substr(nl + 1);
        std::copy(tip.begin(), tip.end(), text);
        text[tip.size()] = 0;
      }
    }
    mbm_append_item(menu, id, text, flags);
  };
  const int state = act_get_cur_action_state();
  if (state == kSequenceAction) {
    item(kEndSequence, 0, gui_get_current_fun_id() == kDeleteCuts ? 99703 : 0);
    item(kUndoEndCut, 0, 99112);
    mbm_append_separator(menu);
  } else {
    item(kChangeDirection, 0, 1880 + get_pref());
    mbm_append_separator(menu);
    item(kUndoEndCut, 0, 99112);
    mbm_append_separator(menu);
  }
  const int grey = state >= 1 && state <= 7 ? 2 : 0;
  for (int id : {652, 651, 655, 656, 654}) item(id, id == 652 ? 0 : grey);
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  return mbm_show_menu(menu, 1, sx, sy);
}

namespace {

// Change Sequence and Delete Cuts: each left click takes the first contour
// (in list order) whose first point lies within the pick aperture and that
// is not taken yet; the cursor moves on to the next contour's first point;
// the right button or Enter ends the picking, as does the last contour.
class SequencePick : public guiAction {
 public:
  SequencePick(guiTask* task, const char* name, int kind, long prompt, int mode)
      : guiAction(task, name, kind, prompt, mode), mode_(mode), table_(gec::contour_table()) {}

  int pick(float x, float y, int button) override {
    if (button == 3) return finish();
    if (button != 1) return 0;
    const float tol = gec::cursor_tolerance();
    for (size_t k = 0; k < table_.size(); ++k) {
      if (std::find(picked_.begin(), picked_.end(), int(k)) != picked_.end()) continue;
      if (std::hypot(double(table_[k].x) - x, double(table_[k].y) - y) >= tol) continue;
      picked_.push_back(int(k));
      point = {table_[k].x, table_[k].y};
      setState(1);
      mark();
      polygon(nullptr);
      // The cursor moves to the next contour not taken, after this one.
      for (size_t q = 1; q <= table_.size(); ++q) {
        const size_t at = (k + q) % table_.size();
        if (std::find(picked_.begin(), picked_.end(), int(at)) == picked_.end()) {
          krn_set_current_context_cursor_loc(table_[at].x, table_[at].y);
          return 0;
        }
      }
      return finish();
    }
    return 0;
  }
  int key(int k) override { return k == 13 ? finish() : 0; }
  // The rubber polygon through the picks follows the cursor.
  void move(float x, float y) override {
    const RealPoint at{x, y};
    if (!picked_.empty()) polygon(&at);
  }
  int undoLast() override {
    if (picked_.empty()) return 0;
    picked_.pop_back();
    mark();
    polygon(nullptr);
    return 1;
  }
  void restart() override {
    guiAction::restart();
    picked_.clear();
    table_ = gec::contour_table();
    mark();
    drw_clear_rubber();
  }
  int mode() const { return mode_; }
  const std::vector<gec::ContourEntry>& table() const { return table_; }
  const std::vector<int>& picked() const { return picked_; }

 private:
  int finish() {
    setState(2);
    drw_clear_rubber();
    return 1;
  }
  // The picked contours' first points joined in pick order, and a rubber
  // line from the last to the cursor when it is given.
  void polygon(const RealPoint* cursor) {
    std::vector<float> xs, ys;
    for (int k : picked_) xs.push_back(table_[size_t(k)].x), ys.push_back(table_[size_t(k)].y);
    if (cursor) RubberPolMouseMove(cursor->x, cursor->y, xs.data(), ys.data(), int(xs.size()));
    else createTempPolyline(xs.data(), ys.data(), int(xs.size()));
  }
  // The first points taken so far, marked in an overlay of their own.
  void mark() {
    const int overlay = inq_ovl(), colour = inq_color_indx();
    drw_clear_temp_geo(kMarkOverlay);
    set_ovl(kMarkOverlay);
    set_color_ind(10);
    const float r = std::max(gec::st().start_mark_size, gec::cursor_tolerance() / 2);
    for (int k : picked_) cg_circle(table_[size_t(k)].x, table_[size_t(k)].y, r);
    set_ovl(overlay);
    set_color_ind(colour);
    set_disp_changed(1);
  }
  static constexpr int kMarkOverlay = 11;
  int mode_;
  std::vector<gec::ContourEntry> table_;
  std::vector<int> picked_;
};

int sequence_done(guiTask* task) {
  auto* a = dynamic_cast<SequencePick*>(act_get_action_by_index(task, 0));
  if (a && !a->picked().empty()) gec::reorder_contours(a->table(), a->picked(), a->mode());
  drw_clear_temp_geo(11);
  drw_clear_rubber();
  gec::st().mode = gec::kSelNone;
  gec::end_pending_selection();
  set_disp_changed(1);
  krn_refresh_current_view();
  return 0;
}

}  // namespace

guiAction* make_action(guiTask* task, const char* name, int kind, long prompt, int a, int, int, int) {
  if (kind != kSequenceAction) return nullptr;
  return new SequencePick(task, name, kind, prompt, a);
}

guiAction* sequence_action() {
  guiTask* t = act_get_app_task();
  if (!t || !t->running()) return nullptr;
  return dynamic_cast<SequencePick*>(t->current());
}

}  // namespace gecmod
