// The cutting list drawn into the current geometry: lead and section paths as
// cut paths, moves in the material as lines (with the other heads' copies),
// rapid moves as lines with direction arrows. The remnant cut-off computes
// its remnant from this drawing.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "autocut_internal.h"
#include "basekit.h"
#include "cutlist_internal.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"

namespace {

int g_dir_color = 0;
float g_arrow_size = 0;

struct Heads {
  int heads = 1, below = 0;
  float distance = 0;
};

// The undo step argument of one new item: a new step each time.
int new_step() {
  n_new_kodadd(1);
  return n_new_kodadd(0);
}

void arrow(float x, float y, float ux, float uy, int e) {
  if (e > 99) e -= 100;
  if (e != -1 && e != 0 && e != 1 && e != 2) return;
  const float g = (e == 0 || e == 2) ? g_arrow_size : g_arrow_size * 1.2f;
  const float o = e == 2 ? g : g * 0.4f;
  const float bx = x - g * ux, by = y - g * uy;
  std::vector<float> p;
  if (e == -1) p = {bx - uy * o, by + ux * o, bx, by, x, y};
  else if (e == 1) p = {bx, by, bx + uy * o, by - ux * o, x, y};
  else p = {bx - uy * o, by + ux * o, bx + uy * o, by - ux * o, x, y};
  p.push_back(p[0]);
  p.push_back(p[1]);
  int it = n_datast1(p.data(), 4, new_step());
  if (it >= 0) n_set_geopen(it, -18);
}

// One move segment with material mode `mat` for the caller's code.
void move(float x1, float y1, float x2, float y2, int e, int mat, int code, const Heads& h) {
  float ux, uy;
  const double len = geo_vector(x1, y1, x2, y2, &ux, &uy);
  if (len < 0.01) return;
  if (mat == 1) {
    if (code != 4 && code != 6) return;
    auto line = [&](float dy) {
      int it = n_dataln1(x1, y1 + dy, x2, y2 + dy, new_step());
      if (it >= 0) n_set_geopen(it, 17);
    };
    line(0);
    if (h.heads > 1) {
      for (int k = 1; k <= h.below; ++k) line(-float(k) * h.distance);
      for (int k = 1; k <= h.heads - h.below - 1; ++k) line(float(k) * h.distance);
    }
  } else {
    if (code != 5 && code != 6) return;
    int it = n_dataln1(x1, y1, x2, y2, new_step());
    if (it >= 0) n_set_geopen(it, 18);
    if (len > 2.0 * g_arrow_size) arrow((x1 + x2) / 2, (y1 + y2) / 2, ux, uy, e);
  }
}

bool near_same(const RealPoint& a, const RealPoint& b) {
  return std::fabs(a.x - b.x) <= 0.01f && std::fabs(a.y - b.y) <= 0.01f;
}

// The path records from k up to the next control record (within end), with
// consecutive plain points closer than 0.01 merged, into p.
void collect(const cutl::Reader& r, int k, int end, std::vector<RealPoint>& p) {
  p.clear();
  int prev_plain = -1;  // index in p of the last plain point
  for (int j = k; j < end && !cutl::is_control(r.at(j)); ++j) {
    const RealPoint q = r.at(j);
    const bool plain = acut::is_point(q) && !(j > k && vx_is_arc_marker(r.at(j - 1).x)) &&
                       !(j > k + 1 && vx_is_arc_marker(r.at(j - 2).x));
    if (plain && prev_plain >= 0 && prev_plain == int(p.size()) - 1 && near_same(p.back(), q)) continue;
    p.push_back(q);
    if (plain) prev_plain = int(p.size()) - 1;
  }
}

RealPoint last_point(const std::vector<RealPoint>& p, RealPoint fallback) {
  for (int k = int(p.size()) - 1; k >= 0; --k)
    if (acut::is_point(p[size_t(k)])) return p[size_t(k)];
  return fallback;
}

// Whether the lead-in at record *i starts a little-hole cut: the next
// control record is a part contour section whose first head entry names a
// hole (a non-zero contour), and its lead-out end follows before any other
// section starts. *i becomes the index of that end.
int is_hole(const cutl::Reader& r, int* i) {
  const int n = r.size();
  const int c = r.next_control(*i + 1);
  if (c < 0 || r.code(c) != CC_CONTOUR || c + 1 >= n || cutl::is_control(r.at(c + 1))) return 0;
  if (cutl::as_int(r.at(c + 1).y) == 0) return 0;
  for (int k = r.next_control(c + 1); k >= 0; k = r.next_control(k + 1)) {
    const int code = r.code(k);
    if (code == CC_LEAD_OUT_END) {
      *i = k;
      return 1;
    }
    if (code == CC_CONTOUR || code == CC_COMMON || code == CC_LEAD_IN || code == CC_ITEM || code == CC_PATH ||
        code == CC_MACRO)
      return 0;
  }
  return 0;
}

}  // namespace

