// Path editing: the saved drawing and the split list, undo of the last step,
// restart, the machine start point, Change Sequence and Delete Cuts, and the
// two clean-ups of the list: merging touching contours and removing deleted
// drawing items.
#include <algorithm>
#include <cmath>
#include <new>

#include "corekit.h"
#include "cutlist.h"
#include "gecstate.h"
#include "shapestore.h"

namespace gec {

namespace {

// A deep copy of the drawing taken when it was loaded; restoring it undoes
// every split, break and reversal of the tracing.
GEOMETRY g_saved{};
bool g_have_saved = false;

double dist(float ax, float ay, float bx, float by) { return std::hypot(double(ax) - bx, double(ay) - by); }

bool plain(float x) { return x != CUT23 && !vx_is_arc_marker(x); }

}  // namespace

void saved_restore() {
  st().splits.clear();
  if (g_have_saved) restore_Geometry(&g_saved);
  index_reset();
  used_dirty();
  redraw();
}

void saved_renew() {
  saved_drop();
  save_Geometry(&g_saved);
  g_have_saved = true;
  index_reset();
}

void saved_drop() {
  st().splits.clear();
  geo_free(&g_saved);
  g_have_saved = false;
}

void split_add(int broken, int first, int second) {
  try {
    st().splits.push_back({broken, first, second});
  } catch (const std::bad_alloc&) {
    NoMem("geocut1>8");
  }
}

int undo_last_cut(float x, float y, float, float) {
  GeocutState& s = st();
  const int n = list_count();
  if (n == 0) return 0;
  if (n == 1) {
    // Only the machine start point.
    cut_freect();
    used_dirty();
    saved_restore();
    s.cur_x = s.start_x, s.cur_y = s.start_y;
    return 1;
  }
  const int last = n - 1;
  const float lx = cut_xct(last), ly = cut_yct(last);
  if (!(is_marker(lx, ly, 32) || is_marker(lx, ly, 31))) {
    // The path ends with a traverse point: that record goes.
    float px = cut_xct(last - 1), py = cut_yct(last - 1);
    if (px == CUT23 && last - 2 >= 0) px = cut_xct(last - 2), py = cut_yct(last - 2);
    cut_delxy(n, n);
    used_dirty();
    s.cur_x = px, s.cur_y = py;
    if (list_count() == 1) s.cur_x = cut_xct(0), s.cur_y = cut_yct(0);
    (void)x;
    (void)y;
    redraw();
    return 1;
  }
  // The last contour: from its (30) marker to the end.
  int j = last - 1;
  while (j >= 0 && !is_marker(cut_xct(j), cut_yct(j), 30)) --j;
  if (j < 0) return 0;
  const int first_item = j + 1 < n ? int(cut_xct(j + 1)) : -1;
  cut_delxy(j + 1, n);
  used_dirty();
  // The contour's first item may be a piece of an item broken at the pick:
  // when its other piece is free as well, the item comes back whole.
  bool repaired = false;
  for (size_t k = 0; k < s.splits.size(); ++k) {
    const SplitTriple t = s.splits[k];
    int other = -1;
    if (t.first == first_item) other = t.second;
    else if (t.second == first_item) other = t.first;
    else continue;
    if (other >= 0 && !item_is_free(other)) break;
    n_set_kodgm(t.first, 0);
    if (t.second >= 0) n_set_kodgm(t.second, 0);
    n_set_kodgm(t.broken, std::abs(n_inq_kodgm(t.broken)) > 0 ? std::abs(n_inq_kodgm(t.broken)) : 17);
    index_touch(t.broken);
    s.splits.erase(s.splits.begin() + long(k));
    repaired = true;
    break;
  }
  (void)repaired;
  const int m = list_count();
  if (m <= 1) {
    fremem1();
    saved_restore();
    return 1;
  }
  // The current point: the point before a final marker, or a final traverse point.
  float px = cut_xct(m - 1), py = cut_yct(m - 1);
  if (px == CUT23 && m >= 2) px = cut_xct(m - 2), py = cut_yct(m - 2);
  s.cur_x = px, s.cur_y = py;
  s.last_x = px, s.last_y = py;
  redraw();
  return 1;
}

int restart_cutting() {
  if (list_count() == 0) return 0;
  fremem1();
  saved_restore();
  st().changed = 1;
  set_disp_changed(1);
  return 1;
}

void set_start_point(float x, float y) {
  GeocutState& s = st();
  const int n = list_count();
  if (n > 0) {
    if (dist(x, y, cut_xct(0), cut_yct(0)) <= 0.01) return;
    cut_cxyct(0, 0, x);
    cut_cxyct(0, 1, y);
    // The path keeps its end; a path of only the start point ends there.
    if (n == 1) s.cur_x = x, s.cur_y = y;
    s.start_x = x, s.start_y = y;
    s.changed = 1;
    redraw();
    return;
  }
  if (dist(x, y, s.start_x, s.start_y) > 0.01) {
    s.cur_x = s.start_x = x;
    s.cur_y = s.start_y = y;
    redraw();
  }
}

std::vector<ContourEntry> contour_table() {
  std::vector<ContourEntry> t;
  const int n = list_count();
  for (int i = 0; i + 2 < n; ++i)
    if (is_marker(cut_xct(i), cut_yct(i), 30)) t.push_back({cut_xct(i + 2), cut_yct(i + 2), i});
  return t;
}

void reorder_contours(const std::vector<ContourEntry>& table, const std::vector<int>& picked, int mode) {
  GeocutState& s = st();
  const int n = int(table.size());
  if (n == 0 || picked.empty()) return;
  if (mode == 1 && int(picked.size()) >= n) {
    cut_freect();
    used_dirty();
    saved_restore();
    s.cur_x = s.start_x, s.cur_y = s.start_y;
    return;
  }
  std::vector<int> order;
  for (int k = 0; k < n; ++k) order.push_back(k);
  auto remove = [&](int k) { order.erase(std::remove(order.begin(), order.end(), k), order.end()); };
  if (mode == 1) {
    for (int k : picked) remove(k);
  } else {
    for (size_t q = 1; q < picked.size(); ++q) remove(picked[q]);
    auto at = std::find(order.begin(), order.end(), picked[0]);
    if (at != order.end()) order.insert(at + 1, picked.begin() + 1, picked.end());
  }
  const int count = list_count();
  const RealPoint* recs = cut_get_ct_list();
  std::vector<RealPoint> out;
  try {
    out.reserve(size_t(count) + 1);
    if (!order.empty() && order[0] == 0) {
      for (int i = 0; i < table[0].marker; ++i) out.push_back(recs[i]);
    } else {
      out.push_back({s.start_x, s.start_y});
    }
    for (size_t q = 0; q < order.size(); ++q) {
      const int k = order[q];
      const int from = table[size_t(k)].marker;
      const int to = k + 1 < n ? table[size_t(k + 1)].marker : count;
      const bool keeps_follow = q + 1 < order.size() && order[q + 1] == k + 1;
      for (int i = from; i < to; ++i) {
        out.push_back(recs[i]);
        if (is_marker(recs[i].x, recs[i].y, 32) && !keeps_follow) break;
      }
    }
  } catch (const std::bad_alloc&) {
    NoMem("geocut1>11");
    return;
  }
  cut_freect();
  for (const RealPoint& r : out) list_add(r.x, r.y);
  used_dirty();
  const int m = list_count();
  if (m > 0) {
    float px = cut_xct(m - 1), py = cut_yct(m - 1);
    if (px == CUT23 && m >= 2) px = cut_xct(m - 2), py = cut_yct(m - 2);
    s.cur_x = px, s.cur_y = py;
  }
  s.changed = 1;
  redraw();
}

}  // namespace gec

