// Chains of connected items: sides and offsets of single items, picking an
// entity and building the chain through it, cut and mark paths made from
// connected items and turned back into items, deletion of whole chains, and
// items broken into points or lines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "corekit.h"
#include "curves_internal.h"
#include "end_index.h"
#include "planekit.h"

namespace {

constexpr float kCapture = 0.2f;  // ends nearer than this are connected

double dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Side of (x, y) against one element of travel: +1 right of it (or on it),
// -1 left.
int side_of(const cv::Elem& e, double x, double y) {
  if (!e.arc) {
    double v = (e.y1 - e.y0) * (x - e.x0) - (e.x1 - e.x0) * (y - e.y0);
    return v >= 0 ? 1 : -1;
  }
  if (e.dir == 0) return -1;
  bool outside = dist(x, y, e.cx, e.cy) > e.r;
  int s = e.dir > 0 ? 1 : -1;
  return outside ? s : -s;
}

// Appends the pairs of item i walked in direction dir (-1 reversed) to a
// chain; every item after the first loses its first point (it is the end of
// the item before). A line or a polyline walked forwards goes in directly, an
// arc or a reversed item through a working list that the caller keeps.
void append_walked_item(std::vector<float>& chain, int i, int dir, std::vector<float>& work) {
  const GEOITEM* it = n_get_geoitem(i);
  const size_t from = chain.empty() ? 0 : 2;
  if (it && it->intgm == GK_LINE) {
    const float p[4] = {it->p1x, it->p1y, it->p2x, it->p2y}, r[4] = {it->p2x, it->p2y, it->p1x, it->p1y};
    const float* q = dir >= 0 ? p : r;
    chain.insert(chain.end(), q + from, q + 4);
    return;
  }
  if (it && dir >= 0 && it->intgm == GK_STRING && it->pts && it->npts > 0) {
    if (size_t(2 * it->npts) > from) chain.insert(chain.end(), it->pts + from, it->pts + 2 * it->npts);
    return;
  }
  work = cv::as_pairs(i);
  if (dir < 0 && !work.empty()) geo_flipo(work.data(), int(work.size() / 2));
  if (work.size() > from) chain.insert(chain.end(), work.begin() + long(from), work.end());
}

// One step of a walk along connected items: takes the item that comes next
// at (x, y) (see cv::EndIndex::next) and moves (x, y) to its far end.
// Answers the item or -1 with whether it was met at its end.
int walk_on(float& x, float& y, cv::EndIndex& index, bool* at_end) {
  int k = index.next(x, y, at_end);
  if (k < 0) return -1;
  index.take(k);
  float a, b, c, d;
  cv::ends(k, &a, &b, &c, &d);
  x = *at_end ? a : c;
  y = *at_end ? b : d;
  return k;
}

// Deletes item i joining the steps, or without a journal entry for undo -1.
void delete_item(int i, cv::Steps& steps) {
  int step = steps.next();
  if (step >= 0) {
    steps.take(n_delent1(i, step) > 0 ? i : -1);
    return;
  }
  GEOITEM* it = n_get_geoitem(i);
  if (it && it->kodgm > 0) {
    it->kodgm = -(it->kodgm & 255);
    ss::changed();
  }
}

// Appends a polyline that holds the pairs exactly as given (no filtering).
int append_exact(const float* pairs, int n, int code, int pen, int undo) {
  auto* pts = static_cast<float*>(utl_malloc(sizeof(float) * 2 * size_t(n)));
  if (!pts) {
    NoMem("geo_data30");
    return -1;
  }
  std::memcpy(pts, pairs, sizeof(float) * 2 * size_t(n));
  int k = append_geo_item(GK_STRING, code, pen, undo);
  GEOITEM* it = n_get_geoitem(k);
  it->npts = n;
  it->pts = pts;
  return k;
}

// Distance of a path, text or symbol reference to a point, by which paths
// are found again: 1e8 for kinds that have none.
double path_distance(const GEOITEM& it, float x, float y) {
  auto at = [&](int k) { return dist(x, y, it.pts[2 * k], it.pts[2 * k + 1]); };
  switch (it.intgm) {
    case 5: case 15: case 19:
      if (!it.pts || it.npts < 3) return 1e8;
      return std::min(at(2), at(it.npts - 1));
    case 7: case 17: case 21:
      if (!it.pts || it.npts < 1) return 1e8;
      return std::min(at(0), at(it.npts - 1));
    case 8: case 10: case 18: case 20: case 28:
      return it.reals ? dist(x, y, it.reals[0], it.reals[1]) : 1e8;
    case GK_SYMBOL:
      return it.pts && it.npts >= 2 ? at(1) : 1e8;
    default:
      return 1e8;
  }
}

// The live item of smallest path distance below tol; *member tells whether
// it belongs to a symbol reference (the reference's index into *symbol).
int nearest_path(float x, float y, float tol, bool below, bool* member, int* symbol) {
  int best = -1, left = 0, sym = -1, best_sym = -1;
  double bd = tol;
  for (int i = 0; i < npgeo(); ++i) {
    GEOITEM* it = cv::live(i);
    if (!it) continue;
    bool in_symbol = left > 0;
    if (in_symbol) --left;
    if (it->intgm == GK_SYMBOL && it->pts && it->npts >= 1) {
      left = std::max(0, int(it->pts[1]));
      sym = i;
    }
    double d = path_distance(*it, x, y);
    if (below ? d < bd : d <= bd) {
      bd = d;
      best = i;
      best_sym = in_symbol ? sym : -1;
    }
  }
  *member = best_sym >= 0;
  *symbol = best_sym;
  return best;
}

// First and last point of a cut or mark path (the 2 header pairs of a cut
// path skipped); false when it holds none.
bool path_ends(const GEOITEM& it, float* fx, float* fy, float* lx, float* ly) {
  int first = geo_has_header_pairs(it.intgm) ? 2 : 0;
  if (!it.pts || it.npts <= first) return false;
  *fx = it.pts[2 * first];
  *fy = it.pts[2 * first + 1];
  *lx = it.pts[2 * (it.npts - 1)];
  *ly = it.pts[2 * (it.npts - 1) + 1];
  return true;
}

int make_path(int kind, const float* pairs, int n, int undo) {
  switch (kind) {
    case 5: return n_data_geocut1(0, pairs, n, undo);
    case 15: return n_data_geocut1(1, pairs, n, undo);
    case 7: return n_data_geomark1(0, pairs, n, undo);
    case 17: return n_data_geomark1(1, pairs, n, undo);
    default: return -1;
  }
}

void nothing_to_path() { cdf_message_movable(1, 99600); }

}  // namespace

