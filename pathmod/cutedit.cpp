// Editing the cutting order after it was cut: Delete Section, the end of
// Insert Section, Modify Part Cut, Start Point, Change Sequence and the head
// distance from two parts. Every edit keeps the material mode, the feed set,
// the heads and the parts' cut numbers consistent with the list, and drops
// the via points of rapid moves whose ends it changed (a detour planned for
// one move would lead another across cut parts).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "autocut.h"
#include "autocut_run.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "outlines.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "pathmod_ui.h"
#include "planekit.h"
#include "prefkit.h"
#include "viewkit.h"

namespace {

constexpr int kPrologue = 8;

int code_at(int i) {
  if (i < 0 || i >= cut_inq_npct()) return 0;
  return cutl::code_of(RealPoint{cut_xct(i), cut_yct(i)});
}

bool closes_cut(int c) {
  return c == CC_LEAD_OUT_END || c == CC_PATH_END || c == CC_ITEM_END || c == CC_MACRO_END;
}
bool opens_cut(int c) { return c == CC_LEAD_IN || c == CC_ITEM || c == CC_PATH || c == CC_MACRO; }

// The first record of the via points that run directly up to record i.
int via_start(int i) {
  while (i - 2 >= kPrologue && code_at(i - 2) == CC_VIA) i -= 2;
  return i;
}

// Every edit ends so: the order changed, cut numbers recounted (not while
// the insertion list is in use), the machine-run flag cleared.
void edit_done() {
  set_order_changed(1);
  if (cut_inq_KUTPAR() != 2) {
    int differences = 0;
    n_cutnum(APP_CUT, &differences, 12);
  }
  ord_set_macrun(0);
}

// Writes records back over the list (same or other length).
void write_list(const std::vector<RealPoint>& r) {
  cut_reloc_npct(int(r.size()));
  for (int i = 0; i < int(r.size()); ++i) {
    cut_cxyct(i, 0, r[size_t(i)].x);
    cut_cxyct(i, 1, r[size_t(i)].y);
  }
}

// Drops the via points (41, point) whose move now starts elsewhere: a via
// run is kept only when the record before it is still the one it followed.
// origin[i] is the old index of record i (-1 for a record the edit made).
void drop_stale_vias(std::vector<RealPoint>& r, std::vector<int>& origin) {
  std::vector<RealPoint> out;
  std::vector<int> org;
  for (size_t i = 0; i < r.size(); ++i) {
    if (cutl::is_control(r[i], CC_VIA) && i + 1 < r.size()) {
      size_t j = i;
      while (j + 1 < r.size() && cutl::is_control(r[j], CC_VIA)) j += 2;
      const bool kept = !out.empty() && origin[i] >= 0 && org.back() == origin[i] - 1;
      for (size_t k = i; k < j; ++k)
        if (kept) {
          out.push_back(r[k]);
          org.push_back(origin[k]);
        }
      i = j - 1;
      continue;
    }
    out.push_back(r[i]);
    org.push_back(origin[i]);
  }
  r.swap(out);
  origin.swap(org);
}

// ---------------------------------------------------------------- Modify Part Cut state
struct PartCut {
  int moved = 0;
  int mode = 0, heads = 1, below = 0;
  float distance = 0, lx = 0, ly = 0;
} g_part_cut;

// ---------------------------------------------------------------- Change Sequence
struct SeqNode {
  int start = 0, end = 0;  // [start, end] of the picked section
  float x = 0, y = 0;
  int part = 0;
};
struct Sequence {
  std::vector<SeqNode> nodes;  // in pick order
  int heads = 1, below = 0;
  float distance = 0;
} g_seq;

std::u16string g_head_text;

constexpr int kSeqRubber = 13;  // overlay of the line to the cursor

// Pick k of Change Sequence: its number (from 1) at the pick, and a line
// with a direction mark from the pick before.
constexpr int kSeqLineColor = 25, kSeqTextColor = 10;
void draw_sequence_mark(size_t k) {
  if (k >= g_seq.nodes.size()) return;
  const SeqNode& s = g_seq.nodes[k];
  const int col = inq_color_indx();
  if (k > 0) {
    const SeqNode& p = g_seq.nodes[k - 1];
    set_color_ind(kSeqLineColor);
    set_line_width(1);
    cg_line(p.x, p.y, s.x, s.y);
    n_erolin(p.x, p.y, s.x, s.y);
  }
  set_color_ind(kSeqTextColor);
  // The number stands out at any scale: at least 18 pixels high.
  float h = get_UserRealValue(25, nullptr), least = 0;
  cg_get_udist(18, &least);
  if (!(h > 0)) h = 10;
  h = std::max(h, least);
  const std::string n = std::to_string(k + 1);
  const std::u16string t(n.begin(), n.end());
  cg_draw_text_centred(s.x, s.y, h, t.c_str());
  set_color_ind(col);
}

// Change Sequence's pick (kind 30): each pick is checked at once and, when
// taken, numbered on the plate; a line runs from the last pick to the
// cursor. The right button or Enter ends the new order (with the picks so
// far), Ctrl+Z takes the last pick back.
class SequenceAction : public guiAction {
 public:
  explicit SequenceAction(guiTask* t) : guiAction(t, "RUBBER_POLYGON", 30, 99521) {}
  int pick(float x, float y, int button) override {
    if (button == 3) {
      cut_note_right_taken();  // the release opens no menu
      return finish();
    }
    if (button != 1) return 0;
    if (cut_sequence_add(x, y) == 0) {
      point = RealPoint{x, y};
      setState(1);
      krn_update_screen();
    }
    return 0;
  }
  int key(int k) override {
    if (k == 26) {
      undoLast();
      return 0;
    }
    return k == 13 ? finish() : 0;
  }
  int undoLast() override {
    if (g_seq.nodes.empty()) return 0;
    cut_sequence_undo();
    if (g_seq.nodes.empty()) setState(0);
    drw_clear_temp_geo(kSeqRubber);
    cut_rfs();
    krn_update_screen();
    return 1;
  }
  void move(float x, float y) override {
    if (g_seq.nodes.empty()) return;
    const SeqNode& s = g_seq.nodes.back();
    RubberLineMouseMove(x, y, s.x, s.y, 1);
  }

