// Cut-state tests and searches over the cutting list and, while a section is
// re-inserted, the insertion list: is a contour or a stored cut path already
// cut (also by the copies the other heads cut), where a cut starts or ends,
// and which cut paths or macros lie near a picked point.
#include <cmath>

#include "autocut_internal.h"
#include "basekit.h"
#include "corekit.h"
#include "ordflat.h"
#include "planekit.h"

namespace {

int g_kutpar = 0;
float g_tolsee = 0;

// Head record in force while walking a list.
struct HeadState {
  int heads = 1, below = 0;
  float distance = 0;
};

// Calls fn(element, head state) for every element from record `from` on.
template <class F>
void walk(const cutl::Reader& r, int from, F fn) {
  HeadState hs;
  for (const cutl::Element& e : r.elements()) {
    if (e.code == CC_HEAD) {
      hs.heads = e.heads_count;
      hs.below = e.below;
      hs.distance = e.distance;
    }
    if (e.begin < from) continue;
    if (fn(e, hs)) return;
  }
}

// The lists a question looks at: the cutting list from record 8 (when it has
// more than min_count records) and, when `ins` is set, the insertion list from 0.
template <class F>
bool walk_lists(bool cut, bool ins, F fn, int min_count = 0) {
  bool done = false;
  if (cut && cut_inq_npct() > min_count) {
    cutl::Reader r;
    walk(r, 8, [&](const cutl::Element& e, const HeadState& h) { return done = fn(r, e, h, 0); });
  }
  if (!done && ins) {
    cutl::Reader r = acut::list_reader(1);
    walk(r, 0, [&](const cutl::Element& e, const HeadState& h) { return done = fn(r, e, h, 1); });
  }
  return done;
}

// The path of a section for head entry j (from 1), moved for that head: the
// path records from the section's first path record up to the next lead-out
// opening (control records in between left out).
std::vector<RealPoint> head_path(const cutl::Reader& r, const cutl::Element& e, int j, const HeadState& hs) {
  std::vector<RealPoint> p;
  if (e.path_begin < 0) return p;
  int stop = r.next_control(e.path_begin, CC_LEAD_OUT);
  if (stop < 0) stop = r.size();
  for (int k = e.path_begin; k < stop; ++k)
    if (!cutl::is_control(r.at(k))) p.push_back(r.at(k));
  std::vector<RealPoint> out(p.size());
  if (!p.empty()) polhed(j, hs.below, hs.distance, -2, p.data(), int(p.size()), out.data());
  return out;
}

// First and last plain points of a path.
bool ends_of(const std::vector<RealPoint>& p, RealPoint* first, RealPoint* last) {
  int a = -1, b = -1;
  for (int k = 0; k < int(p.size()); ++k)
    if (acut::is_point(p[size_t(k)]) && (k == 0 || !vx_is_arc_marker(p[size_t(k - 1)].x))) {
      if (a < 0) a = k;
      b = k;
    }
  if (a < 0) return false;
  *first = p[size_t(a)];
  *last = p[size_t(b)];
  return true;
}

// Nested part of the same unique part as `part` (from 1) placed at its x and
// at its y + offset, each within tol; 0 when none.
int copy_part(int part, float offset, float tol) {
  NPart* p = acut::nested(part);
  if (!p) return 0;
  const float x = p->getIn().x, y = p->getIn().y + offset;
  for (int i = 0; i < acut::nparts(); ++i) {
    NPart* q = acut::npart(i);
    if (!q || q->getLocin() != p->getLocin() || q->getLocgin() != p->getLocgin()) continue;
    if (std::fabs(q->getIn().x - x) <= tol && std::fabs(q->getIn().y - y) <= tol) return i + 1;
  }
  return 0;
}

void add_kutnum(int part, int delta) {
  NPart* p = acut::nested(part);
  if (p) p->setKutnum(std::max(0, p->getKutnum() + delta));
}

// The offsets of the head copies in order: the heads below the master, then
// the others.
std::vector<float> copy_offsets(int heads, int below, float distance) {
  std::vector<float> o;
  acut::sane_heads(&heads, &below);
  if (heads <= 1) return o;
  for (int j = 1; j <= below; ++j) o.push_back(-float(j) * distance);
  for (int j = 1; j <= heads - below - 1; ++j) o.push_back(float(j) * distance);
  return o;
}

}  // namespace