extern "C" {

// ================================================================ side and offset routines

double m_angle(int direction, float cx, float cy, float sx, float sy, float ex, float ey) {
  if (std::fabs(sx - cx) < 0.01f && std::fabs(sy - cy) < 0.01f) return 0;
  if (std::fabs(ex - cx) < 0.01f && std::fabs(ey - cy) < 0.01f) return 0;
  double ux = double(sx) - cx, uy = double(sy) - cy, vx = double(ex) - cx, vy = double(ey) - cy;
  double a = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  if (direction != -1) return a < 0 ? a + cv::kTwoPi : a;
  if (a > 0) a = cv::kTwoPi - a;
  return std::fabs(a);
}

int n_leside(float tolerance, int i, float x, float y) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it) return 1;
  if (it->intgm == GK_LINE || it->intgm == GK_ARC) {
    std::vector<float> p = cv::as_pairs(i);
    std::vector<cv::Elem> es = cv::elements(p.data(), int(p.size() / 2));
    return es.empty() ? 1 : side_of(es[0], x, y);
  }
  if (it->intgm != GK_STRING || !it->pts || it->npts < 2) return 1;
  std::vector<float> xs, ys;
  cv::as_arrays(i, xs, ys);
  float fx, fy, t;
  int k = 0, out = 0;
  geo_disstr(x, y, xs.data(), ys.data(), int(xs.size()), tolerance, &fx, &fy, &t, &k, &out);
  for (const cv::Elem& e : cv::elements(it->pts, it->npts))
    if (e.last == k - 1) return side_of(e, x, y);
  return 1;
}