 private:
  int finish() {
    setState(2);
    return 1;
  }
};

// The records [start, end] that cut nested part `part` (from 1): from the
// lead-in (or stored-path header) before its first section to the closing
// record after its last one; 0 found, else the refusal's message number.
int part_section(int part, int* start, int* end) {
  cutl::Reader r;
  const auto els = r.elements();
  auto names = [&](const cutl::Element& e) {
    for (const auto& h : e.heads)
      if (h.part == part || (e.code == CC_COMMON && h.second == part)) return true;
    return false;
  };
  int first = -1, last = -1;
  for (size_t k = 0; k < els.size(); ++k) {
    const auto& e = els[k];
    if (e.begin < kPrologue) continue;
    if ((e.code == CC_CONTOUR || e.code == CC_COMMON || e.code == CC_ITEM) && names(e)) {
      if (first < 0) first = int(k);
      last = int(k);
    }
  }
  if (first < 0) return -1;
  // The start: a stored path opens itself; a contour the lead-in before it.
  int s = els[size_t(first)].begin;
  if (els[size_t(first)].code != CC_ITEM) {
    for (int k = first - 1; k >= 0; --k) {
      const int c = els[size_t(k)].code;
      if (c == CC_LEAD_IN) {
        s = els[size_t(k)].begin;
        break;
      }
      if (c != CC_MAT_ABOVE && c != CC_MAT_IN) break;
    }
  }
  int e_end = els[size_t(last)].end - 1;
  for (size_t k = size_t(last); k < els.size(); ++k) {
    const auto& e = els[k];
    if (e.code == CC_LEAD_OUT) {
      e_end = e.close >= 0 ? e.close : e.end - 1;
      break;
    }
    if (e.code == CC_ITEM) {
      e_end = e.close >= 0 ? e.close : e.end - 1;
      if (k == size_t(last)) break;
    }
    if (k > size_t(last) && opens_cut(e.code)) break;
  }
  // One piece: every section header between start and end names the part.
  for (const auto& e : els)
    if (e.begin > s && e.begin < e_end && (e.code == CC_CONTOUR || e.code == CC_COMMON || e.code == CC_ITEM) &&
        !names(e))
      return 2404;
  *start = via_start(s);
  *end = e_end;
  return 0;
}

}  // namespace