using namespace gec;

extern "C" {

int gec_undo(void) {
  GeocutState& s = st();
  s.changed = 1;
  if (s.mode == kSelBranch) {
    end_pending_selection();
  } else {
    undo_last_cut(s.cur_x, s.cur_y, s.contour_x, s.contour_y);
    end_selection();
  }
  if (list_count() <= 1) {
    if (list_count() == 1) saved_restore();
    cut_freect();
    used_dirty();
    s.cur_x = s.start_x, s.cur_y = s.start_y;
  }
  redraw();
  return 1;
}

void comp_cut_list(int start) {
  const int n = cut_inq_npct();
  if (n == 0 || start < 0 || start >= n) return;
  std::vector<RealPoint> buf;
  try {
    buf.reserve(size_t(n - start) + 10);
  } catch (const std::bad_alloc&) {
    NoMem("geocut1>5");
    return;
  }
  const RealPoint* recs = cut_get_ct_list();
  float lx = 1e25f, ly = 1e25f;
  bool merged = false;
  for (int i = start; i < n; ++i) {
    const RealPoint r = recs[i];
    if (is_marker(r.x, r.y, 32) && i + 1 < n && is_marker(recs[i + 1].x, recs[i + 1].y, 30) && n - 1 - i >= 4 &&
        dist(recs[i + 3].x, recs[i + 3].y, lx, ly) < 0.01) {
      // (32)(30)(item, kerf)(first point) becomes (31)(item, kerf).
      buf.push_back({CUT23, 31});
      buf.push_back(recs[i + 2]);
      i += 3;
      merged = true;
      continue;
    }
    buf.push_back(r);
    if (plain(r.x)) lx = r.x, ly = r.y;
  }
  if (!merged) return;
  cut_delxy(start + 1, n);
  if (cut_inq_npct() == 0) cut_freect();
  for (const RealPoint& r : buf) cut_listxy(r.x, r.y);
  used_dirty();
}

int sqzgeocut(int mode, int count, float* pairs) {
  // The items to remove, ascending; a reference above one of them comes
  // down by the number removed below it, a reference to one of them
  // becomes -1.
  std::vector<int> gone;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_kodgm(i) < 1) gone.push_back(i);
  if (!gone.empty()) {
    auto renumber = [&](float x) -> float {
      if (!(x >= 0)) return x;
      const int ref = int(x);
      auto it = std::lower_bound(gone.begin(), gone.end(), ref);
      if (it != gone.end() && *it == ref) return -1;
      return float(ref - int(it - gone.begin()));
    };
    if (mode == 1) {
      for (int k = 0; pairs && k + 1 < count; ++k)
        if (pairs[2 * k] == CUT23 && (int(pairs[2 * k + 1]) == 30 || int(pairs[2 * k + 1]) == 31))
          pairs[2 * (k + 1)] = renumber(pairs[2 * (k + 1)]);
    } else {
      const int n = cut_inq_npct();
      for (int i = 0; i + 1 < n; ++i) {
        const float x = cut_xct(i), y = cut_yct(i);
        if (x == CUT23 && (int(y) == 30 || int(y) == 31)) cut_cxyct(i + 1, 0, renumber(cut_xct(i + 1)));
      }
    }
    n_sqzgeo();
    // The pieces the split list names have moved or gone.
    st().splits.clear();
    index_reset();
    used_dirty();
  }
  n_inundog();
  return 0;
}

void fremem1(void) {
  GeocutState& s = st();
  s.open.clear();
  s.cand.clear();
  s.used_count = 0;
  s.current = -1;
  cut_freect();
  used_dirty();
  s.cur_x = s.start_x, s.cur_y = s.start_y;
}

}  // extern "C"