extern "C" {

int set_dir_color(int v) { return g_dir_color = v; }

int cut_is_it_hole(const RealPoint* records, int n, int* i) {
  if (!records || !i || *i < 0 || *i >= n) return 0;
  return is_hole(cutl::Reader(records, n), i);
}

void save_cut_list_to_geo(int first, int last, int code, int list, int skip_holes, float size) {
  g_arrow_size = size;
  if (code == 7) code = 4;
  const int flag = list != 0 ? 1 : 0;
  // The list is only read here (what is drawn goes to the geometry store).
  const cutl::Reader r = flag ? cutl::Reader::borrowed(cut_get_ins_list(), cut_inq_npct_ins())
                              : cutl::Reader::borrowed(cut_get_ct_list(), cut_inq_npct());
  // Every element of the list once, found by the index of its control record
  // as the walk below comes to it.
  cutl::ElementWalk elements(r);
  if (flag) {
    first = 1;
    last = r.size();
  }
  const int end = std::min(last, r.size());
  if (first < 1) first = 1;
  RealPoint torch{0, 0};
  cut_before_p(flag, first - 1, &torch.x, &torch.y);
  Heads h;
  cut_before_h(flag, first - 1, &h.heads, &h.below, &h.distance);
  acut::sane_heads(&h.heads, &h.below);
  int mat = 0;
  {
    const RealPoint* recs = flag ? cut_get_ins_list() : cut_get_ct_list();
    if (recs && r.size() > 0) mat = cutstore::mode_before(recs, r.size(), first - 1);
  }
  const float line_min = get_UserReal(46) > 0.01f ? get_UserReal(46) : 0.05f;

  // Working lists of the paths, kept for the whole drawing.
  std::vector<RealPoint> p;
  std::vector<float> f;
  auto draw_path = [&](int k, int e, bool reversed, bool lead_move, int last_index) {
    collect(r, k, r.size(), p);
    if (p.empty()) return;
    if (lead_move && acut::is_point(p[0])) move(torch.x, torch.y, p[0].x, p[0].y, e, mat, code, h);
    if (last_index) return;
    int scode = (code == 1 || code == 10) ? code : 4;
    if (scode == 1 && reversed && g_dir_color == 1) scode = 19;
    if (p.size() == 5 && vx_is_arc_marker(p[1].x) && p[2].y != 0) {
      const RealPoint s = p[0], c = p[3], en = p[4];
      const double sweep = geo_angle(p[2].y > 0 ? 1 : -1, c.x, c.y, s.x, s.y, en.x, en.y);
      if (std::fabs(sweep) <= 0.0001 && geo_distan(s.x, s.y, en.x, en.y) <= line_min) p[2].y = 0;
    }
    if (p.size() >= 2) {
      f.clear();
      for (const RealPoint& q : p) {
        f.push_back(q.x);
        f.push_back(q.y);
      }
      n_store_string(f.data(), int(p.size()), scode, 1, h.heads, h.below, h.distance);
    }
    torch = last_point(p, torch);
  };

  for (int k = first - 1; k < end;) {
    const RealPoint rec = r.at(k);
    if (!cutl::is_control(rec)) {
      // A run of plain moves from the torch position.
      int stop = r.next_control(k);
      if (stop < 0 || stop > end) stop = end;
      collect(r, k, stop, p);
      RealPoint from = torch;
      for (const RealPoint& q : p) {
        if (!acut::is_point(q)) continue;
        move(from.x, from.y, q.x, q.y, 0, mat, code, h);
        from = q;
      }
      torch = from;
      k = stop;
      continue;
    }
    const int c = cutl::as_int(rec.y);
    const cutl::Element* el = elements.at(k);
    const int next = el ? std::max(el->end, k + 1) : k + 1;
    switch (c) {
      case CC_MAT_ABOVE:
      case CC_MAT_IN:
        mat = c - 1;
        k = next;
        break;
      case CC_HEAD:
        if (el) {
          h.heads = el->heads_count;
          h.below = el->below;
          h.distance = el->distance;
          acut::sane_heads(&h.heads, &h.below);
        }
        k = next;
        break;
      case CC_MACRO:
        if (el) torch = el->point;
        k = next;
        break;
      case CC_CONTOUR:
      case CC_COMMON: {
        if (!el || el->path_begin < 0) {
          k = next;
          break;
        }
        bool reversed = false;
        int e = 0;
        if (!el->heads.empty()) {
          const int contour = el->heads.back().second;
          reversed = (contour == 0 && el->direction == 2) || (contour != 0 && el->direction == 1);
        }
        if (c == CC_CONTOUR) e = el->direction == 1 ? -1 : el->direction == 2 ? 1 : el->direction;
        draw_path(el->path_begin, e, reversed, false, 0);
        k = std::max(el->path_end, k + 1);
        break;
      }
      case CC_LEAD_IN:
      case CC_LEAD_OUT: {
        if (c == CC_LEAD_IN && skip_holes == 1) {
          int j = k;
          if (is_hole(r, &j)) {
            k = j + 1;
            break;
          }
        }
        if (!el || el->path_begin < 0) {
          k = next;
          break;
        }
        draw_path(el->path_begin, 0, false, c == CC_LEAD_IN, c == CC_LEAD_IN && k == end - 1);
        k = std::max(el->path_end, k + 1);
        break;
      }
      case CC_ITEM:
      case CC_PATH: {
        if (!el || el->path_begin < 0) {
          k = next;
          break;
        }
        int e = 0;
        if (c == CC_ITEM && el->path_begin > 0) {
          const int dy = cutl::as_int(r.at(el->path_begin - 1).y);
          e = dy == 1 ? -1 : dy == 2 ? 1 : dy;
        }
        draw_path(el->path_begin, e, false, true, k == end - 1);
        k = std::max(el->path_end, k + 1);
        break;
      }
      default:
        // Text and feed blocks, closing records and other codes are passed over.
        k = (c == CC_TEXT || c == CC_FEED) ? next : k + 1;
        break;
    }
  }
}

}  // extern "C"