// Material mode, heads and last point as they stand at the list's end.
void pathmod::settle_state() {
  const int n = cut_inq_npct();
  cut_set_Inmat_mode(cut_inmat_before(0, n));
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, n, &heads, &below, &distance);
  cut_chghed(heads, below, distance, 0);
  cut_xinhed();
  float x = 0, y = 0;
  cut_before_p(0, n, &x, &y);
  cut_set_last(x, y);
}

extern "C" {

// ---------------------------------------------------------------- Delete Section
int cut_delete_section(int first_tag, int first, int second_tag, int second) {
  (void)first_tag;
  const int n = cut_inq_npct();
  if (first <= 0 || second <= 0 || first >= n || second >= n) return 0;
  if (second < first) std::swap(first, second);
  if (second < cut_get_Locd2()) {
    cut_set_Ledup(0);
    cut_set_Locd1(0);
    cut_set_Locd2(0);
  }
  // Start: after the last closing record before the first pick.
  int range = kPrologue;
  for (int i = first - 1; i >= kPrologue - 1; --i)
    if (closes_cut(code_at(i))) {
      range = i + 1;
      break;
    }
  int start = range;
  if (start_of_section(&start) < 0 || start > second) {
    gui_message(u"");
    return 0;
  }
  // The via points of the move into the deleted section go with it.
  start = std::max(via_start(start), range);
  if (second_tag) {
    for (int i = second; i < n; ++i)
      if (code_at(i) == CC_PATH_END) {
        second = i + 1;
        break;
      }
  }
  // End: before the next cut's opener after the second pick (the via points
  // of the move to it were planned from the deleted cut and go too); a head
  // change on the way goes with the deletion.
  int end = n;
  for (int i = std::max(second, start + 1); i < n; ++i)
    if (opens_cut(code_at(i))) {
      end = i;
      break;
    }
  // The heads at both ends of the range must agree, and with those the
  // records after it were cut with (a head change deleted with the range
  // must not change what follows).
  {
    int h1 = 1, b1 = 0;
    float d1 = 0;
    cut_before_h(0, start, &h1, &b1, &d1);
    for (int at : {second, end}) {
      if (at >= n) continue;
      int h2 = 1, b2 = 0;
      float d2 = 0;
      cut_before_h(0, at, &h2, &b2, &d2);
      if (h1 != h2 || b1 != b2 || std::fabs(d1 - d2) > 0.01f) {
        krn_cd_message(1, 11186);
        return -1;
      }
    }
  }
  cut_drocut(start, end, 1, 0, 0);
  if (cdf_question(9295, 4, 0) != 1) {
    cut_drocut(start, end, 0, 0, 0);
    gui_message(u"");
    return 0;
  }
  int mode_end = 0, mode_start = 0;
  n_before_c(end, &mode_end, 5);
  n_before_c(start, &mode_start, 3);
  float lx = 0, ly = 0;
  cut_before_p(0, start, &lx, &ly);
  const bool to_end = end >= n;
  for (int i = start; i < end; ++i)
    if (code_at(i) == CC_PATH && i + 1 < n) n_backtg(cut_xct(i + 1), cut_yct(i + 1));
  // The parts cut in the range lose those cuts (a later recount finds
  // nothing to mend).
  cut_lower_kutnum_range(start, end);
  cut_delxy(start + 1, end);  // counted from 1, inclusive
  if (!to_end) {
    int at = start;
    if (cut_is_equel_feeds(3, 5) == 0) at += cut_ins_feeds_to_list(at, 5);
    if (mode_start != mode_end) cut_insrxy(start, CUT23, float(mode_end + 1));
  }
  cut_set_last(lx, ly);
  pathmod::settle_state();
  cut_build_little_holes();
  gui_message(u"");
  cut_set_click_mode(100);
  edit_done();
  return 1;
}

// ---------------------------------------------------------------- Insert Section
void cut_insert_merge(float x, float y, int heads, int below) {
  int h = heads, b = below;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &h, &b, &distance);
  if (heads < 1) heads = h;
  const int join = cut_inq_npct();
  cut_deins(cut_get_Inmat_mode(), heads, below, distance, x, y, 3);
  // Via points planned from the record before the insertion now follow the
  // new cuts: they are dropped.
  std::vector<RealPoint> r;
  std::vector<int> origin;
  for (int i = 0; i < cut_inq_npct(); ++i) {
    r.push_back({cut_xct(i), cut_yct(i)});
    origin.push_back(i);
  }
  bool stale = false;
  for (int i = join; i < int(r.size()) && !opens_cut(cutl::code_of(r[size_t(i)])); ++i)
    if (cutl::is_control(r[size_t(i)], CC_VIA)) {
      origin[size_t(i)] = -1;
      stale = true;
    }
  if (stale) {
    drop_stale_vias(r, origin);
    write_list(r);
  }
  pathmod::settle_state();
}

