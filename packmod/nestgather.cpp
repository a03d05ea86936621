// The Nest module's Gather Group: the user walks a chain around the parts to
// group, entering and leaving each part on its outline; the chain's outline
// (bridges between parts, the parts' own outlines along them) becomes the
// outline of one new group placement. Also Break Group as a pick (with the
// copies of the other heads) and the group outline of the automatic group
// modes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"
#include "viewkit.h"

namespace nestmod {
namespace {

// Contour 0 of placement n (from 1) as plain vertices: an arc stands by its
// start and end points; the last vertex repeats the first.
std::vector<RealPoint> vertices(int n) {
  std::vector<RealPoint> v;
  if (n < 1 || n > ord_inq_nparts()) return v;
  RealPoint* p = nullptr;
  const int m = ord_getpin(n - 1, 0, &p);
  for (int k = 0; p && k < m; ++k) {
    if (p[k].x == FLARC) {
      k += 2;  // (radius, direction) and the centre; the end point follows
      continue;
    }
    if (std::fabs(p[k].x) >= 1e20f) continue;
    v.push_back(p[k]);
  }
  utl_free(p);
  if (v.size() >= 2 && (v.front().x != v.back().x || v.front().y != v.back().y)) v.push_back(v.front());
  return v;
}

double area_of(const std::vector<RealPoint>& v) {
  double a = 0;
  for (size_t i = 0; i + 1 < v.size(); ++i) a += double(v[i].x) * v[i + 1].y - double(v[i + 1].x) * v[i].y;
  return a / 2;
}

class GatherAction;
GatherAction* g_gather = nullptr;

void draw_chain(const std::vector<GatherRecord>& r) {
  drw_clear_temp_geo(kPaveOverlay);
  if (r.size() < 2) return;
  set_ovl(kPaveOverlay);
  set_color_ind(6);
  for (size_t i = 0; i + 1 < r.size(); ++i) cg_line(r[i].ox, r[i].oy, r[i + 1].ox, r[i + 1].oy);
  set_ovl(0);
  set_disp_changed(1);
}

// The gather pick (kind 25): each left click adds a record under the chain's
// rules; Ctrl+Z takes the last one back; the chain ends when it comes back to
// its first part (or a host part and an empty point were picked).
class GatherAction : public guiAction {
 public:
  GatherAction(guiTask* task, const char* name, long prompt) : guiAction(task, name ? name : "", kGatherActionKind, prompt) {
    g_gather = this;
  }
  ~GatherAction() override {
    if (g_gather == this) g_gather = nullptr;
  }
  int pick(float x, float y, int button) override { return NestGatherDoAction(x, y, button); }
  // A left click: the record under the chain's rules.
  int NestGatherDoAction(float x, float y, int button) {
    if (button != 1) return 0;
    point = {x, y};
    const GatherRecord r = NestGatherPick(x, y);
    if (r.placement < 0) return 0;
    if (r.placement > 0) {
      const int i = r.placement - 1;
      if (ord_inq_locin(i) > 0 && ord_inq_kutnum(i) != 0) {
        say_message(2387);
        return 0;
      }
    }
    const size_t c = records.size();
    if (r.placement == 0) {
      // An empty point only right after the first pick: the host group.
      if (c != 1) return 0;
      records.push_back(r);
      return finish();
    }
    if (c == 0) {
      records.push_back(r);
    } else if (c % 2 == 0) {
      // Leaving the part the chain entered last.
      if (r.placement != records.back().placement) return 0;
      records.push_back(r);
    } else {
      // Entering another part.
      if (r.placement == records.back().placement) return 0;
      const int decision = check_part_selection(r.placement);
      if (decision == 0) return 0;
      records.push_back(r);
      if (decision == 2) return finish();
    }
    setState(1);
    draw_chain(records);
    return 0;
  }
  int key(int k) override {
    if (k == 26) NestGatherUndo();
    return 0;
  }
  void move(float x, float y) override { NestGroupRubberMove(x, y); }
  // The rubber line from the last outline point to the cursor.
  void NestGroupRubberMove(float x, float y) {
    if (records.empty()) return;
    RubberGroupMouseMove(x, y, records.back().ox, records.back().oy, rubber_started_);
    rubber_started_ = 1;
  }
  void restart() override { NestGatherEnd(); }
  // The records go and the chain's lines with them.
  void NestGatherEnd() {
    records.clear();
    drw_clear_temp_geo(kPaveOverlay);
    stop_rubber();
    setState(0);
  }
  void NestGatherUndo() {
    if (!records.empty()) records.pop_back();
    if (records.empty()) setState(0);
    draw_chain(records);
    stop_rubber();
    if (!records.empty()) krn_set_current_context_cursor_loc(records.back().px + 0.1f, records.back().py + 0.1f);
  }
  void stop_rubber() {
    drw_clear_rubber();
    rubber_started_ = 0;
  }
  std::vector<GatherRecord> records;

