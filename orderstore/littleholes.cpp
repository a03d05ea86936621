// Little holes: the table of every little hole of the current order's plate,
// whether and where each is cut, the nearest hole, hole order and the cut of
// one hole written into the cutting list.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>
#include <unordered_map>

#include "autocut_internal.h"
#include "basekit.h"
#include "corekit.h"
#include "leads.h"
#include "module_ids.h"
#include "ordflat.h"
#include "planekit.h"

namespace {

// Table allocated by cut_build_little_holes with utl_malloc and released by cut_free_little_holes.
// Pointers into it, such as the answer of get_Holes, go stale at the next build or free.
LITTLEHOLE* g_holes = nullptr;
int g_count = 0;
// Record of (nested part index, item index), rebuilt with the table.
std::unordered_map<long long, int> g_index;

// The part fills the upper 32 bits and the item the lower ones, so sorting by key orders by part,
// then item. Part 2, item 5 gives 2 * 4294967296 + 5 = 8589934597.
long long key_of(int part, int item) { return (static_cast<long long>(part) << 32) | static_cast<unsigned>(item); }

// The hole of nested part number `number` (from 1) named in a list by
// `entry` (-1 - its item index).
LITTLEHOLE* find(int number, int entry) {
  // Entry -6 of part number 3 becomes part 2, item 5. An entry of 0 or more gives a negative item
  // and is refused.
  const long long part = static_cast<long long>(number) - 1, item = -1 - static_cast<long long>(entry);
  if (part < 0 || item < 0 || part > INT32_MAX || item > INT32_MAX) return nullptr;
  auto it = g_index.find(key_of(int(part), int(item)));
  return it == g_index.end() ? nullptr : &g_holes[it->second];
}

}  // namespace