// ---------------------------------------------------------------- Modify Part Cut
int cut_take_part_cut(float x, float y, int part, int contour) {
  (void)x;
  (void)y;
  if (part < 0) {
    int count = 0;
    const LITTLEHOLE* holes = get_Holes(&count);
    if (!holes || contour < 0 || contour >= count) return -1;
    part = holes[contour].part + 1;
    contour = -1 - holes[contour].item;
  }
  cutl::Reader r;
  const auto els = r.elements();
  int found = -1, times = 0;
  for (size_t k = 0; k < els.size(); ++k) {
    const auto& e = els[k];
    if (e.begin < kPrologue - 1 || e.heads.empty()) continue;
    const bool hit = (e.code == CC_CONTOUR && e.heads[0].part == part && e.heads[0].second == contour) ||
                     (e.code == CC_COMMON && contour == 0 && (e.heads[0].part == part || e.heads[0].second == part));
    if (hit) {
      ++times;
      if (found < 0) found = int(k);
    }
  }
  if (found < 0) return -1;
  if (times > 1) {
    krn_cd_message(1, 99687);
    return -1;
  }
  const int n = cut_inq_npct();
  int end9 = -1;
  for (int i = els[size_t(found)].begin; i < n; ++i)
    if (code_at(i) == CC_LEAD_OUT_END) {
      end9 = i;
      break;
    }
  if (end9 < 0) return -1;
  const int section = els[size_t(found)].begin;
  g_part_cut = PartCut{};
  g_part_cut.mode = cut_inmat_before(0, section);
  if (end9 < n - 1) {
    cut_before_c(n, 5);
    cut_copy_feeds(0, 7);
    cut_before_h(0, end9 + 1, &g_part_cut.heads, &g_part_cut.below, &g_part_cut.distance);
    float hx = 0, hy = 0;
    cut_reins(n - (end9 + 1), end9 + 1, g_part_cut.mode, g_part_cut.heads, g_part_cut.below, g_part_cut.distance, 0,
              0, &hx, &hy);
    cut_before_p(0, end9, &g_part_cut.lx, &g_part_cut.ly);
    g_part_cut.moved = 1;
  }
  // The cut goes back from its own lead-in (past material records), or from
  // the section itself when it has none: never from an earlier cut's lead-in.
  int h = section;
  for (int i = section - 1; i >= kPrologue; --i) {
    const int c = code_at(i);
    if (c == CC_LEAD_IN) {
      h = i;
      break;
    }
    if (cut_xct(i) == CUT23 && c != CC_MAT_ABOVE && c != CC_MAT_IN) break;
  }
  if (h >= kPrologue) cut_undone(h, nullptr, nullptr);
  gui_message(u"");
  return 0;
}

void cut_part_cut_done(void) {
  if (g_part_cut.moved) {
    int heads = 1, below = 0;
    float distance = 0;
    cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
    cut_insert_merge(0, 0, g_part_cut.heads, g_part_cut.below);
  }
  g_part_cut = PartCut{};
  pathmod::settle_state();
  edit_done();
}

int cut_stitch_part_cut(float x, float y, int part, int contour, float cut, float gap) {
  const int r = cut_take_part_cut(x, y, part, contour);
  if (r != 0) return r;
  int error = 0;
  if (cut_get_Inout_mode() == 7) cut_stitch(x, y, part, contour, cut, gap, &error);
  cut_part_cut_done();
  return 0;
}

// A pick in click mode 105: the contour's cut out, cut again in the cut
// mode in force, the rest of the list back behind it. 1 done, -1 refused.
int cut_modify_part_pick(float x, float y) {
  int contour = 0;
  float dist = 1e30f, fx = x, fy = y;
  const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (part == 0) return -1;
  if (cut_take_part_cut(x, y, part, contour) != 0) return -1;
  cut_set_click_mode(100);
  int rec = 0, p = 0, kind = 0;
  const int done = cut_pick_contour(x, y, &rec, &p, &kind);
  cut_part_cut_done();
  cut_set_click_mode(105);
  return done > 0 ? 1 : -1;
}