int n_parlof(int i, float x, float y, float distance, float* x1, float* y1, float* x2, float* y2) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it || it->intgm != GK_LINE) return 0;
  double dx = double(it->p2x) - it->p1x, dy = double(it->p2y) - it->p1y, l = std::hypot(dx, dy);
  if (l <= 0) return 0;
  // The right-hand normal of the direction of travel, turned to the point's side.
  double s = n_leside(0, i, x, y) > 0 ? 1.0 : -1.0;
  double nx = dy / l * s * distance, ny = -dx / l * s * distance;
  if (x1) *x1 = float(it->p1x + nx);
  if (y1) *y1 = float(it->p1y + ny);
  if (x2) *x2 = float(it->p2x + nx);
  if (y2) *y2 = float(it->p2y + ny);
  return 1;
}

int n_offarc(float distance, int i, float x, float y, float* radius, float* cx, float* cy) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it || it->intgm != GK_ARC || !it->pts || it->npts < 4) return 1;
  if (!(distance >= 0.01f)) return 1;
  double r = it->pts[0], c_x = it->pts[2], c_y = it->pts[3];
  double nr = dist(x, y, c_x, c_y) >= r ? r + distance : r - distance;
  if (!(nr >= 0.1)) return 1;
  if (radius) *radius = float(nr);
  if (cx) *cx = float(c_x);
  if (cy) *cy = float(c_y);
  return 0;
}

int how_many_pts(void) {
  int n = 0;
  for (int i = 0; i < npgeo(); ++i)
    if (cv::live(i) && n_inq_intgm(i) == GK_POINT) ++n;
  return n;
}

// ================================================================ picking and chains

int c_pikent(float x, float y, float tolerance, int* item) {
  int i = cv::pick(x, y, tolerance, 2 | 4 | 8, nullptr, nullptr, nullptr, nullptr);
  if (item) *item = i;
  return i >= 0 ? 1 : 0;
}

int build_chain(int item, int* chain, float capture, int undo, float** x, float** y, int* n, int mode) {
  (void)mode;
  if (chain) *chain = -1;
  if (x) *x = nullptr;
  if (y) *y = nullptr;
  if (n) *n = 0;
  if (!cv::curve_kind(item)) return 0;
  if (!(capture > 0)) capture = kCapture;

  // Members in order with their walking direction (+1 start to end).
  std::vector<std::pair<int, int>> members{{item, 1}};
  cv::EndIndex index(capture);
  index.take(item);
  float sx, sy, ex, ey;
  cv::ends(item, &sx, &sy, &ex, &ey);
  bool closed = cv::is_full_circle(item) || dist(sx, sy, ex, ey) < capture;
  float cx = ex, cy = ey;
  while (!closed) {
    bool at_end = false;
    int k = walk_on(cx, cy, index, &at_end);
    if (k < 0) break;
    members.push_back({k, at_end ? -1 : 1});
    closed = dist(cx, cy, sx, sy) < capture;
  }
  cx = sx;
  cy = sy;
  // The walk back from the start, in the order met; it goes before the item.
  std::vector<std::pair<int, int>> before;
  while (!closed) {
    bool at_end = false;
    int k = walk_on(cx, cy, index, &at_end);
    if (k < 0) break;
    // Met at its end, it runs towards the chain's start: forwards.
    before.push_back({k, at_end ? 1 : -1});
  }
  members.insert(members.begin(), before.rbegin(), before.rend());

  // The chain's pairs, the room for them taken at once.
  std::vector<float> pts, work;
  size_t room = 0;
  for (auto [k, dir] : members) room += size_t(std::max(n_ret_len_st(k), 0)) * 2 + 8;
  pts.reserve(room);
  for (auto [k, dir] : members) append_walked_item(pts, k, dir, work);
  int count = int(pts.size() / 2);

  int ref = item;
  if (members.size() > 1) {
    GEOITEM* it = n_get_geoitem(item);
    int code = it->kodgm, pen = it->pen;
    cv::Steps steps(undo);
    ref = append_exact(pts.data(), count, code, pen, steps.next());
    if (ref >= 0) {
      steps.take(ref);
      for (auto [k, dir] : members) delete_item(k, steps);
    } else {
      ref = item;
    }
  }
  if (chain) *chain = ref;
  if (x && y && n && count > 0) {
    auto* ax = static_cast<float*>(utl_malloc(sizeof(float) * size_t(count)));
    auto* ay = static_cast<float*>(utl_malloc(sizeof(float) * size_t(count)));
    if (!ax || !ay) {
      NoMem("geo_data31");
      utl_free(ax);
      utl_free(ay);
    } else {
      for (int k = 0; k < count; ++k) {
        ax[k] = pts[2 * size_t(k)];
        ay[k] = pts[2 * size_t(k) + 1];
      }
      *x = ax;
      *y = ay;
      *n = count;
    }
  }
  return int(members.size());
}