extern "C" {

int cut_set_KUTPAR(int v) { return g_kutpar = v; }
int cut_inq_KUTPAR(void) { return g_kutpar; }
float cut_set_tolsee(float v) { return g_tolsee = v; }
float cut_inq_tolsee(void) { return g_tolsee; }

void polhed(int i, int below, float distance, int index, const RealPoint* records, int n, RealPoint* out) {
  if (!records || !out || n <= 0) return;
  const float dy = acut::head_offset(i, below, distance);
  const RealPoint* src = records + index + 2;
  for (int k = 0; k < n; ++k) {
    RealPoint r = src[k];
    const bool radius = k > 0 && vx_is_arc_marker(src[k - 1].x);
    if (acut::is_point(r) && !radius) r.y += dy;
    out[k] = r;
  }
}

int n_locctg(float x, float y, int* index, float tol) {
  int found = 0;
  if (cut_inq_npct() >= 3) {
    cutl::Reader r;
    walk(r, 0, [&](const cutl::Element& e, const HeadState&) {
      if (e.code != CC_PATH || e.path_begin < 0 || e.path_begin >= e.path_end) return false;
      const RealPoint p = r.at(e.path_begin);
      if (geo_distan(x, y, p.x, p.y) < tol) {
        found = e.begin;
        return true;
      }
      return false;
    });
  }
  if (index) *index = found;
  return found;
}

int n_loccto(float x, float y, int* index, float tol) {
  int found = 0, count = 0;
  cutl::Reader r;
  walk(r, 0, [&](const cutl::Element& e, const HeadState&) {
    if (e.code != CC_ITEM || e.path_begin < 0 || e.path_begin >= e.path_end) return false;
    const RealPoint a = r.at(e.path_begin), b = r.at(e.path_end - 1);
    if (geo_distan(x, y, a.x, a.y) < tol || geo_distan(x, y, b.x, b.y) < tol) {
      if (!found) found = e.begin;
      ++count;
    }
    return false;
  });
  if (index) *index = found;
  return count;
}

int cut_lookto(float x, float y, int bevel_allowed, int* part, int* item, int* end, int* n, float* sx, float* sy,
               float tol) {
  double best = 2.0 * tol, bevel_best = 1e30;
  int best_part = 0, bevel_part = 0, bevel_item = 0, bevel_n = 0;
  RealPoint bevel_start{0, 0};
  for (int i = 0; i < acut::nparts(); ++i) {
    NPart* p = acut::npart(i);
    UPart* u = acut::upart_of(i);
    if (!p || !u || ord_if_npart_dummy(i) || u->getUPartNptm() == 0) continue;
    for (int j = 0; j < u->getUPartNptm(); ++j) {
      GEOITEM* g = u->getUPartGeoItem(j);
      if (!g || (g->intgm != GK_CUT && g->intgm != GK_BEVELCUT) || g->npts < 2 || !g->pts) continue;
      const bool bevel = g->intgm == GK_BEVELCUT;
      if (bevel && g->pts[3] > 0 && !bevel_allowed) {
        krn_cd_message(1, 1906);
        return -1;
      }
      std::vector<RealPoint> path;
      for (int k = 2; k < g->npts; ++k) {
        RealPoint r{g->pts[2 * k], g->pts[2 * k + 1]};
        cutl::Kind kd = cutl::kind_of(r);
        if (kd == cutl::Kind::BevelStart || kd == cutl::Kind::BevelEnd || kd == cutl::Kind::BevelPos) continue;
        path.push_back(r);
      }
      if (path.empty()) continue;
      std::vector<RealPoint> placed(path.size());
      cut_trtopl(path.data(), int(path.size()), p->getMirin(), p->getAngin(), p->getIn().x, p->getIn().y,
                 placed.data());
      if (bevel) {
        std::vector<float> flat;
        for (const RealPoint& r : placed) {
          flat.push_back(r.x);
          flat.push_back(r.y);
        }
        int seg;
        float t, fx, fy;
        double d = geo_closst(flat.data(), int(placed.size()), x, y, &seg, &t, &fx, &fy);
        if (d > tol) continue;
        if (d < bevel_best) {
          bevel_best = d;
          bevel_part = i + 1;
          bevel_item = j + 1;
          bevel_n = int(placed.size());
          bevel_start = placed.front();
        }
      }
      RealPoint first, last;
      if (!ends_of(placed, &first, &last)) continue;
      auto take = [&](double d, int e) {
        best = d;
        best_part = i + 1;
        if (item) *item = j + 1;
        if (end) *end = e;
        if (n) *n = int(placed.size());
        if (sx) *sx = placed.front().x;
        if (sy) *sy = placed.front().y;
      };
      double d0 = geo_distan(x, y, first.x, first.y);
      if (d0 < best) take(d0, 0);
      if (placed.size() >= 2) {
        double d1 = geo_distan(x, y, last.x, last.y);
        if (d1 < best) take(d1, 1);
      }
    }
  }
  // A bevel path nearer than every path end is the answer itself.
  if (bevel_part && bevel_best < best) {
    best = bevel_best;
    best_part = bevel_part;
    if (item) *item = bevel_item;
    if (end) *end = 0;
    if (n) *n = bevel_n;
    if (sx) *sx = bevel_start.x;
    if (sy) *sy = bevel_start.y;
  }
  if (part) *part = best > tol ? 0 : best_part;
  return 0;
}

void n_leparn(int flag, int part, int contour, float x, float y, float* ex, float* ey, int* found, float tol) {
  const bool ins = flag != 0;
  walk_lists(!ins, ins, [&](const cutl::Reader& r, const cutl::Element& e, const HeadState& hs, int) {
    if (e.code != CC_CONTOUR) return false;
    for (int j = 0; j < int(e.heads.size()); ++j) {
      if (e.heads[size_t(j)].part != part || e.heads[size_t(j)].second != contour) continue;
      std::vector<RealPoint> p = head_path(r, e, j + 1, hs);
      RealPoint a, b;
      if (!ends_of(p, &a, &b)) continue;
      RealPoint hit;
      if (geo_distan(x, y, a.x, a.y) < tol) hit = a;
      else if (geo_distan(x, y, b.x, b.y) < tol) hit = b;
      else continue;
      if (ex) *ex = hit.x;
      if (ey) *ey = hit.y;
      if (found) *found = 1;
      return true;
    }
    return false;
  });
}

int cut_locpar(int part, int contour, float x, float y, int near_, float tol) {
  if (part < 0) {
    int r = cut_inq_npct() > 4 ? n_locate_hole_in_CT(0, part, contour) : 0;
    if (r == 0 && g_kutpar == 2) r = n_locate_hole_in_CT(1, part, contour);
    return r;
  }
  int answer = 0;
  walk_lists(
      true, g_kutpar == 2,
      [&](const cutl::Reader& r, const cutl::Element& e, const HeadState& hs, int) {
        if (e.code != CC_CONTOUR && e.code != CC_COMMON) return false;
        for (int j = 0; j < int(e.heads.size()); ++j) {
          const cutl::HeadEntry& h = e.heads[size_t(j)];
          bool match = e.code == CC_CONTOUR ? (h.part == part && h.second == contour)
                                            : (h.part == part || h.second == part);
          if (!match) continue;
          if (near_) {
            std::vector<RealPoint> p = head_path(r, e, j + 1, hs);
            if (!(acut::path_distance(p, x, y) < tol)) continue;
          }
          answer = e.begin + 1 + j + 1;
          return true;
        }
        return false;
      },
      4);
  return answer;
}

int cut_tsttg(int flag, float x, float y, float tol) {
  bool hit = walk_lists(true, flag != 0, [&](const cutl::Reader& r, const cutl::Element& e, const HeadState&, int) {
    if (e.code != CC_PATH) return false;
    std::vector<RealPoint> p = acut::path_of(r, e.path_begin, e.path_end);
    RealPoint a, b;
    if (!ends_of(p, &a, &b)) return false;
    return geo_distan(x, y, a.x, a.y) < tol || geo_distan(x, y, b.x, b.y) < tol;
  });
  return hit ? -1 : 2;
}

int cut_uncut_couple(int, int i) {
  cutl::Reader r;
  int heads = 1;
  cut_before_h(0, i, &heads, nullptr, nullptr);
  if (heads < 1) heads = 1;
  const int code = r.code(i);
  for (int j = 0; j < heads; ++j) {
    const int k = i + 1 + j;
    if (k >= r.size() || cutl::is_control(r.at(k))) break;
    const int p = cutl::as_int(r.at(k).x), second = cutl::as_int(r.at(k).y);
    if (code == CC_CONTOUR && second < 0) cut_undo_hole(k);
    add_kutnum(p, -1);
    if (code == CC_COMMON) add_kutnum(second, -1);
  }
  return heads + 1;
}

int n_lookma(int flag, float* x, float* y, int* index, int* contour, float tol) {
  const bool ins = flag != 0;
  int answer = 0;
  const float px = x ? *x : 0, py = y ? *y : 0;
  walk_lists(!ins, ins, [&](const cutl::Reader&, const cutl::Element& e, const HeadState&, int) {
    if (e.code != CC_MACRO || e.heads.empty()) return false;
    if (!(geo_distan(px, py, e.point.x, e.point.y) < tol)) return false;
    if (index) *index = e.begin + 1;
    if (contour) *contour = e.heads[0].second;
    if (x) *x = e.point.x;
    if (y) *y = e.point.y;
    answer = e.heads[0].part;
    return true;
  });
  return answer;
}

void cut_lstheads(int part, int contour, int heads, int below, float distance, int kind) {
  for (float off : copy_offsets(heads, below, distance)) {
    const int cp = copy_part(part, off, 0.01f);
    if (cp) add_kutnum(cp, 1);
    if (kind == CC_CONTOUR) {
      if (contour < 0 && cp) cut_set_hole_index(cp, contour, cut_inq_npct());
      cut_listxy(float(cp), float(contour));
    } else if (kind == CC_COMMON) {
      const int pc = copy_part(contour, off, 0.01f);
      if (pc) add_kutnum(pc, 1);
      cut_listxy(float(cp), float(pc));
    } else {
      cut_listxy(float(cp), 0.0f);
    }
  }
}

}  // extern "C"