extern "C" {

void cut_free_little_holes(void) {
  utl_free(g_holes);
  g_holes = nullptr;
  g_count = 0;
  g_index.clear();
}

// Collects the holes part by part, matches them against the cutting list, then copies them into
// the table. The earlier table is dropped first, so a plate without little holes, or a failed
// allocation, leaves an empty one.
void cut_build_little_holes(void) {
  cut_free_little_holes();
  const int np = acut::nparts();
  std::vector<LITTLEHOLE> found;
  for (int i = 0; i < np; ++i) {
    NPart* p = acut::npart(i);
    UPart* u = acut::upart_of(i);
    if (!p || !u) continue;
    const float a = p->getAngin(), s = std::sin(a), c = std::cos(a);
    for (int j = 0; j < u->getUPartNptm(); ++j) {
      GEOITEM* g = u->getUPartGeoItem(j);
      if (!g || g->intgm != GK_LITTLEHOLE) continue;
      LITTLEHOLE h{};
      h.state = -1;
      h.radius = g->p1x;
      h.x = g->p2x;
      h.y = g->p2y;
      geo_coordin(p->getIn().x, p->getIn().y, s, c, p->getMirin(), &h.x, &h.y);
      h.part = i;
      h.item = j;
      found.push_back(h);
    }
  }
  if (found.empty()) return;
  // States from the part contour sections of the cutting list: the first
  // section naming each hole, looked up by key in a sorted list.
  std::vector<std::pair<long long, int>> cut_at;
  const cutl::Reader r = cutl::Reader::borrowed(cut_get_ct_list(), cut_inq_npct());
  int heads = 1;
  for (int k = 0; k < r.size();) {
    const cutl::Element e = r.next_element(&k, &heads);
    if (e.code != CC_CONTOUR || e.begin < 8) continue;
    // A head that names a hole has a negative second value, -1 - item, beside a part number
    // counted from 1. The section's start is noted under the key the table uses.
    for (const cutl::HeadEntry& h : e.heads)
      if (h.second < 0 && h.part >= 1) cut_at.push_back({key_of(h.part - 1, -1 - h.second), e.begin});
  }
  // Sections with equal keys must stay in list order, so that lower_bound below lands on the
  // first: a hole named at positions 40 and 90 gets state 40.
  std::stable_sort(cut_at.begin(), cut_at.end(),
                   [](const std::pair<long long, int>& a, const std::pair<long long, int>& b) { return a.first < b.first; });
  g_holes = static_cast<LITTLEHOLE*>(utl_malloc(found.size() * sizeof(LITTLEHOLE)));
  if (!g_holes) {
    NoMem("cut_build_little_holes");
    return;
  }
  g_count = int(found.size());
  g_index.reserve(found.size());
  for (int k = 0; k < g_count; ++k) {
    // Filled back to front: the last hole found gets position 0, and the hole indices of the other
    // functions are positions in this order.
    LITTLEHOLE h = found[size_t(g_count - 1 - k)];
    const long long key = key_of(h.part, h.item);
    auto it = std::lower_bound(cut_at.begin(), cut_at.end(), key,
                               [](const std::pair<long long, int>& a, long long v) { return a.first < v; });
    if (it != cut_at.end() && it->first == key) h.state = it->second;
    g_holes[k] = h;
    g_index.emplace(key, k);
  }
}

void cut_restart_little_holes(void) {
  for (int k = 0; k < g_count; ++k) {
    g_holes[k].state = -1;
    g_holes[k].pass = 0;
  }
}

LITTLEHOLE* get_Holes(int* count) {
  if (count) *count = g_count;
  return g_holes;
}

// A cut hole answers its list entry, -1 - item (item 4 gives -5), which is at most -1. That leaves
// 0 for an uncut hole or an index out of range.
int get_little_hole_ind(int i, int* not_cut) {
  if (i >= 0 && i < g_count && g_holes[i].state >= 0) {
    if (not_cut) *not_cut = 0;
    return -1 - g_holes[i].item;
  }
  if (not_cut) *not_cut = 1;
  return 0;
}

int cut_set_hole_index(int part, int entry, int value) {
  LITTLEHOLE* h = find(part, entry);
  if (!h) return int(-1 - static_cast<long long>(entry));
  h->state = value;
  return value;
}

void cut_undo_hole(int i) {
  if (i < 0 || i >= cut_inq_npct()) return;
  const int part = int(cut_xct(i)), contour = int(cut_yct(i));
  if (contour >= 0) return;
  if (LITTLEHOLE* h = find(part, contour)) h->state = -1;
}

int n_locate_hole_in_CT(int pass, int part, int index) {
  if (index < 0) {
    printc_f_dbg("locate_hole_in_ct: NUMP=%ld INDEX=%ld\n", long(part), long(index));
    std::string order, model, name;
    if (ord_is_order()) {
      wchar16 buf[65] = {0};
      get_order_name(buf);
      order = bk::to_utf8(buf);
      if (part >= 1 && part <= ord_inq_npart()) {
        wchar16 b2[65] = {0};
        ord_get_modlpa(part - 1, b2);
        model = bk::to_utf8(b2);
        wchar16 b3[65] = {0};
        ord_get_detpa(part - 1, b3);
        name = bk::to_utf8(b3);
      }
    }
    printc_f_dbg("order=%s, model=%s,part=%s,hole=%d\n", order.c_str(), model.c_str(), name.c_str(), index);
    return 0;
  }
  if (index >= g_count) return 0;
  const LITTLEHOLE& h = g_holes[index];
  // Adding one keeps 0 free for a hole not cut in this pass: state 41 in pass 2 answers 42 for
  // pass 2 and 0 for another.
  return h.state >= 0 && h.pass == pass ? h.state + 1 : 0;
}

// A direction of 0 or less needs a cut hole and answers its state plus 1 (7 gives 8); a positive
// one needs an uncut hole and answers -1. A refusal also answers -1, so callers must read *flag.
void duplicate_little_holes(int* state, int direction, int* new_index, int* flag, int silent) {
  const int s = state ? *state : -1;
  bool ok = direction <= 0 ? s >= 0 : s < 0;
  if (!ok) {
    if (!silent) krn_cd_message(1, direction <= 0 ? 11167 : 11151);
    if (new_index) *new_index = -1;
    if (flag) *flag = 1;
    return;
  }
  if (new_index) *new_index = direction <= 0 ? s + 1 : -1;
  if (flag) *flag = 0;
}

int cut_inq_closest_hole_in_part(float x, float y, int* part, float* px, float* py, float* distance) {
  int best = 0;
  double best_d = 1e25;
  int best_part = 0;
  float bx = 0, by = 0;
  for (int k = 0; k < g_count; ++k) {
    const LITTLEHOLE& h = g_holes[k];
    float ux, uy;
    // Distances run to the rim: a hole at (10, 10) with radius 3 is 7 away from (20, 10), nearest
    // at (13, 10). A negative value means the point lies inside the hole, which ends the search
    // and leaves *px and *py untouched.
    double d = geo_vector(h.x, h.y, x, y, &ux, &uy) - h.radius;
    if (d < 0) {
      if (part) *part = -1;
      if (distance) *distance = float(d);
      return -1;
    }
    if (d < best_d) {
      best_d = d;
      best = k;
      best_part = h.part + 1;
      bx = h.x + ux * h.radius;
      by = h.y + uy * h.radius;
    }
  }
  if (part) *part = best_part;
  if (distance) *distance = float(best_d);
  // An empty table answers 0 like the first hole does; *part, then 0, tells the two apart.
  if (g_count > 0) {
    if (px) *px = bx;
    if (py) *py = by;
  }
  return best;
}

}  // extern "C"