int n_chain(float tolerance, float x, float y, float** xs, float** ys, int* n, int* closed, int* side,
            int* found) {
  if (n_npgeo_a() == 0) return -1;
  if (found) *found = 0;
  int item = -1;
  if (!c_pikent(x, y, tolerance, &item)) {
    cdf_message_movable(1, 1506);
    return -1;
  }
  // The chain item that build_chain makes is only wanted for the side: the
  // geometry and its journal are put back afterwards.
  static GEOMETRY saved = {0, 0, 0, 0, 0, 0, nullptr};
  copy_geo_nodel(0, &saved);
  int ref = item, count = 0;
  float *cx = nullptr, *cy = nullptr;
  build_chain(item, &ref, 0, -1, &cx, &cy, &count, 0);
  if (found) *found = 1;
  bool was_closed = closed && *closed == 1;
  int is_closed = 0;
  if (count > 0 && was_closed && std::fabs(cx[0] - cx[count - 1]) <= 0.1f &&
      std::fabs(cy[0] - cy[count - 1]) <= 0.1f)
    is_closed = 1;
  if (closed) *closed = is_closed;
  if (count > 0) geo_double2(cx, cy, &count);
  if (side) *side = n_leside(tolerance, ref, x, y);
  copy_geo_nodel(1, &saved);
  geo_free(&saved);
  if (xs) *xs = cx; else utl_free(cx);
  if (ys) *ys = cy; else utl_free(cy);
  if (n) *n = count;
  return 0;
}

// ================================================================ cut and mark paths