// ---------------------------------------------------------------- Start Point
int cut_point_in_plate(float x, float y) {
  int n = ord_get_nopl();
  float a, b, c, d;
  if (n <= 0) return 0;
  std::vector<RealPoint> pts(size_t(n) + 1);
  ord_getoplP(pts.data(), &n, &a, &b, &c, &d);
  return geo_inpoly(x, y, pts.data(), n) != 0 ? 1 : 0;
}

void cut_change_start(int* result, float* x, float* y) {
  int r = -1;
  const auto& d = pathmod::edit_dialogs();
  if (d.start_point) {
    int res = 0;
    if (d.start_point(&res, x, y) == 1) r = res;
  }
  if (result) *result = r;
}

void cut_set_start_point(float x, float y) {
  if (cut_inq_npct() < 1) return;
  cut_cxyct(0, 0, x);
  cut_cxyct(0, 1, y);
  float lx = x, ly = y;
  cut_before_p(0, cut_inq_npct(), &lx, &ly);
  cut_set_last(lx, ly);
  set_order_changed(1);
  cut_rfs();
}

// The Start Point command: result 2 takes the typed point at once; 0 and 1
// start a pick whose point becomes the start point.
int cut_start_point_command(void) {
  int result = -1;
  float x = cut_xct(0), y = cut_yct(0);
  cut_change_start(&result, &x, &y);
  if (result == 2) {
    cut_set_start_point(x, y);
    return 1;
  }
  if (result != 0 && result != 1) return 0;
  guiTask* t = act_get_app_task();
  if (!t) return 0;
  if (act_get_cur_action_state() >= 0) act_cancel_task();
  act_clear_task(t);
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, result == 0 ? 99501 : 99507, 2301 + (result != 0), 2047, 0, 0);
  act_set_processor_cb(t, [](guiTask* task) {
    guiAction* a = act_get_action_by_index(task, 0);
    cut_set_start_point(act_get_result_real(a, 0), act_get_result_real(a, 1));
    cut_set_click_mode(100);
    return 0;
  });
  return doAppStart();
}

// ---------------------------------------------------------------- Change Sequence
void cut_sequence_pick(void) {
  g_seq = Sequence{};
  cut_set_click_mode(104);
  guiTask* t = act_get_app_task();
  if (!t) return;
  if (act_get_cur_action_state() >= 0) act_cancel_task();
  act_clear_task(t);
  t->addAction(std::make_unique<SequenceAction>(t));
  act_set_processor_cb(t, [](guiTask* task) {
    drw_clear_temp_geo(kSeqRubber);
    cut_sequence_end();
    krn_update_screen();
    // The command is over: its button comes up; the next click arms the
    // usual pick again.
    if (task && task->running()) task->stop();
    return 0;
  });
  doAppStart();
}

int cut_sequence_add(float x, float y) {
  if (!g_seq.nodes.empty() && std::hypot(x - g_seq.nodes.back().x, y - g_seq.nodes.back().y) < 0.01f) return -2;
  int contour = 0;
  float dist = 1e30f, fx = x, fy = y;
  int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (part < 0) part = -part;
  if (part == 0) return -2;
  for (const auto& s : g_seq.nodes)
    if (s.part == part) return -2;  // already in the new order
  int start = 0, end = 0;
  const int found = part_section(part, &start, &end);
  if (found < 0) return -2;
  if (found > 0) {
    krn_cd_message(1, found);
    return found;
  }
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, start, &heads, &below, &distance);
  if (g_seq.nodes.empty()) {
    g_seq.heads = heads, g_seq.below = below, g_seq.distance = distance;
  } else if (heads != g_seq.heads || below != g_seq.below || std::fabs(distance - g_seq.distance) > 0.01f) {
    krn_cd_message(1, 2406);
    return 2406;
  }
  if (cut_inmat_before(0, start) != 0) {
    krn_cd_message(1, 2403);
    return 2403;
  }
  cut_before_c(start, g_seq.nodes.empty() ? 1 : 2);
  if (!g_seq.nodes.empty() && cut_is_equel_feeds(1, 2) == 0) {
    krn_cd_message(1, 2405);
    return 2405;
  }
  g_seq.nodes.push_back({start, end, x, y, part});
  draw_sequence_mark(g_seq.nodes.size() - 1);
  set_disp_changed(1);
  return 0;
}