namespace {

// Head test of one copy at the offset: 1 no copy, 7 another angle, 8 another
// mirror state, 9 the copy's contour is already cut there, 0 fine.
int head_test(int part, int contour, float x, float y, int near_, float offset, float tol) {
  const int cp = copy_part(part, offset, 0.025f);
  if (!cp) return 1;
  NPart* p = acut::nested(part);
  NPart* q = acut::nested(cp);
  if (std::fabs(p->getAngin() - q->getAngin()) > 0.01f) return 7;
  if ((p->getMirin() != 0) != (q->getMirin() != 0)) return 8;
  if (near_ > 0 && cut_locpar(cp, contour, x, y + offset, near_, tol) != 0) return 9;
  return 0;
}

}  // namespace

extern "C" {

int cut_tstheads(int part, int contour, float x, float y, int near_, int heads, int below, float distance, float tol,
                 int report) {
  for (float off : copy_offsets(heads, below, distance)) {
    int r = head_test(part, contour, x, y, near_, off, tol);
    if (r == 0) continue;
    if (r > 0 && report > 0 && get_auto_cut_flag() == 0) krn_cd_message(1, 11198);
    return r;
  }
  return 0;
}

int cut_tstto2(int flag, int part, int item) {
  const bool ins = flag != 0;
  return walk_lists(!ins, ins, [&](const cutl::Reader&, const cutl::Element& e, const HeadState&, int) {
           if (e.code != CC_ITEM || e.item != item) return false;
           for (const cutl::HeadEntry& h : e.heads)
             if (h.part == part) return true;
           return false;
         })
             ? 1
             : 0;
}

int cut_tsthto(int part, int item, int check, float offset) {
  const int cp = copy_part(part, offset, 0.01f);
  int r = 0;
  if (!cp) {
    r = -1;
  } else {
    NPart* p = acut::nested(part);
    NPart* q = acut::nested(cp);
    if (std::fabs(p->getAngin() - q->getAngin()) > 0.01f) r = -7;
    else if ((p->getMirin() != 0) != (q->getMirin() != 0)) r = -8;
  }
  if (r < 0) {
    krn_cd_message(1, 11200);
    return r;
  }
  if (check < 0) return 0;
  r = cut_tstto2(0, cp, item);
  if (r == 0 && g_kutpar == 2) r = cut_tstto2(1, cp, item);
  return r;
}

int cut_tstto1(int flag, int part, int item) {
  int r = cut_tstto2(flag, part, item);
  if (r != 0) return r;
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  for (float off : copy_offsets(heads, below, distance)) {
    r = cut_tsthto(part, item, 0, off);
    if (r != 0) return r;
  }
  return 0;
}

int n_tstto(int part, int item) {
  int r = cut_tstto1(0, part, item);
  if (r == 0 && g_kutpar == 2) r = cut_tstto1(1, part, item);
  return r;
}

void INQ_ISIDE(int* pi, int* side, int* result) {
  if (result) *result = 0;
  if (side) *side = 1;
  const int i = pi ? *pi : -1;
  const int n = cut_inq_npct();
  auto fail = [&] {
    if (result) *result = -1;
  };
  if (i < 1 || i >= n) return fail();
  cutl::Reader r;
  int c = r.next_control(i);
  int heads = 1;
  cut_before_h(0, c < 0 ? n : c, &heads, nullptr, nullptr);
  if (heads < 1) heads = 1;
  const int k = i + heads + 1;
  if (!r.is_control(i - 1, CC_ITEM) || k >= n || !(r.at(k).x > 0)) return fail();
  const float ky = r.at(k).y, iy = r.at(i).y;
  const bool minus = (ky == 1 && iy == 0) || (ky == -1 && iy != 0);
  if (side) *side = minus ? -1 : 1;
}

}  // extern "C"