int n_addcus(int kind, float x, float y, float tolerance, int all_points) {
  if (kind != 5 && kind != 15 && kind != 7 && kind != 17) return 1;
  // A path is never made from the members of a symbol reference.
  bool member = false;
  int symbol = -1;
  nearest_path(x, y, tolerance, true, &member, &symbol);
  if (member) {
    nothing_to_path();
    return 1;
  }

  // The start: the first plain item that begins or ends at the point, else a
  // path that does.
  int start = -1, dir = 0, path = -1;
  bool stop = false;
  for (int i = 0; i < npgeo() && start < 0 && !stop; ++i) {
    GEOITEM* it = cv::live(i);
    if (!it) continue;
    float sx, sy, ex, ey;
    switch (it->intgm) {
      case GK_POINT:
        if (dist(x, y, it->p1x, it->p1y) <= tolerance) start = i, dir = 1;
        break;
      case GK_LINE: case GK_ARC: case GK_STRING:
        if (!cv::curve_kind(i) || !cv::ends(i, &sx, &sy, &ex, &ey)) break;
        if (cv::is_full_circle(i)) {
          if (std::fabs(dist(x, y, it->pts[2], it->pts[3]) - it->pts[0]) <= tolerance) start = i, dir = 0;
        } else if (dist(x, y, sx, sy) <= tolerance) {
          start = i, dir = 1;
        } else if (dist(x, y, ex, ey) <= tolerance) {
          start = i, dir = -1;
        }
        break;
      case 5: case 15: case 7: case 17:
        if (path < 0 && path_ends(*it, &sx, &sy, &ex, &ey) &&
            (dist(x, y, sx, sy) <= tolerance || dist(x, y, ex, ey) <= tolerance))
          path = i;
        break;
      case 8: case 10: case 18: case 20: case 28:
        // The search ends at a text written there.
        if (it->reals && dist(x, y, it->reals[0], it->reals[1]) <= tolerance) stop = true;
        break;
      default:
        break;
    }
  }
  if (start < 0 && path < 0) {
    nothing_to_path();
    return 1;
  }

  if (start < 0) {
    // A path of the other sort is converted.
    GEOITEM* it = n_get_geoitem(path);
    bool want_mark = kind == 7 || kind == 17, is_cut = it->intgm == 5 || it->intgm == 15;
    if (want_mark && is_cut && it->npts > 2) {
      std::vector<float> body(it->pts + 4, it->pts + 2 * it->npts);
      if (make_path(kind, body.data(), int(body.size() / 2), 0) < 0) return 1;
      n_delent1(path, 0);
      return 0;
    }
    if (!want_mark && !is_cut && (kind == 5 || kind == 15)) {
      std::vector<float> body(it->pts, it->pts + 2 * it->npts);
      if (make_path(kind, body.data(), int(body.size() / 2), 0) < 0) return 1;
      n_delent1(path, 0);
      return 0;
    }
    nothing_to_path();
    return 1;
  }

  GEOITEM* st = n_get_geoitem(start);
  if (st->intgm == GK_ARC && dir == 0) {
    std::vector<float> p = cv::as_pairs(start);
    float cx[17], cy[17];
    for (int k = 0; k < 5; ++k) {
      cx[k] = p[2 * size_t(k)];
      cy[k] = p[2 * size_t(k) + 1];
    }
    if (geo_cutcir(0, cx, cy) != 17) return 1;
    float pairs[34];
    for (int k = 0; k < 17; ++k) {
      pairs[2 * k] = cx[k];
      pairs[2 * k + 1] = cy[k];
    }
    n_delent1(start, 1);
    make_path(kind, pairs, 17, 0);
    return 0;
  }

  if (st->intgm == GK_POINT) {
    float pt[2] = {st->p1x, st->p1y};
    int answer = 0;
    if (how_many_pts() > 1 && (kind == 5 || kind == 7))
      answer = all_points ? 1 : cdf_question(kind == 5 ? 1047 : 1048, 3, 0);
    if (answer < 0) return 1;  // cancelled: nothing changes
    if (answer == 0) {
      n_delent1(start, 1);
      make_path(kind, pt, 1, 0);
      return 0;
    }
    cv::Steps steps(1);
    int count = npgeo();
    for (int i = 0; i < count; ++i) {
      GEOITEM* it = cv::live(i);
      if (!it || it->intgm != GK_POINT) continue;
      float p[2] = {it->p1x, it->p1y};
      steps.take(n_delent1(i, steps.next()) > 0 ? i : -1);
      make_path(kind, p, 1, 0);
    }
    return 0;
  }

  // The walk along connected items.
  cv::EndIndex index(kCapture);
  std::vector<std::pair<int, int>> order{{start, dir}};
  index.take(start);
  float sx, sy, ex, ey;
  cv::ends(start, &sx, &sy, &ex, &ey);
  float cx = dir > 0 ? ex : sx, cy = dir > 0 ? ey : sy;
  for (;;) {
    bool at_end = false;
    int k = walk_on(cx, cy, index, &at_end);
    if (k < 0) break;
    order.push_back({k, at_end ? -1 : 1});
  }
  std::vector<float> pts, work;
  size_t room = 0;
  for (auto [k, d] : order) room += size_t(std::max(n_ret_len_st(k), 0)) * 2 + 8;
  pts.reserve(room);
  cv::Steps steps(1);
  for (auto [k, d] : order) {
    append_walked_item(pts, k, d, work);
    steps.take(n_delent1(k, steps.next()) > 0 ? k : -1);
  }
  make_path(kind, pts.data(), int(pts.size() / 2), 0);
  return 0;
}

int delete_mark_cut_chain1(int i, int undo, int filter) {
  GEOITEM* it = cv::live(i);
  if (!it) return 0;
  int kind = it->intgm;
  if (kind == GK_SYMBOL) {
    n_delsym1(i, 0, undo);
    return 1;
  }
  static const std::vector<int> accepts[3] = {
      {5, 19, 7, 21, 8, 10, 20, 18}, {15, 17, 8, 10, 20}, {5, 19, 7, 21, 18}};
  if (filter < 0 || filter > 2) return 0;
  const std::vector<int>& ok = accepts[filter];
  if (std::find(ok.begin(), ok.end(), kind) == ok.end()) return 0;
  if (geo_is_text_kind(kind)) {
    n_delent1(i, undo);
    return 1;
  }
  int pen = kind == 5 || kind == 19 ? 7 : kind == 15 ? 12 : kind == 7 ? 10 : 13;
  int header = geo_has_header_pairs(kind) ? 2 : 0;
  int body = it->pts ? it->npts - header : 0;
  int made = 0;
  if (body == 1) {
    // One point: it stays as a point item.
    int k = n_datapt1(it->pts[2 * header], it->pts[2 * header + 1], undo);
    if (k >= 0) {
      n_set_geopen(k, pen);
      made = 1;
    }
  } else if (body > 1) {
    std::vector<float> pts(it->pts + 2 * header, it->pts + 2 * it->npts);
    made = n_polgeo1(pts.data(), body, undo, pen);
  }
  n_delent1(i, made > 0 ? 0 : undo);
  return 1;
}