void cut_sequence_undo(void) {
  if (!g_seq.nodes.empty()) g_seq.nodes.pop_back();
  set_disp_changed(1);
  krn_refresh_current_view();
}

int cut_draw_sequence_marks(void) {
  for (size_t k = 0; k < g_seq.nodes.size(); ++k) draw_sequence_mark(k);
  return int(g_seq.nodes.size());
}

int cut_sequence_end(void) {
  const auto nodes = g_seq.nodes;
  g_seq = Sequence{};
  cut_set_click_mode(100);
  if (nodes.empty()) return 0;
  const int n = cut_inq_npct();
  std::vector<char> picked(size_t(n), 0);
  for (const auto& s : nodes)
    for (int i = s.start; i <= s.end && i < n; ++i) picked[size_t(i)] = 1;
  std::vector<RealPoint> r;
  std::vector<int> origin;
  auto take = [&](int i) {
    r.push_back({cut_xct(i), cut_yct(i)});
    origin.push_back(i);
  };
  // The picked sections go to the place of the first of them in the list.
  int place = n;
  for (const auto& s : nodes) place = std::min(place, s.start);
  for (int i = 0; i < place; ++i)
    if (!picked[size_t(i)]) take(i);
  for (const auto& s : nodes)
    for (int i = s.start; i <= s.end && i < n; ++i) take(i);
  for (int i = place; i < n; ++i)
    if (!picked[size_t(i)]) take(i);
  drop_stale_vias(r, origin);
  write_list(r);
  cut_free_little_holes();
  cut_build_little_holes();
  pathmod::settle_state();
  edit_done();
  cut_rfs();
  return int(nodes.size());
}

// ---------------------------------------------------------------- head distance
int cut_head_distance_picks(float x1, float y1, float x2, float y2, int heads, int below) {
  int c1 = 0, c2 = 0;
  float d = 0, fx = 0, fy = 0;
  const int p1 = std::abs(cut_pikpar(x1, y1, &c1, &d, &fx, &fy));
  const int p2 = std::abs(cut_pikpar(x2, y2, &c2, &d, &fx, &fy));
  const float distance = p1 > 0 && p2 > 0 ? std::fabs(ord_yin(p1 - 1) - ord_yin(p2 - 1)) : 0;
  // Heads at the same height would cut on top of each other.
  if (p1 == 0 || p2 == 0 || p1 == p2 || !(distance >= 0.01f)) {
    krn_cd_message(1, 6076);
    return 6076;
  }
  int error = 0;
  cut_tsthed(p1, c1, x1, y1, -1, heads, below, distance, 1, &error);
  if (error) return error;
  gui_message(u"");
  cut_chghed(heads, below, distance, 1);
  cut_xinhed();
  const double shown = get_UserMilim() ? double(distance) : double(distance) * 0.039369924;
  char num[32];
  std::snprintf(num, sizeof num, "%10.4f", shown);
  g_head_text = std::u16string(GetVexoMessage(11199)) + u"  " + bk::from_utf8(num);
  krn_utl_message_boxS(g_head_text.c_str(), 5);
  cut_set_headdist_flag(0);
  return 0;
}

int cut_head_distance_start(void) {
  guiTask* t = act_get_app_task();
  if (!t) return 0;
  if (act_get_cur_action_state() >= 0) act_cancel_task();
  act_clear_task(t);
  cut_set_headdist_flag(1);
  act_add_action(t, "SECTION_PT", KRN_ACT_POINT, 11196, 2301, 2047, 0, 0);
  act_add_action(t, "RUBBER_2PT", KRN_ACT_POINT, 11197, 2301, 2047, 0, 0);
  act_set_processor_cb(t, [](guiTask* task) {
    guiAction* a = act_get_action_by_index(task, 0);
    guiAction* b = act_get_action_by_index(task, 1);
    int below = 0;
    const int heads = GetNHeads(&below);
    cut_head_distance_picks(act_get_result_real(a, 0), act_get_result_real(a, 1), act_get_result_real(b, 0),
                            act_get_result_real(b, 1), heads, below);
    cut_set_headdist_flag(0);
    cut_set_click_mode(100);
    return 0;
  });
  return doAppStart();
}

const wchar16* cut_head_distance_text(void) { return g_head_text.c_str(); }

void GetFeedParams(void) {}

}  // extern "C"