namespace {

float dist2(const LITTLEHOLE& a, const LITTLEHOLE& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Nearest-neighbour chain over [from, end) starting at records[from].
void chain(LITTLEHOLE* r, int from, int end) {
  // The last record has no rival left, so the loop stops two before the end. Records at x = 0, 10,
  // 3 become 0, 3, 10.
  for (int k = from; k < end - 2; ++k) {
    int best = k + 1;
    float bd = dist2(r[k], r[k + 1]);
    for (int m = k + 2; m < end; ++m) {
      float d = dist2(r[k], r[m]);
      if (d < bd) {
        bd = d;
        best = m;
      }
    }
    if (best != k + 1) std::swap(r[k + 1], r[best]);
  }
}

}  // namespace

extern "C" {

// Records of one part must stand together, as groups are found as runs of equal part. Mode 0
// chains each run from its present first record; other modes order just the run of part_index,
// starting at the hole nearest (x, y).
void sort_by_dist(LITTLEHOLE* records, int n, int mode, int part_index, float x, float y) {
  if (!records || n <= 0) return;
  int g = 0;
  while (g < n) {
    int end = g + 1;
    while (end < n && records[end].part == records[g].part) ++end;
    if (mode == 0) {
      chain(records, g, end);
    } else if (records[g].part == part_index) {
      // Runs of up to three holes keep their order here.
      if (end - g >= 4) {
        int best = g;
        float bd = 1e30f;
        for (int k = g; k < end; ++k) {
          float dx = records[k].x - x, dy = records[k].y - y, d = dx * dx + dy * dy;
          if (d < bd) {
            bd = d;
            best = k;
          }
        }
        std::swap(records[g], records[best]);
        chain(records, g, end);
      }
      return;
    }
    g = end;
  }
}

void n_set_tchub(int side, const float* points, int n, float dx, float dy, float size) {
  const int lead_in = side == 1;
  std::vector<float> pts;
  if (points && n > 0) pts.assign(points, points + 2 * n);
  // The points arrive starting at the contour point; a lead-in is cut towards it, so they are
  // turned round.
  if (lead_in && n > 0) geo_flipo(pts.data(), n);
  // The descriptor's sides: 0 lead-in, 1 lead-out.
  const int dside = lead_in ? 0 : 1;
  const int kind = cut_inq_cutinout_type(3, dside, APP_CUT);
  const float* raw = cut_get_cutinout_params(3, dside, APP_CUT);
  int digits = 0;
  for (int code = n_inq_kutkod(kind); code > 0; code /= 10) ++digits;
  float p[4] = {0, 0, 0, 0};
  for (int k = 0; k < (lead_in ? 3 : 4); ++k) p[k] = raw ? acut::relative_value(raw[k], size) : 0.0f;
  if (lead_in) {
    cut_listxy(CUT23, float(CC_LEAD_IN));
    cut_listxy(float(kind), float(digits));
    if (digits >= 1) cut_listxy(p[0], digits >= 2 ? p[1] : 0.0f);
    if (digits >= 3) cut_listxy(p[2], 0.0f);
  } else {
    // A lead-out lists one parameter more than its shape code has digits: 2 digits give m = 3,
    // written as the pairs (p[0], p[1]) and (p[2], 0).
    const int m = digits + 1;
    cut_listxy(CUT23, float(CC_LEAD_OUT));
    cut_listxy(float(kind), float(m));
    cut_listxy(p[0], p[1]);
    if (m >= 3) cut_listxy(p[2], m >= 4 ? p[3] : 0.0f);
  }
  cut_listxy(dx, dy);
  for (int k = 0; k < n; ++k) cut_listxy(pts[size_t(2 * k)], pts[size_t(2 * k + 1)]);
  if (!lead_in) cut_listxy(CUT23, float(CC_LEAD_OUT_END));
}

}  // extern "C"