 private:
  int rubber_started_ = 0;
  // 2: the chain is closed (back on its first part after at least one
  // other); 1: go on; 0: a part already in the chain, the pick is dropped.
  int check_part_selection(int placement) const {
    if (placement == records.front().placement) return records.size() >= 3 ? 2 : 0;
    for (const GatherRecord& g : records)
      if (g.placement == placement) return 0;
    return 1;
  }
  int finish() {
    stop_rubber();
    setState(2);
    return 1;
  }
};

// The new group placement gets the copies of the other heads.
void add_head_copies(int r, const std::vector<RealPoint>& outline) {
  if (ord_inq_nesheds() <= 1 || r < 1) return;
  std::vector<float> x, y;
  for (const RealPoint& q : outline) x.push_back(q.x), y.push_back(q.y);
  int n = int(x.size()), clear = 1, ok = 1;
  POLHED(&clear, x.data(), y.data(), &n, &ok);
  ord_set_ndrive(ord_inq_nparts());
  int unused = 0;
  ADDHED(&unused);
  ord_set_ndrive(0);
}

bool heads_accept(const std::vector<RealPoint>& outline) {
  if (ord_inq_nesheds() <= 1) return true;
  std::vector<float> x, y;
  for (const RealPoint& q : outline) x.push_back(q.x), y.push_back(q.y);
  int n = int(x.size()), check = 0, ok = 1;
  POLHED(&check, x.data(), y.data(), &n, &ok);
  return ok != 0;
}

int NestGatherDone(guiTask*) {
  std::vector<GatherRecord> records;
  if (g_gather) records = g_gather->records;
  if (records.size() >= 2) {
    int r = 0;
    NestBuildGatheredGroup(records, &r);
    if (r > 0) set_order_changed(1);
  }
  if (g_gather) g_gather->records.clear();
  NestEndSubfunction();
  clear_key_command();
  set_disp_changed(1);
  NestFunctionInit();
  return 0;
}

// Break group at (x, y): with several heads the group's copies in the other
// strips are broken with it (all of them must be found).
void break_group_at(float x, float y) {
  int rr = 0;
  const int n = ord_pikdn(APP_NEST, x, y, &rr);
  if (n < 1 || n > ord_inq_nparts() || ord_inq_locin(n - 1) > 0) return;
  const int heads = ord_inq_nesheds();
  if (heads <= 1) {
    packmod::n_break_group(n - 1);
    return;
  }
  int* list = NestGetHeadCopyList();
  int k = n, h = kHeadCopyListSize, ok = 0;
  CHKHED(&k, list, &h, &ok);
  if (!ok) {
    say_message(11198);
    return;
  }
  float fixed = 0, ys = 0;
  ord_inq_xynshead(&fixed, &ys);
  for (int i = 0; i < h; ++i) {
    ord_set_nesheds(1);
    const int k = ord_pikdn(APP_NEST, x, y + float(i) * ys, &rr);
    ord_set_nesheds(heads);
    if (k >= 1 && k <= ord_inq_nparts() && ord_inq_locin(k - 1) <= 0) packmod::n_break_group(k - 1);
  }
}

int NestBreakGroup(guiTask* t) {
  guiAction* a = act_get_action_by_index(t, 0);
  break_group_at(act_get_result_real(a, 0), act_get_result_real(a, 1));
  NestEndSubfunction();
  clear_key_command();
  set_order_changed(1);
  set_disp_changed(1);
  return 0;
}

guiAction* start(int id, const char* name, int kind, long prompt, KrnProcessor processor) {
  guiAction* a = start_pick(id, name, kind, prompt, processor);
  if (a) doAppStart();
  return a;
}

}  // namespace

guiAction* make_gather_action(guiTask* task, const char* name, long prompt) {
  return new GatherAction(task, name, prompt);
}

const std::vector<GatherRecord>* gather_records() { return g_gather ? &g_gather->records : nullptr; }

void redraw_gather_chain() {
  if (g_gather && act_get_cur_action_state() == kGatherActionKind) draw_chain(g_gather->records);
}

GatherRecord NestGatherPick(float x, float y) {
  GatherRecord r;
  r.px = x;
  r.py = y;
  int rr = 0;
  const int n = ord_pikdn(APP_NEST, x, y, &rr);
  if (n < 0) {
    r.placement = -1;
    return r;
  }
  if (n == 0 || n > ord_inq_nparts()) return r;
  r.placement = n;
  const std::vector<RealPoint> v = vertices(n);
  r.area = float(std::fabs(area_of(v)));
  double best = 1e300;
  for (size_t k = 0; k + 1 < v.size(); ++k) {
    const double ax = v[k].x, ay = v[k].y, bx = v[k + 1].x, by = v[k + 1].y;
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = ax + t * dx, qy = ay + t * dy, d = (qx - x) * (qx - x) + (qy - y) * (qy - y);
    if (d < best) {
      best = d;
      r.elem = int(k);
      r.param = float(t);
      r.ox = float(qx);
      r.oy = float(qy);
    }
  }
  return r;
}

std::vector<RealPoint> gathered_outline(const std::vector<GatherRecord>& rec) {
  std::vector<RealPoint> out;
  const size_t n = rec.size();
  for (size_t i = 0; i < n; ++i) {
    const GatherRecord& a = rec[i];
    const GatherRecord& b = rec[(i + 1) % n];
    out.push_back(RealPoint{a.ox, a.oy});
    if (a.placement != b.placement || a.placement < 1) continue;  // a straight bridge
    // Along the part's outline from a to b, forwards.
    const std::vector<RealPoint> v = vertices(a.placement);
    const int m = int(v.size()) - 1;  // elements
    if (m < 1) continue;
    const bool ahead = b.elem > a.elem || (b.elem == a.elem && b.param > a.param);
    int k = a.elem + 1;
    for (int guard = 0; guard <= m; ++guard) {
      if (k >= m) {
        if (ahead) break;
        k = 0;
      }
      if (ahead && k > b.elem) break;
      if (!ahead && k > b.elem && k <= a.elem) break;
      out.push_back(v[size_t(k)]);
      if (!ahead && k == b.elem) break;
      ++k;
    }
  }
  if (!out.empty()) out.push_back(out.front());
  return out;
}

bool outline_crosses(const std::vector<RealPoint>& p) {
  // Every pair of edges that do not share a point is tested.
  const int e = int(p.size()) - 1;
  for (int i = 0; i < e; ++i) {
    for (int j = i + 2; j < e; ++j) {
      if (i == 0 && j == e - 1) continue;  // neighbours across the closing point
      float xs = 0, ys = 0;
      const int c = geo_linex(0, p[size_t(i)].x, p[size_t(i)].y, p[size_t(i + 1)].x, p[size_t(i + 1)].y,
                              p[size_t(j)].x, p[size_t(j)].y, p[size_t(j + 1)].x, p[size_t(j + 1)].y, &xs, &ys);
      if (c != 1) continue;
      bool at_end = false;
      for (const RealPoint& q : {p[size_t(i)], p[size_t(i + 1)], p[size_t(j)], p[size_t(j + 1)]})
        at_end = at_end || std::hypot(q.x - xs, q.y - ys) <= 0.001f;
      if (!at_end) return true;
    }
  }
  return false;
}

namespace {
int gathered_group(const std::vector<GatherRecord>& records_in) {
  std::vector<GatherRecord> rec = records_in;
  const int np = ord_inq_nparts();
  // A host part and an empty point: the host and the parts in its holes.
  if (rec.size() == 2 && rec[0].placement > 0 && rec[1].placement == 0) {
    const int q = rec[0].placement;
    bool hosts = false;
    for (int j = 0; j < np && !hosts; ++j) hosts = ord_inq_intin(j) == q;
    if (!hosts) {
      say_message(2382);
      return 0;
    }
    const std::vector<RealPoint> v = vertices(q);
    if (!heads_accept(v)) return 0;
    const int g = n_part_to_group(q - 1, ord_xin(q - 1), ord_yin(q - 1));
    if (g < 0) return 0;
    add_head_copies(g + 1, v);
    return ord_inq_nparts();
  }
  if (rec.size() < 4 || rec.size() % 2 != 0) return 0;
  // Part area: each placement once.
  std::set<int> parts;
  double part_area = 0;
  for (const GatherRecord& r : rec)
    if (r.placement > 0 && parts.insert(r.placement).second) part_area += r.area;
  std::vector<RealPoint> outline;
  bool accepted = false;
  for (int attempt = 0; attempt < 3 && !accepted; ++attempt) {
    if (attempt > 0) {
      // The other turning sense: each part's entry and exit change places
      // and the parts come in the reverse order.
      std::vector<GatherRecord> rev;
      const size_t l = rec.size() / 2;
      // Pairs: (r[2k-1], r[2k]) for k >= 1 and (r[last], r[0]).
      std::vector<std::pair<GatherRecord, GatherRecord>> pairs;
      pairs.push_back({rec.back(), rec.front()});
      for (size_t k = 1; k < l; ++k) pairs.push_back({rec[2 * k - 1], rec[2 * k]});
      std::reverse(pairs.begin(), pairs.end());
      // Swapped: the former exit is the entry. The first pair's exit leads.
      rev.push_back(pairs.front().first);
      for (size_t k = 1; k < pairs.size(); ++k) {
        rev.push_back(pairs[k].second);
        rev.push_back(pairs[k].first);
      }
      rev.push_back(pairs.front().second);
      rec = rev;
    }
    outline = gathered_outline(rec);
    if (outline.size() < 4) continue;
    std::vector<float> x, y;
    for (const RealPoint& q : outline) x.push_back(q.x), y.push_back(q.y);
    float a = 0;
    const int sense = geo_clock_2(x.data(), y.data(), int(x.size()), &a);
    accepted = sense != -1 && std::fabs(a) * 1.05 >= part_area &&
               !(parts.size() >= 3 && outline.size() >= 4 && outline_crosses(outline));
  }
  if (!accepted) {
    say_message(2384);
    return 0;
  }
  // Duplicate points go; centre and radius of the outline.
  std::vector<RealPoint> clean;
  for (const RealPoint& q : outline)
    if (clean.empty() || std::hypot(clean.back().x - q.x, clean.back().y - q.y) > 0.001f) clean.push_back(q);
  outline = clean;
  std::vector<float> x, y;
  for (const RealPoint& q : outline) x.push_back(q.x), y.push_back(q.y);
  float cx = 0, cy = 0, area = 0;
  if (geo_cegrav(x.data(), y.data(), int(x.size()), &cx, &cy, &area) != 0) {
    say_message(2384);
    return 0;
  }
  float radius = 0;
  for (const RealPoint& q : outline) radius = std::max(radius, std::hypot(q.x - cx, q.y - cy));
  // Marks: 2 the chosen parts; 1 the others whose circle reaches the centre
  // and that lie inside the outline without touching it.
  std::vector<int> mark(size_t(np), 0);
  for (int p : parts) mark[size_t(p - 1)] = 2;
  for (int i = 0; i < np; ++i) {
    if (mark[size_t(i)] || ord_inq_intin(i) != 0) continue;
    if (std::hypot(ord_xin(i) - cx, ord_yin(i) - cy) > ord_radall(i) + radius) continue;
    RealPoint* p = nullptr;
    const int m = ord_getpin(i, 0, &p);
    const int t = p && m >= 3 ? geo_touchP(p, m, outline.data(), int(outline.size())) : 0;
    bool inside = false;
    if (t == -1 && p) inside = geo_inpoly(p[0].x, p[0].y, outline.data(), int(outline.size())) == 1;
    utl_free(p);
    if (t == 1) {
      say_message(2384);
      return 0;
    }
    if (inside) mark[size_t(i)] = 1;
  }
  for (int i = 0; i < np; ++i) {
    if (!mark[size_t(i)]) continue;
    if (ord_inq_locin(i) <= 0) {
      say_message(2379);
      return 0;
    }
    if (ord_inq_kutnum(i) != 0) {
      say_message(2387);
      return 0;
    }
    for (int j = 0; j < np; ++j)
      if (ord_inq_intin(j) == i + 1 && ord_inq_kutnum(j) != 0) {
        say_message(2387);
        return 0;
      }
  }
  if (!heads_accept(outline)) return 0;
  std::vector<float> ox, oy;
  for (const RealPoint& q : outline) ox.push_back(q.x - cx), oy.push_back(q.y - cy);
  std::vector<int> mask(size_t(np), 0);
  for (int i = 0; i < np; ++i) mask[size_t(i)] = mark[size_t(i)] ? 1 : 0;
  const int g = n_add_main_to_group(mask.data(), cx, cy, ox.data(), oy.data(), int(ox.size()));
  if (g < 0) return 0;
  add_head_copies(g + 1, outline);
  return ord_inq_nparts();
}
}  // namespace

int NestBuildGatheredGroup(const std::vector<GatherRecord>& records, int* placement) {
  const int r = gathered_group(records);
  if (placement) *placement = r;
  return r;
}

int nest_group_command2(int id) {
  if (id != kCmdGather && id != kCmdBreakGroupCmd) return 0;
  if (ord_inq_ndrive() >= 1) {
    say_message(2392);
    NestEndSubfunction();
    return 1;
  }
  if (id == kCmdBreakGroupCmd && key_command_flag()) {
    // From a key or the menu: the cursor is the pick.
    float x = 0, y = 0;
    krn_get_current_context_cursor_loc(&x, &y);
    break_group_at(x, y);
    clear_key_command();
    set_order_changed(1);
    set_disp_changed(1);
    return 1;
  }
  if (id == kCmdGather) {
    clear_message();
    return start(id, "RUBBER_POLYGON", kGatherActionKind, 99501, NestGatherDone) ? 1 : 0;
  }
  return start(id, "INDICATE_GROUP", KRN_ACT_POINT, 99563, NestBreakGroup) ? 1 : 0;
}

// The automatic group modes outline the collected placements (list from 1,
// k of them) and make them one group placement.
void automatic_group_outline(int k, const int* list) {
  if (k <= 0 || !list) return;
  std::vector<int> zero(list, list + k);
  for (int& v : zero) v -= 1;
  int g = 0, room = 0;
  n_group_selection(-1, k, &g, nullptr, nullptr, &room, zero.data(), 0);
}

void bind_group_commands2() {
  for (int id : {kCmdGather, kCmdBreakGroupCmd}) mbm_add_item_to_table(id, nest_group_command2);
}

}  // namespace nestmod