int n_delcug(float x, float y, int* not_found, int filter, float tolerance) {
  if (not_found) *not_found = 1;
  bool member = false;
  int symbol = -1;
  int i = nearest_path(x, y, tolerance, false, &member, &symbol);
  if (i < 0) return 0;
  if (member) i = symbol;
  if (not_found) *not_found = 0;
  return delete_mark_cut_chain1(i, 1, filter);
}

int n_delchain(float x, float y, float tolerance) {
  if (n_npgeo_a() == 0) return 0;
  int item = -1, kind = 0;
  float fx, fy, t = 0;
  if (n_pickcu(x, y, tolerance, &item, &kind, &fx, &fy, &t) != 0 || item < 0) return 0;
  float sx = 0, sy = 0, ex = 0, ey = 0;
  bool curve = cv::ends(item, &sx, &sy, &ex, &ey);
  bool alone = !curve || cv::is_full_circle(item) || (kind == GK_STRING && dist(sx, sy, ex, ey) < 0.01);
  n_delent1(item, 1);
  if (alone) return 0;
  cv::EndIndex index(kCapture);
  index.take(item);
  // First from the end nearer to the pick, then from the other end.
  float from[2][2] = {{ex, ey}, {sx, sy}};
  if (t < 0.5f) std::swap(from[0], from[1]);
  for (auto& f : from) {
    float cx = f[0], cy = f[1];
    for (;;) {
      bool at_end = false;
      int k = walk_on(cx, cy, index, &at_end);
      if (k < 0) break;
      n_delent1(k, 0);
    }
  }
  return 1;
}

// ================================================================ breaking items

int n_brkpts(int i, float tolerance, int* count) {
  if (count) *count = 0;
  GEOITEM* it = cv::live(i);
  if (!it || !cv::curve_kind(i)) return 0;
  std::vector<float> pts;
  if (it->intgm == GK_LINE) {
    pts = {it->p1x, it->p1y, it->p2x, it->p2y};
  } else if (it->intgm == GK_ARC) {
    const float* p = it->pts;
    float* out = nullptr;
    int dir = int(p[1]);
    int m = geo_brkarc(p[0], dir, p[2], p[3], p[4], p[5], p[6], p[7], tolerance, &out);
    if (m < 0) {
      NoMem("geo_data32");
      return 0;
    }
    pts.assign(out, out + 2 * m);
    utl_free(out);
    // A full circle ends where it starts: that point is made once.
    if (dir == 0 && m > 1) pts.resize(pts.size() - 2);
  } else {
    RealPoint* out = nullptr;
    int m = geo_ucrtoor_tol(tolerance, get_module(), reinterpret_cast<const RealPoint*>(it->pts), it->npts, &out);
    if (m <= 0) {
      NoMem("geo_data33");
      return 0;
    }
    const float* f = reinterpret_cast<const float*>(out);
    pts.assign(f, f + 2 * m);
    utl_free(out);
  }
  n_delent1(i, 1);
  cv::Steps steps(0);  // the points join the step the deletion opened
  int made = 0;
  for (size_t k = 0; k + 1 < pts.size(); k += 2)
    if (steps.take(n_datapt1(pts[k], pts[k + 1], steps.next())) >= 0) ++made;
  if (count) *count = made;
  return 1;
}

int n_brk_str_to_liness(int i) {
  GEOITEM* it = cv::live(i);
  if (!it || it->intgm != GK_STRING || !it->pts) return 0;
  std::vector<cv::Elem> es = cv::elements(it->pts, it->npts);
  cv::Steps steps(1);
  for (const cv::Elem& e : es) {
    int step = steps.next();
    if (e.arc)
      steps.take(n_dataar1(float(e.r), e.dir, float(e.cx), float(e.cy), float(e.x0), float(e.y0), float(e.x1),
                           float(e.y1), step));
    else
      steps.take(n_dataln1(float(e.x0), float(e.y0), float(e.x1), float(e.y1), step));
  }
  n_delent1(i, 1);
  return 1;
}

}  // extern "C"
